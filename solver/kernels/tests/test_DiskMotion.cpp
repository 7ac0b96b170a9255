// Disk motion after the solve, and a whole kernel step loop: free fall against the exact solution.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "DiskMotion.h"
#include "HostKernelTransfers.h"
#include "KernelAssembly.h"
#include "KernelGrid.h"
#include "KernelParallel.h"
#include "KernelSolve.h"
#include "StepStages.h"
#include "KernelTestSystems.h"
#include "ScopedThreadCount.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver {
namespace {

// Written out by hand, so masses and quarter turns here carry its rounding: cos(kPi / 2) comes out
// near 6e-17 and not as 0.
constexpr double kPi = 3.141592653589793;

// Host side of a task of free disks under gravity, built as the solver builds its arrays.
struct CFallingDisks {
    // The members' order matters to the constructor: N is initialized before the arrays that are
    // filled or sized from it.
    int32_t N;
    double TimeStep;
    std::vector<double> x, y, radius, vx, vy, omega, nx, ny, mass, zeros, massTerm, inertiaTerm;
    std::vector<int64_t> listed, cells;
    std::vector<int32_t> sides, intZeros;
    std::vector<double> kuu, kvv, krr, fu, fv;

    // Puts disk i at x = 1 + 2i, y = 50, at rest, and works out its mass and its constant equation
    // terms by hand. The radii and densities must have equal lengths, since N comes from the radii
    // alone.
    CFallingDisks(const std::vector<double>& radii, const std::vector<double>& densities, double gravityY,
                  double dt)
        : N(static_cast<int32_t>(radii.size())), TimeStep(dt) {
        for (int32_t i = 0; i < N; ++i) {
            x.push_back(1.0 + 2.0 * i);
            y.push_back(50.0);
            radius.push_back(radii[i]);
            mass.push_back(densities[i] * kPi * radii[i] * radii[i]);
            // The term is 2m/dt and the diagonal below is 2m/dt². With an inertia load of
            // (2m/dt)·v, solving (2m/dt²)·d = m·g + (2m/dt)·v gives d = v·dt + g·dt²/2. That is
            // the exact motion under constant acceleration, so the fall can be checked down to
            // rounding.
            massTerm.push_back((mass[i] + mass[i]) / dt);
            // This is 2I/dt with I = m·r²/2, the inertia of a solid disk about its centre.
            inertiaTerm.push_back(massTerm[i] * 0.5 * radii[i] * radii[i]);
            kuu.push_back(massTerm[i] / dt);
            kvv.push_back(massTerm[i] / dt);
            krr.push_back(inertiaTerm[i] / dt);
            fu.push_back(0.0);
            // Gravity enters as a constant load along y only, so x and the rotation have no load
            // at all.
            fv.push_back(mass[i] * gravityY);
        }
        // Every array gets length N, also those that stay zero, because the transfer refuses host
        // arrays that are too short.
        vx = vy = omega = nx = ny = zeros = std::vector<double>(N, 0.0);
        listed = cells = std::vector<int64_t>(N, -1);
        sides = intZeros = std::vector<int32_t>(N, 0);
    }

    CHostInitialData View() const {
        // The groups are filled by position, so the order must follow the fields of the host
        // structures. The eight zero arrays between the mass and the mass term are disk properties
        // that free disks do not need.
        CHostInitialData h;
        h.Disks = {x,     y,     radius, vx,    vy,    omega, nx,       ny,          listed, cells, mass,
                   zeros, zeros, zeros,  zeros, zeros, zeros, zeros,    zeros,       massTerm, inertiaTerm,
                   sides};
        // Zero starts and zero counts for every disk mean no bonds; the contacts and cracks below
        // are emptied in the same way.
        h.Bonds.DiskBondStart = h.Bonds.DiskBondCount = intZeros;
        h.Contacts.DiskContactStart = h.Contacts.DiskContactCount = intZeros;
        h.Contacts.DiskContactCountSaved = h.Contacts.DiskContactCapacity = intZeros;
        // The order is UU, UV, UR, VV, VR, RR and then the three loads. The off-diagonal terms are
        // zero, so the three unknowns of a disk do not couple.
        h.ConstantTerms = {kuu, zeros, zeros, kvv, zeros, krr, fu, fv, zeros};
        h.Cracks.DiskCrackStart = h.Cracks.DiskCrackCount = intZeros;
        return h;
    }

