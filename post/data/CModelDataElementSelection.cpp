// CModelData: selecting bolts, fixed lines and movable lines with the "设置选择方式" dialog's
// values, as a function over the header and selection values (PostSelections.h).
//
// The modes work on the kind's list (additive modes append in index order after the listed
// elements); afterwards the flags are set from the list and the kind's layer is refreshed.
#include "CModelData.h"
#include "PostSelections.h"

#include "SelectionText.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace
{
struct KindTexts
{
    const char* noElement;
    const char* emptyClear;
    const char* result;
    const char* layer;
};

KindTexts TextsOf(ElementKind kind)
{
    switch (kind)
    {
    case ElementKind::Bolt: return {"无锚杆可选。", "无已选锚杆。", "共有%1根锚杆被选中。", "Bolt"};
    case ElementKind::FixedLine: return {"无固定线可选。", "无已选固定线。", "共有%1条固定线被选中。", "FixedLine"};
    case ElementKind::MovableLine:
    default: return {"无可动线可选。", "无已选可动线。", "共有%1条可动线被选中。", "MovableLine"};
    }
}

// The end points and group of element i, whatever its kind.
struct ElementView
{
    double x1, y1, x2, y2;
    int group;
};

template <class Record> ElementView ViewOf(const Record& r) { return ElementView{r.X1, r.Y1, r.X2, r.Y2, r.GroupId}; }
// The list, the end points and groups, and the flag setter of one element kind.
struct ElementAccess
{
    std::vector<int>* list = nullptr;
    std::vector<ElementView> views;
    std::function<void(int, std::int32_t)> setFlag;
};

template <class Record> void Collect(ElementAccess& a, std::vector<int>& list, Record* records, int count)
{
    a.list = &list;
    for (int i = 0; i < count; ++i)
        a.views.push_back(ViewOf(records[i]));
    a.setFlag = [records](int i, std::int32_t flag) { records[i].Selected = flag; };
}

ElementAccess AccessOf(CPostHeader& header, CPostSelection& selection, ElementKind kind)
{
    ElementAccess a;
    switch (kind)
    {
    case ElementKind::Bolt: Collect(a, selection.SelectedBolts, header.Bolts.data(), CountOf(header.Bolts)); break;
    case ElementKind::FixedLine:
        Collect(a, selection.SelectedFixedLines, header.FixedLines.data(), CountOf(header.FixedLines));
        break;
    case ElementKind::MovableLine:
        Collect(a, selection.SelectedMovableLines, header.MovableLines.data(), CountOf(header.MovableLines));
        break;
    }
    return a;
}

// Applies the mode to the list (validated circle, non-empty list for clearing). Additive modes
// keep the listed elements in their order and append in index order; membership is kept in a
// flag array so every mode is linear in the element count. False for an unknown mode.
bool ApplyMode(const ElementSelectionParameters& p, const std::vector<ElementView>& views, std::vector<int>& list)
{
    const int count = static_cast<int>(views.size());
    std::vector<unsigned char> listed(views.size());
    for (int i : list)
        if (i >= 0 && i < count)
            listed[static_cast<std::size_t>(i)] = 1;
    auto appendWhere = [&](auto test) {
        for (int i = 0; i < count; ++i)
            if (!listed[static_cast<std::size_t>(i)] && test(views[static_cast<std::size_t>(i)]))
            {
                list.push_back(i);
                listed[static_cast<std::size_t>(i)] = 1;
            }
    };
    switch (p.Mode)
    {
    case ElementSelectionMode::All:
        list.clear();
        for (int i = 0; i < count; ++i)
            list.push_back(i);
        return true;
    case ElementSelectionMode::Clear: list.clear(); return true;
    case ElementSelectionMode::CoordinateSpan: {
        const double x0 = std::min(p.Span.XMin, p.Span.XMax), x1 = std::max(p.Span.XMin, p.Span.XMax);
        const double y0 = std::min(p.Span.YMin, p.Span.YMax), y1 = std::max(p.Span.YMin, p.Span.YMax);
        auto inside = [=](double x, double y) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; };
        appendWhere([&](const ElementView& e) { return inside(e.x1, e.y1) && inside(e.x2, e.y2); });
        return true;
    }
    case ElementSelectionMode::Circle: {
        const double cx = p.Circle.X, cy = p.Circle.Y, r2 = p.Circle.Radius * p.Circle.Radius;
        auto inside = [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2; };
        appendWhere([&](const ElementView& e) { return inside(e.x1, e.y1) && inside(e.x2, e.y2); });
        return true;
    }
    case ElementSelectionMode::Group:
        appendWhere([&](const ElementView& e) { return e.group == p.Group; });
        return true;
    case ElementSelectionMode::Swap:
        list.clear();
        for (int i = 0; i < count; ++i)
            if (!listed[static_cast<std::size_t>(i)])
                list.push_back(i);
        return true;
    }
    return false;
}

} // namespace

bool CModelData::RequireElements(ElementKind kind)
{
    const int count = kind == ElementKind::Bolt        ? CountOf(m_Header.Bolts)
                      : kind == ElementKind::FixedLine ? CountOf(m_Header.FixedLines)
                                                       : CountOf(m_Header.MovableLines);
    if (count <= 0)
    {
        ShowMessage(false, TextsOf(kind).noElement);
        return false;
    }
    return true;
}

SelectionOutcome ElementSelections::Select(CPostHeader& header, CPostSelection& selection, ElementKind kind,
                                           const ElementSelectionParameters& p)
{
    const KindTexts texts = TextsOf(kind);
    ElementAccess access = AccessOf(header, selection, kind);
    if (access.views.empty())
        return {nullptr, false, texts.noElement};
    if (p.Mode == ElementSelectionMode::Circle)
    {
        // Bolts and movable lines keep the accepted circle even when its radius is refused;
        // fixed lines only a valid one.
        if (kind != ElementKind::FixedLine || p.Circle.Radius >= 0)
        {
            selection.CircleX = p.Circle.X;
            selection.CircleY = p.Circle.Y;
            selection.CircleRadius = p.Circle.Radius;
        }
        if (p.Circle.Radius < 0)
            return {nullptr, true, "输入非法。请重新输入！"};
    }
    if (p.Mode == ElementSelectionMode::Clear && access.list->empty())
        return {nullptr, false, texts.emptyClear};
    if (!ApplyMode(p, access.views, *access.list))
        return {};
    std::vector<unsigned char> selected(access.views.size());
    for (int i : *access.list)
        selected[static_cast<std::size_t>(i)] = 1;
    for (std::size_t i = 0; i < selected.size(); ++i)
        access.setFlag(static_cast<int>(i), selected[i]);
    return {texts.layer, false, FillCount(texts.result, static_cast<long long>(access.list->size()))};
}

void CModelData::SelectElements(ElementKind kind, const ElementSelectionParameters& p)
{
    ReportSelection(ElementSelections::Select(m_Header, m_Selection, kind, p));
}
