// CMainWindow: the post-processor's main window.
//
// Owns the model of the open calculation-process file (CModelData) and the controller that runs
// its operations' file dialogs and dialogs (CModelDataController), the view (central widget),
// the replay bar (bottom dock) and the operation tree (left dock); carries the menus, the tool
// bars with the pick controls and the saved view angles, and wires the model's view layers to
// the view, its frame information to the replay bar, the replay bar's slider to the model's frame
// loading and the view's finished mouse selections to the model's picks. Every operation reports
// its own problems through the model; the window adds no message of its own. GUI thread only.
//
// Tree leaves are told apart by the item object, never by their text (three read "删除").
#pragma once

#include "CModelDataController.h"
#include "CModelDataDialogs.h"
#include "CPromptSlot.h"
#include "ViewAngle.h"

#include <QMainWindow>
#include <QMap>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CModelData;
class COpenGLView2D;
class CReshowController;
class QAction;
class QComboBox;
class QDockWidget;
class QMenu;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class CMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kTreeItemCount = 35;
    static const char* const kBaseTitle; // "KELMORATH.2D-Post V1.1 "

    explicit CMainWindow(QWidget* parent = nullptr);
    ~CMainWindow() override;

    // Message boxes and file dialogs of the window, the model, the view and every dialog go
    // through this prompt (not owned, must outlive the window); null restores the Qt prompt.
    void SetPrompt(IPrompt* prompt);

    COpenGLView2D* View() const { return m_view; }
    CModelData* Model() const { return m_model; }
    // The dialog-running forms of the model's operations, behind the menus and the tree.
    CModelDataController* Controller() const { return m_controller.get(); }
    CReshowController* ReplayBar() const { return m_replayBar; }
    QAction* Action(const QString& key) const { return m_actions.value(key); }
    QTreeWidget* OperationTree() const { return m_tree; }
    QTreeWidgetItem* TreeItem(int index) const { return m_treeItems[static_cast<std::size_t>(index)]; }
    QDockWidget* TreeDock() const { return m_treeDock; }
    QDockWidget* ReplayDock() const { return m_replayDock; }
    QComboBox* PickModeComboBox() const { return m_pickModeComboBox; }
    QComboBox* PickStrategyComboBox() const { return m_pickStrategyComboBox; }
    QToolButton* PickTargetButton() const { return m_pickTargetButton; }
    QMenu* PickTargetMenu() const { return m_pickTargetMenu; }
    QSpinBox* ZoomStepSpinBox() const { return m_zoomStepSpinBox; }
    const ViewAngleMap& ViewAngles() const { return m_viewAngles; }
    int PickMode() const { return m_pickMode; }
    int PickStrategy() const { return m_pickStrategy; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void ResetWindowTitle(QString strFilePathName);
    void HandleModelDataChanged(int iDataNum, const float* pViewData, std::string strDataType);
    void HelpAboutVOREXPost2D();
    void AdvancedFunctions();
    void HandleTreeWidgetItemDoubleClicked(QTreeWidgetItem* pItem);
    void FitModelToView();
    void AddViewAngle();
    void EditViewAngle();
    void SelectObject(std::vector<double>& PosXVec, std::vector<double>& PosYVec);
    // Says so when the colour bar shows a quantity the open process file holds no values of.
    void NoticeMissingColourQuantity();

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBars();
    void CreatePickControls(class QToolBar* bar);
    void CreateDocks();
    void CreateCommandTree();

    COpenGLView2D* m_view = nullptr;
    CModelData* m_model = nullptr;
    std::unique_ptr<CModelDataController> m_controller;
    CReshowController* m_replayBar = nullptr;
    ViewAngleMap m_viewAngles;
    QMap<QString, QAction*> m_actions;
    int m_pickMode = 2;     // 0 none, 1 single point, 2 box, 3 circle, 4 polygon
    int m_pickStrategy = 0; // 0 add, 1 remove
    bool m_pickDisks = true, m_pickFixedLines = true, m_pickMovableLines = true, m_pickBolts = true;
    QString m_baseTitle;
    QTreeWidget* m_tree = nullptr;
    std::array<QTreeWidgetItem*, kTreeItemCount> m_treeItems{};
    QDockWidget* m_treeDock = nullptr;
    QDockWidget* m_replayDock = nullptr;

    QComboBox* m_pickModeComboBox = nullptr;
    QComboBox* m_pickStrategyComboBox = nullptr;
    QToolButton* m_pickTargetButton = nullptr;
    QMenu* m_pickTargetMenu = nullptr;
    QSpinBox* m_zoomStepSpinBox = nullptr;
    CPromptSlot m_prompt;
    CModelDataDialogs m_dialogs;
};
