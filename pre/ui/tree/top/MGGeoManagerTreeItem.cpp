// MGGeoManagerTreeItem: create, import, show, hide and delete the geometry items.
#include "MGGeoManagerTreeItem.h"

#include "CustomIconStyle.h"
#include "DxfEntities.h"
#include "FileBytes.h"
#include "FormatFiles.h"
#include "GeometryExchange.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "PlanarGraph2D.h"
#include "PreKeys.h"
#include "SegmentImport.h"
#include "UniqueChildName.h"
#include "geo/MGGeoItems.h"
#include "QtFilePath.h"

#include <QDebug>
#include <QFileInfo>
#include <QIcon>
#include <QMenu>

#include <cmath>
#include <filesystem>

namespace
{

// Fills the geometry node's menu from a table and creates the geometry items below it. An item
// comes from a menu command, from a saved property map or from an imported file. Imports pass from
// ImportFiles to a reader chosen by suffix, which loads the text through ReadFile, parses it,
// picks a unique name and constructs the items. Text that cannot be parsed yields no item from
// that file, and the remaining files are still tried. Messages go through the project and are left
// out when there is none.
struct ActionRow
{
    const char* text; // nullptr: a separator
    const char* icon;
    const char* toolTip;
    // Methods of the base class fit here too, since a pointer to a base member converts to one of
    // the derived class; the show and hide rows use this.
    void (MGGeoManagerTreeItem::*slot)();
};

// Row order is menu order. The text doubles as the key in m_actionMap, so it has to be unique
// among the rows and changing it changes the lookup key.
const ActionRow kActions[] = {
    {"导入多边形", ":/Tree/Geo/ImportGeoPoly.svg", "导入多边形", &MGGeoManagerTreeItem::ImportPolygons},
    {"导入线段", ":/Tree/Geo/ImportGeoLine.svg", "导入线段", &MGGeoManagerTreeItem::ImportSegments},
    {nullptr, nullptr, nullptr, nullptr},
    {"创建多条线段", ":/Tree/Geo/MulLine.svg", "创建多条线段", &MGGeoManagerTreeItem::CreateSegments},
    {"创建矩形", ":/Tree/Geo/GeoRectangle.svg", "创建矩形", &MGGeoManagerTreeItem::CreateRectangle},
    {nullptr, nullptr, nullptr, nullptr},
    {"创建圆", ":/Tree/Geo/GeoCircle.svg", "创建圆", &MGGeoManagerTreeItem::CreateCircle},
    {"创建圆环", ":/Tree/Geo/GeoRing.svg", "创建圆环", &MGGeoManagerTreeItem::CreateRing},
    {"创建多边形", ":/Tree/Geo/GeoPolygon.svg", "创建多边形", &MGGeoManagerTreeItem::CreatePolygon},
    {"创建网格线", ":/Tree/Geo/Mesh.svg", "创建网格", &MGGeoManagerTreeItem::CreateMeshLines},
    {nullptr, nullptr, nullptr, nullptr},
    {"删除全部几何", ":/Tree/Geo/GeoRemove.png", "删除全部几何", &MGGeoManagerTreeItem::DeleteAllGeometry},
    {nullptr, nullptr, nullptr, nullptr},
    {"显示全部几何", ":/Tree/Geo/GeoShow.png", "显示全部几何", &MGTreeItemBase::ShowAllChildren},
    {"隐藏全部几何", ":/Tree/Geo/GeoHide.png", "隐藏全部几何", &MGTreeItemBase::HideAllChildren},
};

QList<float> ToFloats(const std::vector<float>& values) { return QList<float>(values.begin(), values.end()); }

// What an import left out of its file, as one line in the message window (nothing when empty).
void LogDropped(MGProjectWidget* project, const std::string& text)
{
    if (project != nullptr && !text.empty())
        emit project->SendMessage(QString::fromStdString(text));
}

} // namespace

// The name is checked against the node's properties, not its child items. A loop that creates
// several items therefore asks for each name only after constructing the item before it. A null
// node gives the text back unchanged.
QString MakeUniqueChildName(MGTreeItemBase* node, const QString& text)
{
    if (node == nullptr)
        return text;
    return Geometry2D::MakeUniqueChildName(node->GetProperties(), text);
}

