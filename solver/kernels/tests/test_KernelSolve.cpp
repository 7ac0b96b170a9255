// Block product and conjugate-gradient solve against dense assembly and dense elimination.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "KernelAssembly.h"
#include "KernelParallel.h"
#include "KernelSolve.h"
#include "KernelSolveTeam.h"
#include "KernelTestSystems.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>

namespace DiskDDASolver {
namespace {

using Testing::BuildRandomBlockSystem;
using Testing::CDenseSystem;
using Testing::CRandomSystemOptions;

std::vector<double> DenseProduct(const CDenseSystem& d, const std::vector<double>& x) {
    std::vector<double> y(static_cast<size_t>(d.Size), 0.0);
    for (int64_t r = 0; r < d.Size; ++r)
        for (int64_t c = 0; c < d.Size; ++c) y[r] += d.At(r, c) * x[c];
    return y;
}

std::vector<double> KernelProduct(CKernelArrays& s, const std::vector<double>& x) {
    const int32_t n = s.d_DiskCount;
    std::vector<double> u(n), v(n), r(n), qu(n), qv(n), qr(n);
    for (int32_t i = 0; i < n; ++i) {
        u[i] = x[3 * i];
        v[i] = x[3 * i + 1];
        r[i] = x[3 * i + 2];
    }
    MultiplyKernelMatrix(s, u.data(), v.data(), r.data(), qu.data(), qv.data(), qr.data());
    std::vector<double> y(3 * n);
    for (int32_t i = 0; i < n; ++i) {
        y[3 * i] = qu[i];
        y[3 * i + 1] = qv[i];
        y[3 * i + 2] = qr[i];
    }
    return y;
}

std::vector<double> RandomVector(int64_t size, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> uni(-1.0, 1.0);
    std::vector<double> x(static_cast<size_t>(size));
    for (double& v : x) v = uni(rng);
    return x;
}

double MaxAbs(const std::vector<double>& v) {
    double m = 0.0;
    for (double x : v) m = std::max(m, std::abs(x));
    return m;
}

void ExpectVectorsNear(const std::vector<double>& a, const std::vector<double>& b, double relative) {
    ASSERT_EQ(a.size(), b.size());
    const double scale = std::max(MaxAbs(a), MaxAbs(b));
    for (size_t k = 0; k < a.size(); ++k) EXPECT_NEAR(a[k], b[k], relative * scale) << "component " << k;
}

std::vector<double> Solution(const CKernelArrays& s) {
    std::vector<double> x(3 * static_cast<size_t>(s.d_DiskCount));
    for (int32_t i = 0; i < s.d_DiskCount; ++i) {
        x[3 * i] = s.d_DiskDisplacementX[i];
        x[3 * i + 1] = s.d_DiskDisplacementY[i];
        x[3 * i + 2] = s.d_DiskRotation[i];
    }
    return x;
}

const CRandomSystemOptions kSystems[] = {
    {40, 3, false, 0.2, 1},
    {75, 5, false, 0.0, 2},
    {64, 2, true, 0.3, 3},
    {1, 0, false, 0.0, 4},
    {120, 4, false, 0.5, 5},
    {60, 24, false, 0.1, 6},  // rows of more used entries than the row builder notes in one pass
};

class RandomBlockSystem : public ::testing::TestWithParam<CRandomSystemOptions> {};

TEST_P(RandomBlockSystem, ProductEqualsDenseAssembly) {
    CKernelArrays s;
    CDenseSystem dense;
    BuildRandomBlockSystem(s, GetParam(), &dense);
    for (uint64_t seed : {11u, 12u}) {
        const std::vector<double> x = RandomVector(dense.Size, seed);
        ExpectVectorsNear(KernelProduct(s, x), DenseProduct(dense, x), 1e-13);
    }
}

TEST_P(RandomBlockSystem, MirrorBlocksAreTransposedPairBlocksAfterGather) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, GetParam(), nullptr);
    for (int32_t j = 0; j < s.d_DiskCount; ++j) {
        for (int32_t q = s.d_DiskMirrorStart[j]; q < s.d_DiskMirrorStart[j] + s.d_DiskMirrorCount[j]; ++q) {
            const int32_t p = s.d_MirrorPairSlot[q];
            ASSERT_EQ(s.d_PairMirrorSlot[p], q);
            EXPECT_EQ(s.d_MirrorFlag[q], s.d_PairFlag[p]);
            if (s.d_MirrorFlag[q] != 0) {
                EXPECT_EQ(s.d_MirrorBlockUU[q], 0.0);
                EXPECT_EQ(s.d_MirrorBlockVU[q], 0.0);
                continue;
            }
            EXPECT_EQ(s.d_MirrorBlockUU[q], s.d_PairBlockUU[p]);
            EXPECT_EQ(s.d_MirrorBlockUV[q], s.d_PairBlockVU[p]);
            EXPECT_EQ(s.d_MirrorBlockUR[q], s.d_PairBlockRU[p]);
            EXPECT_EQ(s.d_MirrorBlockVU[q], s.d_PairBlockUV[p]);
            EXPECT_EQ(s.d_MirrorBlockVV[q], s.d_PairBlockVV[p]);
            EXPECT_EQ(s.d_MirrorBlockVR[q], s.d_PairBlockRV[p]);
            EXPECT_EQ(s.d_MirrorBlockRU[q], s.d_PairBlockUR[p]);
            EXPECT_EQ(s.d_MirrorBlockRV[q], s.d_PairBlockVR[p]);
            EXPECT_EQ(s.d_MirrorBlockRR[q], s.d_PairBlockRR[p]);
        }
    }
}

TEST_P(RandomBlockSystem, SolveEqualsDenseSolve) {
    CKernelArrays s;
    CDenseSystem dense;
    BuildRandomBlockSystem(s, GetParam(), &dense);
    s.d_SolveTolerance = 0.0;  // the relative criterion alone ends the solve
    const CSolveReport report = SolveKernelSystem(s);
    EXPECT_EQ(report.Status, ESolveStatus::Converged);
    ExpectVectorsNear(Solution(s), Testing::DenseSolve(dense), 1e-8);
    EXPECT_EQ(s.d_SolveDotProduct, report.FinalProduct);

    // A second solve of the unchanged system starts from the solution and is done at once.
    const CSolveReport again = SolveKernelSystem(s);
    EXPECT_EQ(again.Status, ESolveStatus::Converged);
    EXPECT_LE(again.Iterations, 2);
}

INSTANTIATE_TEST_SUITE_P(Kernels, RandomBlockSystem, ::testing::ValuesIn(kSystems), [](const auto& info) {
    return "disks" + std::to_string(info.param.DiskCount) + (info.param.Lattice ? "_lattice" : "_random") +
           "_seed" + std::to_string(info.param.Seed);
});

TEST(KernelSolve, EntriesWithPositiveFlagAreSkippedAndMinusOneCounts) {
    CKernelArrays s;
    CDenseSystem dense;
    BuildRandomBlockSystem(s, {50, 3, false, 0.3, 9}, &dense);
    const std::vector<double> x = RandomVector(dense.Size, 21);
    const std::vector<double> before = KernelProduct(s, x);
    for (int32_t p = 0; p < s.d_PairCapacity; ++p) {
        if (s.d_PairFlag[p] == 1) s.d_PairBlockUU[p] = s.d_PairBlockRV[p] = 1e9;  // must stay unseen
    }
    for (int32_t q = 0; q < s.d_MirrorCapacity; ++q) {
        if (s.d_MirrorFlag[q] == 0 && q % 2 == 0) s.d_MirrorFlag[q] = -1;
        if (s.d_MirrorFlag[q] == 1) s.d_MirrorBlockVV[q] = -1e9;
    }
    EXPECT_EQ(KernelProduct(s, x), before);
}

// The step's velocity update turns the work of the residual force over the solution, x·g, into
// kinetic energy: from a start that holds motion (the last solution), whatever the tolerance and
// however stiff the disks are against their inertia, the solve goes on until that work is within
// its share of the start's motion x0·K_m·x0, and the work it kept is the residual's own.
TEST(KernelSolve, WhateverTheToleranceTheResidualsWorkStaysWithinItsShareOfTheMotion) {
    const struct {
        double TimeStep, Tolerance;
    } cases[] = {{1e4, 1e-2}, {1.0, 1e300}, {1.0, 1e-8}, {1e-2, 1e-5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TimeStep << " s, tolerance " << c.Tolerance);
        CKernelArrays s;
        CDenseSystem dense;
        BuildRandomBlockSystem(s, {120, 4, false, 0.2, 1}, &dense);
        s.d_TimeStep = c.TimeStep;
        s.d_SolveTolerance = c.Tolerance;
        // The start: the solution of a slightly different load, as the last step's would be.
        const std::vector<double> solution = Testing::DenseSolve(dense), noise = RandomVector(dense.Size, 5);
        double motion = 0.0;
        for (int32_t i = 0; i < s.d_DiskCount; ++i) {
            s.d_DiskDisplacementX[i] = 1.1 * solution[3 * i] + 0.05 * noise[3 * i];
            s.d_DiskDisplacementY[i] = 1.1 * solution[3 * i + 1] + 0.05 * noise[3 * i + 1];
            s.d_DiskRotation[i] = 1.1 * solution[3 * i + 2] + 0.05 * noise[3 * i + 2];
            motion += (s.d_DiskMassTerm[i] * (s.d_DiskDisplacementX[i] * s.d_DiskDisplacementX[i] +
                                              s.d_DiskDisplacementY[i] * s.d_DiskDisplacementY[i]) +
                       s.d_DiskInertiaTerm[i] * s.d_DiskRotation[i] * s.d_DiskRotation[i]) / c.TimeStep;
        }
        const CSolveReport report = SolveKernelSystem(s);
        ASSERT_EQ(report.Status, ESolveStatus::Converged);
        // The start's residual does work far beyond its share, whatever g·z says.
        EXPECT_GT(report.Iterations, 0);
        EXPECT_NEAR(report.StartEnergy, motion, 1e-12 * motion);
        const std::vector<double> x = Solution(s), kx = KernelProduct(s, x);
        double work = 0.0;
        for (int32_t i = 0; i < s.d_DiskCount; ++i)
            work += x[3 * i] * (kx[3 * i] - s.d_LoadU[i]) + x[3 * i + 1] * (kx[3 * i + 1] - s.d_LoadV[i]) +
                    x[3 * i + 2] * (kx[3 * i + 2] - s.d_LoadR[i]);
        EXPECT_LE(work, kSolveErrorWorkFraction * motion);
        EXPECT_NEAR(report.ErrorWork, work, 1e-3 * kSolveErrorWorkFraction * motion);
        // Met by iterating (or by a scaling near the budget), not by an exit that could not meet it,
        // and the solution is the system's, however loose the tolerance.
        EXPECT_FALSE(report.WorkRuleUnmet);
        ExpectVectorsNear(x, solution, 1e-3);
    }
}

