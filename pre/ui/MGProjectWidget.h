// MGProjectWidget: the model-tree dock, and the one object through which tree items and
// property panels reach the window: the log, the 2D view, the property dock and the prompts.
//
// It owns the model document and the tree (root item and top nodes). Teardown destroys the
// tree before the model, with the stores held so dying items set off no refresh per group.
#pragma once

#include <QMap>
#include <QPointer>
#include <QTreeWidget>

#include "frame/MGDock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CPreBulkChange;
class CPreModel;
struct CPreModelFileRead;
struct CProjectWrapper;
class IDialogRunner;
class IPreView;
class IPrompt;
class MGDock;
class MGModelTreeItem;
class MGTreeItemBase;
class MGTreeItemPropertyWidget;
class QAction;

class MGProjectWidget : public QTreeWidget
{
    Q_OBJECT

public:
    explicit MGProjectWidget(QWidget* parent = nullptr);
    ~MGProjectWidget() override;

    CPreModel* GetModel() const { return m_model.get(); }
    MGModelTreeItem* GetRootItem() const { return m_rootItem; }

    // --- services of the items and panels ---
    void SendMessageAndMarkModified(const QString& text);
    void AddItemToView(MGTreeItemBase* item);
    void UpdateItemInView(MGTreeItemBase* item);
    void RemoveItemFromView(MGTreeItemBase* item);
    void HandleItemClicked(QTreeWidgetItem* item);
    QMap<QString, QAction*> GetActionMap() const;
    bool IsModified() const { return m_modified; }
    // Marks the project modified without a message (write-on-edit panels).
    void MarkModified();
    // The view; not owned; null until the window sets it.
    void SetGraphicsWidget(IPreView* view) { m_view = view; }
    IPreView* GetGraphicsWidget() const { return m_view; }

    // --- property panels ---
    static MGTreeItemPropertyWidget* CreatePropertyWidget(const QString& typeName);
    // Shows the item's panel in the property dock; without a dock nothing happens.
    void ShowItemProperties(MGTreeItemBase* item);
    // Stores the dock; a dock shows the root's panel at once and makes the root current.
    void SetPropertyDock(MGDock* dock);
    MGTreeItemBase* GetCurrentItem() const;

    // --- project file ---
    bool OpenProject();
    bool SaveProject();
    bool SaveProjectAs();
    bool WriteProjectFile(const QString& path);
    QString GetProjectPath() const { return m_projectPath; }

    // --- prompts: the program's (set by main) or a Qt prompt of the widget's own ---
    void SetPrompt(IPrompt* prompt) { m_injectedPrompt = prompt; }
    IPrompt& Prompt();
    void SetDialogRunner(IDialogRunner* runner) { m_injectedRunner = runner; }
    IDialogRunner& DialogRunner();

    // Holds every store of the model (in reload order) for the lifetime of the result.
    std::unique_ptr<CPreBulkChange> HoldStores() const;
    // Runs `work` on a worker while the window draws when a model file's content is being taken
    // in behind its progress box; anywhere else here and now. The work may read the model and
    // must touch no widget and no tree item.
    void RunLoadWork(const std::function<void()>& work);

public slots:
    void HandleMousePointSelectObject(const QString& name, double x, double y, bool add);
    void HandleMouseRectSelectObject(const QString& name, double x1, double y1, double x2, double y2, bool add);
    void HandleMouseCircleSelectObject(const QString& name, double cx, double cy, double r, bool add);
    void HandleMousePolygonSelectObject(const QString& name, std::vector<double>& edges, bool add);

signals:
    void SendMessage(QString TextData);
    void ClearMessage();
    // The file the window shows changed: the opened or saved project, the opened model file, or
    // none (an empty path) when what is shown no longer comes from a file.
    void OpenFileChanged(QString path);

private:
    class CLoadRunnerScope;

    void ApplyTreeLook();
    void OnContextMenuRequested(const QPoint& position);
    void OnItemChanged(QTreeWidgetItem* item, int column);
    // Makes the root the current item again, its panel rebuilt (after a load or a save).
    void SelectRootAfterLoad();
    // The steps of an open after the tree was emptied: a model file's content taken in, a
    // project's items and settings taken over, or the path forgotten (an imported model, or a
    // load that failed) so that a later save must ask for a name.
    void AdoptOpenedModelFile(IPrompt& prompt, std::unique_ptr<CPreModelFileRead>& modelFile);
    void TakeOpenedProject(const CProjectWrapper& wrapper, const QString& path);
    void ForgetProjectPath();

    std::unique_ptr<CPreModel> m_model;
    IPreView* m_view = nullptr;
    QPointer<MGDock> m_propertyDock;
    MGModelTreeItem* m_rootItem = nullptr;
    QPointer<MGTreeItemBase> m_currentItem;
    bool m_modified = false;
    // Changes marked so far: a save clears the mark only when none came while it wrote.
    std::uint64_t m_changeCount = 0;
    // An open or a save works behind its progress box: another file command is refused meanwhile.
    bool m_fileWorkRunning = false;
    // Set while a model file's content is taken in (see RunLoadWork).
    std::function<void(const std::function<void()>&)> m_loadOffGuiThread;
    QString m_projectPath;
    IPrompt* m_injectedPrompt = nullptr;
    std::unique_ptr<IPrompt> m_ownPrompt;
    IDialogRunner* m_injectedRunner = nullptr;
    std::unique_ptr<IDialogRunner> m_ownRunner;
};
