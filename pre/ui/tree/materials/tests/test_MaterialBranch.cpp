// Tests of the materials branch of the model tree: creating, copying, renaming, deleting and
// applying materials of every kind, the delete-all questions, the rebuild after a load, the
// shared show/hide operations and the teardown of a project holding materials.
#include "PreShellTestDriver.h"

#include "CDataStream.h"
#include "CPreModel.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGMaterialTreeItem.h"
#include "MGProjectWidget.h"
#include "frame/MGDock.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "tree/MGModelTreeItem.h"
#include "tree/top/MGGeoManagerTreeItem.h"
#include "tree/top/MGMaterialTopTreeItem.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace
{
using Records = std::vector<std::pair<int, std::string>>;

// Every kind as the user meets it, with an independent look at its store.
struct KindCase
{
    EMaterialKind kind;
    const char* createAction;
    const char* managerText;
    const char* managerType;
    const char* itemType;
    const char* base;
    Records (*records)(CPreModel& model);
};

const KindCase kKinds[] = {
    {EMaterialKind::Disk, "创建颗粒材料", "颗粒材料分组", "圆盘材料分组", "圆盘材料", "颗粒材料",
     [](CPreModel& m) { return m.GetDiskMaterialStore().ListMaterials(); }},
    {EMaterialKind::Line, "创建线材料", "线材料分组", "线材料分组", "线材料", "线材料",
     [](CPreModel& m) { return m.GetLineMaterialStore().ListMaterials(); }},
    {EMaterialKind::Bond, "创建粘结材料", "粘结材料分组", "粘结材料分组", "粘结材料", "粘结材料",
     [](CPreModel& m) { return m.GetBondMaterialStore().ListMaterials(); }},
    {EMaterialKind::Bolt, "创建杆单元材料", "杆单元材料分组", "锚杆材料分组", "锚杆材料", "杆单元材料",
     [](CPreModel& m) { return m.GetBoltMaterialStore().ListMaterials(); }},
    {EMaterialKind::LBM, "创建LBM流体材料", "LBM材料分组", "LBM材料分组", "LBM材料", "LBM材料",
     [](CPreModel& m) { return m.GetBoltMaterialStore().ListMaterials(); }},
};

// A recording view that also remembers whether each drawable was last shown or hidden.
class CShowRecordingView : public CRecordingView
{
public:
    void UpdateRenderObject(QVariantMap& properties) override
    {
        CRecordingView::UpdateRenderObject(properties);
        shown[properties.value(QStringLiteral("RenderId")).toInt()] = properties.value(QStringLiteral("GeoShow")).toBool();
    }
    std::map<int, bool> shown;
};

// Opens the node's context menu and chooses the entry of that text from inside the menu's exec,
// as a click would.
void Choose(MGTreeItemBase* node, const QString& text)
{
    QTimer::singleShot(0, [text] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            {
                for (QAction* action : menu->actions())
                    if (action->text() == text)
                        action->trigger();
                menu->close();
            }
    });
    node->ShowContextMenu(QPoint(10, 10));
}

// The entries of the node's context menu ("|" for a separator), read while it is open.
QStringList MenuTexts(MGTreeItemBase* node)
{
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && menu->isVisible())
            {
                for (QAction* action : menu->actions())
                    texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
                menu->close();
            }
    });
    node->ShowContextMenu(QPoint(10, 10));
    return texts;
}

QStringList ChildTexts(const QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}

QStringList Names(const Records& records)
{
    QStringList names;
    for (const auto& record : records)
        names << QString::fromStdString(record.second);
    return names;
}

