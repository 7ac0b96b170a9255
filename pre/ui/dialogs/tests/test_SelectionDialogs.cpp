// The geometric-selection and batch-export pickers: initial state, moving names, ticking,
// the save-file dialog and the checks on OK.
#include "MGExportDialog.h"
#include "MGGeoSelectDialog.h"
#include "TreeDialogTestSupport.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace
{
class SelectionDialogs : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
    // gtest builds a new fixture for each test, so the records of one test do not reach the next.
    CScriptedPrompt prompt;
};

// Tries label, then button, then group box, so one table can mix all three kinds. An unknown name
// is recorded as a failure and yields a null string, and the caller's loop goes on to the
// remaining names.
QString Caption(const QDialog& dialog, const char* name)
{
    if (auto* label = dialog.findChild<QLabel*>(name))
        return label->text();
    if (auto* button = dialog.findChild<QAbstractButton*>(name))
        return button->text();
    if (auto* group = dialog.findChild<QGroupBox*>(name))
        return group->title();
    ADD_FAILURE() << name;
    return {};
}

// Selects the rows of the list, in the given order.
void SelectRows(QListWidget* list, std::initializer_list<int> rows)
{
    // The selections add up because these lists use MultiSelection; in single selection mode each
    // row would replace the one before.
    for (int row : rows)
        list->item(row)->setSelected(true);
}

QStringList SelectedTexts(const QListWidget* list)
{
    QStringList texts;
    for (const QListWidgetItem* item : list->selectedItems())
        texts << item->text();
    return texts;
}
} // namespace