MGGeoManagerTreeItem::MGGeoManagerTreeItem(MGTreeItemBase* root)
    : MGTreeItemBase(root), m_menuStyle(std::make_unique<CustomIconStyle>()), m_menu(std::make_unique<QMenu>())
{
    setText(0, QObject::tr("几何管理"));
    setIcon(0, QIcon(QStringLiteral(":/Tree/Geo/GeometryManager.svg")));
    setExpanded(true);
    m_menuStyle->SetIconSize(20);
    m_menu->setStyle(m_menuStyle.get());
    for (const ActionRow& row : kActions)
    {
        if (row.text == nullptr)
        {
            m_menu->addSeparator();
            continue;
        }
        // The menu is the action's parent and deletes it; m_actionMap only borrows the pointer.
        auto* action = new QAction(QIcon(QString::fromUtf8(row.icon)), QString::fromUtf8(row.text), m_menu.get());
        action->setToolTip(QString::fromUtf8(row.toolTip));
        // Keyed by the visible text, not the tool tip: the mesh row is found under "创建网格线",
        // although its tool tip reads "创建网格".
        m_actionMap.insert(action->text(), action);
        m_menu->addAction(action);
        connect(action, &QAction::triggered, this, row.slot);
    }
}

// QWidget::setStyle leaves ownership with the caller, so the style has to live until the menu is
// gone. The explicit reset ensures this whatever the order of the members.
MGGeoManagerTreeItem::~MGGeoManagerTreeItem()
{
    m_menu.reset(); // before its style
}

void MGGeoManagerTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// Rebuilds one item from its saved properties under the given name, which is not made unique here.
// A missing or invalid type creates nothing and gives no message.
void MGGeoManagerTreeItem::CreateGeoItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
{
    const auto it = saved.constFind(PreKeys::Geo::GeoType);
    if (it == saved.constEnd())
        return;
    bool ok = false;
    // Read as a double so that a fraction can be detected; an integer conversion would round it to
    // a valid code.
    const double type = it->toDouble(&ok);
    // Leaves just the whole numbers 0 to 5, so the cast below is in range. 2.5 fails because floor
    // gives 2, and NaN fails because it is unequal to itself.
    if (!ok || type != std::floor(type) || type < 0 || type > 5)
        return;
    // These codes are part of the saved data. Renumbering them would turn stored shapes into other
    // kinds; a new kind needs a new code and a higher limit in the check above.
    switch (static_cast<int>(type))
    {
    case 0: new MGGeoRectangleTreeItem(parent, name, saved); break;
    case 1: new MGGeoCircleTreeItem(parent, name, saved); break;
    case 2: new MGGeoRingTreeItem(parent, name, saved); break;
    case 3: new MGGeoPolygonTreeItem(parent, name, saved); break;
    case 4: new MGGeoSegemnetTreeItem(parent, name, saved); break;
    case 5: new MGPartitionMeshTreeItem(parent, name, saved); break;
    default: break;
    }
}

// The item gets a parent and a name but no saved values. It is attached through the parent
// argument, so no pointer is kept. The project is marked modified after the item has been
// constructed.
template <class Item> void MGGeoManagerTreeItem::CreateItem(const char* baseName)
{
    const QString name = MakeUniqueChildName(this, QString::fromUtf8(baseName));
    new Item(this, name);
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(QObject::tr("已创建节点:") + QLatin1Char('"') + name + QLatin1Char('"'));
}

void MGGeoManagerTreeItem::CreateSegments() { CreateItem<MGGeoSegemnetTreeItem>("线段"); }
void MGGeoManagerTreeItem::CreateRectangle() { CreateItem<MGGeoRectangleTreeItem>("矩形"); }
void MGGeoManagerTreeItem::CreateCircle() { CreateItem<MGGeoCircleTreeItem>("圆"); }
void MGGeoManagerTreeItem::CreateRing() { CreateItem<MGGeoRingTreeItem>("圆环"); }
void MGGeoManagerTreeItem::CreatePolygon() { CreateItem<MGGeoPolygonTreeItem>("多边形"); }
void MGGeoManagerTreeItem::CreateMeshLines() { CreateItem<MGPartitionMeshTreeItem>("网格线"); }

void MGGeoManagerTreeItem::DeleteAllGeometry()
{
    // An empty node returns before the confirmation, and the project is marked modified only after
    // a confirmed removal.
    if (childCount() == 0)
        return;
    if (!ConfirmDeleteAllChildren())
        return;
    RemoveAllChildren();
    if (MGProjectWidget* project = GetProjectWidget())
        project->SendMessageAndMarkModified(QObject::tr("已删除所有几何节点"));
}

