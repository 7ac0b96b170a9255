// COpenGLView2D (post-processor): the display settings map, pushing it into the drawing
// objects, the three settings dialogs and the automatic colour-bar ranges.
#include "COpenGLView2D.h"

#include "CGL2DBackground.h"
#include "CGL2DBond.h"
#include "CGL2DCoordinateAxes.h"
#include "CGL2DDisk.h"
#include "CGL2DMicroCrack.h"
#include "CGL2DPostSegment.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "ColorBarViewSettings.h"
#include "ColorBarWidget.h"
#include "MGColorBarSettingDialog.h"
#include "MGGraphSettingDialog.h"

#include <QColor>
#include <QList>
#include <QVector3D>

#include <cmath>

using namespace VOREX2DView;
namespace CB = ColorBarViewSettings;

namespace
{
glm::vec3 Vec(const QVariantMap& s, const char* key)
{
    const QVector3D v = s.value(QLatin1String(key)).value<QVector3D>();
    return {v.x(), v.y(), v.z()};
}

bool Flag(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toBool(); }

float Real(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toFloat(); }

int Whole(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }
} // namespace

void COpenGLView2D::InitGraphicsSetting()
{
    const QVector3D white(1, 1, 1);
    const QVector3D black(0, 0, 0);
    const QVector3D red(1, 0, 0);
    QVariantMap& s = m_settings;
    s.insert("BackgroundType", 0);
    s.insert("BackgroundTopColor", white);
    s.insert("BackgroundBottomColor", white);
    s.insert("ShowAxes", false);
    s.insert("ShowLetters", true);
    s.insert("AxesScale", 1.0);
    s.insert("CalculationAreaShow", true);
    s.insert("CalculationAreaLineWidth", 1.0f);
    s.insert("CalculationAreaLineColor", black);
    s.insert("FixedLineWidth", 5.0f);
    s.insert("FixedLineShow", true);
    s.insert("FixedLineSelectColor", red);
    s.insert("FixedLineUnSelectColor", black);
    s.insert("MovableLineWidth", 5.0f);
    s.insert("MovableLineShow", true);
    s.insert("MovableLineSelectColor", red);
    s.insert("MovableLineUnSelectColor", QVector3D(1, 1, 0));
    s.insert("BoltLineWidth", 5.0f);
    s.insert("BoltShow", true);
    s.insert("BoltSelectColor", red);
    s.insert("BoltUnSelectColor", QVector3D(0, 1, 0));
    s.insert("SelectLineColor", black);
    s.insert("SelectLineWidth", 5.0f);
    s.insert("SelectRectColor", black);
    s.insert("SelectRectWidth", 5.0f);
    s.insert("CutLineColor", black);
    s.insert("CutLineWidth", 5.0f);
    s.insert("DiskShow", 0);
    s.insert("DiskUnSelectColor", QVector3D(0, 0, 1));
    s.insert("DiskSelectColor", red);
    s.insert("BondShow", 4);
    s.insert("BondUnSelectColor", QVector3D(0, 0.5f, 0));
    s.insert("BondSelectColor", red);
    s.insert("BondLineWidth", 2.0f);
    s.insert("BondScaleLength", 1.0f);
    s.insert("BondScaleWidth", 1.0f);
    s.insert("OriginalMicroCrackShow", true);
    s.insert("ShearMicroCrackShow", true);
    s.insert("TensileMicroCrackShow", true);
    s.insert("CrackLineWidth", 3.0f);
    s.insert("CrackScale", 0.6f);
    s.insert("OriginalMicroCrackColor", black);
    s.insert("ShearMicroCrackColor", QVector3D(0, 1, 1));
    s.insert("TensileMicroCrackColor", QVector3D(1, 1, 0));
    s.insert(CB::kAutoRangeKey, QVariant::fromValue(QList<float>(CB::kAutoRangeFloats, 0.0f)));
    s.insert("ShowedPhysicalQuantity", 0);
    s.insert("TitleContent", QString());
    s.insert("ColorBarValueMin", 0);
    s.insert("ColorBarValueMax", 5);
    s.insert("AutoNumericalRange", true);
    s.insert("SignificantFigure", 3);
    s.insert("UseScientificNotation", true);
    s.insert("ColorBarMode", 0);
    s.insert("ColorSegementMode", 0);
    s.insert("ColorSegement", 10);
    s.insert("ColorInversion", false);
    s.insert("ColorBarVerticalLayout", true);
    s.insert("ColorBarTitleTopLayout", true);
    s.insert("ColorBarRelatedDisk", true);
    s.insert("ColorBarRelatedBond", false);
    s.insert("ColorBarRelatedMovableLine", false);
    s.insert("ColorBarLabelLayout", 1);
    s.insert("ColorBarTitleColor", QColor(Qt::black));
    s.insert("ColorBarLabelColor", QColor(Qt::black));
}

