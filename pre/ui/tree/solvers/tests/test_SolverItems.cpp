// The solver manager and its two item kinds in a project widget: names, restoring saved items,
// items from a loaded model, the enlargement item's disks and its task export, and what the DDA
// item's task export says.
#include "PreShellTestDriver.h"

#include "CBoundaryCondition.h"
#include "CPreDiskStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "tree/MGModelTreeItem.h"
#include "tree/solvers/MGDiskDDASolverTreeItem.h"
#include "tree/solvers/MGDiskEnlargeSolverTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace
{

// Drives the solver manager and its items inside a real project widget whose prompts, dialogs and
// view are replaced by scripted or recording ones. A test queues the answers first, calls an item,
// then reads the results from the item's property map, the view's counters, the message log and
// the recorded boxes. The enlargement tests follow one path: fill the region data, generate disks,
// export, and compare the file size with the disk and segment counts. Answers and file names must
// be queued before the call that asks for them, and records cleared before a step whose boxes are
// counted.
const QList<float> kSquare{0, 0, 10, 0, 10, 0, 10, 10, 10, 10, 0, 10, 0, 10, 0, 0};

class SolverItemsTest : public ::testing::Test
{
protected:
    SolverItemsTest()
    {
        // The replacements are installed before any item exists, so even the first redraw and the
        // first message box reach them.
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        QObject::connect(&project, &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
        manager = project.GetRootItem()->GetSolverManager();
    }
    // Objects released with deleteLater are destroyed here, while the project and its helpers
    // still exist; members only go after this body has run.
    ~SolverItemsTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QStringList ChildTexts() const
    {
        QStringList texts;
        for (int i = 0; i < manager->childCount(); ++i)
            texts << manager->child(i)->text(0);
        return texts;
    }
    // An enlargement item over the 10 × 10 square with disks of radius 1.
    MGDiskEnlargeSolverTreeItem* SquareEnlargeItem()
    {
        manager->AddEnlargeSolver();
        // New items are appended, so the last child is the one just made, however many the test
        // already has.
        auto* item = dynamic_cast<MGDiskEnlargeSolverTreeItem*>(manager->child(manager->childCount() - 1));
        // A reference to the item's own map: the inserts change the item directly, with no redraw
        // or check in between.
        QVariantMap& map = item->GetProperties();
        map.insert("PolygonVertData", QVariant::fromValue(kSquare));
        map.insert("PolygonArea", 100.0);
        // The radius is stored as text, like the other number fields of the map.
        map.insert("DiskDistributionTypeRMean", "1");
        return item;
    }
    std::vector<CScriptedPrompt::Record> Boxes() const { return prompt.Messages(); }

    QApplication& app = PreShellApp(); // before any widget member
    // The prompt, the dialog runner and the view stand before the project, which is given pointers
    // to them. Members are destroyed in reverse order, so the project goes first.
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    CRecordingView view;
    MGProjectWidget project;
    QStringList log;
    MGSolverManagerTreeItem* manager = nullptr;
    QTemporaryDir folder;
};

// Goes through the manager's actions as a user would, then deletes an item to see which name the
// next one gets.
TEST_F(SolverItemsTest, ManagerActionsNameItemsAndReuseFreedNames)
{
    const QMap<QString, QAction*> actions = project.GetActionMap();
    ASSERT_TRUE(actions.contains("创建常规DDA求解器"));
    ASSERT_TRUE(actions.contains("创建颗粒放大-DDA求解器"));
    // The key in the action map and the visible label differ ("创建" against "添加"), so code looking
    // up the action must use the key.
    EXPECT_EQ(actions.value("创建常规DDA求解器")->text(), QStringLiteral("添加常规DDA求解器"));
    actions.value("创建常规DDA求解器")->trigger();
    actions.value("创建常规DDA求解器")->trigger();
    actions.value("创建颗粒放大-DDA求解器")->trigger();
    EXPECT_EQ(ChildTexts(), (QStringList{"常规DDA求解器1", "常规DDA求解器2", "颗粒放大-DDA求解器1"}));
    // Each new item is added to the view once, by InitSolverItem.
    EXPECT_EQ(view.adds, 3);

    auto* first = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("常规DDA求解器"));
    EXPECT_EQ(first->checkState(0), Qt::Checked);
    // The outline is there from creation, before anyone asks for it: four segments around the
    // default area from -2 to 2.
    EXPECT_EQ(first->GetProperties().value("VertData").value<QList<float>>(),
              (QList<float>{-2, -2, 2, -2, 2, -2, 2, 2, 2, 2, -2, 2, -2, -2, -2, 2}));
    EXPECT_EQ(manager->child(2)->text(0), QStringLiteral("颗粒放大-DDA求解器1"));
    EXPECT_EQ(dynamic_cast<MGTreeItemBase*>(manager->child(2))->GetTypeName(), QStringLiteral("颗粒放大-DDA求解器"));

    // Editing the area and asking for the outline empties it and redraws.
    const int updates = view.updates;
    // x max now equals x min. Changing the map alone doesn't rebuild the outline; the call below
    // does.
    first->GetProperties().insert("CAX2", "-2");
    first->UpdateCalculationAreaOutline();
    EXPECT_TRUE(first->GetProperties().value("VertData").value<QList<float>>().isEmpty());
    EXPECT_EQ(view.updates, updates + 1);

    // OnDelete asks for confirmation, so the yes has to be waiting before the call.
    prompt.QueueAnswer(true);
    first->OnDelete();
    EXPECT_EQ(ChildTexts(), (QStringList{"常规DDA求解器2", "颗粒放大-DDA求解器1"}));
    manager->AddDDASolver();
    // Number 2 is still taken and 1 is free, so the new item takes 1. It is appended, so the names
    // no longer follow the order of the children.
    EXPECT_EQ(ChildTexts().last(), QStringLiteral("常规DDA求解器1"));
}

// Restores items from saved maps and checks that GeoShowType alone decides the kind and that the
// saved check box survives.
TEST_F(SolverItemsTest, SavedMapsRestoreTheirKindAndCheckBox)
{
    struct Case
    {
        QVariant geoShowType;
        bool geoShow;
        const char* typeName; // empty: nothing made
    };
    // 10 makes an enlargement item and 11 a DDA item. Another number, or no number, makes nothing
    // and leaves the manager as it was.
    const Case cases[] = {
        {10, false, "颗粒放大-DDA求解器"},
        {10, true, "颗粒放大-DDA求解器"},
        {11, true, "常规DDA求解器"},
        {11, false, "常规DDA求解器"},
        {3, true, ""},
        {QVariant(), true, ""},
    };
    for (const Case& c : cases)
    {
        const int before = manager->childCount();
        QVariantMap saved{{"GeoShow", c.geoShow}, {"CAX1", "-1"}, {"CAY1", "-1"}, {"CAX2", "1"}, {"CAY2", "1"}};
        // For the last row the key stays out altogether, which tests a map without a type instead
        // of one with an invalid value.
        if (c.geoShowType.isValid())
            saved.insert("GeoShowType", c.geoShowType);
        MGTreeItemBase* made = manager->CreateSolverItem(manager, QStringLiteral("saved"), saved);
        if (*c.typeName == '\0')
        {
            EXPECT_EQ(made, nullptr);
            EXPECT_EQ(manager->childCount(), before);
            continue;
        }
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetTypeName(), QString::fromUtf8(c.typeName));
        EXPECT_EQ(made->text(0), QStringLiteral("saved"));
        EXPECT_EQ(made->checkState(0), c.geoShow ? Qt::Checked : Qt::Unchecked);
        // InitSolverItem ticks each new node, so the rows with a saved false are the telling ones:
        // neither the box nor the map may end up true.
        EXPECT_EQ(made->GetProperties().value("GeoShow").toBool(), c.geoShow) << "the check box did not write back";
        EXPECT_EQ(made->GetProperties().value("CAX1").toString(), QStringLiteral("-1"));
        // Removes the item again, as the next row restores one under the same name.
        prompt.QueueAnswer(true);
        made->OnDelete();
    }
    // A restored DDA item rebuilds its outline from the saved area.
    auto* dda = manager->CreateSolverItem(
        manager, "area",
        {{"GeoShowType", 11}, {"GeoShow", true}, {"CAX1", "0"}, {"CAY1", "0"}, {"CAX2", "1"}, {"CAY2", "3"}});
    // The saved map held only the four bounds, so these sixteen floats, four per segment, must
    // have been computed while restoring.
    EXPECT_EQ(dda->GetProperties().value("VertData").value<QList<float>>().size(), 16);
}