    CKernelSizes Sizes(int32_t level) const {
        CKernelSizes z;
        z.DiskCount = N;
        z.GridOriginX = 0.0;
        z.GridOriginY = 0.0;
        z.GridCellSize = 4.0;
        // The outermost rows and columns are a border. For two disks, 6 columns leave 4 interior
        // ones of size 4, and 20 rows leave 18, which is room for the fall from 50 to about 45.
        z.GridColumns = 2 * N + 2;
        z.GridRows = 20;
        z.GridCellCount = z.GridRows * z.GridColumns;
        z.SolverTolerance = 0.0;
        z.RedetectDistance = 0.01;
        z.TimeStep = TimeStep;
        z.DynamicLevel = level;
        z.StopMode = 2;
        return z;
    }
};

// One time step as the solver runs it, with no host step terms.
CSolveReport Step(CKernelArrays& s, const CHostEquationTerms& stepTerms) {
    // Each stage works on what the one before left in s: the host terms are added to the assembled
    // system, the solve finds the increments, and the motion turns them into the positions and
    // velocities the next call starts from.
    AssembleStepSystem({s});
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a report.
    EXPECT_TRUE(SendEquationDataToDevice(s, stepTerms));
    AddDiskEquationData(s);
    const CSolveReport report = SolveKernelSystem(s);
    UpdateDiskPositions(s);
    return report;
}

struct CFallCase {
    double Radius, Density;
};

class FreeFall : public ::testing::TestWithParam<CFallCase> {};

// Covers one second of fall: y goes from 50 to 45.095 and the velocity to -9.81. The mass cancels
// out of the exact solution, so both disks must reach the same values whatever their radius and
// density.
TEST_P(FreeFall, ThousandStepsFollowTheExactParabola) {
    const double g = 9.81, dt = 1e-3;
    // Disk 0 has the case's radius and density; disk 1 a very different one, solved together.
    CFallingDisks host({GetParam().Radius, 0.37}, {GetParam().Density, 2650.0}, -g, dt);
    CKernelArrays s;
    ASSERT_TRUE(AllocateKernelArrays(s, host.Sizes(2)));
    ASSERT_TRUE(SendInitialDataToDevice(s, host.View()));
    BuildKernelGrid(s);
    // Gravity already sits in the constant terms, so the terms sent in each step are all zero.
    // They must still hold one entry per disk.
    const CHostEquationTerms none{host.zeros, host.zeros, host.zeros, host.zeros, host.zeros,
                                  host.zeros, host.zeros, host.zeros, host.zeros};
    for (int step = 1; step <= 1000; ++step) {
        const CSolveReport report = Step(s, none);
        ASSERT_EQ(report.Status, ESolveStatus::Converged) << "step " << step;
        // Free disks give a block-diagonal system: one iteration solves it exactly.
        ASSERT_LE(report.Iterations, 2) << "step " << step << " rho " << report.InitialProduct << " -> "
                                        << report.FinalProduct;
    }
    // The eight arrays come back in the order x, y, radius, the two velocities, angular velocity
    // and the joint normal, so index 1 is y and index 4 the vertical velocity.
    std::vector<std::vector<double>> d(8, std::vector<double>(2));
    std::vector<int64_t> cells(2);
    ASSERT_TRUE(GetDiskUpdateDataFromDevice(s, {d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], cells}));
    const double t = 1000 * dt;
    const double yExact = 50.0 - 0.5 * g * t * t;
    const double vExact = -g * t;
    for (int i = 0; i < 2; ++i) {
        // The tolerance is relative, about 4.5e-9 here, and has to cover the rounding gathered
        // over 1000 steps.
        EXPECT_NEAR(d[1][i], yExact, 1e-10 * std::abs(yExact)) << "disk " << i;
        EXPECT_NEAR(d[4][i], vExact, 1e-10 * std::abs(vExact)) << "disk " << i;
        // Compared exactly: without a load or a starting velocity along x the increments are 0,
        // not merely small.
        EXPECT_EQ(d[0][i], host.x[i]);
        EXPECT_EQ(d[3][i], 0.0);
        EXPECT_EQ(d[5][i], 0.0);
    }
    // The fall passed the re-detection distance, so the cells follow the centres.
    EXPECT_EQ(cells[0], KernelCellOfPoint(s, d[0][0], d[1][0]));
    EXPECT_EQ(s.d_EscapedDiskCount, 0);
}

