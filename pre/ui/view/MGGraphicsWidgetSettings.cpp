// MGGraphicsWidget: the display settings — defaults, the colour settings and colour-bar dialogs,
// restyling the global-style drawables and the automatic colour-bar range.
#include "MGGraphicsWidget.h"

#include "COpenGLView2D.h"
#include "ColorBarSettings.h"
#include "ColorBarViewSettings.h"
#include "ColorBarWidget.h"
#include "GL2DSimpleBond.h"
#include "GL2DSimpleDisk.h"
#include "GL2DSimpleFixedLine.h"
#include "GL2DSimpleMesh.h"
#include "GL2DSimplePolygon.h"
#include "GL2DSimpleSegment.h"
#include "MGColorBarSettingDialog.h"
#include "MGGraphSettingDialog.h"
#include "PreViewSettingsAccess.h"
#include "ViewColorBarNumbers.h"

#include <QColor>

using namespace VOREX2DView;
using namespace PreViewSettings;

void MGGraphicsWidget::InitGraphicsSetting()
{
    const QVector3D face(1, 0.9f, 0.7f), edge(0.8f, 0.4f, 0), black(0, 0, 0), red(1, 0, 0), blue(0, 0, 1);
    QVariantMap& s = m_settings;
    s.insert("BackgroundType", 1);
    s.insert("BackgroundTopColor", QVector3D(0.529f, 0.8078f, 0.92157f));
    s.insert("BackgroundBottomColor", QVector3D(1, 1, 1));
    s.insert("GeoPolygonShowType", 0);
    s.insert("GeoPolygonFaceColor", face);
    s.insert("GeoPolygonLineColor", edge);
    s.insert("GeoPolygonLineWidth", 5.0f);
    s.insert("GeoMeshShowType", 0);
    s.insert("GeoMeshFaceColor", face);
    s.insert("GeoMeshLineColor", edge);
    s.insert("GeoMeshLineWidth", 5.0f);
    s.insert("GeoSegmentColor", black);
    s.insert("GeoSegmentWidth", 5.0f);
    s.insert("UnSelectFixedLineColor", QVector3D(0, 1, 0));
    s.insert("SelectFixedLineColor", red);
    s.insert("FixedLineWidth", 5.0f);
    s.insert("UnSelectMovableLineColor", blue);
    s.insert("SelectMovableLineColor", red);
    s.insert("MovableLineWidth", 5.0f);
    s.insert("UnSelectRockBoltColor", blue);
    s.insert("SelectRockBoltColor", red);
    s.insert("RockBoltWidth", 5.0f);
    s.insert("UnSelectDiskColor", blue);
    s.insert("SelectDiskColor", red);
    s.insert("BondShow", 0);
    s.insert("UnSelectBondColor", QVector3D(0.5f, 0.5f, 0.5f));
    s.insert("SelectBondColor", red);
    s.insert("BondLineWidth", 1.0f);
    s.insert("BondScaleLength", 1.0f);
    s.insert("BondScaleWidth", 1.0f);
    s.insert("CalculationAreaLineColor", black);
    s.insert("CalculationAreaLineWidth", 5.0f);
    s.insert("EnlargeInitialDiskColor", QVector3D(0, 1, 0));
    ColorBarViewSettings::InsertDefaults(s);
}

