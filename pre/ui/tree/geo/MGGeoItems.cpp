// The geometry items: new, saved and data-built items, outline rebuilds and exports, all from the
// kind's row of the table.
#include "MGGeoItems.h"
#include "SaveFileNames.h"

#include "FileBytes.h"
#include "GeoKindTable.h"
#include "GeometryExchange.h"
#include "GeometryItemOutlines.h"
#include "IPrompt.h"
#include "MGGeoItemActions.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "QtFilePath.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>

#include <cmath>
#include <filesystem>

namespace
{

namespace Key = PreKeys::Geo;

const char* const kPolygonFilter = "DXF 文件 (*.dxf);;Polygon 文件 (*.GeoPolygon);;GeoLine 文件 (*.GeoLine)";
const char* const kLineFilter = "DXF 文件 (*.dxf);;GeoLine 文件 (*.GeoLine)";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QList<float> VertData(const QVariantMap& m) { return m.value(Key::VertData).value<QList<float>>(); }

std::vector<float> VertDataVector(const QVariantMap& m)
{
    const QList<float> v = VertData(m);
    return {v.begin(), v.end()};
}

double Number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toDouble(); }

// The saved map becomes the property map; a saved outline that is not finite is not drawn even
// once (the rebuild replaces it anyway).
void AdoptSaved(MGTreeItemBase& item, const QVariantMap& saved)
{
    item.SetProperties(saved);
    const QList<float> outline = VertData(saved);
    for (float v : outline)
    {
        if (!std::isfinite(v))
        {
            item.GetProperties().insert(Key::VertData, QVariant::fromValue(QList<float>()));
            break;
        }
    }
}

// The last step of a saved item: the tick from "GeoShow", with the tree's signals blocked.
void RestoreShown(MGTreeItemBase& item)
{
    MGProjectWidget* project = item.GetProjectWidget();
    const bool wasBlocked = project != nullptr && project->blockSignals(true);
    const bool shown = item.GetProperties().value(Key::GeoShow).toBool();
    item.setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
    if (project != nullptr)
        project->blockSignals(wasBlocked);
}

// Writes the rebuilt outline (and the area of the closed kinds) and refreshes the drawing; a
// refused outline is logged with the item's name.
void StoreOutline(MGTreeItemBase& item, const Geometry2D::ItemOutline& outline, bool hasArea)
{
    QVariantMap& m = item.GetProperties();
    m.insert(Key::VertData, QVariant::fromValue(outline.vertData));
    if (hasArea)
        m.insert(Key::Area, outline.area);
    MGProjectWidget* project = item.GetProjectWidget();
    if (project == nullptr)
        return;
    if (!outline.problem.isEmpty())
        emit project->SendMessage(QObject::tr("几何节点") + QLatin1Char('"') + item.text(0) + QLatin1Char('"') +
                                  QObject::tr("的参数无效（") + outline.problem + QObject::tr("），轮廓为空"));
    project->UpdateItemInView(&item);
}

// Writes the bytes atomically and logs the export; a file that cannot be written gives the
// warning "无法写入文件" and no log line.
void WriteItemFile(MGTreeItemBase& item, const GeoKindSpec& kind, const QString& path, const std::string& bytes,
                   bool dxf)
{
    MGProjectWidget* project = item.GetProjectWidget();
    std::string error;
    if (!WriteFileAtomically(ToFileSystemPath(path), bytes.data(), bytes.size(), error))
    {
        if (project != nullptr)
            project->Prompt().Warning("错误", "无法写入文件");
        return;
    }
    if (project != nullptr)
        project->SendMessageAndMarkModified(Text(kind.logPrefix) + QLatin1Char('"') + item.text(0) + QLatin1Char('"') +
                                            Text(dxf ? kind.dxfSeparator : "数据保存至") + path);
}

void WarnInvalid(MGTreeItemBase& item, const QString& problem)
{
    if (MGProjectWidget* project = item.GetProjectWidget())
        project->Prompt().Warning("错误", (QObject::tr("几何参数无效，无法导出：") + problem).toStdString());
}

// The circle where it is drawn: its centre turned about the rotation centre, its angles turned
// with it. Parameters that are not finite are refused.
void WriteCircleDxf(MGTreeItemBase& item, const GeoKindSpec& kind, const QString& path)
{
    const QVariantMap& m = item.GetProperties();
    double values[5] = {Number(m, Key::LocationX), Number(m, Key::LocationY), Number(m, Key::CircleRadius),
                        Number(m, Key::StartAngle), Number(m, Key::EndAngle)};
    const double rotation = Number(m, Key::RotationAngle);
    const double rotationX = Number(m, Key::RotationCenterX);
    const double rotationY = Number(m, Key::RotationCenterY);
    const bool rotationFinite = std::isfinite(rotation) && std::isfinite(rotationX) && std::isfinite(rotationY);
    if (rotationFinite && Geometry2D::RotationApplies(rotation))
    {
        Geometry2D::RotatePoint(values[0], values[1], rotation, rotationX, rotationY);
        values[3] += rotation;
        values[4] += rotation;
    }
    bool finite = rotationFinite;
    for (double v : values)
        finite = finite && std::isfinite(v);
    if (!finite)
    {
        WarnInvalid(item, QObject::tr("参数不是有限数值"));
        return;
    }
    WriteItemFile(item, kind, path,
                  PreFormats::GeometryDxfCircleText(values[0], values[1], values[2], values[3], values[4]), true);
}

} // namespace

MGGeoTreeItem::MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name)
    : MGTreeItemBase(parent), m_kind(*FindGeoKind(geoType)), m_menu(std::make_unique<QMenu>())
{
    m_kind.fillNew(GetProperties());
    SetupItem(parent, name);
}