// The start of the tests below: `times` the solution of the system plus noise, as the last step's
// solution of a slightly different load would be (1.1), or one far from it; returns its motion
// x0·K_m·x0.
double StartWithMotion(CKernelArrays& s, const CDenseSystem& dense, double timeStep, double times = 1.1) {
    const std::vector<double> solution = Testing::DenseSolve(dense), noise = RandomVector(dense.Size, 5);
    double motion = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i) {
        s.d_DiskDisplacementX[i] = times * solution[3 * i] + 0.05 * noise[3 * i];
        s.d_DiskDisplacementY[i] = times * solution[3 * i + 1] + 0.05 * noise[3 * i + 1];
        s.d_DiskRotation[i] = times * solution[3 * i + 2] + 0.05 * noise[3 * i + 2];
        motion += (s.d_DiskMassTerm[i] * (s.d_DiskDisplacementX[i] * s.d_DiskDisplacementX[i] +
                                          s.d_DiskDisplacementY[i] * s.d_DiskDisplacementY[i]) +
                   s.d_DiskInertiaTerm[i] * s.d_DiskRotation[i] * s.d_DiskRotation[i]) / timeStep;
    }
    return motion;
}

// x·g of the solution in s, and the round-off scale Σ|x|·(|Kx| + |F|).
struct CResidualWork {
    double Work = 0.0, Scale = 0.0;
};
CResidualWork WorkOfSolution(CKernelArrays& s) {
    const std::vector<double> x = Solution(s), kx = KernelProduct(s, x);
    CResidualWork w;
    for (int32_t i = 0; i < s.d_DiskCount; ++i) {
        const double f[3] = {s.d_LoadU[i], s.d_LoadV[i], s.d_LoadR[i]};
        for (int c = 0; c < 3; ++c) {
            w.Work += x[3 * i + c] * (kx[3 * i + c] - f[c]);
            w.Scale += std::abs(x[3 * i + c]) * (std::abs(kx[3 * i + c]) + std::abs(f[c]));
        }
    }
    return w;
}

// A dynamic solve of a unit step with no tolerance: it runs until its cap, a breakdown or a
// non-finite product ends it.
void SetUnitStepWithoutTolerance(CKernelArrays& s) {
    s.d_TimeStep = 1.0;
    s.d_SolveTolerance = 0.0;
    s.d_SolveRelativeTolerance = 0.0;
}

// A solve that stops at its iteration cap is one the step keeps: its work is taken on the residual,
// and where it is above its budget the solution is scaled by x·F/x·Kx, after which the residual
// does no work over it, and the report says so.
TEST(KernelSolve, ASolveStoppedAtItsCapKeepsNoWorkOfItsResidual) {
    int unmet = 0;
    for (int64_t cap = 1; cap <= 8; ++cap) {
        SCOPED_TRACE(testing::Message() << "cap " << cap);
        CKernelArrays s;
        CDenseSystem dense;
        BuildRandomBlockSystem(s, {120, 4, false, 0.2, 1}, &dense);
        SetUnitStepWithoutTolerance(s);
        s.d_SolveIterationLimit = cap;
        const double motion = StartWithMotion(s, dense, s.d_TimeStep);
        const CSolveReport report = SolveKernelSystem(s);
        ASSERT_EQ(report.Status, ESolveStatus::IterationLimit);
        EXPECT_EQ(report.Iterations, cap);
        EXPECT_FALSE(report.Recovered);
        const CResidualWork w = WorkOfSolution(s);
        EXPECT_LE(w.Work, kSolveErrorWorkFraction * motion);
        EXPECT_NEAR(report.ErrorWork, w.Work, 1e-13 * w.Scale);
        if (report.WorkRuleUnmet) {
            ++unmet;
            EXPECT_NEAR(w.Work, 0.0, 1e-13 * w.Scale);
        }
        for (int32_t i = 0; i < s.d_DiskCount; ++i) ASSERT_TRUE(std::isfinite(s.d_DiskDisplacementX[i]));
    }
    EXPECT_GT(unmet, 0) << "no cap left the residual's work above its budget";
}

// The couplings of a gathered system scaled by `factor`, pair and mirror blocks alike: above about 1
// the matrix is indefinite while its diagonal blocks stay positive definite.
void ScaleCouplings(CKernelArrays& s, double factor) {
    for (auto* block : {&s.d_PairBlockUU, &s.d_PairBlockUV, &s.d_PairBlockUR, &s.d_PairBlockVU, &s.d_PairBlockVV,
                        &s.d_PairBlockVR, &s.d_PairBlockRU, &s.d_PairBlockRV, &s.d_PairBlockRR, &s.d_MirrorBlockUU,
                        &s.d_MirrorBlockUV, &s.d_MirrorBlockUR, &s.d_MirrorBlockVU, &s.d_MirrorBlockVV,
                        &s.d_MirrorBlockVR, &s.d_MirrorBlockRU, &s.d_MirrorBlockRV, &s.d_MirrorBlockRR})
        for (double& v : *block) v *= factor;
}

// A dynamic solve that breaks down after its first iteration (a matrix its iterations find
// indefinite) is one the step goes on from: its solution, finite, is taken on the residual and
// scaled to do no work, and the report says it was recovered.
TEST(KernelSolve, ASolveStoppedByABreakdownGoesOnFromACheckedSolution) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {120, 4, false, 0.2, 1}, nullptr);
    ScaleCouplings(s, 3.0);
    SetUnitStepWithoutTolerance(s);
    const CSolveReport report = SolveKernelSystem(s);
    ASSERT_EQ(report.Status, ESolveStatus::Breakdown);
    ASSERT_GT(report.Iterations, 0);
    EXPECT_TRUE(report.Recovered);
    EXPECT_TRUE(report.WorkRuleUnmet);
    for (int32_t i = 0; i < s.d_DiskCount; ++i) ASSERT_TRUE(std::isfinite(s.d_DiskDisplacementX[i]));
    const CResidualWork w = WorkOfSolution(s);
    EXPECT_GT(MaxAbs(Solution(s)), 0.0);
    EXPECT_NEAR(w.Work, 0.0, 1e-13 * w.Scale);
    EXPECT_NEAR(report.ErrorWork, w.Work, 1e-13 * w.Scale);
}

// A solve whose iterates run to the edge of double precision (a start 1e150 times the solution of
// a matrix its couplings make indefinite) ends after its first iteration on a product that is no
// longer finite. Its solution is still finite, but the work of its residual cannot be taken on it
// (the sums overflow or x·Kx is not positive): it stays an error, which stops the run, and is
// not taken as recovered by a scaling whose factor is no number.
TEST(KernelSolve, ANonFiniteExitWhoseWorkCannotBeTakenStaysAnError) {
    CKernelArrays s;
    CDenseSystem dense;
    BuildRandomBlockSystem(s, {120, 4, false, 0.2, 5}, &dense);
    SetUnitStepWithoutTolerance(s);
    StartWithMotion(s, dense, 1.0, 1e150);
    ScaleCouplings(s, 3.0);
    const CSolveReport report = SolveKernelSystem(s);
    ASSERT_EQ(report.Status, ESolveStatus::NotFinite);
    ASSERT_GT(report.Iterations, 0);
    EXPECT_FALSE(report.Recovered);
    EXPECT_FALSE(report.WorkRuleUnmet);
    for (int32_t i = 0; i < s.d_DiskCount; ++i) {
        ASSERT_TRUE(std::isfinite(s.d_DiskDisplacementX[i]));
        ASSERT_TRUE(std::isfinite(s.d_DiskDisplacementY[i]));
        ASSERT_TRUE(std::isfinite(s.d_DiskRotation[i]));
    }
}

