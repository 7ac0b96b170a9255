// Glue between the calculation's host arrays and the output pieces: the process-output view of
// a set of host arrays, the kernel result fetch into them, and the constraint results.
//
// The functions are templates over the host-array set, whose members carry the solver's array
// and record names (DiskX, BondOtherDisk, SolverLines, ...). Bolt arrays are used when the set
// has them. Everything here runs on the calculation thread.
#pragma once

#include "HostKernelTransfers.h"
#include "KernelArrays.h"
#include "ProcessOutputSource.h"
#include "TaskModelUpdate.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// Records the output pieces read that the host arrays do not hold in their layout; reused from
// call to call. The line-contact nodes are filled by whoever owns the line-contact lists.
struct CProcessOutputRecords
{
    std::vector<CProcessFixedLine> FixedLines;
    std::vector<CProcessMovableLine> MovableLines;
    std::vector<CProcessFixedLineContact> FixedLineContacts;
    std::vector<CProcessMovableLineContact> MovableLineContacts;
    std::vector<CProcessBolt> Bolts;
    std::vector<int> DirectionalDisk, PointDisk;
    std::vector<double> DirectionalDisplacement, PointX, PointY;

    CConstraintResults Constraints() const
    {
        return {DirectionalDisk, DirectionalDisplacement, PointDisk, PointX, PointY};
    }
};

namespace Detail
{
template <class Line> void CopyLineValues(const Line& from, CProcessFixedLine& to)
{
    to.GroupId = from.GroupId;
    to.Selected = from.Selected;
    to.X1 = from.X1;
    to.Y1 = from.Y1;
    to.X2 = from.X2;
    to.Y2 = from.Y2;
    to.YoungModulus = from.YoungModulus;
    to.FrictionalCoefficient = from.FrictionalCoefficient;
    to.VelocityReductionIndex = from.VelocityReductionIndex;
    to.AntiRollingCoefficient = from.AntiRollingCoefficient;
}

template <class MovableLine> void CopyMovableLine(const MovableLine& l, CProcessMovableLine& m)
{
    m.GroupId = l.GroupId;
    m.Selected = l.Selected;
    m.X1 = l.X1, m.Y1 = l.Y1, m.X2 = l.X2, m.Y2 = l.Y2;
    m.NormalX = l.NormalX, m.NormalY = l.NormalY, m.Offset = l.Offset, m.Length = l.Length;
    m.DX = l.DX, m.DY = l.DY;
    m.YoungModulus = l.YoungModulus;
    m.FrictionalCoefficient = l.FrictionalCoefficient;
    m.VelocityReductionIndex = l.VelocityReductionIndex;
    m.AntiRollingCoefficient = l.AntiRollingCoefficient;
    m.MoveMode = l.MoveMode;
    for (std::size_t k = 0; k < m.ModeParameter.size(); ++k)
        m.ModeParameter[k] = l.ModeParameter[k];
    m.MovePhase = l.MovePhase;
    m.UseModeLoad = l.UseModeLoad;
    m.ModeLoadVx = l.ModeLoadVx, m.ModeLoadVy = l.ModeLoadVy;
    m.ContactDiskCount = l.ContactDiskCount;
    m.End1VelocityX = l.End1VelocityX, m.End1VelocityY = l.End1VelocityY;
    m.End2VelocityX = l.End2VelocityX, m.End2VelocityY = l.End2VelocityY;
    m.StartTime = l.StartTime, m.EndTime = l.EndTime;
}

template <class Arrays>
concept HasBoltArrays = requires(const Arrays& a)
{
    a.SolverBolts;
    a.BoltSegmentBegin;
    a.BoltSegmentEnd;
    a.BoltSegmentList;
    a.BoltSegmentState;
    a.BoltSegmentValueA;
};
} // namespace Detail

