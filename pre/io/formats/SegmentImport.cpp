// DXF and GeoLine segment parsers and the shared merge of imported segments.
#include "SegmentImport.h"

#include "DxfEntities.h"
#include "FormatFiles.h"
#include "NumberScanner.h"
#include "SegmentCleanup.h"

#include <cmath>
#include <limits>

namespace PreFormats
{

namespace
{

// The rounded pi of the arc chords: files written against it keep their chord end points.
constexpr double kArcPi = 3.141592654;

void Fail(SegmentParseError* error, std::size_t line, std::string reason)
{
    if (error)
    {
        error->line = line;
        error->reason = std::move(reason);
    }
}

} // namespace

// Everything that has to meet a chord end must take its point from here. The rounded pi shifts
// results slightly: at 90 degrees and radius 1, x is about -2e-10, so a point computed with a more
// exact pi would not match to the last bit.
void ArcChordPoint(double cx, double cy, double r, double degrees, double& x, double& y)
{
    const double radians = degrees / 180.0 * kArcPi;
    x = cx + r * std::cos(radians);
    y = cy + r * std::sin(radians);
}

void AppendArcChords(double cx, double cy, double r, double startDegrees, double endDegrees,
                     std::vector<double>& segments)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(endDegrees))
        return;
    double span = endDegrees - startDegrees; // may overflow to infinity: a whole turn
    // Written as a negation so that an infinite span also lands here. From 10 to 400 degrees the
    // span of 390 becomes 360 and the end 370.
    if (!(std::abs(span) < 360.0))
    {
        span = 360.0;
        endDegrees = startDegrees + span;
    }
    else if (span < 0.0)
    {
        span += 360.0; // the last chord still ends at the end angle as given
    }
    // The span is at most 360 here, which bounds the count at 36. A span of 25 degrees gives
    // ceil(2.5) = 3 chords of about 8.33 degrees.
    const int chords = span <= 10.0 ? 1 : static_cast<int>(std::ceil(span / 10.0));
    const double step = span / chords;
    for (int k = 0; k < chords; ++k)
    {
        const double a0 = startDegrees + k * step;
        // Adding up steps could miss the end angle by a rounding error, so the last chord takes it
        // directly. From 300 to 60 the twelfth chord runs from 410 to 60, which is the same
        // direction as 420. Inner ends use the same formula as the next chord's start and
        // therefore coincide exactly.
        const double a1 = k + 1 == chords ? endDegrees : startDegrees + (k + 1) * step;
        double x0, y0, x1, y1;
        ArcChordPoint(cx, cy, r, a0, x0, y0);
        ArcChordPoint(cx, cy, r, a1, x1, y1);
        segments.insert(segments.end(), {x0, y0, x1, y1});
    }
}

// Accepts coordinates over the whole double range, where ReadGeometryDxf stops at the float range,
// and merges the result. found tells that entities were read, so it can be true with an empty list
// when the merge drops everything.
std::vector<double> ParseDXFSegments(std::string_view text, bool& found, SegmentParseError* error,
                                     DxfImportReport* report)
{
    found = false;
    DxfDrawing drawing;
    const bool read = ReadDxfDrawing(text, std::numeric_limits<double>::max(), drawing, error);
    if (report)
        *report = drawing.report;
    if (!read)
        return {};
    if (drawing.lines.empty() && drawing.arcs.empty())
    {
        Fail(error, 0, DxfNoLineText(drawing.report));
        return {};
    }
    std::vector<double> segments;
    segments.reserve(drawing.lines.size() * 4);
    for (const DxfLineEntity& l : drawing.lines)
        segments.insert(segments.end(), {l.x1, l.y1, l.x2, l.y2});
    for (const DxfArcEntity& a : drawing.arcs)
        AppendArcChords(a.cx, a.cy, a.r, a.startDegrees, a.endDegrees, segments);
    found = true;
    int dropped = 0;
    std::vector<double> merged = MergeImportedSegments(segments, &dropped);
    // Set separately because the report was copied before the merge had counted anything.
    if (report)
        report->zeroLength = dropped;
    return merged;
}

std::vector<double> ParseGeoLineSegments(std::string_view text, bool& found, SegmentParseError* error,
                                         SegmentImportDrops* drops)
{
    found = false;
    std::vector<double> segments;
    bool failed = false;
    SegmentImportDrops counted;
    ForEachTextLine(text, [&](std::string_view line, std::size_t number) {
        const std::string_view trimmed = TrimSpaces(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            return true;
        double v[4];
        int count = 0;
        std::size_t pos = 0;
        // Stops after four numbers, so whatever follows them on the line is never examined, unlike
        // in ReadGeoLine.
        while (count < 4)
        {
            const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(trimmed, pos, v[count]);
            if (status == Geometry2D::ScanStatus::None)
                break;
            if (status == Geometry2D::ScanStatus::OutOfRange)
            {
                Fail(error, number, "数字超出范围");
                failed = true;
                return false;
            }
            ++count;
        }
        if (count == 4)
            segments.insert(segments.end(), {v[0], v[1], v[2], v[3]});
        else if (count > 0)
            ++counted.shortLines;
        return true;
    });
    if (failed)
        return {};
    found = true;
    // The merge adds its count to the short lines already counted; drops is written only when the
    // whole text was read.
    std::vector<double> merged = MergeImportedSegments(segments, &counted.droppedSegments);
    if (drops)
        *drops = counted;
    return merged;
}

std::vector<double> MergeImportedSegments(const std::vector<double>& segments, int* dropped)
{
    Geometry2D::MergeReport report;
    std::vector<double> merged = Geometry2D::MergeOverlappingSegments(segments, &report);
    // A piece rebuilt far from the origin can round to a single point, and one projected from
    // coordinates near the double range can overflow; both are dropped like zero-length input.
    std::size_t out = 0;
    // Compacts in place: out never passes k, so nothing is overwritten before it is read. If the
    // second of three segments is dropped, the third moves from index 8 to 4 and the list is cut
    // to 8 values.
    for (std::size_t k = 0; k + 4 <= merged.size(); k += 4)
    {
        const double* v = merged.data() + k;
        const bool finite = std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]) && std::isfinite(v[3]);
        if (!finite || (v[0] == v[2] && v[1] == v[3]))
        {
            ++report.droppedSegments;
            continue;
        }
        for (int i = 0; i < 4; ++i)
            merged[out + i] = merged[k + i];
        out += 4;
    }
    merged.resize(out);
    if (dropped)
        *dropped = report.droppedSegments;
    return merged;
}

} // namespace PreFormats
