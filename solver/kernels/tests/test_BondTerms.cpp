// Bond terms against their spring decomposition, and a bonded pair pulled apart until it breaks.
#include "BondTerms.h"
#include "StepStages.h"
#include "ContactTestScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

using Testing::CSceneBond;
using Testing::CSceneDisk;
using Testing::CSceneOptions;
using Vec3 = std::array<double, 3>;
using Mat3 = std::array<double, 9>;

// One spring acts on the stretch B·uj − A·ui, where ui and uj are the displacements (u, v,
// rotation) of the row and the column disk. That sign convention fixes every sum below: the
// diagonal blocks add K·A·Aᵀ and K·B·Bᵀ, and the coupling block subtracts K·A·Bᵀ.
struct CSpring
{
    // F is the force the spring already carries before the step. It loads the row disk with +F·A
    // and the column disk with −F·B, so tension pulls the two together.
    double K, F;
    Vec3 A, B; // transfer rows of the row and the column disk
};

struct CBondCase
{
    const char* Name;
    double X1, Y1, R0, R1; // disk 0 at the origin
    // These are lengths, not forces: the test multiplies E1 and E2 by kn and Es by ks to get the
    // forces the springs start with.
    double E1, E2, Es;     // accumulated deformations
    double Damping;
};

class BondTermsMatchSprings : public ::testing::TestWithParam<CBondCase>
{
};

