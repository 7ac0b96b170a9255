// Disk-disk contact detection: candidate pairs from the grid cells, contact creation and refresh.
#include "ContactDetection.h"

#include "JointContactRules.h"

#include "ContactCodes.h"
#include "KernelParallel.h"
#include "KernelTiming.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{

void SetOrdinaryContactMaterial(CKernelArrays& s, int32_t c, int32_t a, int32_t b)
{
    const double ra = s.d_DiskRadius[a], rb = s.d_DiskRadius[b];
    const double g = std::sqrt(ra * rb);
    const double R = ra + rb;
    const double kn = 2.0 * std::min(s.d_DiskYoungModulus[a], s.d_DiskYoungModulus[b]) * g / R;
    const double ks = 0.4 * kn;
    const double arc = std::max(s.d_DiskAntiRollingCoefficient[a], s.d_DiskAntiRollingCoefficient[b]);

    s.d_ContactOtherDisk[c] = b;
    s.d_ContactJointType[c] = 0;
    s.d_ContactShearDisplacement[c] = 0.0;
    s.d_ContactNormalStiffness[c] = kn;
    s.d_ContactShearStiffness[c] = ks;
    s.d_ContactFriction[c] =
        std::sqrt(std::max(0.0, s.d_DiskFrictionalCoefficient[a] * s.d_DiskFrictionalCoefficient[b]));
    s.d_ContactDamping[c] = std::pow(s.d_DiskMass[a] * s.d_DiskMass[b], 0.25) *
                            (s.d_DiskVelocityReductionIndex[a] + s.d_DiskVelocityReductionIndex[b]);
    s.d_ContactRollingResistance[c] = arc * g;
    s.d_ContactRollingStiffness[c] = g * ks;
    s.d_ContactRollingMode[c] = arc > kNoRollingArm ? Code(ERollingMode::Spring) : Code(ERollingMode::None);
    s.d_ContactRelativeRotation[c] = 0.0;
    s.d_ContactCohesion[c] = (s.d_DiskCohesion[a] + s.d_DiskCohesion[b]) * g;
    s.d_ContactSlideDirectionX[c] = 0.0;
    s.d_ContactSlideDirectionY[c] = 0.0;
    s.d_ContactNormalForce[c] = 0.0;
}

void SetNewContactMaterial(CKernelArrays& s, int32_t c, int32_t a, int32_t b)
{
    SetOrdinaryContactMaterial(s, c, a, b);
    // Across the joint between the disks' faces; where a disk beside two joints has no faces
    // recovered, by the side codes alone.
    CJointFace fa, fb;
    const bool across = PairJointFaces(s, a, b, fa, fb);
    const int32_t sa = s.d_DiskJointSide[a], sb = s.d_DiskJointSide[b];
    const bool byCodes = !across && (UndecidedWithoutFaces(s, a) || UndecidedWithoutFaces(s, b));
    if (!across && !(byCodes && TakesJointMaterial(sa, sb)))
        return;
    if (!across)
    {
        fa.Friction = s.d_DiskJointFrictionFactor[a];
        fb.Friction = s.d_DiskJointFrictionFactor[b];
        fb.Modulus = s.d_DiskJointYoungModulus[b];
    }
    s.d_ContactJointType[c] = across ? 1 : DiskJointContactType(sa, sb);
    const double g = std::sqrt(s.d_DiskRadius[a] * s.d_DiskRadius[b]);
    const double R = s.d_DiskRadius[a] + s.d_DiskRadius[b];
    s.d_ContactFriction[c] = std::sqrt(std::max(0.0, fa.Friction * fb.Friction));
    s.d_ContactNormalStiffness[c] = 2.0 * fb.Modulus * g / R;
    s.d_ContactShearStiffness[c] = 0.4 * s.d_ContactNormalStiffness[c];
}

