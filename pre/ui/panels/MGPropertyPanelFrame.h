// MGPropertyPanelFrame: the frame every property panel stands on.
//
// A value reaches the model only through Save, whose history lives in the item: the item owns
// its property map and undo stack, the panel only shows them. A panel gives
//  - its settings (PanelFrameSettings: what the kinds of panel vary; never a copy of the frame),
//  - its field table (AddBinding, one PanelFieldBinding per key),
//  - its sections (AddSection) and, where needed, the hooks FillOwnFields, CheckOwnFields and
//    WriteOwnFields for what a table row cannot say.
// The frame then builds the form (tool row Undo/Redo/Save, line, scroll area of sections),
// fills, checks and writes by looping over the table, binds Undo and Redo to the item's stack,
// runs the save protocol and the restore, marks empty fields and paints the outline.
//
// Save protocol (SaveData):
//  1. no item: nothing;
//  2. each row in table order: an empty checked field fails with its message; an incomplete or
//     non-finite number with the "无效" form of it; then CheckOwnFields. A failure shows one
//     critical box (title "错误") and changes nothing;
//  3. old snapshot (the map without the left-out keys);
//  4. write every row (and WriteOwnFields); apply here when applyBeforeNewSnapshot;
//  5. new snapshot; 6. stack not empty and snapshots equal: stop;
//  7. apply (once), log `已保存当前节点数据: "<name>"`, push the undo command.
// Restore (RestoreData, from the command): map replaced (or the given keys written), applied,
// the panel refilled through SetTreeItem, and one log line (`已恢复到上一个节点数据: "<name>"` for
// undo, `恢复被撤销的节点数据: "<name>"` for redo). View-state keys are outside undo: they are left
// out of snapshots and kept as they stand by a restore.
//
// A panel on the frame, in short:
//   MGRingPanel::MGRingPanel(QWidget* parent) : MGPropertyPanelFrame(RingSettings(), parent)
//   {
//       AddSection("几何信息", BuildGeometryPage()); // widgets made by the panel
//       FinishForm();
//       AddBinding(PanelField::Text(m_x, "LocationX", PanelParts::NumberKind::Signed, "圆心X坐标为空", true));
//       AddBinding(m_materials.Binding([this] { return FindMaterialManager(); }));
//   }
// and, only where a row cannot say it, FillOwnFields / CheckOwnFields / WriteOwnFields.
//
// Filling reads with QVariantMap::value, so it never inserts a key. Messages go through the
// project widget's IPrompt (or one set with SetPrompt).
#pragma once

#include "MGTreeItemPropertyWidget.h"
#include "PanelFieldBinding.h"
#include "PanelParts.h"
#include "PreKeys.h"

#include <QList>
#include <QMargins>
#include <QStringList>

#include <vector>

class QGridLayout;
class QLineEdit;

class DrawerWidget;
class IPrompt;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The keys of the view state a panel may keep in the item's map, outside undo.
inline constexpr const char* kFoldedSectionsKey = "DrawerWidgetUnfold"; // QList<int>, folded positions
inline constexpr const char* kScrollPositionKey = "ScrollBarPos";       // int

struct PanelFrameSettings
{
    enum class Restore
    {
        ReplaceMap,    // the item's map becomes the snapshot
        WriteGivenKeys // only the snapshot's keys are written
    };
    enum class NullItem
    {
        KeepItem, // SetTreeItem(nullptr) fills nothing and keeps the item
        DropItem  // ... and drops it
    };
    enum class Marking
    {
        None,
        MarkedFields, // the rows with `marked`
        AllLineEdits  // every line-edit row
    };
    enum class FirstUse
    {
        FirstItem, // the first-use flag clears at the first SetTreeItem with an item
        FirstCall  // ... at the first SetTreeItem, even with none
    };

    // false: a read-only overview (no tool row, no undo binding, no save, empty restore).
    bool editable = true;
    // true: each edit of a row writes its key at once, without undo or log (solver panels).
    bool writeOnEdit = false;
    QStringList snapshotLeftOut = {PreKeys::Geo::VertData};
    // Not empty: the snapshots hold these keys only (with WriteGivenKeys, a restore writes only them).
    QStringList snapshotOnly;
    // Keys outside undo that a restore keeps as they stand (left out of the snapshots too), e.g.
    // the shown state "GeoShow" that the tree's check box owns.
    QStringList restoreKeeps;
    // Apply once before the new snapshot (items that recompute keys on apply).
    bool applyBeforeNewSnapshot = false;
    Restore restore = Restore::ReplaceMap;
    NullItem nullItem = NullItem::KeepItem;
    PanelParts::StyleSheet styleSheet = PanelParts::StyleSheet::Panel;
    bool paintOutline = true;
    QMargins outlineInset{1, 2, 1, 1};
    bool strongFocus = false;
    // Line-edit text is stored trimmed.
    bool trimOnSave = true;
    Marking marking = Marking::MarkedFields;
    FirstUse firstUse = FirstUse::FirstItem;
    // Keep the sections' folds and the scroll position in the item's map (kFoldedSectionsKey,
    // kScrollPositionKey), outside undo.
    bool keepViewState = false;
    // Log the save after the undo command is pushed (the command's push refreshes derived fields
    // first); false: log, then push.
    bool logAfterRecord = false;
};

