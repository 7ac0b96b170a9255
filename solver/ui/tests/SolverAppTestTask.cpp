// Small disk DDA tasks for the solver program tests.
#include "SolverAppTestTask.h"

#include "SmoothTaskBytes.h"
#include "TaskTestWriter.h"

#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Writes small task files for the tests: a closed box of loosely spaced disks, an enlargement
// task, and a pair of folders with awkward names that each hold a box task. Wall derives a line's
// length, unit normal and offset from its end points, which must differ because it divides by the
// length. WriteSettlingTask lays out disks and walls from the disk count alone, then encodes and
// writes them. CLostNameFolders uses it to fill both folders and removes them when destroyed.
TaskTestWriter::CExportLine Wall(double x1, double y1, double x2, double y2)
{
    TaskTestWriter::CExportLine l;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    l.length = std::hypot(x2 - x1, y2 - y1);
    l.normalX = (y2 - y1) / l.length;
    l.normalY = -(x2 - x1) / l.length;
    // Points on the line satisfy normal · p + offset = 0. For the right wall from (w, 0) to (w, h)
    // the normal is (1, 0) and the offset -w.
    l.offset = (y1 * x2 - x1 * y2) / l.length;
    l.directionSlots = {x2 - x1, y2 - y1};
    l.material = {1e8, 0.3, 0, 0.2};
    return l;
}
} // namespace

void WriteSettlingTask(const std::filesystem::path& path, int disks, int steps, const CSettlingTaskOptions& options)
{
    const double radius = 0.005, pitch = 2.6 * radius;
    const int columns = std::max(1, static_cast<int>(std::sqrt(disks)));
    // Rounds up so that a part-filled last row counts: 12 disks give 3 columns and 4 rows, 13 give
    // 5 rows. At least one disk is needed, or the side walls have no length.
    const int rows = (disks + columns - 1) / columns;
    const double width = columns * pitch, height = rows * pitch * 1.5;
    TaskTestWriter::CExportTask task;
    for (int k = 0; k < disks; ++k)
    {
        TaskTestWriter::CExportDisk d;
        d.radius = radius;
        d.x = pitch * (k % columns + 0.5);
        // The lowest centres lie at 0.0075, leaving a gap of 0.0025 between disk and floor at the
        // start.
        d.y = pitch * (k / columns + 0.5) + 0.2 * radius;
        d.material = {2500, 1e8, 0.3, 0.1, 0.0, 0};
        task.disks.push_back(d);
    }
    // The walls run counter-clockwise, each starting where the last ended, which makes all four
    // normals point out of the box.
    task.fixedLines = {Wall(0, 0, width, 0), Wall(width, 0, width, height), Wall(width, height, 0, height),
                       Wall(0, height, 0, 0)};
    task.settings.calculationDynamicGrade = 2;
    task.settings.calSpanContMode = options.endTime ? 0 : 1;
    // The value is in seconds or in steps, depending on the mode above: 100000 steps become 1 s.
    // The factor 1e-5 must stay equal to timeStep.
    task.settings.convergenceValue = options.endTime ? steps * 1e-5 : steps;
    task.settings.timeStep = 1e-5;
    // Integer division: 100 steps save every 5 steps, and fewer than 40 save at every step.
    task.settings.saveInterval = 1e-5 * std::max(1, steps / 20);
    task.settings.uvi = options.viewInterval;
    task.settings.cax1 = -pitch, task.settings.cay1 = -pitch;
    task.settings.cax2 = width + pitch, task.settings.cay2 = height + pitch;
    task.settings.solverError = 1e-12;
    TaskTestWriter::WriteFile(path, TaskTestWriter::Write(task));
}

void WriteEnlargementTask(const std::filesystem::path& path, int disks)
{
    SmoothTestSupport::CTaskSpec spec = SmoothTestSupport::BoxTask(disks, 1.3, 7);
    spec.ConvergenceCount = 5;
    const std::vector<char> bytes = SmoothTestSupport::EncodeTask(spec).Bytes;
    std::string error;
    WriteFileAtomically(path, bytes.data(), bytes.size(), error);
}

CLostNameFolders::CLostNameFolders(const std::string& root)
    : lost(root + "/\xFF\xFE"), replaced(root + "/\xEF\xBF\xBD\xEF\xBF\xBD")
{
    for (const std::string& folder : {lost, replaced})
    {
        // Creates the last level only, so root must already exist.
        std::filesystem::create_directory(folder);
        WriteSettlingTask(folder + "/t.Sol2", 12, 40);
    }
}

CLostNameFolders::~CLostNameFolders()
{
    // The error_code overloads keep a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(lost, ignored);
    std::filesystem::remove_all(replaced, ignored);
}

bool CLostNameFolders::HoldsTheTaskAlone(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A second entry of whatever name makes the lists differ, and so does an empty folder.
    return names == std::vector<std::string>{"t.Sol2"};
}
