// Building the host arrays and record sets of a calculation from the task records.
#include "CSolverArrays.h"

#include "CalculationTaskCheck.h"
#include "ContactCodes.h"
#include "KernelParallel.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Turns the task's per-disk records into the flat arrays a calculation runs on. BuildSolverArrays
// first counts the totals and fills the disk values, then lays out one slice of bond, contact and
// crack slots per disk and fills the slices in parallel. Running values, lines, constraint sets,
// load histories and the grid follow. The order matters, because the stages share the
// CSolverArrays object: bonds and contacts read disk radii and masses, area edges may borrow a
// disk's material, and the grid needs the radius copies.
constexpr double kPi = 3.141592653589793;
constexpr double kDegreesToRadians = 0.017453292519943295;

// Swapping with a fresh vector drops the old contents and storage, so a rebuild starts from zeroed
// elements and pointers into the old array become invalid.
template <class T> void Make(std::vector<T>& v, std::size_t n) { std::vector<T>(n, T{}).swap(v); }

// The arrays may differ in element type but get the same length n.
template <class T, class... V> void MakeAll(std::size_t n, std::vector<T>& first, V&... rest)
{
    Make(first, n);
    (Make(rest, n), ...);
}

// Threads take 64 disks at a time, in no fixed order, which evens out disks with many and few
// records. fn runs concurrently, so a call may write only entries that belong to its own disk, and
// an exception must not leave it.
template <class Fn> void ParallelOverDisks(std::int32_t n, Fn&& fn)
{
#pragma omp parallel for schedule(dynamic, 64)
    for (std::int32_t i = 0; i < n; ++i)
        fn(i);
}

void FillDiskArrays(const CTaskModel& task, CSolverArrays& a)
{
    const std::size_t n = static_cast<std::size_t>(a.DiskCount);
    CParallelAllocations jobs;
#define VOREX_HOST_DISK_ARRAY(T, Name) jobs.Add([&] { Make(a.Name, n); });
    VOREX_DISK_UPLOAD_FIELDS(VOREX_HOST_DISK_ARRAY)
#undef VOREX_HOST_DISK_ARRAY
    jobs.AddTuple(std::tie(a.DiskReferenceX, a.DiskReferenceY, a.DiskGroupId, a.DiskSelected, a.DiskBondStart,
                           a.DiskBondCount, a.DiskContactStart, a.DiskContactCount, a.DiskContactCountSaved,
                           a.DiskContactCapacity, a.DiskCrackStart, a.DiskCrackCount),
                  static_cast<std::int64_t>(n));
    // The jobs hold references to a and n and must have finished before the loop below writes by
    // index.
    jobs.Run();
    const double dt = task.Settings.TimeStep;
    ParallelOverDisks(a.DiskCount, [&](std::int32_t i) {
        const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(i)];
        a.DiskX[i] = d.X;
        a.DiskY[i] = d.Y;
        a.DiskRadius[i] = d.Radius;
        a.DiskVelocityX[i] = d.InitVelocityX;
        a.DiskVelocityY[i] = d.InitVelocityY;
        a.DiskAngularVelocity[i] = d.InitRotationVelocity;
        a.DiskJointNormalX[i] = d.JointNormalX;
        a.DiskJointNormalY[i] = d.JointNormalY;
        // Cell indices count from 0, so -1 marks a disk that has no cell yet; a zero here would
        // name a real one.
        a.DiskListedCellIndex[i] = -1;
        a.DiskCellIndex[i] = -1;
        // A disk has unit thickness here: density times the circle's area. The two terms below and
        // the damping of bonds and contacts build on this value.
        a.DiskMass[i] = d.Density * kPi * d.Radius * d.Radius;
        a.DiskYoungModulus[i] = d.YoungModulus;
        a.DiskFrictionalCoefficient[i] = d.FrictionalCoefficient;
        a.DiskVelocityReductionIndex[i] = d.VelocityReductionIndex;
        a.DiskAntiRollingCoefficient[i] = d.AntiRollingCoefficient;
        a.DiskCohesion[i] = d.Cohesion;
        a.DiskJointWidth[i] = d.JointWidth;
        a.DiskJointFrictionFactor[i] = d.JointFrictionFactor;
        a.DiskJointYoungModulus[i] = d.JointYoungModulus;
        // This is 2m/dt, so the time step must not be zero. With m = 3 and dt = 0.01 it is 600,
        // and for radius 2 the inertia term below becomes 600 * 0.5 * 4 = 1200, which is 2I/dt for
        // a solid disk with I = m * r * r / 2.
        a.DiskMassTerm[i] = (a.DiskMass[i] + a.DiskMass[i]) / dt;
        a.DiskInertiaTerm[i] = a.DiskMassTerm[i] * 0.5 * d.Radius * d.Radius;
        a.DiskJointSide[i] = d.JointSide;
        a.DiskGroupId[i] = d.GroupId;
        a.DiskSelected[i] = d.Selected;
        // The reference point is where the disk stood before its initial displacement: X = 5 with
        // a displacement of 0.2 gives 4.8. Position minus reference therefore starts at the
        // displacement carried in the task, not at zero.
        a.DiskReferenceX[i] = d.X - d.InitDisplacementX;
        a.DiskReferenceY[i] = d.Y - d.InitDisplacementY;
    });
}