class MGPropertyPanelFrame : public MGTreeItemPropertyWidget
{
    Q_OBJECT

public:
    explicit MGPropertyPanelFrame(const PanelFrameSettings& settings, QWidget* parent = nullptr);
    ~MGPropertyPanelFrame() override;

    // Binds the item (first use: re-points its stack's commands here and binds Undo and Redo)
    // and fills every field from its map.
    void SetTreeItem(MGTreeItemBase* item) override;
    // The restore of the undo command (isUndo false: redo).
    void RestoreData(const QVariantMap& map, bool isUndo) override;

    const PanelFrameSettings& Settings() const { return m_settings; }
    const std::vector<PanelFieldBinding>& Bindings() const { return m_bindings; }
    QToolButton* ToolButtonUndo() const { return m_undo; }
    QToolButton* ToolButtonRedo() const { return m_redo; }
    QToolButton* ToolButtonSave() const { return m_save; }
    QScrollArea* ScrollArea() const { return m_scrollArea; }
    const QList<DrawerWidget*>& Sections() const { return m_sections; }
    bool IsFirstUse() const { return m_firstUse; }

    // Messages go here instead of the project widget's prompt (tests, items outside a tree).
    void SetPrompt(IPrompt* prompt) { m_prompt = prompt; }
    // A critical box with the panel's prompt; nothing without one.
    void ShowError(const QString& text, const QString& title = QStringLiteral("错误"));
    // The prompt of the panel's messages: the one set with SetPrompt, else the project
    // widget's of the item; null without either.
    IPrompt* Prompt() const;

public slots:
    void SaveData();
    // Sets or clears the empty-field frame of the watched line edits.
    void MarkEmptyFields();

protected:
    // Adds a row: sets the row's validator on its line edit, connects the marking and, with
    // writeOnEdit, the write of its key. Call in the constructor, in form order.
    void AddBinding(PanelFieldBinding binding);
    // Adds a section below the earlier ones; unfolded unless told otherwise.
    DrawerWidget* AddSection(const QString& title, QWidget* content, bool unfold = true);
    // Adds a section built elsewhere (for example a CustomParameterBlock's), keeping its fold.
    DrawerWidget* AddSection(DrawerWidget* section);
    // Puts the section list into the scroll area; call once after the last AddSection.
    void FinishForm();
    // A disabled line edit showing the number under key (a missing value shows 0): a count as a
    // whole number, any other value with FormatNumber. Adds its row.
    QLineEdit* AddShownNumber(QWidget* parent, const QString& object, const QString& key, bool count);
    // The rows "X: RangeXmin ~ RangeXmax m" and "Y: RangeYmin ~ RangeYmax m" of a group's extent,
    // in rows 0 and 1 of grid (the fields "lineEditXmin" … "lineEditYmax").
    void AddRangeRows(QGridLayout* grid, QWidget* page);

    // Hooks for what a row cannot say. FillOwnFields runs after the rows are filled (reads only
    // through map.value), CheckOwnFields after the row checks (show the message with ShowError
    // and return false to refuse), WriteOwnFields after the rows are written.
    virtual void FillOwnFields(const QVariantMap& map);
    virtual bool CheckOwnFields();
    virtual void WriteOwnFields(QVariantMap& map);
    // Runs after a row's write-on-edit has written its key into the item's map.
    virtual void RowWrittenOnEdit(const PanelFieldBinding& row);

    void paintEvent(QPaintEvent* event) override;

private:
    void BindUndoStack(MGTreeItemBase* item);
    void Fill(const QVariantMap& map);
    void FillRow(const PanelFieldBinding& row, const QVariant& value);
    QVariant ReadRow(const PanelFieldBinding& row) const;
    bool CheckRows();
    void WriteRows(QVariantMap& map) const;
    void WriteRowOnEdit(const PanelFieldBinding& row);
    QVariantMap Snapshot(const QVariantMap& map) const;
    QStringList KeptKeys() const;
    void Log(const QString& prefix);
    bool Watched(const PanelFieldBinding& row) const;
    void ApplyFolds(const QVariantMap& map);
    void StoreFolds();
    void StoreScrollPosition(int value);
    void RestoreScrollPosition();

    PanelFrameSettings m_settings;
    std::vector<PanelFieldBinding> m_bindings;
    QVBoxLayout* m_layout = nullptr;
    QToolButton* m_undo = nullptr;
    QToolButton* m_redo = nullptr;
    QToolButton* m_save = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_sectionHolder = nullptr;
    QVBoxLayout* m_sectionLayout = nullptr;
    QList<DrawerWidget*> m_sections;
    IPrompt* m_prompt = nullptr;
    bool m_firstUse = true;
    bool m_filling = false;
};
