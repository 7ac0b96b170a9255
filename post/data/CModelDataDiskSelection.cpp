// CModelData: disk selections without the mouse (all, none, swap, span, circle, radius range,
// group range, bond count) and setting the group of the selected disks, as functions over the
// header, frame and selection values (PostSelections.h), and the model's forms that report them.
#include "CModelData.h"
#include "ParallelTeam.h"
#include "PostSelections.h"

#include "SelectionText.h"

#include <algorithm>
#include <vector>

namespace DiskSelections
{
namespace
{
constexpr const char* kInvalidInput = "输入非法。请重新输入！";

// Reads only the list, so callers must have brought both flags and list up to date first.
Outcome DiskCount(const CPostSelection& selection)
{
    return {"Disk", false, FillCount("共有%1个圆盘被选中。", static_cast<long long>(selection.SelectedDisks.size()))};
}
} // namespace

// Flags and list are written together. The list is emptied first, so disks selected earlier are
// not listed twice.
Outcome SelectAll(CPostHeader& header, CPostSelection& selection)
{
    selection.SelectedDisks.clear();
    selection.SelectedDisks.reserve(static_cast<std::size_t>(std::max(header.DiskCount(), 0)));
    for (int i = 0; i < header.DiskCount(); ++i)
    {
        header.Disks[i].Selected = 1;
        selection.SelectedDisks.push_back(i);
    }
    return DiskCount(selection);
}

Outcome DeselectAll(CPostHeader& header, CPostSelection& selection)
{
    selection.SelectedDisks.clear();
    for (int i = 0; i < header.DiskCount(); ++i)
        header.Disks[i].Selected = 0;
    return DiskCount(selection);
}

Outcome Invert(CPostHeader& header, CPostSelection& selection)
{
    // Only the value 1 counts as selected; any other value becomes 1.
    for (int i = 0; i < header.DiskCount(); ++i)
        header.Disks[i].Selected = header.Disks[i].Selected == 1 ? 0 : 1;
    // Disks leave and enter at once, so the list is built anew from the flags instead of being
    // appended to.
    RebuildList(selection.SelectedDisks, header.Disks.data(), header.DiskCount());
    return DiskCount(selection);
}

Outcome ByCoordinateSpan(CPostHeader& header, CPostSelection& selection, const SpanParameters& span)
{
    // The corners may be entered in either order: 5 and 2 become the span 2 to 5. InRegion reads
    // its limits and both options from selection, so they must be stored before the call.
    selection.SpanXMin = std::min(span.XMin, span.XMax);
    selection.SpanXMax = std::max(span.XMin, span.XMax);
    selection.SpanYMin = std::min(span.YMin, span.YMax);
    selection.SpanYMax = std::max(span.YMin, span.YMax);
    selection.InvertSelection = span.Invert;
    selection.SelectWithinSelection = span.WithinSelection;
    return InRegion(header, selection, 0);
}

Outcome ByCircle(CPostHeader& header, CPostSelection& selection, const CircleParameters& circle)
{
    selection.CircleX = circle.X;
    selection.CircleY = circle.Y;
    selection.CircleRadius = circle.Radius;
    selection.InvertSelection = circle.Invert;
    selection.SelectWithinSelection = circle.WithinSelection;
    // InRegion compares squares, where a radius of -2 would act like 2, so negative values are
    // refused here. The stored radius goes back to 1.0, while the entered centre and options stay
    // stored, and no disk changes.
    if (circle.Radius < 0)
    {
        selection.CircleRadius = 1.0;
        return {nullptr, true, kInvalidInput};
    }
    return InRegion(header, selection, 1);
}

// The limits are not swapped here. With Min above Max no disk matches, and with Invert set every
// disk does.
Outcome ByRadiusRange(CPostHeader& header, CPostSelection& selection, const RadiusRangeParameters& range)
{
    selection.RadiusMin = range.Min;
    selection.RadiusMax = range.Max;
    selection.InvertSelection = range.Invert;
    selection.SelectWithinSelection = range.WithinSelection;
    return InRegion(header, selection, 2);
}

// Does the work for span (mode 0), circle (1) and radius range (2). Any other mode matches no
// disk. Without SelectWithinSelection it only adds disks, with it it only removes them.
Outcome InRegion(CPostHeader& header, CPostSelection& selection, int mode)
{
    const CPostSelection& s = selection;
    auto matches = [&s, mode](const CPostDisk& d) {
        switch (mode)
        {
        // Span and circle exclude their borders, so a circle of radius 0 contains no centre.
        case 0: return s.SpanXMin < d.X && d.X < s.SpanXMax && s.SpanYMin < d.Y && d.Y < s.SpanYMax;
        case 1: {
            const double dx = d.X - s.CircleX, dy = d.Y - s.CircleY;
            return dx * dx + dy * dy < s.CircleRadius * s.CircleRadius;
        }
        // Both limits are included, so equal limits pick the disks of exactly that radius.
        case 2: return s.RadiusMin <= d.Radius && d.Radius <= s.RadiusMax;
        default: return false;
        }
    };
    if (!selection.SelectWithinSelection)
    {
        for (int i = 0; i < header.DiskCount(); ++i)
        {
            CPostDisk& d = header.Disks[i];
            // Comparing with the invert option flips the test when it is set: a disk outside the
            // region gives false != true and is taken. Skipping selected disks keeps them from
            // being listed twice.
            if (d.Selected != 1 && matches(d) != selection.InvertSelection)
            {
                d.Selected = 1;
                selection.SelectedDisks.push_back(i);
            }
        }
    }
    else
    {
        // A moved-from vector has no guaranteed content, so the list is cleared before it is
        // refilled.
        const std::vector<int> previous = std::move(selection.SelectedDisks);
        selection.SelectedDisks.clear();
        for (int i : previous)
        {
            CPostDisk& d = header.Disks[i];
            // Kept disks stay in their earlier order with their flag still 1. A dropped disk must
            // lose its flag here, or flags and list would disagree.
            if (matches(d) != selection.InvertSelection)
                selection.SelectedDisks.push_back(i);
            else
                d.Selected = 0;
        }
    }
    return DiskCount(selection);
}

Outcome ByGroupRange(CPostHeader& header, CPostSelection& selection, const GroupRangeParameters& range)
{
    // The two groups may come in either order and both are included: 7 and 3 select groups 3 to 7.
    // Disks already selected are kept, whatever their group.
    const int low = std::min(range.First, range.Second), high = std::max(range.First, range.Second);
    for (int i = 0; i < header.DiskCount(); ++i)
    {
        CPostDisk& d = header.Disks[i];
        if (d.Selected != 1 && low <= d.GroupId && d.GroupId <= high)
        {
            d.Selected = 1;
            selection.SelectedDisks.push_back(i);
        }
    }
    return DiskCount(selection);
}

// Each disk's bond count is the bonds stored under it plus the bonds that name it second.
// The first pass and the selection pass are parallel and write only their own disk; the
// bonds naming a disk second are counted in one serial pass over the bonds, so no disk's
// count is written by two threads and the result is the same at any thread count. The frame
// loader has checked every bond's disks against the disk count.
Outcome ByBondCount(CPostHeader& header, const CPostFrame& frame, CPostSelection& selection, int bondCount)
{
    const int n = header.DiskCount();
    std::vector<int> count(static_cast<std::size_t>(std::max(n, 0)));
    // One byte per disk, because threads write neighbouring entries at the same time. A
    // std::vector<bool> packs several flags into shared storage and would make those writes
    // collide.
    std::vector<unsigned char> added(count.size());
    // Bonds of disk i occupy start[i] up to, but not including, start[i + 1], so the array needs
    // one entry more than there are disks.
    const int* start = frame.DiskBondStart.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1024) nowait
        // With starts 0, 2, 5 the first disk stores 2 bonds and the second 3.
        for (int i = 0; i < n; ++i)
            count[i] = start[i + 1] - start[i];
    }
    // start[n] is the end of the last disk's bonds and so the number of bonds to visit. This pass
    // must follow the first one, which assigns the counts it increments.
    for (int b = 0; b < start[n]; ++b)
    {
        const int j = frame.Bonds[b].Disk2;
        if (j >= 0 && j < n)
            ++count[j];
    }
    CPostDisk* disks = header.Disks.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 1024) nowait
        for (int i = 0; i < n; ++i)
        {
            // Disks selected before are skipped, so added marks only the new ones and the message
            // can tell the increase from the total.
            if (disks[i].Selected != 1 && count[i] == bondCount)
            {
                disks[i].Selected = 1;
                added[i] = 1;
            }
        }
    }
    // Appending serially from the marks keeps earlier entries in place and puts the new ones
    // behind them in index order, whichever thread found them.
    const std::size_t before = selection.SelectedDisks.size();
    for (int i = 0; i < n; ++i)
        if (added[i])
            selection.SelectedDisks.push_back(i);
    const std::size_t addedCount = selection.SelectedDisks.size() - before;
    // Nothing changed, so the null layer spares the refresh and only the message is shown.
    if (addedCount == 0)
        return {nullptr, false, "被选中圆盘未增加。"};
    return {"Disk", false,
            FillCount("被选中圆盘增加%1个，共有%2个圆盘被选中。", static_cast<long long>(addedCount),
                      static_cast<long long>(selection.SelectedDisks.size()))};
}

