// The particle-enlargement task file (".RUD2"): bytes from the plain task record, then one
// atomic write.
#include "CPreEnlargeTaskExport.h"

#include "CDataStream.h"
#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

// Fixed part of the file: version record 16, DiskNum 5, N 5, area 9, bounds 36, three doubles 27,
// monitoring step 5, solve error 9, save type 5, special setting 5.
constexpr std::uint64_t kFixedBytes = 122;
// Each tagged double takes 9 bytes, so a disk of three doubles takes 27 and a segment record of
// eight takes 72. These sizes must follow any change to the records written in
// BuildEnlargeTaskBytes.
constexpr std::uint64_t kBytesPerDisk = 27;
constexpr std::uint64_t kBytesPerSegment = 72;

// An empty list counts as finite, so a task without disks or without segments is not refused here.
bool AllFinite(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool AllFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The first reason the record cannot become a readable file; empty when it can.
std::string RefusalReason(const CPreEnlargeTask& task, const std::vector<float>& segments)
{
    // The negative test comes first, so the cast to unsigned only sees counts of zero or more.
    // Widening before the multiplication keeps 3 × DiskNum from overflowing an int. With DiskNum 2
    // the list must hold exactly 6 values.
    if (task.DiskNum < 0 || task.Disk.size() != 3u * static_cast<std::uint64_t>(task.DiskNum))
        return "颗粒数据不完整：颗粒数" + std::to_string(task.DiskNum) + "与颗粒列表长度" +
               std::to_string(task.Disk.size()) + "不符";
    if (!AllFinite(task.Disk))
        return "颗粒数据含有无效数值";
    if (!AllFinite(segments))
        return "边界或裂隙线段含有无效数值";
    for (double value : {task.PolygonArea, task.DiskREnlarge, task.TimeStep, task.ConvergenceValue, task.SolveError})
        if (!std::isfinite(value))
            return "求解参数含有无效数值";
    return {};
}

} // namespace

std::vector<float> EnlargeTaskSegments(const CPreEnlargeTask& task)
{
    // The strip outlines are taken only when the width type is not 0 and the optional holds a
    // list; a present but empty list still counts and gives no fractures. Both choices are
    // existing members, so the reference binds without a copy.
    const std::vector<float>& fractures =
        task.FractureWidthType != 0 && task.FractureBondVertData ? *task.FractureBondVertData : task.FractureVertData;
    std::vector<float> joined;
    joined.reserve(task.PolygonVertData.size() + fractures.size());
    joined.insert(joined.end(), task.PolygonVertData.begin(), task.PolygonVertData.end());
    joined.insert(joined.end(), fractures.begin(), fractures.end());
    joined.resize(joined.size() / 4 * 4); // a trailing partial segment is not a segment
    return joined;
}

// Works in two passes, because the segment count N stands before the segment records: the first
// pass picks the segments to keep, the second writes them. The bytes are copied into the result
// only at the end, so each early return leaves them empty with the reason in error.
CPreEnlargeTaskBytes BuildEnlargeTaskBytes(const CPreEnlargeTask& task)
{
    CPreEnlargeTaskBytes result;
    const std::vector<float> segments = EnlargeTaskSegments(task);
    result.error = RefusalReason(task, segments);
    if (!result.error.empty())
        return result;

    // The scale for "too short": the largest side of the box of every end point.
    double xMin = 1e30, yMin = 1e30, xMax = -1e30, yMax = -1e30;
    for (std::size_t i = 0; i < segments.size(); i += 2)
    {
        xMin = std::min(xMin, double(segments[i])), xMax = std::max(xMax, double(segments[i]));
        yMin = std::min(yMin, double(segments[i + 1])), yMax = std::max(yMax, double(segments[i + 1]));
    }
    // Without segments the box is still inverted and both differences are negative, so the 0.0 in
    // the list keeps the threshold from going below zero. For a box of 100 by 40 the threshold is
    // 1e-10.
    const double minLength = kEnlargeTaskMinSegmentFraction * std::max({xMax - xMin, yMax - yMin, 0.0});

    std::vector<std::size_t> kept;
    kept.reserve(segments.size() / 4);
    for (std::size_t i = 0; i < segments.size(); i += 4)
    {
        const double length =
            std::hypot(double(segments[i + 2]) - segments[i], double(segments[i + 3]) - segments[i + 1]);
        // The comparison is strict, so a zero-length segment is dropped even when the threshold is
        // 0, as when all end points coincide. The divisions by length in the write loop depend on
        // this.
        if (length > minLength)
            kept.push_back(i);
        else
            ++result.droppedSegments;
    }

    // Computed in 64 bits from the kept segments, before anything is written. Two disks and four
    // segments give 122 + 54 + 288 = 464 bytes.
    const std::uint64_t size =
        kFixedBytes + kBytesPerDisk * std::uint64_t(task.DiskNum) + kBytesPerSegment * kept.size();
    if (size > CDataStream::kMaxBytes)
    {
        result.error = "计算任务过大，无法导出";
        return result;
    }

    CDataStream out;
    out.WriteString(kEnlargeTaskVersion);
    out.WriteInt32(task.DiskNum);
    for (double value : task.Disk)
        out.WriteDouble(value);
    out.WriteInt32(static_cast<std::int32_t>(kept.size()));
    // An alias for the bounds in the result, which start at 1e30 and -1e30 and are widened only by
    // kept segments. They are complete only after the loop, and the file stores them after the
    // records.
    std::array<double, 4>& b = result.bounds;
    for (std::size_t i : kept)
    {
        const double x1 = segments[i], y1 = segments[i + 1], x2 = segments[i + 2], y2 = segments[i + 3];
        const double length = std::hypot(x2 - x1, y2 - y1);
        // For the segment from (0, 1) to (4, 1) the length is 4, a is 0, b is -1 and c is (4·1 −
        // 1·0) / 4 = 1, so a·x + b·y + c is 0 on the line y = 1.
        for (double value :
             {x1, y1, x2, y2, (y2 - y1) / length, -(x2 - x1) / length, (x2 * y1 - y2 * x1) / length, length})
            out.WriteDouble(value);
        b[0] = std::min({b[0], x1, x2}), b[1] = std::min({b[1], y1, y2});
        b[2] = std::max({b[2], x1, x2}), b[3] = std::max({b[3], y1, y2});
    }
    out.WriteDouble(task.PolygonArea);
    for (double value : b)
        out.WriteDouble(value);
    out.WriteDouble(task.DiskREnlarge);
    out.WriteDouble(task.TimeStep);
    out.WriteDouble(task.ConvergenceValue);
    out.WriteInt32(task.ConvergenceMonitoringStep);
    out.WriteDouble(task.SolveError);
    out.WriteInt32(task.SavePostFileType);
    out.WriteInt32(task.SpecialSetting);

    result.segmentCount = static_cast<int>(kept.size());
    // The stream is local to this method, so its contents are copied into the result before it
    // goes away.
    result.bytes.assign(out.Data(), out.Data() + out.Size());
    return result;
}

bool WriteEnlargeTaskFile(const std::filesystem::path& path, const CPreEnlargeTask& task, CPreEnlargeTaskBytes& result,
                          std::string& error)
{
    // The caller's result is replaced as a whole, even on a refusal, so nothing from an earlier
    // export remains in it.
    result = BuildEnlargeTaskBytes(task);
    if (!result.error.empty())
    {
        error = result.error;
        return false;
    }
    return WriteFileAtomically(path, result.bytes.data(), result.bytes.size(), error);
}