void MGGraphicsWidget::SetGraphicsShow()
{
    MGGraphSettingDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.LoadSetting(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.SaveSetting(m_settings);
    ApplyGraphicsSettings();
}

void MGGraphicsWidget::ApplyGraphicsSettings()
{
    const QVariantMap& s = m_settings;
    const QVector3D top = s.value(QStringLiteral("BackgroundTopColor")).value<QVector3D>();
    const QVector3D bottom =
        Whole(s, "BackgroundType") == 1 ? s.value(QStringLiteral("BackgroundBottomColor")).value<QVector3D>() : top;
    m_view->SetBackground(top, bottom);
    m_view->RunWithContext([this] { RestyleGlobalDrawables(); });
    m_view->update();
}

void MGGraphicsWidget::RestyleGlobalDrawables()
{
    const QVariantMap& s = m_settings;
    PreViewStores& stores = m_view->Stores();
    // Visits the drawables of a global-style set that are in the store; other ids are skipped.
    auto each = [this](GlobalStyleSet set, auto& store, auto&& f) {
        for (const int id : m_globalStyle[set])
            if (auto it = store.find(id); it != store.end())
                f(*it->second);
    };
    const int polygonChoice = Whole(s, "GeoPolygonShowType");
    each(Polygons, stores.polygons, [&](GL2DSimplePolygon& o) {
        o.SetPolygonFillColor(Vec(s, "GeoPolygonFaceColor"));
        o.SetPolygonEdgeColor(Vec(s, "GeoPolygonLineColor"));
        o.SetPolygonEdgeWidth(Real(s, "GeoPolygonLineWidth"));
        o.SetPolygonFillShow(polygonChoice == 0 || polygonChoice == 1);
        o.SetPolygonEdgeShow(polygonChoice == 0 || polygonChoice == 2);
    });
    each(SegmentSets, stores.segmentSets, [&](GL2DSimpleSegment& o) {
        o.SetSegmentColor(Vec(s, "GeoSegmentColor"));
        o.SetLineWidth(Real(s, "GeoSegmentWidth"));
    });
    each(Meshes, stores.meshes, [&](GL2DSimpleMesh& o) {
        o.SetMeshFillColor(Vec(s, "GeoMeshFaceColor"));
        o.SetMeshEdgeColor(Vec(s, "GeoMeshLineColor"));
        o.SetMeshEdgeWidth(Real(s, "GeoMeshLineWidth"));
    });
    auto lines = [&](const char* selected, const char* unselected, const char* width) {
        return [&s, selected, unselected, width](GL2DSimpleFixedLine& o) {
            o.SetSelectedColor(Vec(s, selected));
            o.SetUnSelectedColor(Vec(s, unselected));
            o.SetLineWidth(Real(s, width));
        };
    };
    each(FixedLines, stores.fixedLines, lines("SelectFixedLineColor", "UnSelectFixedLineColor", "FixedLineWidth"));
    each(MovableLines, stores.movableLines,
         lines("SelectMovableLineColor", "UnSelectMovableLineColor", "MovableLineWidth"));
    each(RockBolts, stores.rockBolts, lines("SelectRockBoltColor", "UnSelectRockBoltColor", "RockBoltWidth"));
    each(BondGroups, stores.bondGroups, [&](GL2DSimpleBond& o) {
        o.SetSelectedColor(Vec(s, "SelectBondColor"));
        o.SetUnSelectedColor(Vec(s, "UnSelectBondColor"));
    });
    auto disks = [&](GL2DSimpleDisk& o) {
        o.SetSelectedColor(Vec(s, "SelectDiskColor"));
        o.SetColor(Vec(s, "UnSelectDiskColor"));
    };
    each(DiskMaterialGroups, stores.diskMaterialGroups, disks);
    each(DiskFreeGroups, stores.diskFreeGroups, disks);
    for (auto& [id, o] : stores.solverOutlines)
    {
        o->SetSegmentColor(Vec(s, "CalculationAreaLineColor"));
        o->SetLineWidth(Real(s, "CalculationAreaLineWidth"));
    }
    for (auto& [id, o] : stores.enlargedInitialDisks)
    {
        o->SetSelectedColor(Vec(s, "EnlargeInitialDiskColor"));
        o->SetColor(Vec(s, "EnlargeInitialDiskColor"));
    }
}

void MGGraphicsWidget::SetShowColorBar()
{
    MGColorBarSettingDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetSettings(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.GetSettings(m_settings);
    ApplyColorBarSettings();
}

void MGGraphicsWidget::ApplyColorBarSettings()
{
    const QVariantMap& s = m_settings;
    const int scheme =
        ColorBarScheme(Whole(s, "ShowedPhysicalQuantity"), Whole(s, "ColorBarMode"), Flag(s, "ColorInversion"));
    ConfigureColorBarFromSettings(*m_view->ColorBar(), s, scheme,
                                  ColorBarLabelAlignment(Whole(s, "ColorBarLabelLayout")));
    m_view->RunWithContext([this] { ApplyColorBarToDrawables(); });
    m_view->update();
}

void MGGraphicsWidget::ApplyColorBarToDrawables()
{
    const QVariantMap& s = m_settings;
    const int q = Whole(s, "ShowedPhysicalQuantity");
    const float minimum = Real(s, "ColorBarValueMin");
    const float maximum = Real(s, "ColorBarValueMax");
    const int segments = Whole(s, "ColorSegement");
    const int segmentMode = Whole(s, "ColorSegementMode");
    const int scheme = ColorBarScheme(q, Whole(s, "ColorBarMode"), Flag(s, "ColorInversion"));
    auto apply = [&](auto& object, bool related) {
        if (related)
        {
            object.SetColorBarValue(minimum, maximum);
            object.SetColorBarMode(scheme, q, segments, segmentMode);
        }
        else
        {
            object.SetColorBarMode(0, 0, segments, segmentMode);
        }
    };
    PreViewStores& stores = m_view->Stores();
    const bool disks = Flag(s, "ColorBarRelatedDisk");
    m_diskColorBarMode =
        disks ? ColorBarMode{scheme, q, segments, segmentMode} : ColorBarMode{0, 0, segments, segmentMode};
    for (auto& [id, o] : stores.diskMaterialGroups)
        apply(*o, disks);
    for (auto& [id, o] : stores.diskFreeGroups)
        apply(*o, disks);
    const bool bonds = Flag(s, "ColorBarRelatedBond");
    for (auto& [id, o] : stores.bondGroups)
        apply(*o, bonds);
}

void MGGraphicsWidget::UpdateColorBarRange()
{
    std::vector<float> ranges;
    for (int pair = 0; pair < 6; ++pair)
    {
        ranges.push_back(1e30f);
        ranges.push_back(-1e30f);
    }
    bool any = false;
    // Only shown groups with data: an emptied group's old extremes must not widen the range.
    auto merge = [&](const PreViewStores::Store<GL2DSimpleDisk>& store) {
        for (const auto& [id, o] : store)
        {
            if (!o->GetGeoShow() || !o->HasData())
                continue;
            o->GetValueRange(ranges);
            any = true;
        }
    };
    merge(m_view->Stores().diskMaterialGroups);
    merge(m_view->Stores().diskFreeGroups);
    if (!any)
        return;
    m_settings.insert(QStringLiteral("ColorBarAutoNumerical"),
                      QVariant::fromValue(QList<float>(ranges.begin(), ranges.begin() + 12)));
    const int q = Whole(m_settings, "ShowedPhysicalQuantity");
    if (!Flag(m_settings, "AutoNumericalRange") || q <= 1)
        return;
    const int pair = AutoRangePairIndex(q);
    if (pair < 0)
        m_view->ColorBar()->SetValueRange(0.0, 0.0);
    else
        m_view->ColorBar()->SetValueRange(ranges[2 * pair], ranges[2 * pair + 1]);
    m_view->update();
}