CTimeHistory CopyHistory(const CTaskTimeHistory& h)
{
    CTimeHistory copy;
    copy.DirectionX = h.DirectionX;
    copy.DirectionY = h.DirectionY;
    copy.Times = h.Times;
    copy.Values = h.Values;
    copy.DiskIds.assign(h.DiskIds.begin(), h.DiskIds.end());
    // A disk named twice would be written twice by one parallel pass.
    std::sort(copy.DiskIds.begin(), copy.DiskIds.end());
    // unique removes only neighbouring duplicates and so relies on the sort: {7, 3, 7} becomes {3,
    // 7, 7} and then {3, 7}.
    copy.DiskIds.erase(std::unique(copy.DiskIds.begin(), copy.DiskIds.end()), copy.DiskIds.end());
    return copy;
}

// Collects the disks driven by a velocity history. Marking comes first so that a disk named in
// several histories gets one entry, and the list comes out in ascending disk order. With 6 disks
// and histories {4, 1} and {1, 9}, the list is {1, 4}; the id 9 is outside the range and marks
// nothing.
void BuildBoundaryDisks(const CTaskModel& task, CSolverArrays& a)
{
    a.TimeVelocityHistories.clear();
    std::vector<char> marked(static_cast<std::size_t>(a.DiskCount), 0);
    for (const CTaskTimeHistory& h : task.TimeDependentVelocities)
    {
        a.TimeVelocityHistories.push_back(CopyHistory(h));
        for (std::int32_t id : a.TimeVelocityHistories.back().DiskIds)
            if (id >= 0 && id < a.DiskCount)
                marked[static_cast<std::size_t>(id)] = 1;
    }
    a.BoundaryDiskIndex.clear();
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
        if (marked[static_cast<std::size_t>(i)])
            a.BoundaryDiskIndex.push_back(i);
    a.BoundaryDiskCount = static_cast<std::int32_t>(a.BoundaryDiskIndex.size());
    // These arrays are indexed by position in BoundaryDiskIndex, not by disk number.
    MakeAll(a.BoundaryDiskIndex.size(), a.BoundaryDiskVelocityX, a.BoundaryDiskVelocityY);
}

