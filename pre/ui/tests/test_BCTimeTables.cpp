// Tests of the time-table import of the "边界条件" node and the export of a time-dependent load.
#include "BCTestSupport.h"

#include "TimeTableFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace
{
using Table = std::vector<double>;

// The file is opened without text mode, so the bytes, line ends included, arrive as given. It is
// closed when the QFile goes out of scope, before the import reads it. A failed ASSERT leaves this
// helper alone.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// The direction and the table matter for successful imports only; failing cases leave them at
// their defaults.
struct ImportCase
{
    const char* name;
    QByteArray text;     // null: the chosen file does not exist
    const char* message; // the critical box's text; null for a successful import
    double directionX = 0;
    double directionY = 0;
    Table table = {};
};

// A failed import must leave neither an item nor a condition behind. A successful one must put the
// same table into the store and into the item's map.
TEST(BCTimeTables, ImportCreatesAConditionOrNamesTheFailureAndCreatesNothing)
{
    // The first data line is the direction, and each later one a time and a value. Blank and "#"
    // lines are skipped, commas separate like spaces, and a third number is ignored: "1 2 3" gives
    // 1, 2. The direction 3,4 is normalised to (0.6, 0.8). A time of -0.5 after 2 is both negative
    // and out of order, and is reported as negative. The binary text needs its length spelled out
    // because it starts with a zero byte.
    const ImportCase cases[] = {
        {"four lines", "0 1\n0 0\n1 100\n2 100\n", nullptr, 0, 1, {0, 0, 1, 100, 2, 100}},
        {"normalised direction, commas, comments", "# F(t)\n3,4\n\n0, .5\n1 2 3\n", nullptr, 0.6, 0.8, {0, 0.5, 1, 2}},
        {"missing file", QByteArray(), "文件打开失败"},
        {"empty file", "", "无有效数据"},
        {"only the direction", "0 1\n", "无有效数据"},
        {"binary", QByteArray("\x00\xff\x01\x80", 4), "无有效数据"},
        {"zero direction", "0 0\n1 1\n", "方向设置错误"},
        {"negative time after a larger one", "0 1\n2 1\n-0.5 1\n", "时间不能是负数"},
        {"times out of order", "0 1\n0 1\n2 1\n1 1\n", "时间乱序"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    for (const ImportCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        BCWindow w;
        const QString path = dir.filePath(QStringLiteral("t.TimeLoad"));
        // The cases share one path. Without the removal the "missing file" case would find the
        // file of the case before it.
        QFile::remove(path);
        // A null array and an empty one differ here: "" writes an empty file, while QByteArray()
        // writes none.
        if (!c.text.isNull())
            WriteText(path, c.text);
        const std::vector<int> before = w.StoreIds();
        w.driver.Prompt().QueueFileName(path.toStdString());
        ChooseInMenu(w.node, *w.node.GetContextMenu(), "导入时变荷载文件");
        // The file dialog is the first record. When the import fails, the critical box is recorded
        // after it, so back() would be the wrong one.
        const CScriptedPrompt::Record& dialog = w.driver.Prompt().Records().front();
        EXPECT_EQ(dialog.kind, CScriptedPrompt::Kind::OpenFile);
        EXPECT_EQ(dialog.title, "选择时变荷载文件");
        EXPECT_EQ(dialog.text, "TimeLoad 文件 (*.TimeLoad)");
        if (c.message != nullptr)
        {
            // Criticals gives each box as its title and text joined by "|".
            EXPECT_EQ(w.Criticals(), std::vector<std::string>{std::string("文件错误|") + c.message});
            EXPECT_EQ(w.node.childCount(), 0);
            EXPECT_EQ(w.StoreIds(), before);
            continue;
        }
        EXPECT_TRUE(w.Criticals().empty());
        ASSERT_EQ(w.node.childCount(), 1);
        auto* item = dynamic_cast<MGTimeDependentLoadTreeItem*>(w.Item(0));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), "时变荷载1");
        auto* condition = dynamic_cast<CBCTimeDependentLoad*>(item->GetCondition());
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->GetName(), "时变荷载1");
        // The direction is compared with a tolerance because normalising rounds. The table is
        // taken over unchanged and compared exactly.
        EXPECT_NEAR(condition->GetDirection().first, c.directionX, 1e-15);
        EXPECT_NEAR(condition->GetDirection().second, c.directionY, 1e-15);
        EXPECT_EQ(condition->GetTimeTable(), c.table);
        EXPECT_EQ(item->GetProperties().value("TimeLoadData"), QVariant::fromValue(c.table));
        EXPECT_EQ(w.project.GetCurrentItem(), item);
    }
}

