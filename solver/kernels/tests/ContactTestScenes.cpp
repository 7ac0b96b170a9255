// Scenes and a kernel step loop for the contact kernel tests and the settling benchmark.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ContactTestScenes.h"

#include "StepStages.h"
#include "ContactOpenClose.h"
#include "KernelGrid.h"
#include "KernelSolve.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace DiskDDASolver::Testing {

namespace {
constexpr double kPi = 3.141592653589793;
}

// Works in a fixed order: the sizes come from the disks and options, allocation follows, then the
// disk, bond and contact lists are filled, and the grid and contact work are built last from the
// filled state. Bond indices A and B must be valid positions in `disks`; they are used unchecked.
bool BuildScene(CKernelArrays& s, CContactWork& w, const std::vector<CSceneDisk>& disks,
                const std::vector<CSceneBond>& bonds, const CSceneOptions& o) {
    const int32_t n = static_cast<int32_t>(disks.size());
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300, rMin = 1e300, rMax = 0.0;
    for (const CSceneDisk& d : disks) {
        x0 = std::min(x0, d.X - d.R);
        y0 = std::min(y0, d.Y - d.R);
        x1 = std::max(x1, d.X + d.R);
        y1 = std::max(y1, d.Y + d.R);
        rMin = std::min(rMin, d.R);
        rMax = std::max(rMax, d.R);
    }
    // With no disks the limits would still hold their ±1e300 start values, so a point at the
    // origin and radii of 1 keep the box and the cell size finite.
    if (n == 0) x0 = y0 = x1 = y1 = 0.0, rMin = rMax = 1.0;
    x0 -= o.AreaMargin;
    y0 -= o.AreaMargin;
    x1 += o.AreaMargin;
    y1 += o.AreaMargin;

    // A bond is stored once, in the list of its A disk, so only A is counted here.
    std::vector<int32_t> bondCount(n, 0);
    for (const CSceneBond& b : bonds) ++bondCount[b.A];

    CKernelSizes z;
    z.DiskCount = n;
    z.GridOriginX = x0;
    z.GridOriginY = y0;
    // For two unit disks at x = 0 and 1.99 with margin 1, the cell size is 4 and the area 5.99 by
    // 4, giving ceil(1.4975) + 2 = 4 columns and 1 + 2 = 3 rows.
    z.GridCellSize = 2.0 * (rMin + rMax);
    z.GridColumns = static_cast<int64_t>(std::ceil((x1 - x0) / z.GridCellSize)) + 2;
    z.GridRows = static_cast<int64_t>(std::ceil((y1 - y0) / z.GridCellSize)) + 2;
    z.GridCellCount = z.GridRows * z.GridColumns;
    z.BondCapacity = static_cast<int32_t>(bonds.size());
    z.ContactCapacity = o.ContactReservePerDisk * n;
    // Matches the crack lists laid out below, where every bond takes one slot at each of its two
    // disks.
    z.MicroCrackCapacity = 2 * static_cast<int32_t>(bonds.size());
    z.SolverTolerance = o.SolveTolerance;
    z.RedetectDistance = rMin;
    z.TimeStep = o.TimeStep;
    z.DynamicLevel = o.DynamicLevel;
    z.StopMode = o.StopMode;
    if (!AllocateKernelArrays(s, z)) return false;
    s.d_SolveRelativeTolerance = o.SolveRelativeTolerance;

    const double dt = o.TimeStep;
    int32_t bondStart = 0, crackStart = 0;
    for (int32_t i = 0; i < n; ++i) {
        const CSceneDisk& d = disks[i];
        s.d_DiskX[i] = d.X;
        s.d_DiskY[i] = d.Y;
        s.d_DiskRadius[i] = d.R;
        s.d_DiskVelocityX[i] = d.VX;
        s.d_DiskVelocityY[i] = d.VY;
        const double m = o.Density * kPi * d.R * d.R;
        s.d_DiskMass[i] = m;
        s.d_DiskYoungModulus[i] = o.YoungModulus;
        s.d_DiskFrictionalCoefficient[i] = o.Friction;
        s.d_DiskVelocityReductionIndex[i] = o.VelocityReductionIndex;
        s.d_DiskAntiRollingCoefficient[i] = o.AntiRolling;
        s.d_DiskCohesion[i] = o.Cohesion;
        s.d_DiskJointSide[i] = d.JointSide;
        s.d_DiskJointNormalX[i] = d.JointNormalX;
        s.d_DiskJointNormalY[i] = d.JointNormalY;
        s.d_DiskJointWidth[i] = d.JointOffset;
        s.d_DiskJointFrictionFactor[i] = d.JointFriction;
        s.d_DiskJointYoungModulus[i] = d.JointYoung;
        // Holds 2m/dt; dividing by dt once more below gives the 2m/dt² of the diagonal. The
        // inertia term is the same with m replaced by mR²/2, the moment of inertia of a solid
        // disk.
        s.d_DiskMassTerm[i] = 2.0 * m / dt;
        s.d_DiskInertiaTerm[i] = s.d_DiskMassTerm[i] * 0.5 * d.R * d.R;
        // The holding spring must outweigh the mass term. With the default options and R = 1 it is
        // 1e14 against 2m/dt² of about 1.7e12. A smaller time step raises the mass term and
        // narrows that gap.
        const double fix = d.Fixed ? 1e6 * o.YoungModulus : 0.0;
        s.d_BaseDiagUU[i] = s.d_DiskMassTerm[i] / dt + fix;
        s.d_BaseDiagVV[i] = s.d_DiskMassTerm[i] / dt + fix;
        s.d_BaseDiagRR[i] = s.d_DiskInertiaTerm[i] / dt + fix * d.R * d.R;
        s.d_BaseLoadU[i] = d.LoadX;
        // Fixed disks get no gravity but still take their LoadX and LoadY.
        s.d_BaseLoadV[i] = d.LoadY + (d.Fixed ? 0.0 : m * o.GravityY);
        s.d_DiskListedCellIndex[i] = -1;
        s.d_DiskCellIndex[i] = KernelCellOfPoint(s, d.X, d.Y);
        // Running sum of the counts: bond counts 2, 0, 1 give starts 0, 2, 2, so the lists lie end
        // to end without gaps.
        s.d_DiskBondStart[i] = bondStart;
        bondStart += bondCount[i];
    }
    // Crack lists: one slot per bond touching the disk.
    std::vector<int32_t> touching(n, 0);
    for (const CSceneBond& b : bonds) {
        ++touching[b.A];
        ++touching[b.B];
    }
    for (int32_t i = 0; i < n; ++i) {
        s.d_DiskCrackStart[i] = crackStart;
        crackStart += touching[i];
    }
    for (const CSceneBond& b : bonds) {
        // The bond count doubles as the fill cursor and ends as the list length, so it has to be
        // zero before this loop. Bonds may come in any order; within a disk they keep their input
        // order.
        const int32_t k = s.d_DiskBondStart[b.A] + s.d_DiskBondCount[b.A]++;
        const double dx = disks[b.B].X - disks[b.A].X, dy = disks[b.B].Y - disks[b.A].Y;
        s.d_BondLength[k] = std::sqrt(dx * dx + dy * dy);
        s.d_BondNormalStiffness[k] = b.NormalStiffness;
        s.d_BondShearStiffness[k] = b.ShearStiffness;
        s.d_BondTensileLimit[k] = b.TensileLimit;
        s.d_BondFrictionAngle[k] = b.FrictionAngle;
        s.d_BondCohesionForce[k] = b.Cohesion;
        s.d_BondOtherDisk[k] = b.B;
        s.d_BondType[k] = b.Type;
        s.d_BondState[k] = b.State;
    }
    // Contact lists: the host reserve, no task contacts.
    for (int32_t i = 0; i < n; ++i) {
        // Every disk owns an equal stretch of the contact arrays, which together use exactly the
        // ContactCapacity requested above.
        s.d_DiskContactStart[i] = o.ContactReservePerDisk * i;
        s.d_DiskContactCapacity[i] = o.ContactReservePerDisk;
    }
    // Needs the disk positions and cell indices set above, so it cannot move ahead of the fill
    // loops.
    BuildKernelGrid(s);
    PrepareContactWork(s, w);
    return true;
}

