// HistoryWalk: what one whole-run export writes around and per frame, for
// CModelData::WriteHistoryFile.
#pragma once

#include <QtGlobal>

#include <QString>

#include <functional>
#include <string>

class QIODevice;

struct HistoryWalk
{
    // Written once before the first frame; may be empty.
    std::function<bool(QIODevice&)> Head;
    // Writes the part of the loaded frame (frame index given); false when the device failed.
    std::function<bool(QIODevice&, qint64)> Frame;
    // Called after the frames when the walk stopped early at a damaged frame, with the number of
    // frames written, so that a leading count can be corrected; may be empty.
    std::function<bool(QIODevice&, qint64)> Stopped;
};

// What a walk ended with, for the messages the GUI thread gives once the progress box is gone.
struct HistoryWalkOutcome
{
    bool written = false;
    qint64 damaged = -1; // the frame that ended the walk, or -1
    std::string damage;
    QString writeFailure; // the file's reason when a write or the commit failed
    std::string failure;  // what ended the walk otherwise (no memory)
    bool back = true;     // the frame on screen was loaded again
    std::string backError;
};
