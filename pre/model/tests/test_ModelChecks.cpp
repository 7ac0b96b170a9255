// The model checks: order, exact messages, the store whose observers hear them, and the count
// check of materials with per-element values.
#include "ProjectModelFixture.h"

#include <gtest/gtest.h>

namespace
{

using Log = std::vector<std::string>;

TEST(ModelChecks, AnEmptyOrWholeModelPassesSilently)
{
    CPreModel empty;
    ObservedModel observedEmpty(empty);
    EXPECT_TRUE(empty.CheckModel());
    EXPECT_TRUE(observedEmpty.log.empty());

    CPreModel full;
    PopulateModel(full, 1);
    // Observers are attached after the model is filled, so notices sent while filling it can't end
    // up in the log.
    ObservedModel observedFull(full);
    EXPECT_TRUE(full.CheckModel());
    EXPECT_TRUE(observedFull.log.empty());
}

// Makes one group in each of three stores and assigns no material to them. A group that concerns
// no element can't make the model incomplete, so nothing is reported.
TEST(ModelChecks, GroupsWithoutMembersAreSkippedEvenWithoutMaterial)
{
    CPreModel model;
    model.GetFixedLineStore().GetImpl()->GetOrAddGroup("empty");
    model.GetDiskStore().GetImpl()->AddMaterialGroup("empty disks");
    model.GetBondStore().GetImpl()->AddGroup("empty bonds");
    ObservedModel observed(model);
    EXPECT_TRUE(model.CheckModel());
    EXPECT_TRUE(observed.log.empty());
}

// A model whose groups all pass; each case then breaks one thing.
struct CheckCase
{
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a case
    // that needs a capture would not convert to it.
    void (*breakModel)(CPreModel&);
    std::string expected; // observer name and message
};

// Takes the id from the first listed pair. The list must not be empty, since front() of an empty
// vector is undefined.
int FirstGroup(const std::vector<std::pair<int, std::string>>& groups) { return groups.front().first; }

// The table is built at the first call and shared afterwards. Its entries rely on the ids and
// names that PopulateModel(model, 1) produces, such as floor1 or line material 0, so a change to
// that fixture has to be followed here.
const std::vector<CheckCase>& CheckCases()
{
    static const std::vector<CheckCase> cases{
        {"fixed-line group without material",
         [](CPreModel& m) {
             // -1 is the id that stands for no material, so the group has lines but nothing
             // assigned.
             auto& lines = *m.GetFixedLineStore().GetImpl();
             lines.SetGroupMaterial(FirstGroup(lines.ListGroups()), -1);
         },
         "fixedLines:Error -1 请为固定线组：floor1 设置材料!"},
        {"fixed-line group whose material was removed",
         [](CPreModel& m) { m.GetLineMaterialStore().RemoveMaterial(0); },
         "fixedLines:Error -1 请为固定线组：floor1 设置材料!"},
        {"movable-line group without material",
         [](CPreModel& m) {
             auto& lines = *m.GetMovableLineStore().GetImpl();
             // No material has the id 42. An id that leads nowhere is reported in the same words
             // as a missing assignment.
             lines.SetGroupMaterial(FirstGroup(lines.ListGroups()), 42);
         },
         "movableLines:Error -1 请为可动线组：piston1 设置材料!"},
        {"line material with too few per-element values",
         [](CPreModel& m) {
             CPreLineMaterial& material = *m.GetLineMaterialStore().GetImpl()->Find(0);
             // The count check applies because the mode is not 1. A single stiffness value is then
             // fewer than the lines in floor1.
             material.DistributionMode = 2;
             material.Columns[CPreLineMaterial::kStiffnessColumn] = {1.0};
         },
         "fixedLines:Error -1 steel1 内部材料数量小于固定线组：floor1 的单元数量！"},
        {"bolt group without material", [](CPreModel& m) { m.GetBoltMaterialStore().RemoveMaterial(0); },
         "bolts:Error -1 请为杆单元组：bolts1 设置材料!"},
        {"disk material group without material", [](CPreModel& m) { m.GetDiskMaterialStore().RemoveMaterial(0); },
         "disks:Error -1 请为颗粒材料组：rock1 设置材料!"},
        {"disk material one value short",
         [](CPreModel& m) { m.GetDiskMaterialStore().GetImpl()->Find(2)->Columns[1].pop_back(); },
         "disks:Error -1 per-disk1 内部材料数量小于颗粒材料组：soft1 的单元数量！"},
        {"another non-empty disk column one value short",
         [](CPreModel& m) {
             // The stiffness column keeps its four values. Three values in column 0 for four disks
             // are still one short, so the check can't stop at the stiffness column.
             m.GetDiskMaterialStore().GetImpl()->Find(2)->Columns[0] = {1.0, 2.0, 3.0};
         },
         "disks:Error -1 per-disk1 内部材料数量小于颗粒材料组：soft1 的单元数量！"},
        {"bond group without material", [](CPreModel& m) { m.GetBondMaterialStore().RemoveMaterial(0); },
         "bonds:Error -1 请为粘结单元组：bonds1 设置材料!"},
        {"bond material with an empty stiffness column and per-element values",
         [](CPreModel& m) { m.GetBondMaterialStore().GetImpl()->Find(0)->DistributionMode = 0; },
         "bonds:Error -1 cement1 内部材料数量小于粘结单元组：bonds1 的单元数量！"},
        {"fixed lines and bonds both without material: fixed lines first",
         [](CPreModel& m) {
             // Two problems exist but one message is expected: the check ends at the first
             // problem, and fixed lines come before bonds.
             m.GetLineMaterialStore().RemoveMaterial(0);
             m.GetBondMaterialStore().RemoveMaterial(0);
         },
         "fixedLines:Error -1 请为固定线组：floor1 设置材料!"},
    };
    return cases;
}

TEST(ModelChecks, TheFirstProblemGoesToTheStoreConcernedOnce)
{
    for (const CheckCase& c : CheckCases())
    {
        // Each case gets its own model, so the damage done by one can't hide or cause the failure
        // of the next.
        CPreModel model;
        PopulateModel(model, 1);
        c.breakModel(model);
        // Attached after breakModel, because removing a material or changing a group may itself
        // send notices. The log must hold exactly the one message of the check.
        ObservedModel observed(model);
        // Saving before and after the check and comparing the bytes shows that CheckModel reads
        // the model without changing it.
        const std::vector<char> before = SavedBytes(model);
        EXPECT_FALSE(model.CheckModel()) << c.what;
        EXPECT_EQ(observed.log, (Log{c.expected})) << c.what;
        EXPECT_EQ(SavedBytes(model), before) << c.what;
    }
}

TEST(ModelChecks, CountCheckBoundaries)
{
    CPreModel model;
    PopulateModel(model, 1);
    // The reference points into the store's record, so the edits below act on the model at once.
    // It stays usable because this material is not removed during the test.
    CPreDiskMaterial& material = *model.GetDiskMaterialStore().GetImpl()->Find(2);
    // The soft group holds four disks and the stiffness column four values.
    ASSERT_EQ(model.GetDiskStore().GetImpl()->GetMaterialGroupDiskCount(1), 4);
    // Exactly as many values as disks is enough: 4 values for 4 disks.
    EXPECT_TRUE(model.CheckModel());
    material.Columns[1] = {1.0, 2.0, 3.0, 4.0, 5.0};
    EXPECT_TRUE(model.CheckModel()) << "more values than members pass";
    material.Columns[1].clear();
    // An empty stiffness column counts as zero values, which is fewer than four, and not as a
    // column to be skipped.
    EXPECT_FALSE(model.CheckModel());
    material.DistributionMode = 1;
    EXPECT_TRUE(model.CheckModel()) << "one value for all: the columns are not looked at";

    // Bolt materials have no columns: a bolt group passes once its material exists.
    model.GetBoltMaterialStore().GetImpl()->Find(0)->Name = "anything";
    EXPECT_TRUE(model.CheckModel());
}

// The result comes from the return value as well as from the message, so a caller without a user
// interface still learns of the problem.
TEST(ModelChecks, AStoreWithoutObserversStillFails)
{
    CPreModel model;
    PopulateModel(model, 1);
    model.GetBondMaterialStore().RemoveMaterial(0);
    EXPECT_FALSE(model.CheckModel());
}

TEST(ModelChecks, BasicDataOutput)
{
    EXPECT_FALSE(CPreModel::HasBasicDataOutput({}));
    EXPECT_TRUE(CPreModel::HasBasicDataOutput({"BasicData", "ParticleVelocity"}));
    // Names are compared with their case, so a lower-case spelling does not count as the basic
    // output.
    EXPECT_FALSE(CPreModel::HasBasicDataOutput({"basicdata"}));
}

} // namespace
