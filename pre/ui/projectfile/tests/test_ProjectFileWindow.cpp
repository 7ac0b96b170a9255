// The project file in the real window: the state table, saving twice, reading by suffix, failed
// opens and saves that change nothing; the geometry items' menus and generation actions.
#if defined(VOREX_WITH_DISKDDA)
// The solver's headers come before Qt's.
#include "SolverModelFileFixture.h"
#endif

#include "ProjectWindowTest.h"

#include "CPreModel.h"
#include "IPreView.h"
#include "geo/MGGeoItemActions.h"
#include "MGProjectWidget.h"
#include "QtFilePath.h"
#include "RegisterPreFileFormats.h"
#include "geo/MGGeoItems.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "projectfile/ProjectFileSeams.h"
#include "top/MGBoltManagerTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "top/MGGeoManagerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGSolverManagerTreeItem.h"
#include "solvers/MGDiskDDASolverTreeItem.h"
#include "COpenGLView2D.h"
#include "MGGraphicsWidget.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "tree/MGModelTreeItem.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QDebug>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVector3D>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <iostream>
#include <set>
#include <system_error>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in QString's own
// namespace, the global one, and not in the unnamed namespace below. Without it a failed
// comparison would not print the strings as readable text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace
{
// The differences between two lists of maps, key by key, as text.
QStringList MapDiff(const std::vector<QVariantMap>& a, const std::vector<QVariantMap>& b)
{
    // An empty result means equal. Lists of different length get a line for the sizes, and their
    // common part is still compared, so that one missing item does not hide other differences.
    QStringList out;
    if (a.size() != b.size())
        out << QStringLiteral("sizes %1 %2").arg(a.size()).arg(b.size());
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (const QString& key : a[i].keys() + b[i].keys())
            if (key != QLatin1String("RenderObjectId") && a[i].value(key) != b[i].value(key)) // id: the view's
                out << QStringLiteral("%1:%2 %3|%4")
                           .arg(i)
                           .arg(key, a[i].value(key).toString(), b[i].value(key).toString());
    // The loop walks the keys of both maps so that a key missing from one side is noticed too. A
    // key that both hold is therefore visited twice and would report its difference twice.
    out.removeDuplicates();
    return out;
}

// Message boxes and file dialogs are answered from queues in driver.Prompt(), so a test queues its
// replies, in the order in which the dialogs will ask, before the call that opens them. What the
// program showed is read back afterwards through Boxes. The fixture's project, root and manager
// belong to the window that the driver runs.
class ProjectFileWindow : public ProjectWindowTest
{
protected:
    // A failed ASSERT leaves just this helper; the calling test records the failure and runs on.
    // Tests that depend on the action's effect therefore check that effect themselves.
    void Trigger(const char* text) { ASSERT_TRUE(driver.Trigger(QString::fromUtf8(text))) << text; }
    // Texts, check states and maps of every node below the root, depth first.
    QStringList TreeDump() const
    {
        QStringList out;
        // A std::function and not auto, because the lambda has to call itself by name.
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
            // One leading space per level, then the text and the number of the check state: a
            // checked node one level down reads " name|2". Comparing two dumps thus compares
            // nesting and order as well as names.
            out << QString(depth, QLatin1Char(' ')) + node->text(0) + QLatin1Char('|') +
                       QString::number(node->checkState(0));
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i), depth + 1);
        };
        for (int i = 0; i < root.childCount(); ++i)
            walk(root.child(i), 0);
        return out;
    }
    std::vector<QVariantMap> Maps(MGTreeItemBase* node) const
    {
        // The maps are copied, so a list taken before a change or a reopening keeps the old
        // values, even when the items themselves are gone.
        std::vector<QVariantMap> maps;
        for (int i = 0; i < node->childCount(); ++i)
            maps.push_back(node->GetChildNode(i)->GetProperties());
        return maps;
    }
    QByteArray FileBytes(const QString& path) const
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty array as an empty file, so comparing
        // two results proves something only when one of them is known to hold data.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::vector<std::string> Boxes(CScriptedPrompt::Kind kind)
    {
        // Entries are "title|text" in the order shown, counted from the last ClearRecords, so
        // back() is the newest box of that kind.
        std::vector<std::string> out;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == kind)
                out.push_back(r.title + "|" + r.text);
        return out;
    }
    bool SaveAs(const QString& path)
    {
        // The name is passed on as typed, without a suffix added here, so that a test can see the
        // program add it.
        driver.Prompt().QueueFileName(path.toStdString());
        return project.SaveProjectAs();
    }
    bool Open(const QString& path)
    {
        // When the project is modified, the question about saving comes before the file dialog.
        // The caller then has to queue its answer before calling this.
        driver.Prompt().QueueFileName(path.toStdString());
        return project.OpenProject();
    }
    // A project with every geometry kind, a solver item and settings.
    void BuildProject()
    {
        // Six items in this order, so the mesh lines are the manager's last child.
        // StateTableAndSavedProjectReadsBackWhole counts on at least six.
        for (const char* text : {"创建矩形", "创建圆", "创建圆环", "创建多边形", "创建多条线段", "创建网格线"})
            Trigger(text);
        Trigger("创建常规DDA求解器");
        root.GetProperties().insert(QStringLiteral("ModelInfo"), QStringLiteral("说明"));
    }
    // Opens the item's menu, records its entries ("——" for a separator) and triggers `choice`.
    QStringList ChooseFromMenu(MGTreeItemBase* item, const QString& choice)
    {
        // An empty `choice` is the way to read the entries without choosing one. The returned list
        // holds the entries as they were before the choice took effect.
        QStringList texts;
        RunInContextMenu(*item, [&](QMenu& menu) {
            QAction* chosen = nullptr;
            for (QAction* a : menu.actions())
            {
                texts << (a->isSeparator() ? QStringLiteral("——") : a->text());
                if (a->text() == choice)
                    chosen = a;
            }
            // The menu is closed before the action runs, so that a dialog or a deletion started by
            // the action does not happen under an open popup.
            menu.close();
            if (chosen != nullptr)
                chosen->trigger();
        });
        // Objects released with deleteLater would otherwise live until control returns to the
        // event loop, which a test body does not do. Sending these events now lets the caller look
        // at the tree as it is after the deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    }
    // New items are appended, so the last child is the newest. The manager must have a child, or
    // the index would be -1.
    MGTreeItemBase* LastGeo() const { return manager.GetChildNode(manager.childCount() - 1); }
    // Opens a run's model file from the File menu and gives its solver item a calculation area
    // around every disk, so that the task passes its checks; null when no solver item came.
    MGDiskDDASolverTreeItem* OpenRunWithAnAreaAroundEveryDisk(const QString& modelFile)
    {
        driver.Prompt().QueueFileName(modelFile.toStdString());
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. A failed
        // action is caught by the child count below, which then gives null.
        EXPECT_TRUE(driver.Trigger(QStringLiteral("打开文件")));
        if (root.GetSolverManager()->childCount() != 1)
            return nullptr;
        auto* solver = dynamic_cast<MGDiskDDASolverTreeItem*>(root.GetSolverManager()->GetChildNode(0));
        if (solver == nullptr)
            return nullptr;
        // The corners are stored as text, like numbers typed into a panel. From -1000 to 1000 the
        // area spans 2000 each way around the origin.
        for (const char* key : {"CAX1", "CAY1"})
            solver->GetProperties().insert(QString::fromLatin1(key), QStringLiteral("-1000"));
        for (const char* key : {"CAX2", "CAY2"})
            solver->GetProperties().insert(QString::fromLatin1(key), QStringLiteral("1000"));
        return solver;
    }
};

