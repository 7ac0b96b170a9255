// The six geometry item kinds: new, saved and data-built items, outline rebuilds and exports.
#include "MGGeoItems.h"

#include "FileBytes.h"
#include "GeometryExchange.h"
#include "GeometryItemOutlines.h"
#include "IPrompt.h"
#include "MGGeoItemActions.h"
#include "MGProjectWidget.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QVector3D>

#include <cmath>
#include <filesystem>
#include <functional>

namespace
{

struct KindInfo
{
    int geoType;
    int showType;
    const char* typeName;
    const char* icon;
    const char* exportCaption;
    bool polygonFormat; // the GeoPolygon format is offered
    const char* logPrefix;
    const char* dxfSeparator;
};

const KindInfo kRectangle{
    0, 0, "矩形", ":/Tree/Geo/GeoRectangle.svg", "保存矩形数据", true, "已将矩形节点 :", "数据保存至"};
const KindInfo kCircle{1, 0, "圆形", ":/Tree/Geo/GeoCircle.svg", "保存圆数据", true, "已将圆节点 :", " 数据保存至 "};
const KindInfo kRing{2, 0, "圆环", ":/Tree/Geo/GeoRing.svg", "保存圆环数据", true, "已将圆环节点 :", " 数据保存至 "};
const KindInfo kPolygon{
    3, 0, "多边形", ":/Tree/Geo/GeoPolygon.svg", "保存多边形数据", true, "已将多边形节点 :", " 数据保存至 "};
const KindInfo kSegments{4, 1, "线段", ":/Tree/MulLine.svg", "保存线段数据", false, "已将线段节点 :", " 数据保存至 "};
const KindInfo kMesh{5, 1, "网格", ":/Tree/Geo/Mesh.svg", "保存网格线数据", false, "已将网格线节点 :", " 数据保存至 "};

const char* const kPolygonFilter = "DXF 文件 (*.dxf);;Polygon 文件 (*.GeoPolygon);;GeoLine 文件 (*.GeoLine)";
const char* const kLineFilter = "DXF 文件 (*.dxf);;GeoLine 文件 (*.GeoLine)";

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

QList<float> VertData(const QVariantMap& m) { return m.value(QStringLiteral("VertData")).value<QList<float>>(); }

std::vector<float> VertDataVector(const QVariantMap& m)
{
    const QList<float> v = VertData(m);
    return {v.begin(), v.end()};
}

double Number(const QVariantMap& m, const char* key) { return m.value(QString::fromLatin1(key)).toDouble(); }

// The keys every kind has, with the values of a new item.
void WriteCommonKeys(QVariantMap& m, const KindInfo& kind, bool faceColour, const QVariant& rotationAngle)
{
    m.insert(QStringLiteral("GeoType"), kind.geoType);
    m.insert(QStringLiteral("GeoShowType"), kind.showType);
    m.insert(QStringLiteral("GeoShow"), true);
    m.insert(QStringLiteral("RotationCenterX"), QStringLiteral("0"));
    m.insert(QStringLiteral("RotationCenterY"), QStringLiteral("0"));
    m.insert(QStringLiteral("RotationAngle"), rotationAngle);
    m.insert(QStringLiteral("UseCustomShow"), 0);
    m.insert(QStringLiteral("CustomLineColor"), QVector3D(1, 0, 0));
    m.insert(QStringLiteral("CustomLineWidth"), 1.0);
    if (faceColour)
        m.insert(QStringLiteral("CustomFaceColor"), QVector3D(1, 0, 0));
}

// Steps 1 to 7 of setting an item up: name, icon and tick with the tree's signals blocked, then
// the drawing, then the context menu of the kind.
void SetupNode(MGTreeItemBase& item, MGTreeItemBase* parent, const QString& name, const KindInfo& kind, QMenu& menu)
{
    MGProjectWidget* project = item.GetProjectWidget();
    const bool wasBlocked = project != nullptr && project->blockSignals(true);
    item.setText(0, name);
    if (parent != nullptr)
        parent->AddChildName(name);
    item.setIcon(0, QIcon(Text(kind.icon)));
    item.setCheckState(0, Qt::Checked);
    if (project != nullptr)
        project->blockSignals(wasBlocked);
    if (project != nullptr)
        project->AddItemToView(&item);
    GeoItemActions::BuildMenu(item, menu, kind.geoType);
}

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
            item.GetProperties().insert(QStringLiteral("VertData"), QVariant::fromValue(QList<float>()));
            break;
        }
    }
}