// Counts, reserves and starts of the bond, contact and crack slices, in disk order.
void LayOutSlots(const CTaskModel& task, CSolverArrays& a)
{
    const std::size_t n = static_cast<std::size_t>(a.DiskCount);
    std::vector<std::int64_t> crackSlots(n, 0);
    std::int64_t contactSum = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const CTaskDisk& d = task.TaskDisks[i];
        a.DiskBondCount[i] = static_cast<std::int32_t>(d.Bonds.size());
        a.DiskContactCount[i] = a.DiskContactCountSaved[i] = static_cast<std::int32_t>(d.DiskDiskContacts.size());
        a.DiskCrackCount[i] = static_cast<std::int32_t>(d.MicroCracks.size());
        // A disk reserves crack slots for its existing cracks, for its own bonds and, in the loop
        // below, for bonds of other disks that name it. A bond is thus counted at both ends, and
        // the slices add up to the cracks plus twice the bonds, which is the MicroCrackCapacity
        // set by BuildSolverArrays. OtherDisk must be a valid disk index, since it is used here
        // unchecked.
        crackSlots[i] += static_cast<std::int64_t>(d.MicroCracks.size() + d.Bonds.size());
        for (const CTaskBond& b : d.Bonds)
            ++crackSlots[static_cast<std::size_t>(b.OtherDisk)];
        contactSum += static_cast<std::int64_t>(d.DiskDiskContacts.size());
    }
    // Every disk reserves the same number of free contact slots, at least 4·N slots in all.
    const std::int64_t disks = a.DiskCount;
    // Starts with one free slot per disk and adds one more per disk until the total reaches 4N.
    // For 10 disks and 25 contacts, total goes from 35 to 45 and extra becomes 2. With no contacts
    // it goes 10, 20, 30, 40 and extra becomes 4. With no disks the loop does not run.
    std::int64_t extra = 1, total = disks + contactSum;
    while (total < 4 * disks)
    {
        total += disks;
        ++extra;
    }
    a.ContactCapacity = static_cast<std::int32_t>(total);
    std::int64_t bondStart = 0, contactStart = 0, crackStart = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // Count plus extra, summed over the disks, equals the total computed above, so the slices
        // fill ContactCapacity exactly. A change to one formula needs the same change in the
        // other.
        a.DiskContactCapacity[i] = static_cast<std::int32_t>(a.DiskContactCount[i] + extra);
        a.DiskBondStart[i] = static_cast<std::int32_t>(bondStart);
        a.DiskContactStart[i] = static_cast<std::int32_t>(contactStart);
        a.DiskCrackStart[i] = static_cast<std::int32_t>(crackStart);
        // The sums run in 64 bits and are narrowed when stored, so the totals have to fit a 32-bit
        // index.
        bondStart += a.DiskBondCount[i];
        contactStart += a.DiskContactCapacity[i];
        crackStart += crackSlots[i];
    }
}

// Derives the solver's values for one bond from its record and the two disks. It reads radius and
// mass of disk j as well, so the disk arrays must be complete before bonds are filled.
void FillBond(const CTaskBond& b, std::int32_t i, std::int32_t slot, CSolverArrays& a)
{
    const std::int32_t j = b.OtherDisk;
    const double s = std::sqrt(a.DiskRadius[i] * a.DiskRadius[j]);
    a.BondLength[slot] = b.BondLength;
    a.BondNormalStiffness[slot] = b.NormalStiffness;
    a.BondShearStiffness[slot] = b.ShearStiffness;
    // The strength times s is a force, and dividing by the stiffness turns it into an elongation.
    // Radii 1 and 4 give s = 2, so strength 3 and stiffness 600 give a limit of 0.01. The
    // stiffness must not be zero.
    a.BondTensileLimit[slot] = s * b.TensileStrength / b.NormalStiffness;
    a.BondFrictionAngle[slot] = b.InternalFrictionAngle * kDegreesToRadians;
    a.BondCohesionForce[slot] = 2.0 * b.Cohesion * s;
    a.BondDamping[slot] = 2.0 * b.VelocityReductionIndex * std::sqrt(a.DiskMass[i] * a.DiskMass[j]);
    a.BondShearDeformation[slot] = b.ShearDeformation;
    a.BondNormalDeformation1[slot] = b.NormalDeformation1;
    a.BondNormalDeformation2[slot] = b.NormalDeformation2;
    a.BondOtherDisk[slot] = j;
    a.BondType[slot] = b.BondType;
    a.BondState[slot] = b.BondState;
}

