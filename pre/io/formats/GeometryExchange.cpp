// Writers and readers of the geometry exchange files.
#include "GeometryExchange.h"

#include "DxfEntities.h"
#include "FormatFiles.h"
#include "NumberScanner.h"
#include "PlanarGraph2D.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace PreFormats
{

namespace
{

// Builds DXF, GeoLine and GeoPolygon text in memory from flat coordinate lists and parses such
// text back into them. The writers send coordinates through AppendGeneral6, so six significant
// digits survive, except for the arc ends of a sector, which keep full precision. The readers
// clear their output before parsing and hand back no partial geometry when they return false.
// PolygonsFromSegments goes one step further: it arranges loose segments in a planar graph and
// returns the enclosed regions as rings. The functions share no state between calls.
void Fail(SegmentParseError* error, std::size_t line, std::string reason)
{
    if (error)
    {
        error->line = line;
        error->reason = std::move(reason);
    }
}

void AppendLine(std::string& out, std::string_view text)
{
    out.append(text);
    out.push_back('\n');
}

// Writes five code and value pairs: an empty HEADER section, then the start of ENTITIES. That
// section stays open, so entity records must follow directly and AppendDxfTrailer has to close it.
void AppendDxfHeader(std::string& out)
{
    for (const char* line : {"0", "SECTION", "2", "HEADER", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES"})
        AppendLine(out, line);
}

void AppendDxfTrailer(std::string& out)
{
    for (const char* line : {"0", "ENDSEC", "0", "EOF"})
        AppendLine(out, line);
}

// The items store coordinates as floats: a value beyond float range counts as out of range.
bool FitsFloat(double v) { return std::isfinite(v) && std::abs(v) <= double(std::numeric_limits<float>::max()); }

// The carriage return counts as a blank so that a file with "\r\n" endings reads like one with
// "\n".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A number as the writers put it on a line ("%g" with six significant digits).
std::string General6(double value)
{
    std::string text;
    AppendGeneral6(text, value);
    return text;
}

// The number a written text reads back as.
double ReadBack(const std::string& text)
{
    // Stays 0 when the text is not a number. from_chars ignores the locale, just as to_chars did
    // when the text was written.
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// One line record of the system's own layout: values by place, code lines left empty.
void AppendLineRecord(std::string& out, const std::string& x1, const std::string& y1, const std::string& x2,
                      const std::string& y2)
{
    // The record is twelve lines, or six code and value pairs, with an empty code line before each
    // coordinate. The fourth pair is empty in both places and keeps x2 as the fifth value and y2
    // as the sixth. One line more or less would swap codes and values for everything that follows.
    AppendLine(out, "0");
    AppendLine(out, "AcDbLine");
    AppendLine(out, "");
    AppendLine(out, x1);
    AppendLine(out, "");
    AppendLine(out, y1);
    AppendLine(out, "");
    AppendLine(out, "");
    AppendLine(out, "");
    AppendLine(out, x2);
    AppendLine(out, "");
    AppendLine(out, y2);
}

bool StartsWithEither(std::string_view line, char upper, char lower)
{
    return !line.empty() && (line.front() == upper || line.front() == lower);
}

} // namespace

// The result is a view into the same characters, so it lives only as long as the caller's text.
// Text made of blanks alone gives an empty view.
std::string_view TrimLineBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

void AppendGeneral6(std::string& out, double value)
{
    // The longest result, such as -1.23457e-308, takes 13 characters, so the buffer cannot run
    // out. to_chars writes no terminating zero, which is why the append stops at result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.append(text, result.ptr);
}

std::string GeometryDxfSegmentsText(const std::vector<float>& segments)
{
    std::string out;
    AppendDxfHeader(out);
    // Ten floats give two records; the last two floats have no complete segment and are left out.
    const std::size_t count = segments.size() / 4;
    for (std::size_t s = 0; s < count; ++s)
    {
        const float* v = &segments[s * 4];
        AppendLineRecord(out, General6(v[0]), General6(v[1]), General6(v[2]), General6(v[3]));
    }
    AppendDxfTrailer(out);
    return out;
}

std::string GeometryDxfCircleText(double centerX, double centerY, double radius, double startAngle, double endAngle)
{
    // The centre is turned into text once and reused for the circle and both radii, so all three
    // records name exactly the same point.
    const std::string cx = General6(centerX), cy = General6(centerY), r = General6(radius);
    std::string out;
    AppendDxfHeader(out);
    AppendLine(out, "0");
    AppendLine(out, "AcDbCircle");
    AppendLine(out, "10");
    AppendLine(out, cx);
    AppendLine(out, "20");
    AppendLine(out, cy);
    AppendLine(out, "30");
    AppendLine(out, "0.0");
    AppendLine(out, "40");
    AppendLine(out, r);
    const double span = endAngle - startAngle;
    // The second test catches a span that rounding left just short of 360; the gap may be up to
    // 3.6e-10 degrees. A span of 359.9999999999 has a gap of 1e-10, times 1e12 is 100, and counts
    // as a whole turn, while 359.999 does not.
    const bool wholeTurn = std::abs(span) >= 360.0 || std::abs(std::abs(span) - 360.0) * 1e12 <= 360.0;
    if (!wholeTurn && span != 0.0)
    {
        const std::string start = General6(startAngle), end = General6(endAngle);
        AppendLine(out, "50");
        AppendLine(out, start);
        AppendLine(out, "51");
        AppendLine(out, end);
        // The sector's radii, their ends where the readers put the arc's ends: computed from the
        // numbers as written and kept to the last bit.
        const double x = ReadBack(cx), y = ReadBack(cy), radiusBack = ReadBack(r);
        double sx, sy, ex, ey;
        // The angle must be the rounded one too: 12.34567 is written as 12.3457, and a reader
        // works from that. Using startAngle itself would move the end of the radius off the end of
        // the chord.
        ArcChordPoint(x, y, radiusBack, ReadBack(start), sx, sy);
        ArcChordPoint(x, y, radiusBack, ReadBack(end), ex, ey);
        std::string startX, startY, endX, endY;
        AppendDouble17(startX, sx);
        AppendDouble17(startY, sy);
        AppendDouble17(endX, ex);
        AppendDouble17(endY, ey);
        // The two radii run centre to start and end to centre, so together with the
        // counter-clockwise arc from start to end they form one continuous loop.
        AppendLineRecord(out, cx, cy, startX, startY);
        AppendLineRecord(out, endX, endY, cx, cy);
    }
    AppendDxfTrailer(out);
    return out;
}

std::string GeoLineText(const std::vector<float>& segments)
{
    std::string out;
    const std::size_t count = segments.size() / 4;
    for (std::size_t s = 0; s < count; ++s)
    {
        for (int k = 0; k < 4; ++k)
        {
            if (k > 0)
                out.push_back(' ');
            AppendGeneral6(out, segments[s * 4 + k]);
        }
        out.push_back('\n');
    }
    return out;
}

std::string GeoPolygonText(const std::vector<std::vector<double>>& rings, bool rectangleLine)
{
    std::string out;
    AppendLine(out, "*PolygonStart");
    for (const std::vector<double>& ring : rings)
    {
        // Testing k + 1 against the size skips an odd last value and also handles an empty ring,
        // where size() - 1 would wrap around.
        for (std::size_t k = 0; k + 1 < ring.size(); k += 2)
        {
            out.append("V ");
            AppendGeneral6(out, ring[k]);
            out.push_back(' ');
            AppendGeneral6(out, ring[k + 1]);
            out.push_back('\n');
        }
    }
    if (rectangleLine)
    {
        // Names the first four vertices whatever the rings hold. With fewer than four in all,
        // ReadGeoPolygons would drop the block for naming a missing vertex.
        AppendLine(out, "L 0,1,2,3");
    }
    else
    {
        // Keeps counting across rings because the vertex lines form one common list. Rings of four
        // and three vertices give "L 0,1,2,3," and "L 4,5,6,". The loops must visit the pairs
        // exactly as the vertex loop above does, or the numbers point at other vertices.
        std::size_t index = 0;
        for (const std::vector<double>& ring : rings)
        {
            out.append("L ");
            for (std::size_t k = 0; k + 1 < ring.size(); k += 2)
            {
                out.append(std::to_string(index++));
                out.push_back(',');
            }
            out.push_back('\n');
        }
    }
    AppendLine(out, "*PolygonEnd");
    return out;
}

bool ReadGeometryDxf(std::string_view text, std::vector<double>& segments, SegmentParseError* error,
                     DxfImportReport* report)
{
    segments.clear();
    DxfDrawing drawing;
    const bool read = ReadDxfDrawing(text, double(std::numeric_limits<float>::max()), drawing, error);
    // Copied before the result is tested, so the caller also gets the report of a drawing that
    // failed.
    if (report)
        *report = drawing.report;
    if (!read)
        return false;
    if (drawing.lines.empty() && drawing.arcs.empty())
    {
        Fail(error, 0, DxfNoLineText(drawing.report));
        return false;
    }
    for (const DxfLineEntity& l : drawing.lines)
        segments.insert(segments.end(), {l.x1, l.y1, l.x2, l.y2});
    // The chords need their own range check, since they are computed and not read. A centre x of
    // 3e38 and a radius of 1e38 both fit a float, but the point at 0 degrees lies at 4e38, above
    // the limit of about 3.4e38.
    const std::size_t firstChord = segments.size();
    for (const DxfArcEntity& a : drawing.arcs)
        AppendArcChords(a.cx, a.cy, a.r, a.startDegrees, a.endDegrees, segments);
    for (std::size_t k = firstChord; k < segments.size(); ++k)
    {
        if (!FitsFloat(segments[k]))
        {
            segments.clear();
            Fail(error, 0, "圆弧坐标超出范围");
            return false;
        }
    }
    return true;
}

bool ReadGeoLine(std::string_view text, std::vector<double>& segments, SegmentParseError* error, int* shortLines)
{
    segments.clear();
    if (shortLines)
        *shortLines = 0;
    // Carries the failure out of the callback, whose return value only says whether to go on with
    // the next line.
    bool failed = false;
    ForEachTextLine(text, [&](std::string_view line, std::size_t number) {
        const std::string_view trimmed = TrimLineBlanks(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            return true;
        double v[4];
        int count = 0;
        std::size_t pos = 0;
        double value = 0.0;
        for (;;)
        {
            const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(trimmed, pos, value);
            if (status == Geometry2D::ScanStatus::None)
                break;
            // Scanning goes on after the fourth number, so a later one that is out of range still
            // fails the file. The float limit applies to the first four alone: "1 2 3 4 1e300" is
            // accepted, "1e300 2 3 4" is not.
            if (status == Geometry2D::ScanStatus::OutOfRange || (count < 4 && !FitsFloat(value)))
            {
                Fail(error, number, "数字超出范围");
                failed = true;
                return false;
            }
            if (count < 4)
                v[count] = value;
            // Counts past four while v keeps the first four values, hence the bound on the store
            // above.
            ++count;
        }
        if (count >= 4)
            segments.insert(segments.end(), {v[0], v[1], v[2], v[3]});
        else if (count > 0 && shortLines)
            ++*shortLines;
        return true;
    });
    if (failed)
    {
        segments.clear();
        return false;
    }
    return true;
}

namespace
{

// Turns one block's lines into rings; false drops the block. unreadable is set for a vertex
// number no double holds.
using BlockLine = std::pair<std::string_view, std::size_t>; // trimmed line, 1-based number

// Works in two passes: the first collects vertices and index rings, the second resolves the
// indices into coordinates. Lines that start with neither letter are passed over. A false result
// with unreadable still unset costs this block alone; with unreadable set, ReadGeoPolygons gives
// up the whole file.
bool BuildPolygon(const std::vector<BlockLine>& block, GeoPolygonRings& rings, bool& unreadable,
                  SegmentParseError* error)
{
    std::vector<float> vertices;
    std::vector<std::vector<int32_t>> indexRings;
    std::vector<double> numbers;
    std::vector<int32_t> indices;
    for (std::size_t k = 0; k < block.size(); ++k)
    {
        const std::string_view line = block[k].first;
        if (StartsWithEither(line, 'V', 'v'))
        {
            // Must come before the count test below, because a number out of range fails the file
            // while a vertex line that is merely too short only drops the block. Numbers after the
            // first two are not held to the float range.
            if (!Geometry2D::ParseNumberList(line, numbers) ||
                (numbers.size() >= 2 && !(FitsFloat(numbers[0]) && FitsFloat(numbers[1]))))
            {
                unreadable = true;
                Fail(error, block[k].second, "数字超出范围");
                return false;
            }
            if (numbers.size() < 2)
                return false;
            vertices.push_back(static_cast<float>(numbers[0]));
            vertices.push_back(static_cast<float>(numbers[1]));
        }
        else if (StartsWithEither(line, 'L', 'l'))
        {
            if (!Geometry2D::ParseIntegerList(line, indices) || indices.size() < 3)
                return false;
            indexRings.push_back(indices);
        }
    }
    // Indices are checked only once all lines are in, so a ring line may stand before the vertices
    // it names. With four vertices the valid indices are 0 to 3.
    const std::size_t vertexCount = vertices.size() / 2;
    for (const std::vector<int32_t>& ring : indexRings)
        for (int32_t index : ring)
            if (index < 0 || static_cast<std::size_t>(index) >= vertexCount)
                return false;
    // From here nothing can reject the block, so rings is touched only when it will be filled
    // completely.
    rings.clear();
    rings.reserve(indexRings.size());
    for (const std::vector<int32_t>& ring : indexRings)
    {
        std::vector<float> xy;
        xy.reserve(ring.size() * 2);
        for (int32_t index : ring)
        {
            xy.push_back(vertices[static_cast<std::size_t>(index) * 2]);
            xy.push_back(vertices[static_cast<std::size_t>(index) * 2 + 1]);
        }
        rings.push_back(std::move(xy));
    }
    return true;
}

} // namespace

// Walks the lines with one piece of state, whether a block is open. Lines outside a block are
// ignored, lines inside are gathered, and the end marker hands them to BuildPolygon. The gathered
// lines are views into text, and their line numbers are kept so that an error can name the right
// one.
bool ReadGeoPolygons(std::string_view text, std::vector<GeoPolygonRings>& polygons, SegmentParseError* error,
                     int* droppedBlocks)
{
    polygons.clear();
    int dropped = 0;
    bool inBlock = false;
    bool unreadable = false;
    std::vector<BlockLine> block;
    ForEachTextLine(text, [&](std::string_view line, std::size_t number) {
        const std::string_view trimmed = TrimLineBlanks(line);
        if (trimmed.empty() || trimmed.front() == '#')
            return true;
        if (!inBlock)
        {
            // The marker is searched for anywhere in the line, so other characters around it do no
            // harm; its case must match.
            if (trimmed.find("*PolygonStart") != std::string_view::npos)
            {
                inBlock = true;
                block.clear();
            }
            return true;
        }
        if (trimmed.find("*PolygonEnd") == std::string_view::npos)
        {
            block.emplace_back(trimmed, number);
            return true;
        }
        inBlock = false;
        // Four lines are the least a polygon needs: three vertices and one ring line. Empty lines
        // and '#' lines were skipped earlier and do not count.
        if (block.size() < 4)
        {
            ++dropped;
            return true;
        }
        GeoPolygonRings rings;
        if (BuildPolygon(block, rings, unreadable, error))
            polygons.push_back(std::move(rings));
        else
            ++dropped;
        // Stops at the first unreadable block; polygons read before it are discarded below.
        return !unreadable;
    });
    if (unreadable)
    {
        polygons.clear();
        return false;
    }
    if (inBlock)
        ++dropped; // still open at the end
    if (droppedBlocks)
        *droppedBlocks = dropped;
    return true;
}

std::string ArrangementDropsText(const std::string& pathText, const Geometry2D::ArrangementDropCounts& drops)
{
    // Each label opens with a measure word (条, 个, 组), the form that follows a number in Chinese.
    return DroppedRecordsText(pathText, {{drops.discardedWalks, "条无法闭合的环路"},
                                         {drops.droppedLoops, "个无效的环路"},
                                         {drops.refusedEdgeGroups, "组重叠后无法取舍的边"},
                                         {drops.innerLoopsWithoutContainer, "个找不到所属多边形的孔洞"}});
}

std::vector<GeoPolygonRings> PolygonsFromSegments(const std::vector<double>& segments,
                                                  Geometry2D::ArrangementDropCounts* drops)
{
    using namespace Geometry2D;
    PlanarGraph2D graph = PlanarGraph2D::CreateUnbounded();
    const std::size_t count = segments.size() / 4;
    graph.segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const double* v = &segments[i * 4];
        // The segment's position in the input serves as its number in the graph.
        graph.AddSegment(Segment2D({v[0], v[1]}, {v[2], v[3]}, static_cast<uint32_t>(i), -1));
    }
    // The order is fixed: segments are cut at their crossings before edges are built, loops are
    // searched on those edges, and each loop is classified before BuildRegions puts the regions
    // together.
    graph.IntersectSegments();
    graph.BuildEdges();
    for (const EdgeLoop& loop : graph.SearchLoop(graph.edges))
        graph.ClassificationLoop(loop);
    graph.BuildRegions();
    // Read after the last build step, so that losses from the earlier steps are included.
    if (drops)
        *drops = graph.DropCounts();
    std::vector<GeoPolygonRings> polygons;
    polygons.reserve(graph.regions.size());
    for (const Region2D& region : graph.regions)
    {
        GeoPolygonRings rings;
        for (const Loop2D* loop : region.loops)
        {
            std::vector<float> ring;
            ring.reserve(loop->edges.size() * 2);
            // Taking only each edge's start point leaves the ring without a repeated closing
            // point: a square of four edges gives four points, or eight floats.
            for (const Edge2D& edge : loop->edges)
            {
                const Point2D& p = graph.points[static_cast<std::size_t>(edge.from)];
                ring.push_back(static_cast<float>(p.x));
                ring.push_back(static_cast<float>(p.y));
            }
            rings.push_back(std::move(ring));
        }
        polygons.push_back(std::move(rings));
    }
    return polygons;
}

} // namespace PreFormats
