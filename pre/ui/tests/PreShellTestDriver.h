// PreShellTestDriver: builds the pre-processor's main window as the program does, with a
// scripted prompt and dialog runner, and drives it by action texts; plus the small test doubles
// (a recording view, a test node kind) the shell tests share.
#pragma once

#include "CDialogRunner.h"
#include "CScriptedPrompt.h"
#include "IPreView.h"
#include "MGMainWindow.h"
#include "MGTreeItemBase.h"

#include <QApplication>
#include <QByteArray>
#include <QMenu>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

QApplication& PreShellApp();

// Opens the node's context menu and runs `inside` on it from inside the menu's own loop, as a
// click would, then closes the menu. The call is queued only once a menu is actually shown and
// is dropped when this returns, so it never runs in a later loop nor outlives the caller's
// locals. False when no menu was shown.
bool RunInContextMenu(MGTreeItemBase& node, const std::function<void(QMenu&)>& inside,
                      const QPoint& globalPos = QPoint(10, 10));
// Triggers the entry of that text of the node's context menu; false when the menu has none
// (or was not shown).
bool ChooseInContextMenu(MGTreeItemBase& node, const QString& text, const QPoint& globalPos = QPoint(10, 10));
// The entries of the node's context menu, read while it is open ("|" for a separator).
QStringList ContextMenuTexts(MGTreeItemBase& node, const QPoint& globalPos = QPoint(10, 10));

class PreShellTestDriver
{
public:
    PreShellTestDriver();
    ~PreShellTestDriver();

    MGMainWindow& Window() { return *m_window; }
    CScriptedPrompt& Prompt() { return m_prompt; }
    CScriptedDialogRunner& Dialogs() { return m_dialogs; }
    // Triggers the action of that text in the window's action map; false when there is none.
    bool Trigger(const QString& text);
    // The log, one entry per line.
    QStringList LogLines() const;
    // The texts of the root's children, in order.
    QStringList TopNodeTexts() const;

private:
    CScriptedPrompt m_prompt;
    CScriptedDialogRunner m_dialogs;
    std::unique_ptr<MGMainWindow> m_window;
};

// A DXF file of the given entities, and one line entity of it as the importers read it.
inline QByteArray Dxf(const QByteArray& entities)
{
    return "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}
inline QByteArray DxfLine(const char* x1, const char* y1, const char* x2, const char* y2)
{
    return QByteArray("0\nAcDbLine\n\n") + x1 + "\n\n" + y1 + "\n\n\n\n" + x2 + "\n\n" + y2 + "\n";
}

// A view that counts its drawings per kind (the map's "Kind" text) and records every call.
class CRecordingView : public IPreView
{
public:
    QWidget* Widget() override { return nullptr; }
    void AddRenderObject(QVariantMap& properties) override;
    void UpdateRenderObject(QVariantMap& properties) override;
    void RemoveRenderObject(QVariantMap& properties) override;
    void ClearRenderObjects() override;
    void FitView() override {}
    void ConnectSelections(MGProjectWidget*) override {}
    int DrawableCount(const QString& kind) const override;

    int adds = 0;
    int updates = 0;
    int removes = 0;
    int clears = 0;
    // The map each live drawing was last given, by its "RenderId": what the view would draw.
    std::map<int, QVariantMap> drawn;

private:
    std::map<QString, int> m_counts;
    int m_nextId = 1;
};

// A node of the tests: drawable (its check box shows or hides it), with a context menu whose
// entries delete the node or empty its parent, and a chosen type name.
class CTestNode : public MGTreeItemBase
{
    Q_OBJECT

public:
    CTestNode(MGTreeItemBase* parent, const QString& text, const QString& typeName = QStringLiteral("Default"));
    ~CTestNode() override;

    QString GetTypeName() const override { return m_typeName; }
    void OnCheckStateChanged() override { ShowByCheckState(); }
    void OnClicked() override { ++clicks; }
    // Opens the menu and, from inside its exec, triggers the entry of that text.
    void ShowContextMenu(const QPoint& globalPos) override;
    void SetMenuChoice(const QString& text) { m_menuChoice = text; }

    int clicks = 0;
    static int destroyed;

private:
    QString m_typeName;
    QMenu* m_menu = nullptr;
    QString m_menuChoice;
};