// Fills one contact slot: history values come from the record, stiffness, friction, damping and
// cohesion from the two disks. Joint contacts then replace some of these, and grade 0 finally
// resets the state, so the later blocks override the earlier ones.
void FillContact(const CTaskDiskDiskContact& c, std::int32_t i, std::int32_t slot, int dynamicGrade, CSolverArrays& a)
{
    const std::int32_t j = c.OtherDisk;
    const double ri = a.DiskRadius[i], rj = a.DiskRadius[j];
    const double s = std::sqrt(ri * rj);
    a.ContactReferenceDistance[slot] = c.ReferenceDistance;
    a.ContactShearDisplacement[slot] = c.ShearDisplacement;
    a.ContactSlideDirectionX[slot] = c.SlideDirectionX;
    a.ContactSlideDirectionY[slot] = c.SlideDirectionY;
    a.ContactRelativeRotation[slot] = c.RelativeRotation;
    a.ContactMinNormalForce[slot] = c.MinNormalForce;
    // The softer disk decides. For equal radii s / (ri + rj) is 1/2, so the stiffness equals the
    // smaller modulus; for radii 1 and 4 the factor is 2 * 2 / 5 = 0.8.
    a.ContactNormalStiffness[slot] = 2.0 * std::min(a.DiskYoungModulus[i], a.DiskYoungModulus[j]) * s / (ri + rj);
    a.ContactShearStiffness[slot] = 0.4 * a.ContactNormalStiffness[slot];
    a.ContactFriction[slot] = std::sqrt(a.DiskFrictionalCoefficient[i] * a.DiskFrictionalCoefficient[j]);
    a.ContactDamping[slot] = std::pow(a.DiskMass[i] * a.DiskMass[j], 0.25) *
                             (a.DiskVelocityReductionIndex[i] + a.DiskVelocityReductionIndex[j]);
    a.ContactRollingResistance[slot] = std::max(a.DiskAntiRollingCoefficient[i], a.DiskAntiRollingCoefficient[j]) * s;
    a.ContactRollingStiffness[slot] = s * a.ContactShearStiffness[slot];
    a.ContactCohesion[slot] = (a.DiskCohesion[i] + a.DiskCohesion[j]) * s;
    a.ContactOtherDisk[slot] = j;
    a.ContactState[slot] = c.ContactState;
    a.ContactJointType[slot] = c.JointType;
    a.ContactRollingMode[slot] = c.RollingMode;
    if (c.JointType == 1)
    {
        // Same symmetric rule as the kernels use for joint contacts they make themselves.
        a.ContactFriction[slot] = std::sqrt(std::max(0.0, a.DiskJointFrictionFactor[i] * a.DiskJointFrictionFactor[j]));
        a.ContactNormalStiffness[slot] = 2.0 * a.DiskJointYoungModulus[j] * s / (ri + rj);
        a.ContactShearStiffness[slot] = 0.4 * a.ContactNormalStiffness[slot];
    }
    // Grade 0 does not resume the stored contact state but picks a starting one from the contact's
    // strength. This comes after the joint block, so a joint contact is judged by its joint
    // friction. Friction factors 2 and 0.72 give 1.2 and start as Stuck with no shear
    // displacement; a result of exactly 1.0 stays NormalSpringOnly.
    if (dynamicGrade == 0)
    {
        a.ContactState[slot] = Code(EContactState::NormalSpringOnly);
        if (a.ContactFriction[slot] > 1.0)
        {
            a.ContactState[slot] = Code(EContactState::Stuck);
            a.ContactShearDisplacement[slot] = 0;
        }
        // Rolling is judged separately from sliding. At or below the threshold, the mode and
        // rotation taken from the record stay as they are.
        if (a.ContactRollingResistance[slot] > 1.0)
        {
            a.ContactRollingMode[slot] = Code(ERollingMode::Spring);
            a.ContactRelativeRotation[slot] = 0;
        }
    }
}

