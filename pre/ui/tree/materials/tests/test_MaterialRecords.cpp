// Tests of the material items' records: the store defaults they show, the apply of every key
// into its own field, the bond's stiffness rule, custom variables, and the rebuild after a load.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "MaterialBranchFixture.h"

#include <functional>

namespace
{
// The expected values are in the form the map holds them: ints for BondType, BondCBB and BoltType,
// and for the rest the shortest number text, such as "1e+10". The LBM row equals the bar-element
// row because both kinds are records of the same store.
TEST_F(MaterialBranchTest, NewMaterialsShowTheStoreDefaults)
{
    struct Case
    {
        const KindCase& kind;
        QVariantMap expected;
    };
    const Case cases[] = {
        {kKinds[0],
         {{"Density", "2200"}, {"YoungModulus", "1e+10"}, {"FrictionalCoefficient", "0.2"},
          {"VelocityReductionIndex", "0"}, {"AntiRollingCoefficient", "0"}, {"Cohesion", "0"}}},
        {kKinds[1],
         {{"YoungModulus", "1e+10"}, {"FrictionalCoefficient", "0.2"}, {"VelocityReductionIndex", "0"},
          {"AntiRollingCoefficient", "0"}}},
        {kKinds[2],
         {{"BondType", 0}, {"BondCBB", 1}, {"YoungModulus", "1e+10"}, {"ElasticFactor", "1e+10"},
          {"PoissonRatio", "0.23"}, {"TensileStrength", "1e+06"}, {"InternalFrictionAngle", "35"},
          {"Cohesion", "1e+06"}, {"VelocityReductionIndex", "0"}}},
        {kKinds[3],
         {{"BoltType", 0}, {"Diameter", "0.018"}, {"YoungModulus", "2e+11"}, {"PoissonRatio", "0.23"},
          {"YieldStrength", "8e+08"}, {"TensileStrength", "9e+08"}, {"UltimateElongation", "0.3"},
          {"Prestress", "0"}, {"VelocityReductionIndex", "0"}}},
        {kKinds[4],
         {{"BoltType", 0}, {"Diameter", "0.018"}, {"YoungModulus", "2e+11"}, {"PoissonRatio", "0.23"},
          {"YieldStrength", "8e+08"}, {"TensileStrength", "9e+08"}, {"UltimateElongation", "0.3"},
          {"Prestress", "0"}, {"VelocityReductionIndex", "0"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.createAction);
        // Each round must log exactly one line, so the earlier rounds' messages are dropped first.
        log.clear();
        MGMaterialTreeItem* item = Create(c.kind);
        ASSERT_NE(item, nullptr);
        MGMaterialManagerTreeItem* manager = Manager(c.kind.kind);
        EXPECT_FALSE(manager->isHidden());
        EXPECT_EQ(manager->text(0), QString::fromUtf8(c.kind.managerText));
        EXPECT_EQ(manager->GetTypeName(), QString::fromUtf8(c.kind.managerType));
        EXPECT_EQ(item->GetTypeName(), QString::fromUtf8(c.kind.itemType));
        EXPECT_EQ(item->text(0), QString::fromUtf8(c.kind.base) + QStringLiteral("1"));
        EXPECT_EQ(project.GetCurrentItem(), item);
        EXPECT_EQ(dock.windowTitle(), QStringLiteral("属性窗口-") + item->text(0));
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0], QStringLiteral("已创建节点:\"") + item->text(0) + QLatin1Char('"'));

        const QVariantMap& map = item->GetProperties();
        // The bar-element store also holds the LBM material made before it.
        const Records records = c.kind.records(Model());
        ASSERT_FALSE(records.empty());
        // Relies on the store listing the newest record last. In the LBM round the shared store
        // already holds the bar-element record under id 0, so the item must carry id 1, not the
        // first id in the list.
        EXPECT_EQ(map.value("MatId"), QVariant(records.back().first));
        EXPECT_EQ(records.back().second, item->text(0).toStdString());
        // Walks the expected keys, so a key the map has beyond them is not reported here.
        for (auto it = c.expected.constBegin(); it != c.expected.constEnd(); ++it)
            EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(map.value("UseCustomVariable"), QVariant(false));
        EXPECT_EQ(map.value("CustomVariable"), QVariant(QStringList()));
    }
    EXPECT_EQ(Manager(EMaterialKind::Disk)->child(0)->data(0, Qt::DisplayRole).toString(), QStringLiteral("颗粒材料1"));
    // Ids start at 0, so 0 is a real material and cannot stand for "none".
    EXPECT_EQ(dynamic_cast<MGMaterialTreeItem*>(Manager(EMaterialKind::Disk)->child(0))->GetMatId(), 0);
}

// Each field is read straight from the record through a member pointer. That makes the check
// independent of the names of the store's setters, which do not match the fields they write.
TEST_F(MaterialBranchTest, ApplyWritesEachKeyIntoItsOwnField)
{
    using Field = std::function<double(CPreModel&, int)>;
    struct Case
    {
        const KindCase& kind;
        std::vector<std::pair<const char*, Field>> fields;
    };
    const auto disk = [](auto field) { return Field([field](CPreModel& m, int id) { return m.GetDiskMaterialStore().GetMaterial(id)->*field; }); };
    const auto line = [](auto field) { return Field([field](CPreModel& m, int id) { return m.GetLineMaterialStore().GetMaterial(id)->*field; }); };
    // The bond and bar-element records also have integer fields, so the value is cast to double to
    // fit the one Field type.
    const auto bond = [](auto field) { return Field([field](CPreModel& m, int id) { return static_cast<double>(m.GetBondMaterialStore().GetMaterial(id)->*field); }); };
    const auto bolt = [](auto field) { return Field([field](CPreModel& m, int id) { return static_cast<double>(m.GetBoltMaterialStore().GetMaterial(id)->*field); }); };
    using D = CPreDiskMaterial;
    using L = CPreLineMaterial;
    using B = CPreBondMaterial;
    using R = CPreBoltMaterial;
    const std::vector<std::pair<const char*, Field>> boltFields = {
        {"BoltType", bolt(&R::BoltType)}, {"Diameter", bolt(&R::Diameter)}, {"YoungModulus", bolt(&R::YoungModulus)},
        {"PoissonRatio", bolt(&R::PoissonRatio)}, {"YieldStrength", bolt(&R::YieldStrength)},
        {"TensileStrength", bolt(&R::TensileStrength)}, {"UltimateElongation", bolt(&R::UltimateElongation)},
        {"Prestress", bolt(&R::Prestress)}, {"VelocityReductionIndex", bolt(&R::VelocityReductionIndex)}};
    // The bond row leaves out BondType, YoungModulus and ElasticFactor: the last two share the one
    // Stiffness field and the type picks between them, which
    // BondTypeChoosesWhichStiffnessIsWritten covers.
    const Case cases[] = {
        {kKinds[0],
         {{"Density", disk(&D::Density)}, {"YoungModulus", disk(&D::YoungModulus)},
          {"FrictionalCoefficient", disk(&D::FrictionalCoefficient)},
          {"VelocityReductionIndex", disk(&D::VelocityReductionIndex)},
          {"AntiRollingCoefficient", disk(&D::AntiRollingCoefficient)}, {"Cohesion", disk(&D::Cohesion)}}},
        {kKinds[1],
         {{"YoungModulus", line(&L::YoungModulus)}, {"FrictionalCoefficient", line(&L::FrictionalCoefficient)},
          {"VelocityReductionIndex", line(&L::VelocityReductionIndex)},
          {"AntiRollingCoefficient", line(&L::AntiRollingCoefficient)}}},
        {kKinds[2],
         {{"BondCBB", bond(&B::BondCBB)}, {"PoissonRatio", bond(&B::PoissonRatio)},
          {"TensileStrength", bond(&B::TensileStrength)}, {"InternalFrictionAngle", bond(&B::InternalFrictionAngle)},
          {"Cohesion", bond(&B::Cohesion)}, {"VelocityReductionIndex", bond(&B::VelocityReductionIndex)}}},
        {kKinds[3], boltFields},
        {kKinds[4], boltFields},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind.createAction);
        MGMaterialTreeItem* item = Create(c.kind);
        ASSERT_NE(item, nullptr);
        // Distinct values (0 for the ints, which are 0 or 1), and then the same by name in the record.
        QVariantMap& map = item->GetProperties();
        // Steps of 1.5 give every number key its own value, so two swapped writes show up. The
        // disk's six keys get 101.5, 103, 104.5, 106, 107.5 and 109.
        double value = 100.0;
        for (const auto& [key, field] : c.fields)
        {
            // The type comes from the value already in the map, so an integer key stays an int. It
            // is flipped between 0 and 1: BondCBB goes from its default 1 to 0, BoltType from 0 to
            // 1.
            const bool isInt = map.value(key).typeId() == QMetaType::Int;
            map.insert(key, isInt ? QVariant(1 - map.value(key).toInt()) : QVariant(QString::number(value += 1.5)));
        }
        item->ApplyProperties();
        // All keys are applied at once and checked afterwards, so a write that spills into another
        // key's field is caught too.
        for (const auto& [key, field] : c.fields)
            EXPECT_EQ(field(Model(), item->GetMatId()), MaterialNumber(map.value(key))) << key;

        // Unreadable texts count as 0; the map text is read exactly, beyond six digits.
        const char* first = c.fields.back().first;
        // The key used here is the last of the row: Cohesion for the disk, AntiRollingCoefficient
        // for the line, VelocityReductionIndex for the others. Its field held a non-zero number
        // before, so reading 0 proves that the text was written as 0 and not skipped.
        map.insert(first, QStringLiteral("abc"));
        item->ApplyProperties();
        EXPECT_EQ(c.fields.back().second(Model(), item->GetMatId()), 0.0);
        // A conversion limited to six digits would store 0.123457 and fail the exact comparison.
        map.insert(first, QStringLiteral("0.12345678901234"));
        item->ApplyProperties();
        EXPECT_EQ(c.fields.back().second(Model(), item->GetMatId()), 0.12345678901234);
    }
}