// The view of the host arrays at the given step. The solver lines hold the task's fixed lines
// followed by the four calculation-area edges; only the task's lines are output. The views stay
// valid while the arrays and records keep their sizes.
template <class Arrays>
CProcessOutputSource MakeProcessOutputSource(const CTaskModel& task, const Arrays& a, std::int64_t stepCount,
                                             double currentTime, CProcessOutputRecords& records)
{
    const std::size_t taskLines = std::min(a.SolverLines.size(), task.TaskFixedLines.size());
    records.FixedLines.resize(taskLines);
    for (std::size_t k = 0; k < taskLines; ++k)
        Detail::CopyLineValues(a.SolverLines[k], records.FixedLines[k]);
    records.MovableLines.resize(a.SolverMovableLines.size());
    for (std::size_t k = 0; k < a.SolverMovableLines.size(); ++k)
        Detail::CopyMovableLine(a.SolverMovableLines[k], records.MovableLines[k]);
    records.DirectionalDisk.clear();
    records.DirectionalDisplacement.clear();
    for (const auto& c : a.DirectionalConstraints)
    {
        records.DirectionalDisk.push_back(c.Disk);
        records.DirectionalDisplacement.push_back(c.Displacement);
    }
    records.PointDisk.clear();
    records.PointX.clear();
    records.PointY.clear();
    for (const auto& c : a.PointConstraints)
    {
        records.PointDisk.push_back(c.Disk);
        records.PointX.push_back(c.DisplacementX);
        records.PointY.push_back(c.DisplacementY);
    }

    CProcessOutputSource s;
    s.Task = &task;
    s.StepCount = stepCount;
    s.CurrentTime = currentTime;
#define VOREX_VIEW_DISKS(T, Name)    s.Disks.Name = a.Name;
#define VOREX_VIEW_BONDS(T, Name)    s.Bonds.Name = a.Name;
#define VOREX_VIEW_CONTACTS(T, Name) s.Contacts.Name = a.Name;
#define VOREX_VIEW_CRACKS(T, Name)   s.Cracks.Name = a.Name;
    VOREX_PROCESS_DISK_FIELDS(VOREX_VIEW_DISKS)
    VOREX_PROCESS_BOND_SLOT_FIELDS(VOREX_VIEW_BONDS)
    VOREX_PROCESS_BOND_LIST_FIELDS(VOREX_VIEW_BONDS)
    VOREX_PROCESS_CONTACT_SLOT_FIELDS(VOREX_VIEW_CONTACTS)
    VOREX_PROCESS_CONTACT_LIST_FIELDS(VOREX_VIEW_CONTACTS)
    VOREX_PROCESS_CRACK_SLOT_FIELDS(VOREX_VIEW_CRACKS)
    VOREX_PROCESS_CRACK_LIST_FIELDS(VOREX_VIEW_CRACKS)
#undef VOREX_VIEW_DISKS
#undef VOREX_VIEW_BONDS
#undef VOREX_VIEW_CONTACTS
#undef VOREX_VIEW_CRACKS

    if constexpr (Detail::HasBoltArrays<Arrays>)
    {
        records.Bolts.resize(a.SolverBolts.size());
        for (std::size_t g = 0; g < a.SolverBolts.size(); ++g)
        {
            const auto& from = a.SolverBolts[g];
            CProcessBolt& to = records.Bolts[g];
            to.GroupId = from.GroupId;
            to.Selected = from.Selected;
            to.BoltType = from.BoltType;
            to.BoltValues = {from.Diameter,           from.YoungModulus,           from.PoissonRatio,
                             from.YieldStrength,      from.TensileStrength,        from.UltimateElongation,
                             from.Prestress,          from.VelocityReductionIndex, from.ExtraParameters[0],
                             from.ExtraParameters[1], from.ExtraParameters[2],     from.ExtraParameters[3],
                             from.ExtraParameters[4], from.ExtraParameters[5]};
            to.SegmentBegin = a.BoltSegmentBegin[g];
            to.SegmentEnd = a.BoltSegmentEnd[g];
        }
        CProcessBoltArrays& t = s.Bolts;
        t.SolverBolts = records.Bolts;
        t.BoltSegmentList = a.BoltSegmentList;
        t.BoltSegmentState = a.BoltSegmentState;
#define VOREX_VIEW_BOLTS(T, Name) t.Name = a.Name;
        VOREX_PROCESS_BOLT_SEGMENT_FIELDS(VOREX_VIEW_BOLTS)
#undef VOREX_VIEW_BOLTS
    }
    s.FixedLines = records.FixedLines;
    s.MovableLines = records.MovableLines;
    s.FixedLineContacts = records.FixedLineContacts;
    s.MovableLineContacts = records.MovableLineContacts;
    return s;
}