// Makes the slot arrays and copies the task's records into them. The capacities and slice starts
// must already be set. Bonds fill their slices completely, while contacts and cracks take the
// front of theirs and leave the rest zeroed as free slots.
void FillBondContactCrackArrays(const CTaskModel& task, CSolverArrays& a)
{
    const std::size_t bonds = static_cast<std::size_t>(a.BondCapacity);
#define VOREX_HOST_BOND_ARRAY(T, Name) Make(a.Name, bonds);
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_HOST_BOND_ARRAY)
#undef VOREX_HOST_BOND_ARRAY
    const std::size_t contacts = static_cast<std::size_t>(a.ContactCapacity);
    // The contact and crack slots (tens of arrays, four contact slots a disk at least) are made
    // side by side: at 10^5 disks they took seconds on one thread.
    CParallelAllocations jobs;
#define VOREX_HOST_CONTACT_ARRAY(T, Name) jobs.Add([&] { Make(a.Name, contacts); });
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_HOST_CONTACT_ARRAY)
#undef VOREX_HOST_CONTACT_ARRAY
    const std::size_t cracks = static_cast<std::size_t>(a.MicroCrackCapacity);
#define VOREX_MAKE_CRACK_ARRAY(T, Name) jobs.Add([&] { Make(a.Name, cracks); });
    VOREX_CRACK_SLOT_FIELDS(VOREX_MAKE_CRACK_ARRAY)
#undef VOREX_MAKE_CRACK_ARRAY
    jobs.Run();

    const int grade = task.Settings.CalculationDynamicGrade;
    // The slices of different disks do not overlap, so the threads write without locks. Values of
    // other disks are only read here.
    ParallelOverDisks(a.DiskCount, [&](std::int32_t i) {
        const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(i)];
        std::int32_t slot = a.DiskBondStart[i];
        for (const CTaskBond& b : d.Bonds)
            FillBond(b, i, slot++, a);
        slot = a.DiskContactStart[i];
        for (const CTaskDiskDiskContact& c : d.DiskDiskContacts)
            FillContact(c, i, slot++, grade, a);
        slot = a.DiskCrackStart[i];
        for (const CTaskMicroCrack& m : d.MicroCracks)
        {
            a.CrackX1[slot] = m.X1;
            a.CrackY1[slot] = m.Y1;
            a.CrackX2[slot] = m.X2;
            a.CrackY2[slot] = m.Y2;
            a.CrackType[slot] = m.CrackType;
            ++slot;
        }
    });
}

// Makes one edge of the calculation area; the caller passes the length, which must be positive.
// The normal is the direction turned clockwise, and NormalX * x + NormalY * y + Offset is the
// signed distance from the edge. For an area from (0, 0) to (10, 5), the right edge has normal (1,
// 0) and offset -10, so a point at x = 8 gives -2: inside is negative.
CSolverLine AreaEdge(double x1, double y1, double x2, double y2, double length)
{
    CSolverLine edge;
    edge.X1 = x1, edge.Y1 = y1, edge.X2 = x2, edge.Y2 = y2;
    edge.Length = length;
    edge.DX = x2 - x1;
    edge.DY = y2 - y1;
    edge.NormalX = edge.DY / length;
    edge.NormalY = -edge.DX / length;
    edge.Offset = (y1 * x2 - x1 * y2) / length;
    return edge;
}

// Copies the values common to both line kinds; BuildLines also uses it for movable lines. Normal,
// offset and length are taken as the task holds them, not recomputed from the end points.
void CopyLineValues(const CTaskFixedLine& from, CSolverLine& to)
{
    to.GroupId = from.GroupId;
    to.Selected = from.Selected;
    to.X1 = from.X1, to.Y1 = from.Y1, to.X2 = from.X2, to.Y2 = from.Y2;
    to.NormalX = from.NormalX, to.NormalY = from.NormalY;
    to.Offset = from.Offset;
    to.Length = from.Length;
    to.DX = from.DX, to.DY = from.DY;
    to.YoungModulus = from.YoungModulus;
    to.FrictionalCoefficient = from.FrictionalCoefficient;
    to.VelocityReductionIndex = from.VelocityReductionIndex;
    to.AntiRollingCoefficient = from.AntiRollingCoefficient;
}

