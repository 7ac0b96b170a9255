// The segment parsers of the line and disk imports: DXF and GeoLine text into a flat segment list
// (x1, y1, x2, y2 per segment), merged by the geometry kernel's MergeOverlappingSegments.
//
// The parsers take the whole text of a file (read by ReadImportFile) and know nothing of the
// model. A text they cannot convert (a DXF value line without a number, a number no double
// holds) gives an empty list, the flag false and the error filled in; nothing throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace PreFormats
{

struct SegmentParseError
{
    std::size_t line = 0; // 1-based; 0 when there is no error
    std::string reason;
};

struct DxfImportReport;

// Straight lines and the chords of circles and arcs of the ENTITIES section, read as group code
// and value pairs (DxfEntities.h), merged. found is true when at least one line, circle or arc
// was read. A file without one gives an empty list, found false and the error's reason (line 0)
// "没有可读取的线段" with what was passed over. When report is given it receives the skipped
// entity kinds, the dropped entities and the merge's dropped segments.
std::vector<double> ParseDXFSegments(std::string_view text, bool& found, SegmentParseError* error = nullptr,
                                     DxfImportReport* report = nullptr);

// What a segment parser left out of its text.
struct SegmentImportDrops
{
    int shortLines = 0;      // data lines with fewer than four numbers
    int droppedSegments = 0; // zero-length or non-finite segments (MergeImportedSegments)
};

// One segment from the first four numbers of each data line (lines starting with # or ; and empty
// lines skipped), merged. found is true once the text was read to its end. drops, when given,
// receives what was left out.
std::vector<double> ParseGeoLineSegments(std::string_view text, bool& found, SegmentParseError* error = nullptr,
                                         SegmentImportDrops* drops = nullptr);

// Appends the chords of a circle or arc (angles in degrees). The arc runs counter-clockwise from
// start to end: an end below the start lies one turn further (300 to 60 spans 120 degrees through
// 0), a span of a whole turn or more is one whole turn. A span of at most 10 degrees gives one
// chord (a span of 0 one chord of zero length), a larger one ceil(span / 10) chords, at most
// kMaxArcChords; the last chord ends exactly at the end angle. Angles that are not finite give
// nothing.
inline constexpr int kMaxArcChords = 36;
void AppendArcChords(double cx, double cy, double r, double startDegrees, double endDegrees,
                     std::vector<double>& segments);
// The point of a circle at an angle, as the chords take it: (cx + r cos a, cy + r sin a) with the
// angle in radians as degrees / 180 * 3.141592654.
void ArcChordPoint(double cx, double cy, double r, double degrees, double& x, double& y);

// The shared merge: zero-length and non-finite segments dropped (their number in dropped when
// given), collinear overlapping or touching ones fused.
std::vector<double> MergeImportedSegments(const std::vector<double>& segments, int* dropped = nullptr);

} // namespace PreFormats
