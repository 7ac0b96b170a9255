// CModelView2D: model layers, their loading and painting, the shared display keys, the
// colour-bar dialog, the automatic ranges and the fit to the calculation area.
#include "CModelView2D.h"

#include "CGL2DBond.h"
#include "CGL2DDisk.h"
#include "CGL2DMicroCrack.h"
#include "ColorBarViewSettings.h"
#include "ColorBarWidget.h"
#include "MGColorBarSettingDialog.h"
#include "ViewSettingValues.h"

#include <QColor>
#include <QList>
#include <QVector3D>

using namespace VOREX2DView;
namespace CB = ColorBarViewSettings;

using namespace ViewSettingValues;

// The three per-layer vectors are sized once from layers.count, so the range check in LoadLayer
// covers them. colorKinds bounds loops over arrays of MaxColorKinds entries and must lie between 0
// and 3.
CModelView2D::CModelView2D(const Options& options, const LayerTable& layers, int colorKinds, QWidget* parent)
    : CView2DBase(options, parent), m_layers(layers), m_colorKinds(colorKinds),
      m_pendingLayers(static_cast<std::size_t>(layers.count)),
      m_hasPendingLayer(static_cast<std::size_t>(layers.count), 0), m_layerLoads(static_cast<std::size_t>(layers.count))
{
}

// Defined here because the unique_ptr members need the complete disk, bond and micro-crack
// classes, which the header only forward-declares.
CModelView2D::~CModelView2D() = default;

// ---- GL objects and layers ----

void CModelView2D::CreateLayerObjects()
{
    m_disks = std::make_unique<CGL2DDisk>();
    m_bonds = std::make_unique<CGL2DBond>();
    m_microCracks = std::make_unique<CGL2DMicroCrack>();
    CreateLineObjects();
}

void CModelView2D::ReleaseLayerObjects()
{
    m_disks.reset();
    m_bonds.reset();
    m_microCracks.reset();
    ReleaseLineObjects();
}

void CModelView2D::FinishInitialization()
{
    // Settings and colour modes live in this view, not in the objects, so fresh objects get them
    // first and then the waiting layers. The same sequence serves a later context, whose objects
    // start from nothing.
    ApplySettingsToObjects();
    ApplyColorBarModes();
    for (std::size_t layer = 0; layer < m_pendingLayers.size(); ++layer)
    {
        // The flag, not the vector's size, tells whether a layer waits: a load of zero floats is a
        // real load and must reach its object too.
        if (!m_hasPendingLayer[layer])
            continue;
        std::vector<float>& floats = m_pendingLayers[layer];
        LoadIntoObject(static_cast<int>(layer), static_cast<int>(floats.size()), floats.data());
        std::vector<float>().swap(floats);
        m_hasPendingLayer[layer] = 0;
    }
    FitCalculationArea();
}

void CModelView2D::LoadIntoObject(int layer, int floatCount, const float* data)
{
    if (layer == m_layers.disks)
        m_disks->LoadViewData(floatCount, data);
    else if (layer == m_layers.bonds)
        m_bonds->LoadViewData(floatCount, data);
    else if (layer == m_layers.microCracks)
        m_microCracks->LoadViewData(floatCount, data);
    else
        LoadLineLayer(layer, floatCount, data);
}

void CModelView2D::LoadLayer(int layer, int floatCount, const float* data)
{
    if (layer < 0 || layer >= m_layers.count)
        return;
    // Null data or a negative count becomes an empty load, which still counts and still goes to
    // the object; the indexing below depends on this.
    if (data == nullptr || floatCount < 0)
        floatCount = 0;
    const auto index = static_cast<std::size_t>(layer);
    LayerLoad& record = m_layerLoads[index];
    // Recorded before the attempt to load, so a layer that has to wait is counted as well. Floats
    // 2, 5, 7 give first 2, second 5, last 7; a single float 2 gives 2, 0, 2.
    ++record.loads;
    record.floatCount = floatCount;
    record.first = floatCount > 0 ? data[0] : 0.0f;
    record.second = floatCount > 1 ? data[1] : 0.0f;
    record.last = floatCount > 0 ? data[floatCount - 1] : 0.0f;
    if (!WithContext([&] { LoadIntoObject(layer, floatCount, data); }))
    {
        // A newer load replaces one still waiting, so FinishInitialization loads just the latest.
        m_pendingLayers[index].assign(data, data + floatCount);
        m_hasPendingLayer[index] = 1;
    }
    update();
}