void COpenGLView2D::ApplyGraphicsSetting()
{
    if (!HasDrawingObjects())
        return;
    const QVariantMap& s = m_settings;
    m_background->SetTopColor(Vec(s, "BackgroundTopColor"));
    m_background->SetBottomColor(Whole(s, "BackgroundType") == 0 ? Vec(s, "BackgroundTopColor")
                                                                 : Vec(s, "BackgroundBottomColor"));

    m_axes->SetAxesShow(Flag(s, "ShowAxes"));
    m_axes->SetLettersShow(Flag(s, "ShowLetters"));
    m_axes->SetZoomMultiple(Real(s, "AxesScale"));

    CGL2DPostSegment& area = *m_segments[CalculationArea];
    area.SetLineWidth(Real(s, "CalculationAreaLineWidth"));
    area.SetSegmentShow(Flag(s, "CalculationAreaShow"));
    area.SetSegmentColor(Vec(s, "CalculationAreaLineColor"));

    const int diskShow = Whole(s, "DiskShow");
    m_disks->SetSelectedShow(Vec(s, "DiskSelectColor"), diskShow < 2);
    m_disks->SetUnselectedShow(Vec(s, "DiskUnSelectColor"), diskShow < 2);
    m_disks->SetDiskHollow(diskShow == 1);

    const int bondShow = Whole(s, "BondShow");
    m_bonds->SetSelectedShow(Vec(s, "BondSelectColor"), bondShow != 5);
    m_bonds->SetUnselectedShow(Vec(s, "BondUnSelectColor"), bondShow != 5);
    m_bonds->SetLineWidth(Real(s, "BondLineWidth"));
    m_bonds->SetShowBond(bondShow, Real(s, "BondScaleLength"), Real(s, "BondScaleWidth"));

    auto elements = [&](SegmentLayer layer, const char* width, const char* show, const char* selected,
                        const char* unselected) {
        CGL2DPostSegment& segments = *m_segments[layer];
        segments.SetLineWidth(Real(s, width));
        segments.SetSegmentShow(Flag(s, show));
        segments.SetSegmentColor(Vec(s, selected), Vec(s, unselected));
    };
    elements(FixedLines, "FixedLineWidth", "FixedLineShow", "FixedLineSelectColor", "FixedLineUnSelectColor");
    elements(MovableLines, "MovableLineWidth", "MovableLineShow", "MovableLineSelectColor", "MovableLineUnSelectColor");
    elements(Bolts, "BoltLineWidth", "BoltShow", "BoltSelectColor", "BoltUnSelectColor");

    // Selection helpers cannot be hidden and have one colour.
    auto helpers = [&](SegmentLayer layer, const char* width, const char* colour) {
        CGL2DPostSegment& segments = *m_segments[layer];
        segments.SetLineWidth(Real(s, width));
        segments.SetSegmentShow(true);
        segments.SetSegmentColor(Vec(s, colour));
    };
    helpers(SelectionLines, "SelectLineWidth", "SelectLineColor");
    helpers(SelectionSquares, "SelectRectWidth", "SelectRectColor");
    helpers(CuttingLines, "CutLineWidth", "CutLineColor");

    m_microCracks->SetLineWidth(Real(s, "CrackLineWidth"));
    m_microCracks->SetScale(Real(s, "CrackScale"));
    m_microCracks->SetOriginalMicroCrackShow(Vec(s, "OriginalMicroCrackColor"), Flag(s, "OriginalMicroCrackShow"));
    m_microCracks->SetShearMicroCrackShow(Vec(s, "ShearMicroCrackColor"), Flag(s, "ShearMicroCrackShow"));
    m_microCracks->SetTensileMicroCrackShow(Vec(s, "TensileMicroCrackColor"), Flag(s, "TensileMicroCrackShow"));
}

void COpenGLView2D::ApplyGraphicsSettingWithContext()
{
    if (!HasDrawingObjects())
        return;
    makeCurrent();
    ApplyGraphicsSetting();
    doneCurrent();
}