// Changes the group of the listed disks and leaves the selection alone. The null layer means that
// ReportSelection only shows the message.
Outcome SetGroup(CPostHeader& header, const CPostSelection& selection, int groupId)
{
    for (int i : selection.SelectedDisks)
        header.Disks[i].GroupId = groupId;
    return {nullptr, false, FillCount("给%1个圆盘设置组号。", static_cast<long long>(selection.SelectedDisks.size()))};
}
} // namespace DiskSelections

// ---- the model's forms ----

void CModelData::ReportSelection(const SelectionOutcome& outcome)
{
    // The one place where an outcome reaches the view and the user, which leaves the selection
    // functions free of both. The refresh comes first, then the message.
    if (outcome.layer != nullptr)
        UpdateViewData(outcome.layer);
    // An outcome without text, such as the empty one for an unknown element mode, shows nothing.
    if (outcome.notice.empty())
        return;
    // A title takes precedence: the warning flag is then not looked at. The zero scan vector is
    // reported this way.
    if (outcome.title != nullptr)
        ShowTitledWarning(outcome.title, outcome.notice);
    else
        ShowMessage(outcome.warning, outcome.notice);
}

// These three need no check for loaded disks: with a count of 0 the loops do nothing and the
// message reports 0.
void CModelData::SelectAllDisks() { ReportSelection(DiskSelections::SelectAll(m_Header, m_Selection)); }
void CModelData::DeselectAllDisks() { ReportSelection(DiskSelections::DeselectAll(m_Header, m_Selection)); }
void CModelData::InvertDiskSelection() { ReportSelection(DiskSelections::Invert(m_Header, m_Selection)); }

