// The tutorial's models, built through the window as docs/TUTORIAL.md tells a user to: every menu
// command, right-click entry, dialog and panel field it names must still be there and do what it
// says, and each model must export as a task.
#include "TutorialModels.h"

#include "CPreModel.h"
#include "MGProjectWidget.h"
#include "PreShellTestDriver.h"
#include "tree/MGTreeItemBase.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace
{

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

TEST_F(TutorialModelsTest, TheCompressionTestsStepsBuildTheSpecimenBetweenTwoMovingPlates)
{
    ASSERT_TRUE(dir.isValid());
    const QString task = dir.filePath(QStringLiteral("compression.Sol2"));
    Walk(TutorialModels::CompressionSteps(task));
    EXPECT_EQ(project.GetModel()->GetDiskStore().GetDiskCount(), 20 * 40);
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
    EXPECT_TRUE(QFileInfo(task).isFile()) << task.toStdString();
}

} // namespace