void COpenGLView2D::ApplyColorBarModes()
{
    if (!HasDrawingObjects())
        return;
    auto apply = [](auto& object, const std::optional<ColorBarMode>& mode,
                    const std::optional<std::pair<float, float>>& value) {
        if (value)
            object.SetColorBarValue(value->first, value->second);
        if (mode)
            object.SetColorBarMode(mode->scheme, mode->quantity, mode->segments, mode->segmentMode);
    };
    apply(*m_disks, m_kindModes[0], m_kindValues[0]);
    apply(*m_bonds, m_kindModes[1], m_kindValues[1]);
}

void COpenGLView2D::SetGraphicsShow()
{
    MGGraphSettingDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.LoadSetting(m_settings);
    const QVariantMap before = m_settings;
    connect(&dialog, &MGGraphSettingDialog::ApplySetting, this, [this, &dialog] {
        dialog.SaveSetting(m_settings);
        ApplyGraphicsSettingWithContext();
        repaint();
    });
    if (dialog.exec() == QDialog::Accepted)
    {
        dialog.SaveSetting(m_settings);
    }
    else
    {
        // Undo every preview; ranges that arrived meanwhile stay.
        const QVariant ranges = m_settings.value(CB::kAutoRangeKey);
        m_settings = before;
        m_settings.insert(CB::kAutoRangeKey, ranges);
    }
    ApplyGraphicsSettingWithContext();
    repaint();
}

void COpenGLView2D::SetShowAxes()
{
    COpenGLView2DSetAxesDlg dialog;
    dialog.LoadSetting(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog writes into a copy: a refused scale leaves the three keys as they were.
    QVariantMap proposed = m_settings;
    dialog.SaveSetting(proposed);
    const float scale = static_cast<float>(proposed.value(QStringLiteral("AxesScale")).toDouble());
    if (!(scale > 0.0f) || !std::isfinite(scale))
    {
        m_prompt.Get().Warning(tr("提示").toStdString(), tr("输入无效：缩放必须为正数！").toStdString());
        return;
    }
    for (const char* key : {"ShowAxes", "ShowLetters", "AxesScale"})
        m_settings.insert(QLatin1String(key), proposed.value(QLatin1String(key)));
    if (HasDrawingObjects())
    {
        makeCurrent();
        m_axes->SetAxesShow(Flag(m_settings, "ShowAxes"));
        m_axes->SetLettersShow(Flag(m_settings, "ShowLetters"));
        m_axes->SetZoomMultiple(scale);
        doneCurrent();
    }
    emit DataChanged();
    repaint();
}

void COpenGLView2D::SetShowColorBar()
{
    MGColorBarSettingDialog dialog;
    dialog.SetPrompt(m_prompt.Injected());
    dialog.SetSettings(m_settings);
    if (dialog.exec() != QDialog::Accepted)
        return;

    dialog.GetSettings(m_settings);
    const QVariantMap& s = m_settings;
    const CB::Choice choice = CB::ReadChoice(s);
    CB::ApplyToLegend(*m_colorBar, s, choice);

    const char* const related[kColorKinds] = {"ColorBarRelatedDisk", "ColorBarRelatedBond"};
    for (int kind = 0; kind < kColorKinds; ++kind)
    {
        if (Flag(s, related[kind]))
        {
            m_kindValues[kind] = std::make_pair(choice.minimum, choice.maximum);
            m_kindModes[kind] = ColorBarMode{choice.scheme, choice.quantity, choice.segments, choice.segmentMode};
        }
        else
        {
            m_kindModes[kind] = ColorBarMode{0, 0, choice.segments, choice.segmentMode};
        }
    }
    if (HasDrawingObjects())
    {
        makeCurrent();
        ApplyColorBarModes();
        doneCurrent();
    }
    emit ColorBarChanged();
    emit DataChanged();
    repaint();
}

void COpenGLView2D::LoadColorBarAutoNumericalRange(int iDataNum, const float* pViewData)
{
    // The ranges are read by position: a layer without all six pairs is not a range layer and
    // is ignored (nothing is read past its end).
    if (pViewData == nullptr || iDataNum < CB::kAutoRangeFloats)
        return;
    const QList<float> ranges(pViewData, pViewData + CB::kAutoRangeFloats);
    m_settings.insert(CB::kAutoRangeKey, QVariant::fromValue(ranges));
    const int q = Whole(m_settings, "ShowedPhysicalQuantity");
    if (q < 2 || !Flag(m_settings, "AutoNumericalRange"))
        return;
    const std::pair<float, float> pair = CB::AutoRangeOf(q, ranges.constData());
    m_colorBar->SetValueRange(pair.first, pair.second);
    for (auto& value : m_kindValues)
        value = pair;
    if (HasDrawingObjects())
    {
        makeCurrent();
        ApplyColorBarModes();
        doneCurrent();
    }
}
