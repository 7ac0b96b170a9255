// Kernel state of the enlargement solver: the structure-of-arrays set every enlargement kernel
// works on. The solver owns exactly one object per run; buffers are sized when the run is
// prepared and only grow (the contact slices) when a search finds more entries than they hold.
#pragma once

#include "SmoothTask.h"

#include <cstdint>
#include <vector>

namespace SmoothDiskDDASolver
{

// How the conjugate-gradient solve of a step ended.
enum class ESmoothSolveStatus
{
    Converged,      // r·z fell to the solve error
    IterationLimit, // the cap was reached; the last (finite) iterate is kept
    NotFinite,      // a product or step length became NaN or infinite; the step must not be used
    Breakdown,      // p·A·p <= 0: the system is not positive definite; the step must not be used
};

// Accumulated wall time per phase (nanoseconds) and solver work, for reports and benchmarks.
struct CSmoothProfile
{
    int64_t SearchNs = 0, LineNs = 0, AssembleNs = 0, SolveNs = 0, UpdateNs = 0;
    int64_t Steps = 0, Searches = 0, Iterations = 0, CappedSolves = 0;
    // The most threads a solve's parallel region ran on. The solve asks for the smallest team of the
    // step's loops (a thread per four blocks of disks), so the others ran on at least as many.
    int LargestSolveTeam = 0;
};

// One run's arrays. Indices, not pointers; -1 is the only "none". A disk's contacts are the slice
// [ContactStart[i], ContactStart[i + 1]) of the contact arrays, listing every partner (both
// directions), so each per-disk loop only gathers and writes its own disk.
struct CSmoothKernelArrays
{
    int32_t DiskCount = 0;
    CSmoothGrid Grid;

    // Disks.
    std::vector<double> X, Y, R, Unit, Mass;
    std::vector<int64_t> Cell; // inner cell of the centre at the last search

    // Cell membership: CellStart has Cells + 1 entries; members in ascending disk order.
    std::vector<int32_t> CellStart, CellMembers;

    // Disk-disk contacts: partner, unit normal from this disk to the partner, gap (>= 0).
    std::vector<int64_t> ContactStart; // DiskCount + 1
    std::vector<int32_t> ContactCount; // per disk, from the counting pass
    std::vector<int32_t> ContactOther;
    std::vector<double> ContactNx, ContactNy, ContactGap;

    // Fixed lines and their contacts.
    std::vector<SmoothFixedLine> Lines;
    std::vector<int64_t> CellLineStart;
    std::vector<int32_t> CellLines;        // per cell the lines that may touch its disks
    std::vector<int64_t> LineContactStart; // DiskCount + 1
    std::vector<int32_t> LineContactCount;
    std::vector<int32_t> LineContactLine;
    std::vector<double> LineContactNx, LineContactNy, LineContactGap; // normal from line to centre
    std::vector<double> LineKxx, LineKxy, LineKyy, LineFx, LineFy;    // per-disk line terms

    // Equation system and solver vectors (u, v components apart).
    std::vector<double> Dxx, Dxy, Dyy, Fx, Fy;
    std::vector<double> Pxx, Pxy, Pyy; // inverse diagonal blocks
    std::vector<double> Xu, Xv, Ru, Rv, Zu, Zv, Pu, Pv, Qu, Qv;
    std::vector<double> AccU, AccV; // movement since the last search
    std::vector<int32_t> Marks;     // touching-neighbour counts, 10000 for disks with line contacts
    std::vector<double> Scratch;    // block partial sums

    // Scalars.
    double Area = 0.0, TimeStep = 0.0, SolveError = 0.0, SolidFraction = 0.0;
    int32_t EnlargementSteps = 0;
    double PairMargin = 0.0;     // 2·Rmin
    double LineMargin = 0.0;     // Rmin at the start of the run
    double RedetectLimit2 = 0.0; // Rmin²
    double MaxIncrement = 0.0;   // Rmin until the first relaxation step
    int32_t Redetect = 1;        // >= 1: search contacts before the next step
    int32_t EnlargementCounter = 0;
    int32_t FloatingPass = 1;
    int64_t IterationCap = 1000;
    CSmoothProfile Profile;
};

// Sizes every array for the task and sets the scalars (the only allocation of a run besides the
// growth of the contact slices).
void PrepareSmoothKernelArrays(CSmoothKernelArrays& state, const CSmoothTask& task,
                               const CEnlargementSchedule& schedule, const CSmoothGrid& grid);

// The grid cell of a point, clamped into the inner cells; outside tells whether it was clamped.
int64_t SmoothCellOf(const CSmoothGrid& grid, double x, double y, bool* outside = nullptr);

// Grows v to at least n elements (by half again), never shrinking it.
template <class T> void GrowToAtLeast(std::vector<T>& v, std::size_t n)
{
    if (v.size() < n)
        v.resize(n + n / 2);
}

} // namespace SmoothDiskDDASolver
