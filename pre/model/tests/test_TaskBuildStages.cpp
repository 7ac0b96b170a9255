// The stages of a task export run one at a time on the worked model: what each stage leaves for
// the next, and that the checks change nothing.
#include "TaskModelFixture.h"

#include "CPreModelContext.h"
#include "CPreTaskBuild.h"

#include <gtest/gtest.h>

namespace
{

// Members are built in the order they are declared: the model, then the worked contents put into
// it, then the build that works on its context. Reordering them would hand the later ones
// something not yet built. Disk() takes an index in the build's disk list, not a disk id.
class TaskBuildStages : public ::testing::Test
{
protected:
    CPreModel model;
    WorkedModel worked{model};
    CPreTaskBuild build{*model.GetContext()};
    const CPreDisk& Disk(int index) const { return *build.Disks()[static_cast<std::size_t>(index)]; }
};

TEST_F(TaskBuildStages, CheckIndexesTheElementsAndChangesNothing)
{
    const double densityBefore = model.GetDiskStore().GetImpl()->FindDisk(worked.disks[0])->Current.Density;
    std::string error;
    ASSERT_TRUE(build.Check(error)) << error;
    ASSERT_EQ(build.Disks().size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(build.DiskIndex(worked.disks[static_cast<std::size_t>(i)]), i);
    EXPECT_EQ(Disk(0).Current.Density, densityBefore);
}

TEST_F(TaskBuildStages, CheckRefusesAMissingMaterial)
{
    // The material goes, but the disk keeps the id that named it, and Check must notice the
    // dangling reference. The message is compared by its beginning, so what follows may vary.
    model.GetDiskMaterialStore().GetImpl()->RemoveMaterial(
        model.GetDiskStore().GetImpl()->FindDisk(worked.disks[4])->MaterialId);
    std::string error;
    EXPECT_FALSE(build.Check(error));
    EXPECT_EQ(error.rfind("圆盘的材料不存在", 0), 0u) << error;
}

TEST_F(TaskBuildStages, MaterialsThenConditionsThenContacts)
{
    // Each stage is checked before the next one runs, so a value that turns up too early fails the
    // test as surely as one that is missing. Check goes first because the later stages work on the
    // elements it indexes.
    std::string error;
    ASSERT_TRUE(build.Check(error)) << error;
    build.ApplyMaterials();
    EXPECT_EQ(Disk(0).Current.Density, 2500.0);
    EXPECT_EQ(Disk(0).Current.InitDisplacementX, 0.0) << "conditions wait for their stage";

    build.ApplyConditions();
    EXPECT_EQ(Disk(0).Current.InitDisplacementX, 0.01);
    EXPECT_EQ(Disk(4).Current.WaveVelocityX, 300.0);
    EXPECT_EQ(build.TimedDisks().at(worked.timeLoad), (std::set<int>{4, 5}));
    EXPECT_EQ(build.ListedConditions().size(), 15u);
    EXPECT_TRUE(build.ListsOf(1).diskDisk.empty()) << "contacts wait for their stage";

    build.CollectContacts();
    ASSERT_EQ(build.ListsOf(1).diskDisk.size(), 1u);
    EXPECT_EQ(build.ListsOf(1).diskDisk[0].SecondDiskId, 2);
    EXPECT_TRUE(build.ListsOf(0).diskDisk.empty()) << "a bonded pair carries no contact";
    ASSERT_EQ(build.ListsOf(6).diskDisk.size(), 1u) << "the stored contact, under the lower index";
    EXPECT_EQ(build.ListsOf(6).diskDisk[0].SecondDiskId, 7);

    build.ClearInitialVelocities();
    EXPECT_EQ(Disk(4).Current.InitVelocityX, 0.0);
}

} // namespace