// A capped solution whose load does negative work over it (x·F < 0: one iteration from a start far
// on the other side of the solution still points against the load) is scaled to do no work by the
// factor 0, not by the negative x·F/x·Kx, which would turn every disk's motion round. The iterate
// is the one a static solve (no work rule) keeps.
TEST(KernelSolve, ASolutionAgainstItsLoadIsScaledToRestNotTurnedRound) {
    double loadWork = 0.0;
    for (const double timeStep : {0.0, 1.0}) {
        CKernelArrays s;
        CDenseSystem dense;
        BuildRandomBlockSystem(s, {120, 4, false, 0.2, 1}, &dense);
        s.d_TimeStep = timeStep;
        s.d_SolveTolerance = 0.0;
        s.d_SolveRelativeTolerance = 0.0;
        s.d_SolveIterationLimit = 1;
        StartWithMotion(s, dense, 1.0, -1000.0);
        const CSolveReport report = SolveKernelSystem(s);
        ASSERT_EQ(report.Status, ESolveStatus::IterationLimit);
        const std::vector<double> x = Solution(s);
        if (timeStep == 0.0) {
            for (int32_t i = 0; i < s.d_DiskCount; ++i)
                loadWork += x[3 * i] * s.d_LoadU[i] + x[3 * i + 1] * s.d_LoadV[i] + x[3 * i + 2] * s.d_LoadR[i];
            ASSERT_LT(loadWork, 0.0) << "the iterate points against the load";
            continue;
        }
        EXPECT_TRUE(report.WorkRuleUnmet);
        EXPECT_EQ(MaxAbs(x), 0.0);
    }
}

// Near rest a stiff system's motion x0·K_m·x0 is far below what double precision can tell of x·g
// (the round-off scale Σ|x|·(|Kx| + |F|) falls only as the motion's square root): the budget stays
// at its floor there, and the solve meets it by iterating, neither running to the round-off floor
// of g·z nor ending short of the rule.
TEST(KernelSolve, NearRestTheWorkBudgetStaysAtItsRoundOffFloor) {
    CKernelArrays s;
    CDenseSystem dense;
    BuildRandomBlockSystem(s, {120, 4, false, 0.2, 1}, &dense);
    s.d_TimeStep = 1e8;
    s.d_SolveTolerance = 1e-8;
    const double motion = StartWithMotion(s, dense, s.d_TimeStep);
    const CSolveReport report = SolveKernelSystem(s);
    ASSERT_EQ(report.Status, ESolveStatus::Converged);
    const CResidualWork w = WorkOfSolution(s);
    // The share of the motion lies below the floor, and the budget is the floor.
    EXPECT_LT(kSolveErrorWorkFraction * motion, 1e-3 * kSolveWorkRoundOff * w.Scale);
    EXPECT_GE(report.WorkBudget, 0.5 * kSolveWorkRoundOff * w.Scale);
    EXPECT_LE(report.WorkBudget, 2.0 * kSolveWorkRoundOff * w.Scale);
    EXPECT_LE(w.Work, report.WorkBudget);
    EXPECT_FALSE(report.WorkRuleUnmet);
    EXPECT_GT(report.FinalProduct, report.RoundOffFloor);
}

// The iterations keep the residual's work from their own vectors only between checks on the
// residual itself: a solve from a start far from its solution stops at the iteration where the
// residual's own work first meets the budget (no earlier on a kept value that says so, no later on
// one that hides it), with few checks.
TEST(KernelSolve, AStopOnTheKeptWorkIsTheResidualsOwn) {
    const struct {
        double TimeStep, Start;
        uint64_t Seed;
    } cases[] = {{1.0, 1.1, 1}, {1e2, 1.1, 2}, {1e4, 1.1, 3}, {1e4, 1.1, 5}, {1e6, 1e4, 1}, {1e8, 1e6, 2}, {1e8, 1e6, 3}, {1e8, 1e8, 1}, {1e10, 1e8, 2}, {1e12, 1e10, 3}, {1e3, 1e8, 4}, {1.0, 1e8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.TimeStep << " s, start " << c.Start << ", seed " << c.Seed);
        CKernelArrays s;
        CDenseSystem dense;
        BuildRandomBlockSystem(s, {200, 5, false, 0.1, c.Seed}, &dense);
        s.d_TimeStep = c.TimeStep;
        s.d_SolveTolerance = 1e-2;
        StartWithMotion(s, dense, s.d_TimeStep, c.Start);
        const CSolveReport report = SolveKernelSystem(s);
        ASSERT_EQ(report.Status, ESolveStatus::Converged);
        EXPECT_FALSE(report.WorkRuleUnmet);
        const CResidualWork w = WorkOfSolution(s);
        EXPECT_LE(w.Work, report.WorkBudget);
        EXPECT_NEAR(report.ErrorWork, w.Work, 1e-13 * w.Scale);
        // One iteration fewer leaves the residual's own work above the budget (unless the last step
        // was a scaling near it).
        if (!report.ScaledNearBudget && report.Iterations > 0) {
            CKernelArrays shorter;
            BuildRandomBlockSystem(shorter, {200, 5, false, 0.1, c.Seed}, nullptr);
            shorter.d_TimeStep = c.TimeStep;
            shorter.d_SolveTolerance = 0.0;
            shorter.d_SolveRelativeTolerance = 0.0;
            shorter.d_SolveIterationLimit = report.Iterations - 1;
            StartWithMotion(shorter, dense, c.TimeStep, c.Start);
            const CSolveReport cut = SolveKernelSystem(shorter);
            EXPECT_TRUE(cut.WorkRuleUnmet) << "the solve went on past the budget";
        }
        EXPECT_LE(report.WorkChecks, 4);
    }
}

TEST(KernelSolve, InitialProductAtToleranceRunsNoIteration) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {30, 2, false, 0.0, 7}, nullptr);
    s.d_TimeStep = 0.0; // a static step: g·z alone decides
    s.d_DiskDisplacementX[3] = 0.25;
    s.d_SolveTolerance = 1e300;
    const CSolveReport report = SolveKernelSystem(s);
    EXPECT_EQ(report.Status, ESolveStatus::Converged);
    EXPECT_EQ(report.Iterations, 0);
    EXPECT_EQ(s.d_DiskDisplacementX[3], 0.25);
    EXPECT_GT(report.InitialProduct, 0.0);
    // The preconditioner and the direction were still rewritten.
    const CSolveBlock& inverse = s.m_SolveInverse[0];
    EXPECT_NEAR(inverse.UU * s.d_DiagUU[0] + inverse.UV * s.d_DiagUV[0] + inverse.UR * s.d_DiagUR[0], 1.0, 1e-12);
    EXPECT_NE(s.m_SolveDirection[3].U, 0.0);
}

TEST(KernelSolve, IterationCapEndsWithFiniteIterate) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {60, 4, false, 0.0, 8}, nullptr);
    s.d_SolveTolerance = 0.0;
    s.d_SolveRelativeTolerance = 0.0;
    s.d_SolveIterationLimit = 3;
    const CSolveReport report = SolveKernelSystem(s);
    EXPECT_EQ(report.Status, ESolveStatus::IterationLimit);
    EXPECT_EQ(report.Iterations, 3);
    for (int32_t i = 0; i < s.d_DiskCount; ++i) ASSERT_TRUE(std::isfinite(s.d_DiskDisplacementX[i]));
}

struct CFaultCase {
    const char* Name;
    double DiagonalValue;  // every diagonal entry of disk 0 (its block becomes v·I, or 0)
    double StartValue;     // starting guess of disk 0
    ESolveStatus Expected;
};

class SolveFault : public ::testing::TestWithParam<CFaultCase> {};

TEST_P(SolveFault, EndsWithErrorInsteadOfConverged) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {1, 0, false, 0.0, 3}, nullptr);
    const CFaultCase& c = GetParam();
    s.d_DiagUU[0] = s.d_DiagVV[0] = s.d_DiagRR[0] = c.DiagonalValue;
    s.d_DiagUV[0] = s.d_DiagUR[0] = s.d_DiagVR[0] = 0.0;
    s.d_LoadU[0] = 1.0;
    s.d_DiskDisplacementX[0] = c.StartValue;
    const CSolveReport report = SolveKernelSystem(s);
    EXPECT_EQ(report.Status, c.Expected) << c.Name;
    EXPECT_EQ(s.d_LastSolve.Status, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Kernels, SolveFault,
                         ::testing::Values(CFaultCase{"singular block (zero mass)", 0.0, 0.0, ESolveStatus::NotFinite},
                                           CFaultCase{"NaN start", 1.0, std::nan(""), ESolveStatus::NotFinite},
                                           CFaultCase{"infinite start", 1.0, INFINITY, ESolveStatus::NotFinite},
                                           CFaultCase{"negative definite", -2.0, 0.0, ESolveStatus::Breakdown}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(KernelSolve, NoDisksConvergesAtOnce) {
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, Testing::MakeSizes(0, 0)));
    const CSolveReport report = SolveKernelSystem(s);
    EXPECT_EQ(report.Status, ESolveStatus::Converged);
    EXPECT_EQ(report.Iterations, 0);
    EXPECT_EQ(s.d_SolveDotProduct, 0.0);
}