MGGeoTreeItem::MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent), m_kind(*FindGeoKind(geoType)), m_menu(std::make_unique<QMenu>())
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

MGGeoTreeItem::MGGeoTreeItem(int geoType, MGTreeItemBase* parent, const QString& name, const QVariantMap& built,
                             EBuiltMap finish)
    : MGTreeItemBase(parent), m_kind(*FindGeoKind(geoType)), m_menu(std::make_unique<QMenu>())
{
    SetProperties(built);
    SetupItem(parent, name);
    if (finish == EBuiltMap::RebuildOnce)
        ApplyProperties();
}

MGGeoTreeItem::~MGGeoTreeItem() = default;

// Steps 1 to 7 of setting an item up: name, icon and tick with the tree's signals blocked, then
// the drawing, then the context menu of the kind.
void MGGeoTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    MGProjectWidget* project = GetProjectWidget();
    const bool wasBlocked = project != nullptr && project->blockSignals(true);
    setText(0, name);
    if (parent != nullptr)
        parent->AddChildName(name);
    setIcon(0, QIcon(Text(m_kind.icon)));
    setCheckState(0, Qt::Checked);
    if (project != nullptr)
        project->blockSignals(wasBlocked);
    if (project != nullptr)
        project->AddItemToView(this);
    GeoItemActions::BuildMenu(*this, *m_menu, m_kind.geoType);
}

QString MGGeoTreeItem::GetTypeName() const { return Text(m_kind.typeName); }

void MGGeoTreeItem::ApplyProperties()
{
    const Geometry2D::ItemOutline outline = m_kind.outline(GetProperties());
    StoreOutline(*this, outline, m_kind.hasArea);
    // The partition mesh's Voronoi seed count, which the generation hands back rather than printing.
    MGProjectWidget* project = GetProjectWidget();
    if (project != nullptr && outline.seedCount > 0)
        emit project->SendMessage(QObject::tr("网格节点") + QLatin1Char('"') + text(0) + QLatin1Char('"') +
                                  QObject::tr("生成点数: ") + QString::number(outline.seedCount));
}

void MGGeoTreeItem::ShowContextMenu(const QPoint& globalPos)
{
    if (!m_menu->actions().isEmpty())
        ExecContextMenu(*m_menu, globalPos);
}

// The export frame: the save dialog, then the writer the suffix names.
void MGGeoTreeItem::ExportGeometry()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr)
        return;
    const bool polygonFormat = m_kind.exportRings != nullptr;
    std::string chosenFilter;
    const QString path = QString::fromStdString(AskSaveFileName(
        project->Prompt(), m_kind.exportCaption, "", polygonFormat ? kPolygonFilter : kLineFilter, chosenFilter));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        WriteDXF(path);
    else if (suffix == QLatin1String("geoline"))
        WriteGeoLine(path);
    else if (suffix == QLatin1String("geopolygon") && polygonFormat)
        WriteGeoPolygon(path);
    else
        project->Prompt().Warning("错误", "不支持的文件格式！");
}

void MGGeoTreeItem::WriteDXF(const QString& path)
{
    if (m_kind.dxfCircle)
        WriteCircleDxf(*this, m_kind, path);
    else
        WriteItemFile(*this, m_kind, path, PreFormats::GeometryDxfSegmentsText(VertDataVector(GetProperties())), true);
}

void MGGeoTreeItem::WriteGeoLine(const QString& path)
{
    WriteItemFile(*this, m_kind, path, PreFormats::GeoLineText(VertDataVector(GetProperties())), false);
}

// A GeoPolygon export whose parameters give no sound vertices is refused.
void MGGeoTreeItem::WriteGeoPolygon(const QString& path)
{
    if (m_kind.exportRings == nullptr)
        return;
    const Geometry2D::ExportRings rings = m_kind.exportRings(GetProperties());
    if (!rings.problem.isEmpty())
    {
        WarnInvalid(*this, rings.problem);
        return;
    }
    WriteItemFile(*this, m_kind, path, PreFormats::GeoPolygonText(rings.rings, m_kind.rectangleLine), false);
}

// ---------------------------------------------------------------- data-built items

namespace
{

QVariantMap PolygonMap(const QList<QList<float>>& rings)
{
    QVariantMap m;
    m.insert(Key::TempVertData, QVariant::fromValue(Geometry2D::PolygonTextsFromRings(rings)));
    QList<float> outline;
    for (const QList<float>& ring : rings)
        outline += LoopSegments(ring);
    bool finite = true;
    for (float v : outline)
        finite = finite && std::isfinite(v);
    if (!finite)
        outline.clear();
    m.insert(Key::VertData, QVariant::fromValue(outline));
    // The area of the outline as entered, before the rotation and translation keys exist.
    m.insert(Key::Area, Geometry2D::MakePolygonOutline(m).area);
    WriteCommonGeoKeys(m, GeoKinds()[3], true, 0);
    m.insert(Key::TranslationX, QStringLiteral("0"));
    m.insert(Key::TranslationY, QStringLiteral("0"));
    return m;
}

QVariantMap SegmentMap(const QList<float>& segments)
{
    QVariantMap m;
    FillSegmentSetMap(m, segments);
    return m;
}

} // namespace

MGGeoPolygonTreeItem::MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name,
                                           const QList<QList<float>>& rings)
    : MGGeoTreeItem(3, parent, name, PolygonMap(rings), EBuiltMap::RebuildOnce)
{
}

MGGeoSegemnetTreeItem::MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QList<float>& segments)
    : MGGeoTreeItem(4, parent, name, SegmentMap(segments), EBuiltMap::AsGiven)
{
}