TEST_F(ProjectFileWindow, StateTableAndSavedProjectReadsBackWhole)
{
    // start
    EXPECT_EQ(project.GetProjectPath(), QString());
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(root.text(0), QStringLiteral("模型(*)"));
    BuildProject();
    EXPECT_TRUE(project.IsModified()); // first change
    // Every geometry item but the last in its own look, as its panel's Save leaves it.
    const QVector3D face(0.25f, 0.5f, 0.75f), edge(0.125f, 0.375f, 0.625f);
    // The last item keeps the view's look, so that the file holds both custom and plain items.
    const int custom = manager.childCount() - 1;
    ASSERT_GE(custom, 5);
    for (int i = 0; i < custom; ++i)
    {
        MGTreeItemBase* item = manager.GetChildNode(i);
        QVariantMap& map = item->GetProperties();
        map.insert(QStringLiteral("UseCustomShow"), 1);
        // Not every kind has a face colour. Inserting the key into one without it would give that
        // item's map an entry of the test's own making.
        if (map.contains(QStringLiteral("CustomFaceColor")))
            map.insert(QStringLiteral("CustomFaceColor"), QVariant::fromValue(face));
        map.insert(QStringLiteral("CustomLineColor"), QVariant::fromValue(edge));
        // The widths run 2.5, 3.5, 4.5 and so on, so items that came back in another order would
        // be noticed.
        map.insert(QStringLiteral("CustomLineWidth"), 2.5 + i);
        // The inserts above reach the item's own map through a reference but change nothing else;
        // the item takes the values up here.
        item->ApplyProperties();
    }
    const QString p = Path(QStringLiteral("p.VX2D"));
    ASSERT_TRUE(SaveAs(Path(QStringLiteral("p")))); // typed without the suffix
    EXPECT_EQ(project.GetProjectPath(), p);
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(root.text(0), QStringLiteral("模型(p.VX2D)"));
    EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(), "提示|保存成功！");
    // The snapshots are taken after the save, because saving itself writes times and the file path
    // into the root's map, and those values are what the file holds.
    const QStringList tree = TreeDump();
    const auto geoMaps = Maps(&manager);
    const auto solverMaps = Maps(root.GetSolverManager());
    const QVariantMap settings = root.GetProperties();
    ASSERT_EQ(root.GetSolverManager()->childCount(), 1);

    // The rectangle is in the tree but not in the file, so the dump after reopening matches only
    // if the open really replaced the tree.
    Trigger("创建矩形"); // change after a save
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(root.text(0), QStringLiteral("模型(p.VX2D*)"));

    // Opening asks about the unsaved change first; No goes on.
    driver.Prompt().QueueAnswer(false);
    ASSERT_TRUE(Open(p));
    EXPECT_EQ(project.GetProjectPath(), p);
    EXPECT_FALSE(project.IsModified());
    EXPECT_EQ(root.text(0), QStringLiteral("模型(p.VX2D)"));
    EXPECT_EQ(TreeDump(), tree);
    EXPECT_EQ(MapDiff(Maps(&manager), geoMaps), QStringList());
    EXPECT_EQ(MapDiff(Maps(root.GetSolverManager()), solverMaps), QStringList());
    EXPECT_EQ(root.GetProperties(), settings);
    // The reopened items look as saved: their own colours and widths, not the view's.
    ASSERT_EQ(manager.childCount(), custom + 1);
    for (int i = 0; i < custom; ++i)
    {
        const QVariantMap& map = manager.GetChildNode(i)->GetProperties();
        EXPECT_EQ(map.value(QStringLiteral("UseCustomShow")).toInt(), 1) << i;
        EXPECT_EQ(map.value(QStringLiteral("CustomLineColor")).value<QVector3D>(), edge) << i;
        EXPECT_EQ(map.value(QStringLiteral("CustomLineWidth")).toDouble(), 2.5 + i) << i;
        if (map.contains(QStringLiteral("CustomFaceColor")))
        {
            EXPECT_EQ(map.value(QStringLiteral("CustomFaceColor")).value<QVector3D>(), face) << i;
        }
    }
    EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(), "提示|导入成功！");
    EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已成功从:") + p + QStringLiteral("导入数据")));
}

#if defined(VOREX_WITH_DISKDDA)
// A run's model file opened through the window's open command, in either suffix case: the stores
// and the tree hold its disks and groups, and it starts an untitled, modified project.
TEST_F(ProjectFileWindow, ARunsModelFileOpensAsAnUntitledProject)
{
    CPreModel source;
    // Kept for what its constructor puts into `source`, which then serves as the yardstick for the
    // counts of the opened model.
    const WorkedModel worked(source);
    const CDataStream file = ModelFileWithOldBolts();
    ASSERT_GT(file.Size(), 0u);
    const QByteArray bytes(reinterpret_cast<const char*>(file.Data()), static_cast<qsizetype>(file.Size()));
    // Gives the window geometry, a solver item and a saved path, so that the checks below can tell
    // replacing the project from adding to it.
    BuildProject();
    const QString saved = Path(QStringLiteral("before.VX2D"));
    ASSERT_TRUE(SaveAs(saved));

    // The second pass opens over the result of the first. If opening added to the stores, it would
    // find 16 disks instead of 8.
    for (const char* name : {"run.VXF2", "again.vxf2"})
    {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromUtf8(name));
        {
            // The inner scope closes the file, so its bytes are written out before the window
            // reads it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(bytes), bytes.size());
        }
        driver.Prompt().QueueAnswer(false); // a modified project is offered for saving first
        driver.Prompt().QueueFileName(path.toStdString());
        // The save before the loop and the earlier pass have left boxes of this kind, so the test
        // looks for exactly one more.
        const std::size_t infos = Boxes(CScriptedPrompt::Kind::Information).size();
        Trigger("打开文件");
        EXPECT_TRUE(Boxes(CScriptedPrompt::Kind::Critical).empty());
        ASSERT_EQ(Boxes(CScriptedPrompt::Kind::Information).size(), infos + 1);
        EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(), "提示|导入成功！");
        EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已成功从:") + path + QStringLiteral("导入数据")));

        const CPreDiskStore& disks = project.GetModel()->GetDiskStore();
        EXPECT_EQ(disks.GetDiskCount(), source.GetDiskStore().GetDiskCount());
        EXPECT_EQ(disks.GetDiskCount(), 8);
        EXPECT_EQ(disks.ListMaterialGroups().size(), source.GetDiskStore().ListMaterialGroups().size());
        EXPECT_EQ(disks.ListFreeGroups().size(), source.GetDiskStore().ListFreeGroups().size());
        EXPECT_EQ(project.GetModel()->GetFixedLineStore().GetFixedLineCount(), 1);
        EXPECT_EQ(project.GetModel()->GetBoltStore().GetOldBoltCount(), 2);

        MGDiskSetTopTreeItem* diskTop = root.GetDiskSetTop();
        EXPECT_EQ(static_cast<std::size_t>(diskTop->GetMaterialGroupNode()->childCount()),
                  disks.ListMaterialGroups().size());
        EXPECT_EQ(static_cast<std::size_t>(diskTop->GetFreeGroupNode()->childCount()), disks.ListFreeGroups().size());
        // The list is flat, with a name followed by an id, so n groups give 2n entries.
        EXPECT_EQ(root.GetFixedLineManager()->GetGroupList().size(), 2); // one group: its name and id
        EXPECT_EQ(manager.childCount(), 0) << "the earlier project's geometry is gone";
        // The solver item is the file's run settings, not the earlier project's.
        ASSERT_EQ(project.GetModel()->GetSolverSettingsList().size(), 1u);
        EXPECT_EQ(root.GetSolverManager()->childCount(), 1);

        EXPECT_EQ(project.GetProjectPath(), QString());
        EXPECT_EQ(root.GetProperties().value(QStringLiteral("ModelFilePath")).toString(), QString());
        EXPECT_EQ(root.text(0), QStringLiteral("模型(*)"));
        EXPECT_TRUE(project.IsModified());
    }
    // Saving now asks for a name rather than overwriting the project opened before.
    driver.Prompt().QueueFileName("");
    // An empty file name stands for a cancelled dialog. The bytes are compared as well, since a
    // save to the earlier project's path would leave them changed.
    const QByteArray before = FileBytes(saved);
    EXPECT_FALSE(project.SaveProject());
    EXPECT_EQ(FileBytes(saved), before);
}

// An export writes a task and changes nothing in the project: a saved project stays unmodified,
// and leaving asks only whether to leave.
TEST_F(ProjectFileWindow, ExportingATaskLeavesASavedProjectUnmodified)
{
    const CDataStream file = ModelFileWithOldBolts();
    const QString model = Path(QStringLiteral("run.VXF2"));
    {
        QFile f(model);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(reinterpret_cast<const char*>(file.Data()), static_cast<qint64>(file.Size())),
                  static_cast<qint64>(file.Size()));
    }
    MGDiskDDASolverTreeItem* solver = OpenRunWithAnAreaAroundEveryDisk(model);
    ASSERT_NE(solver, nullptr);
    ASSERT_TRUE(SaveAs(Path(QStringLiteral("saved.VX2D"))));
    ASSERT_FALSE(project.IsModified());

    const QString task = Path(QStringLiteral("task.Sol2"));
    driver.Prompt().QueueFileName(task.toStdString());
    // Clearing drops the records of earlier boxes but not the file name queued just before, so
    // back() below can only be a box of this export.
    driver.Prompt().ClearRecords();
    solver->ExportSolverTask();
    ASSERT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(), "导出成功|已成功导出求解文件至" + task.toStdString());
    EXPECT_TRUE(QFileInfo::exists(task));
    EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已成功导出求解文件至") + task));
    EXPECT_FALSE(project.IsModified());
    EXPECT_FALSE(root.text(0).endsWith(QStringLiteral("(*)")));

    // A name typed without the type's extension gets it.
    const QString typed = Path(QStringLiteral("task2"));
    driver.Prompt().QueueFileName(typed.toStdString());
    driver.Prompt().ClearRecords();
    solver->ExportSolverTask();
    ASSERT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(),
              "导出成功|已成功导出求解文件至" + typed.toStdString() + ".Sol2");
    EXPECT_TRUE(QFileInfo::exists(typed + QStringLiteral(".Sol2")));
    // The extension must be part of the one name written to, not of a second file beside the bare
    // name.
    EXPECT_FALSE(QFileInfo::exists(typed));

    driver.Prompt().ClearRecords();
    driver.Prompt().QueueAnswer(false); // "确认退出程序?": stay
    ASSERT_TRUE(driver.Trigger(QStringLiteral("退出程序")));
    // One message means that the question about unsaved changes was not asked; a project marked as
    // modified by the export would have brought it up as well.
    ASSERT_EQ(driver.Prompt().Messages().size(), 1u);
    EXPECT_EQ(driver.Prompt().Messages()[0].text, "确认退出程序?");
}

