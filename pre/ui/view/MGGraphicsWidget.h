// MGGraphicsWidget: the pre-processor's graphics window, a main window around the
// pre-processor's COpenGLView2D with the view tool bar, the pick tool bar, the named view angles,
// the display settings and the bookkeeping between model-tree items and drawables.
//
// Tree items hand their property maps to AddRenderObject / UpdateRenderObject /
// RemoveRenderObject; ClearRenderObjects empties the view when a project opens. Each drawable
// gets a RenderObjectId unique over all kinds for the widget's life; an id lives in at most one
// store and at most its kind's global-style set. A finished mouse selection becomes one signal
// per ticked pick target. Questions go through the injected IPrompt. GUI thread only.
#pragma once

#include "CPromptSlot.h"
#include "PreDrawableKind.h"
#include "ViewAngle.h"

#include <QMainWindow>
#include <QMap>
#include <QVariantMap>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class COpenGLView2D;
class QAction;
class QComboBox;
class QMenu;
class QToolButton;

class MGGraphicsWidget : public QMainWindow
{
    Q_OBJECT

public:
    // The kinds with a global-style set, in the order of their drawable kinds (Polygon … BondGroup).
    enum GlobalStyleSet
    {
        Polygons,
        SegmentSets,
        Meshes,
        FixedLines,
        MovableLines,
        RockBolts,
        DiskMaterialGroups,
        DiskFreeGroups,
        BondGroups,
        GlobalStyleSetCount
    };
    enum PickTarget
    {
        Disk,
        Bond,
        FixedLine,
        MovableLine,
        RockBolt,
        Joint,
        PickTargetCount
    };

    // The colour mode last handed to the disk drawables (scheme, quantity, segments, segment mode).
    struct ColorBarMode
    {
        int scheme = 0;
        int quantity = 0;
        int segments = 0;
        int segmentMode = 0;
    };

    explicit MGGraphicsWidget(QWidget* parent = nullptr);
    ~MGGraphicsWidget() override;

    void SetPrompt(IPrompt* prompt);

    void AddRenderObject(QVariantMap& itemData);
    void UpdateRenderObject(QVariantMap& itemData);
    void RemoveRenderObject(QVariantMap& itemData);
    void ClearRenderObjects();
    void FitModelToView();
    // While a load runs behind its progress box, which the window cannot be used past: a bond
    // group's geometry is built by `offGuiThread(work)` (work on a worker while the window draws)
    // and sent to the GPU in pieces with `letDraw()` between them. Empty functions (the default,
    // and after the load) do all of an add here and now.
    void SetLoadRunner(std::function<void(const std::function<void()>&)> offGuiThread, std::function<void()> letDraw);

    void InitGraphicsSetting();
    void SetGraphicsShow();
    void SetShowColorBar();
    void UpdateColorBarRange();
    // The work after an accepted dialog: background and global-style drawables from the settings;
    // colour bar and colour-mapped drawables from the colour-bar keys.
    void ApplyGraphicsSettings();
    void ApplyColorBarSettings();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void HandleSelectFrameChanged(std::vector<double>& PosXVec, std::vector<double>& PosYVec);

    void AddViewAngle();
    void EditViewAngle();

    COpenGLView2D* View() const { return m_view; }
    QAction* Action(const QString& key) const { return m_actions.value(key); }
    QVariantMap& Settings() { return m_settings; }
    const ViewAngleMap& ViewAngles() const { return m_viewAngles; }
    const std::set<int>& GlobalStyleIds(GlobalStyleSet set) const { return m_globalStyle[set]; }
    int NextRenderObjectId() const { return m_nextRenderObjectId; }
    QComboBox* PickModeCombo() const { return m_pickModeCombo; }
    QComboBox* PickStrategyCombo() const { return m_pickStrategyCombo; }
    QMenu* PickMenu() const { return m_pickMenu; }
    QToolButton* PickButton() const { return m_pickButton; }
    int PickMode() const { return m_pickMode; }
    bool PickTargetOn(PickTarget target) const { return m_pickTargets[target]; }
    const std::optional<ColorBarMode>& DiskColorBarMode() const { return m_diskColorBarMode; }

signals:
    void MousePointSelectObject(QString ObjectName, double PosY, double PosZ, bool bAddSelection);
    void MouseRectSelectObject(QString ObjectName, double dFX1, double dFY1, double dFX2, double dFY2,
                               bool bAddSelection);
    void MousePolygonSelectObject(QString ObjectName, std::vector<double>& SegmentVec, bool bAddSelection);
    void MouseCircleSelectObject(QString ObjectName, double Cx, double Cy, double R, bool bAddSelection);

private:
    void CreateActions();
    void CreatePickToolBar();
    // Hands the colour-bar settings to every disk and bond drawable; the context must be current.
    void ApplyColorBarToDrawables();
    void AddDrawable(const QVariantMap& itemData, EDrawableKind kind, int id);
    void UpdateDrawable(const QVariantMap& itemData, EDrawableKind kind);
    // What follows a drawable's creation: its own look, the fit of a first drawing, the colour bar.
    void FinishAdd(const QVariantMap& itemData, EDrawableKind kind, int id, bool custom, bool hadData);
    // A bond group through the load runner; false (nothing done) when the view cannot draw yet.
    bool AddBondsInPieces(const QVariantMap& itemData, int id, bool custom);
    static GlobalStyleSet GlobalStyleSetOf(EDrawableKind kind) { return static_cast<GlobalStyleSet>(kind); }
    void RestyleGlobalDrawables();

    COpenGLView2D* m_view = nullptr;
    QMap<QString, QAction*> m_actions;
    ViewAngleMap m_viewAngles;
    int m_nextRenderObjectId = 0;
    // Kind of every id whose drawable exists or waits for the GL objects.
    std::map<int, EDrawableKind> m_liveIds;
    QVariantMap m_settings;
    std::array<std::set<int>, GlobalStyleSetCount> m_globalStyle;
    int m_pickMode = 2;
    int m_pickStrategy = 0;
    std::array<bool, PickTargetCount> m_pickTargets{true, true, true, true, true, true};
    QComboBox* m_pickModeCombo = nullptr;
    QComboBox* m_pickStrategyCombo = nullptr;
    QToolButton* m_pickButton = nullptr;
    QMenu* m_pickMenu = nullptr;
    std::optional<ColorBarMode> m_diskColorBarMode;
    std::function<void(const std::function<void()>&)> m_loadOffGuiThread;
    std::function<void()> m_loadLetDraw;
    CPromptSlot m_prompt;
};