// Reloading a model adds one item per settings record beside those already there, and each item
// then lives on its own copy.
TEST_F(SolverItemsTest, LoadedModelAddsOneDDAItemPerSettingsRecord)
{
    // An item from before the load has to stay and keep its number, so the loaded ones become 2
    // and 3.
    manager->AddDDASolver();
    CPreDiskDDASolverSettings a, b;
    a.SetCAX1(-7.5);
    b.SetTimeStep(2e-6);
    b.SetCustomVariables({{"k", 4.0}});
    project.GetModel()->SetSolverSettingsList({a, b});
    // The list must be in the model before the observers are told, since they build the items from
    // it during this call.
    project.GetModel()->NotifyModelObserversReloaded();
    EXPECT_EQ(ChildTexts(), (QStringList{"常规DDA求解器1", "常规DDA求解器2", "常规DDA求解器3"}));
    auto* second = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(1));
    auto* third = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(2));
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(second->GetProperties().value("CAX1").toString(), QStringLiteral("-7.5"));
    // The value has to arrive twice, as text in the property map and as a number in the item's own
    // settings.
    EXPECT_DOUBLE_EQ(second->GetSettings().GetCAX1(), -7.5);
    EXPECT_EQ(third->GetProperties().value("TimeStep").toString(), QStringLiteral("2e-06"));
    EXPECT_EQ(third->GetProperties().value("CustomVariable").toStringList(), (QStringList{"k", "4"}));
    // The item holds its own copy: changing the model's list leaves it alone.
    project.GetModel()->SetSolverSettingsList({});
    EXPECT_DOUBLE_EQ(second->GetSettings().GetCAX1(), -7.5);
}

