// The tutorial's models, built through the window as docs/TUTORIAL.md tells a user to: every ribbon
// button, right-click entry, dialog and panel field it names must still be there under the text the
// tutorial gives and do what it says, and each model must export as a task. The compression test's
// task is then run by the solver program's batch run, and its stress-strain curve is exported by
// the post-processor's model of the process file, as the tutorial's operation-tree steps do: the
// curve must rise, peak and drop within the run. The wedge cut by two crossing joints is run the same
// way and picked in the replay with a polygon: it must slide down the joint that frees it at the
// closed form's rate.
#include "TutorialModels.h"

#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "PreShellTestDriver.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "tree/MGTreeItemBase.h"

#include "CModelData.h"
#include "SelectionParameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Runs the task as the tutorial's batch run does (the solver program with --FinishExit, no
// window); returns the process file it wrote beside the task, or "" with the reason in `error`.
QString RunSolverProgram(const QString& task, std::string& error)
{
    QProcess solver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    solver.setProcessEnvironment(environment);
    solver.setProcessChannelMode(QProcess::MergedChannels);
    solver.start(QStringLiteral(VOREX_SOLVER_PROGRAM), {task, QStringLiteral("--FinishExit")});
    if (!solver.waitForFinished(-1) || solver.exitStatus() != QProcess::NormalExit || solver.exitCode() != 0)
    {
        error = "the solver's batch run failed: " + solver.readAll().toStdString();
        return {};
    }
    const QFileInfo info(task);
    const QStringList runs =
        QDir(info.absolutePath()).entryList({info.completeBaseName() + QStringLiteral(" (*).VXFP2")}, QDir::Files);
    if (runs.size() != 1)
        error = "expected one process file, found " + std::to_string(runs.size());
    return runs.size() == 1 ? QDir(info.absolutePath()).filePath(runs.front()) : QString();
}

// The numbers of a whole-run export, one a line.
std::vector<double> Column(const QString& path)
{
    std::vector<double> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    while (!file.atEnd())
        if (const QByteArray line = file.readLine().trimmed(); !line.isEmpty())
            values.push_back(line.toDouble());
    return values;
}

class TutorialModelsTest : public ::testing::Test
{
protected:
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    QTemporaryDir dir;

    // Runs the steps, each of which must do what it names without a refusal or an error.
    void Walk(const std::vector<TutorialModels::CStep>& steps, const std::function<void(const QString&)>& after = {})
    {
        for (const TutorialModels::CStep& step : steps)
        {
            SCOPED_TRACE(step.name.toStdString());
            EXPECT_EQ(step.run(driver).toStdString(), "");
            EXPECT_EQ(Complaints(), "");
            if (after)
                after(step.name);
        }
    }

    // The refusals and errors the window showed since the last call, one "title|text" a line.
    std::string Complaints()
    {
        std::string out;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Critical || r.kind == CScriptedPrompt::Kind::Warning)
                out += r.title + "|" + r.text + "\n";
        driver.Prompt().ClearRecords();
        return out;
    }
};