void CModelView2D::LoadDiskData(int iDataNum, const float* pViewData)
{
    LoadLayer(m_layers.disks, iDataNum, pViewData);
}

void CModelView2D::LoadBondData(int iDataNum, const float* pViewData)
{
    LoadLayer(m_layers.bonds, iDataNum, pViewData);
}

void CModelView2D::LoadMicroCrackData(int iDataNum, const float* pViewData)
{
    LoadLayer(m_layers.microCracks, iDataNum, pViewData);
}

void CModelView2D::PaintDisksAndBonds(glm::mat4& projection, glm::mat4& model, const glm::vec2& size)
{
    m_disks->SetViewPortSize(size);
    m_disks->RenderDisk(projection, model);
    m_bonds->SetViewPortSize(size);
    m_bonds->RenderBond(projection, model);
}

void CModelView2D::PaintMicroCracks(glm::mat4& projection, glm::mat4& model, const glm::vec2& size)
{
    m_microCracks->SetViewPortSize(size);
    m_microCracks->RenderMicroCrack(projection, model);
}

void CModelView2D::FitCalculationArea()
{
    // No calculation area (or an emptied one) is the empty box, which fits −10..10.
    glm::vec2 minimum(1e30f);
    glm::vec2 maximum(-1e30f);
    // Before initializeGL there are no line objects to ask, so the default range is fitted;
    // FinishInitialization fits again once they exist.
    if (HasDrawingObjects())
        CalculationAreaBox(minimum, maximum);
    FitBoxToView(minimum, maximum);
}

void CModelView2D::FitModelToView()
{
    FitCalculationArea();
    update();
}

// ---- display settings ----

void CModelView2D::InsertSharedSettings()
{
    const QVector3D white(1, 1, 1);
    const QVector3D black(0, 0, 0);
    // insert() replaces existing values, so a call puts the keys below back to their defaults:
    // stored settings have to be merged in afterwards.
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
    s.insert("MovableLineWidth", 5.0f);
    s.insert("MovableLineShow", true);
    s.insert("BoltLineWidth", 5.0f);
    s.insert("BoltShow", true);
    s.insert("DiskShow", 0);
    s.insert("BondShow", 4);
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
    CB::InsertDefaults(s);
}

void CModelView2D::ApplySharedSettings(const ModelColorKeys& colors)
{
    const QVariantMap& s = m_settings;
    // Type 0 is a single colour: the top colour goes to both ends and the bottom key is ignored.
    // With white on top and black below, type 0 gives plain white, while another type passes both
    // colours.
    ApplyBackgroundColors(Vec(s, "BackgroundTopColor"), Whole(s, "BackgroundType") == 0
                                                            ? Vec(s, "BackgroundTopColor")
                                                            : Vec(s, "BackgroundBottomColor"));
    ApplyAxesSettings();

    // One key drives two properties: 0 shows the disks with hollow off, 1 shows them hollow, 2 and
    // above hides selected and unselected disks alike.
    const int diskShow = Whole(s, "DiskShow");
    m_disks->SetSelectedShow(Vec(s, colors.diskSelected), diskShow < 2);
    m_disks->SetUnselectedShow(Vec(s, colors.diskUnselected), diskShow < 2);
    m_disks->SetDiskHollow(diskShow == 1);

    // 5 hides the bonds; other values show them and are passed on to SetShowBond as the way to
    // draw them.
    const int bondShow = Whole(s, "BondShow");
    m_bonds->SetSelectedShow(Vec(s, colors.bondSelected), bondShow != 5);
    m_bonds->SetUnselectedShow(Vec(s, colors.bondUnselected), bondShow != 5);
    m_bonds->SetLineWidth(Real(s, "BondLineWidth"));
    m_bonds->SetShowBond(bondShow, Real(s, "BondScaleLength"), Real(s, "BondScaleWidth"));

    m_microCracks->SetLineWidth(Real(s, "CrackLineWidth"));
    m_microCracks->SetScale(Real(s, "CrackScale"));
    m_microCracks->SetOriginalMicroCrackShow(Vec(s, "OriginalMicroCrackColor"), Flag(s, "OriginalMicroCrackShow"));
    m_microCracks->SetShearMicroCrackShow(Vec(s, "ShearMicroCrackColor"), Flag(s, "ShearMicroCrackShow"));
    m_microCracks->SetTensileMicroCrackShow(Vec(s, "TensileMicroCrackColor"), Flag(s, "TensileMicroCrackShow"));
}