// Sends each chosen file to the dxf or the other reader by its suffix; files with a different
// suffix are skipped without a message.
void MGGeoManagerTreeItem::ImportFiles(const char* filter, void (MGGeoManagerTreeItem::*dxf)(const QString&),
                                       const char* otherSuffix, void (MGGeoManagerTreeItem::*other)(const QString&))
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    const std::vector<std::string> files = project->Prompt().GetOpenFileNames("选择几何文件", "", filter);
    for (const std::string& file : files)
    {
        const QString path = QString::fromStdString(file);
        // Lower-casing makes "A.DXF" match, and it means otherSuffix has to be passed in lower
        // case: "geopolygon" for *.GeoPolygon. suffix() takes the part after the last dot, so
        // "a.b.dxf" counts as dxf.
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("dxf"))
            (this->*dxf)(path);
        else if (suffix == QLatin1String(otherSuffix))
            (this->*other)(path);
    }
}

void MGGeoManagerTreeItem::ImportPolygons()
{
    ImportFiles("所有支持的文件 (*.dxf *.GeoPolygon);;DXF 文件 (*.dxf);;Polygon 文件 (*.GeoPolygon)",
                &MGGeoManagerTreeItem::ImportDXFPolygons, "geopolygon", &MGGeoManagerTreeItem::ImportGeoPolygons);
}

void MGGeoManagerTreeItem::ImportSegments()
{
    ImportFiles("所有支持的文件 (*.dxf *.GeoLine);;DXF 文件 (*.dxf);;GeoLine 文件 (*.GeoLine)",
                &MGGeoManagerTreeItem::ImportDXFSegments, "geoline", &MGGeoManagerTreeItem::ImportGeoLineSegments);
}

// Returns false for an empty path or a failed read and then leaves text unchanged. kMaxImportBytes
// is handed to the reader as the size limit. A null cannotOpen turns off the log line; otherwise
// the path is appended directly, so the message has to bring its own trailing space.
bool MGGeoManagerTreeItem::ReadFile(const QString& path, std::string& text, const char* cannotOpen)
{
    if (path.isEmpty())
        return false;
    std::vector<char> bytes;
    std::string error;
    const std::filesystem::path file = ToAbsoluteFileSystemPath(path);
    if (!ReadFileBytes(file, bytes, error, PreFormats::kMaxImportBytes))
    {
        if (cannotOpen != nullptr)
            qWarning().noquote() << QString::fromUtf8(cannotOpen) + path;
        return false;
    }
    text.assign(bytes.begin(), bytes.end());
    return true;
}

void MGGeoManagerTreeItem::ReportUnreadable(const QString& path, std::size_t line, const std::string& reason)
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    QString text = QObject::tr("文件数据错误:") + path;
    if (line > 0)
        text += QObject::tr(" 第%1行").arg(line);
    text += QStringLiteral(": ") + QString::fromStdString(reason);
    project->Prompt().Warning("提示", text.toStdString());
}

void MGGeoManagerTreeItem::ImportDXFSegments(const QString& path)
{
    std::string text;
    if (!ReadFile(path, text, "无法打开DXF文件: "))
        return;
    std::vector<double> segments;
    PreFormats::SegmentParseError error;
    PreFormats::DxfImportReport report;
    if (!PreFormats::ReadGeometryDxf(text, segments, &error, &report))
    {
        // A failure with an empty reason ends the import without a warning.
        if (!error.reason.empty())
            ReportUnreadable(path, error.line, error.reason);
        return;
    }
    // Merging also counts zero-length segments into the report, so it has to come before the
    // report is shown or logged.
    const std::vector<double> merged = PreFormats::MergeImportedSegments(segments, &report.zeroLength);
    if (merged.empty())
    {
        if (MGProjectWidget* project = GetProjectWidget())
            project->Prompt().Warning("提示", "线数目未增加，数据文件无效。" + BracketedReport(report));
        return;
    }
    // Items hold floats, so coordinates are narrowed here to about seven significant digits:
    // 123456.789 becomes 123456.7890625.
    const std::vector<float> values(merged.begin(), merged.end());
    // All segments of the file go into one item. baseName() stops at the first dot, so "a.b.dxf"
    // gives the name "a".
    new MGGeoSegemnetTreeItem(this, MakeUniqueChildName(this, QFileInfo(path).baseName()), ToFloats(values));
    LogDxfReport(path, report);
}