void BuildLines(const CTaskModel& task, CSolverArrays& a)
{
    const CTaskSettings& s = task.Settings;
    // Task lines keep their index, and the four area edges follow them, so the edges are the last
    // four entries of SolverLines.
    a.SolverLines.assign(task.TaskFixedLines.size(), CSolverLine{});
    for (std::size_t k = 0; k < task.TaskFixedLines.size(); ++k)
        CopyLineValues(task.TaskFixedLines[k], a.SolverLines[k]);
    // The area edges run counter-clockwise, normals pointing out of the area.
    const std::array<CSolverLine, 4> edges = {AreaEdge(s.CAX1, s.CAY1, s.CAX2, s.CAY1, s.CAX2 - s.CAX1),
                                              AreaEdge(s.CAX2, s.CAY1, s.CAX2, s.CAY2, s.CAY2 - s.CAY1),
                                              AreaEdge(s.CAX2, s.CAY2, s.CAX1, s.CAY2, s.CAX2 - s.CAX1),
                                              AreaEdge(s.CAX1, s.CAY2, s.CAX1, s.CAY1, s.CAY2 - s.CAY1)};
    // The edges have no material of their own. They borrow from the last fixed line, otherwise
    // from the last disk, and these defaults remain only when the task has neither.
    double modulus = 1e9, reduction = 1.0;
    if (!task.TaskFixedLines.empty())
    {
        modulus = task.TaskFixedLines.back().YoungModulus;
        reduction = task.TaskFixedLines.back().VelocityReductionIndex;
    }
    else if (a.DiskCount > 0)
    {
        modulus = a.DiskYoungModulus.back();
        reduction = a.DiskVelocityReductionIndex.back();
    }
    for (CSolverLine edge : edges)
    {
        edge.YoungModulus = modulus;
        edge.VelocityReductionIndex = reduction;
        // The area edges offer neither friction nor rolling resistance, whatever material they
        // borrowed.
        edge.FrictionalCoefficient = 0;
        edge.AntiRollingCoefficient = 0;
        a.SolverLines.push_back(edge);
    }

    a.SolverMovableLines.assign(task.TaskMovableLines.size(), CSolverMovableLine{});
    for (std::size_t k = 0; k < task.TaskMovableLines.size(); ++k)
    {
        const CTaskMovableLine& from = task.TaskMovableLines[k];
        CSolverMovableLine& to = a.SolverMovableLines[k];
        CopyLineValues(from, to);
        to.MoveMode = from.MoveMode;
        to.ModeParameter = from.ModeParameter;
        to.MovePhase = from.MovePhase;
        to.UseModeLoad = from.UseModeLoad;
        to.ModeLoadVx = from.ModeLoadVx, to.ModeLoadVy = from.ModeLoadVy;
        to.End1VelocityX = from.End1VelocityX, to.End1VelocityY = from.End1VelocityY;
        to.End2VelocityX = from.End2VelocityX, to.End2VelocityY = from.End2VelocityY;
        to.StartTime = from.StartTime, to.EndTime = from.EndTime;
    }

    a.DisksWithLineContacts.clear();
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(i)];
        if (!d.DiskFixedLineContacts.empty() || !d.DiskMovableLineContacts.empty())
            a.DisksWithLineContacts.push_back(i);
    }
}

