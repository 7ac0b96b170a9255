// SegmentTableChecks: what the segment table does with its segments, as plain functions over the
// cell texts (x1, y1, x2, y2 per row) and over segment records: the zero-length and coincidence
// tests, the merge of collinear segments, the clean-up of a table and the check before a save.
//
// Tolerances are relative to the segments' lengths (the sine of the angle between two segments,
// the distance between their lines over the longer length), so a table gives the same answers at
// every scale: short segments that lie close but apart are neither merged nor refused.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

struct SegmentRecord
{
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Relative tolerance of the angle (sine) and of the distance between lines (over the longer length).
inline constexpr double kSegmentRelativeTolerance = 1e-6;
// Overlap or gap along a line below this fraction of the longer length counts as touching.
inline constexpr double kSegmentTouchTolerance = 1e-8;

struct SegmentCheckResult
{
    bool ok = true;
    bool critical = false; // a critical box; otherwise an information box
    QString title;
    QString text;
};

// A segment no longer than 1 mm (squared length at most 1e-6).
bool SegmentIsDegenerate(const SegmentRecord& s);
// Parallel, on one line and overlapping by more than touching.
bool SegmentsCoincide(const SegmentRecord& j, const SegmentRecord& k);
// Groups collinear segments (the first of each group is its reference), merges the overlapping and
// touching ones along the reference's direction; groups in reference order, intervals ascending.
std::vector<SegmentRecord> MergeCollinearSegments(const std::vector<SegmentRecord>& segments);
// Rows with an empty cell, a cell that is no number, or a degenerate segment are dropped; the rest
// merged; the cells written back as the shortest texts that read back as the stored floats.
QStringList CleanSegmentCells(const QStringList& cells);
// The check before a save: empty cells first ("错误"), then per segment zero length ("提示",
// information) and coincidence with a later segment ("提示", critical).
SegmentCheckResult CheckSegmentCells(const QStringList& cells);

// The shortest text that reads back (as a double narrowed to float) as exactly this float.
QString FormatStoredCoordinate(float value);
// The table's cells from a stored "TempVertData" (a list of floats, or another list form).
QStringList SegmentCellsFromVertData(const QVariant& stored);
// The stored "TempVertData" of the cells: each read as a double (no number: 0), narrowed to float.
QList<float> SegmentVertDataFromCells(const QStringList& cells);
