// A worked model for the task export tests: two disk material groups, two free groups carrying
// conditions of types 0 to 14, a joint, a bond, a crack, lines of both kinds, a bolt, an old
// bolt and stored contacts; and the values a correct task carries for it.
#pragma once

#include "TaskDecoder.h"

#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct WorkedModel
{
    explicit WorkedModel(CPreModel& model)
    {
        const Materials materials = AddMaterials(model);
        const LineGroups lines = AddLinesAndBolts(model, materials);
        AddDisksBondAndCrack(model, materials);
        AddFreeGroups(model, AddConditions(model, lines));
        AddStoredContacts(model);
    }

    // The values a correct task carries for this model.
    void Check(const DecodedTask& t) const
    {
        ASSERT_TRUE(t.ok) << t.error;
        EXPECT_EQ(t.solverVersion, "KELMORATH.2D-Solver V1.1");
        ASSERT_EQ(t.disks.size(), 8u);
        for (int i = 0; i < 8; ++i)
        {
            const DecodedDisk& d = t.disks[static_cast<std::size_t>(i)];
            EXPECT_EQ(d.selected, 1);
            EXPECT_EQ(d.group, i < 4 ? rockGroup : softGroup);
            EXPECT_DOUBLE_EQ(d.values[3], i < 4 ? 2500.0 : 1800.0);
            EXPECT_EQ(d.custom, i < 4 ? std::vector<double>({1.5, 2.5}) : std::vector<double>{});
        }
        // Group A: displacement, a quarter of the point load, gravity, and the constant load plus
        // one distributed-load bin each: F = ((b - 0.5) h (q1 - q0) / L + q0) h, h = 1.
        for (int i = 0; i < 4; ++i)
        {
            const auto& v = t.disks[static_cast<std::size_t>(i)].values;
            EXPECT_DOUBLE_EQ(v[14], 0.01);
            EXPECT_DOUBLE_EQ(v[15], 0.02);
            EXPECT_DOUBLE_EQ(v[16], 1.0);
            EXPECT_DOUBLE_EQ(v[17], 2.0);
            EXPECT_DOUBLE_EQ(v[12], 0.0);
            EXPECT_DOUBLE_EQ(v[13], -5.0);
            EXPECT_NEAR(v[27], 0.0, 1e-12);
            EXPECT_NEAR(v[28], -10.0 - (1.25 + 0.5 * i), 1e-12) << "disk " << i;
            // Every disk of A touches the floor it asked for.
            ASSERT_EQ(t.disks[static_cast<std::size_t>(i)].fixedContacts.size(), 1u);
            EXPECT_EQ(t.disks[static_cast<std::size_t>(i)].fixedContacts[0].line, 0);
            EXPECT_NEAR(t.disks[static_cast<std::size_t>(i)].fixedContacts[0].distance, 0.45, 1e-12);
        }
        // Bonded 0-1 carry no contact; 1-2 and 2-3 do, under the lower index.
        EXPECT_TRUE(t.disks[0].contacts.empty());
        ASSERT_EQ(t.disks[1].contacts.size(), 1u);
        EXPECT_EQ(t.disks[1].contacts[0].other, 2);
        EXPECT_EQ(t.disks[1].contacts[0].stateCode, -1);
        EXPECT_DOUBLE_EQ(t.disks[1].contacts[0].distance, 1.0);
        ASSERT_EQ(t.disks[2].contacts.size(), 1u);
        EXPECT_EQ(t.disks[2].contacts[0].other, 3);
        // The bond: f = sqrt(r1 r2) / L = 0.5; kn = f E, ks = kn / (1 + nu).
        ASSERT_EQ(t.disks[0].bonds.size(), 1u);
        EXPECT_EQ(t.disks[0].bonds[0].other, 1);
        EXPECT_DOUBLE_EQ(t.disks[0].bonds[0].normalStiffness, 5e9);
        EXPECT_DOUBLE_EQ(t.disks[0].bonds[0].shearStiffness, 4e9);
        ASSERT_EQ(t.disks[2].cracks.size(), 1u);
        EXPECT_EQ(t.disks[2].cracks[0][0], 1.0);
        // Group B: velocity, constraints (modulus doubled), wave velocity, joint sides, no floor.
        for (int i = 4; i < 6; ++i)
        {
            const DecodedDisk& d = t.disks[static_cast<std::size_t>(i)];
            EXPECT_DOUBLE_EQ(d.values[9], 1.0);
            EXPECT_DOUBLE_EQ(d.values[10], 2.0);
            EXPECT_DOUBLE_EQ(d.values[11], 0.5);
            EXPECT_DOUBLE_EQ(d.values[19], 1.0);
            EXPECT_DOUBLE_EQ(d.values[20], 0.05);
            EXPECT_DOUBLE_EQ(d.values[21], 6e6);
            EXPECT_DOUBLE_EQ(d.values[22], 0.1);
            EXPECT_DOUBLE_EQ(d.values[23], 0.2);
            EXPECT_DOUBLE_EQ(d.values[24], 2e6);
            EXPECT_DOUBLE_EQ(d.values[25], 300.0);
            EXPECT_DOUBLE_EQ(d.values[26], 200.0);
            EXPECT_EQ(std::abs(d.jointCode), 11);
            EXPECT_NEAR(d.joint[2], 0.45, 1e-12);
            EXPECT_DOUBLE_EQ(d.joint[3], 0.4);
            EXPECT_DOUBLE_EQ(d.joint[4], 3e9);
            EXPECT_TRUE(d.fixedContacts.empty()) << "a floor only group A asked for";
            ASSERT_EQ(d.movableContacts.size(), 1u);
            EXPECT_NEAR(d.movableContacts[0].distance, 0.4, 1e-12);
        }
        EXPECT_EQ(t.disks[4].jointCode, -t.disks[5].jointCode);
        ASSERT_EQ(t.disks[4].contacts.size(), 1u);
        EXPECT_EQ(t.disks[4].contacts[0].jointFlag, 1);
        EXPECT_NEAR(t.disks[4].contacts[0].distance, 0.9, 1e-12);
        // Stored contacts: once, under the lower index, with their state.
        ASSERT_EQ(t.disks[6].contacts.size(), 1u);
        EXPECT_EQ(t.disks[6].contacts[0].other, 7);
        EXPECT_DOUBLE_EQ(t.disks[6].contacts[0].state[0], 0.125);
        EXPECT_TRUE(t.disks[7].contacts.empty());
        ASSERT_EQ(t.disks[6].fixedContacts.size(), 1u);
        EXPECT_DOUBLE_EQ(t.disks[6].fixedContacts[0].distance, 0.3);
        // Lines carry their direction in slots 11 and 12.
        ASSERT_EQ(t.fixedLines.size(), 1u);
        EXPECT_DOUBLE_EQ(t.fixedLines[0].values[8], 13.0);
        EXPECT_DOUBLE_EQ(t.fixedLines[0].values[9], 0.0);
        EXPECT_DOUBLE_EQ(t.fixedLines[0].values[10], 2e9);
        ASSERT_EQ(t.movableLines.size(), 1u);
        EXPECT_DOUBLE_EQ(t.movableLines[0].values[8], 3.0);
        EXPECT_EQ(t.boltCount, 1);
        EXPECT_EQ(t.oldBoltCount, 1);
        ASSERT_EQ(t.timeLoads.size(), 1u);
        EXPECT_EQ(t.timeLoads[0].disks, (std::vector<int>{4, 5}));
        EXPECT_EQ(t.timeLoads[0].pairs, 2);
        EXPECT_DOUBLE_EQ(t.timeLoads[0].dy, -1.0);
        ASSERT_EQ(t.timeVelocities.size(), 1u);
        EXPECT_EQ(t.timeVelocities[0].numbers, (std::vector<double>{0.0, 1.0, 2.0, 3.0}));
        // Nested block: used materials only; the listed conditions of types 4 and above.
        EXPECT_EQ(t.materialCounts, (std::array<int, 4>{2, 1, 1, 1}));
        EXPECT_EQ(t.conditionTypes, (std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
        ASSERT_EQ(t.materialGroups.size(), 2u);
        EXPECT_EQ(t.materialGroups[0].material, 0);
        EXPECT_EQ(t.materialGroups[1].material, 1);
        EXPECT_EQ(t.materialGroups[1].members, (std::vector<int>{4, 5, 6, 7}));
        ASSERT_EQ(t.freeGroups.size(), 2u);
        ASSERT_EQ(t.bondGroups.size(), 1u);
        EXPECT_EQ(t.bondGroups[0].members, (std::vector<int>{0, 1}));
    }

    std::vector<int> disks;
    int rockGroup = 0, softGroup = 0, bondMaterial = 0, timeLoad = 0;
    bool storedContact = false;

private:
    struct Materials
    {
        int rock, soft, steel, bolt;
    };
    struct LineGroups
    {
        int floor, piston, joint;
    };
    // The condition ids listed by free groups A and B.
    struct GroupConditions
    {
        std::vector<int> a, b;
    };

    // Disk materials (one unused), a line material, the bond material and a bolt material.
    Materials AddMaterials(CPreModel& model)
    {
        auto& diskMaterials = *model.GetDiskMaterialStore().GetImpl();
        const int rock = diskMaterials.AddMaterial("rock");
        diskMaterials.Find(rock)->Density = 2500;
        diskMaterials.Find(rock)->YoungModulus = 5e10;
        diskMaterials.Find(rock)->CustomVariables = {{"b", 2.5}, {"a", 1.5}};
        diskMaterials.AddMaterial("unused");
        const int soft = diskMaterials.AddMaterial("soft");
        diskMaterials.Find(soft)->Density = 1800;
        auto& lineMaterials = *model.GetLineMaterialStore().GetImpl();
        const int steel = lineMaterials.AddMaterial("steel");
        lineMaterials.Find(steel)->YoungModulus = 2e9;
        lineMaterials.Find(steel)->FrictionalCoefficient = 0.3;
        auto& bondMaterials = *model.GetBondMaterialStore().GetImpl();
        bondMaterial = bondMaterials.AddMaterial("cement");
        bondMaterials.Find(bondMaterial)->BondType = 0;
        bondMaterials.Find(bondMaterial)->Stiffness = 1e10;
        bondMaterials.Find(bondMaterial)->PoissonRatio = 0.25;
        auto& boltMaterials = *model.GetBoltMaterialStore().GetImpl();
        return {rock, soft, steel, boltMaterials.AddMaterial("bolt")};
    }

    // The floor, the piston, the joint, a bolt and an old bolt.
    static LineGroups AddLinesAndBolts(CPreModel& model, const Materials& m)
    {
        auto& fixed = *model.GetFixedLineStore().GetImpl();
        const int floor = fixed.GetOrAddGroup("floor");
        fixed.AddToGroup(-1.0, 0.0, 12.0, 0.0, floor);
        fixed.SetGroupMaterial(floor, m.steel);
        auto& movable = *model.GetMovableLineStore().GetImpl();
        const int piston = movable.GetOrAddGroup("piston");
        movable.AddToGroup(9.0, 0.85, 12.0, 0.85, piston);
        movable.SetGroupMaterial(piston, m.steel);
        auto& joints = *model.GetJointStore().GetImpl();
        const int jointGroup = joints.GetOrAddGroup("J");
        joints.AddToGroup(10.5, -1.0, 10.5, 2.0, jointGroup);
        joints.SetGroupProperties(jointGroup, 3e9, 0.4, 0.1);
        auto& bolts = *model.GetBoltStore().GetImpl();
        const int boltGroup = bolts.GetOrAddGroup("bolts");
        bolts.AddToGroup(20.0, 0.0, 22.0, 0.0, boltGroup);
        bolts.SetGroupMaterial(boltGroup, m.bolt);
        bolts.AppendOldBolt(CPreOldBolt{});
        return {floor, piston, jointGroup};
    }

    // Eight disks in two material groups, a bond between the first two and a crack on the third.
    void AddDisksBondAndCrack(CPreModel& model, const Materials& m)
    {
        auto& d = *model.GetDiskStore().GetImpl();
        rockGroup = d.AddMaterialGroup("rock");
        d.SetMaterialGroupMaterial(rockGroup, m.rock);
        softGroup = d.AddMaterialGroup("soft");
        d.SetMaterialGroupMaterial(softGroup, m.soft);
        for (int i = 0; i < 4; ++i)
            disks.push_back(d.AddDisk(i, 0.45, 0.5, rockGroup));
        disks.push_back(d.AddDisk(10.0, 0.45, 0.5, softGroup));
        disks.push_back(d.AddDisk(11.0, 0.45, 0.5, softGroup));
        disks.push_back(d.AddDisk(20.0, 5.0, 0.5, softGroup));
        disks.push_back(d.AddDisk(21.0, 5.0, 0.5, softGroup));

        auto& bonds = *model.GetBondStore().GetImpl();
        const int bondGroup = bonds.AddGroup("bonds");
        bonds.SetGroupMaterial(bondGroup, bondMaterial);
        bonds.AddBond(disks[0], disks[1], bondGroup);
        CPreCrack crack;
        crack.Type = CPreCrack::kShear;
        crack.X2 = 1.0;
        crack.ElementKey = disks[2];
        model.GetCrackStore().GetImpl()->Append(crack);
    }

    // One condition of each type 0 to 14 and one listed by no group; returns what each group lists.
    GroupConditions AddConditions(CPreModel& model, const LineGroups& lines)
    {
        auto& bc = model.GetBoundaryConditionStore();
        auto add = [&](int type, auto&& set) {
            auto c = CPreModel::CreateBoundaryCondition(type);
            set(*c);
            return bc.Add(std::move(c));
        };
        auto none = [](CBoundaryConditionBase&) {};
        const int clear =
            add(0, [](CBoundaryConditionBase& c) { static_cast<CBCInitDiskDiskContact&>(c).SetClearFlag(true); });
        const int onFloor = add(1, [&](CBoundaryConditionBase& c) { c.SetGroupIds({lines.floor}); });
        const int onPiston = add(2, [&](CBoundaryConditionBase& c) { c.SetGroupIds({lines.piston}); });
        const int joint = add(3, [&](CBoundaryConditionBase& c) { c.SetGroupIds({lines.joint}); });
        const int displacement = add(4, [](CBoundaryConditionBase& c) { c.SetPair(0.01, 0.02); });
        const int velocity = add(5, [](CBoundaryConditionBase& c) { c.SetTriple(1.0, 2.0, 0.5); });
        const int pointLoad = add(6, [](CBoundaryConditionBase& c) { c.SetPair(4.0, 8.0), c.SetAverage(true); });
        const int gravity = add(7, [](CBoundaryConditionBase& c) { c.SetPair(0.0, -5.0); });
        const int constant = add(8, [](CBoundaryConditionBase& c) { c.SetPair(0.0, -10.0); });
        const int distributed = add(9, [](CBoundaryConditionBase& c) {
            auto& load = static_cast<CBCConstantDistributionLoad&>(c);
            load.SetPair(1.0, 3.0);
            load.SetLoadDirection(0.0, -1.0);
            load.SetBeginLocation(-0.5, 0.45);
            load.SetEndLocation(3.5, 0.45);
        });
        const int point = add(10, [](CBoundaryConditionBase& c) { c.SetTriple(0.1, 0.2, 1e6); });
        const int directional = add(11, [](CBoundaryConditionBase& c) {
            static_cast<CBCDirectionalDisplacementConstraint&>(c).Set(0.0, 1.0, 0.05, 3e6);
        });
        timeLoad = add(12, [](CBoundaryConditionBase& c) {
            std::vector<double> table{0.0, 0.0, 1.0, 100.0};
            static_cast<CBCTimeDependentLoad&>(c).SetDirectionAndTable(0.0, -1.0, table);
        });
        const int timeVelocity = add(13, [](CBoundaryConditionBase& c) {
            std::vector<double> table{0.0, 1.0, 2.0, 3.0};
            static_cast<CBCTimeDependentVelocity&>(c).SetDirectionAndTable(1.0, 0.0, table);
        });
        const int wave = add(14, [](CBoundaryConditionBase& c) { c.SetPair(300.0, 200.0); });
        add(4, none); // listed by no group: not in the task
        return {{clear, onFloor, displacement, pointLoad, gravity, constant, distributed},
                {clear, onPiston, joint, velocity, point, directional, timeLoad, timeVelocity, wave}};
    }

    // Free group A: the rock disks; B: the two soft disks by the piston and the joint.
    void AddFreeGroups(CPreModel& model, const GroupConditions& conditions)
    {
        auto& d = *model.GetDiskStore().GetImpl();
        const int groupA = d.AddFreeGroup("A");
        d.AddDisksToFreeGroup({disks[0], disks[1], disks[2], disks[3]}, groupA);
        d.SetFreeGroupConditionIds(groupA, conditions.a);
        const int groupB = d.AddFreeGroup("B");
        d.AddDisksToFreeGroup({disks[4], disks[5]}, groupB);
        d.SetFreeGroupConditionIds(groupB, conditions.b);
    }

    // Stored contacts for the two disks outside every free group, the first given from the disk
    // with the higher id.
    void AddStoredContacts(CPreModel& model)
    {
        auto& d = *model.GetDiskStore().GetImpl();
        auto& fixed = *model.GetFixedLineStore().GetImpl();
        CPreContactStore& contacts = model.GetContactStore();
        auto dd = std::make_unique<CPreDiskDiskContact>();
        dd->FirstDiskId = disks[7], dd->FirstDisk = d.FindDisk(disks[7]);
        dd->SecondDiskId = disks[6], dd->SecondDisk = d.FindDisk(disks[6]);
        dd->StateValue1 = 0.125;
        dd->Distance = 0.99;
        storedContact = contacts.AddDiskDiskContact(std::move(dd)) != nullptr;
        auto df = std::make_unique<CPreDiskFixedLineContact>();
        df->DiskId = disks[6], df->Disk = d.FindDisk(disks[6]);
        df->LineId = fixed.GetAllElements()[0]->Id, df->Line = fixed.GetAllElements()[0];
        df->Distance = 0.3;
        contacts.AddDiskFixedLineContact(std::move(df));
    }
};