TEST_F(MaterialBranchTest, BondTypeChoosesWhichStiffnessIsWritten)
{
    MGMaterialTreeItem* item = Create(kKinds[2]);
    ASSERT_NE(item, nullptr);
    QVariantMap& map = item->GetProperties();
    // Looks the record up on every call, so the value is the one stored after the latest apply.
    const auto stiffness = [&] { return Model().GetBondMaterialStore().GetMaterial(item->GetMatId())->Stiffness; };
    const auto type = [&] { return Model().GetBondMaterialStore().GetMaterial(item->GetMatId())->BondType; };
    struct Case
    {
        int bondType;
        int storedType;
        double expected;
    };
    // Both stiffness texts are in the map each time, so BondType alone decides: 0 stores
    // YoungModulus, 3e9, and 1 stores ElasticFactor, 7.5. The third case goes back to 0 to show
    // that the choice is made anew on each apply.
    for (const Case& c : {Case{0, 0, 3e9}, Case{1, 1, 7.5}, Case{0, 0, 3e9}})
    {
        map.insert("BondType", c.bondType);
        map.insert("YoungModulus", QStringLiteral("3e9"));
        map.insert("ElasticFactor", QStringLiteral("7.5"));
        item->ApplyProperties();
        EXPECT_EQ(type(), c.storedType);
        EXPECT_EQ(stiffness(), c.expected) << c.bondType;
    }
}

