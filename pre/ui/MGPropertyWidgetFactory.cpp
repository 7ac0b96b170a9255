// MGPropertyWidgetFactory: the table of type name -> panel maker.
//
// Each panel class adds its row here: { type name, maker }. Type names without a row (for
// example "Default", "散体圆盘", "求解器管理") get the bare base panel.
#include "MGPropertyWidgetFactory.h"

#include "MGTreeItemPropertyWidget.h"
#include "panels/conditions/MGBCPropertyPanels.h"

#include <QHash>

namespace
{
struct Row
{
    const char16_t* typeName;
    MGTreeItemPropertyWidget* (*make)();
};

template <class Panel>
MGTreeItemPropertyWidget* Make()
{
    return new Panel;
}

// The built-in rows, one per panel class.
constexpr Row kRows[] = {
    // boundary conditions
    {u"初始位移", &Make<MGBCInitDisplacementPropertyWidget>},
    {u"初始速度", &Make<MGBCInitVelocityPropertyWidget>},
    {u"瞬时点荷载", &Make<MGBCInitPointsLoadPropertyWidget>},
    {u"重力", &Make<MGBCGravityLoadPropertyWidget>},
    {u"恒定点荷载", &Make<MGBCConstantPointsLoadPropertyWidget>},
    {u"恒定分布荷载", &Make<MGBCConstantDistributedLoadPropertyWidget>},
    {u"点位移约束", &Make<MGBCPointDisplacementConstraintPropertyWidget>},
    {u"方向位移约束", &Make<MGBCDirectionalityDisplacementConstraintPropertyWidget>},
    {u"时变荷载", &Make<MGBCTimeDependentLoadPropertyWidget>},
    {u"时变速度", &Make<MGBCTimeDependentVelocityPropertyWidget>},
    {u"无反射边界", &Make<MGBCNonReflectingPropertyWidget>},
    {nullptr, nullptr}, // end of the table
};

QHash<QString, PropertyWidgetMaker>& Table()
{
    static QHash<QString, PropertyWidgetMaker> table = [] {
        QHash<QString, PropertyWidgetMaker> rows;
        for (const Row& row : kRows)
            if (row.typeName != nullptr)
                rows.insert(QString::fromUtf16(row.typeName), row.make);
        return rows;
    }();
    return table;
}
} // namespace

MGTreeItemPropertyWidget* MakePropertyWidget(const QString& typeName)
{
    auto it = Table().constFind(typeName);
    if (it != Table().constEnd() && *it)
        if (MGTreeItemPropertyWidget* panel = (*it)())
            return panel;
    return new MGTreeItemPropertyWidget;
}

void SetPropertyWidgetRow(const QString& typeName, PropertyWidgetMaker maker)
{
    Table().insert(typeName, std::move(maker));
}

void RemovePropertyWidgetRow(const QString& typeName)
{
    Table().remove(typeName);
}
