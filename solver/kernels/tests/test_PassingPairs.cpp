// Listed pairs that pass each other in a step: a small disk that comes wholly inside a larger one.
#include "StepStages.h"
#include "ContactReach.h"
#include "ContactTestScenes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{
namespace
{

// A disk of radius 1 touching one of radius 3 (centres 4 m apart on the x axis, their contact
// listed), moved by (dx, dy) against it in the step. It is wholly inside the larger disk where its
// centre comes nearer than 2 m to the other's, which no turn of their line of centres shows here
// (it turns less than a right angle). Head-on, a move of about the radius difference is where the
// quick test of the pairs that cannot come that near has the least room.
TEST(PassingPairs, ASmallDiskWhollyInsideALargerOneIsCountedWhereverItCameNearerThanTheRadiusDifference)
{
    struct CCase
    {
        const char* What;
        double Dx, Dy;
        int64_t Passing;
    };
    const CCase cases[] = {
        {"head-on, just inside", -2.001, 0.0, 1},
        {"head-on, just short of inside", -1.999, 0.0, 0},
        {"along a chord nearer than the radius difference", -3.9, 1.9, 1},
        {"along a chord just outside it", -3.9, 2.4, 0},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.What);
        std::vector<Testing::CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 3.0};
        disks[1] = {.X = 4.0, .Y = 0.0, .R = 1.0};
        Testing::CSceneOptions o;
        o.GravityY = 0.0;
        CKernelArrays s;
        CContactWork w;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {}, o));
        AssembleStepSystem({s, &w});
        ASSERT_EQ(s.d_DiskContactCount[0] + s.d_DiskContactCount[1], 1);
        CStepStarts starts;
        KeepStepStarts(s, starts);
        s.d_DiskDisplacementX[1] = c.Dx;
        s.d_DiskDisplacementY[1] = c.Dy;
        EXPECT_EQ(CountPairsPassingEachOther(s, MeasureStepTravel(s), starts), c.Passing);
    }
}

} // namespace
} // namespace DiskDDASolver
