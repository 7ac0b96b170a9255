// CModelData: selecting bolts, fixed lines and movable lines through the "设置选择方式" dialog.
//
// The modes work on the kind's list (additive modes append in index order after the listed
// elements); afterwards the flags are set from the list and the kind's layer is refreshed.
#include "CModelData.h"

#include "IModelDataDialogs.h"
#include "SelectionText.h"

#include <algorithm>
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

template <class Record>
ElementView ViewOf(const Record& r)
{
    return ElementView{r.X1, r.Y1, r.X2, r.Y2, r.GroupId};
}
} // namespace

void CModelData::SelectBoltsByDialog() { SelectElementsByDialog(ElementKind::Bolt); }
void CModelData::SelectFixedLinesByDialog() { SelectElementsByDialog(ElementKind::FixedLine); }
void CModelData::SelectMovableLinesByDialog() { SelectElementsByDialog(ElementKind::MovableLine); }

void CModelData::SelectElementsByDialog(ElementKind kind)
{
    const int count = kind == ElementKind::Bolt ? m_iBoltNum
        : kind == ElementKind::FixedLine        ? m_iFixedLineNum
                                                : m_iMovableLineNum;
    if (count <= 0)
    {
        ShowMessage(false, TextsOf(kind).noElement);
        return;
    }
    int mode = 0;
    if (!m_pDialogs || !m_pDialogs->RunChooser(IModelDataDialogs::Dialog::ElementSelectionMode, mode))
        return;
    ElementSelectionParameters p;
    p.Mode = static_cast<ElementSelectionMode>(mode);
    switch (p.Mode)
    {
    case ElementSelectionMode::CoordinateSpan:
        p.Span.XMin = m_dCAX1;
        p.Span.XMax = m_dCAX2;
        p.Span.YMin = m_dCAY1;
        p.Span.YMax = m_dCAY2;
        if (!m_pDialogs->RunSpan(IModelDataDialogs::Dialog::ElementCoordinateSpan, p.Span))
            return;
        break;
    case ElementSelectionMode::Circle:
        p.Circle.X = m_dCircleX;
        p.Circle.Y = m_dCircleY;
        p.Circle.Radius = m_dCircleRadius;
        if (!m_pDialogs->RunCircle(IModelDataDialogs::Dialog::ElementCircle, p.Circle))
            return;
        break;
    case ElementSelectionMode::Group:
        p.Group = 0;
        if (!m_pDialogs->RunInteger(IModelDataDialogs::Dialog::ElementGroup, p.Group))
            return;
        break;
    case ElementSelectionMode::All:
    case ElementSelectionMode::Clear:
    case ElementSelectionMode::Swap: break;
    default: return; // an index the dialog does not offer
    }
    SelectElements(kind, p);
}

void CModelData::SelectElements(ElementKind kind, const ElementSelectionParameters& p)
{
    const KindTexts texts = TextsOf(kind);
    std::vector<int>* list = nullptr;
    int count = 0;
    std::vector<ElementView> elements;
    auto collect = [&elements](const auto* records, int n) {
        elements.reserve(static_cast<std::size_t>(std::max(n, 0)));
        for (int i = 0; i < n; ++i)
            elements.push_back(ViewOf(records[i]));
    };
    switch (kind)
    {
    case ElementKind::Bolt:
        list = &m_vSelectedBolts;
        count = m_iBoltNum;
        collect(m_pBolts.get(), count);
        break;
    case ElementKind::FixedLine:
        list = &m_vSelectedFixedLines;
        count = m_iFixedLineNum;
        collect(m_pFixedLines.get(), count);
        break;
    case ElementKind::MovableLine:
        list = &m_vSelectedMovableLines;
        count = m_iMovableLineNum;
        collect(m_pMovableLines.get(), count);
        break;
    }
    if (count <= 0)
    {
        ShowMessage(false, texts.noElement);
        return;
    }

    // Membership of the list, so each mode is linear in the element count.
    std::vector<unsigned char> listed(static_cast<std::size_t>(count));
    for (int i : *list)
        if (i >= 0 && i < count)
            listed[i] = 1;
    auto appendWhere = [&](auto test) {
        for (int i = 0; i < count; ++i)
            if (!listed[i] && test(elements[i]))
            {
                list->push_back(i);
                listed[i] = 1;
            }
    };

    switch (p.Mode)
    {
    case ElementSelectionMode::All:
        list->clear();
        for (int i = 0; i < count; ++i)
            list->push_back(i);
        break;
    case ElementSelectionMode::Clear:
        if (list->empty())
        {
            ShowMessage(false, texts.emptyClear);
            return;
        }
        list->clear();
        break;
    case ElementSelectionMode::CoordinateSpan:
    {
        const double x0 = std::min(p.Span.XMin, p.Span.XMax), x1 = std::max(p.Span.XMin, p.Span.XMax);
        const double y0 = std::min(p.Span.YMin, p.Span.YMax), y1 = std::max(p.Span.YMin, p.Span.YMax);
        auto inside = [=](double x, double y) { return x0 <= x && x <= x1 && y0 <= y && y <= y1; };
        appendWhere([&](const ElementView& e) { return inside(e.x1, e.y1) && inside(e.x2, e.y2); });
        break;
    }
    case ElementSelectionMode::Circle:
    {
        // Bolts and movable lines keep the accepted circle even when its radius is refused;
        // fixed lines only a valid one.
        if (kind != ElementKind::FixedLine || p.Circle.Radius >= 0)
        {
            m_dCircleX = p.Circle.X;
            m_dCircleY = p.Circle.Y;
            m_dCircleRadius = p.Circle.Radius;
        }
        if (p.Circle.Radius < 0)
        {
            ShowMessage(true, "输入非法。请重新输入！");
            return;
        }
        const double cx = p.Circle.X, cy = p.Circle.Y, r2 = p.Circle.Radius * p.Circle.Radius;
        auto inside = [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2; };
        appendWhere([&](const ElementView& e) { return inside(e.x1, e.y1) && inside(e.x2, e.y2); });
        break;
    }
    case ElementSelectionMode::Group:
        appendWhere([&](const ElementView& e) { return e.group == p.Group; });
        break;
    case ElementSelectionMode::Swap:
        list->clear();
        for (int i = 0; i < count; ++i)
            if (!listed[i])
                list->push_back(i);
        break;
    default: return;
    }

    std::vector<unsigned char> selected(static_cast<std::size_t>(count));
    for (int i : *list)
        selected[i] = 1;
    for (int i = 0; i < count; ++i)
    {
        const std::int32_t flag = selected[i];
        switch (kind)
        {
        case ElementKind::Bolt: m_pBolts[i].Selected = flag; break;
        case ElementKind::FixedLine: m_pFixedLines[i].Selected = flag; break;
        case ElementKind::MovableLine: m_pMovableLines[i].Selected = flag; break;
        }
    }
    UpdateViewData(texts.layer);
    ShowMessage(false, FillCount(texts.result, static_cast<long long>(list->size())));
}
