// Bolt segment kernels: tension law, yielding and breaking of both bolt types, end motion and
// the spring terms in the block system.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "BoltKernels.h"
#include "KernelArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace DiskDDASolver {
namespace {

// A kernel state with disks on the x axis, one unit apart, and one bolt per entry of `bolts`
// made of consecutive segments (disk d to disk d + 1) with the given mode and law parameters.
struct CBoltScene {
    CKernelArrays State;

    struct CLaw {
        double Initial, Yield, Break, K1, K2, Total;
    };

    CBoltScene(int32_t disks, const std::vector<int32_t>& segmentsPerBolt, int32_t mode, CLaw law) {
        CKernelSizes z;
        z.DiskCount = disks;
        z.GridCellSize = 1.0;
        z.GridRows = z.GridColumns = 4;
        z.GridCellCount = 16;
        z.RedetectDistance = 0.1;
        z.TimeStep = 1e-3;
        z.DynamicLevel = 2;
        EXPECT_TRUE(AllocateKernelArrays(State, z));
        int32_t segments = 0;
        for (int32_t n : segmentsPerBolt) segments += n;
        EXPECT_TRUE(AllocateBoltKernelArrays(State, static_cast<int32_t>(segmentsPerBolt.size()), segments, segments));
        for (int32_t i = 0; i < disks; ++i) State.d_DiskX[i] = i, State.d_DiskRadius[i] = 0.5;
        int32_t s = 0, disk = 0;
        for (size_t g = 0; g < segmentsPerBolt.size(); ++g) {
            State.d_BoltSegmentBegin[g] = s;
            for (int32_t k = 0; k < segmentsPerBolt[g]; ++k, ++s, ++disk) {
                State.d_BoltSegmentList[s] = s;
                State.d_BoltLinkStart[s] = s, State.d_BoltLinkEnd[s] = s + 1;
                State.d_BoltSegmentDisk1[s] = disk, State.d_BoltSegmentDisk2[s] = disk + 1;
                State.d_BoltSegmentEnd1X[s] = disk, State.d_BoltSegmentEnd2X[s] = disk + 1;
                State.d_BoltSegmentLength[s] = 1.0;
                State.d_BoltSegmentAnchorMode[s] = mode;
                State.d_BoltSegmentInitialLength[s] = law.Initial;
                State.d_BoltSegmentYieldLength[s] = law.Yield;
                State.d_BoltSegmentBreakLength[s] = law.Break;
                State.d_BoltSegmentElasticStiffness[s] = law.K1;
                State.d_BoltSegmentPlasticStiffness[s] = law.K2;
                State.d_BoltTotalInitialLength[s] = law.Total;
                State.d_BoltSegmentStiffness[s] = 100.0;
            }
            State.d_BoltSegmentEnd[g] = s;
            ++disk;
        }
    }
};

TEST(BoltTension, ElasticPlasticLawAtSeveralLengths) {
    // ℓ0 = 1, ℓy = 1.1, k1 = 1000, k2 = 100: yield force 100.
    struct {
        double Length, Force;
    } const cases[] = {{0.9, 0.0}, {1.0, 0.0}, {1.05, 50.0}, {1.1, 100.0}, {1.2, 110.0}, {1.5, 140.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(BoltTension(c.Length, 1.0, 1.1, 1000.0, 100.0), c.Force, 1e-9) << "length " << c.Length;
}

// A fully grouted bolt: each segment follows the law on its own length and breaks alone.
TEST(UpdateBoltForcesKernel, GroutedSegmentsYieldAndBreakAlone) {
    CBoltScene scene(4, {3}, 1, {1.0, 1.1, 1.3, 1000.0, 100.0, 3.0});
    CKernelArrays& s = scene.State;
    struct {
        double Length;
        double Force;  // expected tension; broken segments keep their last intact tension
    } const steps[] = {{1.02, 20.0}, {1.1, 100.0}, {1.25, 115.0}};
    for (const auto& step : steps) {
        s.d_BoltSegmentLength[1] = step.Length;
        UpdateBoltForcesKernel(s);
        EXPECT_NEAR(s.d_BoltSegmentForce[1], step.Force, 1e-9) << "length " << step.Length;
        EXPECT_GE(s.d_BoltSegmentState[1], 0);
        EXPECT_NEAR(s.d_BoltSegmentForce[0], 0.0, 1e-12);
    }
    s.d_BoltSegmentLength[1] = 1.31;
    s.d_BoltSegmentEnd1X[1] = 1.0, s.d_BoltSegmentEnd2X[1] = 2.31;
    UpdateBoltForcesKernel(s);
    EXPECT_EQ(s.d_BoltSegmentState[1], kBrokenBoltSegment);
    EXPECT_NEAR(s.d_BoltSegmentForce[1], 115.0, 1e-9);
    // Gap ℓy - ℓ0 = 0.1 around the midpoint 1.655.
    EXPECT_NEAR(s.d_BoltSegmentPiece1X[1], 1.605, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentPiece2X[1], 1.705, 1e-12);
    EXPECT_GE(s.d_BoltSegmentState[0], 0);
    EXPECT_GE(s.d_BoltSegmentState[2], 0);
    // A broken segment takes no further part.
    s.d_BoltSegmentLength[1] = 1.0;
    UpdateBoltForcesKernel(s);
    EXPECT_NEAR(s.d_BoltSegmentForce[1], 115.0, 1e-9);
}

// An end-anchored bolt: the law acts on the total length; past the break length every segment
// breaks with tension 0 and the gap goes into the most strained segment (the first on ties).
TEST(UpdateBoltForcesKernel, EndAnchoredBoltActsAsAWhole) {
    CBoltScene scene(4, {3}, 0, {1.0, 3.3, 3.9, 500.0, 50.0, 3.0});
    CKernelArrays& s = scene.State;
    struct {
        double L0, L1, L2;
        double Force;
    } const steps[] = {{0.9, 1.0, 1.0, 0.0}, {1.0, 1.05, 1.05, 50.0}, {1.1, 1.1, 1.1, 150.0}, {1.2, 1.3, 1.2, 170.0}};
    for (const auto& st : steps) {
        s.d_BoltSegmentLength[0] = st.L0, s.d_BoltSegmentLength[1] = st.L1, s.d_BoltSegmentLength[2] = st.L2;
        UpdateBoltForcesKernel(s);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(s.d_BoltSegmentForce[k], st.Force, 1e-9) << "total " << st.L0 + st.L1 + st.L2;
            EXPECT_GE(s.d_BoltSegmentState[k], 0);
        }
    }
    // Two equally strained segments: the gap goes into the first.
    s.d_BoltSegmentLength[0] = 1.2, s.d_BoltSegmentLength[1] = 1.4, s.d_BoltSegmentLength[2] = 1.4;
    s.d_BoltSegmentEnd2X[1] = 2.4;
    UpdateBoltForcesKernel(s);
    const double gap = std::min(1.4, 3.3 - 3.0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s.d_BoltSegmentState[k], kBrokenBoltSegment);
        EXPECT_EQ(s.d_BoltSegmentForce[k], 0.0);
    }
    EXPECT_NEAR(s.d_BoltSegmentPiece2X[1] - s.d_BoltSegmentPiece1X[1], gap, 1e-12);
    EXPECT_NEAR(0.5 * (s.d_BoltSegmentPiece1X[1] + s.d_BoltSegmentPiece2X[1]), 1.7, 1e-12);
    EXPECT_EQ(s.d_BoltSegmentPiece1X[2], s.d_BoltSegmentPiece2X[2]);
    EXPECT_EQ(s.d_BoltSegmentPiece1X[0], s.d_BoltSegmentPiece2X[0]);
}

TEST(UpdateBoltForcesKernel, UnknownModeChangesNothing) {
    CBoltScene scene(3, {2}, 7, {1.0, 1.1, 1.3, 1000.0, 100.0, 2.0});
    scene.State.d_BoltSegmentLength[0] = 1.5;
    scene.State.d_BoltSegmentForce[0] = 3.0;
    UpdateBoltForcesKernel(scene.State);
    EXPECT_EQ(scene.State.d_BoltSegmentForce[0], 3.0);
    EXPECT_EQ(scene.State.d_BoltSegmentState[0], 0);
}

// Ends move rigidly with their disks; a broken segment's pieces follow too, its length stays.
TEST(MoveBoltEndsKernel, EndsAndPiecesFollowTheirDisks) {
    CBoltScene scene(3, {2}, 1, {1.0, 1.1, 1.3, 1000.0, 100.0, 2.0});
    CKernelArrays& s = scene.State;
    s.d_DiskDisplacementX[1] = 0.1;
    s.d_DiskRotation[1] = M_PI / 2;  // disk 1 at (1, 0) turns a quarter
    s.d_BoltSegmentEnd1Y[1] = 0.0, s.d_BoltSegmentEnd1X[1] = 1.5;
    s.d_BoltSegmentState[0] = kBrokenBoltSegment;
    s.d_BoltSegmentPiece1X[0] = 0.4, s.d_BoltSegmentPiece2X[0] = 0.6;
    s.d_BoltSegmentLength[0] = 1.0;
    s.d_DynamicLevel = 0;
    MoveBoltEndsKernel(s);
    EXPECT_NEAR(s.d_BoltSegmentEnd1X[1], 1.1, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentEnd1Y[1], 0.5, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentLength[1], std::hypot(2.0 - 1.1, 0.5), 1e-12);
    // Segment 0 (broken): end 2 and piece 2 on disk 1, end 1 and piece 1 on disk 0 (still).
    EXPECT_NEAR(s.d_BoltSegmentEnd2X[0], 1.1, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentPiece2X[0], 1.1, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentPiece2Y[0], -0.4, 1e-12);
    EXPECT_NEAR(s.d_BoltSegmentPiece1X[0], 0.4, 1e-12);
    EXPECT_EQ(s.d_BoltSegmentLength[0], 1.0);
}

// One segment between disks 0 and 1 with its own pair entry.
struct CTermScene : CBoltScene {
    CTermScene() : CBoltScene(2, {1}, 1, {1.0, 1.1, 1.3, 1000.0, 100.0, 1.0}) {
        ResizePairEntries(State, 1);
        ResizeMirrorEntries(State, 1);
        State.d_BoltSegmentState[0] = 0;
        State.d_DiskPairStart[0] = 0, State.d_DiskPairCount[0] = 1;
        State.d_PairMirrorSlot[0] = 0;
        State.d_PairFlag[0] = 1;
        State.d_MirrorFlag[0] = 1;
        // Anchor A = (0.2, 0.3) on disk 0, B = (1.0, 0.9) on disk 1 (centre (1, 0)).
        State.d_BoltSegmentEnd1X[0] = 0.2, State.d_BoltSegmentEnd1Y[0] = 0.3;
        State.d_BoltSegmentEnd2X[0] = 1.0, State.d_BoltSegmentEnd2Y[0] = 0.9;
        State.d_BoltSegmentForce[0] = 40.0;
    }
};

TEST(AddBoltSegmentTermsKernel, AddsSpringAndForceToBlocks) {
    CTermScene scene;
    CKernelArrays& s = scene.State;
    s.d_PairBlockUU[0] = -7.0;  // an earlier coupling of the same pair stays
    AddBoltSegmentTermsKernel(s);
    const double nx = 0.8, ny = 0.6, k = 100.0, f = 40.0;
    const double mi = 0.2 * ny - 0.3 * nx, mk = 0.0 * ny - 0.9 * nx;
    EXPECT_EQ(s.d_PairFlag[0], 0);
    EXPECT_EQ(s.d_MirrorFlag[0], 0);
    EXPECT_NEAR(s.d_DiagUU[0], k * nx * nx, 1e-12);
    EXPECT_NEAR(s.d_DiagUR[0], k * mi * nx, 1e-12);
    EXPECT_NEAR(s.d_DiagRR[0], k * mi * mi, 1e-12);
    EXPECT_NEAR(s.d_LoadU[0], f * nx, 1e-12);
    EXPECT_NEAR(s.d_LoadR[0], f * mi, 1e-12);
    EXPECT_NEAR(s.d_MirrorBlockUR[0], k * mk * nx, 1e-12);
    EXPECT_NEAR(s.d_MirrorBlockVU[0], -f * nx, 1e-12);
    EXPECT_NEAR(s.d_MirrorBlockRV[0], -f * mk, 1e-12);
    EXPECT_NEAR(s.d_MirrorBlockRR[0], k * mk * mk, 1e-12);
    EXPECT_NEAR(s.d_PairBlockUU[0], -7.0 - k * nx * nx, 1e-12);
    EXPECT_NEAR(s.d_PairBlockUR[0], -k * mk * nx, 1e-12);
    EXPECT_NEAR(s.d_PairBlockRU[0], -k * mi * nx, 1e-12);
    EXPECT_NEAR(s.d_PairBlockRR[0], -k * mi * mk, 1e-12);
}

TEST(AddBoltSegmentTermsKernel, RateFactorUsesNormalRelativeSpeed) {
    CTermScene scene;
    CKernelArrays& s = scene.State;
    s.d_BoltSegmentDamping[0] = 0.5;
    s.d_DiskVelocityX[1] = 256.0 / 0.8;  // vn = 256, |vn|^0.125 = 2
    AddBoltSegmentTermsKernel(s);
    EXPECT_NEAR(s.d_DiagUU[0], 2.0 * 100.0 * 0.64, 1e-9);
}

// Compressed, broken, or holding an entry that is not in its disk's pair list (not assigned yet).
TEST(AddBoltSegmentTermsKernel, CompressedBrokenOrUnassignedSegmentsCarryNothing) {
    for (const int variant : {0, 1, 2}) {
        CTermScene scene;
        CKernelArrays& s = scene.State;
        if (variant == 0) s.d_BoltSegmentForce[0] = -1.0;
        if (variant == 1) s.d_BoltSegmentState[0] = kBrokenBoltSegment;
        if (variant == 2) s.d_DiskPairCount[0] = 0;
        AddBoltSegmentTermsKernel(s);
        EXPECT_EQ(s.d_PairFlag[0], 1);
        EXPECT_EQ(s.d_MirrorFlag[0], 1);
        EXPECT_EQ(s.d_DiagUU[0], 0.0);
        EXPECT_EQ(s.d_LoadU[0], 0.0);
        EXPECT_EQ(s.d_PairBlockUU[0], 0.0);
    }
}

}  // namespace
}  // namespace DiskDDASolver
