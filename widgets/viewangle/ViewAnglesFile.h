// The JSON views file: one array of objects {"name", "moveX", "moveY", "zoom"}.
//
// The parser takes the file's bytes and never trusts them: an element without a name (missing,
// not a string or blank) or without a positive zoom that is finite in single precision, or with
// a shift that is not finite in single precision, is skipped and counted, so no view it returns
// can reach a view with a zero or infinite zoom.
#pragma once

#include "ViewAngle.h"

#include <QByteArray>
#include <QList>

struct ViewAnglesFileContent
{
    enum class Status
    {
        Ok,       // an array with at least one element (rows may still be empty if all were skipped)
        NotArray, // not JSON, or JSON whose top level is not an array
        Empty,    // an array without elements
    };
    Status status = Status::NotArray;
    QList<ViewAngleData> rows; // unmarked, in file order
    int skipped = 0;           // elements left out as invalid
};

ViewAnglesFileContent ParseViewAnglesFile(const QByteArray& bytes);

// The indented JSON document of the rows (keys sorted; the mark is not stored).
QByteArray BuildViewAnglesFile(const QList<ViewAngleData>& rows);