// Unlike the DXF import, this takes the segments as read, without merging, and logs nothing when
// the file cannot be opened.
void MGGeoManagerTreeItem::ImportGeoLineSegments(const QString& path)
{
    std::string text;
    if (!ReadFile(path, text, nullptr))
        return;
    std::vector<double> segments;
    PreFormats::SegmentParseError error;
    int shortLines = 0;
    if (!PreFormats::ReadGeoLine(text, segments, &error, &shortLines))
    {
        ReportUnreadable(path, error.line, error.reason);
        return;
    }
    // Logged before the empty check, so a file with nothing but short rows still tells the user
    // why no item appeared.
    LogDropped(GetProjectWidget(),
               PreFormats::DroppedRecordsText(path.toStdString(), {{shortLines, "行数字不足4个的数据"}}));
    if (segments.empty())
        return;
    const std::vector<float> values(segments.begin(), segments.end());
    new MGGeoSegemnetTreeItem(this, MakeUniqueChildName(this, QFileInfo(path).baseName()), ToFloats(values));
}

void MGGeoManagerTreeItem::ImportGeoPolygons(const QString& path)
{
    std::string text;
    if (!ReadFile(path, text, "Error: LoadPolygonFile Can not open file "))
        return;
    std::vector<PreFormats::GeoPolygonRings> polygons;
    PreFormats::SegmentParseError error;
    int droppedBlocks = 0;
    if (!PreFormats::ReadGeoPolygons(text, polygons, &error, &droppedBlocks))
    {
        ReportUnreadable(path, error.line, error.reason);
        return;
    }
    LogDropped(GetProjectWidget(),
               PreFormats::DroppedRecordsText(path.toStdString(), {{droppedBlocks, "个无效的多边形数据块"}}));
    const QString base = QFileInfo(path).baseName();
    // Each polygon becomes its own item, with its rings in file-reader order. All share one base
    // name, so a unique name is made anew on every pass.
    for (const PreFormats::GeoPolygonRings& polygon : polygons)
    {
        QList<QList<float>> rings;
        for (const std::vector<float>& ring : polygon)
            rings << ToFloats(ring);
        new MGGeoPolygonTreeItem(this, MakeUniqueChildName(this, base), rings);
    }
}

// Builds polygons from loose DXF segments: read, merge, then assemble closed rings. No polygons
// means no items, but the messages about dropped data are still sent.
void MGGeoManagerTreeItem::ImportDXFPolygons(const QString& path)
{
    std::string text;
    if (!ReadFile(path, text, "无法打开DXF文件: "))
        return;
    std::vector<double> segments;
    PreFormats::SegmentParseError error;
    PreFormats::DxfImportReport report;
    if (!PreFormats::ReadGeometryDxf(text, segments, &error, &report))
    {
        if (!error.reason.empty())
            ReportUnreadable(path, error.line, error.reason);
        return;
    }
    // Losses are kept in two places: drops counts those of the polygon assembly, report those of
    // reading and merging. They are logged separately.
    Geometry2D::ArrangementDropCounts drops;
    const std::vector<PreFormats::GeoPolygonRings> polygons =
        PreFormats::PolygonsFromSegments(PreFormats::MergeImportedSegments(segments, &report.zeroLength), &drops);
    LogDropped(GetProjectWidget(), PreFormats::ArrangementDropsText(path.toStdString(), drops));
    const QString base = QFileInfo(path).baseName();
    for (const PreFormats::GeoPolygonRings& polygon : polygons)
    {
        QList<QList<float>> rings;
        for (const std::vector<float>& ring : polygon)
            rings << ToFloats(ring);
        new MGGeoPolygonTreeItem(this, MakeUniqueChildName(this, base), rings);
    }
    LogDxfReport(path, report);
}

// An empty report gives an empty string instead of empty brackets, so the caller can append the
// result unconditionally.
std::string MGGeoManagerTreeItem::BracketedReport(const PreFormats::DxfImportReport& report)
{
    return report.Empty() ? std::string() : "（" + report.Text() + "）";
}

void MGGeoManagerTreeItem::LogDxfReport(const QString& path, const PreFormats::DxfImportReport& report)
{
    if (report.Empty())
        return;
    if (MGProjectWidget* project = GetProjectWidget())
        emit project->SendMessage(path + QStringLiteral(": ") + QString::fromStdString(report.Text()));
}