// The last step of a saved item: the tick from "GeoShow", with the tree's signals blocked.
void RestoreShown(MGTreeItemBase& item)
{
    MGProjectWidget* project = item.GetProjectWidget();
    const bool wasBlocked = project != nullptr && project->blockSignals(true);
    const bool shown = item.GetProperties().value(QStringLiteral("GeoShow")).toBool();
    item.setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
    if (project != nullptr)
        project->blockSignals(wasBlocked);
}

// Writes the rebuilt outline (and the area of the closed kinds) and refreshes the drawing; a
// refused outline is logged with the item's name.
void StoreOutline(MGTreeItemBase& item, const Geometry2D::ItemOutline& outline, bool hasArea)
{
    QVariantMap& m = item.GetProperties();
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(outline.vertData));
    if (hasArea)
        m.insert(QStringLiteral("Area"), outline.area);
    MGProjectWidget* project = item.GetProjectWidget();
    if (project == nullptr)
        return;
    if (!outline.problem.isEmpty())
        emit project->SendMessage(QObject::tr("几何节点") + QLatin1Char('"') + item.text(0) + QLatin1Char('"') +
                                  QObject::tr("的参数无效（") + outline.problem + QObject::tr("），轮廓为空"));
    project->UpdateItemInView(&item);
}

void ShowMenu(QMenu& menu, const QPoint& globalPos)
{
    if (!menu.actions().isEmpty())
        MGTreeItemBase::ExecContextMenu(menu, globalPos);
}

using Writer = std::function<void(const QString&)>;

// The export frame: the save dialog, then the writer the suffix names.
void RunExport(MGTreeItemBase& item, const KindInfo& kind, const Writer& dxf, const Writer& geoLine,
               const Writer& geoPolygon)
{
    MGProjectWidget* project = item.GetProjectWidget();
    if (project == nullptr)
        return;
    const QString path = QString::fromStdString(
        project->Prompt().GetSaveFileName(kind.exportCaption, "", kind.polygonFormat ? kPolygonFilter : kLineFilter));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dxf"))
        dxf(path);
    else if (suffix == QLatin1String("geoline"))
        geoLine(path);
    else if (suffix == QLatin1String("geopolygon") && geoPolygon)
        geoPolygon(path);
    else
        project->Prompt().Warning("错误", "不支持的文件格式！");
}

// Writes the bytes atomically and logs the export; a file that cannot be written gives the
// warning "无法写入文件" and no log line.
void WriteItemFile(MGTreeItemBase& item, const KindInfo& kind, const QString& path, const std::string& bytes, bool dxf)
{
    MGProjectWidget* project = item.GetProjectWidget();
    std::string error;
    if (!WriteFileAtomically(std::filesystem::path(path.toStdU16String()), bytes.data(), bytes.size(), error))
    {
        if (project != nullptr)
            project->Prompt().Warning("错误", "无法写入文件");
        return;
    }
    if (project != nullptr)
        project->SendMessageAndMarkModified(Text(kind.logPrefix) + QLatin1Char('"') + item.text(0) + QLatin1Char('"') +
                                            Text(dxf ? kind.dxfSeparator : "数据保存至") + path);
}

// A GeoPolygon export whose parameters give no sound vertices is refused.
void WriteRings(MGTreeItemBase& item, const KindInfo& kind, const QString& path, const Geometry2D::ExportRings& rings,
                bool rectangleLine)
{
    if (!rings.problem.isEmpty())
    {
        if (MGProjectWidget* project = item.GetProjectWidget())
            project->Prompt().Warning("错误", (QObject::tr("几何参数无效，无法导出：") + rings.problem).toStdString());
        return;
    }
    WriteItemFile(item, kind, path, PreFormats::GeoPolygonText(rings.rings, rectangleLine), false);
}

void WriteSegmentsDxf(MGTreeItemBase& item, const KindInfo& kind, const QString& path)
{
    WriteItemFile(item, kind, path, PreFormats::GeometryDxfSegmentsText(VertDataVector(item.GetProperties())), true);
}

void WriteSegmentsGeoLine(MGTreeItemBase& item, const KindInfo& kind, const QString& path)
{
    WriteItemFile(item, kind, path, PreFormats::GeoLineText(VertDataVector(item.GetProperties())), false);
}

// A closed loop of the points (x, y pairs) as segments.
QList<float> LoopSegments(const QList<float>& xy)
{
    QList<float> out;
    const qsizetype n = xy.size() / 2;
    for (qsizetype k = 0; k < n; ++k)
    {
        const qsizetype j = (k + 1) % n;
        out << xy[2 * k] << xy[2 * k + 1] << xy[2 * j] << xy[2 * j + 1];
    }
    return out;
}

} // namespace

