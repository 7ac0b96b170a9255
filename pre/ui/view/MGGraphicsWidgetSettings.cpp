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
#include "PreKeys.h"
#include "PreViewSettingsAccess.h"
#include "ViewColorBarNumbers.h"

#include <QColor>

using namespace VOREX2DView;
using namespace PreViewSettings;
namespace SettingKey = PreKeys::ViewSetting;

// Keeps the view's display settings in the string-keyed map m_settings and carries them to the
// drawables. Defaults are inserted into the map; each dialog is loaded from it, and an accepted
// dialog writes back and then applies the result. Applying sets view-wide state such as the
// background or the colour bar, then restyles the drawables in the view's stores through
// RunWithContext and asks for a repaint. The automatic range runs the other way: it reads value
// extremes out of the disk groups and stores them in the map.
void MGGraphicsWidget::InitGraphicsSetting()
{
    const QVector3D face(1, 0.9f, 0.7f), edge(0.8f, 0.4f, 0), black(0, 0, 0), red(1, 0, 0), blue(0, 0, 1);
    QVariantMap& s = m_settings;
    // insert replaces an existing value, so running this again puts the keys below back to their
    // defaults.
    s.insert(SettingKey::BackgroundType, 1);
    // Colour components run from 0 to 1 as red, green, blue; this one is about 135, 206, 235 in
    // 8-bit terms.
    s.insert(SettingKey::BackgroundTopColor, QVector3D(0.529f, 0.8078f, 0.92157f));
    s.insert(SettingKey::BackgroundBottomColor, QVector3D(1, 1, 1));
    s.insert(SettingKey::GeoPolygonShowType, 0);
    s.insert(SettingKey::GeoPolygonFaceColor, face);
    s.insert(SettingKey::GeoPolygonLineColor, edge);
    s.insert(SettingKey::GeoPolygonLineWidth, 5.0f);
    s.insert(SettingKey::GeoMeshShowType, 0);
    s.insert(SettingKey::GeoMeshFaceColor, face);
    s.insert(SettingKey::GeoMeshLineColor, edge);
    s.insert(SettingKey::GeoMeshLineWidth, 5.0f);
    s.insert(SettingKey::GeoSegmentColor, black);
    s.insert(SettingKey::GeoSegmentWidth, 5.0f);
    s.insert(SettingKey::UnSelectFixedLineColor, QVector3D(0, 1, 0));
    s.insert(SettingKey::SelectFixedLineColor, red);
    s.insert(SettingKey::FixedLineWidth, 5.0f);
    s.insert(SettingKey::UnSelectMovableLineColor, blue);
    s.insert(SettingKey::SelectMovableLineColor, red);
    s.insert(SettingKey::MovableLineWidth, 5.0f);
    s.insert(SettingKey::UnSelectRockBoltColor, blue);
    s.insert(SettingKey::SelectRockBoltColor, red);
    s.insert(SettingKey::RockBoltWidth, 5.0f);
    s.insert(SettingKey::UnSelectDiskColor, blue);
    s.insert(SettingKey::SelectDiskColor, red);
    s.insert(SettingKey::BondShow, 0);
    s.insert(SettingKey::UnSelectBondColor, QVector3D(0.5f, 0.5f, 0.5f));
    s.insert(SettingKey::SelectBondColor, red);
    s.insert(SettingKey::BondLineWidth, 1.0f);
    s.insert(SettingKey::BondScaleLength, 1.0f);
    s.insert(SettingKey::BondScaleWidth, 1.0f);
    s.insert(SettingKey::CalculationAreaLineColor, black);
    s.insert(SettingKey::CalculationAreaLineWidth, 5.0f);
    s.insert(SettingKey::EnlargeInitialDiskColor, QVector3D(0, 1, 0));
    // The colour-bar keys share this map, so both dialogs read and write the same object.
    ColorBarViewSettings::InsertDefaults(s);
}

