// CModelData: disk selections without the mouse (all, none, swap, span, circle, radius range,
// group range, bond count) and setting the group of the selected disks.
//
// After every operation m_Selection.SelectedDisks holds exactly the disks flagged 1: additive
// selections append in disk order after the disks already listed, the within-selection mode
// keeps the list's order.
#include "CModelData.h"

#include "IPrompt.h"
#include "SelectionText.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* kInvalidInput = "输入非法。请重新输入！";
} // namespace

void CModelData::ShowDiskCount()
{
    UpdateViewData("Disk");
    ShowMessage(false, FillCount("共有%1个圆盘被选中。", static_cast<long long>(m_Selection.SelectedDisks.size())));
}

void CModelData::SelectAllDisks()
{
    m_Selection.SelectedDisks.clear();
    m_Selection.SelectedDisks.reserve(static_cast<std::size_t>(std::max(m_Header.DiskCount(), 0)));
    for (int i = 0; i < m_Header.DiskCount(); ++i)
    {
        m_Header.Disks[i].Selected = 1;
        m_Selection.SelectedDisks.push_back(i);
    }
    ShowDiskCount();
}

void CModelData::DeselectAllDisks()
{
    m_Selection.SelectedDisks.clear();
    for (int i = 0; i < m_Header.DiskCount(); ++i)
        m_Header.Disks[i].Selected = 0;
    ShowDiskCount();
}

void CModelData::InvertDiskSelection()
{
    for (int i = 0; i < m_Header.DiskCount(); ++i)
        m_Header.Disks[i].Selected = m_Header.Disks[i].Selected == 1 ? 0 : 1;
    RebuildSelectedDiskList();
    ShowDiskCount();
}

void CModelData::SelectDisksByCoordinateSpan(const SpanParameters& span)
{
    if (!Require(Requirement::Disks))
        return;
    m_Selection.SpanXMin = std::min(span.XMin, span.XMax);
    m_Selection.SpanXMax = std::max(span.XMin, span.XMax);
    m_Selection.SpanYMin = std::min(span.YMin, span.YMax);
    m_Selection.SpanYMax = std::max(span.YMin, span.YMax);
    m_Selection.InvertSelection = span.Invert;
    m_Selection.SelectWithinSelection = span.WithinSelection;
    SelectDisksInRegion(0);
}

void CModelData::SelectDisksByCircle(const CircleParameters& circle)
{
    m_Selection.CircleX = circle.X;
    m_Selection.CircleY = circle.Y;
    m_Selection.CircleRadius = circle.Radius;
    m_Selection.InvertSelection = circle.Invert;
    m_Selection.SelectWithinSelection = circle.WithinSelection;
    if (circle.Radius < 0)
    {
        ShowMessage(true, kInvalidInput);
        m_Selection.CircleRadius = 1.0;
        return;
    }
    SelectDisksInRegion(1);
}

void CModelData::SelectDisksByRadiusRange(const RadiusRangeParameters& range)
{
    m_Selection.RadiusMin = range.Min;
    m_Selection.RadiusMax = range.Max;
    m_Selection.InvertSelection = range.Invert;
    m_Selection.SelectWithinSelection = range.WithinSelection;
    SelectDisksInRegion(2);
}

void CModelData::SelectDisksInRegion(int mode)
{
    auto matches = [this, mode](const CPostDisk& d) {
        switch (mode)
        {
        case 0:
            return m_Selection.SpanXMin < d.X && d.X < m_Selection.SpanXMax && m_Selection.SpanYMin < d.Y &&
                   d.Y < m_Selection.SpanYMax;
        case 1: {
            const double dx = d.X - m_Selection.CircleX, dy = d.Y - m_Selection.CircleY;
            return dx * dx + dy * dy < m_Selection.CircleRadius * m_Selection.CircleRadius;
        }
        case 2: return m_Selection.RadiusMin <= d.Radius && d.Radius <= m_Selection.RadiusMax;
        default: return false;
        }
    };
    if (!m_Selection.SelectWithinSelection)
    {
        for (int i = 0; i < m_Header.DiskCount(); ++i)
        {
            CPostDisk& d = m_Header.Disks[i];
            if (d.Selected != 1 && matches(d) != m_Selection.InvertSelection)
            {
                d.Selected = 1;
                m_Selection.SelectedDisks.push_back(i);
            }
        }
    }
    else
    {
        const std::vector<int> previous = std::move(m_Selection.SelectedDisks);
        m_Selection.SelectedDisks.clear();
        for (int i : previous)
        {
            CPostDisk& d = m_Header.Disks[i];
            if (matches(d) != m_Selection.InvertSelection)
                m_Selection.SelectedDisks.push_back(i);
            else
                d.Selected = 0;
        }
    }
    ShowDiskCount();
}

void CModelData::SelectDisksByGroupRange(const GroupRangeParameters& range)
{
    const int low = std::min(range.First, range.Second), high = std::max(range.First, range.Second);
    for (int i = 0; i < m_Header.DiskCount(); ++i)
    {
        CPostDisk& d = m_Header.Disks[i];
        if (d.Selected != 1 && low <= d.GroupId && d.GroupId <= high)
        {
            d.Selected = 1;
            m_Selection.SelectedDisks.push_back(i);
        }
    }
    ShowDiskCount();
}

// Each disk's bond count is the bonds stored under it plus the bonds that name it second.
// The first pass and the selection pass are parallel and write only their own disk; the
// bonds naming a disk second are counted in one serial pass over the bonds, so no disk's
// count is written by two threads and the result is the same at any thread count. The frame
// loader has checked every bond's disks against the disk count.
void CModelData::SelectDisksByBondCount(int bondCount)
{
    if (!Require(Requirement::Bonds))
        return;
    BuildDiskBondOffsets();
    const int n = m_Header.DiskCount();
    std::vector<int> count(static_cast<std::size_t>(std::max(n, 0)));
    std::vector<unsigned char> added(count.size());
    const int* start = m_Frame.DiskBondStart.data();
#pragma omp parallel for schedule(dynamic, 1024)
    for (int i = 0; i < n; ++i)
        count[i] = start[i + 1] - start[i];
    for (int b = 0; b < start[n]; ++b)
    {
        const int j = m_Frame.Bonds[b].Disk2;
        if (j >= 0 && j < n)
            ++count[j];
    }
    CPostDisk* disks = m_Header.Disks.data();
#pragma omp parallel for schedule(dynamic, 1024)
    for (int i = 0; i < n; ++i)
    {
        if (disks[i].Selected != 1 && count[i] == bondCount)
        {
            disks[i].Selected = 1;
            added[i] = 1;
        }
    }
    const std::size_t before = m_Selection.SelectedDisks.size();
    for (int i = 0; i < n; ++i)
        if (added[i])
            m_Selection.SelectedDisks.push_back(i);
    const std::size_t addedCount = m_Selection.SelectedDisks.size() - before;
    if (addedCount == 0)
    {
        ShowMessage(false, "被选中圆盘未增加。");
        return;
    }
    UpdateViewData("Disk");
    ShowMessage(false, FillCount("被选中圆盘增加%1个，共有%2个圆盘被选中。", static_cast<long long>(addedCount),
                                 static_cast<long long>(m_Selection.SelectedDisks.size())));
}

void CModelData::SetSelectedDiskGroup(int groupId)
{
    if (!Require(Requirement::SelectedDisksWarn))
        return;
    for (int i : m_Selection.SelectedDisks)
        m_Header.Disks[i].GroupId = groupId;
    ShowMessage(false, FillCount("给%1个圆盘设置组号。", static_cast<long long>(m_Selection.SelectedDisks.size())));
}