MGGeoItemParts::MGGeoItemParts() : m_menu(std::make_unique<QMenu>()) {}
MGGeoItemParts::~MGGeoItemParts() = default;

// ---------------------------------------------------------------- rectangle

MGGeoRectangleTreeItem::MGGeoRectangleTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kRectangle, true, 0.0);
    m.insert(QStringLiteral("CreatType"), 0);
    m.insert(QStringLiteral("LocationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("LocationY"), QStringLiteral("0"));
    m.insert(QStringLiteral("LocationX2"), QStringLiteral("5"));
    m.insert(QStringLiteral("LocationY2"), QStringLiteral("0"));
    m.insert(QStringLiteral("RectangleLength"), QStringLiteral("5.0"));
    m.insert(QStringLiteral("RectangleWidth"), QStringLiteral("5.0"));
    m.insert(QStringLiteral("Area"), 25.0);
    m.insert(QStringLiteral("VertData"),
             QVariant::fromValue(QList<float>{0, 0, 5, 0, 5, 0, 5, 5, 5, 5, 0, 5, 0, 5, 0, 0}));
    SetupItem(parent, name);
}

MGGeoRectangleTreeItem::MGGeoRectangleTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

void MGGeoRectangleTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kRectangle, m_parts.Menu());
}

QString MGGeoRectangleTreeItem::GetTypeName() const { return Text(kRectangle.typeName); }

void MGGeoRectangleTreeItem::ApplyProperties()
{
    StoreOutline(*this, Geometry2D::MakeRectangleOutline(GetProperties()), true);
}

void MGGeoRectangleTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGGeoRectangleTreeItem::ExportGeometry()
{
    RunExport(
        *this, kRectangle, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); },
        [this](const QString& p) { WriteGeoPolygon(p); });
}

void MGGeoRectangleTreeItem::WriteDXF(const QString& path) { WriteSegmentsDxf(*this, kRectangle, path); }

void MGGeoRectangleTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kRectangle, path); }

void MGGeoRectangleTreeItem::WriteGeoPolygon(const QString& path)
{
    WriteRings(*this, kRectangle, path, Geometry2D::RectangleExportRings(GetProperties()), true);
}

// ---------------------------------------------------------------- circle

MGGeoCircleTreeItem::MGGeoCircleTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kCircle, true, 0.0);
    m.insert(QStringLiteral("LocationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("LocationY"), QStringLiteral("0"));
    m.insert(QStringLiteral("CircleRadius"), QStringLiteral("5.0"));
    m.insert(QStringLiteral("StartAngle"), 0.0);
    m.insert(QStringLiteral("EndAngle"), 360.0);
    m.insert(QStringLiteral("SegmentCount"), 60);
    const Geometry2D::ItemOutline outline = Geometry2D::MakeCircleOutline(m);
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(outline.vertData));
    m.insert(QStringLiteral("Area"), outline.area);
    SetupItem(parent, name);
}

MGGeoCircleTreeItem::MGGeoCircleTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

void MGGeoCircleTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kCircle, m_parts.Menu());
}

QString MGGeoCircleTreeItem::GetTypeName() const { return Text(kCircle.typeName); }

void MGGeoCircleTreeItem::ApplyProperties()
{
    StoreOutline(*this, Geometry2D::MakeCircleOutline(GetProperties()), true);
}

void MGGeoCircleTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGGeoCircleTreeItem::ExportGeometry()
{
    RunExport(
        *this, kCircle, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); },
        [this](const QString& p) { WriteGeoPolygon(p); });
}

void MGGeoCircleTreeItem::WriteDXF(const QString& path)
{
    // The circle where it is drawn: its centre turned about the rotation centre, its angles turned
    // with it.
    const QVariantMap& m = GetProperties();
    double values[5] = {Number(m, "LocationX"), Number(m, "LocationY"), Number(m, "CircleRadius"),
                        Number(m, "StartAngle"), Number(m, "EndAngle")};
    const double rotation = Number(m, "RotationAngle");
    const double rotationX = Number(m, "RotationCenterX");
    const double rotationY = Number(m, "RotationCenterY");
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
        if (MGProjectWidget* project = GetProjectWidget())
            project->Prompt().Warning(
                "错误", (QObject::tr("几何参数无效，无法导出：") + QObject::tr("参数不是有限数值")).toStdString());
        return;
    }
    WriteItemFile(*this, kCircle, path,
                  PreFormats::GeometryDxfCircleText(values[0], values[1], values[2], values[3], values[4]), true);
}

void MGGeoCircleTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kCircle, path); }

void MGGeoCircleTreeItem::WriteGeoPolygon(const QString& path)
{
    WriteRings(*this, kCircle, path, Geometry2D::CircleExportRings(GetProperties()), false);
}

// ---------------------------------------------------------------- ring

MGGeoRingTreeItem::MGGeoRingTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kRing, true, 0.0);
    m.insert(QStringLiteral("LocationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("LocationY"), QStringLiteral("0"));
    m.insert(QStringLiteral("OutsideCircleRadius"), QStringLiteral("5.0"));
    m.insert(QStringLiteral("InsideCircleRadius"), QStringLiteral("2.5"));
    m.insert(QStringLiteral("StartAngle"), 0.0);
    m.insert(QStringLiteral("EndAngle"), 360.0);
    m.insert(QStringLiteral("SegmentCount"), 60);
    const Geometry2D::ItemOutline outline = Geometry2D::MakeRingOutline(m);
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(outline.vertData));
    m.insert(QStringLiteral("Area"), outline.area);
    SetupItem(parent, name);
}

MGGeoRingTreeItem::MGGeoRingTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

void MGGeoRingTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kRing, m_parts.Menu());
}

QString MGGeoRingTreeItem::GetTypeName() const { return Text(kRing.typeName); }

void MGGeoRingTreeItem::ApplyProperties() { StoreOutline(*this, Geometry2D::MakeRingOutline(GetProperties()), true); }

void MGGeoRingTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGGeoRingTreeItem::ExportGeometry()
{
    RunExport(
        *this, kRing, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); },
        [this](const QString& p) { WriteGeoPolygon(p); });
}

void MGGeoRingTreeItem::WriteDXF(const QString& path) { WriteSegmentsDxf(*this, kRing, path); }

void MGGeoRingTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kRing, path); }

void MGGeoRingTreeItem::WriteGeoPolygon(const QString& path)
{
    WriteRings(*this, kRing, path, Geometry2D::RingExportRings(GetProperties()), false);
}

// ---------------------------------------------------------------- polygon

MGGeoPolygonTreeItem::MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kPolygon, true, 0);
    m.insert(QStringLiteral("TempVertData"),
             QVariant::fromValue(QList<QStringList>{{"-5.0", "0.0", "5.0", "0.0", "0.0", "5.0"}}));
    m.insert(QStringLiteral("TranslationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("TranslationY"), QStringLiteral("0"));
    m.insert(QStringLiteral("Area"), 25.0);
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(LoopSegments({-5, 0, 5, 0, 0, 5})));
    SetupItem(parent, name);
}

MGGeoPolygonTreeItem::MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

MGGeoPolygonTreeItem::MGGeoPolygonTreeItem(MGTreeItemBase* parent, const QString& name,
                                           const QList<QList<float>>& rings)
    : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    m.insert(QStringLiteral("TempVertData"), QVariant::fromValue(Geometry2D::PolygonTextsFromRings(rings)));
    QList<float> outline;
    for (const QList<float>& ring : rings)
        outline += LoopSegments(ring);
    bool finite = true;
    for (float v : outline)
        finite = finite && std::isfinite(v);
    if (!finite)
        outline.clear();
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(outline));
    m.insert(QStringLiteral("Area"), Geometry2D::MakePolygonOutline(m).area);
    WriteCommonKeys(m, kPolygon, true, 0);
    m.insert(QStringLiteral("TranslationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("TranslationY"), QStringLiteral("0"));
    SetupItem(parent, name);
    ApplyProperties();
}

void MGGeoPolygonTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kPolygon, m_parts.Menu());
}

QString MGGeoPolygonTreeItem::GetTypeName() const { return Text(kPolygon.typeName); }

void MGGeoPolygonTreeItem::ApplyProperties()
{
    StoreOutline(*this, Geometry2D::MakePolygonOutline(GetProperties()), true);
}

void MGGeoPolygonTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGGeoPolygonTreeItem::ExportGeometry()
{
    RunExport(
        *this, kPolygon, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); },
        [this](const QString& p) { WriteGeoPolygon(p); });
}

void MGGeoPolygonTreeItem::WriteDXF(const QString& path) { WriteSegmentsDxf(*this, kPolygon, path); }

void MGGeoPolygonTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kPolygon, path); }

void MGGeoPolygonTreeItem::WriteGeoPolygon(const QString& path)
{
    WriteRings(*this, kPolygon, path, Geometry2D::PolygonExportRings(GetProperties()), false);
}

