// The geometry exchange files of the model tree's geometry items: the small DXF subset, GeoLine
// segment lists and GeoPolygon polygon files. Writers build the whole text; readers take the whole
// text of a file and know nothing of the tree.
//
// Readers never throw and never trust a count: a record cut short, a value line without a number
// or a number no double holds makes the whole file unreadable (false, error filled in, results
// empty). Lines are trimmed of blanks, tabs and carriage returns.
#pragma once

#include "SegmentImport.h"

#include <string>
#include <string_view>
#include <vector>

namespace Geometry2D
{
struct ArrangementDropCounts;
}

namespace PreFormats
{

// ---- writers: numbers as %g with six significant digits, whatever the process locale ----

// Appends the value as printf's "%g" writes it (5, 0.1, -2.5, 1e+06, 2.5e-05).
void AppendGeneral6(std::string& out, double value);

// The DXF subset: header, one "AcDbLine" record per segment (x1, y1, x2, y2 per four floats, by
// place after empty code lines; a shorter rest is ignored), trailer.
std::string GeometryDxfSegmentsText(const std::vector<float>& segments);
// The DXF subset with one "AcDbCircle" record. A whole turn (a span of 360 degrees or more, within
// 1e-12 relative) or a span of exactly 0 is the circle alone; otherwise "50"/"51" carry the
// angles and two "AcDbLine" records follow, the sector's radii from the centre to the arc's start
// and from its end back to the centre, their arc ends (17 significant digits) exactly where the
// readers put the arc's chords' ends.
std::string GeometryDxfCircleText(double centerX, double centerY, double radius, double startAngle, double endAngle);
// One line "x1 y1 x2 y2" per segment.
std::string GeoLineText(const std::vector<float>& segments);
// One GeoPolygon block: every ring's vertices (x, y pairs) as vertex lines, numbered over all
// rings, then one ring line per ring ("L 0,1,2," ...). rectangleLine writes the fixed line
// "L 0,1,2,3" instead of the ring lines.
std::string GeoPolygonText(const std::vector<std::vector<double>>& rings, bool rectangleLine = false);

// ---- readers ----

struct DxfImportReport;

// The lines and the chords of the circles and arcs of the ENTITIES section, read as group code and
// value pairs (DxfEntities.h): line records first, chords after (AppendArcChords), not merged.
// Values above the float range make the file unreadable. True when at least one line, circle or
// arc was read; a file without one gives false with the error's reason (line 0) "没有可读取的线段"
// and what was passed over. When report is given it receives the skipped entity kinds and the
// dropped entities.
bool ReadGeometryDxf(std::string_view text, std::vector<double>& segments, SegmentParseError* error = nullptr,
                     DxfImportReport* report = nullptr);

// One segment from the first four numbers of every data line (empty lines and lines starting with
// '#' or ';' skipped), not merged. False only when the file is unreadable; an empty result with
// true means no line held four numbers. shortLines, when given, counts the data lines with one to
// three numbers, which give nothing.
bool ReadGeoLine(std::string_view text, std::vector<double>& segments, SegmentParseError* error = nullptr,
                 int* shortLines = nullptr);

// One polygon per valid block: rings of float x, y pairs, ring 0 the outer boundary. A block with
// fewer than four lines, still open at the end, with a vertex line of fewer than two numbers, a
// ring line of fewer than three distinct indices or with an index the parser cannot represent, or
// naming a vertex the block lacks, is dropped; the other blocks stay. Ring indices are used in
// ascending order. False only when the file is unreadable (a vertex number no double holds).
// droppedBlocks, when given, counts the blocks dropped.
using GeoPolygonRings = std::vector<std::vector<float>>;
bool ReadGeoPolygons(std::string_view text, std::vector<GeoPolygonRings>& polygons, SegmentParseError* error = nullptr,
                     int* droppedBlocks = nullptr);

// The polygons a DXF drawing encloses: the merged segments (x1, y1, x2, y2 each) put into the
// kernel's unbounded arrangement, each used in both directions; one polygon per region in the
// kernel's order, its outer loop first, then its holes, each ring the start points of its edges
// rounded to float. Open line work gives nothing. drops, when given, receives what the arrangement
// left out (walks it could not close, loops and overlapping edges it refused, holes it lost).
std::vector<GeoPolygonRings> PolygonsFromSegments(const std::vector<double>& segments,
                                                  Geometry2D::ArrangementDropCounts* drops = nullptr);

// The arrangement's drop counts as the import's notice text ("导入" + path + "时略去了" ...), empty
// when nothing was dropped.
std::string ArrangementDropsText(const std::string& pathText, const Geometry2D::ArrangementDropCounts& drops);

// Removes spaces, tabs and carriage returns at both ends.
std::string_view TrimLineBlanks(std::string_view text);

} // namespace PreFormats