bool BuildPressedPair(CKernelArrays& s, CContactWork& w) {
    std::vector<CSceneDisk> disks(2);
    disks[0] = {.X = 0.0, .Y = 0.0, .R = 1.0};
    disks[1] = {.X = 1.99, .Y = 0.0, .R = 1.0};
    CSceneOptions o;
    o.GravityY = 0.0;
    if (!BuildScene(s, w, disks, {}, o))
        return false;
    AssembleStepSystem({s, &w});
    return true;
}

// Assembles once, then alternates solving and contact checking until no contact state changes. The
// loop does not assemble again, so each further solve works on the system as
// CheckDiskContactStates left it.
CStepStats StepScene(CKernelArrays& s, CContactWork& w, int32_t maxPasses) {
    CStepStats stats;
    AssembleStepSystem({s, &w});
    AddDiskEquationData(s);
    for (int32_t pass = 0;; ++pass) {
        const CSolveReport report = SolveKernelSystem(s);
        stats.SolveIterations += report.Iterations;
        ++stats.OpenClosePasses;
        // Reaching the iteration limit still counts as a usable solution. Any other status ends
        // the step before the update, so UpdateStepDisks is not run.
        if (report.Status != ESolveStatus::Converged && report.Status != ESolveStatus::IterationLimit) {
            stats.SolvedOk = false;
            return stats;
        }
        CheckDiskContactStates(s, w);
        // Tested after the solve, so at least one solve runs even for maxPasses = 0. With
        // maxPasses = 3 the loop ends after the third solve and the step is still updated.
        if (s.d_ContactStateChanged == 0 || pass + 1 >= maxPasses) break;
    }
    UpdateStepDisks({s, &w});
    return stats;
}

