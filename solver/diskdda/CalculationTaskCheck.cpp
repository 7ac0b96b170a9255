// Checks of a task before a run: area, grid, time step, save interval, tables, movable lines.
#include "CalculationTaskCheck.h"

#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace DiskDDASolver
{
namespace
{

// Rejects a task that a run could not handle, giving the first problem found as text, or an empty
// string when there is none. CheckTaskForCalculation gathers the messages of the separate checks
// and comes to the grid estimate last, because that one divides by a size built from the disk
// radii. Many range tests are written as !(a > b), since a NaN makes the comparison false and is
// then refused too.
bool Finite(double v) { return std::isfinite(v); }

std::string Numbered(const std::string& what, std::size_t index, const std::string& problem)
{
    return what + " " + std::to_string(index) + problem;
}

std::string CheckArea(const CTaskSettings& s)
{
    if (!Finite(s.CAX1) || !Finite(s.CAY1) || !Finite(s.CAX2) || !Finite(s.CAY2) || !(s.CAX2 > s.CAX1) ||
        !(s.CAY2 > s.CAY1))
        return "计算区域无效：右上角坐标必须大于左下角坐标。";
    return {};
}

std::string CheckDisks(const CTaskModel& task)
{
    const CTaskSettings& s = task.Settings;
    if (task.TaskDisks.empty())
        return "任务中没有圆盘。";
    for (std::size_t i = 0; i < task.TaskDisks.size(); ++i)
    {
        const CTaskDisk& d = task.TaskDisks[i];
        if (!Finite(d.Radius) || !(d.Radius > 0))
            return Numbered("圆盘", i, " 的半径必须为正数。");
        if (!Finite(d.Density) || !(d.Density > 0))
            return Numbered("圆盘", i, " 的密度必须为正数。");
        // Only the centre is tested, edges included, so a disk may overhang the area. A NaN
        // coordinate fails the comparison.
        if (!(d.X >= s.CAX1 && d.X <= s.CAX2 && d.Y >= s.CAY1 && d.Y <= s.CAY2))
            return Numbered("圆盘", i, " 位于计算区域之外。");
    }
    return {};
}

// Needs at least one disk and positive radii. With radii 0.5 to 1 a cell is 3 wide, so an area 100
// wide and 50 high gives 34 + 2 columns and 17 + 2 rows, 684 cells; 1000 disks allow 1,064,576.
std::string CheckGrid(const CTaskModel& task)
{
    const CTaskSettings& s = task.Settings;
    double minRadius = task.TaskDisks.front().Radius, maxRadius = minRadius;
    for (const CTaskDisk& d : task.TaskDisks)
    {
        minRadius = std::min(minRadius, d.Radius);
        maxRadius = std::max(maxRadius, d.Radius);
    }
    const double size = 2.0 * (minRadius + maxRadius);
    const double rows = std::ceil((s.CAY2 - s.CAY1) / size) + 2.0;
    const double columns = std::ceil((s.CAX2 - s.CAX1) / size) + 2.0;
    const double limit = static_cast<double>(MaxGridCellCount(static_cast<std::int64_t>(task.TaskDisks.size())));
    if (!Finite(rows) || !Finite(columns) || rows * columns > limit)
        return "计算区域相对于圆盘尺寸过大：网格单元数超过 " + std::to_string(static_cast<long long>(limit)) + "。";
    return {};
}

std::string CheckTimes(const CTaskModel& task)
{
    const CTaskSettings& s = task.Settings;
    if (!Finite(s.TimeStep) || !(s.TimeStep > 0))
        return "时间步长必须为正数。";
    // Evaluated only once the time step is known to be positive. An interval of half a step gives
    // 0.5001, truncated to 0, and is refused.
    if (!Finite(s.SaveIntervalTime) || SaveIntervalStepsOf(s.SaveIntervalTime, s.TimeStep) < 1)
        return "保存时间间隔不能小于时间步长。";
    if (s.CalSpanContMode != 1 && !Finite(s.ConvergenceValue))
        return "计算终止条件的数值无效。";
    return {};
}

std::string CheckHistories(const std::vector<CTaskTimeHistory>& histories, std::size_t diskCount,
                           const std::string& what)
{
    for (std::size_t h = 0; h < histories.size(); ++h)
    {
        const CTaskTimeHistory& history = histories[h];
        if (history.Times.size() < 2 || history.Times.size() != history.Values.size())
            return Numbered(what, h, " 的数据表至少需要两个时间点，且时间与数值个数相同。");
        for (std::size_t k = 0; k < history.Times.size(); ++k)
        {
            if (!Finite(history.Times[k]) || !Finite(history.Values[k]))
                return Numbered(what, h, " 的数据表含有无效数值。");
            if (k > 0 && !(history.Times[k] > history.Times[k - 1]))
                return Numbered(what, h, " 的时间必须严格递增。");
        }
        if (!Finite(history.DirectionX) || !Finite(history.DirectionY))
            return Numbered(what, h, " 的方向无效。");
        for (int id : history.DiskIds)
            if (id < 0 || static_cast<std::size_t>(id) >= diskCount)
                return Numbered(what, h, " 引用了不存在的圆盘。");
    }
    return {};
}

std::string CheckMovableLines(const CTaskModel& task)
{
    for (std::size_t k = 0; k < task.TaskMovableLines.size(); ++k)
    {
        const CTaskMovableLine& line = task.TaskMovableLines[k];
        if (!(std::hypot(line.X2 - line.X1, line.Y2 - line.Y1) > kZeroLength))
            return Numbered("移动线", k, " 的长度为零。");
        // ModeParameter is judged by mode: entry 0 is the period in mode 2, entry 3 the target
        // force in mode 5. Other modes pass on length alone.
        if (line.MoveMode == 2 && !(line.ModeParameter[0] > 0))
            return Numbered("移动线", k, "：往复运动的周期必须为正数。");
        if (line.MoveMode == 5 && !(line.ModeParameter[3] > 0))
            return Numbered("移动线", k, "：自适应速度平移的目标力必须为正数。");
    }
    return {};
}

} // namespace

std::int64_t MaxGridCellCount(std::int64_t diskCount) { return (std::int64_t{1} << 20) + 16 * diskCount; }

std::int64_t SaveIntervalStepsOf(double saveIntervalTime, double timeStep)
{
    // The small addition offsets rounding before truncation: 0.3 / 0.1 comes out just under 3 in
    // doubles and would give 2, while 3.0001 gives 3.
    const double steps = (timeStep * 0.0001 + saveIntervalTime) / timeStep;
    // Catches NaN as well as negatives; like the cap below, it comes before the cast, which is
    // undefined for values out of range.
    if (!(steps >= 0))
        return 0;
    if (steps >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<std::int64_t>(steps);
}

std::string CheckTaskForCalculation(const CTaskModel& task)
{
    // The list is built whole before the loop starts, so all these checks run even after one has
    // failed, and each must cope with a task the others refuse. List order decides which message
    // wins.
    for (const std::string& problem :
         {CheckArea(task.Settings), CheckDisks(task), CheckTimes(task),
          CheckHistories(task.TimeDependentVelocities, task.TaskDisks.size(), "时变速度"),
          CheckHistories(task.TimeDependentLoads, task.TaskDisks.size(), "时变荷载"), CheckMovableLines(task)})
        if (!problem.empty())
            return problem;
    return CheckGrid(task);
}

} // namespace DiskDDASolver