TEST_F(TutorialModelsTest, EveryStepTheTutorialNamesBuildsTheSlopeAndItExports)
{
    ASSERT_TRUE(dir.isValid());
    const QString task = dir.filePath(QStringLiteral("slope.Sol2"));
    const CPreModel& model = *project.GetModel();
    int bonded = -1, cut = -1;
    Walk(TutorialModels::SlopeSteps(task), [&](const QString& name) {
        if (name.contains(QStringLiteral("粘结已选颗粒")))
            bonded = model.GetBondStore().GetBondCount();
        if (name.contains(QStringLiteral("几何切割粘结单元")))
            cut = model.GetBondStore().GetBondCount();
    });
    // Both rectangles packed, 50 × 5 and 15 × 5 disks of 1 cm.
    EXPECT_EQ(model.GetDiskStore().GetDiskCount(), TutorialModels::kBaseDisks + TutorialModels::kBlockDisks);
    // Every touching pair bonded: 445 in the base, 130 in the block, 15 across the joint; the cut
    // takes exactly the 15 across.
    EXPECT_EQ(bonded, 590);
    EXPECT_EQ(cut, bonded - TutorialModels::kBlockColumns);
    // The joint lies where the tutorial draws it, between the base and the block; the walls are
    // the floor and the base's two ends.
    const auto range = [this](const char* item) {
        MGTreeItemBase* group = TutorialModels::FindItem(driver, QString::fromUtf8(item));
        if (group == nullptr)
            return std::vector<double>{};
        const QVariantMap& map = group->GetProperties();
        std::vector<double> box;
        for (const char* key : {"RangeXmin", "RangeYmin", "RangeXmax", "RangeYmax"})
            box.push_back(std::round(map.value(key).toDouble() * 1e6) / 1e6); // stored as floats
        return box;
    };
    EXPECT_EQ(range("节理1"), (std::vector<double>{-0.05, 0.1, 1.05, 0.1}));
    EXPECT_EQ(range("固定线1"), (std::vector<double>{-0.05, 0.0, 1.05, 0.1}));
    // The free group carries the gravity and the joint.
    MGTreeItemBase* free = TutorialModels::FindItem(driver, QStringLiteral("圆盘自由组1"));
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(free->GetProperties().value("BCIdVec").value<std::vector<int>>().size(), 1u);
    EXPECT_EQ(free->GetProperties().value("JointGroupIdVec").value<std::vector<int>>().size(), 1u);
    EXPECT_TRUE(QFileInfo(task).isFile()) << task.toStdString();
}

