// The enlargement step's equations: conjugate gradients against a dense solve, a disk pushed off
// a fixed line, the iteration cap, and the growth of the radii.
#include "SmoothContactSearch.h"
#include "SmoothKernelFixture.h"
#include "SmoothLineContacts.h"
#include "SmoothStepSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace SmoothDiskDDASolver
{
namespace
{

// Contacts, line terms and the assembled system of a fresh state.
void Assemble(CSmoothKernelArrays& s)
{
    // The order matters: the line search works from the cell-line pairs, and the assembly reads
    // the contacts and line terms that the update leaves in the state.
    BuildCellLinePairs(s);
    UpdateSmoothContacts(s);
    AssembleSmoothSystem(s);
}

// Dense 2N×2N matrix of the assembled system and its solution by Gaussian elimination.
std::vector<double> DenseSolve(const CSmoothKernelArrays& s)
{
    // Disk i owns rows and columns 2i (x) and 2i + 1 (y). Column n of the augmented matrix holds
    // the right-hand side, hence the row width n + 1.
    const int n = 2 * s.DiskCount;
    std::vector<double> a(static_cast<std::size_t>(n) * (n + 1), 0.0);
    auto at = [&](int r, int c) -> double& { return a[static_cast<std::size_t>(r) * (n + 1) + c]; };
    for (int i = 0; i < s.DiskCount; ++i)
    {
        // The diagonal blocks are copied as assembled, so the contact loop below adds nothing to
        // them and fills just the coupling between disks.
        at(2 * i, 2 * i) = s.Dxx[i];
        at(2 * i, 2 * i + 1) = s.Dxy[i];
        at(2 * i + 1, 2 * i) = s.Dxy[i];
        at(2 * i + 1, 2 * i + 1) = s.Dyy[i];
        at(2 * i, n) = s.Fx[i];
        at(2 * i + 1, n) = s.Fy[i];
        for (int64_t e = s.ContactStart[i]; e < s.ContactStart[i + 1]; ++e)
        {
            const int j = s.ContactOther[e];
            const double nx = s.ContactNx[e], ny = s.ContactNy[e], k = kDiskContactStiffness;
            // A pair is listed in the slices of both disks, so this visit writes the block in row
            // i and the visit from j writes its mirror. Reversing the normal leaves n·nᵀ
            // unchanged, which keeps the matrix symmetric.
            at(2 * i, 2 * j) -= k * nx * nx;
            at(2 * i, 2 * j + 1) -= k * nx * ny;
            at(2 * i + 1, 2 * j) -= k * ny * nx;
            at(2 * i + 1, 2 * j + 1) -= k * ny * ny;
        }
    }
    for (int c = 0; c < n; ++c)
    {
        int pivot = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(at(r, c)) > std::fabs(at(pivot, c)))
                pivot = r;
        for (int k = 0; k <= n; ++k)
            std::swap(at(c, k), at(pivot, k));
        // Rows above the pivot are cleared as well as those below, so the matrix ends up diagonal
        // and one division per row gives the solution without back substitution.
        for (int r = 0; r < n; ++r)
            if (r != c)
            {
                // The factor is taken before the loop because its first pass, k = c, overwrites
                // at(r, c).
                const double f = at(r, c) / at(c, c);
                for (int k = c; k <= n; ++k)
                    at(r, k) -= f * at(c, k);
            }
    }
    std::vector<double> x(n);
    for (int r = 0; r < n; ++r)
        x[r] = at(r, n) / at(r, r);
    return x;
}

TEST(SmoothStepSolve, ConjugateGradientsEqualADenseSolve)
{
    for (unsigned seed : {4u, 5u, 6u})
    {
        // Crowded disks in a small box: many contacts, several touching the walls.
        CSmoothTask t = SmoothTestSupport::RandomPacking(30, 0.2, 0.015, 0.03, seed);
        t.TimeStep = 1e-2; // light disks: contacts and lines dominate the diagonal
        CSmoothKernelArrays s = SmoothTestSupport::MakeState(t);
        // A bound this small keeps the stop test from limiting the 1e-10 comparison with the dense
        // solution.
        s.SolveError = 1e-40;
        Assemble(s);
        int64_t lineContacts = s.LineContactStart[s.DiskCount];
        // The last start index is the total number of entries. Pairs are entered from both sides,
        // so more than 20 entries means at least 11 pairs.
        ASSERT_GT(s.ContactStart[s.DiskCount], 20) << seed;
        ASSERT_GT(lineContacts, 0) << seed;
        const CSmoothSolveReport report = SolveSmoothSystemPCG(s);
        ASSERT_EQ(report.Status, ESmoothSolveStatus::Converged) << seed;
        const std::vector<double> x = DenseSolve(s);
        double largest = 0.0;
        for (double v : x)
            largest = std::max(largest, std::fabs(v));
        ASSERT_GT(largest, 0.0);
        for (int i = 0; i < s.DiskCount; ++i)
        {
            // The tolerance is scaled by the largest component, since a component close to zero
            // could not meet one relative to itself.
            EXPECT_NEAR(s.Xu[i], x[2 * i], 1e-10 * largest) << seed << " disk " << i;
            EXPECT_NEAR(s.Xv[i], x[2 * i + 1], 1e-10 * largest) << seed << " disk " << i;
        }
    }
}

TEST(SmoothStepSolve, ADiskOverlappingALineMovesByTheSpringShare)
{
    CSmoothTask t = SmoothTestSupport::BoxOf(1.0, 1.0);
    const double r = 0.01, g = 0.002;
    t.DiskX = {0.5};
    // The floor lies at y = 0, so a centre at r − g = 0.008 overlaps it by g = 0.002.
    t.DiskY = {r - g};
    t.DiskR = {r};
    t.TimeStep = 1e-3;
    CSmoothKernelArrays s = SmoothTestSupport::MakeState(t);
    s.SolveError = 1e-40;
    Assemble(s);
    ASSERT_NE(SolveSmoothSystemPCG(s).Status, ESmoothSolveStatus::NotFinite);
    MoveSmoothDisks(s);
    const double m = kSmoothMassFactor * 2.0 * kPi * r * r / (t.TimeStep * t.TimeStep);
    // With one contact the vertical equation is (m + k)·v = k·g. The inertia term m therefore
    // leaves the move slightly short of the full overlap g.
    const double expected = kLineContactStiffness * g / (m + kLineContactStiffness);
    EXPECT_NEAR(s.Y[0] - (r - g), expected, 1e-10 * expected);
    // Exact equality holds because the floor's normal is vertical and nothing loads the disk
    // sideways.
    EXPECT_EQ(s.X[0], 0.5);
}

TEST(SmoothStepSolve, ASolveErrorOfZeroStopsAtTheCapWithAFiniteSolution)
{
    CSmoothTask t = SmoothTestSupport::RandomPacking(30, 0.2, 0.015, 0.03, 9);
    t.TimeStep = 1e-2;
    CSmoothKernelArrays s = SmoothTestSupport::MakeState(t);
    s.SolveError = 0.0;
    s.IterationCap = 3;
    Assemble(s);
    const CSmoothSolveReport capped = SolveSmoothSystemPCG(s);
    EXPECT_EQ(capped.Status, ESmoothSolveStatus::IterationLimit);
    EXPECT_EQ(capped.Iterations, 3);
    for (int i = 0; i < s.DiskCount; ++i)
        ASSERT_TRUE(std::isfinite(s.Xu[i]) && std::isfinite(s.Xv[i]));
    // With the run's own cap the solve ends too, however far the arithmetic gets.
    s.IterationCap = 1000;
    // This solve reuses the system assembled above. Converged and IterationLimit are both
    // accepted, as a zero bound may or may not be met in floating point.
    const CSmoothSolveReport full = SolveSmoothSystemPCG(s);
    EXPECT_NE(full.Status, ESmoothSolveStatus::NotFinite);
    EXPECT_LE(full.Iterations, 1000);
}

TEST(SmoothStepSolve, ANonFiniteSystemIsReported)
{
    CSmoothTask t = SmoothTestSupport::RandomPacking(5, 0.2, 0.015, 0.03, 3);
    CSmoothKernelArrays s = SmoothTestSupport::MakeState(t);
    Assemble(s);
    // The NaN goes in after the assembly, which would otherwise write the load again.
    s.Fx[2] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(SolveSmoothSystemPCG(s).Status, ESmoothSolveStatus::NotFinite);
}

TEST(SmoothStepSolve, GrowthReachesTheFactorAndFloatingDisksGrowAlone)
{
    CSmoothTask t = SmoothTestSupport::RandomPacking(6, 1.0, 0.01, 0.02, 8);
    t.EnlargementFactor = 1.5;
    CSmoothKernelArrays s = SmoothTestSupport::MakeState(t);
    // The multiplier runs from n down to 1. For n = 20 that makes 210 units, which together equal
    // (f − 1)·r0, half the starting radius here.
    for (int step = 1; step <= s.EnlargementSteps; ++step)
        GrowAllRadii(s, s.EnlargementSteps - step + 1);
    double area = 0.0;
    for (int i = 0; i < s.DiskCount; ++i)
    {
        EXPECT_NEAR(s.R[i], 1.5 * t.DiskR[i], 1e-12 * t.DiskR[i]);
        // Mass must follow the current radius: a radius grown by 1.5 means 2.25 times the starting
        // mass.
        EXPECT_NEAR(s.Mass[i], kSmoothMassFactor * 2 * kPi * s.R[i] * s.R[i] / (t.TimeStep * t.TimeStep), 1e-6);
        area += kPi * s.R[i] * s.R[i];
    }
    EXPECT_NEAR(s.SolidFraction, area / t.Area, 1e-15);
    // Neighbour counts are set by hand. Those below 3 belong to disks 0, 2 and 5, which grow by
    // two units; a count of exactly 3 already holds a disk at its size.
    s.Marks = {0, 3, 2, 10000, 5, 1};
    const std::vector<double> before = s.R;
    GrowFloatingRadii(s, 2);
    for (int i = 0; i < s.DiskCount; ++i)
        EXPECT_DOUBLE_EQ(s.R[i], before[i] + (s.Marks[i] < 3 ? 2 * s.Unit[i] : 0.0)) << i;
}

} // namespace
} // namespace SmoothDiskDDASolver