// Generates disks, clears them and then tries to export, checking at each stage what changed in
// the map and what did not.
TEST_F(SolverItemsTest, GenerationWritesDisksAndClearingKeepsTheRest)
{
    MGDiskEnlargeSolverTreeItem* item = SquareEnlargeItem();
    EXPECT_EQ(item->GetGeoManager(), project.GetRootItem()->GetGeoManager());
    const int updates = view.updates;
    // The fixed seed makes the run repeatable; without it the engine would be seeded from
    // std::random_device.
    const EnlargeMapGenerationOutcome outcome = item->GenerateDisks(7u);
    ASSERT_EQ(outcome.status, EnlargeGenerationStatus::Generated) << outcome.error.toStdString();
    const QVariantMap& map = item->GetProperties();
    // Thirty disks of radius 1 cover about 94.2 of the area of 100, the first count to pass the
    // default compactness of 0.92; 29 would cover only 91.1.
    EXPECT_EQ(map.value("DiskNum").toInt(), 30);
    EXPECT_EQ(map.value("Disk").value<QList<double>>().size(), 90);
    // Three numbers per disk make the 90 entries above; the drawing data takes eight floats per
    // disk, 30 × 8 = 240.
    EXPECT_EQ(map.value("VertData").value<QList<float>>().size(), 240);
    EXPECT_EQ(view.updates, updates + 1);
    EXPECT_TRUE(Boxes().empty());

    // Unticked before clearing, to show that the redraw in ClearDisks doesn't tick the item again.
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(map.value("GeoShow").toBool());
    // A copy, needed because map refers to the item's live properties and changes with them.
    const QVariantMap before = map;
    item->ClearDisks();
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    EXPECT_EQ(map.value("DiskNum").toInt(), 0);
    EXPECT_TRUE(map.value("Disk").value<QList<double>>().isEmpty());
    EXPECT_TRUE(map.value("VertData").value<QList<float>>().isEmpty());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
    {
        if (it.key() != "Disk" && it.key() != "DiskNum" && it.key() != "VertData")
        {
            EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
        }
    }

    // Exporting without disks fails before any file dialog.
    prompt.ClearRecords();
    item->ExportRUD2File();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(Boxes()[0].text, "颗粒数为0");
    // The critical box is the only record of any kind, so no file dialog was opened.
    EXPECT_EQ(prompt.Records().size(), 1u);
}