// ---------------------------------------------------------------- segment set

MGGeoSegemnetTreeItem::MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name)
    : MGGeoSegemnetTreeItem(parent, name, QList<float>{0, 0, 5, 5})
{
}

MGGeoSegemnetTreeItem::MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

MGGeoSegemnetTreeItem::MGGeoSegemnetTreeItem(MGTreeItemBase* parent, const QString& name, const QList<float>& segments)
    : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kSegments, false, 0.0);
    m.insert(QStringLiteral("TempVertData"), QVariant::fromValue(segments));
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(segments));
    m.insert(QStringLiteral("TranslationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("TranslationY"), QStringLiteral("0"));
    SetupItem(parent, name);
}

void MGGeoSegemnetTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kSegments, m_parts.Menu());
}

QString MGGeoSegemnetTreeItem::GetTypeName() const { return Text(kSegments.typeName); }

void MGGeoSegemnetTreeItem::ApplyProperties()
{
    StoreOutline(*this, Geometry2D::MakeSegmentSetOutline(GetProperties()), false);
}

void MGGeoSegemnetTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGGeoSegemnetTreeItem::ExportGeometry()
{
    RunExport(
        *this, kSegments, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); }, {});
}

void MGGeoSegemnetTreeItem::WriteDXF(const QString& path) { WriteSegmentsDxf(*this, kSegments, path); }

void MGGeoSegemnetTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kSegments, path); }

// ---------------------------------------------------------------- partition mesh

MGPartitionMeshTreeItem::MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name) : MGTreeItemBase(parent)
{
    QVariantMap& m = GetProperties();
    WriteCommonKeys(m, kMesh, true, 0.0);
    m.insert(QStringLiteral("Xmin"), QStringLiteral("0"));
    m.insert(QStringLiteral("Xmax"), QStringLiteral("2"));
    m.insert(QStringLiteral("Ymin"), QStringLiteral("0"));
    m.insert(QStringLiteral("Ymax"), QStringLiteral("2"));
    m.insert(QStringLiteral("GenMeshType"), 0);
    m.insert(QStringLiteral("MeshL"), QStringLiteral("0.1"));
    m.insert(QStringLiteral("MeshW"), QStringLiteral("0.1"));
    m.insert(QStringLiteral("TranslationX"), QStringLiteral("0"));
    m.insert(QStringLiteral("TranslationY"), QStringLiteral("0"));
    m.insert(QStringLiteral("VertData"), QVariant::fromValue(Geometry2D::MakePartitionMeshOutline(m).vertData));
    SetupItem(parent, name);
}

MGPartitionMeshTreeItem::MGPartitionMeshTreeItem(MGTreeItemBase* parent, const QString& name, const QVariantMap& saved)
    : MGTreeItemBase(parent)
{
    AdoptSaved(*this, saved);
    SetupItem(parent, name);
    ApplyProperties();
    RestoreShown(*this);
}

void MGPartitionMeshTreeItem::SetupItem(MGTreeItemBase* parent, const QString& name)
{
    SetupNode(*this, parent, name, kMesh, m_parts.Menu());
}

QString MGPartitionMeshTreeItem::GetTypeName() const { return Text(kMesh.typeName); }

void MGPartitionMeshTreeItem::ApplyProperties()
{
    const Geometry2D::ItemOutline outline = Geometry2D::MakePartitionMeshOutline(GetProperties());
    StoreOutline(*this, outline, false);
    // The Voronoi kind's seed count, which the generation hands back rather than printing.
    MGProjectWidget* project = GetProjectWidget();
    if (project != nullptr && outline.seedCount > 0)
        emit project->SendMessage(QObject::tr("网格节点") + QLatin1Char('"') + text(0) + QLatin1Char('"') +
                                  QObject::tr("生成点数: ") + QString::number(outline.seedCount));
}

void MGPartitionMeshTreeItem::ShowContextMenu(const QPoint& globalPos) { ShowMenu(m_parts.Menu(), globalPos); }

void MGPartitionMeshTreeItem::ExportGeometry()
{
    RunExport(
        *this, kMesh, [this](const QString& p) { WriteDXF(p); }, [this](const QString& p) { WriteGeoLine(p); }, {});
}

void MGPartitionMeshTreeItem::WriteDXF(const QString& path) { WriteSegmentsDxf(*this, kMesh, path); }

void MGPartitionMeshTreeItem::WriteGeoLine(const QString& path) { WriteSegmentsGeoLine(*this, kMesh, path); }
