// The ML line format: a 21-line header, one mode line (move mode and its parameters) and the
// segment lines. The movable-line class reads and writes the mode; the fixed-line class writes a
// neutral mode line and skips it when reading.
//
// Readers scan numbers with the geometry kernel's scanner. Segment lines with a number no double
// holds or with fewer than four numbers give no segment, zero-length segments are dropped; the
// movable-line reader writes a warning line for each to standard error, and both imports tell
// the store's observers how many records they left out (ReportDroppedRecords). In a mode-4 file
// such a line would pair the start and end positions wrongly, so the file is refused instead, as
// is a mode-4 file whose velocities are not finite. Records are built into a list indexed by segment, so ids follow
// the file order at any thread count. A refused file changes nothing and is reported through the
// kind's store.
//
// The movable-line export writes one mode line for the whole file; records whose mode lines differ
// (another mode, or other values) cannot share a file, and such an export is refused.
#pragma once

#include "CPreFileIOBase.h"

#include <string>
#include <string_view>
#include <vector>

class CPreMovableLineMLFileIO : public CPreMovableLineFileIOBase
{
public:
    void Import(const std::filesystem::path& path, CPreModelContext* context) override;
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreMovableLine*>& lines) override;
};

class CPreFixedLineMLFileIO : public CPreFixedLineFileIOBase
{
public:
    void Import(const std::filesystem::path& path, CPreModelContext* context) override;
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<CPreFixedLine*>& lines) override;
};

namespace PreFormats
{

// The content of an ML file as its readers see it.
struct MLFileContent
{
    bool hasModeLine = false;
    bool modeLineOutOfRange = false;
    std::vector<double> mode;          // every number of the mode line
    std::vector<double> segments;      // x1, y1, x2, y2 per usable segment line, file order
    std::vector<std::string> warnings; // for standard error, one line each
    // Segment lines with numbers that gave no segment: a number no double holds, or fewer than
    // four numbers. The first one's 1-based line and reason are kept.
    int badNumberLines = 0;
    int shortLines = 0;
    std::size_t firstSkippedLine = 0;
    std::string firstSkippedReason;
};

// Splits the text into the mode line and segment lines. With warn set (the movable-line reader)
// bad numbers and short lines produce warnings; otherwise they are passed over silently.
MLFileContent ReadMLText(std::string_view text, bool warn);

} // namespace PreFormats