void CModelView2D::ApplySettingsWithContext()
{
    // Without drawing objects nothing is pushed, and nothing is lost: FinishInitialization applies
    // the map later.
    WithContext([this] { ApplySettingsToObjects(); });
}

void CModelView2D::RestoreSettingsKeepingRanges(const QVariantMap& before)
{
    // Read before the map is overwritten: the dialog's exec() runs an event loop in which new
    // range layers can arrive, and the old map would bring back outdated ranges.
    const QVariant ranges = m_settings.value(CB::kAutoRangeKey);
    m_settings = before;
    m_settings.insert(CB::kAutoRangeKey, ranges);
}

// ---- colour bar ----

void CModelView2D::ApplyColorBarModes()
{
    ApplyColorBarMode(*m_disks, DiskColors);
    ApplyColorBarMode(*m_bonds, BondColors);
    ApplyLineColorBarModes();
}

void CModelView2D::SetShowColorBar()
{
    MGColorBarSettingDialog dialog;
    dialog.SetPrompt(InjectedPrompt());
    m_colorBarBusy = true;
    dialog.SetSettings(m_settings);
    m_colorBarBusy = false;
    // The busy flag is down while the dialog is open, so range layers that arrive then are stored
    // as usual. Dialog values are copied to the map only after acceptance.
    if (dialog.exec() != QDialog::Accepted)
        return;

    m_colorBarBusy = true;
    dialog.GetSettings(m_settings);
    const QVariantMap& s = m_settings;
    const CB::Choice choice = CB::ReadChoice(s);
    CB::ApplyToLegend(*m_colorBar, s, choice);
    // Same order as ColorKind, because kind indexes this list as well as m_kindModes and
    // m_kindValues.
    const char* const related[MaxColorKinds] = {"ColorBarRelatedDisk", "ColorBarRelatedBond",
                                                "ColorBarRelatedMovableLine"};
    for (int kind = 0; kind < m_colorKinds; ++kind)
    {
        if (Flag(s, related[kind]))
        {
            m_kindValues[kind] = std::make_pair(choice.minimum, choice.maximum);
            m_kindModes[kind] = ColorBarMode{choice.scheme, choice.quantity, choice.segments, choice.segmentMode};
        }
        else
        {
            // A kind that is not ticked goes back to scheme 0 and quantity 0 but keeps its last
            // value range.
            m_kindModes[kind] = ColorBarMode{0, 0, choice.segments, choice.segmentMode};
        }
    }
    WithContext([this] { ApplyColorBarModes(); });
    // Lowered before the signals, so a receiver that answers with a new range layer is not
    // ignored.
    m_colorBarBusy = false;
    emit ColorBarChanged();
    emit DataChanged();
    repaint();
}

void CModelView2D::LoadColorBarAutoNumericalRange(int iDataNum, const float* pViewData)
{
    if (m_colorBarBusy)
        return;
    // The ranges are read by position: a layer without all six pairs is not a range layer and
    // is ignored (nothing is read past its end).
    if (pViewData == nullptr || iDataNum < CB::kAutoRangeFloats)
        return;
    const QList<float> ranges(pViewData, pViewData + CB::kAutoRangeFloats);
    // Stored even if automatic ranging is off or the quantity is 0 or 1, which take no automatic
    // range, so the map holds the latest ranges.
    m_settings.insert(CB::kAutoRangeKey, QVariant::fromValue(ranges));
    const int q = Whole(m_settings, "ShowedPhysicalQuantity");
    if (q < 2 || !Flag(m_settings, "AutoNumericalRange"))
        return;
    const std::pair<float, float> pair = CB::AutoRangeOf(q, ranges.constData());
    m_colorBar->SetValueRange(pair.first, pair.second);
    // All coloured kinds get the pair, including those the last dialog left unticked; their modes
    // stay as they were.
    for (int kind = 0; kind < m_colorKinds; ++kind)
        m_kindValues[kind] = pair;
    WithContext([this] { ApplyColorBarModes(); });
}