// Files under a name outside ASCII, in a folder of such a name, as on a Chinese desktop: a run's
// model file opens, the task exports, a DXF file and a disk file import, and the project saves and
// opens again, each under the name the dialog gave.
TEST_F(ProjectFileWindow, FilesUnderNamesOutsideAsciiOpenExportImportAndSave)
{
    RegisterPreFileFormats(); // as the program does at its start
    // The folder's name holds a space as well as Chinese characters, and the file name below does
    // too, so both parts of the path are put to the test.
    const QDir folder(Path(QStringLiteral("计算 任务")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const CDataStream run = ModelFileWithOldBolts();
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const QString name = QStringLiteral("沉积 1");
    const auto file = [&](const char* suffix) { return folder.filePath(name + QString::fromUtf8(suffix)); };
    ASSERT_TRUE(write(file(".VXF2"),
                      QByteArray(reinterpret_cast<const char*>(run.Data()), static_cast<qsizetype>(run.Size()))));
    // The helper below queues a file name but no answer, so the question about saving must not
    // come up here.
    ASSERT_FALSE(project.IsModified());
    MGDiskDDASolverTreeItem* solver = OpenRunWithAnAreaAroundEveryDisk(file(".VXF2"));
    ASSERT_NE(solver, nullptr);
    const int modelDisks = project.GetModel()->GetDiskStore().GetDiskCount();
    ASSERT_GT(modelDisks, 0);
    driver.Prompt().QueueFileName(file(".Sol2").toStdString());
    driver.Prompt().ClearRecords();
    solver->ExportSolverTask();
    ASSERT_FALSE(Boxes(CScriptedPrompt::Kind::Information).empty());
    EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Information).back(),
              "导出成功|已成功导出求解文件至" + file(".Sol2").toStdString());
    EXPECT_GT(QFileInfo(file(".Sol2")).size(), 0);

    ASSERT_TRUE(write(file(".dxf"), Dxf(DxfLine("0", "0", "3", "0"))));
    driver.Prompt().QueueFileName(file(".dxf").toStdString());
    driver.Prompt().QueueFileName("");
    Trigger("导入线段");
    ASSERT_GT(manager.childCount(), 0);
    // The imported item takes the file's base name, so a wrongly converted path would also show in
    // the tree.
    EXPECT_EQ(LastGeo()->text(0), name);
    // One DXF line gives one segment of four floats, x and y of its start and then of its end.
    EXPECT_EQ(LastGeo()->GetProperties().value("VertData").value<QList<float>>(), (QList<float>{0, 0, 3, 0}));

    // A model apart from the window's, used just to write a disk file. Its single disk explains
    // the + 1 in the counts below.
    CPreModel source;
    const int group = source.GetDiskStore().AddMaterialGroup("s");
    source.GetDiskStore().AddDisk(50, 50, 0.5, group);
    source.GetDiskStore().ExportMaterialGroup(ToFileSystemPath(file(".Disk")), group);
    ASSERT_TRUE(QFileInfo::exists(file(".Disk")));
    driver.Prompt().QueueFileName(file(".Disk").toStdString());
    driver.Prompt().QueueFileName("");
    Trigger("导入颗粒");
    EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), modelDisks + 1);

    ASSERT_TRUE(SaveAs(file(".VX2D")));
    EXPECT_TRUE(QFileInfo::exists(file(".VX2D")));
    // Taken after the save and compared after the reopening. No answer is queued for the open,
    // because a project just saved asks no question.
    const QStringList saved = TreeDump();
    ASSERT_TRUE(Open(file(".VX2D")));
    EXPECT_EQ(TreeDump(), saved);
    EXPECT_EQ(root.text(0), QStringLiteral("模型(%1.VX2D)").arg(name));
    EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), modelDisks + 1);
}
#endif

#if defined(VOREX_WITH_DISKDDA)
// A model file is read behind a progress bar that runs to its end and closes; one that the import
// refuses names the reason the import found and changes nothing.
TEST_F(ProjectFileWindow, AModelFileReadsBehindAProgressBarAndARefusalSaysWhy)
{
    const auto write = [&](const QString& name, const CDataStream& file) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(file.Data()), static_cast<qint64>(file.Size()));
        return Path(name);
    };
    BuildProject();
    ASSERT_TRUE(SaveAs(Path(QStringLiteral("before.VX2D"))));
    const QStringList tree = TreeDump();
    const int disks = project.GetModel()->GetDiskStore().GetDiskCount();

    const struct
    {
        const char* name;
        // Changes the solver's task before it is written, so the file is well formed as a byte
        // stream and wrong only in what it says.
        std::function<void(DiskDDASolver::CTaskModel&)> breakIt;
        const char* reason;
    } refusals[] = {
        {"extra.VXF2", [](auto& task) { task.TaskDisks.push_back(task.TaskDisks.back()); },
         "颗粒 8 不属于任何材料分组"},
        {"selfcontact.VXF2", [](auto& task) { task.TaskDisks[1].DiskDiskContacts[0].OtherDisk = 1; },
         "颗粒 1 的接触指向不存在的颗粒"},
    };
    // The worked model has disks 0 to 7. The copy appended in the first row becomes disk 8 and is
    // in no material group; in the second row disk 1 touches itself, which cannot be a contact.
    for (const auto& row : refusals)
    {
        const QString path = write(QString::fromUtf8(row.name), ModelFileWithOldBolts(row.breakIt));
        EXPECT_FALSE(Open(path)) << row.name;
        const auto critical = Boxes(CScriptedPrompt::Kind::Critical);
        ASSERT_FALSE(critical.empty());
        EXPECT_EQ(critical.back(), "错误|无法打开文件:" + path.toStdString() +
                                       "\n模型文件数据错误，无法读取，模型未改变！\n" + row.reason);
        // Tree and disk count are compared with the values from before the loop, so a change left
        // by the first refusal would also fail the second.
        EXPECT_EQ(TreeDump(), tree);
        EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), disks);
        EXPECT_FALSE(driver.Prompt().ProgressShown());
    }

    const QString good = write(QStringLiteral("run.VXF2"), ModelFileWithOldBolts());
    ASSERT_TRUE(Open(good));
    EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), 8);
    std::vector<std::string> bars;
    for (const auto& r : driver.Prompt().Records())
        if (r.kind == CScriptedPrompt::Kind::Progress)
            bars.push_back(r.title + "|" + r.text);
    ASSERT_FALSE(bars.empty());
    // The prompt records a bar's range as its text, here from 0 to 1000.
    EXPECT_EQ(bars.back(), "正在加载文件，请稍候...|0..1000");
    ASSERT_FALSE(driver.Prompt().ProgressValues().empty());
    EXPECT_EQ(driver.Prompt().ProgressValues().back(), 1000);
    // The read takes the bar to 600; the tree and the view, rebuilt store by store on the GUI
    // thread, move it on to 1000, so the window is drawn again between the stores.
    const std::vector<std::int64_t> values = driver.Prompt().ProgressValues();
    // The bar may stand still but must not go back.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_NE(std::find(values.begin(), values.end(), 600), values.end());
    // At least ten values strictly between 600 and 1000, so a bar that jumped from the end of the
    // read to its own end would fail.
    EXPECT_GE(std::count_if(values.begin(), values.end(), [](std::int64_t v) { return v > 600 && v < 1000; }), 10);
    EXPECT_FALSE(driver.Prompt().ProgressShown());
}

