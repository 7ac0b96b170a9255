// Writing the end state of a run back into the task records.
#include "TaskModelUpdate.h"

#include "BondValueConversion.h"
#include "KernelParallel.h"

#include <algorithm>

namespace DiskDDASolver
{
namespace
{

// Copies the end state of a run from the solver's flat arrays into the task's per-disk records.
// CheckUpdateSource first tests sizes, list ranges and indices, and UpdateTaskModelFromResults
// writes only when it returns an empty text. The disks are then rewritten in parallel, each from
// its own slices of the arrays, and movable lines, line contacts, constraint displacements and
// totals follow serially. That order matters, because the parallel loop clears the line-contact
// lists which the later loops append to. Bolt segments take a separate path: ModelFileBoltSegments
// returns them as a new vector and leaves the task alone.
bool ListsFit(std::span<const int> start, std::span<const int> count, std::size_t disks, std::size_t slots,
              std::span<const int> partner)
{
    if (start.size() < disks || count.size() < disks)
        return false;
    for (std::size_t i = 0; i < disks; ++i)
    {
        // Widened before adding, so the end of a range cannot overflow int: start 2147483647 with
        // count 1 gives 2147483648 and is compared correctly. An empty list may start exactly at
        // the slot count.
        const long long s = start[i], c = count[i];
        if (s < 0 || c < 0 || s + c > static_cast<long long>(slots))
            return false;
        // An empty partner span turns the index test off, which the micro-cracks use because they
        // name no second disk. For bonds and contacts the partner array also counts towards the
        // slots, so if it is empty only empty lists pass.
        for (long long k = s; k < s + c && !partner.empty(); ++k)
            if (partner[k] < 0 || static_cast<std::size_t>(partner[k]) >= disks)
                return false;
    }
    return true;
}

// The smallest size among parallel arrays: a slot below it exists in each of them, so one range
// test covers the whole group.
template <class... Spans> std::size_t Shortest(const Spans&... spans) { return std::min({spans.size()...}); }

// Returns the reason of the first test that fails, or an empty text when the source fits the task.
// It only reads, and the later copying steps index without tests of their own, so an array newly
// used there needs its test here.
std::string CheckUpdateSource(const CProcessOutputSource& src, const CConstraintResults& cons, const CTaskModel& task)
{
    const CProcessDiskArrays& d = src.Disks;
    const std::size_t n = d.DiskX.size();
    if (n != task.TaskDisks.size())
        return "disk count differs from the task";
    if (src.MovableLines.size() != task.TaskMovableLines.size())
        return "movable-line count differs from the task";
    // The mass is not copied to the task, but it is needed here because RebuildPairLists reads it
    // for both disks of a bond.
    if (Shortest(d.DiskX, d.DiskY, d.DiskRadius, d.DiskVelocityX, d.DiskVelocityY, d.DiskAngularVelocity,
                 d.DiskReferenceX, d.DiskReferenceY, d.DiskJointNormalX, d.DiskJointNormalY, d.DiskMass) < n)
        return "disk arrays shorter than the disk count";
    const CProcessBondArrays& b = src.Bonds;
    const std::size_t bondSlots =
        Shortest(b.BondLength, b.BondShearDeformation, b.BondNormalDeformation1, b.BondNormalDeformation2,
                 b.BondNormalStiffness, b.BondShearStiffness, b.BondTensileLimit, b.BondFrictionAngle,
                 b.BondCohesionForce, b.BondDamping, b.BondOtherDisk, b.BondType, b.BondState);
    if (!ListsFit(b.DiskBondStart, b.DiskBondCount, n, bondSlots, b.BondOtherDisk))
        return "bond lists outside the bond arrays";
    const CProcessContactArrays& c = src.Contacts;
    const std::size_t contactSlots =
        Shortest(c.ContactReferenceDistance, c.ContactShearDisplacement, c.ContactSlideDirectionX,
                 c.ContactSlideDirectionY, c.ContactRelativeRotation, c.ContactMinNormalForce, c.ContactOtherDisk,
                 c.ContactState, c.ContactJointType, c.ContactRollingMode);
    if (!ListsFit(c.DiskContactStart, c.DiskContactCount, n, contactSlots, c.ContactOtherDisk))
        return "contact lists outside the contact arrays";
    const CProcessCrackArrays& k = src.Cracks;
    if (!ListsFit(k.DiskCrackStart, k.DiskCrackCount, n,
                  Shortest(k.CrackX1, k.CrackY1, k.CrackX2, k.CrackY2, k.CrackType), {}))
        return "micro-crack lists outside the micro-crack arrays";
    // The line index has no upper limit here, since indices past the task's own fixed lines are
    // expected: they are the area edges, which the update skips. Movable lines below do have a
    // limit, the count already found equal to the task's.
    for (const CProcessFixedLineContact& e : src.FixedLineContacts)
        if (e.Disk < 0 || static_cast<std::size_t>(e.Disk) >= n || e.Line < 0)
            return "fixed-line contact names no disk or line";
    for (const CProcessMovableLineContact& e : src.MovableLineContacts)
        if (e.Disk < 0 || static_cast<std::size_t>(e.Disk) >= n || e.Line < 0 ||
            static_cast<std::size_t>(e.Line) >= src.MovableLines.size())
            return "movable-line contact names no disk or line";
    // Only arrays that are too short are refused, as the update loops run over the disk lists and
    // ignore surplus values.
    if (cons.DirectionalDisplacement.size() < cons.DirectionalDisk.size() ||
        Shortest(cons.PointX, cons.PointY) < cons.PointDisk.size())
        return "constraint arrays shorter than their disk lists";
    for (auto disks : {cons.DirectionalDisk, cons.PointDisk})
        for (int i : disks)
            if (i < 0 || static_cast<std::size_t>(i) >= n)
                return "constraint names no disk";
    return {};
}

// The end state becomes the task's initial state: final velocities go into the Init fields, so a
// run started from this record continues from them.
void UpdateDisk(const CProcessOutputSource& src, int i, CTaskDisk& t)
{
    const CProcessDiskArrays& d = src.Disks;
    t.X = d.DiskX[i];
    t.Y = d.DiskY[i];
    t.Radius = d.DiskRadius[i];
    t.InitVelocityX = d.DiskVelocityX[i];
    t.InitVelocityY = d.DiskVelocityY[i];
    t.InitRotationVelocity = d.DiskAngularVelocity[i];
    // Measured from the reference position, not from the task's previous X: a disk at 2.5 with
    // reference 2.0 gets 0.5. The earlier InitDisplacement is replaced, not added to.
    t.InitDisplacementX = d.DiskX[i] - d.DiskReferenceX[i];
    t.InitDisplacementY = d.DiskY[i] - d.DiskReferenceY[i];
    t.JointNormalX = d.DiskJointNormalX[i];
    t.JointNormalY = d.DiskJointNormalY[i];
}

// Replaces the bonds, disk contacts and micro-cracks of disk i, keeping the solver's slot order.
// Partner radii and masses come from the source arrays rather than from the task records, which
// other threads may be writing at the same moment.
void RebuildPairLists(const CProcessOutputSource& src, int i, CTaskDisk& t)
{
    const CProcessDiskArrays& d = src.Disks;
    const CProcessBondArrays& b = src.Bonds;
    t.Bonds.clear();
    t.Bonds.reserve(static_cast<std::size_t>(b.DiskBondCount[i]));
    // The end is computed from the first k, before the loop moves it: start 10 with count 3 visits
    // slots 10, 11 and 12.
    for (int k = b.DiskBondStart[i], end = k + b.DiskBondCount[i]; k < end; ++k)
    {
        const int j = b.BondOtherDisk[k];
        const double ri = d.DiskRadius[i], rj = d.DiskRadius[j];
        CTaskBond& e = t.Bonds.emplace_back();
        e.OtherDisk = j;
        e.BondType = b.BondType[k];
        e.BondLength = b.BondLength[k];
        e.NormalStiffness = b.BondNormalStiffness[k];
        e.ShearStiffness = b.BondShearStiffness[k];
        e.BondState = b.BondState[k];
        // The solver holds limits for the particular pair of disks, so turning them back into task
        // values takes the radii of both, and the damping below takes both masses. The friction
        // angle depends on no disk and is converted alone.
        e.TensileStrength = TaskBondTensileStrength(b.BondTensileLimit[k], b.BondNormalStiffness[k], ri, rj);
        e.InternalFrictionAngle = TaskBondFrictionAngleDegrees(b.BondFrictionAngle[k]);
        e.Cohesion = TaskBondCohesion(b.BondCohesionForce[k], ri, rj);
        e.VelocityReductionIndex = TaskBondVelocityReductionIndex(b.BondDamping[k], d.DiskMass[i], d.DiskMass[j]);
        e.ShearDeformation = b.BondShearDeformation[k];
        e.NormalDeformation1 = b.BondNormalDeformation1[k];
        e.NormalDeformation2 = b.BondNormalDeformation2[k];
    }
    const CProcessContactArrays& c = src.Contacts;
    t.DiskDiskContacts.clear();
    t.DiskDiskContacts.reserve(static_cast<std::size_t>(c.DiskContactCount[i]));
    for (int k = c.DiskContactStart[i], end = k + c.DiskContactCount[i]; k < end; ++k)
    {
        CTaskDiskDiskContact& e = t.DiskDiskContacts.emplace_back();
        e.OtherDisk = c.ContactOtherDisk[k];
        e.ContactState = c.ContactState[k];
        e.JointType = c.ContactJointType[k];
        e.ReferenceDistance = c.ContactReferenceDistance[k];
        e.ShearDisplacement = c.ContactShearDisplacement[k];
        e.SlideDirectionX = c.ContactSlideDirectionX[k];
        e.SlideDirectionY = c.ContactSlideDirectionY[k];
        e.RollingMode = c.ContactRollingMode[k];
        e.RelativeRotation = c.ContactRelativeRotation[k];
        e.MinNormalForce = c.ContactMinNormalForce[k];
    }
    const CProcessCrackArrays& m = src.Cracks;
    t.MicroCracks.clear();
    t.MicroCracks.reserve(static_cast<std::size_t>(m.DiskCrackCount[i]));
    // The braces fill the record by position, type first and then the two end points, so this line
    // depends on the order of the record's fields.
    for (int k = m.DiskCrackStart[i], end = k + m.DiskCrackCount[i]; k < end; ++k)
        t.MicroCracks.push_back({m.CrackType[k], m.CrackX1[k], m.CrackY1[k], m.CrackX2[k], m.CrackY2[k]});
}

// Normal, offset and length are taken over together with the end points instead of being
// recomputed from them, so the record holds the same line equation as the solver.
void UpdateMovableLine(const CProcessMovableLine& l, CTaskMovableLine& t)
{
    t.X1 = l.X1;
    t.Y1 = l.Y1;
    t.X2 = l.X2;
    t.Y2 = l.Y2;
    t.NormalX = l.NormalX;
    t.NormalY = l.NormalY;
    t.Offset = l.Offset;
    t.Length = l.Length;
    t.DX = l.DX;
    t.DY = l.DY;
    t.MovePhase = l.MovePhase;
    t.End1VelocityX = l.End1VelocityX;
    t.End1VelocityY = l.End1VelocityY;
    t.End2VelocityX = l.End2VelocityX;
    t.End2VelocityY = l.End2VelocityY;
}

} // namespace

// All tests come before the first write, so a false result leaves the task as it was. The error
// text is overwritten in either case and is empty on success.
bool UpdateTaskModelFromResults(const CProcessOutputSource& src, const CConstraintResults& cons, CTaskModel& task,
                                std::string& error)
{
    error = CheckUpdateSource(src, cons, task);
    if (!error.empty())
        return false;
    const int n = static_cast<int>(task.TaskDisks.size());
#pragma omp parallel for schedule(dynamic, 64)
    // Iteration i writes only to TaskDisks[i], so the threads need no lock. List lengths differ
    // from disk to disk, and handing out chunks of 64 on demand evens out the work.
    for (int i = 0; i < n; ++i)
    {
        CTaskDisk& t = task.TaskDisks[i];
        UpdateDisk(src, i, t);
        RebuildPairLists(src, i, t);
        // Only emptied here and filled serially further down: the line contacts are not grouped by
        // disk, and two threads appending to one disk's vector would race. A disk that no longer
        // touches a line ends with empty lists.
        t.DiskFixedLineContacts.clear();
        t.DiskMovableLineContacts.clear();
    }
    for (std::size_t k = 0; k < task.TaskMovableLines.size(); ++k)
        UpdateMovableLine(src.MovableLines[k], task.TaskMovableLines[k]);

    // Line contacts in the order of the solver's lists; the area edges follow the task's lines.
    const int taskFixedLines = task.TaskFixedLineCount();
    for (const CProcessFixedLineContact& c : src.FixedLineContacts)
    {
        if (c.Line >= taskFixedLines)
            continue;
        CTaskDiskFixedLineContact& e = task.TaskDisks[c.Disk].DiskFixedLineContacts.emplace_back();
        e.Line = c.Line;
        e.ContactState = c.ContactState;
        e.ReferenceDistance = c.ReferenceDistance;
        e.ShearDisplacement = c.ShearDisplacement;
        e.SlideDirectionX = c.SlideDirectionX;
        e.SlideDirectionY = c.SlideDirectionY;
        e.RollingMode = c.RollingMode;
        e.RelativeRotation = c.RelativeRotation;
    }
    for (const CProcessMovableLineContact& c : src.MovableLineContacts)
    {
        CTaskDiskMovableLineContact& e = task.TaskDisks[c.Disk].DiskMovableLineContacts.emplace_back();
        e.Line = c.Line;
        // The solver's reference radius is stored as the reference distance. Only this value and
        // the line index are set, and the other fields keep what the new entry was created with.
        e.ReferenceDistance = c.ReferenceRadius;
    }

    // A disk missing from the list keeps the displacement it had, and if a disk is listed twice
    // the later entry wins. The same holds for the point constraints below.
    for (std::size_t k = 0; k < cons.DirectionalDisk.size(); ++k)
        task.TaskDisks[cons.DirectionalDisk[k]].DirectionalityConstraintDisplacement = cons.DirectionalDisplacement[k];
    for (std::size_t k = 0; k < cons.PointDisk.size(); ++k)
    {
        CTaskDisk& t = task.TaskDisks[cons.PointDisk[k]];
        t.DisplacementConstraintX = cons.PointX[k];
        t.DisplacementConstraintY = cons.PointY[k];
    }

    // The check accepts count arrays longer than the disk count, so they are cut to n here. The
    // totals then match the lists just rebuilt and surplus entries add nothing.
    const CBondAndCrackTotals totals = SumBondsAndCracks(src.Bonds.DiskBondCount.first(static_cast<std::size_t>(n)),
                                                         src.Cracks.DiskCrackCount.first(static_cast<std::size_t>(n)));
    task.TotalBondCount = static_cast<int>(totals.Bonds);
    task.TotalMicroCrackCount = static_cast<int>(totals.Cracks);
    return true;
}

// Each thread adds into its own private sums, which the reduction joins at the end. As these are
// integers, the result does not depend on how the disks are shared out. With spans of unequal
// length only the common part is summed.
CBondAndCrackTotals SumBondsAndCracks(std::span<const int> diskBondCount, std::span<const int> diskCrackCount)
{
    const auto n = static_cast<std::int64_t>(std::min(diskBondCount.size(), diskCrackCount.size()));
    long long bonds = 0, cracks = 0;
    // A small model's sums are one thread's work: no team is formed for them.
    const int team = TeamForItems(n);
#pragma omp parallel for reduction(+ : bonds, cracks) num_threads(team) if (team > 1)
    for (std::int64_t i = 0; i < n; ++i)
    {
        bonds += diskBondCount[static_cast<std::size_t>(i)];
        cracks += diskCrackCount[static_cast<std::size_t>(i)];
    }
    return {bonds, cracks};
}

// Works through two levels: a bolt owns a range of BoltSegmentList, and the entries of that range
// are indices into the segment arrays. With SegmentBegin 2, SegmentEnd 4 and list entries 7 and 5
// there, the bolt yields segments 7 and 5 in that order. Group, flag, type and bolt values are
// repeated in each of its segments.
std::vector<CTaskOldBolt> ModelFileBoltSegments(const CProcessBoltArrays& b)
{
    std::vector<CTaskOldBolt> segments;
    segments.reserve(b.BoltSegmentList.size());
    for (std::size_t g = 0; g < b.SolverBolts.size(); ++g)
    {
        const CProcessBolt& bolt = b.SolverBolts[g];
        for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
        {
            const int s = b.BoltSegmentList[e];
            CTaskOldBolt& o = segments.emplace_back();
            o.GroupId = bolt.GroupId;
            o.Selected = bolt.Selected;
            o.BoltType = bolt.BoltType;
            o.BoltValues = bolt.BoltValues;
            // A negative state marks a broken segment. The complement is used because plain
            // negation could not mark bolt 0: bolt 0 becomes -1 and bolt 3 becomes -4, and
            // complementing again gives the index back.
            o.BoltCode = b.BoltSegmentState[s] < 0 ? ~static_cast<int>(g) : static_cast<int>(g);
            // Position alone identifies a value here: counting from 0, the end points fill places
            // 3 to 6, the piece points 7 to 10, and the yield length is at 12. Inserting or
            // reordering an entry would shift the meaning of those after it.
            o.SegmentValues = {b.BoltSegmentInitialLength[s],
                               b.BoltSegmentForce[s],
                               b.BoltSegmentStiffness[s],
                               b.BoltSegmentEnd1X[s],
                               b.BoltSegmentEnd1Y[s],
                               b.BoltSegmentEnd2X[s],
                               b.BoltSegmentEnd2Y[s],
                               b.BoltSegmentPiece1X[s],
                               b.BoltSegmentPiece1Y[s],
                               b.BoltSegmentPiece2X[s],
                               b.BoltSegmentPiece2Y[s],
                               b.BoltTotalInitialLength[s],
                               b.BoltSegmentYieldLength[s],
                               b.BoltSegmentBreakLength[s],
                               b.BoltSegmentElasticStiffness[s],
                               b.BoltSegmentPlasticStiffness[s],
                               b.BoltSegmentDamping[s],
                               b.BoltSegmentValueA[s],
                               b.BoltSegmentValueB[s]};
        }
    }
    return segments;
}

} // namespace DiskDDASolver