// Gathers the disks that carry a condition into short lists, so that later work need not scan the
// whole task. The entries hold the disk index last and stand in ascending disk order, and one disk
// may appear in several lists.
void BuildConstraintSets(const CTaskModel& task, CSolverArrays& a)
{
    a.DirectionalConstraints.clear();
    a.PointConstraints.clear();
    a.NonReflectingDisks.clear();
    a.ConstantLoads.clear();
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const CTaskDisk& d = task.TaskDisks[static_cast<std::size_t>(i)];
        if (d.DirectionalityConstraintStiffness > kAbsentCondition)
            a.DirectionalConstraints.push_back({d.DirectionalityConstraintX, d.DirectionalityConstraintY,
                                                d.DirectionalityConstraintDisplacement,
                                                d.DirectionalityConstraintStiffness, i});
        if (d.DisplacementConstraintStiffness > kAbsentCondition)
            a.PointConstraints.push_back(
                {d.DisplacementConstraintX, d.DisplacementConstraintY, d.DisplacementConstraintStiffness, i});
        // Absolute values are summed so that components of opposite sign, such as 3 and -3, do not
        // cancel and hide the condition. The load test below works the same way.
        if (std::abs(d.WaveVelocityX) + std::abs(d.WaveVelocityY) > kAbsentCondition)
        {
            // Density times a quarter of the disk's circumference; with radius 2 and density 1 it
            // is about 3.14. It scales both velocity components and the rotational value.
            const double q = d.Radius * 1.5707963267948966 * d.Density;
            a.NonReflectingDisks.push_back({q * d.WaveVelocityX, q * d.WaveVelocityY,
                                            (d.WaveVelocityX + d.WaveVelocityY) * (q * 0.25) * d.Radius * d.Radius, i});
        }
        if (std::abs(d.ConstantPointLoadX) + std::abs(d.ConstantPointLoadY) > kAbsentCondition)
            a.ConstantLoads.push_back({d.ConstantPointLoadX, d.ConstantPointLoadY, i});
    }
}

// Radii and totals straight from the records, so that the arrays never trust derived values.
struct CTaskTotals
{
    double MinRadius = 0, MaxRadius = 0;
    std::int64_t Bonds = 0, MicroCracks = 0;
};

CTaskTotals CountTask(const CTaskModel& task)
{
    CTaskTotals t;
    // Starting from the first radius keeps the initial 0 from winning the minimum. A task without
    // disks keeps zeros.
    if (!task.TaskDisks.empty())
        t.MinRadius = t.MaxRadius = task.TaskDisks.front().Radius;
    for (const CTaskDisk& d : task.TaskDisks)
    {
        t.MinRadius = std::min(t.MinRadius, d.Radius);
        t.MaxRadius = std::max(t.MaxRadius, d.Radius);
        t.Bonds += static_cast<std::int64_t>(d.Bonds.size());
        t.MicroCracks += static_cast<std::int64_t>(d.MicroCracks.size());
    }
    return t;
}

// Copies the settings that the run reads or changes into the arrays object, leaving the task
// itself untouched. SizeGrid uses the radius copies made here.
void SetRunningValues(const CTaskModel& task, const CTaskTotals& totals, CSolverArrays& a)
{
    const CTaskSettings& s = task.Settings;
    a.SolverErrorCopy = s.SolverError;
    a.MaxRadiusCopy = totals.MaxRadius;
    a.MinRadiusCopy = totals.MinRadius;
    a.TimeStepCopy = s.TimeStep;
    a.DynamicGradeCopy = s.CalculationDynamicGrade;
    a.StopModeCopy = s.CalSpanContMode;
    // A grade other than 0, 1 or 2 leaves the tuning period as it was.
    if (s.CalculationDynamicGrade == 0)
        a.ThreadTuningPeriod = 10000;
    else if (s.CalculationDynamicGrade == 1)
        a.ThreadTuningPeriod = 1000;
    else if (s.CalculationDynamicGrade == 2)
        a.ThreadTuningPeriod = 500;
    // The total-time stop value is stored as the user gave it; the tolerance is applied here once.
    a.RunningConvergenceValue = s.ConvergenceValue;
    // Only mode 0 stops on total time. A stop value of 2 with a step of 0.01 becomes 1.999999,
    // which leaves room for rounding in the summed time.
    if (s.CalSpanContMode == 0)
        a.RunningConvergenceValue -= s.TimeStep * 0.0001;
    a.RunningMonitoringStep = s.ConvergenceMonitoringStep;
    // An interval shorter than one step still gives 1, so the step interval is never zero.
    a.SaveIntervalSteps =
        static_cast<int>(std::max<std::int64_t>(1, SaveIntervalStepsOf(s.SaveIntervalTime, s.TimeStep)));
    // Without BasicData in the output set, the interval becomes the largest 32-bit int, which puts
    // periodic saving out of practical reach.
    if (task.OutputQuantitySet.count("BasicData") == 0)
        a.SaveIntervalSteps = 2147483647;
    a.RunningUVI = s.UVI;
    a.AreaMaxX = s.CAX2;
    a.AreaMaxY = s.CAY2;
    a.CPLITCopy = task.CPLIT;
    // A disk moves up to the re-detection distance (the smallest radius) and one step more between
    // two re-detections: a disk found farther from a line than that reach cannot touch it before
    // the next, and one nearer has its record, so that no disk passes into a line unseen.
    a.LineContactDetectDistance = 2.0 * totals.MinRadius;
}

