// MGPropertyWidgetFactory: the table of type name -> panel maker.
//
// Each panel class adds its row here: { type name, maker }. Type names without a row (for
// example "Default", "散体圆盘", "求解器管理") get the bare base panel.
#include "MGPropertyWidgetFactory.h"

#include "MGTreeItemPropertyWidget.h"
#include "geometry/MGGeoCirclePropertyWidget.h"
#include "geometry/MGGeoMeshPropertyWidget.h"
#include "geometry/MGGeoPolygonPropertyWidget.h"
#include "geometry/MGGeoRectanglePropertyWidget.h"
#include "geometry/MGGeoRingPropertyWidget.h"
#include "geometry/MGGeoSegementPropertyWidget.h"
#include "materials/MGMaterialPropertyWidgets.h"
#include "model/MGModelPropertyWidget.h"
#include "panels/solvers/MGDiskDDAEnlargeSolverPropertyWidget.h"
#include "panels/solvers/MGDiskDDASolverPropertyWidget.h"
#include "panels/groups/GroupOverviewPanels.h"
#include "panels/groups/FreeGroupPanel.h"
#include "panels/groups/GroupPanels.h"
#include "panels/groups/MovableLinePanel.h"
#include "panels/conditions/MGBCPropertyPanels.h"

#include <QHash>

namespace
{
// One built-in row in a form the compiler can build: a literal and a plain function pointer keep
// kRows constexpr. Table() later converts each row to a QString key and a PropertyWidgetMaker.
struct Row
{
    // Points at a literal with static storage, so nothing frees it. Null marks the end row.
    const char16_t* typeName;
    MGTreeItemPropertyWidget* (*make)();
};

// Gives each panel class the same function signature, so its address fits Row::make. TPanel must
// derive from MGTreeItemPropertyWidget and be constructible without arguments.
template <class TPanel> MGTreeItemPropertyWidget* Make() { return new TPanel; }

// The built-in rows, one per panel class.
constexpr Row kRows[] = {
    // The model root.
    {u"模型", &Make<MGModelPropertyWidget>},
    // Geometry panels.
    {u"矩形", &Make<MGGeoRectanglePropertyWidget>},
    {u"圆形", &Make<MGGeoCirclePropertyWidget>},
    {u"圆环", &Make<MGGeoRingPropertyWidget>},
    {u"线段", &Make<MGGeoSegementPropertyWidget>},
    {u"网格", &Make<MGGeoMeshPropertyWidget>},
    {u"多边形", &Make<MGGeoPolygonPropertyWidget>},
    // Material panels.
    {u"圆盘材料", &Make<MGMaterialDiskPropertyWidget>},
    {u"线材料", &Make<MGMaterialLinePropertyWidget>},
    {u"粘结材料", &Make<MGMaterialBondPropertyWidget>},
    {u"锚杆材料", &Make<MGMaterialBoltPropertyWidget>},
    {u"LBM材料", &Make<MGMaterialLBMPropertyWidget>},
    // Solver panels.
    {u"常规DDA求解器", &Make<MGDiskDDASolverPropertyWidget>},
    {u"颗粒放大-DDA求解器", &Make<MGDiskDDAEnlargeSolverPropertyWidget>},
    // Group panels and the group managers' overviews.
    {u"圆盘材料组", &Make<MGDiskMaterialGroupPropertyWidget>},
    {u"粘结单元", &Make<MGBondGroupPropertyWidget>},
    {u"原生裂隙", &Make<MGCrackPropertyWidget>},
    {u"固定线", &Make<MGFixedLinePropertyWidget>},
    {u"锚杆", &Make<MGRockBoltPropertyWidget>},
    {u"节理", &Make<MGJointPropertyWidget>},
    {u"可动线", &Make<MGMovableLinePropertyWidget>},
    {u"圆盘自由组", &Make<MGDiskFreeGroupPropertyWidget>},
    {u"圆盘材料组管理", &Make<MGDiskMaterialGroupManagerPropertyWidget>},
    {u"圆盘自由组管理", &Make<MGDiskFreeGroupManagerPropertyWidget>},
    {u"粘结单元分组管理", &Make<MGBondGroupManagerPropertyWidget>},
    {u"固定线分组管理", &Make<MGFixedLineGroupManagerPropertyWidget>},
    {u"可动线分组管理", &Make<MGMovableLineGroupManagerPropertyWidget>},
    {u"锚杆分组管理", &Make<MGRockBoltGroupManagerPropertyWidget>},
    // Boundary-condition panels.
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

// Returns the one table by reference, so changes made by SetPropertyWidgetRow and
// RemovePropertyWidgetRow are seen by the next MakePropertyWidget. The rows are filled in on the
// first call, so nothing depends on the order of static initialisation between source files.
QHash<QString, PropertyWidgetMaker>& Table()
{
    static QHash<QString, PropertyWidgetMaker> table = [] {
        QHash<QString, PropertyWidgetMaker> rows;
        // The end row has no name to convert and is skipped. If two rows had the same name, insert
        // would keep the later one.
        for (const Row& row : kRows)
            if (row.typeName != nullptr)
                rows.insert(QString::fromUtf16(row.typeName), row.make);
        return rows;
    }();
    return table;
}
} // namespace

// Looks the name up and runs its maker. "圆形" finds its row and yields a new
// MGGeoCirclePropertyWidget; "Default" finds none and drops through to the base panel.
MGTreeItemPropertyWidget* MakePropertyWidget(const QString& typeName)
{
    // constFind leaves the table as it is, whereas operator[] would add an empty row for each
    // unknown name.
    auto it = Table().constFind(typeName);
    // Testing *it catches an empty std::function, which would throw when called. A maker that
    // returns null also falls through to the base panel, which keeps the result non-null.
    if (it != Table().constEnd() && *it)
        if (MGTreeItemPropertyWidget* panel = (*it)())
            return panel;
    return new MGTreeItemPropertyWidget;
}

// Also replaces a built-in row, for the rest of the process, because the table is filled from
// kRows only once.
void SetPropertyWidgetRow(const QString& typeName, PropertyWidgetMaker maker)
{
    Table().insert(typeName, std::move(maker));
}

// Drops whichever row holds the name; a built-in row replaced earlier does not come back. An
// unknown name changes nothing.
void RemovePropertyWidgetRow(const QString& typeName) { Table().remove(typeName); }