namespace Detail
{
template <class Arrays> bool FetchBonds(CKernelArrays& kernel, Arrays& a)
{
    CHostBondResults bonds;
#define VOREX_HOST_BOND_RESULT(T, Name) bonds.Name = a.Name;
    VOREX_BOND_SLOT_READBACK_FIELDS(VOREX_HOST_BOND_RESULT)
    VOREX_BOND_LIST_FIELDS(VOREX_HOST_BOND_RESULT)
#undef VOREX_HOST_BOND_RESULT
    return GetBondDataFromDevice(kernel, bonds);
}

template <class Arrays> bool FetchCracksAndCount(CKernelArrays& kernel, Arrays& a)
{
    CHostCrackResults results;
#define VOREX_HOST_CRACK_RESULT(T, Name) results.Name = a.Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_HOST_CRACK_RESULT)
    VOREX_CRACK_LIST_READBACK_FIELDS(VOREX_HOST_CRACK_RESULT)
#undef VOREX_HOST_CRACK_RESULT
    if (!GetMicroCrackDataFromDevice(kernel, results))
        return false;
    const CBondAndCrackTotals totals = SumBondsAndCracks(a.DiskBondCount, a.DiskCrackCount);
    a.BondCount = static_cast<std::int32_t>(totals.Bonds);
    a.MicroCrackCount = static_cast<std::int32_t>(totals.Cracks);
    return true;
}

template <class Arrays> bool FetchBolts(CKernelArrays& kernel, Arrays& a)
{
    if constexpr (HasBoltArrays<Arrays>)
    {
        if (a.BoltSegmentState.empty())
            return true;
        CHostBoltResults bolts;
#define VOREX_HOST_BOLT_RESULT(T, Name) bolts.Name = a.Name;
        VOREX_BOLT_SEGMENT_READBACK_FIELDS(VOREX_HOST_BOLT_RESULT)
#undef VOREX_HOST_BOLT_RESULT
        return GetBoltDataFromDevice(kernel, bolts);
    }
    else
    {
        (void)kernel;
        (void)a;
        return true;
    }
}
} // namespace Detail

// Copies the bond, contact, micro-crack and bolt-segment results of the kernels into the host
// arrays and recounts the live bonds and micro-cracks. The ten contact arrays read back are
// reallocated (zero-filled) only when the kernels' contact slot count has changed; ContactCapacity
// then holds the new count. False when a copy was refused (arrays of the wrong length or no
// kernel state): the arrays named by that copy keep their values.
template <class Arrays> bool FetchResultsFromDevice(CKernelArrays& kernel, Arrays& a)
{
    bool ok = Detail::FetchBonds(kernel, a);
    const std::int32_t slots = GetDiskContactCountFromDevice(kernel);
    if (slots != a.ContactCapacity && slots >= 0)
    {
        const std::size_t n = static_cast<std::size_t>(slots);
#define VOREX_RESIZE_CONTACT_RESULT(T, Name) a.Name.assign(n, T{});
        VOREX_CONTACT_SLOT_READBACK_FIELDS(VOREX_RESIZE_CONTACT_RESULT)
#undef VOREX_RESIZE_CONTACT_RESULT
        a.ContactCapacity = slots;
    }
    CHostContactResults contacts;
#define VOREX_HOST_CONTACT_RESULT(T, Name) contacts.Name = a.Name;
    VOREX_CONTACT_SLOT_READBACK_FIELDS(VOREX_HOST_CONTACT_RESULT)
    VOREX_CONTACT_LIST_READBACK_FIELDS(VOREX_HOST_CONTACT_RESULT)
#undef VOREX_HOST_CONTACT_RESULT
    ok = GetDiskContactDataFromDevice(kernel, contacts) && ok;
    ok = Detail::FetchCracksAndCount(kernel, a) && ok;
    return Detail::FetchBolts(kernel, a) && ok;
}

// What the view export needs when no fetch preceded it in the step: bonds, micro-cracks, the
// two counts and the bolt segments (not the contacts).
template <class Arrays> bool FetchViewResultsFromDevice(CKernelArrays& kernel, Arrays& a)
{
    bool ok = Detail::FetchBonds(kernel, a);
    ok = Detail::FetchCracksAndCount(kernel, a) && ok;
    return Detail::FetchBolts(kernel, a) && ok;
}

} // namespace DiskDDASolver