class MaterialBranchTest : public ::testing::Test
{
protected:
    MaterialBranchTest()
    {
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
        QObject::connect(&project, &MGProjectWidget::SendMessage, [this](const QString& line) { log << line; });
        top = project.GetRootItem()->GetMaterialTop();
    }
    ~MaterialBranchTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CPreModel& Model() { return *project.GetModel(); }
    void Trigger(const char* text)
    {
        QAction* action = project.GetActionMap().value(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
    }
    MGMaterialManagerTreeItem* Manager(EMaterialKind kind)
    {
        switch (kind)
        {
        case EMaterialKind::Disk:
            return top->GetDiskMaterialManager();
        case EMaterialKind::Line:
            return top->GetLineMaterialManager();
        case EMaterialKind::Bond:
            return top->GetBondMaterialManager();
        case EMaterialKind::Bolt:
            return top->GetBoltMaterialManager();
        case EMaterialKind::LBM:
            return top->GetLBMManagers().value(0);
        }
        return nullptr;
    }
    MGMaterialTreeItem* Create(const KindCase& kind)
    {
        Trigger(kind.createAction);
        MGMaterialManagerTreeItem* manager = Manager(kind.kind);
        return manager != nullptr && manager->childCount() > 0
                   ? dynamic_cast<MGMaterialTreeItem*>(manager->child(manager->childCount() - 1))
                   : nullptr;
    }
    // Loads a project's model part written from another model.
    bool LoadFrom(const CPreModel& source)
    {
        CDataStream stream;
        source.Save(stream);
        stream.SetPosition(0);
        return Model().Load(stream);
    }

    QApplication& app = PreShellApp(); // before any widget member
    CScriptedPrompt prompt;
    CScriptedDialogRunner dialogs;
    CShowRecordingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    MGProjectWidget project;
    QStringList log;
    MGMaterialTopTreeItem* top = nullptr;
};

TEST_F(MaterialBranchTest, TopNodeStartsEmptyAndOwnsTheCreateActions)
{
    EXPECT_EQ(top->text(0), QStringLiteral("材料属性"));
    EXPECT_EQ(top->GetTypeName(), QStringLiteral("Default"));
    EXPECT_EQ(project.GetRootItem()->child(1), top);
    EXPECT_EQ(ChildTexts(top), QStringList({"颗粒材料分组", "线材料分组", "粘结材料分组", "杆单元材料分组"}));
    for (int i = 0; i < top->childCount(); ++i)
        EXPECT_TRUE(top->child(i)->isHidden()) << i;
    const QMap<QString, QAction*> actions = top->GetActionMap();
    EXPECT_EQ(actions.keys(), QStringList({"创建LBM流体材料", "创建杆单元材料", "创建粘结材料", "创建线材料", "创建颗粒材料"}));
    for (QAction* action : actions)
        EXPECT_EQ(action->toolTip(), action->text());
    for (const KindCase& kind : kKinds)
        EXPECT_EQ(project.GetActionMap().value(QString::fromUtf8(kind.createAction)),
                  actions.value(QString::fromUtf8(kind.createAction)));
}

TEST_F(MaterialBranchTest, MenusOfferTheEntriesOfEachNode)
{
    EXPECT_EQ(MenuTexts(top), QStringList({"创建颗粒材料", "创建粘结材料", "创建线材料", "创建杆单元材料", "|", "删除所有材料"}));
    const QStringList tail = {"|", "删除所有材料", "|", "属性", "|", "展开", "收起"};
    MGMaterialManagerTreeItem* disk = Manager(EMaterialKind::Disk);
    EXPECT_EQ(MenuTexts(disk), QStringList({"创建颗粒材料", "导入颗粒材料"}) + tail);
    EXPECT_EQ(MenuTexts(Manager(EMaterialKind::Bolt)), QStringList({"创建杆单元材料", "导入杆单元材料"}) + tail);
    Choose(disk, QStringLiteral("创建颗粒材料"));
    ASSERT_EQ(ChildTexts(disk), QStringList({"颗粒材料1"}));
    EXPECT_EQ(MenuTexts(disk->GetChildNode(0)), QStringList({"复制", "|", "重命名", "导出", "|", "删除", "|", "属性"}));
    Choose(disk, QStringLiteral("收起"));
    EXPECT_FALSE(disk->isExpanded());
    Choose(disk, QStringLiteral("展开"));
    EXPECT_TRUE(disk->isExpanded());

    Trigger("创建LBM流体材料");
    MGMaterialManagerTreeItem* lbm = Manager(EMaterialKind::LBM);
    ASSERT_NE(lbm, nullptr);
    EXPECT_EQ(MenuTexts(lbm), QStringList({"创建锚杆材料", "导入锚杆材料"}) + tail);
    Choose(lbm, QStringLiteral("创建锚杆材料"));
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料1", "LBM材料2"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"LBM材料1", "LBM材料2"}));
}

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
        EXPECT_EQ(map.value("MatId"), QVariant(records.back().first));
        EXPECT_EQ(records.back().second, item->text(0).toStdString());
        for (auto it = c.expected.constBegin(); it != c.expected.constEnd(); ++it)
            EXPECT_EQ(map.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(map.value("UseCustomVariable"), QVariant(false));
        EXPECT_EQ(map.value("CustomVariable"), QVariant(QStringList()));
    }
    EXPECT_EQ(Manager(EMaterialKind::Disk)->child(0)->data(0, Qt::DisplayRole).toString(), QStringLiteral("颗粒材料1"));
    EXPECT_EQ(dynamic_cast<MGMaterialTreeItem*>(Manager(EMaterialKind::Disk)->child(0))->GetMatId(), 0);
}