// A damaged file is refused in the user's words: which block or record of the file is damaged,
// why, and at which byte; the path and the reason are on lines of their own, nothing internal.
TEST_F(ProjectFileWindow, DamagedFilesAreRefusedNamingTheBlockRecordAndByte)
{
    const auto write = [&](const QString& name, const char* data, std::size_t size) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data, static_cast<qint64>(size));
        return Path(name);
    };
    BuildProject();
    // Within this test `project` is a path and hides the fixture's member of that name. Open still
    // works on the member.
    const QString project = Path(QStringLiteral("before.VX2D"));
    ASSERT_TRUE(SaveAs(project));
    const QByteArray saved = FileBytes(project);
    const CDataStream model = ModelFileWithOldBolts();
    std::vector<char> bytes(model.Data(), model.Data() + model.Size());
    // The disk count stands after the two version texts and the output names.
    CDataStream head;
    head.Assign(bytes.data(), bytes.size());
    std::string text;
    std::set<std::string> names;
    // The three reads run from left to right, and their results are thrown away; they are made to
    // move the position to the disk count.
    ASSERT_TRUE(head.ReadString(text) && head.ReadString(text) && head.Read(names));
    // The count takes five bytes, a tag and four of value. Its value is therefore at diskCount +
    // 1, and the first field of the first disk starts with its tag at diskCount + 5.
    const std::size_t diskCount = static_cast<std::size_t>(head.Position());
    // The nested block: CHAR 11, then its INT64 length, which runs to the end of the file.
    std::size_t nested = 0;
    // The header has 11 bytes: a tag and its char, then a tag and eight bytes of length. A block
    // with 100 bytes of content starts 111 bytes before the end and satisfies length = size - i -
    // 11. The search runs backwards and stops at the first match.
    for (std::size_t i = bytes.size() - 11; i > 0 && nested == 0; --i)
    {
        std::int64_t length = 0;
        std::memcpy(&length, bytes.data() + i + 3, sizeof length);
        if (bytes[i] == CDataStream::CHAR && bytes[i + 1] == CDataStream::CUSTOM && bytes[i + 2] == CDataStream::INT64 &&
            length == static_cast<std::int64_t>(bytes.size() - i - 11))
            nested = i;
    }
    ASSERT_GT(nested, diskCount);

    std::vector<char> manyDisks = bytes;
    const std::int32_t million = 1000000;
    // A million disks cannot fit into the rest of the file, so the refusal has to come at the
    // count, before any disk is read, and names the count's own offset.
    std::memcpy(manyDisks.data() + diskCount + 1, &million, sizeof million);
    std::vector<char> longNested = bytes;
    const std::int64_t tooLong = 1 << 30;
    // 2^30 bytes reach far past the end of this file. The message must give the offset of the
    // block's header, not of the length inside it.
    std::memcpy(longNested.data() + nested + 3, &tooLong, sizeof tooLong);
    std::vector<char> wrongType = bytes; // a DOUBLE where the first disk's material group belongs
    wrongType[diskCount + 5] = CDataStream::DOUBLE;
    // A solver task of a model without bolts, renamed: its second bolt list's count stands where
    // the model file has the calculation settings' ramp time.
    CDataStream task;
    {
        CPreModel scratch;
        const WorkedModel worked(scratch);
        CPreBoltStore& bolts = scratch.GetBoltStore();
        // The ids are collected first, because deleting bolts inside the loops would change the
        // lists being walked.
        std::vector<int> ids;
        for (const auto& [id, name] : bolts.ListGroups())
            for (const CPreBolt* b : bolts.GetBoltsOfGroup(id))
                ids.push_back(b->Id);
        bolts.DeleteBolts(ids);
        bolts.ClearOldBolts();
        std::string error;
        ASSERT_TRUE(scratch.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error)) << error;
    }
    // The first version text alone, then nothing.
    CDataStream first;
    // A complete text with nothing after it, so the offset reported for the missing second text is
    // the size of this stream.
    first.WriteString("KELMORATH.2D-Solver V1.1");
    const std::string modelDamaged = "模型文件数据错误，无法读取，模型未改变！\n";
    const std::string noVersion = "无法识别版本信息:文件开头的版本文字缺失或类型不符（字节位置 0）";
    const struct
    {
        const char* name;
        std::vector<char> file;
        std::string reason; // exact, or the pattern when it starts with ^
    } rows[] = {
        {"manydisks.VXF2", manyDisks,
         modelDamaged + "颗粒：数量 1000000 超出文件剩余数据（字节位置 " + std::to_string(diskCount) + "）"},
        {"nested.VXF2", longNested,
         modelDamaged + "材料、边界条件与分组数据块：长度无效或超出文件剩余数据（字节位置 " + std::to_string(nested) +
             "）"},
        {"task.VXF2", std::vector<char>(task.Data(), task.Data() + task.Size()),
         "^" + modelDamaged + "计算设置，恒定荷载增加时间：数据缺失或类型不符（字节位置 [0-9]+）$"},
        {"cut.VXF2", std::vector<char>(bytes.begin(), bytes.begin() + 6), noVersion},
        {"cut.VX2D", std::vector<char>(saved.begin(), saved.begin() + 6), "模型数据无法读取：" + noVersion},
        {"first.VXF2", std::vector<char>(first.Data(), first.Data() + first.Size()),
         modelDamaged + "前处理器版本信息：数据缺失或类型不符（字节位置 " + std::to_string(first.Size()) + "）"},
        {"wrongtype.VXF2", wrongType,
         modelDamaged + "颗粒 第 1 条：数据缺失或类型不符（字节位置 " + std::to_string(diskCount + 5) + "）"},
        {"cutmodel.VX2D", std::vector<char>(saved.begin(), saved.begin() + 60),
         "^模型数据无法读取：[^A-Za-z]+数据段已损坏（字节位置 [0-9]+）$"},
        {"cutitems.VX2D", std::vector<char>(saved.begin(), saved.begin() + saved.size() / 3),
         "^几何项 第 [0-9]+ 条：数据不完整（字节位置 [0-9]+）$"},
    };
    // The two files cut to 6 bytes end inside the first version text. Both must report byte 0,
    // where that text starts, and the project adds that it was the model part that could not be
    // read.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const QString path = write(QString::fromUtf8(row.name), row.file.data(), row.file.size());
        driver.Prompt().ClearRecords();
        EXPECT_FALSE(Open(path));
        const auto critical = Boxes(CScriptedPrompt::Kind::Critical);
        ASSERT_EQ(critical.size(), 1u);
        const std::string prefix = "错误|无法打开文件:" + path.toStdString() + "\n";
        // rfind with start 0 can match only at the beginning, so a result of 0 means that the
        // message starts with the prefix.
        ASSERT_EQ(critical.back().rfind(prefix, 0), 0u) << critical.back();
        const std::string reason = critical.back().substr(prefix.size());
        // The patterns serve the rows whose byte position is not worked out here; the others are
        // compared to the last character.
        if (row.reason.front() == '^')
            EXPECT_TRUE(QRegularExpression(QString::fromStdString(row.reason)).match(QString::fromStdString(reason)).hasMatch())
                << reason;
        else
            EXPECT_EQ(reason, row.reason);
        // The path may hold Latin letters, which is why the prefix was cut off first. In the
        // reason itself a letter would mean that an internal name or an untranslated text had come
        // through.
        EXPECT_FALSE(QString::fromStdString(reason).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << reason;
        // A picture of the box the program shows for the renamed task, as the window's prompt builds it.
        if (const QByteArray shot = qgetenv("VOREX_REFUSAL_SCREENSHOT"); !shot.isEmpty() && row.name == std::string("task.VXF2"))
        {
            // A recorded box is "title|text", so the first bar separates the two.
            const QString title = QString::fromStdString(critical.back().substr(0, critical.back().find('|')));
            const QString text = QString::fromStdString(critical.back().substr(critical.back().find('|') + 1));
            QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, &driver.Window());
            box.show();
            // The box has to be laid out and painted before it is grabbed.
            QCoreApplication::processEvents();
            EXPECT_TRUE(box.grab().save(QString::fromLocal8Bit(shot), "PNG"));
        }
    }
}
#endif

// A file the system refuses for a reason without a text of the program's own is refused in the
// system's words, with the error's number.
TEST_F(ProjectFileWindow, AnUncommonSystemErrorIsShownInTheSystemsOwnWords)
{
    // One name for each suffix, so that the system's error is shown the same way for a model file
    // and for a project.
    for (const char* name : {"loop.VXF2", "loop.VX2D"})
    {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromUtf8(name));
        ASSERT_TRUE(QFile::link(path, path)); // a link to itself: too many levels of links
        driver.Prompt().ClearRecords();
        EXPECT_FALSE(Open(path));
        const auto critical = Boxes(CScriptedPrompt::Kind::Critical);
        ASSERT_EQ(critical.size(), 1u);
        // The expected words come from the system at run time, since they differ between
        // platforms.
        const std::string reason =
            "（系统错误 " + std::to_string(ELOOP) + "：" + std::generic_category().message(ELOOP) + "）";
        EXPECT_EQ(critical.back(), "错误|无法打开文件:" + path.toStdString() + "\n无法打开文件：" + path.toStdString() + reason);
    }
}

// A save writes and syncs the file behind a progress bar that runs to its end and closes before
// the success box; a failed one closes it too.
TEST_F(ProjectFileWindow, ASaveWritesBehindAProgressBar)
{
    BuildProject();
    // Bars and boxes go into one list in the order recorded, with "bar " in front of a bar. The
    // list thus shows that the bar was opened before the success box.
    const auto kinds = [&] {
        std::vector<std::string> out;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Progress)
                out.push_back("bar " + r.title + "|" + r.text);
            else if (r.kind == CScriptedPrompt::Kind::Information || r.kind == CScriptedPrompt::Kind::Critical)
                out.push_back(r.text);
        return out;
    };
    const QString p = Path(QStringLiteral("bar.VX2D"));
    ASSERT_TRUE(SaveAs(p));
    EXPECT_EQ(kinds(), (std::vector<std::string>{"bar 正在保存文件，请稍候...|0..1000", "保存成功！"}));
    ASSERT_FALSE(driver.Prompt().ProgressValues().empty());
    EXPECT_EQ(driver.Prompt().ProgressValues().back(), 1000);
    EXPECT_FALSE(driver.Prompt().ProgressShown());
    EXPECT_EQ(FileBytes(p).isEmpty(), false);

    EXPECT_FALSE(SaveAs(p + QStringLiteral("/inner.VX2D")));
    // The first save left a bar and a success box; the failed one adds a bar and an error box.
    // Index 2 is therefore the second bar.
    EXPECT_EQ(kinds().size(), 4u);
    EXPECT_EQ(kinds()[2], "bar 正在保存文件，请稍候...|0..1000");
    EXPECT_FALSE(driver.Prompt().ProgressShown());
}