TEST(KernelSolve, HostTermsAndLineContactTermsAddToTheirDisks) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {5, 1, false, 0.0, 2}, nullptr);
    const double uu2 = s.d_DiagUU[2], loadR4 = s.d_LoadR[4], vv3 = s.d_DiagVV[3];
    s.d_StepDiagUU[2] = 7.0;
    s.d_StepLoadR[4] = -3.0;
    AddDiskEquationData(s);
    EXPECT_EQ(s.d_DiagUU[2], uu2 + 7.0);
    EXPECT_EQ(s.d_LoadR[4], loadR4 - 3.0);
    s.d_LineContactCount = 2;
    s.d_LineContactDisk = {3, 3};
    s.d_LineContactStiffnessUU = {1.0, 2.0};
    s.d_LineContactStiffnessUV = {0.5, 0.5};
    s.d_LineContactStiffnessVV = {4.0, 8.0};
    s.d_LineContactLoadU = {0.0, -1.5};
    s.d_LineContactLoadV = {-2.0, 0.25};
    const double loadU3 = s.d_LoadU[3], loadV3 = s.d_LoadV[3];
    SolveKernelSystem(s);
    AddLineContactTermsToDisks(s);
    EXPECT_EQ(s.d_DiagVV[3], vv3 + 12.0);
    EXPECT_EQ(s.d_LoadU[3], loadU3 - 1.5);
    EXPECT_EQ(s.d_LoadV[3], loadV3 - 1.75);
    // A later pass that keeps the layout inverts the changed diagonal block again.
    EXPECT_EQ(s.m_SolveRowChanged[3], kSolveRowDiagonalChanged);
    EXPECT_EQ(s.m_SolveRowChanged[2], 0);
}

// At a size where a team adds the line-contact terms, each disk still gets its entries in entry
// order, whichever thread's part it lies in (a disk listed three times, disks at the parts' ends),
// and a disk number outside the disks is passed over.
TEST(KernelSolve, LineContactTermsAddInEntryOrderAtAnyThreadCount) {
    const std::vector<int32_t> disks = {0, 4999, 2500, 1249, 2500, 1250, 3750, 2500, 5000, -1};
    std::vector<double> stiffness, loads;
    for (size_t e = 0; e < disks.size(); ++e) {
        stiffness.push_back(0.1 * static_cast<double>(e + 1) + 1e-3);
        loads.push_back(1.0 / static_cast<double>(e + 3));
    }
    std::vector<double> first;
    for (const int threads : {1, 4, 8}) {
        CKernelArrays s;
        BuildRandomBlockSystem(s, {5000, 1, false, 0.0, 11}, nullptr);
        const std::vector<double> uu = s.d_DiagUU, rr = s.d_DiagRR, loadR = s.d_LoadR;
        s.d_LineContactCount = static_cast<int32_t>(disks.size());
        s.d_LineContactDisk = disks;
        for (auto* v : {&s.d_LineContactStiffnessUU, &s.d_LineContactStiffnessUV, &s.d_LineContactStiffnessVV,
                        &s.d_LineContactStiffnessUR, &s.d_LineContactStiffnessVR, &s.d_LineContactStiffnessRR})
            *v = stiffness;
        for (auto* v : {&s.d_LineContactLoadU, &s.d_LineContactLoadV, &s.d_LineContactLoadR})
            *v = loads;
        s.d_LargestTeam = 0;
        {
            const VorexParallel::Testing::CScopedThreadCount count(threads);
            AddLineContactTermsToDisks(s);
        }
        if (threads > 1) {
            ASSERT_EQ(s.d_LargestTeam, threads) << "the team did not form";
        }
        // Disk 2500's terms, added one after the other in entry order.
        const double uu2500 = ((uu[2500] + stiffness[2]) + stiffness[4]) + stiffness[7];
        const double load2500 = ((loadR[2500] + loads[2]) + loads[4]) + loads[7];
        EXPECT_EQ(s.d_DiagUU[2500], uu2500) << threads;
        EXPECT_EQ(s.d_LoadR[2500], load2500) << threads;
        EXPECT_EQ(s.d_DiagRR[4999], rr[4999] + stiffness[1]) << threads;
        EXPECT_EQ(s.d_DiagUU[1], uu[1]) << threads;
        std::vector<double> all;
        for (const auto* v : {&s.d_DiagUU, &s.d_DiagUV, &s.d_DiagVV, &s.d_DiagUR, &s.d_DiagVR, &s.d_DiagRR,
                              &s.d_LoadU, &s.d_LoadV, &s.d_LoadR})
            all.insert(all.end(), v->begin(), v->end());
        if (first.empty())
            first = all;
        EXPECT_EQ(all, first) << threads;
    }
}

// |K x - F| over |F|, with K applied through the pair and mirror arrays themselves.
double RelativeResidual(CKernelArrays& s) {
    const int32_t n = s.d_DiskCount;
    std::vector<double> qu(n), qv(n), qr(n);
    MultiplyKernelMatrix(s, s.d_DiskDisplacementX.data(), s.d_DiskDisplacementY.data(), s.d_DiskRotation.data(),
                         qu.data(), qv.data(), qr.data());
    double residual = 0.0, load = 0.0;
    for (int32_t i = 0; i < n; ++i) {
        residual += std::pow(qu[i] - s.d_LoadU[i], 2) + std::pow(qv[i] - s.d_LoadV[i], 2) +
                    std::pow(qr[i] - s.d_LoadR[i], 2);
        load += std::pow(s.d_LoadU[i], 2) + std::pow(s.d_LoadV[i], 2) + std::pow(s.d_LoadR[i], 2);
    }
    return std::sqrt(residual / load);
}

// The solve's first g·z is g·M^-1 g for the block Gauss-Seidel preconditioner M = (D + L) D^-1 (D + U)
// in the solve's order (one domain), here swept on the dense matrix: D holds each disk's block, or,
// where the sweep takes clusters of strongly coupled disks, each cluster's whole block.
TEST(KernelSolve, FirstResidualProductIsTheGaussSeidelOne) {
    for (const int32_t clusterDisks : {1, 4}) {
        CKernelArrays s;
        CDenseSystem dense;
        BuildRandomBlockSystem(s, {150, 3, false, 0.2, 53}, &dense);
        s.d_SolveClusterDisks = clusterDisks;
        const int64_t m = dense.Size;
        ASSERT_EQ(m, 3 * 150);
        for (int32_t i = 0; i < 150; ++i) {  // a start away from zero
            s.d_DiskDisplacementX[i] = 1e-3 * std::sin(i);
            s.d_DiskDisplacementY[i] = 1e-3 * std::cos(3.0 * i);
            s.d_DiskRotation[i] = 1e-2 * std::sin(0.5 * i);
        }
        const std::vector<double> x = Solution(s);
        std::vector<double> g(m);
        for (int64_t r = 0; r < m; ++r) {
            g[r] = -dense.Rhs[r];
            for (int64_t c = 0; c < m; ++c) g[r] += dense.At(r, c) * x[c];
        }
        s.d_SolveIterationLimit = 1;
        const CSolveReport report = SolveKernelSystem(s);
        // The dense system in the solve's order, and the blocks its sweep takes: [first, end) of them.
        const auto disk = [&](int64_t k) { return static_cast<int64_t>(s.m_SolveOrder[k]); };
        const auto at = [&](int64_t r, int64_t c) { return dense.At(3 * disk(r / 3) + r % 3, 3 * disk(c / 3) + c % 3); };
        std::vector<std::pair<int64_t, int64_t>> blocks;
        for (int64_t k = 0; k < 150; ++k) {
            const int64_t size = clusterDisks > 1 && s.m_SolveClustered ? s.m_SolveClusterSize[k] : 1;
            if (size > 0) blocks.emplace_back(3 * k, 3 * (k + size));
        }
        ASSERT_EQ(blocks.size() < 150, clusterDisks > 1) << "clusters formed";
        // D_b^-1 v for block b.
        const auto inverse = [&](std::pair<int64_t, int64_t> b, const double* v) {
            CDenseSystem block;
            block.Size = b.second - b.first;
            for (int64_t r = b.first; r < b.second; ++r) {
                for (int64_t c = b.first; c < b.second; ++c) block.Matrix.push_back(at(r, c));
                block.Rhs.push_back(v[r - b.first]);
            }
            return Testing::DenseSolve(block);
        };
        std::vector<double> gk(m), y(m), z(m), rhs(m);
        for (int64_t r = 0; r < m; ++r) gk[r] = g[3 * disk(r / 3) + r % 3];
        for (const auto& b : blocks) {  // (D + L) y = g
            for (int64_t r = b.first; r < b.second; ++r) {
                rhs[r] = gk[r];
                for (int64_t c = 0; c < b.first; ++c) rhs[r] -= at(r, c) * y[c];
            }
            const std::vector<double> v = inverse(b, rhs.data() + b.first);
            std::copy(v.begin(), v.end(), y.begin() + b.first);
        }
        for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {  // (D + U) z = D y
            for (int64_t r = b->first; r < b->second; ++r) {
                rhs[r] = 0.0;
                for (int64_t c = b->second; c < m; ++c) rhs[r] += at(r, c) * z[c];
            }
            const std::vector<double> v = inverse(*b, rhs.data() + b->first);
            for (int64_t r = b->first; r < b->second; ++r) z[r] = y[r] - v[r - b->first];
        }
        double gz = 0.0;
        for (int64_t r = 0; r < m; ++r) gz += gk[r] * z[r];
        EXPECT_NEAR(report.InitialProduct, gz, 1e-11 * std::abs(gz)) << clusterDisks << " disks a cluster";
    }
}