// The case's mass runs from about 3e-8 to about 1e5 beside a second disk of about 1140, so the
// shared solve meets blocks of very different size. The last argument names the cases case0 to
// case4.
INSTANTIATE_TEST_SUITE_P(Kernels, FreeFall,
                         ::testing::Values(CFallCase{0.01, 2650.0}, CFallCase{1e-4, 1.0}, CFallCase{2.0, 7800.0},
                                           CFallCase{0.5, 1e-3}, CFallCase{0.05, 1e6}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DiskMotion, PrescribedVelocityMovesTheDiskAtThatVelocityAgainstGravity) {
    const double dt = 1e-3;
    CFallingDisks host({0.2, 0.2}, {2650.0, 2650.0}, -9.81, dt);
    CKernelArrays s;
    CKernelSizes z = host.Sizes(3);
    // Has to be set before the allocation, which takes its array sizes from z, and has to match
    // the single entry of the index list below.
    z.BoundaryDiskCount = 1;
    ASSERT_TRUE(AllocateKernelArrays(s, z));
    CHostInitialData initial = host.View();
    const std::vector<int32_t> boundary = {1};
    initial.BoundaryDiskIndex = boundary;
    ASSERT_TRUE(SendInitialDataToDevice(s, initial));
    BuildKernelGrid(s);
    const CHostEquationTerms none{host.zeros, host.zeros, host.zeros, host.zeros, host.zeros,
                                  host.zeros, host.zeros, host.zeros, host.zeros};
    const std::vector<double> vx = {0.5}, vy = {0.25};
    for (int step = 0; step < 100; ++step) {
        // One value per prescribed disk, in the order of the boundary index list, so entry 0
        // belongs to disk 1.
        ASSERT_TRUE(SendBoundaryDiskValuesToDevice(s, vx, vy));
        ASSERT_EQ(Step(s, none).Status, ESolveStatus::Converged);
    }
    // The prescribed disk's step starts from the prescribed velocity, so gravity only adds g·dt
    // to its end-of-step velocity; over 100 steps it moves 100·(v·dt + g·dt²/2).
    EXPECT_NEAR(s.d_DiskX[1], host.x[1] + 100 * 0.5 * dt, 1e-12);
    // In numbers, 100·(0.00025 - 0.000004905) lifts the disk by 0.0245095 against gravity, and the
    // velocity checked next is 0.25 - 0.00981 = 0.24019. It does not build up over the steps.
    EXPECT_NEAR(s.d_DiskY[1], 50.0 + 100 * (0.25 * dt - 0.5 * 9.81 * dt * dt), 1e-12);
    EXPECT_NEAR(s.d_DiskVelocityY[1], 0.25 - 9.81 * dt, 1e-12);
    // Disk 0 is not prescribed and gathers gravity over all 100 steps, to -0.981.
    EXPECT_NEAR(s.d_DiskVelocityY[0], -9.81 * 100 * dt, 1e-12);
}

// Three disks whose increments are written by hand in place of a solve, so that
// UpdateDiskPositions can be tested alone. The time step is 0.5 and the grid has 6 by 6 cells.
class DiskMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        CKernelSizes z = Testing::MakeSizes(3, 3, 0.5);
        z.GridRows = 6;
        z.GridColumns = 6;
        z.GridCellCount = 36;
        z.RedetectDistance = 0.5;
        z.StopMode = 2;
        z.MicroCrackCapacity = 2;
        ASSERT_TRUE(AllocateKernelArrays(s, z));
        for (int32_t i = 0; i < 3; ++i) {
            // Positions and most increments are exact binary fractions, which lets the tests
            // compare sums with EXPECT_EQ.
            s.d_DiskX[i] = 1.25 + i;
            s.d_DiskY[i] = 1.25;
            s.d_DiskVelocityX[i] = 1.0;
            s.d_DiskVelocityY[i] = -1.0;
            s.d_DiskAngularVelocity[i] = 0.5;
            s.d_DiskJointNormalX[i] = 1.0;
            // The grid has cells 0 to 35, so 77 can only be a value that the motion left alone.
            s.d_DiskCellIndex[i] = 77;
        }
        // The squared increments are 0.25, 0.125 and 9, so disk 2 gives the largest. Disk 0 moves
        // exactly the re-detection distance.
        s.d_DiskDisplacementX = {0.5, 0.25, 0.0};
        s.d_DiskDisplacementY = {0.0, 0.25, -3.0};
        s.d_DiskRotation = {kPi / 2, 0.0, 0.0};
        // Cleared so that a 1 after the update comes from the motion itself.
        s.d_RedetectFlag = 0;
    }

    CKernelArrays s;
};