TEST_F(ProjectFileWindow, SavingTwiceKeepsTheCreationTimeAndRenewsTheSaveTime)
{
    const QString p = Path(QStringLiteral("t.VX2D"));
    ASSERT_TRUE(SaveAs(p));
    const QString created = root.GetProperties().value(QStringLiteral("ModelCreatTime")).toString();
    // The length of "2000-01-01 00:00:00".
    EXPECT_EQ(created.size(), 19);
    // A time long past replaces both stamps, so that the test need not wait for the clock: two
    // saves within the same second would otherwise give equal times.
    root.GetProperties().insert(QStringLiteral("ModelCreatTime"), QStringLiteral("2000-01-01 00:00:00"));
    root.GetProperties().insert(QStringLiteral("ModelSaveTime"), QStringLiteral("2000-01-01 00:00:00"));
    // No file name is queued, as the project already has a path and is saved there.
    ASSERT_TRUE(project.SaveProject());
    EXPECT_EQ(root.GetProperties().value(QStringLiteral("ModelCreatTime")).toString(),
              QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_NE(root.GetProperties().value(QStringLiteral("ModelSaveTime")).toString(),
              QStringLiteral("2000-01-01 00:00:00"));
    // Save as to another path renews both.
    ASSERT_TRUE(SaveAs(Path(QStringLiteral("u.VX2D"))));
    EXPECT_NE(root.GetProperties().value(QStringLiteral("ModelCreatTime")).toString(),
              QStringLiteral("2000-01-01 00:00:00"));
    EXPECT_EQ(root.GetProperties().value(QStringLiteral("ModelFilePath")).toString(), Path(QStringLiteral("u.VX2D")));
}

TEST_F(ProjectFileWindow, FailedOpensAndCancelledDialogsChangeNothing)
{
    BuildProject();
    const QString p = Path(QStringLiteral("good.VX2D"));
    ASSERT_TRUE(SaveAs(p));
    // An unsaved change gives the title its star and the project its mark, both of which must
    // outlast the failed opens. The bytes read next are still those of the save before it.
    Trigger("创建矩形");
    const QByteArray good = FileBytes(p);
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return Path(name);
    };
    const QByteArray flipped = good + QByteArray(1, char(0x7F)); // a byte after the settings
    // Two rows hold the intact project and fail through their suffix alone: as .VXF2 the bytes are
    // taken for a run's model file, and .txt stands for no kind that can be opened.
    const QString bad[] = {
        write(QStringLiteral("cut.VX2D"), good.left(good.size() - 1)),
        write(QStringLiteral("half.vx2d"), good.left(good.size() / 2)),
        write(QStringLiteral("flip.VX2D"), flipped),
        write(QStringLiteral("bad.VXF2"), good),
        write(QStringLiteral("other.txt"), good),
        Path(QStringLiteral("missing.VX2D")),
    };
    const QStringList tree = TreeDump();
    // A successful open writes a log line, so a log that stays equal shows that nothing was
    // reported as loaded.
    const QStringList log = driver.LogLines();
    const int disks = project.GetModel()->GetDiskStore().GetDiskCount();
    for (const QString& path : bad)
    {
        // The project stays modified after a refusal and asks again at the next open, so every
        // pass needs its own answer.
        driver.Prompt().QueueAnswer(false); // do not save the change first
        EXPECT_FALSE(Open(path)) << path.toStdString();
        EXPECT_EQ(TreeDump(), tree) << path.toStdString();
        EXPECT_EQ(driver.LogLines(), log);
        EXPECT_EQ(project.GetProjectPath(), p);
        EXPECT_TRUE(project.IsModified());
        EXPECT_EQ(root.text(0), QStringLiteral("模型(good.VX2D*)"));
        EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), disks);
        const auto critical = Boxes(CScriptedPrompt::Kind::Critical);
        ASSERT_FALSE(critical.empty());
        // Only the start of the message is compared, since the reasons differ from row to row.
        EXPECT_EQ(critical.back().rfind("错误|无法打开文件:" + QFileInfo(path).absoluteFilePath().toStdString(), 0), 0u)
            << critical.back();
    }
    // Cancelling the open dialog, or the save dialog of the question, changes nothing.
    driver.Prompt().QueueAnswer(false);
    // An empty name stands for a cancelled dialog.
    driver.Prompt().QueueFileName("");
    EXPECT_FALSE(project.OpenProject());
    EXPECT_EQ(TreeDump(), tree);
    driver.Prompt().QueueFileName("");
    EXPECT_FALSE(project.SaveProjectAs());
    EXPECT_TRUE(project.IsModified());
    // A lower-case project suffix is read as a project.
    QFile::copy(p, Path(QStringLiteral("lower.vx2d")));
    driver.Prompt().QueueAnswer(false);
    // The change is given up with the No queued above, and the project then takes the copy's path
    // as its own.
    EXPECT_TRUE(Open(Path(QStringLiteral("lower.vx2d"))));
    EXPECT_EQ(project.GetProjectPath(), Path(QStringLiteral("lower.vx2d")));
}

TEST_F(ProjectFileWindow, AModifiedProjectIsOfferedForSavingBeforeAnOpen)
{
    Trigger("创建矩形");
    // Yes, then the save dialog is cancelled: the open stops before its own dialog.
    driver.Prompt().QueueAnswer(true);
    driver.Prompt().QueueFileName("");
    EXPECT_FALSE(project.OpenProject());
    // The rectangle is still there, since neither a save nor an open took place.
    EXPECT_EQ(manager.childCount(), 1);
    // Yes and a good save: then the open goes on.
    const QString p = Path(QStringLiteral("s.VX2D"));
    driver.Prompt().QueueAnswer(true);
    driver.Prompt().QueueFileName(p.toStdString());
    // The path is queued twice, first for the save dialog that Yes leads to and then for the open
    // dialog.
    driver.Prompt().QueueFileName(p.toStdString());
    EXPECT_TRUE(project.OpenProject());
    EXPECT_EQ(manager.childCount(), 1);
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectFileWindow, AFailedSaveReportsKeepsTheMarkAndTheOldFile)
{
    const QString p = Path(QStringLiteral("keep.VX2D"));
    ASSERT_TRUE(SaveAs(p));
    const QByteArray old = FileBytes(p);
    Trigger("创建矩形");
    // A path below a plain file cannot be written, whoever runs the test.
    const QString blocked = p + QStringLiteral("/inner.VX2D");
    EXPECT_FALSE(SaveAs(blocked));
    EXPECT_TRUE(project.IsModified());
    EXPECT_EQ(project.GetProjectPath(), p);
    EXPECT_EQ(root.text(0), QStringLiteral("模型(keep.VX2D*)"));
    // The failed save went to another path and must touch neither the file saved before nor the
    // project's link to it.
    EXPECT_EQ(FileBytes(p), old);
    const auto critical = Boxes(CScriptedPrompt::Kind::Critical);
    ASSERT_FALSE(critical.empty());
    EXPECT_EQ(critical.back().rfind("错误|无法保存文件:" + blocked.toStdString(), 0), 0u);
    EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Information).size(), 1u); // only the first save's
}

// ------------------------------------------------------------------ geometry item menus

TEST_F(ProjectFileWindow, MenusOfEveryKind)
{
    // The entries that every kind shares, after its own ones.
    const QString tail = QStringLiteral("——|重命名|导出|——|删除|——|属性|显示视图|隐藏视图");
    const struct
    {
        const char* create;
        QString entries;
    } rows[] = {
        {"创建矩形", "生成网格|生成多边形|生成线段|——|生成规则堆积颗粒|生成固定线|生成可动线|生成杆单元|"},
        {"创建圆", "生成网格|生成多边形|生成线段|——|生成规则堆积颗粒|生成固定线|生成可动线|生成杆单元|"},
        {"创建圆环", "生成网格|生成多边形|生成线段|——|生成规则堆积颗粒|生成固定线|生成可动线|生成杆单元|"},
        {"创建多边形", "生成网格|生成线段|——|生成固定线|生成可动线|生成杆单元|"},
        {"创建多条线段", "生成节理|生成固定线|生成可动线|生成杆单元|"},
        {"创建网格线", "生成线段|生成固定线|生成可动线|生成杆单元|"},
    };
    for (const auto& row : rows)
    {
        Trigger(row.create);
        // The created item is the manager's last child, so the menu opened here belongs to the
        // kind of this row.
        EXPECT_EQ(ChooseFromMenu(LastGeo(), QString()).join(QLatin1Char('|')), row.entries + tail) << row.create;
    }
}

TEST_F(ProjectFileWindow, PolygonsAndSegmentsFromOutlines)
{
    Trigger("创建矩形");
    MGTreeItemBase* rectangle = LastGeo();
    ChooseFromMenu(rectangle, QStringLiteral("生成多边形"));
    // Run twice to see the naming: the first polygon gets the plain name, the second the same name
    // with a 2.
    ChooseFromMenu(rectangle, QStringLiteral("生成多边形"));
    ASSERT_EQ(manager.childCount(), 3);
    EXPECT_EQ(manager.child(1)->text(0), QStringLiteral("多边形"));
    EXPECT_EQ(manager.child(2)->text(0), QStringLiteral("多边形2"));
    // One outline ring of four corners, each as an x and a y text, makes 8 entries.
    EXPECT_EQ(
        manager.GetChildNode(1)->GetProperties().value("TempVertData").value<QList<QStringList>>().value(0).size(), 8);

    // A sector's polygon starts at the centre.
    Trigger("创建圆");
    MGTreeItemBase* circle = LastGeo();
    // A reference into the item, so the inserts set its inputs and, after ApplyProperties,
    // VertData can be read through it with the new outline.
    QVariantMap& c = circle->GetProperties();
    c.insert("LocationX", "1");
    c.insert("LocationY", "2");
    c.insert("CircleRadius", "3");
    c.insert("StartAngle", 0.0);
    c.insert("EndAngle", 90.0);
    circle->ApplyProperties();
    const QList<float> arc = c.value("VertData").value<QList<float>>();
    ASSERT_GE(arc.size(), 8);
    ChooseFromMenu(circle, QStringLiteral("生成多边形"));
    EXPECT_EQ(arc[0], 1.0f);
    EXPECT_EQ(arc[1], 2.0f);
    const QList<float> polygon = LastGeo()->GetProperties().value("VertData").value<QList<float>>();
    EXPECT_EQ(LastGeo()->GetTypeName(), QStringLiteral("多边形"));
    EXPECT_EQ(arc.size(), polygon.size());
    const QStringList firstRing = LastGeo()->GetProperties().value("TempVertData").value<QList<QStringList>>().value(0);
    ASSERT_GE(firstRing.size(), 2);
    // The centre (1, 2) has to come first, as text. Without it the quarter arc would be closed by
    // a chord and not by two radii.
    EXPECT_EQ(firstRing.mid(0, 2), (QStringList{"1", "2"}));

    // A rectangle turned 30 degrees: 4 segments where it is drawn, no rotation of their own.
    MGTreeItemBase* turned = rectangle;
    // The rectangle from the start of the test is turned, so `drawn` below holds its corners after
    // the rotation.
    turned->GetProperties().insert("RotationAngle", 30.0);
    turned->ApplyProperties();
    const QList<float> drawn = turned->GetProperties().value("VertData").value<QList<float>>();
    ChooseFromMenu(turned, QStringLiteral("生成线段"));
    EXPECT_EQ(LastGeo()->GetTypeName(), QStringLiteral("线段"));
    EXPECT_EQ(LastGeo()->GetProperties().value("VertData").value<QList<float>>(), drawn);
    // 4 segments of 2 ends with 2 coordinates each.
    EXPECT_EQ(drawn.size(), 16);
    // The rotation is already in the copied coordinates; an angle kept in the new item would turn
    // them a second time.
    EXPECT_EQ(LastGeo()->GetProperties().value("RotationAngle").toDouble(), 0.0);

    // Ring polygon, "生成网格" and "属性" change nothing.
    Trigger("创建圆环");
    MGTreeItemBase* ring = LastGeo();
    const int count = manager.childCount();
    const QStringList log = driver.LogLines();
    for (const char* entry : {"生成多边形", "生成网格", "属性"})
        ChooseFromMenu(ring, QString::fromUtf8(entry));
    // Equal counts and an equal log show that these entries neither made an item nor reported one.
    EXPECT_EQ(manager.childCount(), count);
    EXPECT_EQ(driver.LogLines(), log);
}