// Systems over many preconditioner domains with open entries that carry values the solve must
// never see: random couplings between any two disks (the colours run out, so couplings within a
// colour are left out of the preconditioner) and a lattice (neighbouring domains only).
TEST(KernelSolve, SystemsOverManyDomainsSolveToTheirLoads) {
    for (const CRandomSystemOptions& options :
         {CRandomSystemOptions{3000, 3, false, 0.3, 31}, CRandomSystemOptions{9000, 2, true, 0.2, 32}}) {
        CKernelArrays s;
        BuildRandomBlockSystem(s, options, nullptr);
        int64_t used = 0;
        for (int32_t i = 0; i < s.d_DiskCount; ++i)
            for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p) {
                if (s.d_PairFlag[p] > 0)
                    s.d_PairBlockUU[p] = s.d_PairBlockRV[p] = 1e9;
                else
                    ++used;
            }
        for (int32_t q = 0; q < s.d_MirrorCapacity; ++q)
            if (s.d_MirrorFlag[q] > 0) s.d_MirrorBlockVV[q] = -1e9;
        s.d_SolveTolerance = 0.0;
        const CSolveReport report = SolveKernelSystem(s);
        EXPECT_EQ(report.Status, ESolveStatus::Converged);
        EXPECT_EQ(report.Entries, 2 * used) << "each used coupling is streamed as a pair and a mirror block";
        // Open entries hold 1e9 and -1e9 here, so seeing one would leave a residual of order one.
        EXPECT_LT(RelativeResidual(s), 1e-7);
    }
}

// A later open-close pass starts from the last solution with a small change of the loads. It is
// solved to the accuracy of the step's first solve, not to a fraction of that small change.
TEST(KernelSolve, LaterPassesKeepTheAccuracyOfTheStepsFirstSolve) {
    CSolveReport first, pass[2];
    for (int kept = 0; kept < 2; ++kept) {
        CKernelArrays s;
        BuildRandomBlockSystem(s, {2000, 3, false, 0.2, 41}, nullptr);
        s.d_SolveTolerance = 1e-8;
        first = SolveKernelSystem(s);
        ASSERT_EQ(first.Status, ESolveStatus::Converged);
        s.d_LoadU[700] += 1e-3 * std::abs(s.d_LoadU[700]) + 1e-3;
        // Without the step's reference the pass is solved to a fraction of its own first g·z.
        s.d_SolveStepReference = kept ? first.InitialProduct : 0.0;
        pass[kept] = SolveKernelSystem(s);
        ASSERT_EQ(pass[kept].Status, ESolveStatus::Converged);
    }
    EXPECT_LT(pass[1].Iterations, pass[0].Iterations);
    EXPECT_LE(pass[1].FinalProduct, 1e-8 * first.InitialProduct);
    EXPECT_LE(pass[0].FinalProduct, 1e-8 * pass[0].InitialProduct);
}

// A pass the caller will solve again stops at its own looser bound and says so; solved on from
// there it meets the task's tolerance. A pass tolerance tighter than the task's changes nothing.
TEST(KernelSolve, APassToBeSolvedAgainStopsAtItsLooserBoundAndSaysSo) {
    const auto system = [](double passTolerance) {
        auto s = std::make_unique<CKernelArrays>();
        BuildRandomBlockSystem(*s, {2000, 3, false, 0.2, 43}, nullptr);
        s->d_SolveTolerance = 1e-10;
        s->d_SolvePassTolerance = passTolerance;
        return s;
    };
    const auto full = system(0.0);
    const CSolveReport whole = SolveKernelSystem(*full);
    ASSERT_EQ(whole.Status, ESolveStatus::Converged);
    EXPECT_FALSE(whole.LooseStop);

    const auto tighter = system(1e-12);
    const CSolveReport same = SolveKernelSystem(*tighter);
    EXPECT_EQ(same.Iterations, whole.Iterations);
    EXPECT_FALSE(same.LooseStop);
    EXPECT_EQ(Solution(*tighter), Solution(*full));

    const auto s = system(1e-2);
    const CSolveReport loose = SolveKernelSystem(*s);
    ASSERT_EQ(loose.Status, ESolveStatus::Converged);
    EXPECT_TRUE(loose.LooseStop);
    EXPECT_LT(loose.Iterations, whole.Iterations);
    EXPECT_LE(loose.FinalProduct, 1e-2 * loose.InitialProduct);
    EXPECT_GT(loose.FinalProduct, 1e-10 * loose.InitialProduct);

    s->d_SolvePassTolerance = 0.0;
    s->d_SolveStepReference = loose.InitialProduct;
    s->d_SolveReuseRows = 1;
    const CSolveReport on = SolveKernelSystem(*s);
    ASSERT_EQ(on.Status, ESolveStatus::Converged);
    EXPECT_FALSE(on.LooseStop);
    EXPECT_LE(on.FinalProduct, 1e-10 * loose.InitialProduct);
    EXPECT_LT(on.Iterations, whole.Iterations) << "it goes on from where the short pass stopped";
    EXPECT_LT(RelativeResidual(*s), 1e-4);
}

// A solve that goes on from a short stop (nothing changed since) carries on the stopped iteration:
// the two together take the iterations of one whole solve and end on its bits. Asked to go on after
// a solve that did not stop short, or without keeping the rows, a solve starts afresh.
TEST(KernelSolve, ASolveThatGoesOnFromAShortStopEndsAsOneWholeSolve) {
    const auto system = [] {
        auto s = std::make_unique<CKernelArrays>();
        BuildRandomBlockSystem(*s, {2000, 3, false, 0.2, 43}, nullptr);
        s->d_SolveTolerance = 1e-10;
        return s;
    };
    const auto full = system();
    const CSolveReport whole = SolveKernelSystem(*full);
    ASSERT_EQ(whole.Status, ESolveStatus::Converged);

    const auto s = system();
    s->d_SolvePassTolerance = 1e-3;
    const CSolveReport loose = SolveKernelSystem(*s);
    ASSERT_TRUE(loose.LooseStop);
    s->d_SolvePassTolerance = 0.0;
    s->d_SolveReuseRows = 1;
    s->d_SolveResume = 1;
    const CSolveReport on = SolveKernelSystem(*s);
    ASSERT_EQ(on.Status, ESolveStatus::Converged);
    EXPECT_FALSE(on.LooseStop);
    EXPECT_EQ(s->d_SolveResume, 0) << "the request is used up";
    EXPECT_EQ(on.InitialProduct, loose.FinalProduct);
    EXPECT_EQ(loose.Iterations + on.Iterations, whole.Iterations);
    EXPECT_EQ(Solution(*s), Solution(*full));

    // Not after a solve that met the task's bound, nor without the kept rows: a fresh start.
    for (const int keepRows : {1, 0}) {
        CSolveReport again[2];
        std::vector<double> solution[2];
        for (const int ask : {0, 1}) {
            const auto fresh = system();
            ASSERT_FALSE(SolveKernelSystem(*fresh).LooseStop);
            fresh->d_SolveReuseRows = keepRows;
            fresh->d_SolveResume = ask;
            again[ask] = SolveKernelSystem(*fresh);
            solution[ask] = Solution(*fresh);
        }
        EXPECT_EQ(again[1].Status, ESolveStatus::Converged);
        EXPECT_GT(again[1].Entries, 0) << "laid out again";
        EXPECT_EQ(again[1].Iterations, again[0].Iterations);
        EXPECT_EQ(solution[1], solution[0]) << "keep rows " << keepRows;
    }
}

// Closes the open coupling of pair slot p with a spring eps·(e_i - e_j)(e_i - e_j)^T per direction,
// as an open-close pass would, and marks both rows changed.
void CloseCoupling(CKernelArrays& a, int32_t p, double eps) {
    const int32_t i = a.d_PairRowDisk[p], j = a.d_PairColumnDisk[p], q = a.d_PairMirrorSlot[p];
    a.d_PairFlag[p] = a.d_MirrorFlag[q] = 0;
    for (double* b : {&a.d_PairBlockUV[p], &a.d_PairBlockUR[p], &a.d_PairBlockVU[p], &a.d_PairBlockVR[p],
                      &a.d_PairBlockRU[p], &a.d_PairBlockRV[p], &a.d_MirrorBlockUV[q],
                      &a.d_MirrorBlockUR[q], &a.d_MirrorBlockVU[q], &a.d_MirrorBlockVR[q],
                      &a.d_MirrorBlockRU[q], &a.d_MirrorBlockRV[q]})
        *b = 0.0;
    a.d_PairBlockUU[p] = a.d_PairBlockVV[p] = a.d_PairBlockRR[p] = -eps;
    a.d_MirrorBlockUU[q] = a.d_MirrorBlockVV[q] = a.d_MirrorBlockRR[q] = -eps;
    for (int32_t d : {i, j}) {
        a.d_DiagUU[d] += eps;
        a.d_DiagVV[d] += eps;
        a.d_DiagRR[d] += eps;
        a.m_SolveRowChanged[d] = kSolveRowEntriesChanged | kSolveRowDiagonalChanged;
    }
}