TEST_P(BondTermsMatchSprings, BlocksAndLoadsAreTheSumOfItsSprings)
{
    const CBondCase& t = GetParam();
    std::vector<CSceneDisk> disks(2);
    disks[0] = {.X = 0.0, .Y = 0.0, .R = t.R0, .VX = 0.1, .VY = -0.2};
    disks[1] = {.X = t.X1, .Y = t.Y1, .R = t.R1, .VX = -0.3, .VY = 0.05};
    CSceneOptions o;
    o.GravityY = 0.0;
    CKernelArrays s;
    CContactWork w;
    ASSERT_TRUE(Testing::BuildScene(s, w, disks, {CSceneBond{}}, o));
    // The angular velocities are written after the scene is built and, like the velocities above,
    // are repeated as literals further down. A change here must be carried into dvx, dvy, dw, the
    // shear rate and the inertia loads.
    s.d_DiskAngularVelocity[0] = 0.7;
    s.d_DiskAngularVelocity[1] = -0.4;
    s.d_BondNormalDeformation1[0] = t.E1;
    s.d_BondNormalDeformation2[0] = t.E2;
    s.d_BondShearDeformation[0] = t.Es;
    s.d_BondDamping[0] = t.Damping;
    AssembleStepSystem({s, &w});
    ASSERT_EQ(s.d_DiskPairCount[0], 1);
    ASSERT_EQ(s.d_DiskContactCount[0], 0) << "a bonded pair gets no contact";

    const double L = std::hypot(t.X1, t.Y1), nx = t.X1 / L, ny = t.Y1 / L, R = t.R0 + t.R1;
    // The lever arms di and dj always sum to L. With overlap the indentation is shared crosswise
    // by the radii: for L = 1.421 and radii 1.0 and 0.6, di = 1 − 0.179·0.6/1.6 = 0.933 and dj =
    // 0.488. Both branches give R0 at L = R, so the arm does not jump there.
    const double di = L < R ? t.R0 + (L - R) * t.R1 / R : L * t.R0 / R, dj = L - di;
    // The two normal fibres lie w0 to either side of the centre line, so their rows differ only in
    // the sign of the rotation term, and unequal stretch of the two resists bending.
    const double w0 = 0.5 * std::sqrt(t.R0 * t.R1);
    const double dvx = -0.4, dvy = 0.25, dw = -1.1;
    // The rate factor raises only the stiffness. The forces F further down stay at plain kn or ks
    // times the deformation, and with zero damping the factor is 1.
    auto rate = [&](double v, double k) { return (1.0 + t.Damping * std::pow(std::abs(v), 0.08333)) * k; };
    // The scene's bond is left at its defaults, so these two values have to match the stiffnesses
    // those defaults give.
    const double kn = 1e6, ks = 4e5;
    // The fibres act on the secant of the centre distance between the start offset D and the end
    // the velocities predict, P = D + Δv·Δt: row a = (D + P)/(L + |P|); the geometric spring of the
    // bond's tension N (at least the pair's turning tension μ·vt²/L) over L across a, with the start
    // stretch −(t'·Δv·Δt)/2.
    const double dt = s.d_TimeStep, ex = dvx * dt, ey = dvy * dt;
    const double px = t.X1 + ex, py = t.Y1 + ey, lp = std::hypot(px, py);
    // This row is not a unit vector in general. Its product with the step P − D is (|P|² − L²)/(L
    // + |P|) = |P| − L, the exact change of the centre distance, which the start direction n would
    // give only to first order. Dividing by la below restores unit length for the transverse
    // direction.
    const double ax = (t.X1 + px) / (L + lp), ay = (t.Y1 + py) / (L + lp), la = std::hypot(ax, ay);
    const double tx = -ay / la, ty = ax / la;
    const double mu = s.d_DiskMass[0] * s.d_DiskMass[1] / (s.d_DiskMass[0] + s.d_DiskMass[1]);
    const double vt = nx * dvy - ny * dvx;
    // In the AtRest case both fibres are unstretched, so the maximum falls to the turning term,
    // which is not zero because vt = 0.25. The geometric spring is therefore exercised even
    // without tension.
    const double kg = std::max(kn * (t.E1 + t.E2), mu * vt * vt / L) / L;
    // The order is fibre at +w0, fibre at −w0, shear, geometric. The rates use the start direction
    // n although the fibre rows use the secant, and the geometric spring has no rotation term, so
    // it never loads the disks with a moment.
    const CSpring springs[4] = {{rate(dvx * nx + dvy * ny + w0 * dw, kn), kn * t.E1, {ax, ay, w0}, {ax, ay, w0}},
                                {rate(dvx * nx + dvy * ny - w0 * dw, kn), kn * t.E2, {ax, ay, -w0}, {ax, ay, -w0}},
                                {rate(vt - (-0.4) * dj - 0.7 * di, ks), ks * t.Es, {-ny, nx, di}, {-ny, nx, -dj}},
                                {kg, -0.5 * kg * (tx * ex + ty * ey), {tx, ty, 0.0}, {tx, ty, 0.0}}};
    Mat3 kii{}, kjj{}, kij{};
    Vec3 fi{}, fj{};
    for (const CSpring& sp : springs)
        for (int r = 0; r < 3; ++r)
        {
            fi[r] += sp.F * sp.A[r];
            fj[r] -= sp.F * sp.B[r];
            for (int c = 0; c < 3; ++c)
            {
                kii[r * 3 + c] += sp.K * sp.A[r] * sp.A[c];
                kjj[r * 3 + c] += sp.K * sp.B[r] * sp.B[c];
                kij[r * 3 + c] -= sp.K * sp.A[r] * sp.B[c];
            }
        }
    // Only the main diagonal has a base part to subtract; what remains is the bond's share. The
    // symmetric block is stored as six values and is unfolded here to nine.
    auto diag = [&](int32_t i) {
        return Mat3{s.d_DiagUU[i] - s.d_BaseDiagUU[i], s.d_DiagUV[i], s.d_DiagUR[i], s.d_DiagUV[i],
                    s.d_DiagVV[i] - s.d_BaseDiagVV[i], s.d_DiagVR[i], s.d_DiagUR[i], s.d_DiagVR[i],
                    s.d_DiagRR[i] - s.d_BaseDiagRR[i]};
    };
    const int32_t p = s.d_BondPairSlot[0], q = s.d_PairMirrorSlot[p];
    const Mat3 pair{s.d_PairBlockUU[p], s.d_PairBlockUV[p], s.d_PairBlockUR[p], s.d_PairBlockVU[p], s.d_PairBlockVV[p],
                    s.d_PairBlockVR[p], s.d_PairBlockRU[p], s.d_PairBlockRV[p], s.d_PairBlockRR[p]};
    // The mirror holds the same coupling seen from disk 1, so it is the transpose of the pair
    // block; the comparison below swaps r and c for it.
    const Mat3 mirror{s.d_MirrorBlockUU[q], s.d_MirrorBlockUV[q], s.d_MirrorBlockUR[q],
                      s.d_MirrorBlockVU[q], s.d_MirrorBlockVV[q], s.d_MirrorBlockVR[q],
                      s.d_MirrorBlockRU[q], s.d_MirrorBlockRV[q], s.d_MirrorBlockRR[q]};
    const Mat3 d0 = diag(0), d1 = diag(1);
    // The tolerance scales with the stiffness, as the block entries do: 1e-3 without damping and
    // 1.3e-3 at a damping of 0.3.
    const double tol = 1e-9 * kn * (1.0 + t.Damping);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(d0[r * 3 + c], kii[r * 3 + c], tol) << "Kii " << r << c;
            EXPECT_NEAR(d1[r * 3 + c], kjj[r * 3 + c], tol) << "Kjj " << r << c;
            EXPECT_NEAR(pair[r * 3 + c], kij[r * 3 + c], tol) << "Kij " << r << c;
            EXPECT_NEAR(mirror[c * 3 + r], kij[r * 3 + c], tol) << "Kji " << r << c;
        }
    // The assembled loads also contain mass term times velocity for each disk. Gravity is off, so
    // taking this part away leaves the spring forces alone.
    const double inertia[2][3] = {
        {s.d_DiskMassTerm[0] * 0.1, s.d_DiskMassTerm[0] * -0.2, s.d_DiskInertiaTerm[0] * 0.7},
        {s.d_DiskMassTerm[1] * -0.3, s.d_DiskMassTerm[1] * 0.05, s.d_DiskInertiaTerm[1] * -0.4}};
    const double* loads[3] = {s.d_LoadU.data(), s.d_LoadV.data(), s.d_LoadR.data()};
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_NEAR(loads[r][0] - inertia[0][r], fi[r], 1e-6) << "load of disk 0, row " << r;
        EXPECT_NEAR(loads[r][1] - inertia[1][r], fj[r], 1e-6) << "load of disk 1, row " << r;
    }
}

