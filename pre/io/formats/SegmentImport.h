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

namespace PreFormats {

struct SegmentParseError
{
    std::size_t line = 0; // 1-based; 0 when there is no error
    std::string reason;
};

// The lines of a DXF text in order, each without its line end ("\n" or "\r\n"). Positional DXF
// readers walk records with it; a record cut off by the end of the text is dropped by its reader.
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

enum class DxfValueStatus { Number, NoNumber, OutOfRange };

// A DXF value line as a number: leading white space skipped, a number must start there, trailing
// characters ignored. Numbers are those of the geometry kernel's scanner.
DxfValueStatus ParseDxfValue(std::string_view line, double& value);

// Straight lines and the chords of circles and arcs found between "ENTITIES" and the "ENDSEC"
// after it (positional records after "AcDbLine" and "AcDbCircle"), merged. found is true when at
// least one complete line or circle record was read.
std::vector<double> ParseDXFSegments(std::string_view text, bool& found, SegmentParseError* error = nullptr);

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

// Appends the chords of a circle record (angles in degrees, counter-clockwise from start to end).
// A span that is not a number, or one above 720 degrees (more than kMaxArcChords chords), gives
// nothing.
inline constexpr int kMaxArcChords = 72;
void AppendArcChords(double cx, double cy, double r, double startDegrees, double endDegrees,
                     std::vector<double>& segments);

// The shared merge: zero-length and non-finite segments dropped (their number in dropped when
// given), collinear overlapping or touching ones fused.
std::vector<double> MergeImportedSegments(const std::vector<double>& segments, int* dropped = nullptr);

} // namespace PreFormats