// Cancels one generation and completes another, showing that the worker thread leaves no
// half-written result and gives the same disks as a direct call.
TEST_F(SolverItemsTest, GenerationRunsBehindACancellableBarAndACancelChangesNothing)
{
    MGDiskEnlargeSolverTreeItem* item = SquareEnlargeItem();
    const QVariantMap before = item->GetProperties();
    const int updates = view.updates;
    // Scripts a cancel at the first progress step; the 0 set further down turns it off again.
    prompt.CancelProgressAtStep(1);
    EXPECT_EQ(item->GenerateDisks(7u).status, EnlargeGenerationStatus::Cancelled);
    // The whole map is compared, so a cancelled run may not leave even a single derived value
    // behind.
    EXPECT_EQ(item->GetProperties(), before);
    EXPECT_EQ(view.updates, updates);
    EXPECT_TRUE(Boxes().empty());
    // The progress bar is the only record: a cancel is the user's choice and goes to the log, not
    // into an error box.
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Progress);
    EXPECT_FALSE(prompt.ProgressShown());
    EXPECT_TRUE(log.contains(QStringLiteral("已取消生成初始颗粒"))) << log.join('\n').toStdString();

    // Not cancelled: the same disks as the generation over the map on the calling thread.
    prompt.CancelProgressAtStep(0);
    QVariantMap direct = before;
    // Same starting map and same seed on the calling thread give the reference result. It works on
    // a copy, so the item itself is still without disks.
    ASSERT_EQ(GenerateEnlargementDisksInMap(direct, 7u).status, EnlargeGenerationStatus::Generated);
    ASSERT_EQ(item->GenerateDisks(7u).status, EnlargeGenerationStatus::Generated);
    for (const char* key : {"Disk", "DiskNum", "DiskREnlarge", "TimeStep", "VertData", "PolygonArea"})
        EXPECT_EQ(item->GetProperties().value(key), direct.value(key)) << key;
    EXPECT_FALSE(prompt.ProgressShown());
}