TEST_F(SelectionDialogs, GeoSelectOpensEmptyInAddMode)
{
    MGGeoSelectDialog dialog;
    const std::pair<const char*, const char*> captions[] = {
        {"label_3", "可用组"},        {"label_4", "待选择组"},  {"label_5", "选择方式："},    {"pushButtonAdd", "添加"},
        {"pushButtonRemove", "移除"}, {"PushButtonOK", "确定"}, {"PushButtonCancel", "取消"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(Caption(dialog, name), QString::fromUtf8(text)) << name;
    for (const char* name : {"listWidgetAllGroup", "listWidgetMergeGroup"})
    {
        auto* list = Child<QListWidget>(dialog, name);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::MultiSelection);
        EXPECT_EQ(list->count(), 0);
    }
    auto* mode = Child<QComboBox>(dialog, "comboBox");
    EXPECT_EQ(Items(mode), (QStringList{"增选", "弃选"}));
    EXPECT_EQ(mode->currentIndex(), 0);
    // Index 0 of the box means adding to the selection and index 1 means taking away from it.
    EXPECT_TRUE(dialog.IsAddSelection());
    mode->setCurrentIndex(1);
    EXPECT_FALSE(dialog.IsAddSelection());
}

TEST_F(SelectionDialogs, GeoSelectMovesNamesWithoutCopying)
{
    MGGeoSelectDialog dialog;
    auto* available = Child<QListWidget>(dialog, "listWidgetAllGroup");
    auto* chosen = Child<QListWidget>(dialog, "listWidgetMergeGroup");
    // "old" must be gone after the second call, so SetAvailableGroups replaces the list instead of
    // extending it.
    dialog.SetAvailableGroups({"old"});
    dialog.SetAvailableGroups({"a", "b", "c", "d", "e"});
    EXPECT_EQ(Texts(available), (QStringList{"a", "b", "c", "d", "e"}));

    // Nothing selected: nothing moves.
    Click(dialog, "pushButtonAdd");
    Click(dialog, "pushButtonRemove");
    EXPECT_EQ(Texts(available).size(), 5);
    EXPECT_EQ(chosen->count(), 0);

    // Three names, in the order the list reports its selection, to the end of the chosen list.
    QListWidgetItem* itemD = available->item(3);
    SelectRows(available, {3, 0, 2});
    // The order in which selectedItems() lists the rows is not taken for granted. It is read
    // before the click, and the chosen list is then compared with what was read.
    const QStringList reported = SelectedTexts(available);
    ASSERT_EQ(reported.size(), 3);
    Click(dialog, "pushButtonAdd");
    EXPECT_EQ(Texts(chosen), reported);
    EXPECT_EQ(Texts(available), (QStringList{"b", "e"}));
    EXPECT_EQ(chosen->item(reported.indexOf("d")), itemD); // the same item, moved

    // A double-click moves one item at once, either way.
    emit available->itemDoubleClicked(available->item(1));
    EXPECT_EQ(Texts(available), QStringList{"b"});
    EXPECT_EQ(Texts(chosen), reported + QStringList{"e"});
    emit chosen->itemDoubleClicked(chosen->item(0));
    EXPECT_EQ(Texts(available), (QStringList{"b", reported[0]}));
    // Neither a null item nor one that belongs to the other list may move anything. The total of
    // five shows that no name was lost or doubled.
    emit chosen->itemDoubleClicked(nullptr);
    emit available->itemDoubleClicked(chosen->item(0)); // not an item of that list
    EXPECT_EQ(Texts(available).size() + Texts(chosen).size(), 5);

    // Remove moves the selected chosen names back; the result ignores the highlight.
    chosen->clearSelection();
    SelectRows(chosen, {0});
    const QString back = chosen->item(0)->text();
    Click(dialog, "pushButtonRemove");
    EXPECT_EQ(Texts(available).last(), back);
    // The result is the whole chosen list, whichever rows happen to be highlighted.
    EXPECT_EQ(dialog.GetSelectedGroups(), Texts(chosen));
    EXPECT_EQ(Texts(available).size() + Texts(chosen).size(), 5);
    // SetAvailableGroups leaves the chosen list alone.
    const QStringList chosenBefore = Texts(chosen);
    dialog.SetAvailableGroups({"x"});
    EXPECT_EQ(Texts(chosen), chosenBefore);
}

TEST_F(SelectionDialogs, GeoSelectOkNeedsOneChosenName)
{
    MGGeoSelectDialog dialog;
    dialog.SetPrompt(&prompt);
    dialog.SetAvailableGroups({"矩形1", "圆形1"});
    // With nothing chosen OK is refused and the dialog remains in use: the same object is accepted
    // further down, once one name has been moved.
    ExpectOkOutcome(dialog, prompt, "PushButtonOK", "critical 错误 几何数量小于1");
    auto* available = Child<QListWidget>(dialog, "listWidgetAllGroup");
    // Row 1 is the circle, so the result must be that name and not simply the first in the list.
    emit available->itemDoubleClicked(available->item(1));
    ExpectOkOutcome(dialog, prompt, "PushButtonOK", "");
    EXPECT_EQ(dialog.GetSelectedGroups(), QStringList{"圆形1"});
}

TEST_F(SelectionDialogs, ExportOpensWithItsFormAndAFixedPath)
{
    MGExportDialog dialog;
    const std::pair<const char*, const char*> captions[] = {
        {"groupBox", "选泽导出项"},   {"pushButtonAddAll", "全选"},       {"pushButtonRemovAll", "全部未选"},
        {"label", "导出路径："},      {"pushButtonOpenPath", "选择路径"}, {"PushButtonOK", "确定"},
        {"PushButtonCancel", "取消"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(Caption(dialog, name), QString::fromUtf8(text)) << name;
    auto* path = Child<QLineEdit>(dialog, "lineEditPath");
    // The field is disabled, which leaves the button beside it as the user's way to set a path.
    EXPECT_FALSE(path->isEnabled());
    EXPECT_TRUE(path->text().isEmpty());
    EXPECT_EQ(Child<QListWidget>(dialog, "listWidget")->count(), 0);
}

TEST_F(SelectionDialogs, ExportTicksAllAndNone)
{
    MGExportDialog dialog;
    // SetItems appends, in contrast to SetAvailableGroups of the other dialog, so two calls give
    // three rows.
    dialog.SetItems({"颗粒组1", "颗粒组2"});
    dialog.SetItems({"颗粒组3"});
    auto* list = Child<QListWidget>(dialog, "listWidget");
    EXPECT_EQ(Texts(list), (QStringList{"颗粒组1", "颗粒组2", "颗粒组3"}));
    for (int row = 0; row < list->count(); ++row)
    {
        EXPECT_EQ(list->item(row)->checkState(), Qt::Unchecked);
        EXPECT_TRUE(list->item(row)->flags() & Qt::ItemIsUserCheckable);
    }
    EXPECT_TRUE(dialog.GetCheckedItems().isEmpty());
    list->item(2)->setCheckState(Qt::Checked);
    // A partial tick counts as ticked. Rows 2 and 0 are set in that order, but the names come back
    // in row order.
    list->item(0)->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(dialog.GetCheckedItems(), (QStringList{"颗粒组1", "颗粒组3"}));
    Click(dialog, "pushButtonAddAll");
    EXPECT_EQ(dialog.GetCheckedItems(), Texts(list));
    Click(dialog, "pushButtonRemovAll");
    EXPECT_TRUE(dialog.GetCheckedItems().isEmpty());
}

TEST_F(SelectionDialogs, ExportPathComesFromTheSaveDialogOnly)
{
    MGExportDialog dialog;
    dialog.SetPrompt(&prompt);
    dialog.setWindowTitle("批量导出颗粒");
    dialog.SetFileFilter("Disk 文件 (*.Disk);;DiskG 文件 (*.DiskG)");
    // The answers are used up in the order they are queued: the first click gets a file name, the
    // second an empty one. The empty answer must leave the earlier path standing.
    prompt.QueueFileName("out/first.Disk");
    prompt.QueueFileName(""); // cancelled
    Click(dialog, "pushButtonOpenPath");
    auto* path = Child<QLineEdit>(dialog, "lineEditPath");
    EXPECT_EQ(path->text(), "out/first.Disk");
    Click(dialog, "pushButtonOpenPath");
    EXPECT_EQ(path->text(), "out/first.Disk");
    ASSERT_EQ(prompt.Records().size(), 2u);
    // Both calls are recorded, the cancelled one too. The save dialog takes its title from the
    // window title, and the record's text holds the file filter.
    for (const CScriptedPrompt::Record& record : prompt.Records())
    {
        EXPECT_EQ(record.kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(record.title, "批量导出颗粒");
        EXPECT_EQ(record.text, "Disk 文件 (*.Disk);;DiskG 文件 (*.DiskG)");
    }
    // The field shows the relative path as given, whereas GetFilePath() resolves it against the
    // current directory. It has to be read before that directory changes.
    const std::filesystem::path file = dialog.GetFilePath();
    EXPECT_TRUE(file.is_absolute());
    EXPECT_EQ(QString::fromStdString(file.string()), QDir::current().absoluteFilePath("out/first.Disk"));
}

TEST_F(SelectionDialogs, ExportOkChecksTicksBeforeThePath)
{
    struct Case
    {
        bool tick;
        const char* path;
        const char* refusal;
    };
    // The first row lacks both ticks and path and must complain about the ticks, which settles the
    // order of the two checks. The second shows that a path does not make up for missing ticks.
    const Case cases[] = {
        {false, "", "critical 错误 保存项数量为0"},
        {false, "/tmp/a.Disk", "critical 错误 保存项数量为0"},
        {true, "", "critical 错误 保存文件路径为空"},
        {true, "/tmp/a.Disk", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.path) + (c.tick ? " ticked" : " none ticked"));
        MGExportDialog dialog;
        dialog.SetPrompt(&prompt);
        dialog.SetItems({"g1", "g2"});
        if (c.tick)
            Child<QListWidget>(dialog, "listWidget")->item(1)->setCheckState(Qt::Checked);
        // For an empty path the button is not pressed at all, so the field keeps its initial empty
        // text and nothing is queued.
        if (*c.path != '\0')
        {
            prompt.QueueFileName(c.path);
            Click(dialog, "pushButtonOpenPath");
        }
        // The refusal holds severity, title and text in one string, and an empty string stands for
        // a dialog that is accepted.
        ExpectOkOutcome(dialog, prompt, "PushButtonOK", c.refusal);
    }
}

TEST_F(SelectionDialogs, CancelRejectsWithoutChecks)
{
    MGGeoSelectDialog select;
    MGExportDialog exporter;
    // The element type is written out because the two pointers have different types, from which no
    // common list type could be deduced.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&select, &exporter})
    {
        // SetPrompt is reached through TreeDialogBase, as QDialog has no such method. The
        // static_cast checks nothing at run time, so a dialog added to this list must derive from
        // that base.
        static_cast<TreeDialogBase*>(dialog)->SetPrompt(&prompt);
        FinishWatch watch(*dialog);
        Click(*dialog, "PushButtonCancel");
        EXPECT_FALSE(watch.Open());
        EXPECT_FALSE(watch.Accepted());
    }
    // Both dialogs are still empty, a state in which OK would bring up an error box. No record at
    // all therefore shows that Cancel skips the checks.
    EXPECT_TRUE(prompt.Records().empty());
}