TEST(BCTimeTables, ImportsAreNumberedAndTheVelocityImportMakesAVelocity)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    const QString path = dir.filePath(QStringLiteral("v.TimeVelocity"));
    // Direction (1, 0) and the pairs (0, 2) and (5, 2). The same file serves both kinds of import,
    // so the kind of item follows from the menu entry and not from the extension.
    WriteText(path, "1 0\n0 2\n5 2\n");
    BCWindow w;
    for (const char* action : {"导入时变荷载文件", "导入时变荷载文件", "导入时变速度文件"})
    {
        w.driver.Prompt().QueueFileName(path.toStdString());
        ASSERT_TRUE(ChooseInMenu(w.node, *w.node.GetContextMenu(), action));
    }
    // Each kind counts for itself: the velocity gets number 1 although two loads exist.
    EXPECT_EQ(w.ItemTexts(), QStringList({"时变荷载1", "时变荷载2", "时变速度1"}));
    EXPECT_EQ(w.driver.Prompt().Records().back().title, "选择时变速度文件");
    EXPECT_EQ(w.driver.Prompt().Records().back().text, "TimeVelocity 文件 (*.TimeVelocity)");
    auto* velocity = dynamic_cast<MGTimeDependentVelocityTreeItem*>(w.Item(2));
    ASSERT_NE(velocity, nullptr);
    EXPECT_EQ(velocity->GetCondition()->GetTypeId(), 13);
    EXPECT_EQ(velocity->GetProperties().value("TimeVelocityData"), QVariant::fromValue(Table{0, 2, 5, 2}));
    EXPECT_EQ(velocity->GetProperties().value("TimeVelocityDirectionX"), "1");
    // A cancelled dialog does nothing.
    ChooseInMenu(w.node, *w.node.GetContextMenu(), "导入时变速度文件");
    // No file name was queued for the last import, which the prompt treats as a cancelled dialog.
    EXPECT_EQ(w.node.childCount(), 3);
    EXPECT_TRUE(w.Criticals().empty());
}

TEST(BCTimeTables, ExportWritesWhatTheStoreHoldsAndReadsBackEqual)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
    BCWindow w;
    w.driver.Trigger("创建时变荷载");
    auto* item = dynamic_cast<MGTimeDependentLoadTreeItem*>(w.Item(0));
    ASSERT_NE(item, nullptr);

    // An empty table: refused before any dialog.
    ASSERT_TRUE(ChooseInMenu(*item, *item->GetContextMenu(), "导出"));
    EXPECT_EQ(w.Criticals(), std::vector<std::string>{"导出失败|无荷载数据"});
    // The one record is the critical box itself.
    EXPECT_EQ(w.driver.Prompt().Records().size(), 1u) << "no file dialog";

    // Values that survive only if written with enough digits: 0.1 + 0.2, for instance, is not the
    // double 0.3. The time 12.5 occurs twice, which is allowed, as times may repeat but not fall.
    const Table precise = {0.0, 1.2345678901234567, 0.1 + 0.2, -98765.43210987654, 12.5, 1e-300, 12.5, 6.02214076e23};
    item->GetProperties().insert("TimeLoadData", QVariant::fromValue(precise));
    item->GetProperties().insert("TimeLoadDirectionX", "-1");
    item->GetProperties().insert("TimeLoadDirectionY", "3");
    // The export takes its data from the store, so the edits in the map have to be applied first.
    item->ApplyProperties();

    // A name typed without the extension gets it; the file reads back to the store's table.
    w.driver.Prompt().ClearRecords();
    const QString typed = dir.filePath(QStringLiteral("exported"));
    w.driver.Prompt().QueueFileName(typed.toStdString());
    ChooseInMenu(*item, *item->GetContextMenu(), "导出");
    // The records were cleared above, so the first one is now the save dialog and not the earlier
    // refusal.
    const CScriptedPrompt::Record& save = w.driver.Prompt().Records().front();
    EXPECT_EQ(save.kind, CScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(save.title, "保存时变荷载数据");
    EXPECT_EQ(save.text, "TimeLoad 文件 (*.TimeLoad)");
    EXPECT_TRUE(w.Criticals().empty());
    EXPECT_FALSE(QFile::exists(typed));
    ASSERT_TRUE(QFile::exists(typed + ".TimeLoad"));

    w.driver.Prompt().QueueFileName((typed + ".TimeLoad").toStdString());
    ChooseInMenu(w.node, *w.node.GetContextMenu(), "导入时变荷载文件");
    ASSERT_EQ(w.node.childCount(), 2);
    auto* original = dynamic_cast<CBCTimeDependentLoad*>(item->GetCondition());
    auto* imported = dynamic_cast<CBCTimeDependentLoad*>(w.Item(1)->GetCondition());
    ASSERT_TRUE(original && imported);
    EXPECT_EQ(imported->GetTimeTable(), precise);
    // Exact equality on purpose. (-1, 3) has the length √10, so its normalised components are
    // rounded, and they must come back unchanged through writing, reading and normalising again.
    EXPECT_EQ(imported->GetDirection(), original->GetDirection());

    // A target that cannot be written: a critical box with the reason, and nothing written.
    w.driver.Prompt().ClearRecords();
    // filePath just joins the names. The folder does not exist, so the file cannot be opened for
    // writing.
    const QString unwritable = dir.filePath(QStringLiteral("missing/folder/x.TimeLoad"));
    w.driver.Prompt().QueueFileName(unwritable.toStdString());
    ChooseInMenu(*item, *item->GetContextMenu(), "导出");
    const std::vector<std::string> boxes = w.Criticals();
    ASSERT_EQ(boxes.size(), 1u);
    // rfind with position 0 tests whether the text starts with this prefix. The reason after it
    // depends on the system, so the next check asks merely that there is one.
    EXPECT_EQ(boxes[0].rfind("导出失败|文件打开失败:", 0), 0u) << boxes[0];
    EXPECT_GT(boxes[0].size(), std::string("导出失败|文件打开失败:").size()) << "the reason follows";
    EXPECT_FALSE(QFile::exists(unwritable));

    // A cancelled save dialog writes nothing and says nothing.
    w.driver.Prompt().ClearRecords();
    ChooseInMenu(*item, *item->GetContextMenu(), "导出");
    EXPECT_TRUE(w.Criticals().empty());
}
} // namespace
