// The end state written back into the task records and the model file made from them.
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"
#include "ProcessTestSupport.h"
#include "TaskModelUpdate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace DiskDDASolver::Testing
{
namespace
{

// The small model with task records that the preparation would have turned into the fixture's
// working values, and one disk of each constraint kind.
class TaskModelUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The model is built first, because the lines below overwrite parts of it and index into
        // disks and lines it has created.
        BuildSmallModel(f);
        f.Task.TaskFixedLines.resize(2);
        f.Task.TaskMovableLines.resize(1);
        f.Task.TaskDisks[0].DiskFixedLineContacts.resize(3); // replaced by the solver's lists
        // Five default bonds stand in disk 1's record beforehand, so the later check for exactly
        // one bond shows that the list is replaced and not appended to.
        f.Task.TaskDisks[1].Bonds.resize(5);
        // Moved after the build, so disk 1's current position differs from the one it was built
        // with, and the check on X can pass only if the working array is written back.
        f.DiskX[1] += 0.125;
        f.MovableLines[0].Offset = -7.5;
    }

    // Takes a fresh source and fresh constraint results at each call, so a test may alter f or the
    // constraint lists and simply call again. The result goes into f.Task, the same record the
    // tests inspect.
    bool Update(std::string& error)
    {
        const CConstraintResults constraints{m_directionalDisk, m_directionalValue, m_pointDisk, m_pointX, m_pointY};
        return UpdateTaskModelFromResults(f.Source(), constraints, f.Task, error);
    }

    CProcessSourceFixture f;
    // Disk lists and value lists run in parallel: entry 0 gives disk 2 the directional value 0.75
    // and disk 3 the point displacement (-0.5, 0.25).
    std::vector<int> m_directionalDisk{2}, m_pointDisk{3};
    std::vector<double> m_directionalValue{0.75}, m_pointX{-0.5}, m_pointY{0.25};
};

// The totals are the same whether the disks are too few for a team or many enough for one.
TEST(BondAndCrackTotals, SumTheDiskCountsAtAnySize)
{
    for (const int n : {0, 10, 100000})
    {
        std::vector<int> bonds(static_cast<std::size_t>(n)), cracks(static_cast<std::size_t>(n));
        long long bondSum = 0, crackSum = 0;
        for (int i = 0; i < n; ++i)
        {
            // The two patterns have different sums, so exchanged totals would show: for n = 10 the
            // bonds add up to 24 and the cracks to 20. The plain loop sums in long long and serves
            // as the reference.
            bonds[static_cast<std::size_t>(i)] = i % 7;
            cracks[static_cast<std::size_t>(i)] = (i * 13) % 5;
            bondSum += i % 7;
            crackSum += (i * 13) % 5;
        }
        const CBondAndCrackTotals totals = SumBondsAndCracks(bonds, cracks);
        EXPECT_EQ(totals.Bonds, bondSum) << n;
        EXPECT_EQ(totals.Cracks, crackSum) << n;
    }
}

TEST_F(TaskModelUpdate, DisksLinesAndListsTakeTheEndState)
{
    std::string error;
    ASSERT_TRUE(Update(error)) << error;
    const CTaskDisk& d1 = f.Task.TaskDisks[1];
    EXPECT_EQ(d1.X, f.DiskX[1]);
    EXPECT_EQ(d1.InitVelocityY, f.DiskVelocityY[1]);
    EXPECT_EQ(d1.InitRotationVelocity, f.DiskAngularVelocity[1]);
    // Exact equality holds because the expected value is the same subtraction of the same doubles;
    // a displacement obtained by another route could differ in the last bits.
    EXPECT_EQ(d1.InitDisplacementX, f.DiskX[1] - f.DiskReferenceX[1]);
    EXPECT_EQ(d1.JointNormalY, 0.8);
    ASSERT_EQ(d1.Bonds.size(), 1u);
    EXPECT_EQ(d1.Bonds[0].OtherDisk, 2);
    // Bond 1 of the flat list is the first and only bond of disk 1's record, since bond 0 belongs
    // to disk 0.
    EXPECT_EQ(d1.Bonds[0].ShearDeformation, f.Bonds[1].Shear);
    EXPECT_TRUE(d1.Bonds[0].ExtraValues.empty());
    ASSERT_EQ(d1.MicroCracks.size(), 2u);
    EXPECT_EQ(d1.MicroCracks[1].X1, 3.0);
    const CTaskDisk& d2 = f.Task.TaskDisks[2];
    ASSERT_EQ(d2.DiskDiskContacts.size(), 1u);
    EXPECT_EQ(d2.DiskDiskContacts[0].OtherDisk, 3);
    EXPECT_EQ(d2.DiskDiskContacts[0].MinNormalForce, f.Contacts[1].MinNormalForce);
    EXPECT_EQ(d2.DirectionalityConstraintDisplacement, 0.75);
    EXPECT_EQ(f.Task.TaskDisks[3].DisplacementConstraintX, -0.5);
    // A movable-line contact keeps the radius it was made with.
    ASSERT_EQ(d2.DiskMovableLineContacts.size(), 1u);
    EXPECT_EQ(d2.DiskMovableLineContacts[0].ReferenceDistance, f.MovableLineContacts[0].ReferenceRadius);
    // The contact with a calculation-area edge is dropped, the task's line kept.
    EXPECT_EQ(f.Task.TaskDisks[0].DiskFixedLineContacts.size(), 1u);
    ASSERT_EQ(f.Task.TaskDisks[3].DiskFixedLineContacts.size(), 1u);
    EXPECT_EQ(f.Task.TaskDisks[3].DiskFixedLineContacts[0].Line, 0);
    EXPECT_EQ(f.Task.TaskMovableLines[0].Offset, -7.5);
    EXPECT_EQ(f.Task.TaskMovableLines[0].End2VelocityY, f.MovableLines[0].End2VelocityY);
    // One bond each from disks 0 and 1 makes 2. Disk 1 contributes two of the three cracks.
    EXPECT_EQ(f.Task.TotalBondCount, 2);
    EXPECT_EQ(f.Task.TotalMicroCrackCount, 3);
}