TEST_F(ProjectFileWindow, LineGroupsGoToTheRootsManagersWithTheOutline)
{
    std::vector<std::pair<ELineGroupKind, qsizetype>> calls;
    // Takes the place of the function that makes line groups and notes the kind and the number of
    // coordinates. The true tells the menu entry that the group was made.
    LineGroupSeam() = [&](MGModelTreeItem* r, ELineGroupKind kind, const QList<float>& xyxy) {
        EXPECT_EQ(r, &root);
        calls.emplace_back(kind, xyxy.size());
        return true;
    };
    Trigger("创建圆环");
    LastGeo()->GetProperties().insert("SegmentCount", 60);
    LastGeo()->ApplyProperties();
    for (const char* entry : {"生成固定线", "生成可动线", "生成杆单元"})
        ChooseFromMenu(LastGeo(), QString::fromUtf8(entry));
    Trigger("创建多条线段");
    ChooseFromMenu(LastGeo(), QStringLiteral("生成节理"));
    // Put back before the first ASSERT, since the replacement refers to the local `calls` and must
    // not outlive this test, even when a check fails.
    LineGroupSeam() = DefaultLineGroupMaker();
    ASSERT_EQ(calls.size(), 4u);
    // 60 chords on each of the two circles make 120, and 4 floats for each make 480.
    EXPECT_EQ(calls[0], std::make_pair(ELineGroupKind::FixedLine, qsizetype(480))); // 120 chords of a full ring
    EXPECT_EQ(calls[1].first, ELineGroupKind::MovableLine);
    EXPECT_EQ(calls[2].first, ELineGroupKind::Bolt);
    // The item of segments starts with a single one, hence 4 floats.
    EXPECT_EQ(calls[3], std::make_pair(ELineGroupKind::Joint, qsizetype(4)));
}

TEST_F(ProjectFileWindow, EveryLineKindReachesItsStore)
{
    CPreModel& model = *project.GetModel();
    Trigger("创建圆环");
    ChooseFromMenu(LastGeo(), QStringLiteral("生成固定线")); // a full ring of 60 chords a side
    EXPECT_EQ(model.GetFixedLineStore().GetFixedLineCount(), 120);
    EXPECT_EQ(root.GetFixedLineManager()->childCount(), 1);
    Trigger("创建矩形");
    ChooseFromMenu(LastGeo(), QStringLiteral("生成固定线"));
    // The ring's 120 lines and the rectangle's 4 sides, in two groups.
    EXPECT_EQ(model.GetFixedLineStore().GetFixedLineCount(), 124);
    EXPECT_EQ(root.GetFixedLineManager()->childCount(), 2);
    // The same rectangle gives one movable-line group and one bolt group of its 4 sides.
    ChooseFromMenu(LastGeo(), QStringLiteral("生成可动线"));
    ChooseFromMenu(LastGeo(), QStringLiteral("生成杆单元"));
    EXPECT_EQ(model.GetMovableLineStore().GetMovableLineCount(), 4);
    EXPECT_EQ(root.GetMovableLineManager()->childCount(), 1);
    EXPECT_EQ(model.GetBoltStore().GetBoltCount(), 4);
    EXPECT_EQ(root.GetBoltManager()->childCount(), 1);
    Trigger("创建多条线段");
    // Four floats describe a segment. The number is taken from the item, so the test does not
    // depend on how many segments a new item has.
    const int segments =
        static_cast<int>(LastGeo()->GetProperties().value("VertData").value<QList<float>>().size() / 4);
    ChooseFromMenu(LastGeo(), QStringLiteral("生成节理"));
    EXPECT_EQ(model.GetJointStore().GetJointCount(), segments);
    EXPECT_EQ(root.GetJointManager()->childCount(), 1);
}

TEST_F(ProjectFileWindow, AGeneratedModelOpensWholeInAnotherWindow)
{
    Trigger("创建矩形");
    ASSERT_TRUE(GeoItemActions::PackDisks(*LastGeo(), 2, 0.25)); // triangular
    // Bonding works on the selection, so selecting comes first. The selection is cleared before
    // the save.
    Trigger("全选颗粒");
    Trigger("粘结已选颗粒");
    Trigger("清除已选颗粒");
    ChooseFromMenu(LastGeo(), QStringLiteral("生成固定线"));
    Trigger("创建常规DDA求解器");
    ASSERT_GT(project.GetModel()->GetBondStore().GetBondCount(), 50);
    const QString p = Path(QStringLiteral("flow.VX2D"));
    // The project has no path yet, so the plain save action asks for a name.
    driver.Prompt().QueueFileName(p.toStdString());
    Trigger("保存文件");
    ASSERT_FALSE(project.IsModified());
    const CPreModel& model = *project.GetModel();

    // A second window with stores, a tree and a prompt of its own, so whatever it shows came
    // through the file.
    PreShellTestDriver second;
    MGProjectWidget& other = *second.Window().GetProjectWidget();
    second.Prompt().QueueFileName(p.toStdString());
    ASSERT_TRUE(second.Trigger(QStringLiteral("打开文件")));
    const CPreModel& read = *other.GetModel();
    EXPECT_EQ(read.GetDiskStore().GetDiskCount(), model.GetDiskStore().GetDiskCount());
    // Guards the comparison above, which two empty stores would pass too.
    EXPECT_GT(read.GetDiskStore().GetDiskCount(), 50);
    EXPECT_EQ(read.GetFixedLineStore().GetFixedLineCount(), 4);
    EXPECT_EQ(read.GetBondStore().GetBondCount(), model.GetBondStore().GetBondCount());
    EXPECT_EQ(other.GetProjectPath(), p);
    EXPECT_FALSE(other.IsModified());
    QStringList otherTree;
    // TreeDump walks the fixture's own root, so the other window's tree is walked here in the same
    // format.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        otherTree << QString(depth, QLatin1Char(' ')) + node->text(0) + QLatin1Char('|') +
                         QString::number(node->checkState(0));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < other.GetRootItem()->childCount(); ++i)
        walk(other.GetRootItem()->child(i), 0);
    EXPECT_EQ(otherTree, TreeDump());
    EXPECT_EQ(MapDiff(Maps(other.GetRootItem()->GetGeoManager()), Maps(&manager)), QStringList());
    EXPECT_EQ(MapDiff(Maps(other.GetRootItem()->GetSolverManager()), Maps(root.GetSolverManager())), QStringList());
    EXPECT_EQ(other.GetRootItem()->GetProperties(), root.GetProperties());

    // The opened window, optionally kept as a picture.
    const QByteArray picturePath = qgetenv("VOREX_PROJECTFILE_SCREENSHOT");
    if (!picturePath.isEmpty())
    {
        MGMainWindow& window = second.Window();
        window.showNormal();
        window.resize(1400, 900);
        // Fitted after the resize, as the picture should fill the new size.
        other.GetGraphicsWidget()->FitView();
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(picturePath), "PNG"));
    }
}