// Deformed overlaps slightly as well (L = 1.769 against R = 1.8), so only RateRaised has a real
// gap between the disks, and it is also the only case with damping.
INSTANTIATE_TEST_SUITE_P(Bonds, BondTermsMatchSprings,
                         ::testing::Values(CBondCase{"AtRest", 2.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},
                                           CBondCase{"Deformed", 1.2, 1.3, 1.0, 0.8, 2e-4, -1e-4, 3e-4, 0.0},
                                           CBondCase{"Overlapping", 0.9, -1.1, 1.0, 0.6, 1e-4, 1e-4, -2e-4, 0.0},
                                           CBondCase{"RateRaised", 1.9, 0.4, 0.9, 1.0, 1e-4, 3e-4, 1e-4, 0.3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Disk 0 is held; disk 1 is pulled along the bond by P at the quasi-static level.
class BondPull : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<CSceneDisk> disks(2);
        disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0, .Fixed = true};
        disks[1] = {.X = 2.0, .Y = 0.0, .R = 1.0};
        CSceneBond bond;
        bond.NormalStiffness = kn;
        bond.TensileLimit = limit;
        CSceneOptions o;
        o.GravityY = 0.0;
        o.TimeStep = 1.0;
        o.DynamicLevel = 1;
        ASSERT_TRUE(Testing::BuildScene(s, w, disks, {bond}, o));
    }
    // The load stays in the base load after the call, so later steps still feel it. The loop ends
    // with the step that breaks the bond, which leaves the fresh contact and cracks to be
    // inspected before another step changes them. A failed ASSERT leaves only this helper, not the
    // calling test.
    void Pull(double force, int steps)
    {
        s.d_BaseLoadU[1] = force;
        for (int k = 0; k < steps && s.d_DiskBondCount[0] > 0; ++k)
            ASSERT_TRUE(Testing::StepScene(s, w).SolvedOk);
    }
    const double kn = 1e6, limit = 1e-3;
    CKernelArrays s;
    CContactWork w;
};

TEST_F(BondPull, ElongatesByTheLoadOverBothFibresAndBreaksPastTheCapacity)
{
    // Two fibres at kn·limit = 1000 each carry 2000. The loads tried are 600 and 1800, which
    // stretch the bond by 3e-4 and 9e-4, and then 2200, whose 1.1e-3 would exceed the limit of
    // 1e-3.
    const double capacity = 2.0 * kn * limit;
    for (double share : {0.3, 0.9})
    {
        const double P = share * capacity;
        Pull(P, 60);
        ASSERT_EQ(s.d_DiskBondCount[0], 1) << "below the capacity the bond holds";
        const double elongation = s.d_DiskX[1] - s.d_DiskX[0] - 2.0;
        EXPECT_NEAR(elongation, P / (2.0 * kn), 1e-6 * P / kn);
        EXPECT_NEAR(s.d_BondNormalDeformation1[0], P / (2.0 * kn), 1e-6 * P / kn);
        EXPECT_NEAR(s.d_BondNormalDeformation2[0], P / (2.0 * kn), 1e-6 * P / kn);
        EXPECT_EQ(s.d_BondState[0], 1);
    }
    Pull(1.1 * capacity, 60);
    ASSERT_EQ(s.d_DiskBondCount[0], 0) << "past the capacity the bond breaks";
    // One open contact from the tensile break, and the crack in both disks' lists.
    ASSERT_EQ(s.d_DiskContactCount[0], 1);
    const int32_t c = s.d_DiskContactStart[0];
    EXPECT_EQ(s.d_ContactOtherDisk[c], 1);
    EXPECT_EQ(s.d_ContactState[c], 0);
    // The distance is exactly 2.0 although the disks have been pulled slightly further apart by
    // now, so the stretch at the break is not taken into the reference.
    EXPECT_EQ(s.d_ContactReferenceDistance[c], 2.0);
    ASSERT_EQ(s.d_DiskCrackCount[0], 1);
    ASSERT_EQ(s.d_DiskCrackCount[1], 1);
    const int32_t k0 = s.d_DiskCrackStart[0], k1 = s.d_DiskCrackStart[1];
    EXPECT_EQ(s.d_CrackType[k0], 2);
    EXPECT_EQ(s.d_CrackType[k1], 2);
    EXPECT_NEAR(s.d_CrackX1[k0], 1.0, 1e-2);
    // The crack is as long as the fibres are apart, 2·w0 = √(1·1) = 1. Its x position has the
    // looser tolerance because disk 1 has moved a little.
    EXPECT_NEAR(std::abs(s.d_CrackY1[k0] - s.d_CrackY2[k0]), 1.0, 1e-12);
    // The contact keeps the bond's pair entry and the next steps assemble it as an open contact.
    ASSERT_TRUE(Testing::StepScene(s, w).SolvedOk);
    // Summing over both disks shows that the former bond is listed as one contact, not once from
    // each side.
    EXPECT_EQ(s.d_DiskContactCount[0] + s.d_DiskContactCount[1], 1);
}

} // namespace
} // namespace DiskDDASolver