TEST_F(MaterialBranchTest, CustomVariablesFollowTheSwitch)
{
    MGMaterialTreeItem* item = Create(kKinds[0]);
    ASSERT_NE(item, nullptr);
    QVariantMap& map = item->GetProperties();
    // Returns a copy of the record's map, as the lambda's return type drops the reference.
    const auto variables = [&] { return Model().GetDiskMaterialStore().GetMaterial(item->GetMatId())->CustomVariables; };
    struct Case
    {
        bool use;
        QStringList entries;
        std::map<std::string, double> expected;
    };
    // The rows run in order on one record. In the first, "b" has no value and is dropped. In the
    // second, the later "a" replaces 1 with 2.5 and the unreadable "x" becomes 0. The third
    // switches the variables off, which must clear the two left by the second even though the list
    // has entries.
    const Case cases[] = {
        {true, {"a", "1", "b"}, {{"a", 1.0}}},
        {true, {"a", "1", "c", "x", "a", "2.5"}, {{"a", 2.5}, {"c", 0.0}}},
        {false, {"a", "1", "b", "2"}, {}},
        {true, {}, {}},
    };
    for (const Case& c : cases)
    {
        map.insert("UseCustomVariable", c.use);
        map.insert("CustomVariable", c.entries);
        item->ApplyProperties();
        EXPECT_EQ(variables(), c.expected) << c.entries.join(',').toStdString();
    }
}