TEST_F(ProjectFileWindow, PackedDisksAndDeletionFromTheItemsMenu)
{
    Trigger("创建矩形");
    MGTreeItemBase* rectangle = LastGeo();
    CPreDiskStore& disks = project.GetModel()->GetDiskStore();
    EXPECT_FALSE(GeoItemActions::PackDisks(*rectangle, 2, 0.0)); // a radius of 0 never starts a packing
    EXPECT_FALSE(GeoItemActions::PackDisks(*rectangle, 2, -1.0));
    // One box for each of the two refused radii.
    EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Critical).size(), 2u);
    EXPECT_EQ(disks.GetDiskCount(), 0);
    // A lattice past the candidate cap, or one with no centre inside, says why instead of nothing.
    const struct
    {
        double radius;
        const char* text;
    } refusals[] = {
        {1e-4, "候选颗粒数量超过上限4000000，请增大颗粒半径或减小区域"},
        {1e4, "所选区域未能生成颗粒"},
    };
    for (const auto& refusal : refusals)
    {
        // Cleared for every row, so that the count of 1 refers to this row's refusal.
        driver.Prompt().ClearRecords();
        EXPECT_FALSE(GeoItemActions::PackDisks(*rectangle, 0, refusal.radius)); // square lattice
        ASSERT_EQ(Boxes(CScriptedPrompt::Kind::Critical).size(), 1u) << refusal.radius;
        EXPECT_EQ(Boxes(CScriptedPrompt::Kind::Critical)[0], std::string("错误|") + refusal.text);
        EXPECT_EQ(disks.GetDiskCount(), 0);
    }
    ASSERT_TRUE(GeoItemActions::PackDisks(*rectangle, 2, 0.25));
    EXPECT_GT(disks.GetDiskCount(), 50);

    // Delete: No changes nothing; Yes logs the line before the item goes.
    const QStringList log = driver.LogLines();
    driver.Prompt().QueueAnswer(false);
    ChooseFromMenu(rectangle, QStringLiteral("删除"));
    EXPECT_EQ(manager.childCount(), 1);
    EXPECT_EQ(driver.LogLines(), log);
    driver.Prompt().QueueAnswer(true);
    // The item is gone after this call, so `rectangle` must not be used any more.
    ChooseFromMenu(rectangle, QStringLiteral("删除"));
    EXPECT_EQ(manager.childCount(), 0);
    // The line quotes the item's name, which has to be read while the item still exists.
    EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已删除节点: \"矩形\"")));
    EXPECT_TRUE(project.IsModified());
}

TEST_F(ProjectFileWindow, HideShowAndExportFromTheMenu)
{
    Trigger("创建矩形");
    MGTreeItemBase* item = LastGeo();
    ChooseFromMenu(item, QStringLiteral("隐藏视图"));
    // Hiding changes the item's own map and not just the view, so the state is there to be saved.
    EXPECT_FALSE(item->GetProperties().value("GeoShow").toBool());
    ChooseFromMenu(item, QStringLiteral("显示视图"));
    EXPECT_TRUE(item->GetProperties().value("GeoShow").toBool());
    // "导出" reaches the kind's export.
    const QString file = Path(QStringLiteral("r.GeoLine"));
    driver.Prompt().QueueFileName(file.toStdString());
    ChooseFromMenu(item, QStringLiteral("导出"));
    EXPECT_FALSE(FileBytes(file).isEmpty());
}
} // namespace

namespace
{
// What a fresh program finds in a project: every node's text and check state in tree order, the
// maps of the root, the geometry items and the solver items, and the store counts. One line each.
QStringList PrintProject(MGProjectWidget& project)
{
    // Both programs of the flow test print with this function, so equal projects give equal lines.
    // It takes the project as an argument and uses nothing that differs between two runs, such as
    // addresses.
    QStringList out;
    const auto mapText = [](const QVariantMap& map) {
        QString text;
        QDebug debug(&text);
        debug.nospace();
        // QMap runs through its keys in sorted order, so the order of insertion does not show in
        // the text.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key() != QLatin1String("RenderObjectId")) // the view's id, given anew when drawn
                debug << it.key() << '=' << it.value() << ';';
        return text;
    };
    MGModelTreeItem& root = *project.GetRootItem();
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* node, int depth) {
        out << QStringLiteral("node ") + QString(depth, QLatin1Char(' ')) + node->text(0) + QLatin1Char('|') +
                   QString::number(node->checkState(0));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    for (int i = 0; i < root.childCount(); ++i)
        walk(root.child(i), 0);
    out << QStringLiteral("root ") + mapText(root.GetProperties());
    // The two managers have different types, so both are cast to their common base for one loop.
    for (MGTreeItemBase* manager :
         {static_cast<MGTreeItemBase*>(root.GetGeoManager()), static_cast<MGTreeItemBase*>(root.GetSolverManager())})
        for (int i = 0; i < manager->childCount(); ++i)
            out << QStringLiteral("item ") + mapText(manager->GetChildNode(i)->GetProperties());
    const CPreModel& model = *project.GetModel();
    const CPreDiskStore& disks = model.GetDiskStore();
    out << QStringLiteral("disks %1 bonds %2 fixed lines %3 joints %4 movable lines %5 bolts %6")
               .arg(disks.GetDiskCount())
               .arg(model.GetBondStore().GetBondCount())
               .arg(model.GetFixedLineStore().GetFixedLineCount())
               .arg(model.GetJointStore().GetJointCount())
               .arg(model.GetMovableLineStore().GetMovableLineCount())
               .arg(model.GetBoltStore().GetBoltCount());
    for (const auto& [id, name] : disks.ListMaterialGroups())
        out << QStringLiteral("material group %1 %2: %3")
                   .arg(id)
                   .arg(QString::fromStdString(name))
                   .arg(disks.GetMaterialGroupDiskCount(id));
    for (const auto& [id, name] : disks.ListFreeGroups())
    {
        double sumX = 0; // where the group's disks are: a move that was not saved shows here
        for (const CPreDiskHandle& disk : disks.GetDisksOfFreeGroup(id))
            sumX += disk.GetX();
        // Six decimals let a real move show and keep noise in the last digits of the sum out of
        // the comparison.
        out << QStringLiteral("free group %1 %2: %3 x %4")
                   .arg(id)
                   .arg(QString::fromStdString(name))
                   .arg(disks.GetFreeGroupDiskCount(id))
                   .arg(sumX, 0, 'f', 6);
    }
    return out;
}

// Set by the flow test for its child process and read by the test below.
const char* const kPrintVariable = "VOREX_PRINT_PROJECT";
} // namespace

// The second program of the flow below: opens the project named in the environment and prints it.
TEST_F(ProjectFileWindow, PrintsTheProjectNamedInTheEnvironment)
{
    // In an ordinary run the variable is not set and the test is skipped, so it does its work just
    // as the child process.
    const QString path = qEnvironmentVariable(kPrintVariable);
    if (path.isEmpty())
        GTEST_SKIP() << "run by the flow test as a second program";
    // If the open fails, the child ends with an exit code other than 0, which the flow test checks
    // before it reads the output.
    ASSERT_TRUE(Open(path));
    // The markers let the flow test cut these lines out of GoogleTest's own output on the same
    // stream.
    std::cout << "<<<project\n" << PrintProject(project).join(QLatin1Char('\n')).toStdString() << "\nproject>>>\n";
}

