// The ".RUD2" reader: tagged reads in file order, counts checked against the bytes left, values
// checked before a task is accepted.
#include "SmoothTaskReader.h"

#include <cmath>

namespace SmoothDiskDDASolver
{
namespace
{

// Loads a task in one forward pass over the stream: version text, disks, fixed lines, then
// settings. The helpers share the stream's read position and the task being filled, so the order
// of calls in ReadSmoothTask is the field order of the file. Each stage returns kSmoothSuccess or
// the text of the first fault it meets, and the first text that is not success ends the load.
// Settings are judged last because the check of disk centres needs both the disks and the extent.
// After a refusal the task may be partly filled.
constexpr std::size_t kDiskBytes = 3 * 9; // three tagged doubles
// A tagged double is one tag byte and eight bytes of value, so a line takes 72 bytes and a disk
// 27.
constexpr std::size_t kLineBytes = 8 * 9; // eight tagged doubles

std::string Refused(const std::string& why) { return "文件读取失败：" + why; }

// The index counts from 0 and the message from 1: index 0 is reported as 第1.
std::string Numbered(const char* what, std::size_t index, const char* why)
{
    return Refused(std::string("第") + std::to_string(index + 1) + what + why);
}

bool VersionMatches(const std::string& text)
{
    // Compares what follows the last 'V', so "RUD2D V1.1" is reduced to "1.1". A text without a
    // 'V' is compared whole, which lets a bare "1.1" match too.
    const std::size_t v = text.rfind('V');
    const std::string own = kSmoothVersionText.substr(kSmoothVersionText.rfind('V') + 1);
    return (v == std::string::npos ? text : text.substr(v + 1)) == own;
}

std::string ReadDisks(CDataStream& stream, CSmoothTask& out)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count))
        return kDataIncomplete;
    if (count < 0)
        return Refused("圆盘数量为负数。");
    // The product is formed in 64 bits because a large count times 27 does not fit in 32. Three
    // disks need 81 bytes, so 80 left is refused before the vectors are resized. The sign test
    // must come first, since the cast turns a negative count into a huge one.
    if (static_cast<std::uint64_t>(count) * kDiskBytes > stream.Remaining())
        return kDataIncomplete;
    out.DiskX.resize(count);
    out.DiskY.resize(count);
    out.DiskR.resize(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        if (!stream.ReadDouble(out.DiskX[i]) || !stream.ReadDouble(out.DiskY[i]) || !stream.ReadDouble(out.DiskR[i]))
            return kDataIncomplete;
        // Must precede the radius test: a NaN radius compares false with <= 0 and would pass it.
        if (!std::isfinite(out.DiskX[i]) || !std::isfinite(out.DiskY[i]) || !std::isfinite(out.DiskR[i]))
            return Numbered("个圆盘", i, "的数值无效。");
        if (out.DiskR[i] <= 0.0)
            return Numbered("个圆盘", i, "的半径不大于0。");
    }
    return kSmoothSuccess;
}

std::string ReadLines(CDataStream& stream, CSmoothTask& out)
{
    std::int32_t count = 0;
    if (!stream.ReadInt32(count))
        return kDataIncomplete;
    if (count < 0)
        return Refused("固定线数量为负数。");
    if (static_cast<std::uint64_t>(count) * kLineBytes > stream.Remaining())
        return kDataIncomplete;
    out.Lines.resize(count);
    for (std::int32_t i = 0; i < count; ++i)
    {
        SmoothFixedLine& l = out.Lines[i];
        // The pointers stand in file order, so reordering them would put values into the wrong
        // fields.
        double* values[] = {&l.x1, &l.y1, &l.x2, &l.y2, &l.a, &l.b, &l.c, &l.length};
        for (double* v : values)
        {
            if (!stream.ReadDouble(*v))
                return kDataIncomplete;
            if (!std::isfinite(*v))
                return Numbered("条固定线", i, "的数值无效。");
        }
        // The stored length is read and not derived from the end points, so both are tested.
        if (l.length <= 0.0 || (l.x1 == l.x2 && l.y1 == l.y2))
            return Numbered("条固定线", i, "的长度为0。");
    }
    return kSmoothSuccess;
}

std::string CheckSettings(const CSmoothTask& t)
{
    const double values[] = {
        t.Area, t.XMin, t.YMin, t.XMax, t.YMax, t.EnlargementFactor, t.TimeStep, t.ConvergenceValue, t.SolveError};
    for (double v : values)
        if (!std::isfinite(v))
            return Refused("计算参数不是有限数值。");
    if (t.Area <= 0.0)
        return Refused("区域面积不大于0。");
    if (t.EnlargementFactor <= 0.0)
        return Refused("放大系数不大于0。");
    if (t.TimeStep <= 0.0)
        return Refused("时间步长不大于0。");
    // The bounds are inclusive: a centre exactly on the edge of the extent is accepted. The radius
    // plays no part, so a disk may reach beyond it.
    for (std::size_t i = 0; i < t.DiskR.size(); ++i)
        if (!(t.DiskX[i] >= t.XMin && t.DiskX[i] <= t.XMax && t.DiskY[i] >= t.YMin && t.DiskY[i] <= t.YMax))
            return Numbered("个圆盘", i, "的圆心在区域范围之外。");
    return kSmoothSuccess;
}

} // namespace

std::string ReadSmoothTask(CDataStream& stream, CSmoothTask& out)
{
    // Set before the first read so that it holds for every field.
    stream.SetByteOrderFlag(1);
    std::string version;
    if (!stream.ReadString(version) || !VersionMatches(version))
        return kVersionMismatch;
    if (std::string r = ReadDisks(stream, out); r != kSmoothSuccess)
        return r;
    if (std::string r = ReadLines(stream, out); r != kSmoothSuccess)
        return r;
    // The settings: a value that is missing (or of another type) keeps its default.
    stream >> out.Area >> out.XMin >> out.YMin >> out.XMax >> out.YMax >> out.EnlargementFactor >> out.TimeStep >>
        out.ConvergenceValue >> out.ConvergenceCount >> out.SolveError >> out.PostOutputSelection >> out.SpecialSetting;
    return CheckSettings(out);
}

} // namespace SmoothDiskDDASolver
