// MGMainWindow: the pre-processor's main window: the ribbon, the working area with its docks
// (view, model tree, property panel, log), the help window and the close questions.
#pragma once

#include <QMainWindow>
#include <QMap>

#include <memory>

class IPreView;
class IPrompt;
class MGDock;
class MGDockArea;
class MGMessageWidget;
class MGProjectWidget;
class MGRibbonBar;
class QAction;
class QComboBox;

class MGMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr const char* kDefaultPerspective = "默认布局";
    // The settings key of the feedback page's address.
    static constexpr const char* kFeedbackUrlKey = "Feedback/Url";

    // Builds the whole window; `prompt` (not owned, may be null: a Qt prompt) answers every
    // question of the window and the tree. The window shows itself maximised.
    explicit MGMainWindow(IPrompt* prompt = nullptr, QWidget* parent = nullptr);
    ~MGMainWindow() override;

    void SaveDefaultPerspective();
    void ResetWindowLayout();
    void ShowHelpDocument();
    void OpenFeedbackPage();

    // For the program's tests.
    MGProjectWidget* GetProjectWidget() const { return m_projectWidget; }
    MGMessageWidget* GetMessageWidget() const { return m_messageWidget; }
    MGRibbonBar* GetRibbonBar() const { return m_ribbonBar; }
    MGDockArea* GetDockArea() const { return m_dockArea; }
    MGDock* GetHelpDock() const { return m_helpDock; }
    IPreView* GetView() const { return m_view.get(); }
    const QMap<QString, QAction*>& GetActionMap() const { return m_actionMap; }
    QComboBox* GetStyleCombo() const { return m_styleCombo; }
    QComboBox* GetThemeCombo() const { return m_themeCombo; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateDocks();
    void CreateRibbon();
    void CreateWindowActions();
    void CreateRibbonPages();
    QWidget* CreateRibbonSettings();
    QAction* AddWindowAction(const QString& text, const QString& icon, const QString& toolTip);

    MGDockArea* m_dockArea = nullptr;
    QMap<QString, QAction*> m_actionMap;
    std::unique_ptr<IPreView> m_view;
    MGMessageWidget* m_messageWidget = nullptr;
    MGProjectWidget* m_projectWidget = nullptr;
    MGDock* m_helpDock = nullptr;
    MGRibbonBar* m_ribbonBar = nullptr;
    QComboBox* m_styleCombo = nullptr;
    QComboBox* m_themeCombo = nullptr;
    bool m_perspectiveTaken = false;
};