TEST_F(MaterialBranchTest, CopyRenameAndDeleteKeepEveryItemWithItsOwnRecord)
{
    for (const KindCase& kind : kKinds)
    {
        SCOPED_TRACE(kind.createAction);
        MGMaterialTreeItem* first = Create(kind);
        ASSERT_NE(first, nullptr);
        MGMaterialManagerTreeItem* manager = Manager(kind.kind);
        const QString base = QString::fromUtf8(kind.base) + QStringLiteral("1");
        // A changed value travels with the copy.
        const QString key = QString::fromLatin1(first->Kind().keys.back().name);
        first->GetProperties().insert(key, QStringLiteral("0.125"));
        first->ApplyProperties();

        log.clear();
        Choose(first, QStringLiteral("复制"));
        Choose(first, QStringLiteral("复制"));
        auto* copy = dynamic_cast<MGMaterialTreeItem*>(manager->child(1));
        ASSERT_NE(copy, nullptr);
        Choose(copy, QStringLiteral("复制"));
        EXPECT_EQ(ChildTexts(manager), QStringList({base, base + "_副本1", base + "_副本2", base + "_副本1_副本1"}));
        ASSERT_EQ(log.size(), 3);
        EXPECT_EQ(log[0], "已复制节点: \"" + base + "\"-->\"" + base + "_副本1\"");
        EXPECT_EQ(project.GetCurrentItem(), manager->child(3));

        QStringList itemIds;
        for (int i = 0; i < manager->childCount(); ++i)
        {
            auto* item = dynamic_cast<MGMaterialTreeItem*>(manager->child(i));
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->GetTypeName(), QString::fromUtf8(kind.itemType)); // an LBM copy is an LBM item
            EXPECT_EQ(item->GetProperties().value("MatId").toInt(), item->GetMatId());
            EXPECT_EQ(item->GetProperties().value(key), QVariant(QStringLiteral("0.125")));
            itemIds << QString::number(item->GetMatId());
        }
        QStringList storeIds;
        for (const auto& [id, name] : kind.records(Model()))
            storeIds << QString::number(id);
        EXPECT_EQ(storeIds, itemIds);
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));

        // Rename: OK reaches the store; Cancel writes the same name again.
        dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("改名")}}, QStringLiteral("确定")}});
        Choose(copy, QStringLiteral("重命名"));
        dialogs.QueueRun({{{{QStringLiteral("lineEdit"), QStringLiteral("不用")}}, QStringLiteral("取消")}});
        Choose(copy, QStringLiteral("重命名"));
        EXPECT_EQ(copy->text(0), QStringLiteral("改名"));
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));

        // Delete: No keeps everything, Yes removes exactly the item's record.
        const int copyId = copy->GetMatId();
        prompt.QueueAnswer(false);
        Choose(copy, QStringLiteral("删除"));
        EXPECT_EQ(manager->childCount(), 4);
        prompt.QueueAnswer(true);
        log.clear();
        Choose(copy, QStringLiteral("删除"));
        EXPECT_EQ(prompt.Messages().back().text, "确定要删除 改名 节点吗？");
        ASSERT_EQ(log.size(), 1);
        EXPECT_EQ(log[0], QStringLiteral("已删除节点: \"改名\""));
        EXPECT_EQ(manager->childCount(), 3);
        EXPECT_EQ(Names(kind.records(Model())), ChildTexts(manager));
        for (const auto& record : kind.records(Model()))
            EXPECT_NE(record.first, copyId);

        // Emptying the manager item by item: a fixed manager hides, an LBM manager goes.
        for (MGMaterialManagerTreeItem* m = manager; m != nullptr && m->childCount() > 0; m = Manager(kind.kind))
        {
            prompt.QueueAnswer(true);
            Choose(m->GetChildNode(0), QStringLiteral("删除"));
        }
        EXPECT_TRUE(kind.records(Model()).empty());
        if (kind.kind == EMaterialKind::LBM)
            EXPECT_TRUE(top->GetLBMManagers().isEmpty());
        else
            EXPECT_TRUE(manager->isHidden());
    }
}