// Cancelling returns before SaveSetting and ApplyGraphicsSettings, so nothing is written back or
// restyled.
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
    const QVector3D top = s.value(SettingKey::BackgroundTopColor).value<QVector3D>();
    // Type 1 uses both colours. With another type the top colour is passed twice, which gives a
    // uniform background and ignores the stored bottom colour.
    const QVector3D bottom =
        Whole(s, SettingKey::BackgroundType) == 1 ? s.value(SettingKey::BackgroundBottomColor).value<QVector3D>() : top;
    m_view->SetBackground(top, bottom);
    m_view->RunWithContext([this] { RestyleGlobalDrawables(); });
    m_view->update();
}

// Pushes the shared style to drawables whose ids are listed in m_globalStyle, so an item left out
// of its set keeps the look it has. Solver outlines and enlarged initial disks have no such set
// and are restyled without that check. It is run through RunWithContext by ApplyGraphicsSettings,
// which also requests the repaint.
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
    // 0 shows fill and edge, 1 fill alone, 2 edge alone; another value hides both. With 2, for
    // example, the fill test fails and the edge test passes.
    const int polygonChoice = Whole(s, SettingKey::GeoPolygonShowType);
    each(Polygons, stores.polygons, [&](GL2DSimplePolygon& o) {
        o.SetPolygonFillColor(Vec(s, SettingKey::GeoPolygonFaceColor));
        o.SetPolygonEdgeColor(Vec(s, SettingKey::GeoPolygonLineColor));
        o.SetPolygonEdgeWidth(Real(s, SettingKey::GeoPolygonLineWidth));
        o.SetPolygonFillShow(polygonChoice == 0 || polygonChoice == 1);
        o.SetPolygonEdgeShow(polygonChoice == 0 || polygonChoice == 2);
    });
    each(SegmentSets, stores.segmentSets, [&](GL2DSimpleSegment& o) {
        o.SetSegmentColor(Vec(s, SettingKey::GeoSegmentColor));
        o.SetLineWidth(Real(s, SettingKey::GeoSegmentWidth));
    });
    each(Meshes, stores.meshes, [&](GL2DSimpleMesh& o) {
        o.SetMeshFillColor(Vec(s, SettingKey::GeoMeshFaceColor));
        o.SetMeshEdgeColor(Vec(s, SettingKey::GeoMeshLineColor));
        o.SetMeshEdgeWidth(Real(s, SettingKey::GeoMeshLineWidth));
    });
    // Builds the styling function for one kind of line from its three setting keys. The key
    // pointers are captured by value because these parameters end when the outer lambda returns,
    // while s refers to the member map and outlives the calls.
    auto lines = [&](const char* selected, const char* unselected, const char* width) {
        return [&s, selected, unselected, width](GL2DSimpleFixedLine& o) {
            o.SetSelectedColor(Vec(s, selected));
            o.SetUnSelectedColor(Vec(s, unselected));
            o.SetLineWidth(Real(s, width));
        };
    };
    each(FixedLines, stores.fixedLines,
         lines(SettingKey::SelectFixedLineColor, SettingKey::UnSelectFixedLineColor, SettingKey::FixedLineWidth));
    each(MovableLines, stores.movableLines,
         lines(SettingKey::SelectMovableLineColor, SettingKey::UnSelectMovableLineColor, SettingKey::MovableLineWidth));
    each(RockBolts, stores.rockBolts,
         lines(SettingKey::SelectRockBoltColor, SettingKey::UnSelectRockBoltColor, SettingKey::RockBoltWidth));
    each(BondGroups, stores.bondGroups, [&](GL2DSimpleBond& o) {
        o.SetSelectedColor(Vec(s, SettingKey::SelectBondColor));
        o.SetUnSelectedColor(Vec(s, SettingKey::UnSelectBondColor));
    });
    // One function serves both disk stores, so material groups and free groups cannot drift apart
    // in colour. The unselected colour goes in through SetColor here.
    auto disks = [&](GL2DSimpleDisk& o) {
        o.SetSelectedColor(Vec(s, SettingKey::SelectDiskColor));
        o.SetColor(Vec(s, SettingKey::UnSelectDiskColor));
    };
    each(DiskMaterialGroups, stores.diskMaterialGroups, disks);
    each(DiskFreeGroups, stores.diskFreeGroups, disks);
    for (auto& [id, o] : stores.solverOutlines)
    {
        o->SetSegmentColor(Vec(s, SettingKey::CalculationAreaLineColor));
        o->SetLineWidth(Real(s, SettingKey::CalculationAreaLineWidth));
    }
    // Both states get the same colour, so selecting one of these disks does not change its colour.
    for (auto& [id, o] : stores.enlargedInitialDisks)
    {
        o->SetSelectedColor(Vec(s, SettingKey::EnlargeInitialDiskColor));
        o->SetColor(Vec(s, SettingKey::EnlargeInitialDiskColor));
    }
}

