// MGPropertyWidgetFactory: the table of type name -> panel maker.
//
// Each panel class adds its row here: { type name, maker }. Type names without a row (for
// example "Default", "散体圆盘", "求解器管理") get the bare base panel.
#include "MGPropertyWidgetFactory.h"

#include "MGTreeItemPropertyWidget.h"
#include "geometry/MGGeoCirclePropertyWidget.h"
#include "geometry/MGGeoMeshPropertyWidget.h"
#include "geometry/MGGeoRectanglePropertyWidget.h"

#include <QHash>

namespace
{
struct Row
{
    const char16_t* typeName;
    MGTreeItemPropertyWidget* (*make)();
};

// The built-in rows, one per panel class.
constexpr Row kRows[] = {
    // Geometry panels.
    {u"矩形", []() -> MGTreeItemPropertyWidget* { return new MGGeoRectanglePropertyWidget; }},
    {u"圆形", []() -> MGTreeItemPropertyWidget* { return new MGGeoCirclePropertyWidget; }},
    {u"网格", []() -> MGTreeItemPropertyWidget* { return new MGGeoMeshPropertyWidget; }},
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
