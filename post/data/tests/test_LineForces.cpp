// Forces of the loaded frame on fixed lines, movable lines and cutting lines, against closed
// forms, and the same at one thread and eight.
#include "DiskFileWriters.h"
#include "LineForces.h"
#include "ScopedThreadCount.h"
#include "SelectionFixture.h"
#include "LineForcesFixture.h"

#include <cmath>
#include <fstream>

namespace
{

TEST_F(LineForces, ADiskOnTheMiddleOfAFixedLinePressesWithTwiceTheSmallerModulus)
{
    AddDisk(1, 0.09, kR); // overlap 0.01 with the line y = 0
    AddFixedLine(0, 0, 2, 0);
    AddFixedLine(5, 5, 6, 5); // touched by no disk
    frame.fixedLineContacts = {FixedLineContact{0, 0, 1, kR}};
    OpenAndSelectAllDisks();
    const LineForce f = ComputeFixedLineForce(model.Values());
    const double kn = 2 * std::min(kDiskE, kLineE);
    EXPECT_NEAR(LineForceValue(f, 0), kn * 0.01, 1e-6);
    EXPECT_NEAR(f.Ny, -kn * 0.01, 1e-6);
    EXPECT_DOUBLE_EQ(f.Nx, 0);
    EXPECT_EQ(f.Tx, 0);
    // The line unselected: nothing.
    ElementSelectionParameters clear;
    clear.Mode = ElementSelectionMode::Clear;
    model.SelectElements(ElementKind::FixedLine, clear);
    model.SelectFixedLinesInRectangle(4, 4, 7, 6, true);
    EXPECT_EQ(LineForceValue(ComputeFixedLineForce(model.Values()), 0), 0);
}

TEST_F(LineForces, AnInsideContactAndTheSharedEndOfASecondLineGiveOneForce)
{
    AddDisk(1.97, 0.05, kR);
    AddFixedLine(0, 0, 2, 0);
    AddFixedLine(2, 0, 2, -2); // its first end is shared; the disk reaches it
    frame.fixedLineContacts = {FixedLineContact{0, 0, 1, kR}, FixedLineContact{0, 1, 1, kR}};
    OpenAndSelectAllDisks();
    const LineForce f = ComputeFixedLineForce(model.Values());
    const double kn = 2 * kLineE;
    EXPECT_NEAR(f.Ny, -kn * 0.05, 1e-6);
    EXPECT_NEAR(f.Nx, 0, 1e-9);
}

TEST_F(LineForces, FixedLineFrictionModes)
{
    AddDisk(1, 0.09, kR);
    AddFixedLine(0, 0, 2, 0);
    frame.fixedLineContacts = {FixedLineContact{0, 0, 2, kR, 1e-4, 0.3, -0.4}};
    OpenAndSelectAllDisks();
    const double kn = 2 * kLineE, f = kn * 0.01, mu = std::sqrt(0.2 * 0.5);
    // Mode 2, sticking: ks times the shear displacement along (-ny, nx) = (-1, 0).
    LineForce sticking = ComputeFixedLineForce(model.Values());
    EXPECT_NEAR(sticking.Tx, -0.4 * kn * 1e-4, 1e-6);
    EXPECT_NEAR(sticking.Ty, 0, 1e-9);
    // Mode 3, sliding: against the slide direction of the record, mu times the normal force.
    model.Frame().PFLContacts[0].ContactInt = 3;
    const LineForce sliding = ComputeFixedLineForce(model.Values());
    EXPECT_NEAR(sliding.Tx, -mu * f * 0.3, 1e-6);
    EXPECT_NEAR(sliding.Ty, mu * f * 0.4, 1e-6);
    EXPECT_NEAR(LineForceValue(sliding, 6), sliding.Nx + sliding.Tx, 1e-9);
    model.Frame().PFLContacts[0].ContactInt = 1;
    EXPECT_EQ(ComputeFixedLineForce(model.Values()).Tx, 0);
}

TEST_F(LineForces, MovableLineFrictionOnlyWhileSlidingFasterThanTheThreshold)
{
    AddDisk(1, 0.09, kR);
    AddMovableLine(0, 0, 2, 0);
    frame.movableLineContacts = {{0, 0, kR}};
    OpenAndSelectAllDisks();
    const double kn = kLineE + kDiskE, f = kn * 0.01, mu = std::sqrt(0.2 * 0.5);
    struct Case
    {
        double diskVx, lineVx, tx;
    } cases[] = {
        {5e-7, 0, 0},          // within 1e-6: no friction
        {1e-3, 0, mu * f},     // s = -(vx - vc) < 0: friction along +x
        {0, 1e-3, -mu * f},    // the line moves instead
        {2e-3, 2e-3 - 5e-7, 0} // relative speed within the threshold
    };
    for (const Case& c : cases)
    {
        model.Header().Disks[0].VelocityX = c.diskVx;
        model.Header().MovableLines[0].VelocityValues.End1VelocityX = c.lineVx;
        model.Header().MovableLines[0].VelocityValues.End2VelocityX = c.lineVx;
        const LineForce force = ComputeMovableLineForce(model.Values());
        EXPECT_NEAR(force.Ny, -f, 1e-3);
        EXPECT_NEAR(force.Tx, c.tx, 1e-3) << c.diskVx << " " << c.lineVx;
    }
}


TEST_F(CuttingLineForces, ABondEntersWithTheOrientationOfTheLinesNormal)
{
    OpenBondedPair("0.5 -1 0.5 1"); // normal (1, 0): u' = u = (1, 0)
    CuttingLineForce f = ComputeCuttingLineForce(model.Values());
    EXPECT_DOUBLE_EQ(f.Fx, 10);
    EXPECT_DOUBLE_EQ(f.Fy, 30);
    EXPECT_DOUBLE_EQ(CuttingLineForceValue(model.Values(), f, 0), 10);
    EXPECT_DOUBLE_EQ(CuttingLineForceValue(model.Values(), f, 1), 30);
    // One disk unselected: nothing.
    model.SelectDiskAtPoint(1, 0, false);
    f = ComputeCuttingLineForce(model.Values());
    EXPECT_EQ(f.Fx, 0);
    EXPECT_EQ(f.Fy, 0);
}

TEST_F(CuttingLineForces, ReversedLineAndTwoLines)
{
    OpenBondedPair("0.5 1 0.5 -1\n;\n0.3 -1 0.3 1\n"); // normals (-1, 0) and (1, 0)
    const CuttingLineForce f = ComputeCuttingLineForce(model.Values());
    // First line: u' = (-1, 0): F = 10·(-1, 0) + 30·(0, -1); second: 10·(1, 0) + 30·(0, 1).
    EXPECT_DOUBLE_EQ(f.Fx, 0);
    EXPECT_DOUBLE_EQ(f.Fy, 0);
    // A third line crossed: each crossing adds once.
    const auto path = files.Write("d.CutL2", {'0', '.', '7', ' ', '-', '1', ' ', '0', '.', '7', ' ', '1'});
    model.ImportCuttingLines(path.string());
    const CuttingLineForce g = ComputeCuttingLineForce(model.Values());
    EXPECT_DOUBLE_EQ(g.Fx, 10);
    EXPECT_DOUBLE_EQ(g.Fy, 30);
}

TEST_F(CuttingLineForces, ContactsInTensionCountUpToTheCohesionLimitOnly)
{
    header.disks.clear();
    AddDisk(0, 0, 0.5);
    AddDisk(1, 0, 0.5);
    header.disks[0].cohesion = header.disks[1].cohesion = 1e6;
    // Reference distance 0.999: in tension by 0.001. kn = 2·E·sqrt(r·r)/(2r) = E.
    frame.particleContacts = {{0, 1, 2, 0, 0.999, 0, 0, 0, 0, 0, 0}};
    OpenAndSelectAllDisks();
    model.ImportCuttingLines(
        files.Write("c.CutL2", {'0', '.', '5', ' ', '-', '1', ' ', '0', '.', '5', ' ', '1'}).string());
    const double fc = kDiskE * 0.001; // 1e7, above the limit (1e6 + 1e6)·0.5 = 1e6
    EXPECT_EQ(ComputeCuttingLineForce(model.Values()).Fx, 0);
    model.Header().Disks[0].Cohesion = model.Header().Disks[1].Cohesion = 2e7;
    EXPECT_NEAR(ComputeCuttingLineForce(model.Values()).Fx, fc, 1e-3);
    model.Frame().PPContacts[0].ContactValues2[1] = 1; // a contact whose bond part broke: no tension
    EXPECT_EQ(ComputeCuttingLineForce(model.Values()).Fx, 0);
    // In compression with sticking friction: the normal part and ks times the shear displacement.
    model.Frame().PPContacts[0].ContactValues = {1.001, 1e-5, 0, 0};
    const CuttingLineForce f = ComputeCuttingLineForce(model.Values());
    EXPECT_NEAR(f.Fx, -kDiskE * 0.001, 1e-3);
    EXPECT_NEAR(f.Fy, 0.4 * kDiskE * 1e-5, 1e-6);
}

TEST_F(LineForces, SumsAreTheSameAtOneAndEightThreads)
{
    header = ProcessFileTest::MakeSampleHeader(3000, ProcessFileTest::AllQuantities());
    frame = ProcessFileTest::MakeSampleFrame(header, 1);
    OpenAndSelectAllDisks();
    model.ImportCuttingLines(files.Write("c.CutL2", {'1', '0', ' ', '-', '5', ' ', '1', '0', ' ', '5'}).string());
    auto all = [&] {
        const LineForce a = ComputeFixedLineForce(model.Values()), b = ComputeMovableLineForce(model.Values());
        const CuttingLineForce c = ComputeCuttingLineForce(model.Values());
        return std::vector<double>{a.Nx, a.Ny, a.Tx, a.Ty, b.Nx, b.Ny, b.Tx, b.Ty, c.Fx, c.Fy};
    };
    std::vector<double> one, eight;
    EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(1, [&] { one = all(); }), 1);
    EXPECT_EQ(VorexParallel::Testing::LargestTeamAt(8, [&] { eight = all(); }), 8) << "the sums' team did not form";
    EXPECT_EQ(one, eight);
}
} // namespace