TEST_F(DiskMotionTest, LevelZeroOnlyReportsTheLargestIncrement) {
    s.d_DynamicLevel = 0;
    UpdateDiskPositions(s);
    // The value is squared and so has no sign: disk 2 moves by -3 and gives 9.
    EXPECT_EQ(s.d_MaxDisplacementIncrementSquared, 9.0);
    EXPECT_EQ(s.d_DiskX[0], 1.25);
    EXPECT_EQ(s.d_DiskVelocityX[0], 1.0);
    EXPECT_EQ(s.d_RedetectFlag, 0);
    EXPECT_EQ(s.d_DiskCellIndex[0], 77);
}

// Positions take the increments, 1.25 + 0.5 = 1.75 and 1.25 - 3 = -1.75, while the velocities keep
// their starting values.
TEST_F(DiskMotionTest, LevelOneMovesButKeepsVelocities) {
    s.d_DynamicLevel = 1;
    UpdateDiskPositions(s);
    EXPECT_EQ(s.d_DiskX[0], 1.75);
    EXPECT_EQ(s.d_DiskY[2], -1.75);
    EXPECT_EQ(s.d_DiskVelocityX[0], 1.0);
    EXPECT_EQ(s.d_DiskAngularVelocity[0], 0.5);
}

TEST_F(DiskMotionTest, DynamicLevelsLeaveWithTwiceTheMeanVelocityMinusTheStart) {
    s.d_DynamicLevel = 4;
    UpdateDiskPositions(s);
    // The end velocity is 2·d/dt - v. Disk 0 gets 2·0.5/0.5 - 1 = 1, and disk 2 gets -12 + 1 = -11
    // along y.
    EXPECT_EQ(s.d_DiskVelocityX[0], 2.0 * 0.5 / 0.5 - 1.0);
    EXPECT_EQ(s.d_DiskVelocityY[2], 2.0 * -3.0 / 0.5 + 1.0);
    EXPECT_EQ(s.d_DiskAngularVelocity[0], 2.0 * (kPi / 2) / 0.5 - 0.5);
}

// The distance is summed over the steps and compared squared, with a strict "more than". Disk 0
// reaches 0.25 in the first step without a trigger and passes it only with the extra 1e-9 of the
// third.
TEST_F(DiskMotionTest, RedetectionNeedsMoreThanTheDistanceAndRefreshesCells) {
    s.d_DynamicLevel = 2;
    // Without this, disk 2's move of 3 would trigger the re-detection at once.
    s.d_DiskDisplacementY[2] = 0.0;  // disk 0 moves exactly the re-detection distance 0.5
    UpdateDiskPositions(s);
    EXPECT_EQ(s.d_RedetectFlag, 0);
    EXPECT_EQ(s.d_DiskCellIndex[0], 77);
    EXPECT_EQ(s.d_DiskAccumulatedX[0], 0.5);
    s.d_DiskDisplacementX = {0.0, 0.0, 0.0};
    s.d_DiskDisplacementY = {0.0, 0.0, 0.125};
    UpdateDiskPositions(s);  // disk 1: 0.25² + 0.25² + 0 = 0.125 < 0.25; disk 0 still at 0.5
    EXPECT_EQ(s.d_RedetectFlag, 0);
    s.d_DiskDisplacementX = {1e-9, 0.0, 0.0};
    UpdateDiskPositions(s);
    EXPECT_EQ(s.d_RedetectFlag, 1);
    EXPECT_EQ(s.d_DiskCellIndex[0], KernelCellOfPoint(s, s.d_DiskX[0], s.d_DiskY[0]));
    // One disk past the distance refreshes the cells of all disks, also of disk 1, which did not
    // move in this step. The border shifts each index by one: x = 2.5 gives column 3 and y = 1.5
    // gives row 2.
    EXPECT_EQ(s.d_DiskCellIndex[1], 2 * 6 + 3);  // (2.5, 1.5) in cells of size 1
}

TEST_F(DiskMotionTest, EscapedDisksAreClampedAndCounted) {
    s.d_DynamicLevel = 2;
    s.d_DiskDisplacementX = {-5.0, 0.0, 40.0};
    UpdateDiskPositions(s);
    ASSERT_EQ(s.d_RedetectFlag, 1);
    // Disk 2 is outside in both x and y but counts once.
    EXPECT_EQ(s.d_EscapedDiskCount, 2);
    EXPECT_EQ(s.d_DiskCellIndex[0], 2 * 6 + 1);  // (-3.75, 1.25): first interior column, row 2
    EXPECT_EQ(s.d_DiskCellIndex[2], 1 * 6 + 4);  // (43.25, -1.75): last interior column, first row
}

