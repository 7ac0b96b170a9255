// Load-time checks of movable lines and non-reflecting boundaries.
#include "BoundaryTaskCheck.h"

#include "SolverTolerances.h"
#include "TaskLoadMessages.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The index is the zero-based position in TaskMovableLines. The problem text brings its own
// leading space or colon, since nothing is put between the two.
std::string LineProblem(std::size_t index, const std::string& problem)
{
    return kBoundaryRefusalPrefix + "移动线 " + std::to_string(index) + problem;
}

// EndTime is held to a weaker test than the other fields: an infinite end time passes and only NaN
// is refused.
bool AllFinite(const CTaskMovableLine& line)
{
    const double values[] = {line.X1,
                             line.Y1,
                             line.X2,
                             line.Y2,
                             line.StartTime,
                             line.ModeLoadVx,
                             line.ModeLoadVy,
                             line.End1VelocityX,
                             line.End1VelocityY,
                             line.End2VelocityX,
                             line.End2VelocityY};
    return std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }) &&
           std::all_of(line.ModeParameter.begin(), line.ModeParameter.end(),
                       [](double v) { return std::isfinite(v); }) &&
           !std::isnan(line.EndTime);
}

// Smallest length of a segment whose ends move apart at the relative velocity (wx, wy) for a
// time between 0 and duration, starting from (dx, dy).
double ShortestLength(double dx, double dy, double wx, double wy, double duration)
{
    const double w2 = wx * wx + wy * wy;
    // When both ends move alike the length never changes, so s stays 0 and the division by w2 is
    // skipped.
    double s = 0;
    // The squared length is a parabola in s with its lowest point at -(d·w)/|w|², so clamping that
    // time to the window gives the closest approach. With d = (10, 0), w = (-2, 0) and duration 3,
    // the free minimum is s = 5, the clamp makes it 3, and the length returned is 4. The clamp
    // needs a duration that is not negative.
    if (w2 > 0)
        s = std::clamp(-(dx * wx + dy * wy) / w2, 0.0, duration);
    return std::hypot(dx + s * wx, dy + s * wy);
}

// A field visitor that notes whether every double it meets is finite (the extra values are the
// user's own and not read by the calculation).
struct CFiniteCheck
{
    // Starts true and can only fall to false, so one bad value anywhere in the record decides the
    // result.
    bool Finite = true;
    // Integers and flags cannot be NaN or infinite, so these calls have nothing to note.
    void Int(int) {}
    void Bool(bool) {}
    void Double(double v) { Finite = Finite && std::isfinite(v); }
    void Extra(const std::vector<double>&) {}
};

// The test covers exactly the doubles that VisitFields hands to the visitor; a field that
// VisitFields does not pass on is not checked here.
template <class Record> bool RecordFinite(const Record& r)
{
    CFiniteCheck check;
    VisitFields(check, r);
    return check.Finite;
}

// Tests the disk's own record first, then its five lists, and stops at the first record that
// fails. An empty list passes, because all_of is true on an empty range.
bool DiskFinite(const CTaskDisk& d)
{
    return RecordFinite(d) &&
           std::all_of(d.DiskDiskContacts.begin(), d.DiskDiskContacts.end(), RecordFinite<CTaskDiskDiskContact>) &&
           std::all_of(d.DiskFixedLineContacts.begin(), d.DiskFixedLineContacts.end(),
                       RecordFinite<CTaskDiskFixedLineContact>) &&
           std::all_of(d.DiskMovableLineContacts.begin(), d.DiskMovableLineContacts.end(),
                       RecordFinite<CTaskDiskMovableLineContact>) &&
           std::all_of(d.Bonds.begin(), d.Bonds.end(), RecordFinite<CTaskBond>) &&
           std::all_of(d.MicroCracks.begin(), d.MicroCracks.end(), RecordFinite<CTaskMicroCrack>);
}

// Counterpart of LineProblem for the other kinds of element, with the kind's name given by the
// caller.
std::string Numbered(const std::string& what, std::size_t index, const std::string& problem)
{
    return kBoundaryRefusalPrefix + what + " " + std::to_string(index) + problem;
}

} // namespace