// A later open-close pass keeps the layout of the step's first solve and moves the rows whose
// contacts closed to the end: on a lattice (whose colours cannot change) it solves with the same
// bits as a fresh layout, and only when the caller asks for it and the disks are the same. Swept in
// clusters, it keeps the first solve's clusters (a fresh layout groups the closed system's) and
// solves to the same solution within the solver's error.
TEST(KernelSolve, ALaterPassThatKeepsTheLayoutSolvesAsAFreshOne) {
  for (const int32_t clusterDisks : {1, 4}) {
    CKernelArrays s[2];
    CSolveReport report[2];
    for (int kept = 0; kept < 2; ++kept) {
        BuildRandomBlockSystem(s[kept], {3000, 2, true, 0.3, 51}, nullptr);
        s[kept].d_SolveClusterDisks = clusterDisks;
        s[kept].d_SolveTolerance = 1e-10;
        ASSERT_EQ(SolveKernelSystem(s[kept]).Status, ESolveStatus::Converged);
        // Close every tenth open coupling.
        int closed = 0;
        CKernelArrays& a = s[kept];
        for (int32_t i = 0; i < a.d_DiskCount; ++i)
            for (int32_t p = a.d_DiskPairStart[i]; p < a.d_DiskPairStart[i] + a.d_DiskPairCount[i]; ++p) {
                if (a.d_PairFlag[p] <= 0 || p % 10 != 0) continue;
                CloseCoupling(a, p, 0.5);
                ++closed;
            }
        ASSERT_GT(closed, 10);
        a.d_LoadU[1234] += 1.0;
        // A diagonal block alone changes, as a line contact changes it.
        a.d_DiagVV[2345] *= 1.5;
        a.m_SolveRowChanged[2345] |= kSolveRowDiagonalChanged;
        a.d_SolveReuseRows = kept;
        report[kept] = SolveKernelSystem(a);
        ASSERT_EQ(report[kept].Status, ESolveStatus::Converged);
    }
    EXPECT_EQ(report[1].Entries, report[0].Entries);
    EXPECT_LT(RelativeResidual(s[1]), 1e-6);
    if (clusterDisks == 1) {
        EXPECT_EQ(report[1].Iterations, report[0].Iterations);
        EXPECT_EQ(Solution(s[1]), Solution(s[0]));
    } else {
        EXPECT_TRUE(s[1].m_SolveClustered);
        ExpectVectorsNear(Solution(s[1]), Solution(s[0]), 1e-5);
    }

    // Other disks: the request is ignored and the rows are laid out anew.
    CKernelArrays other;
    BuildRandomBlockSystem(other, {2000, 2, true, 0.3, 52}, nullptr);
    other.m_SolveEntries = s[1].m_SolveEntries;
    other.m_SolveRowsBuilt = 3000;
    other.d_SolveReuseRows = 1;
    other.d_SolveTolerance = 0.0;
    ASSERT_EQ(SolveKernelSystem(other).Status, ESolveStatus::Converged);
    EXPECT_LT(RelativeResidual(other), 1e-7);
  }
}

// The first open coupling from a disk of domain a to one of domain b; -1 when there is none.
int32_t OpenCouplingBetween(const CKernelArrays& s, int64_t a, int64_t b) {
    for (int32_t i = static_cast<int32_t>(a * kSolveDomainDisks); i < std::min<int64_t>((a + 1) * kSolveDomainDisks, s.d_DiskCount); ++i)
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p)
            if (s.d_PairFlag[p] > 0 && s.d_PairColumnDisk[p] / kSolveDomainDisks == b) return p;
    return -1;
}

void UncoupleBeyond(CKernelArrays& s, int64_t reach);

// A later pass that closes a contact between two domains the layout did not couple, two of one
// colour or two that did not note each other, holds it in the preconditioner: the domains note
// each other and one takes a colour of its own where it shares one. Here each domain couples only
// with the next ones (colours alternate); where the domains after the contact's are none, the kept
// layout is the one a fresh layout of the closed system makes, and the pass solves with its
// iterations and bits; elsewhere it holds every coupling all the same. Same bits at any team.
TEST(KernelSolve, ALaterPassHoldsTheContactsItClosesBetweenDomainsTheLayoutDidNotCouple) {
    struct CCase { const char* Name; int64_t From, To; bool OneColour, AsFresh; };
    const int64_t last = SolveDomainCount(6000) - 1;
    for (const CCase& c : {CCase{"one colour", last - 2, last, true, true}, CCase{"not noted", 0, 3, false, true},
                           CCase{"one colour, inside", 4, 6, true, false}}) {
        std::vector<double> bits[3];
        int64_t iterations[3] = {};
        const int threads[3] = {1, 3, 8};
        for (int k = 0; k < 3; ++k) {
            const VorexParallel::Testing::CScopedThreadCount count(threads[k]);
            CSolveReport report[2];
            std::vector<double> solution[2];
            for (const int kept : {0, 1}) {
                CKernelArrays s;
                BuildRandomBlockSystem(s, {6000, 3, false, 0.2, 91}, nullptr);
                UncoupleBeyond(s, 1);
                s.d_SolveTolerance = 1e-10;
                ASSERT_EQ(SolveKernelSystem(s).Status, ESolveStatus::Converged);
                const auto listed = s.m_SolveDomainNeighbours.begin() + c.From * kSolveDomainNeighbourSlots;
                ASSERT_EQ(std::count(listed, listed + s.m_SolveDomainNeighbourCount[c.From], c.To), 0) << c.Name;
                ASSERT_EQ(s.m_SolveDomainColour[c.From] == s.m_SolveDomainColour[c.To], c.OneColour) << c.Name;
                const int32_t p = OpenCouplingBetween(s, c.From, c.To);
                ASSERT_GE(p, 0) << c.Name;
                CloseCoupling(s, p, 0.5);
                s.d_SolveReuseRows = kept;
                report[kept] = SolveKernelSystem(s);
                ASSERT_EQ(report[kept].Status, ESolveStatus::Converged) << c.Name;
                ASSERT_EQ(s.d_LargestTeam, threads[k]) << c.Name << ": the solve's team did not form";
                EXPECT_EQ(report[kept].InnerEntries, report[kept].Entries) << c.Name << ", kept " << kept;
                EXPECT_LT(RelativeResidual(s), 1e-6) << c.Name;
                solution[kept] = Solution(s);
            }
            if (c.AsFresh) {
                EXPECT_EQ(report[1].Iterations, report[0].Iterations) << c.Name;
                EXPECT_EQ(solution[1], solution[0]) << c.Name;
            }
            iterations[k] = report[1].Iterations;
            bits[k] = solution[1];
        }
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(iterations[k], iterations[0]) << c.Name << ", " << threads[k] << " threads";
            EXPECT_EQ(bits[k], bits[0]) << c.Name << ", " << threads[k] << " threads";
        }
    }
}

// A later pass asked to solve near the rows its closed contacts changed (d_SolveLocal) solves those
// rows and a few layers around them first, then meets the bound over the whole system: its solution
// is the full solve's within the solver's error, its iterations over the whole system are fewer,
// and it gives the same bits at any team. A lattice, random couplings within four domains whose
// left-out entries the sweeps over the rows near the changes read across (their layers reach far),
// and a lattice with contacts closing all over it, whose rows near them are enough for the team to
// share (eight reduction blocks or more).
TEST(KernelSolve, ALaterPassSolvedNearItsChangesMeetsTheBoundOverTheWholeSystem) {
    struct CCase { CRandomSystemOptions Options; int64_t Reach; int Closed, Stride; int64_t FewestRows, MostRows; };
    for (const CCase& c : {CCase{{6000, 2, true, 0.3, 61}, 1000, 6, 1, 1, 1000},
                           CCase{{16000, 3, false, 0.2, 62}, 4, 6, 1, 1, 4000},
                           CCase{{20000, 2, true, 0.3, 63}, 1000, 100, 29, 8 * kReductionBlock, 5000}}) {
        std::vector<double> bits[3];
        int64_t iterations[3] = {}, near[3] = {};
        const int threads[3] = {1, 3, 8};
        for (int k = 0; k < 3; ++k) {
            const VorexParallel::Testing::CScopedThreadCount count(threads[k]);
            CSolveReport report[2];
            std::vector<double> solution[2];
            for (const int local : {0, 1}) {
                auto s = std::make_unique<CKernelArrays>();
                BuildRandomBlockSystem(*s, c.Options, nullptr);
                UncoupleBeyond(*s, c.Reach);
                s->d_SolveTolerance = 1e-14;
                const CSolveReport first = SolveKernelSystem(*s);
                ASSERT_EQ(first.Status, ESolveStatus::Converged);
                s->d_SolveStepReference = std::abs(first.InitialProduct);
                s->d_SolveStepEnergyReference = first.StartEnergy;
                // Contacts close from disk 3000 on, the first open one of every Stride-th disk's.
                int closed = 0;
                for (int32_t i = 3000; closed < c.Closed && i < s->d_DiskCount; i += c.Stride)
                    for (int32_t p = s->d_DiskPairStart[i]; p < s->d_DiskPairStart[i] + s->d_DiskPairCount[i]; ++p)
                        if (s->d_PairFlag[p] > 0) {
                            CloseCoupling(*s, p, 0.5);
                            ++closed;
                            if (c.Stride > 1 || closed == c.Closed) break;
                        }
                ASSERT_EQ(closed, c.Closed);
                s->d_SolveReuseRows = 1;
                s->d_SolveLocal = local;
                report[local] = SolveKernelSystem(*s);
                ASSERT_EQ(report[local].Status, ESolveStatus::Converged);
                ASSERT_EQ(s->d_LargestTeam, threads[k]) << "the solve's team did not form";
                EXPECT_EQ(s->d_SolveLocal, 0) << "the request holds for one solve";
                const double bound =
                    s->d_SolveTolerance * std::max(report[local].InitialProduct, s->d_SolveStepReference);
                EXPECT_LE(report[local].FinalProduct, bound) << "local " << local;
                EXPECT_LT(RelativeResidual(*s), 1e-6) << "local " << local;
                solution[local] = Solution(*s);
            }
            EXPECT_EQ(report[0].LocalRows, 0);
            EXPECT_GE(report[1].LocalRows, c.FewestRows);
            EXPECT_LT(report[1].LocalRows, c.MostRows) << "the rows near the closed contacts";
            EXPECT_GT(report[1].LocalIterations, 0);
            EXPECT_LT(report[1].Iterations, report[0].Iterations) << "fewer iterations over the whole system";
            ExpectVectorsNear(solution[1], solution[0], 1e-6);
            iterations[k] = report[1].Iterations;
            near[k] = report[1].LocalIterations;
            bits[k] = solution[1];
        }
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(iterations[k], iterations[0]) << c.Options.Seed << ", " << threads[k] << " threads";
            EXPECT_EQ(near[k], near[0]) << c.Options.Seed << ", " << threads[k] << " threads";
            EXPECT_EQ(bits[k], bits[0]) << c.Options.Seed << ", " << threads[k] << " threads";
        }
    }
}