bool DisksBonded(const CKernelArrays& s, int32_t a, int32_t b)
{
    // Bonds belong to the lower-index disk; the higher disk's list is searched too, so that a task
    // listing a bond under its other disk still keeps the pair from getting a contact.
    const int32_t endA = s.d_DiskBondStart[a] + s.d_DiskBondCount[a];
    for (int32_t k = s.d_DiskBondStart[a]; k < endA; ++k)
        if (s.d_BondOtherDisk[k] == b)
            return true;
    const int32_t endB = s.d_DiskBondStart[b] + s.d_DiskBondCount[b];
    for (int32_t k = s.d_DiskBondStart[b]; k < endB; ++k)
        if (s.d_BondOtherDisk[k] == a)
            return true;
    return false;
}

namespace
{

// Marks or creates the contact of a with b; returns true when a's list was full.
bool AddOrRefreshContact(CKernelArrays& s, int32_t a, int32_t b, int32_t existing)
{
    const int32_t start = s.d_DiskContactStart[a];
    for (int32_t c = start; c < start + existing; ++c)
    {
        if (s.d_ContactOtherDisk[c] != b)
            continue;
        if (s.d_ContactState[c] < Code(EContactState::ClosedThisStep))
            s.d_ContactState[c] += kContactFoundAgain;
        return false;
    }
    const int32_t n = s.d_DiskContactCount[a]++;
    if (n >= s.d_DiskContactCapacity[a])
        return true;
    const int32_t c = start + n;
    SetNewContactMaterial(s, c, a, b);
    const double R = s.d_DiskRadius[a] + s.d_DiskRadius[b];
    s.d_ContactState[c] = Code(EContactState::New);
    s.d_ContactReferenceDistance[c] =
        s.d_ContactJointType[c] == 1 ? JointFacesMeetDistance(s, a, b) : R;
    s.d_ContactMinNormalForce[c] = kNoMinNormalForce;
    return false;
}

// Finds the pairs of disk a with the higher-numbered disks of its own and the eight neighbouring
// cells that lie within the search distance and are not bonded, and lists or refreshes them in a's
// slots; true when a's slots ran out.
bool DetectContactsOfDisk(CKernelArrays& s, int32_t a)
{
    const int64_t rows = s.d_GridRows, columns = s.d_GridColumns;
    const double search = s.d_SearchDistance;
    const int32_t existing = s.d_DiskContactCount[a];
    const double xa = s.d_DiskX[a], ya = s.d_DiskY[a], ra = s.d_DiskRadius[a];
    const int64_t cell = s.d_DiskListedCellIndex[a];
    const int64_t row = cell / columns, column = cell % columns;
    bool overflow = false;
    for (int64_t r = std::max<int64_t>(0, row - 1); r <= std::min(rows - 1, row + 1); ++r)
    {
        for (int64_t k = std::max<int64_t>(0, column - 1); k <= std::min(columns - 1, column + 1); ++k)
        {
            const int64_t cc = r * columns + k;
            const int32_t begin = s.d_CellListStart[cc];
            const int32_t end = begin + s.d_CellListCount[cc];
            for (int32_t e = begin; e < end; ++e)
            {
                const int32_t b = s.d_CellDiskList[e];
                if (b <= a)
                    continue;
                const double dx = s.d_DiskX[b] - xa, dy = s.d_DiskY[b] - ya;
                const double gap = std::sqrt(dx * dx + dy * dy) - (ra + s.d_DiskRadius[b]);
                if (!(gap < search))
                    continue;
                if (DisksBonded(s, a, b))
                    continue;
                if (AddOrRefreshContact(s, a, b, existing))
                    overflow = true;
            }
        }
    }
    return overflow;
}

} // namespace

void DetectDiskContactsKernel(CKernelArrays& s)
{
    CScopedPhase phase(s, EKernelTimer::DetectContacts);
    const int64_t n = s.d_DiskCount;
    if (n <= 0 || s.d_GridColumns <= 0)
        return;
    int32_t overflow = 0;
    const int team = TeamForItems(n);
#pragma omp parallel reduction(max : overflow) num_threads(team) if (team > 1)
    {
        NoteTeamThatFormed(s.d_LargestTeam);
#pragma omp for schedule(dynamic, 256)
        for (int64_t a = 0; a < n; ++a)
            if (DetectContactsOfDisk(s, static_cast<int32_t>(a)))
                overflow = 1;
    }
    if (overflow > s.d_ContactOverflow)
        s.d_ContactOverflow = overflow;
}

} // namespace DiskDDASolver