// Compares two outcomes without disks: a refused input, which leaves the map alone, and a region
// that yields none. Both show a critical box.
TEST_F(SolverItemsTest, FailedGenerationSaysSoAndARefusalChangesNothing)
{
    MGDiskEnlargeSolverTreeItem* item = SquareEnlargeItem();
    // A mean radius of 0 can't describe a disk, so the generation is refused before anything is
    // written.
    item->GetProperties().insert("DiskDistributionTypeRMean", "0");
    const QVariantMap before = item->GetProperties();
    const int updates = view.updates;
    EXPECT_EQ(item->GenerateDisks(1u).status, EnlargeGenerationStatus::Refused);
    EXPECT_EQ(item->GetProperties(), before);
    EXPECT_EQ(view.updates, updates);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(Boxes()[0].title, "错误");
    // Only the presence of a reason is pinned, not its wording.
    EXPECT_FALSE(Boxes()[0].text.empty());

    // No region: no disks, said as an error, never as a count of disks.
    prompt.ClearRecords();
    // Puts the valid radius back, so the empty region is the only cause left for the second
    // failure.
    item->GetProperties().insert("DiskDistributionTypeRMean", "1");
    item->GetProperties().insert("PolygonVertData", QVariant::fromValue(QList<float>{}));
    EXPECT_EQ(item->GenerateDisks(1u).status, EnlargeGenerationStatus::NoDisks);
    EXPECT_EQ(item->GetProperties().value("DiskNum").toInt(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, CScriptedPrompt::Kind::Critical);
}

// The exported fractures must be those the disks were generated around. The test reads the kind
// from the file size, since each exported segment adds a fixed number of bytes.
TEST_F(SolverItemsTest, EnlargementExportWritesTheFractureKindTheDisksWereMadeWith)
{
    struct Case
    {
        const char* name;
        int widthType;
        double width;
        int fractureSegments; // segments after the square's four
    };
    // A strip replaces its fracture line with four segments. A width of 0 gives no strip, so the
    // third row falls back to the one plain line although its type asks for strips.
    const Case cases[] = {
        {"plain lines", 0, 0.0, 1},
        {"strips", 1, 0.4, 4},
        {"strips too narrow to make", 1, 0.0, 1},
    };
    for (const Case& c : cases)
    {
        prompt.ClearRecords();
        MGDiskEnlargeSolverTreeItem* item = SquareEnlargeItem();
        QVariantMap& map = item->GetProperties();
        map.insert("FractureVertData", QVariant::fromValue(QList<float>{0, 5, 10, 5}));
        map.insert("FractureWidthType", c.widthType);
        map.insert("FractureWidth", c.width);
        // Strips of an earlier generation, which the disks of a generation without strips must not meet.
        map.insert("FractureBondVertData", QVariant::fromValue(QList<float>{1, 1, 2, 2}));
        ASSERT_EQ(item->GenerateDisks(3u).status, EnlargeGenerationStatus::Generated) << c.name;
        // Drops the progress record of the generation, so that record 0 below is the save dialog.
        prompt.ClearRecords();
        // Read after the generation, because the expected file size depends on how many disks were
        // made.
        const int disks = map.value("DiskNum").toInt();
        const QString typed = folder.filePath(QString::fromUtf8(c.name)); // typed without the suffix
        prompt.QueueFileName(typed.toStdString());
        item->ExportRUD2File();
        const QString written = typed + ".RUD2";
        ASSERT_TRUE(QFileInfo::exists(written)) << c.name;
        // A fixed 122 bytes, 27 per disk and 72 per segment. With 30 disks, say, one plain line
        // gives 122 + 810 + 360 = 1292, and a strip gives 122 + 810 + 576 = 1508.
        EXPECT_EQ(QFileInfo(written).size(), 122 + 27 * disks + 72 * (4 + c.fractureSegments)) << c.name;
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().kind, CScriptedPrompt::Kind::Information) << c.name;
        EXPECT_EQ(Boxes().back().title, "导出成功");
        EXPECT_EQ(QString::fromStdString(Boxes().back().text),
                  "已成功导出求解文件至" + QFileInfo(written).absoluteFilePath());
        const auto& dialog = prompt.Records()[0];
        EXPECT_EQ(dialog.kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(dialog.title, "导出文件");
        EXPECT_EQ(dialog.text, "RUD2文本 (*.RUD2)");
    }
}

// Makes the export fail through bad data and through bad targets. Each time there must be one
// critical box, no success message, and an existing file left as it was.
TEST_F(SolverItemsTest, EnlargementExportFailuresWriteNothingAndShowNoSuccess)
{
    MGDiskEnlargeSolverTreeItem* item = SquareEnlargeItem();
    ASSERT_EQ(item->GenerateDisks(5u).status, EnlargeGenerationStatus::Generated);
    // Stands for an earlier export: a failed one must not truncate or replace it.
    const QString kept = folder.filePath("kept.RUD2");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // A folder already carries the target's name, so no file can be written there.
    QDir(folder.path()).mkdir("blocked.RUD2");
    struct Case
    {
        const char* name;
        QString target;
        QVariantMap changes;
    };
    // The first two rows pass the check before the export, which looks only for a zero count and
    // blank fields, and have to be stopped after the file name is chosen. The last two have good
    // data and a target that can't be written.
    const Case cases[] = {
        {"count disagrees with the list", kept, {{"DiskNum", 31}}},
        {"non-finite time step", kept, {{"TimeStep", "inf"}}},
        {"target is a folder", folder.filePath("blocked.RUD2"), {}},
        {"target folder missing", folder.filePath("missing/task.RUD2"), {}},
    };
    for (const Case& c : cases)
    {
        prompt.ClearRecords();
        QVariantMap& map = item->GetProperties();
        const QVariantMap before = map;
        map.insert(c.changes);
        prompt.QueueFileName(c.target.toStdString());
        item->ExportRUD2File();
        // Counting all boxes, not just looking at the last, rules out a success message beside the
        // error.
        ASSERT_EQ(Boxes().size(), 1u) << c.name;
        EXPECT_EQ(Boxes()[0].kind, CScriptedPrompt::Kind::Critical) << c.name;
        EXPECT_EQ(Boxes()[0].title, "错误") << c.name;
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("old")) << c.name;
        // Restores the generated state, so the next row fails only through its own change.
        map = before;
    }
}

// Uses a new item's own defaults with nothing but the region filled in, then exports an outline
// that contains a segment of no length.
TEST_F(SolverItemsTest, NewItemGeneratesWithItsDefaultsAndShortSegmentsAreLeftOutAndLogged)
{
    manager->AddEnlargeSolver();
    auto* item = dynamic_cast<MGDiskEnlargeSolverTreeItem*>(manager->child(0));
    QVariantMap& map = item->GetProperties();
    map.insert("PolygonVertData", QVariant::fromValue(kSquare));
    ASSERT_EQ(item->GenerateDisks(2u).status, EnlargeGenerationStatus::Generated);
    EXPECT_EQ(map.value("TimeStep").toString(), QStringLiteral("0.75")); // the smallest radius
    // Count and list must agree at three numbers per disk, or the export would refuse the task.
    EXPECT_EQ(map.value("DiskNum").toInt() * 3, map.value("Disk").value<QList<double>>().size());

    // A zero-length edge (a circle of radius 0, say) has no line: it is left out and the log says so.
    QList<float> outline = kSquare;
    // Four floats are one more segment, from (3, 3) to (3, 3).
    outline << 3 << 3 << 3 << 3;
    map.insert("PolygonVertData", QVariant::fromValue(outline));
    const QString path = folder.filePath("short.RUD2");
    prompt.QueueFileName(path.toStdString());
    item->ExportRUD2File();
    // Five segments go in and only the square's four are counted; the dropped one must not leave
    // an empty record of 72 bytes.
    EXPECT_EQ(QFileInfo(path).size(), 122 + 27 * map.value("DiskNum").toInt() + 72 * 4);
    EXPECT_TRUE(log.contains(QStringLiteral("导出时略去了1条长度过短的线段"))) << log.join('\n').toStdString();
    EXPECT_EQ(prompt.Messages().back().title, "导出成功");
}