// Empties every coupling the disks from `first` on hold, its pair and its mirror entry alike.
void UncoupleFrom(CKernelArrays& s, int32_t first) {
    for (int32_t i = first; i < s.d_DiskCount; ++i)
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p) {
            s.d_PairFlag[p] = 1;
            s.d_MirrorFlag[s.d_PairMirrorSlot[p]] = 1;
        }
}

// Empties every coupling between disks whose domains lie more than `reach` domains apart.
void UncoupleBeyond(CKernelArrays& s, int64_t reach) {
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p)
            if (std::abs(s.d_PairColumnDisk[p] / kSolveDomainDisks - i / kSolveDomainDisks) > reach) {
                s.d_PairFlag[p] = 1;
                s.d_MirrorFlag[s.d_PairMirrorSlot[p]] = 1;
            }
}

// Whether every domain listed all the domains its left-out entries reach (none past its slots).
bool LeftOutListsFit(const CKernelArrays& s) {
    for (int64_t d = 0; d < SolveDomainCount(s.d_DiskCount); ++d)
        if (s.m_SolveDomainLeftOutCount[d] > kSolveDomainNeighbourSlots) return false;
    return true;
}

// Each thread sweeps its own range of the domains, the ranges of about equal work, so they change
// with the team and with where the couplings lie; the order of the sweep and of every sum must not.
// A lattice needs two colours; random couplings between any two disks run out of colours and
// neighbour slots; a lattice coupled only in its first disks (a pile whose upper disks still fall)
// has its work in a few domains and nearly all domains in one colour; random couplings within four
// domains run out of colours but not of slots, so each domain's forward sweep waits for the few
// domains it reads across left-out couplings. The systems are large enough that the solve forms the
// teams this compares.
TEST(KernelSolve, SameBitsAtAnyTeam) {
    enum class ELeftOut { None, Listed, Unlisted };
    struct CCase { CRandomSystemOptions Options; int32_t CoupledDisks; int64_t Reach; ELeftOut LeftOut; };
    for (const CCase& c : {CCase{{9000, 3, true, 0.1, 17}, 9000, 1000, ELeftOut::None},
                           CCase{{6000, 3, false, 0.2, 18}, 6000, 1000, ELeftOut::Unlisted},
                           CCase{{9000, 3, true, 0.1, 19}, 1500, 1000, ELeftOut::None},
                           CCase{{6000, 3, false, 0.2, 20}, 6000, 4, ELeftOut::Listed}}) {
        const int threads[3] = {1, 3, 8};
        std::vector<double> results[3];
        int64_t iterations[3] = {};
        for (int k = 0; k < 3; ++k) {
            const VorexParallel::Testing::CScopedThreadCount count(threads[k]);
            CKernelArrays s;
            BuildRandomBlockSystem(s, c.Options, nullptr);
            UncoupleFrom(s, c.CoupledDisks);
            UncoupleBeyond(s, c.Reach);
            s.d_SolveTolerance = 0.0;
            const CSolveReport report = SolveKernelSystem(s);
            iterations[k] = report.Iterations;
            ASSERT_EQ(s.d_LargestTeam, threads[k]) << c.Options.Seed << ": the solve's team did not form";
            ASSERT_EQ(report.Entries > report.InnerEntries, c.LeftOut != ELeftOut::None) << c.Options.Seed;
            if (c.LeftOut != ELeftOut::None) {
                ASSERT_EQ(LeftOutListsFit(s), c.LeftOut == ELeftOut::Listed) << c.Options.Seed;
            }
            results[k] = Solution(s);
        }
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(iterations[0], iterations[k]) << c.Options.Seed << ", " << threads[k] << " threads";
            EXPECT_EQ(results[0], results[k]) << c.Options.Seed << ", " << threads[k] << " threads";
        }
    }
}

// Joins every other pair of lattice neighbours (disk 2m and 2m + 1 in one row) by a spring a
// thousand times as stiff as a disk's own block: the stiff pairs whose rigid and rolling motion
// a disk-by-disk sweep resolves slowly.
void StiffenPairs(CKernelArrays& s) {
    for (int32_t i = 0; i + 1 < s.d_DiskCount; i += 2)
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p) {
            if (s.d_PairColumnDisk[p] != i + 1 || s.d_PairFlag[p] > 0) continue;
            const double k = 1e2 * s.d_DiagUU[i];
            const int32_t q = s.d_PairMirrorSlot[p];
            for (double* b : {&s.d_PairBlockUU[p], &s.d_PairBlockVV[p], &s.d_MirrorBlockUU[q], &s.d_MirrorBlockVV[q]}) *b -= k;
            for (const int32_t d : {i, i + 1}) {
                s.d_DiagUU[d] += k;
                s.d_DiagVV[d] += k;
            }
        }
}

// The sweep over clusters of strongly coupled disks solves a system of stiff pairs in fewer
// iterations than the sweep disk by disk, to the same solution within the solver's error, and
// with the same bits at any team.
TEST(KernelSolve, StiffPairsSweptAsClustersSolveInFewerIterations) {
    std::vector<double> solutions[2];
    int64_t iterations[2] = {};
    for (const int32_t clusterDisks : {1, 4}) {
        const int threads[3] = {1, 3, 8};
        std::vector<double> bits[3];
        int64_t counts[3] = {};
        for (int k = 0; k < 3; ++k) {
            const VorexParallel::Testing::CScopedThreadCount count(threads[k]);
            CKernelArrays s;
            BuildRandomBlockSystem(s, {6400, 2, true, 0.0, 61}, nullptr);
            StiffenPairs(s);
            s.d_SolveClusterDisks = clusterDisks;
            s.d_SolveTolerance = 1e-14;
            const CSolveReport report = SolveKernelSystem(s);
            ASSERT_EQ(report.Status, ESolveStatus::Converged) << clusterDisks;
            ASSERT_EQ(s.d_LargestTeam, threads[k]) << "the solve's team did not form";
            EXPECT_EQ(s.m_SolveClustered, clusterDisks > 1);
            EXPECT_LT(RelativeResidual(s), 1e-6) << clusterDisks;
            counts[k] = report.Iterations;
            bits[k] = Solution(s);
        }
        for (int k = 1; k < 3; ++k) {
            EXPECT_EQ(counts[k], counts[0]) << clusterDisks << " disks a cluster, " << threads[k] << " threads";
            EXPECT_EQ(bits[k], bits[0]) << clusterDisks << " disks a cluster, " << threads[k] << " threads";
        }
        iterations[clusterDisks > 1] = counts[0];
        solutions[clusterDisks > 1] = bits[0];
    }
    EXPECT_LT(iterations[1], iterations[0] / 2) << iterations[0] << " iterations disk by disk, " << iterations[1] << " in clusters";
    ExpectVectorsNear(solutions[1], solutions[0], 2e-5);
}

// A later pass that closes a stiff contact between two disks of one domain, each a cluster of its
// own, lays out anew and sweeps the two as one cluster.
TEST(KernelSolve, ALaterPassTakesAStiffContactItClosesIntoACluster) {
    CKernelArrays s;
    BuildRandomBlockSystem(s, {400, 2, true, 0.3, 71}, nullptr);
    s.d_SolveClusterDisks = 4;
    s.d_SolveTolerance = 1e-10;
    ASSERT_EQ(SolveKernelSystem(s).Status, ESolveStatus::Converged);
    const auto alone = [&](int32_t disk) {
        const int32_t k = s.m_SolvePosition[disk];
        return !s.m_SolveClustered || s.m_SolveClusterSize[s.m_SolveClusterFirst[k]] == 1;
    };
    int32_t closed = -1;
    for (int32_t p = 0; p < s.d_PairCapacity && closed < 0; ++p) {
        const int32_t i = s.d_PairRowDisk[p], j = s.d_PairColumnDisk[p];
        if (s.d_PairFlag[p] > 0 && i >= 0 && j >= 0 && s.m_SolvePosition[i] / kSolveDomainDisks == s.m_SolvePosition[j] / kSolveDomainDisks && alone(i) && alone(j))
            closed = p;
    }
    ASSERT_GE(closed, 0);
    const int32_t i = s.d_PairRowDisk[closed], j = s.d_PairColumnDisk[closed];
    CloseCoupling(s, closed, 1e3 * std::max(s.d_DiagUU[i], s.d_DiagUU[j]));
    s.d_SolveReuseRows = 1;
    ASSERT_EQ(SolveKernelSystem(s).Status, ESolveStatus::Converged);
    ASSERT_TRUE(s.m_SolveClustered);
    EXPECT_EQ(s.m_SolveClusterFirst[s.m_SolvePosition[i]], s.m_SolveClusterFirst[s.m_SolvePosition[j]]);
    EXPECT_LT(RelativeResidual(s), 1e-6);
}