TEST_F(MaterialBranchTest, NamesComeFromTheTreeAndIdsAreNeverReused)
{
    MGMaterialTreeItem* first = Create(kKinds[0]);
    Create(kKinds[0]);
    EXPECT_EQ(first->GetMatId(), 0);
    prompt.QueueAnswer(true);
    first->OnDeleteAndLog();
    MGMaterialTreeItem* again = Create(kKinds[0]);
    EXPECT_EQ(again->text(0), QStringLiteral("颗粒材料1"));
    EXPECT_EQ(again->GetMatId(), 2);
    EXPECT_EQ(Names(kKinds[0].records(Model())), QStringList({"颗粒材料2", "颗粒材料1"}));

    // Two triggers find the one LBM manager; deleting one of two materials keeps it.
    Trigger("创建LBM流体材料");
    Trigger("创建LBM流体材料");
    ASSERT_EQ(top->GetLBMManagers().size(), 1);
    MGMaterialManagerTreeItem* lbm = top->GetLBMManagers()[0];
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料1", "LBM材料2"}));
    EXPECT_EQ(top->indexOfChild(lbm), 4);
    prompt.QueueAnswer(true);
    Choose(lbm->GetChildNode(0), QStringLiteral("删除"));
    EXPECT_EQ(top->GetLBMManagers().size(), 1);
    Trigger("创建LBM流体材料");
    EXPECT_EQ(ChildTexts(lbm), QStringList({"LBM材料2", "LBM材料1"}));
}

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
        double value = 100.0;
        for (const auto& [key, field] : c.fields)
        {
            const bool isInt = map.value(key).typeId() == QMetaType::Int;
            map.insert(key, isInt ? QVariant(1 - map.value(key).toInt()) : QVariant(QString::number(value += 1.5)));
        }
        item->ApplyProperties();
        for (const auto& [key, field] : c.fields)
            EXPECT_EQ(field(Model(), item->GetMatId()), MaterialNumber(map.value(key))) << key;

        // Unreadable texts count as 0; the map text is read exactly, beyond six digits.
        const char* first = c.fields.back().first;
        map.insert(first, QStringLiteral("abc"));
        item->ApplyProperties();
        EXPECT_EQ(c.fields.back().second(Model(), item->GetMatId()), 0.0);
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
    const auto stiffness = [&] { return Model().GetBondMaterialStore().GetMaterial(item->GetMatId())->Stiffness; };
    const auto type = [&] { return Model().GetBondMaterialStore().GetMaterial(item->GetMatId())->BondType; };
    struct Case
    {
        int bondType;
        int storedType;
        double expected;
    };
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
    const auto variables = [&] { return Model().GetDiskMaterialStore().GetMaterial(item->GetMatId())->CustomVariables; };
    struct Case
    {
        bool use;
        QStringList entries;
        std::map<std::string, double> expected;
    };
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

