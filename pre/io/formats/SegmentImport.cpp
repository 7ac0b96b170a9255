// DXF and GeoLine segment parsers and the shared merge of imported segments.
#include "SegmentImport.h"

#include "FormatFiles.h"
#include "NumberScanner.h"
#include "SegmentCleanup.h"

#include <cmath>

namespace PreFormats {

namespace {

// The rounded pi of the arc chords: files written against it keep their chord end points.
constexpr double kArcPi = 3.141592654;

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void Fail(SegmentParseError* error, std::size_t line, std::string reason)
{
    if (error)
    {
        error->line = line;
        error->reason = std::move(reason);
    }
}

// Reads `count` lines into out; false when the text ends first.
bool ReadLines(CDxfTextLines& lines, std::string_view* out, int count)
{
    for (int k = 0; k < count; ++k)
    {
        if (!lines.Next(out[k]))
            return false;
    }
    return true;
}

// Converts the value lines at the 1-based offsets of a record; false with the error set on a
// line that gives no number. firstLine is the number of the record's first line.
bool ConvertValues(const std::string_view* recordLines, std::size_t firstLine, const int* offsets, int count,
                   double* values, SegmentParseError* error)
{
    for (int k = 0; k < count; ++k)
    {
        const int offset = offsets[k];
        switch (ParseDxfValue(recordLines[offset - 1], values[k]))
        {
        case DxfValueStatus::Number:
            break;
        case DxfValueStatus::NoNumber:
            Fail(error, firstLine + offset - 1, "数值行中没有数字");
            return false;
        case DxfValueStatus::OutOfRange:
            Fail(error, firstLine + offset - 1, "数字超出范围");
            return false;
        }
    }
    return true;
}

struct CircleRecord
{
    double cx, cy, r, start, end;
};

} // namespace

bool CDxfTextLines::Next(std::string_view& line)
{
    if (m_position >= m_text.size())
        return false;
    std::size_t end = m_text.find('\n', m_position);
    std::size_t next;
    if (end == std::string_view::npos)
    {
        end = m_text.size();
        next = end;
    }
    else
    {
        next = end + 1;
    }
    line = m_text.substr(m_position, end - m_position);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    m_position = next;
    ++m_lineNumber;
    return true;
}

DxfValueStatus ParseDxfValue(std::string_view line, double& value)
{
    std::size_t first = 0;
    while (first < line.size() && IsCSpace(line[first]))
        ++first;
    std::size_t pos = first;
    std::size_t begin = 0;
    const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(line, pos, value, &begin);
    if (status == Geometry2D::ScanStatus::None || begin != first)
        return DxfValueStatus::NoNumber;
    if (status == Geometry2D::ScanStatus::OutOfRange)
        return DxfValueStatus::OutOfRange;
    return DxfValueStatus::Number;
}

void AppendArcChords(double cx, double cy, double r, double startDegrees, double endDegrees,
                     std::vector<double>& segments)
{
    if (endDegrees < startDegrees)
        endDegrees += 360.0;
    const double span = endDegrees - startDegrees;
    // Written so that a span that is not a number fails the test.
    if (!(span <= 10.0 * kMaxArcChords))
        return;
    const int chords = span <= 10.0 ? 1 : static_cast<int>(std::ceil(span / 10.0));
    if (chords < 1)
        return;
    const double step = span / chords;
    const auto point = [&](double degrees, double& x, double& y) {
        const double radians = degrees / 180.0 * kArcPi;
        x = cx + r * std::cos(radians);
        y = cy + r * std::sin(radians);
    };
    for (int k = 0; k < chords; ++k)
    {
        const double a0 = startDegrees + k * step;
        const double a1 = k + 1 == chords ? endDegrees : startDegrees + (k + 1) * step;
        double x0, y0, x1, y1;
        point(a0, x0, y0);
        point(a1, x1, y1);
        segments.insert(segments.end(), {x0, y0, x1, y1});
    }
}

namespace {

enum class RecordResult { Read, Cut, Failed };

// The ten lines after "AcDbLine": x1, y1, x2, y2 are the values of codes 10, 20, 11 and 21, with
// 30 between.
RecordResult ReadLineRecord(CDxfTextLines& lines, std::vector<double>& segments, SegmentParseError* error)
{
    const std::size_t first = lines.LineNumber() + 1;
    std::string_view record[10];
    if (!ReadLines(lines, record, 10))
        return RecordResult::Cut;
    static constexpr int kOffsets[4] = {2, 4, 8, 10};
    double v[4];
    if (!ConvertValues(record, first, kOffsets, 4, v, error))
        return RecordResult::Failed;
    segments.insert(segments.end(), {v[0], v[1], v[2], v[3]});
    return RecordResult::Read;
}

// The lines after "AcDbCircle": centre x, y and radius (codes 10, 20, 40); an arc's 50 and 51
// follow its second subclass marker, the code compared without its padding.
RecordResult ReadCircleRecord(CDxfTextLines& lines, std::vector<CircleRecord>& circles, SegmentParseError* error)
{
    const std::size_t first = lines.LineNumber() + 1;
    std::string_view record[14];
    if (!ReadLines(lines, record, 11))
        return RecordResult::Cut;
    static constexpr int kOffsets[3] = {2, 4, 8};
    double v[3];
    if (!ConvertValues(record, first, kOffsets, 3, v, error))
        return RecordResult::Failed;
    CircleRecord circle{v[0], v[1], v[2], 0.0, 360.0};
    if (TrimBlanks(record[10]) == "50")
    {
        if (!ReadLines(lines, record + 11, 3))
            return RecordResult::Cut;
        static constexpr int kAngleOffsets[2] = {12, 14};
        double angles[2];
        if (!ConvertValues(record, first, kAngleOffsets, 2, angles, error))
            return RecordResult::Failed;
        circle.start = angles[0];
        circle.end = angles[1];
    }
    circles.push_back(circle);
    return RecordResult::Read;
}

} // namespace

std::vector<double> ParseDXFSegments(std::string_view text, bool& found, SegmentParseError* error)
{
    found = false;
    CDxfTextLines lines(text);
    std::vector<double> segments;
    std::vector<CircleRecord> circles;
    bool entities = false;
    bool anyRecord = false;
    std::string_view line;
    while (lines.Next(line))
    {
        const std::string_view trimmed = TrimSpaces(line);
        if (trimmed.empty() || trimmed.front() == '#')
            continue;
        if (trimmed == "ENTITIES")
        {
            entities = true;
            continue;
        }
        if (!entities)
            continue;
        if (trimmed == "ENDSEC")
            break;
        RecordResult result = RecordResult::Read;
        if (trimmed == "AcDbLine")
            result = ReadLineRecord(lines, segments, error);
        else if (trimmed == "AcDbCircle")
            result = ReadCircleRecord(lines, circles, error);
        else
            continue;
        // A record cut off by the end of the file is dropped; the file has ended anyway.
        if (result == RecordResult::Cut)
            break;
        if (result == RecordResult::Failed)
            return {};
        anyRecord = true;
    }
    if (!anyRecord)
        return {};
    for (const CircleRecord& c : circles)
        AppendArcChords(c.cx, c.cy, c.r, c.start, c.end, segments);
    found = true;
    return MergeImportedSegments(segments);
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