TEST_F(ProjectFileWindow, AModelBuiltByActionTextsReadsBackInASecondProgram)
{
    Trigger("创建矩形");
    MGTreeItemBase* rectangle = LastGeo();
    // The script for the next dialog: fields by object name with the values to set, then the
    // button to press. It has to be queued before the menu entry opens the dialog.
    driver.Dialogs().QueueRun({{{{QStringLiteral("comboBoxFillMode"), QStringLiteral("规则堆积\u2014三角形堆积")},
                                 {QStringLiteral("lineEditRAverage"), QStringLiteral("0.25")}},
                                QStringLiteral("pushButtonOk")}});
    ChooseFromMenu(rectangle, QStringLiteral("生成规则堆积颗粒"));
    const CPreModel& model = *project.GetModel();
    const CPreDiskStore& disks = model.GetDiskStore();
    const int diskCount = disks.GetDiskCount();
    ASSERT_GT(diskCount, 50);

    Trigger("全选颗粒");
    // This action and the bonding below both work on the selection made just above, which
    // therefore is cleared only after the two.
    Trigger("已选颗粒添加至自由分组");
    ASSERT_EQ(disks.ListFreeGroups().size(), 1u);
    const int freeGroup = disks.ListFreeGroups().front().first;
    EXPECT_EQ(disks.GetFreeGroupDiskCount(freeGroup), diskCount);
    Trigger("粘结已选颗粒");
    const int bondsBefore = model.GetBondStore().GetBondCount();
    // Inside a triangular packing a disk touches six others and shares each contact with one of
    // them, which makes about three bonds per disk. Even with the edges there are more bonds than
    // disks.
    ASSERT_GT(bondsBefore, diskCount);
    Trigger("清除已选颗粒");
    MGDiskSetTopTreeItem& diskSet = *root.GetDiskSetTop();
    EXPECT_TRUE(diskSet.GetSelectedDiskIds().empty());

    // A rectangle dragged over the left half in the view's rectangle pick mode.
    auto* view = dynamic_cast<MGGraphicsWidget*>(project.GetGraphicsWidget()->Widget());
    ASSERT_NE(view, nullptr);
    // The frame picks disks only while they are the view's pick target, so target, mode and
    // strategy are set before the frame is sent.
    ASSERT_TRUE(view->PickTargetOn(MGGraphicsWidget::Disk));
    view->PickModeCombo()->setCurrentIndex(2);
    view->PickStrategyCombo()->setCurrentIndex(0);
    const std::array<double, 4> box = disks.GetBoundingBox();
    // The box holds the least and greatest x and then the least and greatest y, so this is the
    // vertical middle line.
    const double middle = 0.5 * (box[0] + box[1]);
    std::set<int> left;
    for (const CPreDiskHandle& disk : disks.GetDisksOfFreeGroup(freeGroup))
        if (disk.GetX() < middle)
            left.insert(disk.GetId());
    // Both halves must hold disks; otherwise the move below would cut no bond, or would move
    // everything.
    ASSERT_GT(left.size(), 10u);
    ASSERT_LT(left.size(), static_cast<std::size_t>(diskCount));
    // The frame reaches 1 beyond the box to the left, above and below, so its right edge at the
    // middle is the only one that divides disks.
    std::vector<double> xs{box[0] - 1, middle}, ys{box[3] + 1, box[2] - 1};
    // Sends the view's signal directly, as if a drag with the mouse had just ended.
    emit view->View()->SelectFrameChanged(xs, ys);
    const std::vector<int> selected = diskSet.GetSelectedDiskIds();
    // Compared as sets, because the order in which the view reports the ids does not matter.
    EXPECT_EQ(std::set<int>(selected.begin(), selected.end()), left);

    double sumX = 0;
    for (const CPreDiskHandle& disk : disks.GetDisksOfFreeGroup(freeGroup))
        sumX += disk.GetX();
    driver.Dialogs().QueueRun({{{{QStringLiteral("lineEditMoveX"), QStringLiteral("1")},
                                 {QStringLiteral("lineEditMoveY"), QStringLiteral("0")}},
                                QStringLiteral("pushButtonOk")}});
    ChooseFromMenu(&diskSet, QStringLiteral("移动已选颗粒"));
    double movedSumX = 0;
    for (const CPreDiskHandle& disk : disks.GetDisksOfFreeGroup(freeGroup))
        movedSumX += disk.GetX();
    // Every selected disk moves by 1 in x, so the sum over the group grows by the number of
    // selected disks. A disk moved twice or left behind would change it by 1.
    EXPECT_NEAR(movedSumX - sumX, static_cast<double>(left.size()), 1e-6);
    const int bondsAfter = model.GetBondStore().GetBondCount();
    EXPECT_LT(bondsAfter, bondsBefore); // bonds across the cut go
    EXPECT_GT(bondsAfter, 0);

    ChooseFromMenu(rectangle, QStringLiteral("生成固定线"));
    EXPECT_EQ(model.GetFixedLineStore().GetFixedLineCount(), 4);
    Trigger("创建常规DDA求解器");
    EXPECT_EQ(root.GetSolverManager()->childCount(), 1);
    const QString p = Path(QStringLiteral("flow.VX2D"));
    driver.Prompt().QueueFileName(p.toStdString());
    Trigger("保存文件");
    ASSERT_FALSE(project.IsModified());

    // A second program opens the file and prints what it finds.
    QProcess second;
    // The child gets the parent's whole environment plus one variable, so that it finds its
    // libraries and Qt's platform settings as the parent did.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPrintVariable), p);
    second.setProcessEnvironment(environment);
    // Starts this same test program again, restricted to the printing test.
    second.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=ProjectFileWindow.PrintsTheProjectNamedInTheEnvironment")});
    // Waits at most 300000 ms, which is five minutes.
    ASSERT_TRUE(second.waitForFinished(300000));
    const QString output = QString::fromUtf8(second.readAllStandardOutput());
    ASSERT_EQ(second.exitCode(), 0) << output.toStdString() << second.readAllStandardError().toStdString();
    const qsizetype begin = output.indexOf(QStringLiteral("<<<project\n"));
    const qsizetype end = output.indexOf(QStringLiteral("\nproject>>>"));
    ASSERT_TRUE(begin >= 0 && end > begin) << output.toStdString();
    // 11 is the length of the opening marker with its line break: three brackets, seven letters
    // and the break.
    const QStringList printed = output.mid(begin + 11, end - begin - 11).split(QLatin1Char('\n'));
    const QStringList expected = PrintProject(project);
    EXPECT_EQ(printed, expected);
    // Matching lines alone would not show that the right things were stored, so the counts are
    // also checked against those noted on the way.
    EXPECT_TRUE(expected.contains(QStringLiteral("disks %1 bonds %2 fixed lines 4 joints 0 movable lines 0 bolts 0")
                                      .arg(diskCount)
                                      .arg(bondsAfter)))
        << expected.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ProjectFileWindow, TheRibbonShowsEveryButtonOfTheTreeAndTheWindow)
{
    const QStringList lineGroups = {"导入导出", "选择", "分组", "显示", "删除"};
    // The four line kinds have the same buttons but for the noun, so the texts are written once
    // for joints and the noun is exchanged.
    const auto lineKind = [](const QString& kind) {
        const QStringList texts = {"导入节理|导出节理", "几何选择节理|全选节理|反选节理|清除已选节理",
                                   "合并节理|已选节理添加至新分组", "显示全部节理|隐藏全部节理",
                                   "删除已选节理|删除全部节理"};
        QStringList out;
        for (const QString& t : texts)
            out << QString(t).replace(QStringLiteral("节理"), kind);
        return out;
    };
    struct Page
    {
        QString title;
        QStringList groups;
        QStringList actions; // per group, "|"-separated; "—" a separator
    };
    // In the order of the ribbon, with one text in `actions` for each entry of `groups`.
    const std::vector<Page> pages = {
        {"几何管理",
         {"导入", "创建", "删除"},
         {"导入多边形|导入线段", "创建多条线段|创建矩形|创建圆|创建圆环|创建多边形|创建网格线",
          "显示全部几何|隐藏全部几何|删除全部几何"}},
        {"材料属性", {"创建"}, {"创建颗粒材料|创建粘结材料|创建线材料|创建杆单元材料"}},
        {"边界条件",
         {"创建"},
         {"—|创建初始位移场|创建初始速度场|创建重力场|创建瞬时点荷载|创建恒定点荷载|创建恒定线荷载|创建时变荷载|"
          "创建时变速度|"
          "创建固定点位移约束|创建方向位移约束|创建无反射边界"}},
        {"节理", lineGroups, lineKind(QStringLiteral("节理"))},
        {"固定线", lineGroups, lineKind(QStringLiteral("固定线"))},
        {"可动线", lineGroups, lineKind(QStringLiteral("可动线"))},
        {"杆单元", lineGroups, lineKind(QStringLiteral("杆单元"))},
        {"散体单元",
         {"导入导出", "修复", "选择", "粘结", "分组", "显示", "删除"},
         {"导入颗粒|导出颗粒", "修复悬浮颗粒", "修复悬浮颗粒|几何选择颗粒|全选颗粒|反选颗粒|清除已选颗粒",
          "粘结已选颗粒", "已选颗粒添加至材料分组|已选颗粒添加至自由分组", "显示全部颗粒|隐藏全部颗粒",
          "删除已选颗粒|删除全部颗粒"}},
        {"粘结单元",
         {"选择", "分组", "显示", "删除"},
         {"几何选择粘结单元|全选粘结单元|反选粘结单元|清除已选粘结单元",
          "合并粘结单元|已选粘结单元添加至新分组|几何切割粘结单元", "显示全部粘结单元|隐藏全部粘结单元",
          "删除已选粘结单元|删除全部粘结单元"}},
        {"求解器", {"创建"}, {"创建常规DDA求解器|创建颗粒放大-DDA求解器"}},
    };
    MGRibbonBar* bar = driver.Window().GetRibbonBar();
    // The bar may have further pages after these; the first ones must be these, in this order.
    ASSERT_GE(bar->Pages().size(), pages.size());
    const QMap<QString, QAction*>& actions = driver.Window().GetActionMap();
    QStringList small;
    int repairButtons = 0;
    for (std::size_t p = 0; p < pages.size(); ++p)
    {
        MGRibbonPage* page = bar->Pages()[p];
        ASSERT_EQ(page->Title(), pages[p].title);
        ASSERT_EQ(static_cast<qsizetype>(page->Groups().size()), pages[p].groups.size()) << page->Title().toStdString();
        for (qsizetype g = 0; g < pages[p].groups.size(); ++g)
        {
            MGRibbonGroup* group = page->Groups()[g];
            // A failure below then names the page and group it belongs to.
            SCOPED_TRACE((page->Title() + QLatin1Char('/') + group->Title()).toStdString());
            EXPECT_EQ(group->Title(), pages[p].groups[g]);
            QStringList shown;
            for (QAction* action : group->actions())
            {
                // The button shows the very action the window's map holds (the one of the tree's
                // menu), named by its key there: the menu text may differ ("反转选择").
                const QString key = action->isSeparator() ? QStringLiteral("—") : actions.key(action);
                // An action that is not in the window's map has an empty key, which leaves a
                // visible gap in the joined text and fails the comparison.
                shown << key;
                // A separator has no button to look up.
                if (action->isSeparator())
                    continue;
                QToolButton* button = group->ButtonFor(action);
                ASSERT_NE(button, nullptr) << key.toStdString();
                EXPECT_FALSE(button->isHidden()) << key.toStdString();
                if (group->IsSmall(action))
                    small << key;
                if (key == QStringLiteral("修复悬浮颗粒"))
                    ++repairButtons;
            }
            EXPECT_EQ(shown.join(QLatin1Char('|')), pages[p].actions[g]);
        }
    }
    // Collected over all the pages, so a small button anywhere else would fail here as well.
    EXPECT_EQ(small, QStringList({"显示全部几何", "隐藏全部几何", "删除全部几何"}));
    // The repair action stands in two groups of the disk page, its own and the selection group,
    // and each of them shows a button for it.
    EXPECT_EQ(repairButtons, 2);
    for (const char* text : {"创建LBM流体材料", "导入时变速度文件"}) // tree actions with no button
        for (MGRibbonGroup* group : bar->findChildren<MGRibbonGroup*>())
            EXPECT_FALSE(group->actions().contains(actions.value(QString::fromUtf8(text)))) << text;
}