TEST_F(SolverItemsTest, DDAExportRefusalsShowTheirBox)
{
    manager->AddDDASolver();
    auto* item = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(0));
    // No disks in the model: refused before the file dialog.
    item->ExportSolverTask();
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(prompt.Records()[0].text, "颗粒数量为0");
    // With no disks in the model, both queries give empty lists.
    EXPECT_TRUE(item->GetDiskGroupList().isEmpty());
    EXPECT_TRUE(item->GetFixedLineGroups().isEmpty());
}

// A joint 200 mm wide over disks of radius 0.08 m marks none of them: the export writes the task
// and says so in the message window, naming the joint group, before it reports success.
TEST_F(SolverItemsTest, DDAExportSaysWhenAJointMarksNoDisk)
{
    CPreModel& model = *project.GetModel();
    const int material = model.GetDiskMaterialStore().GetImpl()->AddMaterial("m");
    CPreDiskStoreImpl& disks = *model.GetDiskStore().GetImpl();
    const int group = disks.AddMaterialGroup("g");
    disks.SetMaterialGroupMaterial(group, material);
    // The centres are 0.16 apart, twice the radius of 0.08, so the disks just touch at x = 0.08.
    const std::vector<int> ids = {disks.AddDisk(0.0, 0.0, 0.08, group), disks.AddDisk(0.16, 0.0, 0.08, group)};
    CPreJointStoreImpl& joints = *model.GetJointStore().GetImpl();
    const int jointGroup = joints.GetOrAddGroup("节理1");
    // The joint runs upright through that contact point, so it is its width, not its position,
    // that keeps the disks unmarked.
    joints.AddToGroup(0.08, -1.0, 0.08, 1.0, jointGroup);
    joints.SetGroupProperties(jointGroup, 1e9, 0.3, 0.2);
    auto condition = CPreModel::CreateBoundaryCondition(3);
    // The condition names the joint group and is later attached to the free group, which ties the
    // joint to these two disks. The ids must be set before the move below gives the condition
    // away.
    condition->SetGroupIds({jointGroup});
    const int conditionId = model.GetBoundaryConditionStore().Add(std::move(condition));
    const int free = disks.AddFreeGroup("A");
    disks.AddDisksToFreeGroup(ids, free);
    disks.SetFreeGroupConditionIds(free, {conditionId});

    manager->AddDDASolver();
    auto* item = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(0));
    for (const char* key : {"CAX1", "CAY1"})
        item->GetProperties().insert(QString::fromLatin1(key), QStringLiteral("-10"));
    for (const char* key : {"CAX2", "CAY2"})
        item->GetProperties().insert(QString::fromLatin1(key), QStringLiteral("10"));
    const QString path = folder.filePath("joint.Sol2");
    prompt.QueueFileName(path.toStdString());
    // Drops messages from building the model, so the two lines counted below come from the export
    // alone.
    log.clear();
    item->ExportSolverTask();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().title, "导出成功") << Boxes().back().text;
    EXPECT_TRUE(QFileInfo::exists(path));
    // Exactly two lines, with the notice before the success message: a joint that marks nothing is
    // reported but doesn't stop the export.
    ASSERT_EQ(log.size(), 2) << log.join('\n').toStdString();
    // The 160 mm in the text is twice the smallest radius, 2 × 0.08 m; the joint's 0.2 m is wider.
    EXPECT_EQ(log[0], QStringLiteral(
                          "节理组“节理1”未标记自由组“A”的任何颗粒：节理隙宽大于该自由组最小颗粒半径的两倍（160 mm）"));
    EXPECT_EQ(log[1], QStringLiteral("已成功导出求解文件至") + QFileInfo(path).absoluteFilePath());
}

} // namespace