TEST_F(MaterialBranchTest, DeleteAllAsksExactlyAndNoChangesNothing)
{
    struct Case
    {
        const char* question;
        std::function<MGTreeItemBase*()> node;
        const char* log;
    };
    const Case cases[] = {
        {"确定要删除 颗粒材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Disk); }, "已删除所有颗粒材料节点"},
        {"确定要删除 线材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Line); }, "已删除所有线材料节点"},
        {"确定要删除 粘结材料分组 下的所有子节点吗？", [this] { return Manager(EMaterialKind::Bond); }, "已删除所有粘结材料节点"},
        {"确定要删除 杆单元材料分组 节点吗？", [this] { return Manager(EMaterialKind::Bolt); }, "已删除所有杆单元材料节点"},
        {"确定要删除 LBM材料分组 节点吗？", [this] { return Manager(EMaterialKind::LBM); }, "已删除所有锚杆材料节点"},
        {"确定要删除 材料属性 下的所有子节点吗？", [this] { return top; }, "已删除所有材料节点"},
    };
    const auto fill = [this] {
        for (const KindCase& kind : kKinds)
        {
            Create(kind);
            Create(kind);
        }
    };
    const auto recordCount = [this] {
        std::size_t n = 0;
        for (const KindCase& kind : kKinds)
            if (kind.kind != EMaterialKind::LBM) // the LBM records are in the bar-element store
                n += kind.records(Model()).size();
        return n;
    };
    fill();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.question);
        MGTreeItemBase* node = c.node();
        ASSERT_NE(node, nullptr);
        const QStringList before = ChildTexts(node);
        const std::size_t records = recordCount();
        prompt.QueueAnswer(false);
        Choose(node, QStringLiteral("删除所有材料"));
        EXPECT_EQ(prompt.Messages().back().text, c.question);
        EXPECT_EQ(prompt.Messages().back().title, "确认删除");
        EXPECT_EQ(ChildTexts(node), before);
        EXPECT_EQ(recordCount(), records);
        EXPECT_EQ(top->GetLBMManagers().size(), 1);
    }

    // Yes, for the kinds: the bar-element manager too deletes only its materials.
    for (int k = 0; k < 4; ++k)
    {
        MGMaterialManagerTreeItem* manager = Manager(kKinds[k].kind);
        log.clear();
        prompt.QueueAnswer(true);
        Choose(manager, QStringLiteral("删除所有材料"));
        EXPECT_EQ(manager->childCount(), 0);
        EXPECT_TRUE(manager->isHidden());
        EXPECT_EQ(top->indexOfChild(manager), k);
        EXPECT_TRUE(kKinds[k].records(Model()).size() == (k == 3 ? 2u : 0u)) << k; // the two LBM records stay
        EXPECT_EQ(log, QStringList({QString::fromUtf8(cases[k].log)}));
    }
    // The LBM manager goes with its materials and their records.
    prompt.QueueAnswer(true);
    Choose(Manager(EMaterialKind::LBM), QStringLiteral("删除所有材料"));
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());
    EXPECT_TRUE(Model().GetBoltMaterialStore().ListMaterials().empty());

    // The top node's delete-all keeps the LBM managers.
    fill();
    prompt.QueueAnswer(true);
    log.clear();
    Choose(top, QStringLiteral("删除所有材料"));
    EXPECT_EQ(log, QStringList({"已删除所有材料节点"}));
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(Manager(kKinds[k].kind)->isHidden() && Manager(kKinds[k].kind)->childCount() == 0) << k;
    ASSERT_EQ(top->GetLBMManagers().size(), 1);
    EXPECT_EQ(ChildTexts(top->GetLBMManagers()[0]), QStringList({"LBM材料1", "LBM材料2"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"LBM材料1", "LBM材料2"}));
}

