// CModelView2D: the view of a disk model's view-data layers, shared by the solver's live view
// and the post-processor's replay view.
//
// On top of CView2DBase it owns the disks, bonds and micro-cracks (the drawing library's
// classes), the layer loading (a slot copies the floats before it returns, so the caller may
// release its lock at once; layers that arrive before initializeGL are kept and loaded there,
// after the settings are applied; a load only schedules a repaint, so a burst of layers is
// drawn once), the display keys both programs share, the display-settings, colour-bar and
// automatic-range handling, and the fit to the calculation area. A program's view declares its
// line layers (what they are drawn with, the keys they take, their place in the paint order).
#pragma once

#include "CView2DBase.h"

#include <QDialog>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace VOREX2DView
{
class CGL2DBond;
class CGL2DDisk;
class CGL2DMicroCrack;
} // namespace VOREX2DView

class CModelView2D : public CView2DBase
{
    Q_OBJECT

public:
    // The colour mode handed to a coloured kind by the last accepted colour-bar dialog.
    struct ColorBarMode
    {
        int scheme = 0;
        int quantity = 0;
        int segments = 10;
        int segmentMode = 0;
    };
    // What the last load of a layer received: float count and the first, second and last
    // floats (a fingerprint of the frame the layer came from), and how many loads there were.
    struct LayerLoad
    {
        int loads = 0;
        int floatCount = 0;
        float first = 0, second = 0, last = 0;
    };
    // The kinds the colour bar colours, in the order of their "ColorBarRelated…" keys.
    enum ColorKind
    {
        DiskColors,
        BondColors,
        MovableLineColors,
        MaxColorKinds
    };

    ~CModelView2D() override;

    const LayerLoad& LastLayerLoad(int layer) const { return m_layerLoads[static_cast<std::size_t>(layer)]; }
    // The colour modes and value ranges the disks and bonds were last given (none before).
    const std::optional<ColorBarMode>& DiskColorBarMode() const { return m_kindModes[DiskColors]; }
    const std::optional<ColorBarMode>& BondColorBarMode() const { return m_kindModes[BondColors]; }
    const std::optional<std::pair<float, float>>& DiskColorBarValue() const { return m_kindValues[DiskColors]; }
    const std::optional<std::pair<float, float>>& BondColorBarValue() const { return m_kindValues[BondColors]; }

public slots:
    void SetShowColorBar();
    void FitModelToView();
    void LoadDiskData(int iDataNum, const float* pViewData);
    void LoadBondData(int iDataNum, const float* pViewData);
    void LoadMicroCrackData(int iDataNum, const float* pViewData);
    void LoadColorBarAutoNumericalRange(int iDataNum, const float* pViewData);

protected:
    // The program's layer numbering: how many layers, and which are the three model kinds.
    struct LayerTable
    {
        int count = 0;
        int disks = 0;
        int bonds = 0;
        int microCracks = 0;
    };
    // The colour keys of the disks and bonds (selected, unselected).
    struct ModelColorKeys
    {
        const char* diskSelected;
        const char* diskUnselected;
        const char* bondSelected;
        const char* bondUnselected;
    };

    CModelView2D(const Options& options, const LayerTable& layers, int colorKinds, QWidget* parent);

    // ---- what a program's view declares ----
    // Creates and frees its line objects (context current).
    virtual void CreateLineObjects() = 0;
    virtual void ReleaseLineObjects() = 0;
    // Loads a line layer (any layer but the three model kinds) into its object (context current).
    virtual void LoadLineLayer(int layer, int floatCount, const float* data) = 0;
    // The calculation area's bounding box; left as it is when there is none to fit.
    virtual void CalculationAreaBox(glm::vec2& minimum, glm::vec2& maximum) const = 0;
    // Pushes the whole map into the drawing objects (context current).
    virtual void ApplySettingsToObjects() = 0;
    // Applies the colour modes of kinds past the bonds (context current).
    virtual void ApplyLineColorBarModes() {}

    // ---- helpers for it ----
    // The keys both programs keep with the same defaults.
    void InsertSharedSettings();
    // Background, axes, disks, bonds and micro-cracks from the map (context current).
    void ApplySharedSettings(const ModelColorKeys& colors);
    void LoadLayer(int layer, int floatCount, const float* data);
    void PaintDisksAndBonds(glm::mat4& projection, glm::mat4& model, const glm::vec2& size);
    void PaintMicroCracks(glm::mat4& projection, glm::mat4& model, const glm::vec2& size);
    template <class Object> void ApplyColorBarMode(Object& object, int kind) const
    {
        if (const auto& value = m_kindValues[static_cast<std::size_t>(kind)])
            object.SetColorBarValue(value->first, value->second);
        if (const auto& mode = m_kindModes[static_cast<std::size_t>(kind)])
            object.SetColorBarMode(mode->scheme, mode->quantity, mode->segments, mode->segmentMode);
    }
    // Runs a program's display-settings dialog over the map: the preview button applies the
    // dialog at once; accepted keeps it; rejected restores the map as it was before (ranges
    // that arrived meanwhile stay).
    template <class Dialog> void RunGraphSettingDialog()
    {
        Dialog dialog;
        dialog.SetPrompt(InjectedPrompt());
        dialog.LoadSetting(m_settings);
        const QVariantMap before = m_settings;
        connect(&dialog, &Dialog::ApplySetting, this, [this, &dialog] {
            dialog.SaveSetting(m_settings);
            ApplySettingsWithContext();
            repaint();
        });
        if (dialog.exec() == QDialog::Accepted)
            dialog.SaveSetting(m_settings);
        else
            RestoreSettingsKeepingRanges(before);
        ApplySettingsWithContext();
        repaint();
    }

    std::unique_ptr<VOREX2DView::CGL2DDisk> m_disks;
    std::unique_ptr<VOREX2DView::CGL2DBond> m_bonds;
    std::unique_ptr<VOREX2DView::CGL2DMicroCrack> m_microCracks;

private:
    void CreateLayerObjects() final;
    void ReleaseLayerObjects() final;
    void FinishInitialization() final;
    void LoadIntoObject(int layer, int floatCount, const float* data);
    void ApplySettingsWithContext();
    void RestoreSettingsKeepingRanges(const QVariantMap& before);
    void ApplyColorBarModes();
    void FitCalculationArea();

    LayerTable m_layers;
    int m_colorKinds = 0;
    // True while the colour-bar keys go into or come out of the colour-bar dialog: range
    // layers arriving then are ignored.
    bool m_colorBarBusy = false;
    std::array<std::optional<ColorBarMode>, MaxColorKinds> m_kindModes;
    std::array<std::optional<std::pair<float, float>>, MaxColorKinds> m_kindValues;
    // Layers received while there were no drawing objects, loaded by initializeGL.
    std::vector<std::vector<float>> m_pendingLayers;
    std::vector<char> m_hasPendingLayer;
    std::vector<LayerLoad> m_layerLoads;
};