// Disk 0's normal (1, 0) makes a quarter turn to (0, 1). Side 10 is the edge of the rule: disk 1
// turns by a whole radian and its normal stays exactly as it was.
TEST_F(DiskMotionTest, JointNormalsTurnOnlyBeyondSideTen) {
    s.d_DynamicLevel = 2;
    s.d_DiskJointSide[0] = 11;
    UpdateDiskPositions(s);
    EXPECT_NEAR(s.d_DiskJointNormalX[0], 0.0, 1e-15);
    EXPECT_NEAR(s.d_DiskJointNormalY[0], 1.0, 1e-15);
    s.d_DiskRotation = {0.0, 1.0, 0.0};
    s.d_DiskJointSide[1] = 10;
    UpdateDiskPositions(s);
    EXPECT_EQ(s.d_DiskJointNormalX[1], 1.0);
}

// The offset (1, 0) turns to (0, 1), giving (1.25, 2.25), and the move of 0.5 makes it (1.75,
// 2.25). Turning about the centre already moved would give (2.25, 1.75), so the order of turn and
// move matters.
TEST_F(DiskMotionTest, CrackCopiesTurnAboutTheOldCentreAndFollowTheDisk) {
    s.d_DynamicLevel = 2;
    s.d_DiskCrackStart[0] = 0;
    s.d_DiskCrackCount[0] = 1;
    s.d_CrackX1[0] = 2.25;  // one unit right of the centre (1.25, 1.25)
    s.d_CrackY1[0] = 1.25;
    s.d_CrackX2[0] = 1.25;  // one unit above
    s.d_CrackY2[0] = 2.25;
    // Slot 1 lies just past disk 0's range, which starts at 0 and holds one crack.
    s.d_CrackX1[1] = 9.0;   // another disk's copy stays
    UpdateDiskPositions(s);      // disk 0: dx 0.5, quarter turn
    EXPECT_NEAR(s.d_CrackX1[0], 1.75, 1e-15);
    EXPECT_NEAR(s.d_CrackY1[0], 2.25, 1e-15);
    EXPECT_NEAR(s.d_CrackX2[0], 0.75, 1e-15);
    EXPECT_NEAR(s.d_CrackY2[0], 1.25, 1e-15);
    EXPECT_EQ(s.d_CrackX1[1], 9.0);
}

// The maximum over no disks must be 0 and not a leftover or starting value.
TEST(DiskMotion, NoDisksGiveZeroLargestIncrement) {
    CKernelArrays s;
    CKernelSizes z = Testing::MakeSizes(0, 0);
    z.StopMode = 2;
    ASSERT_TRUE(AllocateKernelArrays(s, z));
    UpdateDiskPositions(s);
    EXPECT_EQ(s.d_MaxDisplacementIncrementSquared, 0.0);
}

// The comparison has no tolerance, so no sum may depend on how the loops are split among threads.
// Three steps let a difference in one step carry into the next.
TEST(DiskMotion, CoupledStepsGiveTheSameBitsAtOneAndEightThreads) {
    std::vector<double> x[2], vy[2];
    for (int k = 0; k < 2; ++k) {
        const int threads = k == 0 ? 1 : 8;
        // Has to live until the end of the loop body, so that the build, the solves and the motion
        // all run at this count.
        const VorexParallel::Testing::CScopedThreadCount count(threads);
        CKernelArrays s;
        Testing::BuildRandomBlockSystem(s, {4000, 2, true, 0.1, 5}, nullptr);
        // Large enough that the solve and the motion's loops form the team this compares: the
        // motion's loops ask for it, the solve records the team that formed.
        ASSERT_EQ(TeamForItems(s.d_DiskCount), threads);
        s.d_SolveTolerance = 0.0;
        s.d_StopMode = 2;
        for (int step = 0; step < 3; ++step) {
            ASSERT_EQ(SolveKernelSystem(s).Status, ESolveStatus::Converged);
            ASSERT_EQ(s.d_LargestTeam, threads) << "the solve's team did not form";
            UpdateDiskPositions(s);
            InitializeDiskBlocksKernel(s);  // new inertia loads from the new velocities
        }
        x[k] = s.d_DiskX;
        vy[k] = s.d_DiskVelocityY;
        // Appended so that the maximum taken across the team is compared along with the positions.
        x[k].push_back(s.d_MaxDisplacementIncrementSquared);
    }
    EXPECT_EQ(x[0], x[1]);
    EXPECT_EQ(vy[0], vy[1]);
}

}  // namespace
}  // namespace DiskDDASolver