TEST_F(TutorialModelsTest, TheCompressionTestBuildsRunsAndItsStressStrainCurvePeaksAndDrops)
{
    ASSERT_TRUE(dir.isValid());
    const QString task = dir.filePath(QStringLiteral("compression.Sol2"));
    Walk(TutorialModels::CompressionSteps(task));
    // Each plate its own group, moving straight towards the other at the tutorial's speed.
    for (const auto& [name, direction] : {std::pair{"可动线1", 1.0}, std::pair{"可动线2", -1.0}})
    {
        SCOPED_TRACE(name);
        MGTreeItemBase* plate = TutorialModels::FindItem(driver, QString::fromUtf8(name));
        ASSERT_NE(plate, nullptr);
        const QVariantMap& map = plate->GetProperties();
        EXPECT_EQ(map.value("MoveMode").toInt(), 1);
        EXPECT_GE(map.value("MatId").toInt(), 0);
        // Speed, direction x, direction y, then the other modes' values.
        EXPECT_EQ(map.value("ModeParameter").value<QList<double>>().mid(0, 3),
                  (QList<double>{TutorialModels::kPlateSpeed, 0.0, direction}));
    }
    // The top plate lies on the packed disks' top, which the disk group's panel shows ("颗粒范围" Y).
    MGTreeItemBase* disks = TutorialModels::FindItem(driver, QStringLiteral("圆盘材料组1"));
    ASSERT_NE(disks, nullptr);
    EXPECT_EQ(QString::number(disks->GetProperties().value("RangeYmax").toDouble(), 'g', 6),
              QString::number(TutorialModels::kSpecimenTop, 'g', 6));
    ASSERT_TRUE(QFileInfo(task).isFile()) << task.toStdString();

    std::string error;
    const QString process = RunSolverProgram(task, error);
    ASSERT_FALSE(process.isEmpty()) << error;

    // "选择圆盘" → "全选"; "选择其他单元" → "可动线", "按坐标范围" above the specimen's middle (the
    // top plate); "导出全程数据" → "可动线受力数据" "正压力" and → "其他数据" "时间".
    CModelData post;
    ASSERT_TRUE(post.OpenFile(process.toStdString()));
    post.SelectAllDisks();
    // The plates come selected as the model had them: "清除已选结果" first.
    ElementSelectionParameters clear;
    clear.Mode = ElementSelectionMode::Clear;
    post.SelectElements(ElementKind::MovableLine, clear);
    ElementSelectionParameters top;
    top.Mode = ElementSelectionMode::CoordinateSpan;
    top.Span = {-1.0, TutorialModels::kSpecimenWidth + 1.0, TutorialModels::kSpecimenHeight / 2, 10.0};
    post.SelectElements(ElementKind::MovableLine, top);
    ASSERT_EQ(post.Selection().SelectedMovableLines.size(), 1u);
    const QString forces = dir.filePath(QStringLiteral("force.txt")), times = dir.filePath(QStringLiteral("time.txt"));
    ASSERT_TRUE(post.ExportMovableLineHistoryForceData(0, forces.toStdString()));
    ASSERT_TRUE(post.ExportOtherHistoryData(0, times.toStdString()));
    const std::vector<double> force = Column(forces), time = Column(times);

    // A frame every save interval from step 0 to the end, lines in step.
    const int frames =
        static_cast<int>(std::lround(TutorialModels::kCompressionEndTime / TutorialModels::kCompressionTimeStep)) /
            TutorialModels::kCompressionSaveInterval +
        1;
    ASSERT_EQ(static_cast<int>(force.size()), frames);
    ASSERT_EQ(time.size(), force.size());
    EXPECT_NEAR(time.back(), TutorialModels::kCompressionEndTime, 1e-9);
    // σ = F / width against ε = 2·v·t / height: it rises from nothing to a peak inside the run, and
    // the specimen fails after it (the stress at the end well below the peak).
    const auto peak =
        std::max_element(force.begin(), force.end(), [](double a, double b) { return std::abs(a) < std::abs(b); });
    const double peakStress = std::abs(*peak) / TutorialModels::kSpecimenWidth;
    const double lastStress = std::abs(force.back()) / TutorialModels::kSpecimenWidth;
    const auto peakFrame = peak - force.begin();
    std::string curve; // σ (MPa) frame by frame, for the messages
    for (const double f : force)
        curve += std::to_string(std::abs(f) / TutorialModels::kSpecimenWidth / 1e6) + " ";
    SCOPED_TRACE("stress (MPa) by frame: " + curve);
    EXPECT_GT(peakFrame, 1) << "the curve starts at its peak";
    for (auto k = 1; k <= peakFrame; ++k)
        EXPECT_GE(std::abs(force[static_cast<std::size_t>(k)]), 0.98 * std::abs(force[static_cast<std::size_t>(k - 1)]))
            << "the stress falls before its peak at frame " << k;
    EXPECT_LT(peakFrame, frames - 3) << "the curve does not peak within the run";
    EXPECT_GT(peakStress, 0.0);
    EXPECT_LT(lastStress, 0.5 * peakStress) << "the stress does not drop after the peak: " << peakStress
                                            << " Pa at frame " << peakFrame << ", " << lastStress << " Pa at the end";
}

