// The post-processor's reader opens a process file that the solver's writer wrote.
#include "CCalculationProcessFileWriter.h"
#include "CModelData.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

namespace DiskDDASolver::Testing
{
namespace
{

// Writes a small model's starting state and three changed states from one fixture, then reads the
// finished file back and compares it with the fixture. The last frame is checked first, while the
// fixture still holds its values; frame 0 is then loaded to check going back.
TEST(ProcessFileRoundTrip, ThePostProcessorReadsEveryFrameTheSolverWrote)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto path = ScratchFolder() / "run (20260101120000).VXFP2";
    CCalculationProcessFileWriter writer;
    ASSERT_TRUE(writer.WriteHeader(path, f.Source())) << writer.Error();
    for (int k = 1; k <= 3; ++k)
    {
        f.StepCount = 10 * k;
        f.CurrentTime = 0.5 * k;
        f.DiskY[2] -= 0.01;
        ASSERT_TRUE(writer.WriteFrame(f.Source())) << writer.Error();
    }
    // Frames go to a working name until this succeeds, so it must come before opening path.
    ASSERT_TRUE(writer.Finish(true)) << writer.Error();

    CModelData model;
    ASSERT_TRUE(model.OpenFile(path.string()));
    EXPECT_EQ(model.Header().DiskCount(), 4);
    EXPECT_EQ(CountOf(model.Header().FixedLines), 2);
    EXPECT_EQ(CountOf(model.Header().MovableLines), 1);
    EXPECT_EQ(CountOf(model.Header().InitialBonds), 2);
    EXPECT_EQ(CountOf(model.Header().Bolts), 3);
    // WriteHeader already stored step 0 as frame 0, so this is the last index, 3, of four frames.
    EXPECT_EQ(model.m_lTotalFrames, 3);
    // The last frame is loaded on open.
    EXPECT_EQ(model.Frame().CurrentStep, 30);
    // Loading a frame updates the header's disks: here 0.2 - 3 * 0.01 = 0.17.
    EXPECT_DOUBLE_EQ(model.Header().Disks[2].Y, f.DiskY[2]);
    EXPECT_EQ(model.Header().Disks[2].InitialX, f.DiskReferenceX[2]);
    EXPECT_EQ(CountOf(model.Frame().Bonds), 2);
    EXPECT_EQ(CountOf(model.Frame().PPContacts), 2);
    EXPECT_EQ(CountOf(model.Frame().PFLContacts), 2);
    EXPECT_EQ(CountOf(model.Frame().PMLContacts), 1);
    EXPECT_EQ(CountOf(model.Frame().MicroCracks), 3);
    EXPECT_EQ(model.Header().MovableLines[0].ModeFlag, f.MovableLines[0].UseModeLoad);

    ASSERT_TRUE(model.LoadFrame(0));
    EXPECT_EQ(model.Frame().CurrentStep, 0);
    EXPECT_DOUBLE_EQ(model.Header().Disks[2].Y, 0.2);
    EXPECT_EQ(model.Frame().Bonds[1].Disk1, 1);
    EXPECT_EQ(model.Frame().Bonds[1].Disk2, 2);
    // The reader's BondForce[0] carries the bond's Length.
    EXPECT_EQ(model.Frame().Bonds[1].BondForce[0], f.Bonds[1].Length);
}

} // namespace
} // namespace DiskDDASolver::Testing