// Follows the same pattern as SetGraphicsShow: a cancelled dialog leaves before GetSettings, and
// the bar and drawables stay as they were.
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
    // The scheme depends on the quantity, the bar mode and the inversion flag.
    // ApplyColorBarToDrawables derives it from the same three settings; if one place changes
    // alone, the bar no longer matches the colours of the disks and bonds.
    const int scheme = ColorBarScheme(Whole(s, SettingKey::ShowedPhysicalQuantity), Whole(s, "ColorBarMode"),
                                      Flag(s, "ColorInversion"));
    ConfigureColorBarFromSettings(*m_view->ColorBar(), s, scheme,
                                  ColorBarLabelAlignment(Whole(s, "ColorBarLabelLayout")));
    m_view->RunWithContext([this] { ApplyColorBarToDrawables(); });
    m_view->update();
}

// Gives disk and bond groups the bar's range, scheme, quantity and segments, or turns value
// colouring off for a kind whose related flag is unset. It reads everything from m_settings, so
// the settings must be stored before it runs.
void MGGraphicsWidget::ApplyColorBarToDrawables()
{
    const QVariantMap& s = m_settings;
    const int q = Whole(s, SettingKey::ShowedPhysicalQuantity);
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
            // Scheme 0 and quantity 0 replace the chosen ones, and the value range is left
            // untouched.
            object.SetColorBarMode(0, 0, segments, segmentMode);
        }
    };
    PreViewStores& stores = m_view->Stores();
    const bool disks = Flag(s, "ColorBarRelatedDisk");
    // Remembers the mode the disk groups are given, and must match the arguments used in apply.
    // With disks unrelated, 10 segments and segment mode 1 it holds {0, 0, 10, 1}.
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

// Gathers six minimum/maximum pairs over the disk groups and stores them as twelve floats, pair i
// at positions 2i and 2i + 1. The bar itself changes only when the automatic range is on and the
// quantity is above 1.
void MGGraphicsWidget::UpdateColorBarRange()
{
    std::vector<float> ranges;
    for (int pair = 0; pair < 6; ++pair)
    {
        // Each pair starts inverted so that the first value replaces both bounds: merging 3 and
        // then 7 turns 1e30, -1e30 into 3, 7.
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
    // With no group merged, the pairs still hold their inverted start values, so the stored range
    // and the bar are left as they are.
    if (!any)
        return;
    // Stored before the automatic-range check, so the map has current extremes even while the
    // automatic range is off.
    m_settings.insert(QStringLiteral("ColorBarAutoNumerical"),
                      QVariant::fromValue(QList<float>(ranges.begin(), ranges.begin() + 12)));
    const int q = Whole(m_settings, SettingKey::ShowedPhysicalQuantity);
    if (!Flag(m_settings, "AutoNumericalRange") || q <= 1)
        return;
    // The index must stay within 0–5, as ranges holds twelve floats; index 2 reads ranges[4] and
    // ranges[5]. A negative index means the quantity has no pair, and the bar gets 0 to 0.
    const int pair = AutoRangePairIndex(q);
    if (pair < 0)
        m_view->ColorBar()->SetValueRange(0.0, 0.0);
    else
        m_view->ColorBar()->SetValueRange(ranges[2 * pair], ranges[2 * pair + 1]);
    m_view->update();
}