void SizeGrid(const CTaskModel& task, CSolverArrays& a)
{
    const CTaskSettings& s = task.Settings;
    a.GridOriginX = s.CAX1;
    a.GridOriginY = s.CAY1;
    // The cell is twice the sum of the smallest and largest radius, so it is wider than the
    // largest disk. Radii 0.5 and 1 give 3, and a height of 10 then needs ceil(3.33) = 4 rows plus
    // the 2 spare ones, 6 in all. The cell count is a 64-bit product because a large area with
    // small disks makes many cells.
    a.GridCellSize = 2.0 * (a.MinRadiusCopy + a.MaxRadiusCopy);
    a.GridRows = static_cast<std::int64_t>(std::ceil((s.CAY2 - a.GridOriginY) / a.GridCellSize) + 2.0);
    a.GridColumns = static_cast<std::int64_t>(std::ceil((s.CAX2 - a.GridOriginX) / a.GridCellSize) + 2.0);
    a.GridCellCount = a.GridRows * a.GridColumns;
}

} // namespace

// Rebuilds the arrays object from the task, replacing lists and arrays of an earlier build. The
// disk records must be consistent, as bond and contact partners are used as indices unchecked.
void BuildSolverArrays(const CTaskModel& task, CSolverArrays& a)
{
    const CTaskTotals totals = CountTask(task);
    a.DiskCount = task.TaskDiskCount();
    FillDiskArrays(task, a);
    BuildBoundaryDisks(task, a);
    a.BondCount = a.BondCapacity = static_cast<std::int32_t>(totals.Bonds);
    a.MicroCrackCount = static_cast<std::int32_t>(totals.MicroCracks);
    // Keeps one free crack slot at both ends of a bond: 5 cracks and 20 bonds give 45. LayOutSlots
    // hands out the same number, so the two must change together.
    a.MicroCrackCapacity = a.MicroCrackCount + 2 * a.BondCapacity;
    LayOutSlots(task, a);
    FillBondContactCrackArrays(task, a);
    const std::size_t n = static_cast<std::size_t>(a.DiskCount);
    // The equation terms and displacement increments have no counterpart in the task and start at
    // zero, one value per disk.
    CParallelAllocations jobs;
#define VOREX_MAKE_TERM_ARRAY(Host, Kernel) jobs.Add([&] { Make(a.DiskTerm##Host, n); });
    VOREX_EQUATION_TERMS(VOREX_MAKE_TERM_ARRAY)
#undef VOREX_MAKE_TERM_ARRAY
    jobs.AddTuple(std::tie(a.DiskDisplacementIncrementX, a.DiskDisplacementIncrementY, a.DiskRotationIncrement),
                  static_cast<std::int64_t>(n));
    jobs.Run();
    SetRunningValues(task, totals, a);
    BuildLines(task, a);
    BuildConstraintSets(task, a);
    a.TimeLoadHistories.clear();
    for (const CTaskTimeHistory& h : task.TimeDependentLoads)
        a.TimeLoadHistories.push_back(CopyHistory(h));
    // Comes after SetRunningValues, whose radius copies give the cell size.
    SizeGrid(task, a);
}

} // namespace DiskDDASolver