// Builds a second model by hand, saves it and loads it into the project, then checks that the
// items are rebuilt with the ids, names and values of their records.
TEST_F(MaterialBranchTest, ReloadRebuildsEveryKindFromItsStore)
{
    CPreModel source;
    source.GetDiskMaterialStore().AddMaterial("A");
    source.GetLineMaterialStore().AddMaterial("A");
    source.GetBondMaterialStore().AddMaterial("A");
    source.GetBoltMaterialStore().AddMaterial("A");
    // Adds ids 1 to 3 so that removing 1 and 2 leaves a gap: "A" under 0 and "B" under 3. Child 1
    // must then carry id 3, which fails if a rebuild takes the child's position for the id.
    for (int id = 1; id <= 3; ++id)
    {
        const std::string name = id == 3 ? "B" : "gone";
        source.GetDiskMaterialStore().AddMaterial(name);
        source.GetLineMaterialStore().AddMaterial(name);
        source.GetBondMaterialStore().AddMaterial(name);
        source.GetBoltMaterialStore().AddMaterial(name);
    }
    for (int id : {1, 2})
    {
        source.GetDiskMaterialStore().RemoveMaterial(id);
        source.GetLineMaterialStore().RemoveMaterial(id);
        source.GetBondMaterialStore().RemoveMaterial(id);
        source.GetBoltMaterialStore().RemoveMaterial(id);
    }
    source.GetDiskMaterialStore().SetCustomVariables(3, {{"k", 2.5}, {"m", 0.1}});
    // More digits than a six-digit text can hold, where it would become 2650.12. The checks at the
    // end need the exact double.
    source.GetDiskMaterialStore().SetDensity(3, 2650.123456789);
    source.GetBondMaterialStore().SetBondType(0, 1);
    source.GetBondMaterialStore().SetYoungModulus(0, 4.25);

    // Materials of every kind, LBM included, before the load.
    for (const KindCase& kind : kKinds)
        Create(kind);
    // The reset comes before the load and already removes the LBM manager.
    project.GetRootItem()->ResetModel();
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());
    ASSERT_TRUE(LoadFrom(source));

    // LBM is left out because the load brings no LBM manager: the records of the shared store come
    // back under the bar-element manager.
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(kKinds[k].createAction);
        MGMaterialManagerTreeItem* manager = Manager(kKinds[k].kind);
        EXPECT_FALSE(manager->isHidden());
        ASSERT_EQ(ChildTexts(manager), QStringList({"A", "B"}));
        EXPECT_EQ(manager->GetChildNode(0)->GetProperties().value("MatId"), QVariant(0));
        EXPECT_EQ(manager->GetChildNode(1)->GetProperties().value("MatId"), QVariant(3));
        EXPECT_EQ(Names(kKinds[k].records(Model())), QStringList({"A", "B"}));
    }
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());

    // The record's custom variables and full precision reach the map, and survive an apply.
    MGTreeItemBase* b = Manager(EMaterialKind::Disk)->GetChildNode(1);
    EXPECT_EQ(b->GetProperties().value("UseCustomVariable"), QVariant(true));
    // The order comes from std::map, which sorts by name. The numbers are in shortest form, so 0.1
    // stays "0.1".
    EXPECT_EQ(b->GetProperties().value("CustomVariable"), QVariant(QStringList({"k", "2.5", "m", "0.1"})));
    EXPECT_EQ(b->GetProperties().value("Density"), QVariant(QStringLiteral("2650.123456789")));
    EXPECT_EQ(Manager(EMaterialKind::Disk)->GetChildNode(0)->GetProperties().value("UseCustomVariable"), QVariant(false));
    // Sends the map's texts back into the record without any edit, as a panel save would. The
    // exact comparisons below show that the round trip through text loses nothing.
    b->ApplyProperties();
    const CPreDiskMaterial* record = Model().GetDiskMaterialStore().GetMaterial(3);
    EXPECT_EQ(record->CustomVariables, (std::map<std::string, double>{{"k", 2.5}, {"m", 0.1}}));
    EXPECT_EQ(record->Density, 2650.123456789);
    // A flexible bond shows its stiffness under both keys.
    const QVariantMap& bond = Manager(EMaterialKind::Bond)->GetChildNode(0)->GetProperties();
    EXPECT_EQ(bond.value("BondType"), QVariant(1));
    EXPECT_EQ(bond.value("YoungModulus"), QVariant(QStringLiteral("4.25")));
    EXPECT_EQ(bond.value("ElasticFactor"), QVariant(QStringLiteral("4.25")));

    // Deleting a rebuilt bar-element item removes only its own record.
    prompt.QueueAnswer(true);
    // Child 0 is "A" with id 0. "B" must still be found under its old id 3, as a delete does not
    // renumber the rest.
    Choose(Manager(EMaterialKind::Bolt)->GetChildNode(0), QStringLiteral("删除"));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"B"}));
    EXPECT_TRUE(Model().GetBoltMaterialStore().HasMaterial(3));
}

// The old items are still in the tree when the records are replaced. The first disk item has id 0,
// and so has the loaded "甲"; if replacing the item also removed its record by id, the loaded one
// would be lost. "乙" is exposed in the same way to the old LBM item.
TEST_F(MaterialBranchTest, LoadWithoutResetReplacesItemsWithoutTouchingTheLoadedRecords)
{
    CPreModel source;
    source.GetDiskMaterialStore().AddMaterial("甲");
    source.GetBoltMaterialStore().AddMaterial("乙");
    Create(kKinds[0]);
    Create(kKinds[0]);
    Create(kKinds[4]); // an LBM record under id 0 of the bar-element store
    ASSERT_TRUE(LoadFrom(source));
    EXPECT_EQ(ChildTexts(Manager(EMaterialKind::Disk)), QStringList({"甲"}));
    EXPECT_EQ(ChildTexts(Manager(EMaterialKind::Bolt)), QStringList({"乙"}));
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());
    // The tree alone could look right while the store is empty, so the records are checked
    // separately.
    EXPECT_EQ(Names(Model().GetDiskMaterialStore().ListMaterials()), QStringList({"甲"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"乙"}));
}
} // namespace
