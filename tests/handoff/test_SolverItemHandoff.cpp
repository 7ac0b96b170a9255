// Tasks exported from the pre-processor's solver items, loaded by the solvers: a ".Sol2" from a DDA
// solver item through the solver factory, and a ".RUD2" from an enlargement solver item through
// the enlargement solver's reader.
// The solvers' headers come before Qt's, whose "slots" keyword macro they would meet otherwise.
#include "CDiskDDA.h"
#include "CModelFileWriter.h"
#include "CSmoothDiskDDA.h"
#include "SmoothTaskReader.h"
#include "VOREXSolverFunctions.h"

#include "PreShellTestDriver.h"

#include "CDataStream.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "FileBytes.h"
#include "MGProjectWidget.h"
#include "tree/MGModelTreeItem.h"
#include "tree/solvers/MGDiskDDASolverTreeItem.h"
#include "tree/solvers/MGDiskEnlargeSolverTreeItem.h"
#include "tree/top/MGSolverManagerTreeItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace
{

// Runs the export of solver items in a real project tree and reads the written files back with the
// solvers' own code. A test adds an item under the solver manager, fills its property map, queues
// a file name on the scripted prompt and calls the export. The result shows in three places: the
// prompt's recorded boxes, the collected log lines and the file in the temporary folder. The DDA
// path also returns: the solver's model file is imported into the same project and must give a
// second item with equal settings.
class SolverItemHandoff : public ::testing::Test
{
protected:
    SolverItemHandoff()
    {
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        QObject::connect(&project, &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
        manager = project.GetRootItem()->GetSolverManager();
    }
    // Qt holds back deleteLater() requests until an event loop runs, and no test here starts one.
    // The null receiver means every object. This body runs before the members are destroyed, so
    // the project is still there while the pending deletes are carried out.
    ~SolverItemHandoff() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Two disk groups of one material each and a fixed-line group with its material.
    void BuildSmallModel()
    {
        CPreModel& model = *project.GetModel();
        auto& diskMaterials = *model.GetDiskMaterialStore().GetImpl();
        const int rock = diskMaterials.AddMaterial("rock");
        diskMaterials.Find(rock)->Density = 2600;
        const int clay = diskMaterials.AddMaterial("clay");
        auto& lineMaterials = *model.GetLineMaterialStore().GetImpl();
        const int steel = lineMaterials.AddMaterial("steel");
        auto& disks = *model.GetDiskStore().GetImpl();
        const int a = disks.AddMaterialGroup("A"), b = disks.AddMaterialGroup("B");
        disks.SetMaterialGroupMaterial(a, rock);
        disks.SetMaterialGroupMaterial(b, clay);
        // Three disks in A and one in B make the four that the DDA test expects in the loaded
        // task.
        for (int i = 0; i < 3; ++i)
            disks.AddDisk(i, 0.5, 0.5, a);
        disks.AddDisk(4.0, 1.0, 1.0, b);
        auto& lines = *model.GetFixedLineStore().GetImpl();
        const int floor = lines.GetOrAddGroup("floor");
        lines.AddToGroup(-1.0, 0.0, 6.0, 0.0, floor);
        lines.SetGroupMaterial(floor, steel);
        // Made in the stores directly: the tree builds its group items as after a load.
        model.NotifyStoresReloaded();
    }

    // Members are initialised in declaration order, so the application object is there before the
    // project is built.
    QApplication& app = PreShellApp();
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    // Declared after the prompt and the dialog runner, whose addresses it is given, so it is
    // destroyed before them.
    MGProjectWidget project;
    QStringList log;
    // Belongs to the project's tree and is only borrowed here; valid as long as the project.
    MGSolverManagerTreeItem* manager = nullptr;
    QTemporaryDir folder;
};

TEST_F(SolverItemHandoff, DDAItemTaskLoadsInTheSolver)
{
    BuildSmallModel();
    manager->AddDDASolver();
    auto* item = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(0));
    QVariantMap& map = item->GetProperties();
    // The corners go in as text and are checked as doubles in the task, so the way to the solver
    // has to parse them: "-1.5" must arrive as -1.5.
    map.insert("CAX1", "-1.5"), map.insert("CAY1", "-0.5"), map.insert("CAX2", "5"), map.insert("CAY2", "2");
    map.insert("TimeStep", "2e-05");
    map.insert("SolverError", "1e-09");
    map.insert("UseCustomVariable", true);
    // A flat list of name and value pairs, deliberately not in name order: beta is 0.25 and alpha
    // is 7, so the task must hold 7 before 0.25.
    map.insert("CustomVariable", QStringList{"beta", "0.25", "alpha", "7"});
    // Counted in time steps here, while the task holds a time: 40 steps of 2e-5 give 8e-4.
    map.insert("SaveInterva", 40);
    // Each group gives three entries: a fixed label, its name and a number, 0 for A and 1 for B.
    EXPECT_EQ(item->GetDiskGroupList(), (QStringList{"材料组", "A", "0", "材料组", "B", "1"}));
    EXPECT_EQ(item->GetFixedLineGroups().mid(0, 1), QStringList{"floor"});

    const QString typed = folder.filePath("run"); // no suffix typed
    prompt.QueueFileName(typed.toStdString());
    item->ExportSolverTask();
    const QString written = QFileInfo(typed + ".Sol2").absoluteFilePath();
    ASSERT_TRUE(QFileInfo::exists(written));
    const auto boxes = prompt.Messages();
    // Exactly one box: an extra warning beside the success message would fail here. The assertion
    // also guards the index below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].kind, CScriptedPrompt::Kind::Information);
    EXPECT_EQ(boxes[0].title, "导出成功");
    EXPECT_EQ(QString::fromStdString(boxes[0].text), "已成功导出求解文件至" + written);
    EXPECT_TRUE(log.contains("已成功导出求解文件至" + written));
    // The first record is the file-name request, whose text is the filter offered to the user.
    EXPECT_EQ(prompt.Records()[0].text, "Sol2 文档(*.Sol2)");

    DiskDDASolver::RegisterDiskDDASolver();
    std::string message;
    // The factory returns a raw pointer that the test must own; the message holds "Success" or the
    // reason for a failure.
    std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(
        VOREXInterface::CreatVOREXSolver(written.toStdString(), message));
    ASSERT_NE(solver, nullptr) << message;
    EXPECT_EQ(message, "Success");
    // A cast to a reference throws if the factory made another solver type. The task lives inside
    // the solver, so the reference is good only while the solver exists.
    const auto& task = dynamic_cast<DiskDDASolver::CDiskDDA&>(*solver).Task();
    EXPECT_EQ(task.TaskDiskCount(), 4);
    EXPECT_EQ(task.TaskFixedLineCount(), 1);
    EXPECT_DOUBLE_EQ(task.Settings.CAX1, -1.5);
    EXPECT_DOUBLE_EQ(task.Settings.CAY1, -0.5);
    EXPECT_DOUBLE_EQ(task.Settings.CAX2, 5.0);
    EXPECT_DOUBLE_EQ(task.Settings.CAY2, 2.0);
    EXPECT_DOUBLE_EQ(task.Settings.TimeStep, 2e-5);
    EXPECT_DOUBLE_EQ(task.Settings.SolverError, 1e-9);
    EXPECT_EQ(task.Settings.CustomVariableValues, (std::vector<double>{7.0, 0.25})); // in name order
    EXPECT_DOUBLE_EQ(task.Settings.SaveIntervalTime, 40 * 2e-5);

    // The model file the solver writes comes back as a second DDA item with the same settings.
    CDataStream modelFile;
    DiskDDASolver::WriteTaskModel(task, DiskDDASolver::ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1",
                                  task.TaskOldBolts, modelFile);
    // The import takes the bytes from memory; no file of this name is written. It goes into the
    // project that already holds the first item, hence two children below.
    ASSERT_TRUE(project.GetModel()->ImportModelFileBytes(modelFile.Data(), modelFile.Size(), "run.VXF2"));
    ASSERT_EQ(manager->childCount(), 2);
    EXPECT_EQ(manager->child(1)->text(0), QStringLiteral("常规DDA求解器2"));
    const QVariantMap& loaded = dynamic_cast<MGTreeItemBase*>(manager->child(1))->GetProperties();
    for (const char* key : {"CAX1", "CAY1", "CAX2", "CAY2", "TimeStep", "SolverError"})
        EXPECT_EQ(loaded.value(key), map.value(key)) << key;
    // Back from a time to steps: 8e-4 / 2e-5 = 40.
    EXPECT_EQ(loaded.value("SaveInterva").toInt(), 40);
    // Only the count is checked: sixteen floats, as many as four edges take with two points of two
    // coordinates each.
    EXPECT_EQ(loaded.value("VertData").value<QList<float>>().size(), 16);
}

TEST_F(SolverItemHandoff, DDAItemExportToAnUnwritableTargetFails)
{
    BuildSmallModel();
    manager->AddDDASolver();
    auto* item = dynamic_cast<MGDiskDDASolverTreeItem*>(manager->child(0));
    item->GetProperties().insert("CAX2", "6");
    // A directory with the target's name cannot be opened as a file for writing, whatever rights
    // the user running the test has.
    ASSERT_TRUE(QDir(folder.path()).mkdir("blocked.Sol2"));
    // The suffix is typed this time. If the export added it again, it would write
    // blocked.Sol2.Sol2 beside the directory and this test would fail.
    prompt.QueueFileName(folder.filePath("blocked.Sol2").toStdString());
    item->ExportSolverTask();
    const auto boxes = prompt.Messages();
    ASSERT_FALSE(boxes.empty());
    // The error must be the last box. Others may come before it, but none may be of the kind that
    // reports success.
    EXPECT_EQ(boxes.back().kind, CScriptedPrompt::Kind::Critical);
    EXPECT_EQ(boxes.back().text, "求解文件生成失败！");
    for (const auto& box : boxes)
        EXPECT_NE(box.kind, CScriptedPrompt::Kind::Information);
    EXPECT_TRUE(log.filter("已成功导出").isEmpty());
}

TEST_F(SolverItemHandoff, EnlargementItemTaskLoadsInTheEnlargementSolver)
{
    struct Case
    {
        const char* name;
        int widthType;
        double width;
        int segments;
    };
    // Four polygon edges and the fracture as a single line make 5 segments; a fracture of width
    // 0.3 must give 8 instead.
    const Case cases[] = {{"lines", 0, 0.0, 5}, {"strips", 1, 0.3, 8}};
    for (const Case& c : cases)
    {
        manager->AddEnlargeSolver();
        // The second pass adds its item behind the first one, so the new item is the last child.
        auto* item = dynamic_cast<MGDiskEnlargeSolverTreeItem*>(manager->child(manager->childCount() - 1));
        QVariantMap& map = item->GetProperties();
        // Edges as pairs of points, so each corner stands twice: (0,0)-(8,0), (8,0)-(8,6),
        // (8,6)-(0,6), (0,6)-(0,0). The area below is 8 * 6 = 48.
        map.insert("PolygonVertData",
                   QVariant::fromValue(QList<float>{0, 0, 8, 0, 8, 0, 8, 6, 8, 6, 0, 6, 0, 6, 0, 0}));
        map.insert("PolygonArea", 48.0);
        // One line from (4,0) to (4,6), which crosses the polygon over its full height.
        map.insert("FractureVertData", QVariant::fromValue(QList<float>{4, 0, 4, 6}));
        map.insert("FractureWidthType", c.widthType);
        map.insert("FractureWidth", c.width);
        map.insert("DiskDistributionType", "1"); // uniform in [0.25, 0.5]
        map.insert("DiskDistributionTypeRmin", "0.25");
        map.insert("DiskDistributionTypeRmax", "0.5");
        map.insert("ConvergenceValue", "2e-6");
        // Has to come before the export. The test never sets Disk and DiskNum itself; it reads
        // them later through the same map reference.
        ASSERT_EQ(item->GenerateDisks(11u).status, EnlargeGenerationStatus::Generated) << c.name;
        const QString path = folder.filePath(QString::fromUtf8(c.name) + ".RUD2");
        prompt.QueueFileName(path.toStdString());
        item->ExportRUD2File();
        // The prompt keeps its messages over both passes, so the last one belongs to this export.
        ASSERT_EQ(prompt.Messages().back().title, "导出成功") << c.name;

        std::vector<char> bytes;
        std::string error;
        ASSERT_TRUE(ReadFileBytes(path.toStdString(), bytes, error)) << error;
        CDataStream stream;
        stream.Assign(std::move(bytes));
        SmoothDiskDDASolver::CSmoothTask task;
        // Read directly rather than through the factory, because the checks need the task's
        // fields.
        ASSERT_EQ(SmoothDiskDDASolver::ReadSmoothTask(stream, task), SmoothDiskDDASolver::kSmoothSuccess) << c.name;
        const QList<double> disks = map.value("Disk").value<QList<double>>();
        ASSERT_EQ(task.DiskCount(), map.value("DiskNum").toInt()) << c.name;
        // The item keeps x, y and radius in one flat list; this size check guards the index 3 * i
        // + 2 in the loop.
        ASSERT_EQ(disks.size(), 3 * task.DiskCount());
        for (int i = 0; i < task.DiskCount(); ++i)
        {
            // Compared exactly, so the file must carry the doubles without rounding.
            EXPECT_EQ(task.DiskX[i], disks[3 * i]);
            EXPECT_EQ(task.DiskY[i], disks[3 * i + 1]);
            EXPECT_EQ(task.DiskR[i], disks[3 * i + 2]);
        }
        EXPECT_EQ(static_cast<int>(task.Lines.size()), c.segments) << c.name;
        EXPECT_EQ(task.Area, map.value("PolygonArea").toDouble()) << c.name;
        EXPECT_EQ(task.EnlargementFactor, map.value("DiskREnlarge").toDouble());
        EXPECT_DOUBLE_EQ(task.TimeStep, map.value("TimeStep").toString().toDouble());
        EXPECT_DOUBLE_EQ(task.ConvergenceValue, 2e-6);
        // This and the next three values are not set by the test, so they show what the item
        // supplies by itself.
        EXPECT_DOUBLE_EQ(task.SolveError, 1e-12);
        EXPECT_EQ(task.ConvergenceCount, 100);
        EXPECT_EQ(task.PostOutputSelection, 1);
        EXPECT_EQ(task.SpecialSetting, 1);
        EXPECT_DOUBLE_EQ(task.XMin, 0.0);
        EXPECT_DOUBLE_EQ(task.YMax, 6.0);

        SmoothDiskDDASolver::RegisterSmoothDiskDDASolver();
        std::string message;
        // The same file once more, now by the route that chooses a solver for a path. Nothing uses
        // the solver afterwards, so a null result need not stop the test.
        std::unique_ptr<VOREXInterface::CVOREXSolverBase> solver(
            VOREXInterface::CreatVOREXSolver(path.toStdString(), message));
        EXPECT_NE(solver, nullptr) << c.name;
        EXPECT_EQ(message, "Success") << c.name;
    }
}

} // namespace