TEST_F(TutorialModelsTest, TheWedgeBetweenTwoCrossingJointsSlidesDownTheOneThatFreesIt)
{
    ASSERT_TRUE(dir.isValid());
    const QString task = dir.filePath(QStringLiteral("wedge.Sol2"));
    Walk(TutorialModels::WedgeSteps(task));
    const CPreModel& model = *project.GetModel();
    EXPECT_EQ(model.GetDiskStore().GetDiskCount(), TutorialModels::kWedgeBoxDisks);
    // The rock's free group holds the constraint; the whole packing's the gravity and both joints.
    MGTreeItemBase* rock = TutorialModels::FindItem(driver, QStringLiteral("圆盘自由组1"));
    MGTreeItemBase* all = TutorialModels::FindItem(driver, QStringLiteral("圆盘自由组2"));
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(rock->GetProperties().value("BCIdVec").value<std::vector<int>>().size(), 1u);
    EXPECT_EQ(all->GetProperties().value("BCIdVec").value<std::vector<int>>().size(), 1u);
    EXPECT_EQ(all->GetProperties().value("JointGroupIdVec").value<std::vector<int>>().size(), 2u);
    ASSERT_TRUE(QFileInfo(task).isFile()) << task.toStdString();

    std::string error;
    const QString process = RunSolverProgram(task, error);
    ASSERT_FALSE(process.isEmpty()) << error;

    // "拾取" "鼠标拾取:" "多边形" round the wedge at the first frame; "导出全程数据" → "圆盘数据"
    // "X向位移均值" and "Y向位移均值" (the dialog's choices 23 and 24), → "其他数据" "时间".
    CModelData post;
    ASSERT_TRUE(post.OpenFile(process.toStdString()));
    std::vector<double> edges;
    const double* v = TutorialModels::kWedgeOutline;
    for (int k = 0; k < 4; ++k)
        edges.insert(edges.end(), {v[2 * k], v[2 * k + 1], v[(2 * k + 2) % 8], v[(2 * k + 3) % 8]});
    post.SelectDisksInPolygon(edges, true);
    const std::size_t wedge = post.Selection().SelectedDisks.size();
    // Above the 30° joint and left of the −60° one: 161 of the 450 disks, the others the rock's.
    constexpr std::size_t kWedgeDisks = 161;
    EXPECT_EQ(wedge, kWedgeDisks);
    const int rockGroup = dynamic_cast<MGDiskGroupTreeItem&>(*rock).GetGroupId();
    EXPECT_EQ(model.GetDiskStore().GetDisksOfFreeGroup(rockGroup).size(),
              static_cast<std::size_t>(TutorialModels::kWedgeBoxDisks) - kWedgeDisks);
    const QString xs = dir.filePath(QStringLiteral("x.txt")), ys = dir.filePath(QStringLiteral("y.txt")),
                  times = dir.filePath(QStringLiteral("time.txt"));
    ASSERT_TRUE(post.ExportSelectedDiskHistoryData(23, xs.toStdString()));
    ASSERT_TRUE(post.ExportSelectedDiskHistoryData(24, ys.toStdString()));
    ASSERT_TRUE(post.ExportOtherHistoryData(0, times.toStdString()));
    const std::vector<double> x = Column(xs), y = Column(ys), time = Column(times);
    const int frames =
        static_cast<int>(std::lround(TutorialModels::kWedgeEndTime / TutorialModels::kWedgeTimeStep)) /
            TutorialModels::kWedgeSaveInterval +
        1;
    ASSERT_EQ(static_cast<int>(time.size()), frames);
    ASSERT_EQ(x.size(), time.size());
    ASSERT_EQ(y.size(), time.size());
    // Down the 30° joint, along (−cos 30°, −sin 30°): s = a·t²/2 with a = g·(sin 30° − μ·cos 30°), and
    // nothing across it.
    const double slope = M_PI / 6, expected = 9.8 * (std::sin(slope) - TutorialModels::kJointFriction * std::cos(slope));
    std::string slide; // the slide (mm) frame by frame, for the messages
    for (std::size_t k = 0; k < x.size(); ++k)
        slide += std::to_string(-1e3 * (x[k] * std::cos(slope) + y[k] * std::sin(slope))) + " ";
    SCOPED_TRACE("slide down the joint (mm) by frame: " + slide);
    const double t = time.back(), down = -(x.back() * std::cos(slope) + y.back() * std::sin(slope));
    const double across = -x.back() * std::sin(slope) + y.back() * std::cos(slope);
    EXPECT_NEAR(2 * down / (t * t), expected, 0.03 * expected);
    EXPECT_LT(std::abs(across), 0.05 * down);
}

} // namespace