double MaxSpeed(const CKernelArrays& s) {
    double best = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
        best = std::max(best, std::hypot(s.d_DiskVelocityX[i], s.d_DiskVelocityY[i]));
    return best;
}

// Looks only at pairs in the contact lists. Starting from 0 means that listed pairs with a gap
// between them never give a negative result.
double MaxOverlap(const CKernelArrays& s) {
    double worst = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i) {
        const int32_t end = s.d_DiskContactStart[i] + s.d_DiskContactCount[i];
        for (int32_t c = s.d_DiskContactStart[i]; c < end; ++c) {
            const int32_t j = s.d_ContactOtherDisk[c];
            const double d = std::hypot(s.d_DiskX[j] - s.d_DiskX[i], s.d_DiskY[j] - s.d_DiskY[i]);
            worst = std::max(worst, s.d_DiskRadius[i] + s.d_DiskRadius[j] - d);
        }
    }
    return worst;
}

std::vector<CSceneDisk> MakePile(int32_t count, double rMin, double rMax, double wallR, uint64_t seed, double gap) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> radius(rMin, rMax);
    // At least two disks per row; count = 10 gives 3 per row, so the fourth row holds a single
    // disk.
    const int32_t perRow = std::max<int32_t>(2, static_cast<int32_t>(std::sqrt(static_cast<double>(count))));
    const double pitch = 2.0 * rMax + gap;
    // Floor disks sit at x = k·pitch, y = 0; row r of free disks lies in the hollows of the row below.
    // Each free disk is placed gap above the disks it rests on (the row below, or the floor).
    std::vector<CSceneDisk> disks;
    std::vector<CSceneDisk> below;
    // Landing places for the first row only; the floor disks that are returned are added after the
    // free ones.
    for (double x = pitch; x <= (perRow + 1.5) * pitch + 1e-9; x += pitch) below.push_back({.X = x, .Y = 0.0, .R = wallR});
    std::vector<CSceneDisk> row;
    double top = 0.0;
    for (int32_t k = 0; k < count; ++k) {
        const int32_t r = k / perRow, col = k % perRow;
        CSceneDisk d;
        d.R = radius(rng);
        // Even rows start at 1.5 pitches and odd rows at 1. With 3 per row the last even disk sits
        // at 3.5, one pitch from the right wall at 4.5, just as the first odd disk is one pitch
        // from the left wall.
        d.X = (col + 1.0 + (r % 2 == 0 ? 0.5 : 0.0)) * pitch;
        d.Y = 0.0;
        for (const CSceneDisk& s : below) {
            const double dx = std::abs(s.X - d.X), reach = s.R + d.R + gap;
            // Puts the centre at distance `reach` from the supporting disk: reach 5 and dx 3 lift
            // it by 4. The highest such position wins, so the gap holds to every disk below. The
            // test also keeps the root's argument positive.
            if (dx < reach) d.Y = std::max(d.Y, s.Y + std::sqrt(reach * reach - dx * dx));
        }
        top = std::max(top, d.Y);
        disks.push_back(d);
        row.push_back(d);
        // Only a full row becomes the support of the next one; the swap hands over its disks and
        // the clear drops the old support.
        if (col + 1 == perRow) {
            below.swap(row);
            row.clear();
        }
    }
    const double right = (perRow + 1.5) * pitch;
    const double height = top + 2.0 * pitch;
    auto wall = [&](double x, double y) {
        CSceneDisk d;
        d.X = x;
        d.Y = y;
        d.R = wallR;
        d.Fixed = true;
        disks.push_back(d);
    };
    for (double x = 0.0; x <= right + 1e-9; x += pitch) wall(x, 0.0);
    // Starts one wall diameter up because the floor loop has already placed the corner disk at x =
    // 0.
    for (double y = 2.0 * wallR; y <= height; y += 2.0 * wallR) {
        wall(0.0, y);
        wall(right, y);
    }
    return disks;
}

}  // namespace DiskDDASolver::Testing
