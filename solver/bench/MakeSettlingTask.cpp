// vorex_make_settling_task: writes a benchmark / example solver task: N disks in a random
// packing in a closed box of fixed lines, settling under gravity.
//
//   vorex_make_settling_task OUT.Sol2 [N] [STEPS]
//
// Radii vary between 0.8 and 1.2 times 5 mm; the disks start on a loose jittered lattice,
// not touching, and fall onto the floor. The run ends after STEPS steps (default 2000).
#include "CModelFileWriter.h"
#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace
{
using namespace DiskDDASolver;

CTaskFixedLine Wall(double x1, double y1, double x2, double y2)
{
    CTaskFixedLine l;
    l.GroupId = 1, l.Selected = 1;
    l.X1 = x1, l.Y1 = y1, l.X2 = x2, l.Y2 = y2;
    l.Length = std::hypot(x2 - x1, y2 - y1);
    l.NormalX = (y2 - y1) / l.Length;
    l.NormalY = -(x2 - x1) / l.Length;
    l.Offset = (y1 * x2 - x1 * y2) / l.Length;
    l.DX = x2 - x1, l.DY = y2 - y1;
    l.YoungModulus = 1e8, l.FrictionalCoefficient = 0.3, l.VelocityReductionIndex = 0, l.AntiRollingCoefficient = 0.2;
    return l;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: vorex_make_settling_task OUT.Sol2 [N] [STEPS]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int steps = argc > 3 ? std::atoi(argv[3]) : 2000;
    if (count <= 0 || steps <= 0)
    {
        std::fprintf(stderr, "N and STEPS must be positive\n");
        return 2;
    }
    const double radius = 0.005, pitch = 2.6 * radius;
    const int columns = std::max(1, static_cast<int>(std::sqrt(count)));
    const int rows = (count + columns - 1) / columns;
    const double width = columns * pitch, height = rows * pitch * 1.5;

    std::mt19937 random(12345);
    std::uniform_real_distribution<double> size(0.8, 1.2), jitter(-0.1, 0.1);

    CTaskModel task;
    task.OutputQuantitySet = {"BasicData"};
    for (int k = 0; k < count; ++k)
    {
        CTaskDisk d;
        const int r = k / columns, c = k % columns;
        d.GroupId = 1, d.Selected = 1;
        d.Radius = radius * size(random);
        d.X = pitch * (c + 0.5 + jitter(random));
        d.Y = pitch * (r + 0.5) + 0.2 * radius;
        d.Density = 2500, d.YoungModulus = 1e8, d.FrictionalCoefficient = 0.3, d.VelocityReductionIndex = 0.1;
        d.AntiRollingCoefficient = 0.0, d.Cohesion = 0;
        d.DirectionalityConstraintY = 0;
        task.TaskDisks.push_back(d);
    }
    task.TaskFixedLines = {Wall(0, 0, width, 0), Wall(width, 0, width, height), Wall(width, height, 0, height),
                           Wall(0, height, 0, 0)};
    CTaskSettings& settings = task.Settings;
    settings.CalculationDynamicGrade = 2;
    settings.CalSpanContMode = 1; // end after a number of steps
    settings.ConvergenceValue = steps;
    settings.ConvergenceMonitoringStep = 100;
    settings.TimeStep = 1e-5;
    settings.SaveIntervalTime = 1e-5 * std::max(1, steps / 20);
    settings.UVI = 100;
    settings.CAX1 = -pitch, settings.CAY1 = -pitch;
    settings.CAX2 = width + pitch, settings.CAY2 = height + pitch;
    settings.SolverError = 1e-12;
    // The pre-processor's block of a task without materials, conditions or groups: ten empty lists.
    for (int i = 0; i < 10; ++i)
        task.CustomData.WriteInt32(0);

    CDataStream bytes;
    WriteTaskModel(task, ETaskLayout::SolverTask, "KELMORATH.2D-Solver V1.1", {}, bytes);
    std::string error;
    if (!WriteFileAtomically(argv[1], bytes.Data(), bytes.Size(), error))
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("wrote %s: %d disks, %d steps\n", argv[1], count, steps);
    return 0;
}