void CModelData::SelectDisksByCoordinateSpan(const SpanParameters& span)
{
    if (Require(Requirement::Disks))
        ReportSelection(DiskSelections::ByCoordinateSpan(m_Header, m_Selection, span));
}

void CModelData::SelectDisksByCircle(const CircleParameters& circle)
{
    ReportSelection(DiskSelections::ByCircle(m_Header, m_Selection, circle));
}

void CModelData::SelectDisksByRadiusRange(const RadiusRangeParameters& range)
{
    ReportSelection(DiskSelections::ByRadiusRange(m_Header, m_Selection, range));
}

void CModelData::SelectDisksByGroupRange(const GroupRangeParameters& range)
{
    ReportSelection(DiskSelections::ByGroupRange(m_Header, m_Selection, range));
}

void CModelData::SelectDisksByBondCount(int bondCount)
{
    // Checked before the frame is used, because ByBondCount reads the bond offsets without testing
    // that they exist.
    if (!Require(Requirement::Bonds))
        return;
    ReportSelection(DiskSelections::ByBondCount(m_Header, Frame(), m_Selection, bondCount));
}

void CModelData::SetSelectedDiskGroup(int groupId)
{
    // Without a selection no group is written and no count is reported.
    if (Require(Requirement::SelectedDisksWarn))
        ReportSelection(DiskSelections::SetGroup(m_Header, m_Selection, groupId));
}