// Converts known task values forward into working values, then expects the update to invert each
// formula. A change to one direction of the conversion must be matched in the other.
TEST_F(TaskModelUpdate, AnUnchangedBondGetsItsTaskValuesBack)
{
    // The preparation's conversion of task values into working values.
    const double tensile = 2.5e6, friction = 31.0, cohesion = 4.0e5, reduction = 0.35;
    for (CFixtureBond& b : f.Bonds)
    {
        // Geometric mean of the two radii: radii 1 and 4 would give 2. It enters both the tensile
        // limit and the cohesion force, so the way back has to divide by it.
        const double rr = std::sqrt(f.DiskRadius[b.Disk] * f.DiskRadius[b.Other]);
        b.TensileLimit = tensile * rr / b.NormalStiffness;
        // Degrees become radians here: 31 turns into about 0.541.
        b.FrictionAngle = friction / 57.29577951308232;
        b.CohesionForce = cohesion * 2 * rr;
        // For masses 2 and 8 this would be 0.35 * 2 * 4 = 2.8; the way back divides by the same
        // mass term.
        b.Damping = reduction * 2 * std::sqrt(f.DiskMass[b.Disk] * f.DiskMass[b.Other]);
    }
    std::string error;
    ASSERT_TRUE(Update(error)) << error;
    for (int i : {0, 1})
    {
        const CTaskBond& b = f.Task.TaskDisks[i].Bonds.at(0);
        // The tolerance is relative, as multiplying and dividing again may lose the last bits:
        // 1e-9 of 2.5e6 allows 0.0025.
        EXPECT_NEAR(b.TensileStrength, tensile, 1e-9 * tensile);
        EXPECT_NEAR(b.InternalFrictionAngle, friction, 1e-12 * friction);
        EXPECT_NEAR(b.Cohesion, cohesion, 1e-9 * cohesion);
        EXPECT_NEAR(b.VelocityReductionIndex, reduction, 1e-12);
    }
}

// Three separate mismatches are tried in turn, each undone before the next so that every refusal
// has a single cause. The comparison at the end covers all of them, which means the checks must
// come before the first write to a disk record.
TEST_F(TaskModelUpdate, ASourceThatDoesNotFitTheTaskChangesNothing)
{
    const CTaskModel before = [&] {
        CTaskModel copy;
        copy.TaskDisks = f.Task.TaskDisks;
        return copy;
    }();
    std::string error;
    // The model has disks 0 to 3, so partner 9 does not exist.
    f.Bonds[0].Other = 9;
    EXPECT_FALSE(Update(error));
    EXPECT_FALSE(error.empty());
    f.Bonds[0].Other = 1;
    // Index 4 is the first one past the last disk.
    m_pointDisk = {4};
    EXPECT_FALSE(Update(error));
    m_pointDisk = {3};
    f.AddDisk(9, 9, 1); // one more disk than the task
    // Takes the task back to four records while the source has five disks. It also makes the final
    // comparison with the four saved records possible.
    f.Task.TaskDisks.pop_back();
    EXPECT_FALSE(Update(error));
    EXPECT_EQ(f.Task.TaskDisks, before.TaskDisks);
}

TEST_F(TaskModelUpdate, TheModelFileOfTheEndStateReadsBackWithTheSamePositionsBondsAndBolts)
{
    std::string error;
    ASSERT_TRUE(Update(error)) << error;
    CDataStream stream;
    // The segments come from the solver's bolts and are handed to the writer separately from the
    // task.
    const std::vector<CTaskOldBolt> segments = ModelFileBoltSegments(f.Source().Bolts);
    WriteTaskModel(f.Task, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", segments, stream);
    // Writing leaves the position behind the last byte, so it is set back before reading.
    stream.SetPosition(0);
    CTaskModel read;
    ASSERT_EQ(ReadTaskStream(stream, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", read), "Success");
    ASSERT_EQ(read.TaskDisks.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        // Exact equality: positions must survive the file without any rounding.
        EXPECT_EQ(read.TaskDisks[i].X, f.DiskX[i]);
        EXPECT_EQ(read.TaskDisks[i].Y, f.DiskY[i]);
        EXPECT_EQ(read.TaskDisks[i].Bonds, f.Task.TaskDisks[i].Bonds);
    }
    ASSERT_EQ(read.TaskOldBolts.size(), 3u);
    EXPECT_EQ(read.TaskOldBolts, segments);
    int broken = 0;
    // A negative code marks a broken segment; each comparison adds 0 or 1.
    for (const CTaskOldBolt& s : segments)
        broken += s.BoltCode < 0;
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(segments[2].BoltCode, 1);
    // SegmentDoubles is indexed by quantity first and segment second, so [10][2] belongs to
    // segment 2.
    EXPECT_EQ(segments[2].SegmentValues[1], f.SegmentDoubles[10][2]); // the force
}

} // namespace
} // namespace DiskDDASolver::Testing
