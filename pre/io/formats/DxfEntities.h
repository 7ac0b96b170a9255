// The DXF reading shared by the line imports (ParseDXFSegments) and the geometry import
// (ReadGeometryDxf): the text as (group code, value) pairs, walked entity by entity through the
// ENTITIES section.
//
// A pair is a code line and the value line after it. An entity runs from a pair of code 0 (its
// name) to the next pair of code 0. Codes are compared as integers after blanks are trimmed, so
// right-aligned codes ("  0", " 10") are the same codes; codes an entity kind does not use are
// passed over, in any order. LINE takes 10/20 and 11/21, CIRCLE 10/20 and 40, ARC also 50/51
// (degrees, counter-clockwise from 50 to 51); z values, thickness, layers and the rest are not
// read. Every version from R12 on has this shape; subclass markers are not needed.
//
// The system's own geometry files name their entities "AcDbLine" and "AcDbCircle". "AcDbCircle"
// carries its codes and reads like an ARC (a circle without both angles). "AcDbLine" is written
// with empty code lines: when it has none of the codes 10/20/11/21, its values are taken by place,
// x1, y1, x2 and y2 from its first, second, fourth and fifth pair.
//
// Other entity kinds are skipped and counted by name (VERTEX, SEQEND and ATTRIB belong to the
// entity before them and are not counted). An entity that lacks a coordinate or its radius, or
// that the end of the text cuts inside a pair, is dropped and counted. Memory is bounded: a walk
// keeps one entity's values at a time and at most kMaxSkippedKinds names.
#pragma once

#include "SegmentImport.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PreFormats
{

// The lines of a DXF text in order, each without its line end ("\n" or "\r\n").
class CDxfTextLines
{
public:
    explicit CDxfTextLines(std::string_view text) : m_text(text) {}
    // The next line as it stands (not trimmed); false at the end of the text.
    bool Next(std::string_view& line);
    // The 1-based number of the line Next gave last.
    std::size_t LineNumber() const { return m_lineNumber; }

private:
    std::string_view m_text;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
};

enum class DxfValueStatus
{
    Number,
    NoNumber,
    OutOfRange
};

// A DXF value line as a number: leading white space skipped, a number must start there, trailing
// characters ignored. Numbers are those of the geometry kernel's scanner.
DxfValueStatus ParseDxfValue(std::string_view line, double& value);

// What an import passed over, for the message it shows.
struct DxfImportReport
{
    // Entity kinds not read, by name in order of first appearance, with their counts.
    std::vector<std::pair<std::string, int>> skippedKinds;
    // LINE, CIRCLE and ARC entities dropped for a missing coordinate or radius.
    int incomplete = 0;
    // Segments dropped by the merge: zero length, or not finite (set by the caller of the merge).
    int zeroLength = 0;

    bool Empty() const { return skippedKinds.empty() && incomplete == 0 && zeroLength == 0; }
    // "未读取的图元: TEXT 1个, SPLINE 2个；舍弃的记录: 缺少坐标或半径的图元 1个, 长度为零的线段 3条";
    // empty when nothing was passed over.
    std::string Text() const;
};

// Names beyond this many distinct skipped kinds are counted under "其他".
inline constexpr std::size_t kMaxSkippedKinds = 32;

// The refusal of a file without a line to import: "没有可读取的线段", with the report in
// brackets when it holds anything.
std::string DxfNoLineText(const DxfImportReport& report);

struct DxfLineEntity
{
    double x1, y1, x2, y2;
};

// A circle or arc; a whole circle runs from 0 to 360 degrees.
struct DxfArcEntity
{
    double cx, cy, r, startDegrees, endDegrees;
};

struct DxfDrawing
{
    std::vector<DxfLineEntity> lines;
    std::vector<DxfArcEntity> arcs;
    DxfImportReport report;
};

// Walks the ENTITIES section (from the pair 2/ENTITIES to the next 0/ENDSEC, 0/EOF or the end of
// the text). A value that the entity uses and that holds no number, or whose magnitude is above
// maxMagnitude, makes the file unreadable: false, the error set to its line, the drawing empty.
bool ReadDxfDrawing(std::string_view text, double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error);

} // namespace PreFormats