TEST_F(MaterialBranchTest, ReloadRebuildsEveryKindFromItsStore)
{
    CPreModel source;
    source.GetDiskMaterialStore().AddMaterial("A");
    source.GetLineMaterialStore().AddMaterial("A");
    source.GetBondMaterialStore().AddMaterial("A");
    source.GetBoltMaterialStore().AddMaterial("A");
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
    source.GetDiskMaterialStore().SetDensity(3, 2650.123456789);
    source.GetBondMaterialStore().SetBondType(0, 1);
    source.GetBondMaterialStore().SetYoungModulus(0, 4.25);

    // Materials of every kind, LBM included, before the load.
    for (const KindCase& kind : kKinds)
        Create(kind);
    project.GetRootItem()->ResetModel();
    EXPECT_TRUE(top->GetLBMManagers().isEmpty());
    ASSERT_TRUE(LoadFrom(source));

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
    EXPECT_EQ(b->GetProperties().value("CustomVariable"), QVariant(QStringList({"k", "2.5", "m", "0.1"})));
    EXPECT_EQ(b->GetProperties().value("Density"), QVariant(QStringLiteral("2650.123456789")));
    EXPECT_EQ(Manager(EMaterialKind::Disk)->GetChildNode(0)->GetProperties().value("UseCustomVariable"), QVariant(false));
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
    Choose(Manager(EMaterialKind::Bolt)->GetChildNode(0), QStringLiteral("删除"));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"B"}));
    EXPECT_TRUE(Model().GetBoltMaterialStore().HasMaterial(3));
}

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
    EXPECT_EQ(Names(Model().GetDiskMaterialStore().ListMaterials()), QStringList({"甲"}));
    EXPECT_EQ(Names(Model().GetBoltMaterialStore().ListMaterials()), QStringList({"乙"}));
}

TEST_F(MaterialBranchTest, ShowAndHideAllDriveTheDrawablesOfEveryChild)
{
    MGTreeItemBase* manager = project.GetRootItem()->GetGeoManager();
    CTestNode* children[] = {new CTestNode(manager, QStringLiteral("a")), new CTestNode(manager, QStringLiteral("b")),
                             new CTestNode(manager, QStringLiteral("c"))};
    for (CTestNode* child : children)
    {
        child->setCheckState(0, Qt::Checked);
        project.AddItemToView(child);
    }
    for (auto [state, shown] : {std::pair{Qt::Unchecked, false}, std::pair{Qt::Checked, true}})
    {
        view.shown.clear();
        if (shown)
            manager->ShowAllChildren();
        else
            manager->HideAllChildren();
        for (CTestNode* child : children)
        {
            EXPECT_EQ(child->checkState(0), state);
            EXPECT_EQ(child->GetProperties().value("GeoShow"), QVariant(shown));
            EXPECT_EQ(view.shown.at(child->GetProperties().value("RenderId").toInt()), shown);
        }
    }
    const int updates = view.updates;
    children[0]->HideAllChildren();
    children[0]->ShowAllChildren();
    top->GetDiskMaterialManager()->HideAllChildren(); // no children either
    EXPECT_EQ(view.updates, updates);
    EXPECT_EQ(top->GetTypeName(), QStringLiteral("Default"));
    EXPECT_EQ(static_cast<MGTreeItemBase*>(manager)->MGTreeItemBase::GetTypeName(), QStringLiteral("Default"));
}

TEST(MaterialBranchTeardown, ProjectWithMaterialsInEveryManagerGoesCleanly)
{
    PreShellTestDriver driver;
    for (const KindCase& kind : kKinds)
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(driver.Trigger(QString::fromUtf8(kind.createAction))) << kind.createAction;
    EXPECT_TRUE(driver.LogLines().last().endsWith(QStringLiteral("已创建节点:\"LBM材料2\"")));
    MGMaterialTopTreeItem* top = driver.Window().GetProjectWidget()->GetRootItem()->GetMaterialTop();
    EXPECT_EQ(top->childCount(), 5);
    // The ribbon's page shows the four create actions of the top node.
    MGRibbonGroup* group = driver.Window().GetRibbonBar()->Pages()[1]->Groups()[0];
    for (const char* text : {"创建颗粒材料", "创建粘结材料", "创建线材料", "创建杆单元材料"})
        EXPECT_NE(group->ButtonFor(driver.Window().GetActionMap().value(QString::fromUtf8(text))), nullptr) << text;
}
} // namespace