std::string CheckRunValues(const CTaskModel& task)
{
    const CTaskSettings& s = task.Settings;
    if (s.CalSpanContMode < 0)
        return kBoundaryRefusalPrefix + "计算终止方式 " + std::to_string(s.CalSpanContMode) +
               " 未知（0 总计算时间，1 总计算步数，2 及以上连续时步位移增量）。";
    for (double v : {s.TimeStep, s.SaveIntervalTime, s.CAX1, s.CAY1, s.CAX2, s.CAY2, s.SolverError, task.CPLIT})
        if (!std::isfinite(v))
            return kBoundaryRefusalPrefix + "计算设置含有无效数值。";
    if (s.CalSpanContMode != 1 && !std::isfinite(s.ConvergenceValue))
        return kBoundaryRefusalPrefix + "计算终止条件的数值无效。";
    for (std::size_t i = 0; i < task.TaskDisks.size(); ++i)
        if (!DiskFinite(task.TaskDisks[i]))
            return Numbered("圆盘", i, " 含有无效数值。");
    for (std::size_t k = 0; k < task.TaskFixedLines.size(); ++k)
        if (!RecordFinite(task.TaskFixedLines[k]))
            return Numbered("固定线", k, " 含有无效数值。");
    for (std::size_t k = 0; k < task.TaskBolts.size(); ++k)
        if (!RecordFinite(task.TaskBolts[k]))
            return Numbered("锚杆", k, " 含有无效数值。");
    for (std::size_t k = 0; k < task.TaskOldBolts.size(); ++k)
        if (!RecordFinite(task.TaskOldBolts[k]))
            return Numbered("锚杆段", k, " 含有无效数值。");
    // Pointers avoid copying the two lists into the braced list, and comparing the pointer further
    // down picks the list's name for the message. The index h starts again at 0 for the second
    // list.
    for (const auto* histories : {&task.TimeDependentLoads, &task.TimeDependentVelocities})
        for (std::size_t h = 0; h < histories->size(); ++h)
        {
            const CTaskTimeHistory& t = (*histories)[h];
            const auto finite = [](double v) { return std::isfinite(v); };
            if (!std::isfinite(t.DirectionX) || !std::isfinite(t.DirectionY) ||
                !std::all_of(t.Times.begin(), t.Times.end(), finite) ||
                !std::all_of(t.Values.begin(), t.Values.end(), finite))
                return Numbered(histories == &task.TimeDependentLoads ? "时变荷载" : "时变速度", h, " 含有无效数值。");
        }
    return {};
}

std::string CheckMovableLineValues(const CTaskModel& task)
{
    for (std::size_t k = 0; k < task.TaskMovableLines.size(); ++k)
    {
        const CTaskMovableLine& line = task.TaskMovableLines[k];
        // This test comes first because the length and the mode checks below presume finite
        // coordinates and parameters.
        if (!AllFinite(line))
            return LineProblem(k, " 含有无效数值。");
        const double dx = line.X2 - line.X1, dy = line.Y2 - line.Y1;
        const double length = std::hypot(dx, dy);
        if (!(length > kZeroLength))
            return LineProblem(k, " 的长度为零。");
        // The slots change meaning with MoveMode: p[0] is the interval in mode 2 but the start of
        // the motion window in mode 4, and p[3] is the target force in mode 5 but the end of the
        // window in mode 4.
        const std::array<double, 6>& p = line.ModeParameter;
        if (line.MoveMode == 2 && !(p[0] > 0))
            return LineProblem(k, "：往复运动的时间间隔必须为正数。");
        if (line.MoveMode == 5 && !(p[3] > 0))
            return LineProblem(k, "：自适应速度平移的目标力必须为正数。");
        // A window that is empty or reversed is not tested, which also keeps the duration given to
        // ShortestLength positive.
        if (line.MoveMode == 4 && p[3] > p[0])
        {
            const double shortest = ShortestLength(dx, dy, p[1] - p[4], p[2] - p[5], p[3] - p[0]);
            // The relative and the absolute allowance are added, so kZeroLength still counts when
            // the line is very short.
            if (!(shortest > kCollapsedLengthFraction * length + kZeroLength))
                return LineProblem(k, "：起点到终点运动中线段长度会缩短为零。");
        }
    }
    return {};
}

// Takes the absolute values itself, so the result does not depend on MakeWaveVelocitiesNonNegative
// having run. For radius 2, density 1000 and wave velocities (3, -4), q is about 3141.6, which
// gives about 9424.8 in x, 12566.4 in y and 21991 for rotation.
CNonReflectingDisk NonReflectingDampingOf(const CTaskDisk& disk, int diskIndex)
{
    const double wx = std::abs(disk.WaveVelocityX), wy = std::abs(disk.WaveVelocityY);
    const double q = disk.Radius * 1.5707963267948966 * disk.Density;
    CNonReflectingDisk dashpot;
    dashpot.DampingX = q * wx;
    dashpot.DampingY = q * wy;
    dashpot.DampingRotation = (wx + wy) * (q * 0.25) * disk.Radius * disk.Radius;
    dashpot.Disk = diskIndex;
    return dashpot;
}

// Changes the task itself, so later readers of it see the absolute values and not the signs that
// were entered.
void MakeWaveVelocitiesNonNegative(CTaskModel& task)
{
    for (CTaskDisk& disk : task.TaskDisks)
    {
        disk.WaveVelocityX = std::abs(disk.WaveVelocityX);
        disk.WaveVelocityY = std::abs(disk.WaveVelocityY);
    }
}

std::string CheckAndTidyBoundaryTaskValues(CTaskModel& task)
{
    // The braced list runs both checks before the loop starts, and the run values are reported
    // first when both fail. The task is changed only after both pass, so a refused task keeps its
    // values.
    for (const std::string& problem : {CheckRunValues(task), CheckMovableLineValues(task)})
        if (!problem.empty())
            return problem;
    MakeWaveVelocitiesNonNegative(task);
    // Success is a text here, while the two checks above signal it with an empty string; callers
    // must compare with kSuccess.
    return TaskLoadMessages::kSuccess;
}

} // namespace DiskDDASolver
