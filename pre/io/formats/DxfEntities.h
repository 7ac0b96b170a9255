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
// LINE points are world coordinates. CIRCLE and ARC are drawn in their object coordinate system,
// whose z axis is the extrusion 210/220/230 (default (0, 0, 1)). Along -Z the object x axis is the
// world's -x: the centre's x changes sign and an arc from a to b becomes the arc from 180 - b to
// 180 - a, the same points on the page (a circle, 0 to 360, runs from -180 to 180). A circle or
// arc whose extrusion is not along Z lies outside the drawing plane and is skipped, counted as
// "<kind>（不在XY平面）".
//
// Entities with 67 = 1 belong to paper space (title blocks, viewport frames) and are skipped and
// counted as such. A CIRCLE or ARC whose radius is not positive is dropped and counted.
//
// The system's own geometry files name their entities "AcDbLine" and "AcDbCircle". "AcDbCircle"
// carries its codes and reads like an ARC (a circle without both angles). "AcDbLine" is written
// with empty code lines: when it has none of the codes 10/20/11/21, its values are taken by place,
// x1, y1, x2 and y2 from its first, second, fourth and fifth pair.
//
// Other entity kinds are skipped and counted by name (VERTEX, SEQEND and ATTRIB belong to the
// entity before them and are not counted). For the kinds that hold line work the count also tells
// how many segments they held, as the file states it: a LWPOLYLINE its edges from its vertex count
// (90, else its 10 codes) and its closed flag (70 bit 1); a POLYLINE its edges from its VERTEX
// entities (spline frame points and face records aside; meshes give none); an INSERT the segments
// of its block (BLOCKS section: lines, the chords circles and arcs would give, polyline edges and
// nested inserts; a MINSERT's rows times columns). An entity that lacks a coordinate or its
// radius, or that the end of the text cuts inside a pair, is dropped and counted. Memory is
// bounded by the text: a walk keeps one entity's values at a time, at most kMaxSkippedKinds names
// and one total per block definition.
#pragma once

#include "SegmentImport.h"

#include <cstddef>
#include <cstdint>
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

// Entities of one kind not read, and the segments they held where the file says.
struct DxfSkippedKind
{
    std::string name;
    int count = 0;
    std::uint64_t segments = 0;

    bool operator==(const DxfSkippedKind&) const = default;
};

// What an import passed over, for the message it shows.
struct DxfImportReport
{
    // Entity kinds not read, by name in order of first appearance.
    std::vector<DxfSkippedKind> skippedKinds;
    // Paper-space entities (67 = 1) of any kind.
    int paperSpace = 0;
    // LINE, CIRCLE and ARC entities dropped for a missing coordinate or radius.
    int incomplete = 0;
    // CIRCLE and ARC entities dropped for a radius that is zero or negative.
    int badRadius = 0;
    // Segments dropped by the merge: zero length, or not finite (set by the caller of the merge).
    int zeroLength = 0;
    // The text has no ENTITIES section, but block definitions with entities.
    bool blocksOnly = false;

    bool Empty() const
    {
        return skippedKinds.empty() && paperSpace == 0 && incomplete == 0 && badRadius == 0 && zeroLength == 0;
    }
    // "未读取的图元: 图纸空间图元 2个, LWPOLYLINE 3个（含线段120条）, TEXT 1个；舍弃的记录: 缺少坐标或半径的图元 1个,
    // 半径无效的圆/圆弧 1个, 长度为零的线段 3条"; empty when nothing was passed over.
    std::string Text() const;
};

// Names beyond this many distinct skipped kinds are counted under "其他".
inline constexpr std::size_t kMaxSkippedKinds = 32;

// The refusal of a file without a line to import: "文件只含图块定义，没有图元" for a file of block
// definitions only, else "没有可读取的线段" with the report in brackets when it holds anything.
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

// Walks the BLOCKS section for what the blocks hold, then the ENTITIES section (from the pair
// 2/ENTITIES to the next 0/ENDSEC, 0/EOF or the end of the text). A value that a LINE, CIRCLE or
// ARC of the ENTITIES section uses and that holds no number, or whose magnitude is above
// maxMagnitude, makes the file unreadable: false, the error set to its line, the drawing empty.
// So does a binary DXF file (error line 0, "二进制DXF文件无法读取，请另存为文本DXF"). Values read only
// for the counts never make a file unreadable.
bool ReadDxfDrawing(std::string_view text, double maxMagnitude, DxfDrawing& drawing, SegmentParseError* error);

} // namespace PreFormats
