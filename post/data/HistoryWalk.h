// HistoryWalk: what one whole-run export writes around and per frame, for
// CModelData::WriteHistoryFile.
#pragma once

#include <QtGlobal>

#include <functional>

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
