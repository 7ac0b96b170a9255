// vorex_make_settling_task: writes a benchmark / example solver task: N disks in a random
// packing in a closed box of fixed lines, settling under gravity.
//
//   vorex_make_settling_task OUT.Sol2 [N] [STEPS]
//
// Radii vary between 0.8 and 1.2 times 5 mm; the disks start on a loose jittered lattice,
// not touching, and fall onto the floor. The run ends after STEPS steps (default 2000).
#include "TaskTestWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace
{
TaskTestWriter::CExportLine Wall(double x1, double y1, double x2, double y2)
{
    TaskTestWriter::CExportLine l;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    l.length = std::hypot(x2 - x1, y2 - y1);
    l.normalX = (y2 - y1) / l.length;
    l.normalY = -(x2 - x1) / l.length;
    l.offset = (y1 * x2 - x1 * y2) / l.length;
    l.directionSlots = {x2 - x1, y2 - y1};
    l.material = {1e8, 0.3, 0, 0.2};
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

    TaskTestWriter::CExportTask task;
    for (int k = 0; k < count; ++k)
    {
        TaskTestWriter::CExportDisk d;
        const int r = k / columns, c = k % columns;
        d.radius = radius * size(random);
        d.x = pitch * (c + 0.5 + jitter(random));
        d.y = pitch * (r + 0.5) + 0.2 * radius;
        d.material = {2500, 1e8, 0.3, 0.1, 0.0, 0};
        task.disks.push_back(d);
    }
    task.fixedLines = {Wall(0, 0, width, 0), Wall(width, 0, width, height), Wall(width, height, 0, height),
                       Wall(0, height, 0, 0)};
    task.settings.calculationDynamicGrade = 2;
    task.settings.calSpanContMode = 1; // end after a number of steps
    task.settings.convergenceValue = steps;
    task.settings.timeStep = 1e-5;
    task.settings.saveInterval = 1e-5 * std::max(1, steps / 20);
    task.settings.uvi = 100;
    task.settings.cax1 = -pitch, task.settings.cay1 = -pitch;
    task.settings.cax2 = width + pitch, task.settings.cay2 = height + pitch;
    task.settings.solverError = 1e-12;

    TaskTestWriter::WriteFile(argv[1], TaskTestWriter::Write(task));
    std::printf("wrote %s: %d disks, %d steps\n", argv[1], count, steps);
    return 0;
}
