// The small run with every element kind: task, run and the files it leaves.
#include "SolvedRunFixture.h"

#include "CDiskDDA.h"
#include "ProcessOutputNames.h"
#include "TaskTestWriter.h"

#include <atomic>
#include <cmath>
#include <system_error>

#include <unistd.h>

namespace
{
// Neighbouring centres lie 0.102 apart and two radii make 0.1, so the disks start with a gap of
// 0.002 and none overlap.
constexpr double kRadius = 0.05, kPitch = 0.102;

// Derives the geometry from the two ends, which must differ because the length is a divisor. The
// normal is the direction turned to the right, and the offset makes normalX * x + normalY * y +
// offset zero on the line. The floor runs left to right at y = 0, which gives the normal (0, -1)
// and the offset 0.
TaskTestWriter::CExportLine Line(double x1, double y1, double x2, double y2)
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

// Builds the grid row by row from the bottom, so disk k sits in row k / columns and column k %
// columns. The bonds, the crack and the bolt below rely on that numbering.
TaskTestWriter::CExportTask Task(const CSolvedRunShape& shape)
{
    const int kColumns = shape.columns, kRows = shape.rows;
    const double width = kPitch * (kColumns - 1);
    using namespace DiskDDASolver;
    TaskTestWriter::CExportTask task;
    task.outputNames = {kBasicData,
                        kParticleVelocity,
                        kParticleDisplacementIncrement,
                        kParticleBondPosition,
                        kParticleBondForce,
                        kParticleParticleContactForce,
                        kParticleFixedLineContactForce,
                        kParticleMovableLineContactForce,
                        kParticleMicroCrack,
                        kMovableLineVelocity};
    for (int k = 0; k < kColumns * kRows; ++k)
    {
        TaskTestWriter::CExportDisk d;
        d.materialGroupId = 1 + k / kColumns; // one group per row
        d.radius = kRadius;
        d.x = kPitch * (k % kColumns);
        // The bottom row starts 0.001 above the floor.
        d.y = kRadius + 0.001 + kPitch * (k / kColumns);
        d.material = {2500, 1e8, 0.3, 0.1, 0.0, 0};
        task.disks.push_back(d);
    }
    // The bond is stored on disk a only and names b as the other end. Its length equals the centre
    // distance of two neighbours.
    auto bond = [&](int a, int b) {
        TaskTestWriter::CExportBond bond = TaskTestWriter::Bond(b);
        bond.length = kPitch;
        bond.normalStiffness = 1e8, bond.shearStiffness = 0.8e8;
        task.disks[static_cast<std::size_t>(a)].bonds.push_back(bond);
    };
    // Each disk looks only to its right and upwards, so no pair is bonded twice. The default 4 x 3
    // grid gets 3 bonds along the bottom and 2 up the first column; with bondEveryNeighbour it
    // gets 9 + 8 = 17.
    for (int k = 0; k < kColumns * kRows; ++k)
    {
        const int row = k / kColumns, column = k % kColumns;
        if (column + 1 < kColumns && (shape.bondEveryNeighbour || row == 0))
            bond(k, k + 1);
        if (row + 1 < kRows && (shape.bondEveryNeighbour || column == 0))
            bond(k, k + kColumns);
    }
    // The crack stands upright midway between columns 2 and 3 and is kept on disk 2, so the shape
    // needs at least three disks.
    TaskTestWriter::CExportCrack crack;
    crack.x1 = 2.5 * kPitch, crack.y1 = 0.0, crack.x2 = 2.5 * kPitch, crack.y2 = 2 * kRadius;
    task.disks[2].cracks.push_back(crack);

    task.fixedLines = {Line(-0.2, 0.0, width + 0.294, 0.0)};
    TaskTestWriter::CExportMovableLine plate;
    // The plate lies 0.095 above the highest point of the top row for any number of rows; with
    // three rows that is 0.4 against 0.305.
    const double top = kPitch * kRows + 0.094;
    // Drawn from right to left, so that the normal points up, away from the disks.
    plate.line = Line(width + 0.294, top, -0.2, top);
    plate.moveMode = 1;
    plate.modeParameter = {0, 0, 0, 0, 0, 0};
    task.movableLines = {plate};

    TaskTestWriter::CExportBolt bolt;
    // Three rows give row 1 and y = 0.153, the centre line of the middle row. The ends reach 0.03
    // past the outer centres and so stay inside the outer disks.
    const double y = kRadius + 0.001 + kPitch * (kRows / 2), x1 = -0.03, x2 = width + 0.03;
    bolt.line = {x1, y, x2, y, 0, -1, 0, x2 - x1};
    bolt.boltType = 0;
    task.bolts = {bolt};

    TaskTestWriter::CExportSettings& s = task.settings;
    s.calculationDynamicGrade = 2;
    s.calSpanContMode = 1;
    // In this mode the value is the number of steps after which the run ends.
    s.convergenceValue = shape.steps;
    s.timeStep = 1e-4;
    s.saveInterval = 1e-3; // a frame every 10 steps
    s.uvi = 10;
    s.cax1 = -0.5, s.cay1 = -0.5, s.cax2 = width + 0.694, s.cay2 = top + 0.6;
    s.solverError = 1e-12;
    return task;
}
} // namespace

// Runs the whole calculation before returning. A failed load or run leaves its text in m_error and
// ends the constructor early, so callers check Error() before they use the files.
CSolvedRun::CSolvedRun(const CSolvedRunShape& shape)
{
    // The process id separates test programs running side by side, and the counter separates runs
    // within one program.
    static std::atomic<int> serial{0};
    m_folder = std::filesystem::temp_directory_path() /
               ("vorex_solved_run_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    const auto taskPath = m_folder / "run.Sol2";
    TaskTestWriter::WriteFile(taskPath, TaskTestWriter::Write(Task(shape)));
    m_processFile = m_folder / "run (20261213120000).VXFP2";
    DiskDDASolver::CDiskDDA solver;
    const std::string loaded = solver.LoadTaskFile(taskPath);
    if (loaded != "Success")
    {
        m_error = "task not loaded: " + loaded;
        return;
    }
    // The outcome is asked for only after the wait, when the calculation has ended.
    solver.StartCalculation(m_processFile);
    solver.WaitForCalculation();
    if (solver.Calculation().Failed())
    {
        m_error = "run failed: " + solver.Calculation().FailureText();
        return;
    }
    // The model file is found by its extension, as its name is not set here. The process file ends
    // in .VXFP2 and so does not match.
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        if (entry.path().extension() == ".VXF2")
            m_modelFile = entry.path();
    if (!std::filesystem::exists(m_processFile) || m_modelFile.empty())
        m_error = "the run left no process file or no model file";
}

CSolvedRun::~CSolvedRun()
{
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}
