// Checking a process-output source against the counts and indices it holds.
#include "ProcessOutputSource.h"

#include "ProcessOutputNames.h"

#include <algorithm>
#include <initializer_list>

namespace DiskDDASolver
{
namespace
{

// The shortest length in a group of arrays is the number of entries that can be read from all of
// them, so one comparison with the needed count covers the group. A view that was never filled has
// length 0 and fails as soon as one entry is needed.
template <class T> std::size_t MinSize(std::initializer_list<std::span<const T>> spans)
{
    // Starting from the largest value lets the first span set the minimum.
    std::size_t n = SIZE_MAX;
    for (const auto& s : spans)
        n = std::min(n, s.size());
    return n;
}

// Every disk's [start, start + count) lies in [0, slots) and every partner is a disk.
bool RangesFit(std::span<const int> start, std::span<const int> count, std::size_t disks, std::size_t slots,
               std::span<const int> partner, int diskCount)
{
    // Longer arrays are accepted; only the first disks entries are read.
    if (start.size() < disks || count.size() < disks)
        return false;
    for (std::size_t i = 0; i < disks; ++i)
    {
        // Widened to 64 bits so that start + count cannot overflow int. With 10 slots, start 8 and
        // count 2 fit, while count 3 reaches 11 and is refused.
        const long long s = start[i], c = count[i];
        if (s < 0 || c < 0 || s + c > static_cast<long long>(slots))
            return false;
        // An empty partner span means the list has no partner disks, as for micro-cracks, and
        // skips this check. Otherwise partner must hold at least slots entries, which the callers
        // ensure by including its length when they work out slots.
        for (long long k = s; k < s + c && !partner.empty(); ++k)
            if (partner[k] < 0 || partner[k] >= diskCount)
                return false;
    }
    return true;
}

} // namespace

// Returns the first problem met. The disk basics and the bolts are checked for every task, the
// other blocks only when the task's output names ask for them, so arrays of a quantity that is not
// written may stay empty. Sizes are tested before the indices that rely on them.
std::string CheckProcessOutputSource(const CProcessOutputSource& src)
{
    if (src.Task == nullptr)
        return "no task";
    const std::set<std::string>& names = src.Task->OutputQuantitySet;
    const auto has = [&](const char* name) { return names.count(name) != 0; };
    const CProcessDiskArrays& d = src.Disks;
    // The length of DiskX defines the disk count against which the other per-disk arrays are
    // measured.
    const std::size_t n = d.DiskX.size();
    const int diskCount = src.DiskCount();
    // DiskCount() narrows the length to int, so diskCount is used only after this test. The task
    // may hold more disks than the run, but not fewer.
    if (n > static_cast<std::size_t>(INT32_MAX) || src.Task->TaskDisks.size() < n)
        return "disk count does not match the task";
    if (MinSize<double>({d.DiskX, d.DiskY, d.DiskRadius, d.DiskReferenceX, d.DiskReferenceY, d.DiskMass,
                         d.DiskYoungModulus, d.DiskFrictionalCoefficient, d.DiskVelocityReductionIndex,
                         d.DiskAntiRollingCoefficient, d.DiskCohesion, d.DiskJointWidth, d.DiskJointFrictionFactor,
                         d.DiskJointYoungModulus}) < n ||
        MinSize<int>({d.DiskGroupId, d.DiskSelected, d.DiskJointSide}) < n)
        return "disk arrays shorter than the disk count";
    if (has(kParticleVelocity) && MinSize<double>({d.DiskVelocityX, d.DiskVelocityY, d.DiskAngularVelocity}) < n)
        return "velocity arrays shorter than the disk count";
    if (has(kParticleDisplacementIncrement) &&
        MinSize<double>({d.DiskDisplacementIncrementX, d.DiskDisplacementIncrementY}) < n)
        return "displacement-increment arrays shorter than the disk count";

    if (has(kParticleBondPosition))
    {
        const CProcessBondArrays& b = src.Bonds;
        // A slot is usable only if every array read for it reaches that far, so the shortest array
        // sets the limit for the lists.
        std::size_t slots = MinSize<double>({b.BondNormalStiffness, b.BondShearStiffness, b.BondTensileLimit,
                                             b.BondFrictionAngle, b.BondCohesionForce, b.BondDamping});
        slots = std::min(slots, MinSize<int>({b.BondOtherDisk, b.BondType, b.BondState}));
        // The deformation arrays narrow the limit only when bond forces are requested; without
        // that output they may be shorter or empty.
        if (has(kParticleBondForce))
            slots = std::min(slots, MinSize<double>({b.BondLength, b.BondShearDeformation, b.BondNormalDeformation1,
                                                     b.BondNormalDeformation2}));
        if (!RangesFit(b.DiskBondStart, b.DiskBondCount, n, slots, b.BondOtherDisk, diskCount))
            return "bond lists outside the bond arrays";
    }
    if (has(kParticleParticleContactForce))
    {
        const CProcessContactArrays& c = src.Contacts;
        // ContactOtherDisk is part of the minimum, so RangesFit can look up the partner of any
        // slot within the limit.
        const std::size_t slots =
            std::min(MinSize<double>({c.ContactReferenceDistance, c.ContactShearDisplacement, c.ContactSlideDirectionX,
                                      c.ContactSlideDirectionY, c.ContactRelativeRotation, c.ContactMinNormalForce}),
                     MinSize<int>({c.ContactOtherDisk, c.ContactState, c.ContactJointType, c.ContactRollingMode}));
        if (!RangesFit(c.DiskContactStart, c.DiskContactCount, n, slots, c.ContactOtherDisk, diskCount))
            return "contact lists outside the contact arrays";
    }
    if (has(kParticleMicroCrack))
    {
        const CProcessCrackArrays& c = src.Cracks;
        const std::size_t slots =
            std::min(MinSize<double>({c.CrackX1, c.CrackY1, c.CrackX2, c.CrackY2}), c.CrackType.size());
        // Micro-cracks have no partner disk, so only their ranges are checked.
        if (!RangesFit(c.DiskCrackStart, c.DiskCrackCount, n, slots, {}, diskCount))
            return "micro-crack lists outside the micro-crack arrays";
    }
    // Line has no upper limit here because contacts with the calculation-area edges carry indices
    // past the task's fixed lines.
    if (has(kParticleFixedLineContactForce))
        for (const CProcessFixedLineContact& c : src.FixedLineContacts)
            if (c.Disk < 0 || c.Disk >= diskCount || c.Line < 0)
                return "fixed-line contact names no disk or line";
    // Movable lines have no such extra entries, so the index must name one of the lines in the
    // view.
    if (has(kParticleMovableLineContactForce))
        for (const CProcessMovableLineContact& c : src.MovableLineContacts)
            if (c.Disk < 0 || c.Disk >= diskCount || c.Line < 0 ||
                static_cast<std::size_t>(c.Line) >= src.MovableLines.size())
                return "movable-line contact names no disk or line";

    const CProcessBoltArrays& b = src.Bolts;
    // This counts the entries of the bolt-ordered list; the number of slots in the field arrays is
    // worked out separately below.
    const std::size_t segments = b.BoltSegmentList.size();
    if (segments > static_cast<std::size_t>(INT32_MAX) || b.SolverBolts.size() > static_cast<std::size_t>(INT32_MAX))
        return "too many bolt segments";
    // Number of segment slots present in every field array and in the states, which bounds the
    // indices held by the list.
    const std::size_t fields =
        std::min(MinSize<double>({b.BoltSegmentInitialLength, b.BoltSegmentStiffness, b.BoltTotalInitialLength,
                                  b.BoltSegmentYieldLength, b.BoltSegmentBreakLength, b.BoltSegmentElasticStiffness,
                                  b.BoltSegmentPlasticStiffness, b.BoltSegmentDamping, b.BoltSegmentValueA,
                                  b.BoltSegmentValueB, b.BoltSegmentForce, b.BoltSegmentEnd1X, b.BoltSegmentEnd1Y,
                                  b.BoltSegmentEnd2X, b.BoltSegmentEnd2Y, b.BoltSegmentPiece1X, b.BoltSegmentPiece1Y,
                                  b.BoltSegmentPiece2X, b.BoltSegmentPiece2Y}),
                 b.BoltSegmentState.size());
    if (segments > 0 && fields < segments)
        return "bolt segment arrays shorter than the segment list";
    // List entries are slot numbers: with 5 slots, 0 to 4 are valid and 5 is refused.
    for (int s : b.BoltSegmentList)
        if (s < 0 || static_cast<std::size_t>(s) >= fields)
            return "bolt segment list names no segment";
    // The range is half-open: a bolt may have no segments (begin equal to end), and the last bolt
    // may end exactly at the list's length.
    for (const CProcessBolt& bolt : b.SolverBolts)
        if (bolt.SegmentBegin < 0 || bolt.SegmentEnd < bolt.SegmentBegin ||
            static_cast<std::size_t>(bolt.SegmentEnd) > segments)
            return "bolt segment range outside the segment list";
    // The empty string is the success result.
    return {};
}

// Unlike the full check, this one never reads Task, so a source without a task can pass, and no
// block depends on the output names.
std::string CheckViewSource(const CProcessOutputSource& src)
{
    const CProcessDiskArrays& d = src.Disks;
    const std::size_t n = d.DiskX.size();
    if (n > static_cast<std::size_t>(INT32_MAX))
        return "too many disks";
    // Narrowing is exact here because the count was limited just above.
    const int diskCount = static_cast<int>(n);
    if (MinSize<double>({d.DiskX, d.DiskY, d.DiskRadius, d.DiskVelocityX, d.DiskVelocityY, d.DiskReferenceX,
                         d.DiskReferenceY}) < n ||
        MinSize<int>({d.DiskGroupId, d.DiskSelected}) < n)
        return "disk arrays shorter than the disk count";
    const CProcessBondArrays& b = src.Bonds;
    // The partner array's own length is the slot limit, so the other bond arrays are not measured
    // here.
    if (!RangesFit(b.DiskBondStart, b.DiskBondCount, n, b.BondOtherDisk.size(), b.BondOtherDisk, diskCount))
        return "bond lists outside the bond arrays";
    const CProcessCrackArrays& c = src.Cracks;
    const std::size_t cracks =
        std::min(MinSize<double>({c.CrackX1, c.CrackY1, c.CrackX2, c.CrackY2}), c.CrackType.size());
    if (!RangesFit(c.DiskCrackStart, c.DiskCrackCount, n, cracks, {}, diskCount))
        return "micro-crack lists outside the micro-crack arrays";
    const CProcessBoltArrays& t = src.Bolts;
    // The end and piece coordinates are measured against the number of states, not against the
    // bolt-ordered list, which this check leaves out. Without bolts both sides are 0 and the test
    // passes.
    if (MinSize<double>({t.BoltSegmentEnd1X, t.BoltSegmentEnd1Y, t.BoltSegmentEnd2X, t.BoltSegmentEnd2Y,
                         t.BoltSegmentPiece1X, t.BoltSegmentPiece1Y, t.BoltSegmentPiece2X, t.BoltSegmentPiece2Y}) <
        t.BoltSegmentState.size())
        return "bolt segment arrays shorter than the segment states";
    return {};
}

} // namespace DiskDDASolver
