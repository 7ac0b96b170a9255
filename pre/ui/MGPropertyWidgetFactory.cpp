// MGPropertyWidgetFactory: the table of type name -> panel maker.
//
// Each panel class adds its row here: { type name, maker }. Type names without a row (for
// example "Default", "散体圆盘", "求解器管理") get the bare base panel.
#include "MGPropertyWidgetFactory.h"

#include "MGTreeItemPropertyWidget.h"
#include "panels/groups/GroupOverviewPanels.h"
#include "panels/groups/GroupPanels.h"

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
    // group panels and group-manager overviews
    {u"圆盘材料组", &Make<MGDiskMaterialGroupPropertyWidget>},
    {u"粘结单元", &Make<MGBondGroupPropertyWidget>},
    {u"原生裂隙", &Make<MGCrackPropertyWidget>},
    {u"固定线", &Make<MGFixedLinePropertyWidget>},
    {u"锚杆", &Make<MGRockBoltPropertyWidget>},
    {u"节理", &Make<MGJointPropertyWidget>},
    {u"圆盘材料组管理", &Make<MGDiskMaterialGroupManagerPropertyWidget>},
    {u"圆盘自由组管理", &Make<MGDiskFreeGroupManagerPropertyWidget>},
    {u"粘结单元分组管理", &Make<MGBondGroupManagerPropertyWidget>},
    {u"固定线分组管理", &Make<MGFixedLineGroupManagerPropertyWidget>},
    {u"可动线分组管理", &Make<MGMovableLineGroupManagerPropertyWidget>},
    {u"锚杆分组管理", &Make<MGRockBoltGroupManagerPropertyWidget>},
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