// Disks numbered without regard to where they lie (a lattice's sites numbered at random) are solved
// in domains that follow the lattice, each a compact patch: the preconditioner leaves no coupling
// out, the solve takes fewer iterations than in the disks' own order (with every disk at one place
// it keeps that order), and gives the same bits at any team.
TEST(KernelSolve, DisksNumberedAtRandomAreSolvedInCompactPatches) {
    struct CRun { CSolveReport Report; std::vector<double> Solution; int64_t WidestPatch = 0; };
    const auto run = [](bool placed, int threads) {
        const VorexParallel::Testing::CScopedThreadCount count(threads);
        auto s = std::make_unique<CKernelArrays>();
        BuildRandomBlockSystem(*s, {9216, 2, true, 0.1, 71, true}, nullptr);
        if (!placed) {
            std::fill(s->d_DiskX.begin(), s->d_DiskX.end(), 0.0);
            std::fill(s->d_DiskY.begin(), s->d_DiskY.end(), 0.0);
        }
        s->d_SolveTolerance = 1e-12;
        CRun r;
        r.Report = SolveKernelSystem(*s);
        EXPECT_EQ(r.Report.Status, ESolveStatus::Converged);
        EXPECT_LT(RelativeResidual(*s), 1e-5);
        r.Solution = Solution(*s);
        // The widest extent of a domain's disks across the lattice, in sites.
        for (int64_t d = 0; d < SolveDomainCount(s->d_DiskCount); ++d) {
            double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
            for (int64_t k = d * kSolveDomainDisks; k < std::min<int64_t>((d + 1) * kSolveDomainDisks, s->d_DiskCount); ++k) {
                const int32_t i = s->m_SolveOrder[static_cast<size_t>(k)];
                left = std::min(left, s->d_DiskX[i]), right = std::max(right, s->d_DiskX[i]);
                bottom = std::min(bottom, s->d_DiskY[i]), top = std::max(top, s->d_DiskY[i]);
            }
            r.WidestPatch = std::max(r.WidestPatch, static_cast<int64_t>(std::max(right - left, top - bottom)));
        }
        return r;
    };
    const CRun own = run(false, 1), placed = run(true, 1);
    EXPECT_GT(own.Report.Entries, own.Report.InnerEntries) << "the disks' own order runs out of colours";
    EXPECT_EQ(placed.Report.Entries, placed.Report.InnerEntries);
    EXPECT_LE(placed.WidestPatch, 40) << "of a lattice 96 sites wide";
    EXPECT_LT(placed.Report.Iterations, own.Report.Iterations);
    for (int threads : {3, 8}) {
        const CRun team = run(true, threads);
        EXPECT_EQ(team.Report.Iterations, placed.Report.Iterations) << threads << " threads";
        EXPECT_EQ(team.Solution, placed.Solution) << threads << " threads";
    }
}

// The domains whose backward results domain d's forward sweep reads: those of the columns of the
// left-out entries (after Inner) of its compact rows.
std::set<int32_t> DomainsReadAcrossLeftOut(const CKernelArrays& s, int64_t d) {
    std::set<int32_t> reached;
    for (int64_t i = d * kSolveDomainDisks; i < std::min<int64_t>((d + 1) * kSolveDomainDisks, s.d_DiskCount); ++i) {
        const CSolveRow& row = s.m_SolveRows[static_cast<size_t>(i)];
        for (int32_t k = row.Inner; k < row.Count; ++k)
            reached.insert(static_cast<int32_t>(s.m_SolveEntries[static_cast<size_t>(row.Start + k)].Column / kSolveDomainDisks));
    }
    return reached;
}

// Each domain lists every domain its forward sweep reads across left-out entries, each once, or
// says by its count that they did not fit; a fresh layout lists no other. A later pass that keeps
// the layout adds the domains its rebuilt rows reach, beyond the neighbours the layout noted.
TEST(KernelSolve, EachDomainListsTheDomainsItsLeftOutEntriesReach) {
    const auto check = [](const CKernelArrays& s, bool fresh, const char* what) {
        int64_t lists = 0, full = 0;
        for (int64_t d = 0; d < SolveDomainCount(s.d_DiskCount); ++d) {
            const std::set<int32_t> reached = DomainsReadAcrossLeftOut(s, d);
            const int32_t count = s.m_SolveDomainLeftOutCount[d];
            if (count > kSolveDomainNeighbourSlots) {
                ++full;
                EXPECT_EQ(count, kSolveDomainNeighbourSlots + 1) << what << ", domain " << d;
                if (fresh) {
                    EXPECT_GT(reached.size(), size_t{kSolveDomainNeighbourSlots}) << what << ", domain " << d;
                }
                continue;
            }
            const auto first = s.m_SolveDomainLeftOut.begin() + d * kSolveDomainNeighbourSlots;
            const std::set<int32_t> listed(first, first + count);
            EXPECT_EQ(listed.size(), size_t(count)) << what << ", domain " << d << ": a domain listed twice";
            EXPECT_TRUE(std::includes(listed.begin(), listed.end(), reached.begin(), reached.end()))
                << what << ", domain " << d;
            if (fresh) {
                EXPECT_EQ(listed, reached) << what << ", domain " << d;
            }
            lists += count > 0;
        }
        return std::pair{lists, full};
    };
    struct CCase { const char* Name; CRandomSystemOptions Options; int64_t Reach; bool Lists, Full; };
    for (const CCase& c : {CCase{"lattice", {3000, 2, true, 0.2, 61}, 1000, false, false},
                           CCase{"random", {6000, 3, false, 0.2, 62}, 1000, true, true},
                           CCase{"band", {3000, 3, false, 0.2, 63}, 4, true, false}}) {
        CKernelArrays s;
        BuildRandomBlockSystem(s, c.Options, nullptr);
        UncoupleBeyond(s, c.Reach);
        s.d_SolveIterationLimit = 1;
        SolveKernelSystem(s);
        const auto [lists, full] = check(s, true, c.Name);
        EXPECT_EQ(lists > 0, c.Lists) << c.Name;
        EXPECT_EQ(full > 0, c.Full) << c.Name;
    }

    // The band's later pass closes open couplings that reach eight domains away: their rows' domains
    // noted no such neighbour, so those entries are left out of the kept layout.
    CKernelArrays s;
    BuildRandomBlockSystem(s, {3000, 3, false, 0.2, 63}, nullptr);
    UncoupleBeyond(s, 4);
    s.d_SolveIterationLimit = 1;
    SolveKernelSystem(s);
    int closed = 0;
    for (int32_t i = 0; i < 256; ++i)
        for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p)
            if (s.d_PairFlag[p] > 0 && s.d_PairColumnDisk[p] / kSolveDomainDisks == 8 && closed < 3) {
                CloseCoupling(s, p, 0.5);
                ++closed;
            }
    ASSERT_GT(closed, 0);
    ASSERT_EQ(DomainsReadAcrossLeftOut(s, 0).count(8), 0u);
    s.d_SolveReuseRows = 1;
    SolveKernelSystem(s);
    ASSERT_EQ(DomainsReadAcrossLeftOut(s, 0).count(8), 1u);
    check(s, false, "later pass");
}

// Every domain is swept by exactly one thread of any team, in runs of consecutive domains (every
// colour in each) and in parts of each colour. Disks numbered by where they lie (a lattice, also one
// whose upper disks still fall) couple only nearby domains: there the runs' sweeps wait on other
// threads only near their ends, and the solve's team of eight takes them.
TEST(KernelSolve, EachThreadSweepsOneRunOfDomainsWhereTheCouplingsStayNearby) {
    struct CCase { CRandomSystemOptions Options; int32_t CoupledDisks; bool Runs; };
    for (const CCase& c : {CCase{{9000, 3, true, 0.1, 17}, 9000, true},
                           CCase{{9000, 3, true, 0.1, 19}, 1500, true},
                           CCase{{6000, 3, false, 0.2, 18}, 6000, false}}) {
        const VorexParallel::Testing::CScopedThreadCount count(8);
        CKernelArrays s;
        BuildRandomBlockSystem(s, c.Options, nullptr);
        UncoupleFrom(s, c.CoupledDisks);
        s.d_SolveIterationLimit = 1;
        SolveKernelSystem(s);
        ASSERT_EQ(s.d_LargestTeam, 8) << c.Options.Seed << ": the solve's team did not form";
        if (c.Runs) {
            EXPECT_TRUE(s.m_SolveRunShares) << c.Options.Seed;
        }
        const int64_t domains = SolveDomainCount(s.d_DiskCount);
        for (bool runs : {true, false})
            for (int team = 1; team <= 8; ++team) {
                std::vector<int> owner(static_cast<size_t>(domains), -1);
                for (int t = 0; t < team; ++t) {
                    int64_t lowest = domains, highest = -1, swept = 0;
                    const auto share =
                        runs ? SolveDetail::RunOfThread(s, t, team) : SolveDetail::ColourPartsOfThread(s, t, team);
                    share.ForAll([&](int64_t d) {
                        EXPECT_EQ(owner[d], -1) << c.Options.Seed << ": domain " << d << " twice, team " << team;
                        owner[d] = t;
                        lowest = std::min(lowest, d);
                        highest = std::max(highest, d);
                        ++swept;
                    });
                    if (runs && swept > 0) {
                        EXPECT_EQ(highest - lowest + 1, swept) << c.Options.Seed << ": thread " << t << " of " << team;
                    }
                }
                EXPECT_EQ(std::count(owner.begin(), owner.end(), -1), 0) << c.Options.Seed << ", team " << team;
            }
    }
}

}  // namespace
}  // namespace DiskDDASolver
