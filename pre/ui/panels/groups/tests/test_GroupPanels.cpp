// The group panels, the micro-crack panel and the group overviews in the real window: select the
// item, edit, Save, Undo, Redo; check the item's map, the model's stores and the view.
#include "PreShellTestDriver.h"

#include "CPreBolt.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModel.h"
#include "CPreModelContext.h"
#include "CPreMovableLine.h"
#include "ColorComboBox.h"
#include "DiskTreeData.h"
#include "GroupOverviewPanels.h"
#include "GroupPanels.h"
#include "MGModelTreeItem.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "bonds/MGBondTreeItem.h"
#include "bonds/MGCrackTreeItem.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "frame/MGDock.h"
#include "lines/MGFixedLineTreeItem.h"
#include "lines/MGJointTreeItem.h"
#include "lines/MGLineGroupManagerTreeItem.h"
#include "lines/bolts/MGBoltTreeItem.h"
#include "materials/MGMaterialManagerTreeItem.h"
#include "materials/MGMaterialTreeItem.h"
#include "top/MGBoltManagerTreeItem.h"
#include "top/MGBondManagerTreeItem.h"
#include "top/MGDiskSetTopTreeItem.h"
#include "top/MGFixedLineMangerTreeItem.h"
#include "top/MGJointMangerTreeItem.h"
#include "top/MGMovableLineMangerTreeItem.h"
#include "top/MGMaterialTopTreeItem.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>
#include <QVector3D>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Fixture for the tests below. Its helpers put elements into the model's stores first and then get
// the tree item that shows them; a test picks that item with Select, drives the panel that comes
// up, and compares three places: the item's property map, the store and the recording view.
// GoogleTest builds a new fixture for each test, so materials, groups and undo stacks never carry
// over from one test to the next.
struct GroupPanels : ::testing::Test
{
    // Declared before the driver, so it outlives the window: the project keeps the address passed
    // in SetUp, and members are destroyed in reverse order.
    CRecordingView view;
    std::unique_ptr<PreShellTestDriver> driver;
    // The three raw pointers are borrowed from the driver's window and own nothing. Use them only
    // between SetUp and TearDown.
    MGProjectWidget* project = nullptr;
    CPreModel* model = nullptr;
    MGModelTreeItem* root = nullptr;

    // The recording view is attached before a test can create a group, so drawing calls made while
    // groups are built are recorded too. Model and root come from the project, hence the order.
    void SetUp() override
    {
        driver = std::make_unique<PreShellTestDriver>();
        project = driver->Window().GetProjectWidget();
        project->SetGraphicsWidget(&view);
        model = project->GetModel();
        root = project->GetRootItem();
    }
    // Destroys the driver while the view and the other members still exist.
    void TearDown() override { driver.reset(); }

    MGMaterialTopTreeItem* Top() { return root->GetMaterialTop(); }
    // A material of the kind; `id` >= 0 shows an existing record under another name.
    int Material(MaterialSource source, const QString& name, int id = -1)
    {
        // The chosen manager is passed as the new item's parent and keeps it, so the raw pointer
        // is only needed to read the id below. MaterialSource::None creates nothing and leaves
        // this null, so callers must pass one of the four real kinds.
        MGMaterialTreeItem* item = nullptr;
        switch (source)
        {
        case MaterialSource::Disk:
            // A negative id takes the constructor without an id, and the new item's id is then
            // read from its map. With an id, a further item is created for that same id, which is
            // how tests get two names for one material.
            item = id < 0 ? new MGDiskMaterialTreeItem(Top()->GetDiskMaterialManager(), name)
                          : new MGDiskMaterialTreeItem(Top()->GetDiskMaterialManager(), name, id);
            break;
        case MaterialSource::Bond:
            item = id < 0 ? new MGBondMaterialTreeItem(Top()->GetBondMaterialManager(), name)
                          : new MGBondMaterialTreeItem(Top()->GetBondMaterialManager(), name, id);
            break;
        case MaterialSource::Line:
            item = id < 0 ? new MGLineMaterialTreeItem(Top()->GetLineMaterialManager(), name)
                          : new MGLineMaterialTreeItem(Top()->GetLineMaterialManager(), name, id);
            break;
        case MaterialSource::Bolt:
            item = id < 0 ? new MGBoltMaterialTreeItem(Top()->GetBoltMaterialManager(), name)
                          : new MGBoltMaterialTreeItem(Top()->GetBoltMaterialManager(), name, id);
            break;
        case MaterialSource::None: break;
        }
        // The id comes from the item's own map, so one return serves both the new and the shared
        // case. Callers compare it with the ids stored in elements.
        return item->GetProperties().value(QStringLiteral("MatId")).toInt();
    }
    // Builds a disk group from flat x, y, radius triples: {0, 0, 1, 3, 0, 1} gives two unit disks
    // centred at x = 0 and x = 3. The group and its disks go into the store first, and the tree
    // item is then added under the id the store returned.
    MGDiskGroupTreeItem* DiskGroup(const std::vector<double>& xyr)
    {
        // The counter keeps names apart when a test builds several groups. The store's name and
        // the tree's name differ in prefix but share the number.
        const int id = model->GetDiskStore().AddMaterialGroup("组" + std::to_string(++m_groups));
        // Testing i + 2 rather than size() - 2 avoids unsigned wrap-around on an empty list, which
        // just gives a group without disks. An incomplete triple at the end is ignored.
        for (std::size_t i = 0; i + 2 < xyr.size(); i += 3)
            model->GetDiskStore().AddDisk(xyr[i], xyr[i + 1], xyr[i + 2], id);
        // Added after the loop, so the group already holds its disks when its item is created.
        return root->GetDiskSetTop()->GetMaterialGroupNode()->AddGroupItem(QStringLiteral("颗粒组%1").arg(m_groups),
                                                                           id);
    }
    // Three unit disks at x = 0, 2 and 4 touch one another in a row and are joined by two bonds,
    // first to second and second to third. Tests rely on these figures: the bond count of 2 in the
    // overview and the total area of 8π.
    MGTreeItemBase* BondGroup()
    {
        auto* disks = DiskGroup({0, 0, 1, 2, 0, 1, 4, 0, 1});
        // DiskGroup returns the tree item, not the disk ids, so they are read back from the store.
        const auto handles = model->GetDiskStore().GetDisksOfMaterialGroup(disks->GetGroupId());
        const int group = model->GetBondStore().AddGroup("粘结单元1");
        model->GetBondStore().AddBond(handles[0].GetId(), handles[1].GetId(), group);
        model->GetBondStore().AddBond(handles[1].GetId(), handles[2].GetId(), group);
        // The bond group was written straight to the store, so the tree has to be told to catch
        // up. The last item is then taken as the one for this group, which holds as long as new
        // items are appended.
        root->GetBondManager()->AddMissingGroupItems();
        return root->GetBondManager()->GetBondGroupItems().back();
    }
    MGTreeItemBase* LineGroup(MGLineGroupManagerTreeItem* manager)
    {
        // Four numbers per segment, x1, y1, x2, y2: one line from (0, 0) to (1, 0) and one from
        // (1, 0) to (1, 2). The group is then fetched as the manager's last child, so it must be
        // read before another group is added.
        manager->CreateGroupFromSegments({0, 0, 1, 0, 1, 0, 1, 2});
        return dynamic_cast<MGTreeItemBase*>(manager->child(manager->childCount() - 1));
    }
    MGTreeItemBase* FixedLine() { return LineGroup(root->GetFixedLineManager()); }
    MGTreeItemBase* Joint() { return LineGroup(root->GetJointManager()); }

    // Selects the item as a click does and answers its panel.
    template <class Panel = MGPropertyPanelFrame> Panel* Select(MGTreeItemBase* item)
    {
        project->HandleItemClicked(root); // a click on the current item builds nothing new
        project->HandleItemClicked(item);
        // The dock is found by its object name, so renaming it in the window makes Select return
        // null here.
        auto* dock = driver->Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        // Null means either that there is no dock or that its content is a panel of another type,
        // so asserting on the result also checks the panel's class.
        return dock != nullptr ? dynamic_cast<Panel*>(dock->Content()) : nullptr;
    }
    // Elements of a group and their material ids in the store.
    std::vector<int> StoredMaterials(MGTreeItemBase* item)
    {
        // Reads the stores and not the property map, so a Save that changed only the map would be
        // noticed. An item that is none of the three kinds below gives an empty list; callers must
        // rule that out before looping over it.
        std::vector<int> ids;
        if (auto* disk = dynamic_cast<MGDiskGroupTreeItem*>(item))
            for (const CPreDisk* d : model->GetDiskStore().GetImpl()->GetDisksOfMaterialGroup(disk->GetGroupId()))
                ids.push_back(d->MaterialId);
        else if (auto* line = dynamic_cast<MGFixedLineTreeItem*>(item))
            for (const CPreFixedLine* l : model->GetFixedLineStore().GetFixedLinesOfGroup(line->GroupId()))
                ids.push_back(l->MaterialId);
        else if (auto* bond = dynamic_cast<MGBondTreeItem*>(item))
            for (const CPreBond* b : model->GetBondStore().GetImpl()->GetBondsOfGroup(bond->GetGroupId()))
                ids.push_back(b->MaterialId);
        return ids;
    }
    // Returns the message boxes shown since the last call as "title|text" and forgets them.
    // Because reading drains the records, a loop can expect exactly one box per round.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> boxes;
        for (const auto& record : driver->Prompt().Messages())
            boxes.push_back(record.title + "|" + record.text);
        driver->Prompt().ClearRecords();
        return boxes;
    }

private:
    // Number of disk groups made so far in this test; it starts at 0 with each new fixture.
    int m_groups = 0;
};

// The texts keep the combo's order, so comparing the result checks order and duplicates as well as
// content.
QStringList Entries(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Looks a widget up by object name and type. A missing one is reported by name but null is still
// returned, because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
template <class T> T* Child(QWidget* panel, const char* name)
{
    auto* widget = panel->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Works on its own copy, so the item's map is left alone. Dropping the drawing arrays lets a
// before and after comparison speak about the properties; the drawing itself is compared in the
// last test of the file.
QVariantMap WithoutVertData(QVariantMap map)
{
    for (const char* key : {"VertData", "VertData1", "VertData2", "VertData3"})
        map.remove(QString::fromLatin1(key));
    return map;
}
} // namespace

TEST_F(GroupPanels, FactoryBuildsThePanelOfEveryTypeName)
{
    // A predicate per row is needed because the expected class is a compile-time type. A factory
    // that returned null fails too, since dynamic_cast of a null pointer is null.
    const std::vector<std::pair<const char*, std::function<bool(QWidget*)>>> rows = {
        {"圆盘材料组", [](QWidget* w) { return dynamic_cast<MGDiskMaterialGroupPropertyWidget*>(w) != nullptr; }},
        {"粘结单元", [](QWidget* w) { return dynamic_cast<MGBondGroupPropertyWidget*>(w) != nullptr; }},
        {"原生裂隙", [](QWidget* w) { return dynamic_cast<MGCrackPropertyWidget*>(w) != nullptr; }},
        {"固定线", [](QWidget* w) { return dynamic_cast<MGFixedLinePropertyWidget*>(w) != nullptr; }},
        {"锚杆", [](QWidget* w) { return dynamic_cast<MGRockBoltPropertyWidget*>(w) != nullptr; }},
        {"节理", [](QWidget* w) { return dynamic_cast<MGJointPropertyWidget*>(w) != nullptr; }},
        {"圆盘材料组管理",
         [](QWidget* w) { return dynamic_cast<MGDiskMaterialGroupManagerPropertyWidget*>(w) != nullptr; }},
        {"圆盘自由组管理",
         [](QWidget* w) { return dynamic_cast<MGDiskFreeGroupManagerPropertyWidget*>(w) != nullptr; }},
        {"粘结单元分组管理", [](QWidget* w) { return dynamic_cast<MGBondGroupManagerPropertyWidget*>(w) != nullptr; }},
        {"固定线分组管理",
         [](QWidget* w) { return dynamic_cast<MGFixedLineGroupManagerPropertyWidget*>(w) != nullptr; }},
        {"可动线分组管理",
         [](QWidget* w) { return dynamic_cast<MGMovableLineGroupManagerPropertyWidget*>(w) != nullptr; }},
        {"锚杆分组管理", [](QWidget* w) { return dynamic_cast<MGRockBoltGroupManagerPropertyWidget*>(w) != nullptr; }},
    };
    for (const auto& [type, is] : rows)
    {
        // The panel is created without a window around it, so the test owns it and deletes it at
        // the end of the round.
        std::unique_ptr<MGTreeItemPropertyWidget> panel(MGProjectWidget::CreatePropertyWidget(QString::fromUtf8(type)));
        EXPECT_TRUE(is(panel.get())) << type;
    }
}

// One table over the panels with a material list: entries, last match, unknown id kept, Save,
// Undo, Redo, and the material of every element in the store.
TEST_F(GroupPanels, MaterialListPanels)
{
    // The group is held as a function, not as an item, so that it is built inside the loop, after
    // the materials of its case exist.
    struct Case
    {
        const char* name;
        MaterialSource source;
        std::function<MGTreeItemBase*()> group;
    };
    const std::vector<Case> cases = {
        {"disk material group", MaterialSource::Disk,
         [this] {
             return DiskGroup({0, 0, 1, 3, 0, 1});
         }},
        {"bond group", MaterialSource::Bond, [this] { return BondGroup(); }},
        {"fixed line", MaterialSource::Line, [this] { return FixedLine(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int a = Material(c.source, QStringLiteral("甲"));
        const int b = Material(c.source, QStringLiteral("乙"));
        Material(c.source, QStringLiteral("乙二"), b); // a second material of b's id
        MGTreeItemBase* group = c.group();
        // A reference to the item's live map, not a copy: the inserts below set up what the panel
        // will read, and later checks see what Save, Undo and Redo wrote.
        QVariantMap& map = group->GetProperties();

        // An unknown id shows "无" and stays in the map until the user picks.
        map.insert(QStringLiteral("MatId"), 77);
        auto* panel = Select<MGGroupPanel>(group);
        ASSERT_NE(panel, nullptr);
        QComboBox* list = panel->MaterialCombo();
        // "无" comes first and the materials follow in creation order, so index 1 is 甲, 2 is 乙 and
        // 3 is 乙二. The pick further down relies on index 1.
        EXPECT_EQ(Entries(list), (QStringList{"无", "甲", "乙", "乙二"}));
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(map.value("MatId").toInt(), 77);

        // Two materials of one id: the later is selected.
        map.insert(QStringLiteral("MatId"), b);
        // The map was changed behind the panel's back, so the item is selected again to get a
        // panel filled from the new id.
        panel = Select<MGGroupPanel>(group);
        EXPECT_EQ(panel->MaterialCombo()->currentText(), "乙二");

        // Pick 甲, Save: every element takes it.
        panel->MaterialCombo()->setCurrentIndex(1);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits
        // it to act like a real pick.
        emit panel->MaterialCombo()->activated(1);
        // Taken after the pick and just before the Save, so the Undo below is held to exactly the
        // state the Save started from.
        const QVariantMap before = WithoutVertData(map);
        // A redraw may reach the view as an update or as a new add, so the two counters are
        // summed.
        const int drawn = view.updates + view.adds;
        panel->ToolButtonSave()->click();
        EXPECT_GT(view.updates + view.adds, drawn); // the group is redrawn
        EXPECT_EQ(map.value("MatId").toInt(), a);
        const std::vector<int> storedAfter = StoredMaterials(group);
        // Without this the loop below would pass on an empty list and prove nothing.
        ASSERT_FALSE(storedAfter.empty());
        for (int id : storedAfter)
            EXPECT_EQ(id, a);
        const QVariantMap after = WithoutVertData(map);

        panel->ToolButtonUndo()->click();
        // Undo has to reach both places: the map returns to its snapshot, and the elements in the
        // store return to b, the id the map held before the Save.
        EXPECT_EQ(WithoutVertData(map), before);
        for (int id : StoredMaterials(group))
            EXPECT_EQ(id, b);
        // Undo and Redo refill the panel; comparing the whole list shows that the refill neither
        // appends the entries a second time nor loses one.
        EXPECT_EQ(Entries(panel->MaterialCombo()), (QStringList{"无", "甲", "乙", "乙二"}));
        panel->ToolButtonRedo()->click();
        EXPECT_EQ(WithoutVertData(map), after);
        EXPECT_EQ(StoredMaterials(group), storedAfter);
        EXPECT_EQ(Entries(panel->MaterialCombo()), (QStringList{"无", "甲", "乙", "乙二"}));
        EXPECT_EQ(panel->MaterialCombo()->currentText(), "甲");
        // Moves the window away from the group's panel before the materials it lists are deleted.
        Select(root);
        // The casts give the braced list one element type. Deleting a QTreeWidgetItem takes it out
        // of its parent, so child(0) is a new item each time and the inner loop ends with the
        // manager empty.
        for (MGMaterialManagerTreeItem* m : {static_cast<MGMaterialManagerTreeItem*>(Top()->GetDiskMaterialManager()),
                                             static_cast<MGMaterialManagerTreeItem*>(Top()->GetBondMaterialManager()),
                                             static_cast<MGMaterialManagerTreeItem*>(Top()->GetLineMaterialManager())})
            while (m->childCount() > 0)
                delete m->child(0);
    }
}

// The custom material: one id for the fill, the Save and the overview.
TEST_F(GroupPanels, CustomDiskMaterialKeepsItsIdThroughSave)
{
    // A real material exists, yet the panel must offer just the custom entry: the list depends on
    // the group's id, not on which materials there are.
    Material(MaterialSource::Disk, QStringLiteral("甲"));
    MGDiskGroupTreeItem* group = DiskGroup({0, 0, 1});
    group->GetProperties().insert(QStringLiteral("MatId"), kCustomDiskMaterialId);
    auto* panel = Select<MGGroupPanel>(group);
    EXPECT_EQ(Entries(panel->MaterialCombo()), QStringList{"自定义材料"});
    EXPECT_FALSE(panel->MaterialCombo()->isEnabled());
    // Index 1 is the custom scheme. The colour is stored on Save only under that scheme, as
    // TwoEntrySchemes checks.
    panel->SchemeCombo()->setCurrentIndex(1);
    Child<ColorComboBox>(panel, "ComboBoxDiskColor")->setCurrentColor(QVector3D(1, 0, 0));
    panel->ToolButtonSave()->click();
    // The combo shows one locked entry, and Save must still write the special id back rather than
    // something derived from the entry's position.
    EXPECT_EQ(group->GetProperties().value("MatId").toInt(), kCustomDiskMaterialId);
    EXPECT_EQ(group->GetProperties().value("CustomDiskColor").value<QVector3D>(), QVector3D(1, 0, 0));

    // The overview must turn the same id into the same name as the panel, although no material
    // item carries it. Column 2 holds the material and row 0 is the group made above.
    auto* overview = Select<MGGroupOverviewPanel>(root->GetDiskSetTop()->GetMaterialGroupNode());
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->Table()->item(0, 2)->text(), "自定义材料");
}

// The history bolt group (a stand-in node with the history group's keys).
TEST_F(GroupPanels, HistoryBoltGroupIsLockedOnNone)
{
    const int bolt = Material(MaterialSource::Bolt, QStringLiteral("锚杆1"));
    // This material is there as a temptation: the history group must stay on "无" and not be
    // matched to it by name.
    Material(MaterialSource::Bolt, QStringLiteral("历史数据"));
    // The node hangs under the bolt manager and carries the type name "锚杆", which the factory test
    // maps to MGRockBoltPropertyWidget.
    auto* history = new CTestNode(root->GetBoltManager(), QStringLiteral("历史锚杆数据"), QStringLiteral("锚杆"));
    QVariantMap& map = history->GetProperties();
    map.insert(QStringLiteral("OldBolt"), true);
    map.insert(QStringLiteral("MatId"), -1);
    map.insert(QStringLiteral("CustomLineWidth"), 1.0f);
    auto* panel = Select<MGRockBoltPropertyWidget>(history);
    ASSERT_NE(panel, nullptr);
    // The list is filled as for other bolt groups; the lock is in the disabled combo, not in
    // missing entries.
    EXPECT_EQ(Entries(panel->MaterialCombo()), (QStringList{"无", "锚杆1", "历史数据"}));
    EXPECT_EQ(panel->MaterialCombo()->currentText(), "无");
    EXPECT_FALSE(panel->MaterialCombo()->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(panel, "lineEditLineNums")->text(), "0");
    // Only the material is locked. The display scheme stays open, so colour and width can still be
    // edited and saved.
    EXPECT_TRUE(panel->SchemeCombo()->isEnabled());
    panel->SchemeCombo()->setCurrentIndex(1);
    Child<ColorComboBox>(panel, "ComboBoxLineColor")->setCurrentColor(QVector3D(0, 0, 1));
    Child<QDoubleSpinBox>(panel, "doubleSpinBoxLineWidth")->setValue(1.5);
    panel->ToolButtonSave()->click();
    // Saving the display settings must leave the id at -1, although the combo is on a valid entry,
    // "无".
    EXPECT_EQ(map.value("MatId").toInt(), -1);
    EXPECT_EQ(map.value("UseCustomShow").toInt(), 1);
    EXPECT_EQ(map.value("CustomLineWidth").toDouble(), 1.5);
    // The slider counts tenths, so a width of 1.5 stands at 15.
    EXPECT_EQ(Child<QSlider>(panel, "QSliderLineWidth")->value(), 15);

    // An ordinary bolt group picks its material by id, the list enabled.
    auto* ordinary = new CTestNode(root->GetBoltManager(), QStringLiteral("锚杆组"), QStringLiteral("锚杆"));
    // This node is given no OldBolt key, and a missing key has to count as an ordinary group.
    ordinary->GetProperties().insert(QStringLiteral("MatId"), bolt);
    panel = Select<MGRockBoltPropertyWidget>(ordinary);
    EXPECT_EQ(panel->MaterialCombo()->currentText(), "锚杆1");
    EXPECT_TRUE(panel->MaterialCombo()->isEnabled());
}

// Two rules are checked: which custom widgets each of the six schemes opens, and that a Save under
// scheme 0 leaves the custom keys untouched even when their widgets hold other values.
TEST_F(GroupPanels, BondSchemeRulesAndDefaultKeepsCustomKeys)
{
    MGTreeItemBase* group = BondGroup();
    auto* panel = Select<MGGroupPanel>(group);
    ASSERT_NE(panel, nullptr);
    auto* colour = Child<ColorComboBox>(panel, "ComboBoxBondColor");
    auto* widthRow = Child<QWidget>(panel, "widgetBondLineWidth");
    auto* scale = Child<QWidget>(panel, "widgetBondScale");
    // Expected state per scheme index. Scheme 0 opens nothing, 1 the colour alone, 2 and 5 add the
    // width row, 3 adds the scale row, and 4 opens all three.
    const struct
    {
        int scheme;
        bool colour, width, scale;
    } rows[] = {{0, false, false, false}, {1, true, false, false}, {2, true, true, false},
                {3, true, false, true},   {4, true, true, true},   {5, true, true, false}};
    for (const auto& row : rows)
    {
        panel->SchemeCombo()->setCurrentIndex(row.scheme);
        EXPECT_EQ(colour->isEnabled(), row.colour) << row.scheme;
        // isVisibleTo asks whether the row would show if the panel did, so the answer does not
        // depend on the window being on screen. The colour box is disabled by its rule, whereas
        // these two rows are hidden.
        EXPECT_EQ(widthRow->isVisibleTo(panel), row.width) << row.scheme;
        EXPECT_EQ(scale->isVisibleTo(panel), row.scale) << row.scheme;
    }
    QVariantMap& map = group->GetProperties();
    const QStringList custom = {"CustomBondColor", "BondLineWidth", "BondScaleLength", "BondScaleWidth"};
    QVariantMap kept;
    for (const QString& key : custom)
        kept.insert(key, map.value(key));
    // The loop left scheme 5 selected, so the default is chosen again first. Setters called from
    // code also work on disabled or hidden widgets, so the panel now holds values that Save must
    // ignore.
    panel->SchemeCombo()->setCurrentIndex(0);
    Child<QDoubleSpinBox>(panel, "doubleSpinBoxBondLineWidth")->setValue(7.5);
    colour->setCurrentColor(QVector3D(0, 1, 0));
    panel->ToolButtonSave()->click();
    for (const QString& key : custom)
        EXPECT_EQ(map.value(key), kept.value(key)) << key.toStdString();

    // A Save without changes on a non-empty stack records nothing.
    const int commands = group->GetUndoStack().count();
    // Log lines are counted as well as commands, so a Save that changes nothing must also stay
    // silent.
    const int lines = static_cast<int>(driver->LogLines().size());
    panel->ToolButtonSave()->click();
    EXPECT_EQ(group->GetUndoStack().count(), commands);
    EXPECT_EQ(static_cast<int>(driver->LogLines().size()), lines);
}

// The slider and spin-box pairs through the frame's pair, and stored values clamped on display.
TEST_F(GroupPanels, SliderPairs)
{
    MGTreeItemBase* bond = BondGroup();
    // Set before the panel opens, as is the crack width below. Both lie outside the range of their
    // widgets, and the table expects 0.05 to show as 0.1 and 20 to show as 15.
    bond->GetProperties().insert(QStringLiteral("BondLineWidth"), 0.05f);
    MGCrackTreeItem* crack = root->GetBondManager()->GetCrackItem();
    crack->GetProperties().insert(QStringLiteral("ShearCrackWidth"), 20.0);
    MGTreeItemBase* line = FixedLine();

    // A positive typed value goes into the spin box, a negative one means that moved goes to the
    // slider, and 0 touches neither, so the row checks what the panel shows on opening.
    struct Case
    {
        MGTreeItemBase* item;
        const char* slider;
        const char* spin;
        double typed; // < 0: move the slider instead
        int moved;
        double spinValue;
        int sliderValue;
    };
    // Width sliders count tenths, scale sliders hundredths. Typing truncates: 1.15 * 100 is
    // 114.99999999999999 in double, so the slider goes to 114, and 0.57 goes to 56. Moving the
    // slider to 115 gives 1.15 and must leave it at 115; if the spin box answered back, it would
    // drop to 114. Nothing is saved here, so the second row still meets the stored 0.05 after the
    // first row moved the slider to 37.
    const Case cases[] = {
        {bond, "QSliderBondLineWidth", "doubleSpinBoxBondLineWidth", -1, 37, 3.7, 37},
        {bond, "QSliderBondLineWidth", "doubleSpinBoxBondLineWidth", 0.0, 0, 0.1, 1}, // stored 0.05
        {crack, "QSliderShearCracksLineScale", "doubleSpinBoxShearCracksLineScale", 1.15, 0, 1.15, 114},
        {crack, "QSliderShearCracksLineScale", "doubleSpinBoxShearCracksLineScale", 0.57, 0, 0.57, 56},
        {crack, "QSliderShearCracksLineScale", "doubleSpinBoxShearCracksLineScale", -1, 115, 1.15, 115},
        {crack, "QSliderShearCracksLineWidth", "doubleSpinBoxShearCracksLineWidth", 0.0, 0, 15, 150}, // stored 20
        {line, "QSliderLineWidth", "doubleSpinBoxLineWidth", 0.7, 0, 0.7, 7},
        {line, "QSliderLineWidth", "doubleSpinBoxLineWidth", 2.5, 0, 2.5, 25},
    };
    for (const Case& c : cases)
    {
        // Several rows share a slider name, so the inputs are added to tell their failures apart.
        SCOPED_TRACE(c.slider + std::to_string(c.typed) + "/" + std::to_string(c.moved));
        // Each row gets a panel filled afresh from the map, which keeps the rows independent of
        // one another.
        auto* panel = Select(c.item);
        auto* slider = Child<QSlider>(panel, c.slider);
        auto* spin = Child<QDoubleSpinBox>(panel, c.spin);
        if (c.typed > 0)
            spin->setValue(c.typed);
        else if (c.typed < 0)
            slider->setValue(c.moved);
        EXPECT_DOUBLE_EQ(spin->value(), c.spinValue);
        EXPECT_EQ(slider->value(), c.sliderValue);
    }
}

TEST_F(GroupPanels, CrackPanelSavesHiddenKindsAndUndoes)
{
    MGCrackTreeItem* crack = root->GetBondManager()->GetCrackItem();
    auto* panel = Select<MGCrackPropertyWidget>(crack);
    ASSERT_NE(panel, nullptr);
    QVariantMap& map = crack->GetProperties();
    const QVariantMap before = WithoutVertData(map);
    // Index 1 hides the tensile cracks and is stored as TensileCrackShow = 1. The checks that
    // follow show that this disables the tensile colour and leaves the shear one alone.
    Child<QComboBox>(panel, "ComboBoxTensileCracksShow")->setCurrentIndex(1);
    EXPECT_FALSE(Child<QWidget>(panel, "widgetTensileCrackColor")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(panel, "widgetShearCrackColor")->isEnabled());
    // Colour and width are set while the kind is hidden. Unlike the default scheme of the group
    // panels, Save stores them all the same.
    Child<ColorComboBox>(panel, "ComboBoxTensileCracksColor")->setCurrentColor(QVector3D(0, 1, 0));
    Child<QDoubleSpinBox>(panel, "doubleSpinBoxTensileCracksLineWidth")->setValue(2.5);
    panel->ToolButtonSave()->click();
    EXPECT_EQ(map.value("TensileCrackShow").toInt(), 1);
    EXPECT_EQ(map.value("TensileCrackColor").value<QVector3D>(), QVector3D(0, 1, 0));
    EXPECT_DOUBLE_EQ(map.value("TensileCrackWidth").toDouble(), 2.5);
    const QVariantMap after = WithoutVertData(map);

    panel->ToolButtonUndo()->click();
    // One Undo takes back the show flag, the colour and the width together, as one Save made one
    // command. The combo is checked next because the panel has to follow the map.
    EXPECT_EQ(WithoutVertData(map), before);
    EXPECT_EQ(Child<QComboBox>(panel, "ComboBoxTensileCracksShow")->currentIndex(),
              before.value("TensileCrackShow").toInt());
    panel->ToolButtonRedo()->click();
    EXPECT_EQ(WithoutVertData(map), after);

    // After the Redo the panel and the map agree, so another Save must not push a command.
    const int commands = crack->GetUndoStack().count();
    panel->ToolButtonSave()->click();
    EXPECT_EQ(crack->GetUndoStack().count(), commands);
}

TEST_F(GroupPanels, NumberDisplay)
{
    MGDiskGroupTreeItem* group = DiskGroup({0, 0, 1});
    QVariantMap& map = group->GetProperties();
    // The values replace the computed statistics before the panel opens, so only the formatting is
    // tested. The spelling "ToatlArea" is shared by the map key and the widget's object name and
    // must be changed in both or not at all.
    map.insert(QStringLiteral("ToatlArea"), 0.000123456789);
    map.insert(QStringLiteral("RangeXmin"), 12.3456789);
    map.insert(QStringLiteral("RangeYmin"), 0.0000123);
    map.insert(QStringLiteral("Rmax"), 2.5);
    map.insert(QStringLiteral("DiskNum"), 250);
    auto* panel = Select(group);
    // Six significant digits in the 'g' form: 12.3456789 becomes 12.3457, and 0.0000123 turns to
    // exponent form because it is below 0.0001. Trailing zeros are not shown, so 2.5 and 250 stay
    // short.
    const std::pair<const char*, const char*> rows[] = {{"lineEditToatlArea", "0.000123457"},
                                                        {"lineEditXmin", "12.3457"},
                                                        {"lineEditYmin", "1.23e-05"},
                                                        {"lineEditRmax", "2.5"},
                                                        {"lineEditDiskNums", "250"}};
    for (const auto& [name, text] : rows)
        EXPECT_EQ(Child<QLineEdit>(panel, name)->text(), QString::fromUtf8(text)) << name;
}

// A bond group's "总面积" is the sum of its bonds' areas, π·(2·r)² each with r the first disk's
// radius: two bonds between three unit disks give 8π, not the 3π the disks cover. The field says
// which sum it shows, the disk group's too.
TEST_F(GroupPanels, TheTotalAreaSaysWhatItSums)
{
    auto* bonds = Select(BondGroup());
    ASSERT_NE(bonds, nullptr);
    auto* bondArea = Child<QLineEdit>(bonds, "lineEditToatlArea");
    // The expected text is made with the six-digit format of the other number fields, so 8π must
    // read 25.1327. The disk group over the same three disks gives 3π, 9.42478.
    EXPECT_EQ(bondArea->text(), QString::number(8 * M_PI, 'g', 6));
    EXPECT_TRUE(bondArea->toolTip().contains(QStringLiteral("π·(2r)²"))) << bondArea->toolTip().toStdString();
    auto* disks = Select(DiskGroup({0, 0, 1, 2, 0, 1, 4, 0, 1}));
    ASSERT_NE(disks, nullptr);
    auto* diskArea = Child<QLineEdit>(disks, "lineEditToatlArea");
    EXPECT_EQ(diskArea->text(), QString::number(3 * M_PI, 'g', 6));
    EXPECT_TRUE(diskArea->toolTip().contains(QStringLiteral("π·r²"))) << diskArea->toolTip().toStdString();
}

// Joint values the user did not edit are written back as stored; a missing or unfinished
// stiffness is refused.
TEST_F(GroupPanels, JointKeepsUneditedValuesAndRefusesBadStiffness)
{
    // The cast gives access to GroupId, by which the joints are looked up in the store below.
    auto* joint = dynamic_cast<MGJointTreeItem*>(Joint());
    ASSERT_NE(joint, nullptr);
    auto* panel = Select(joint);
    EXPECT_EQ(Child<QLineEdit>(panel, "lineEditYM")->text(), "1e+09");

    QVariantMap& map = joint->GetProperties();
    // This number has more digits than a six-digit display keeps. Shown as 1.23457e+09 and parsed
    // back, it would become 1234570000, so Save has to keep the stored value for a field the user
    // left alone.
    map.insert(QStringLiteral("YoungModulus"), 1.2345678e9);
    map.insert(QStringLiteral("FrictionFactor"), 1.5);
    map.insert(QStringLiteral("JointWidth"), 0.0015);
    panel = Select(joint);
    // Scheme and colour are changed so that the Save has something to record while the three joint
    // values stay unedited.
    panel->findChild<QComboBox*>(QStringLiteral("comboBoxColorPlan"))->setCurrentIndex(1);
    Child<ColorComboBox>(panel, "ComboBoxLineColor")->setCurrentColor(QVector3D(1, 0, 0));
    panel->ToolButtonSave()->click();
    EXPECT_EQ(map.value("YoungModulus").toDouble(), 1.2345678e9);
    EXPECT_EQ(map.value("FrictionFactor").toDouble(), 1.5);
    EXPECT_EQ(map.value("JointWidth").toDouble(), 0.0015);
    // The store must agree with the map. The width is stored at a thousandth of the map's value,
    // 0.0015 becoming 0.0000015, and is compared with tolerance because it is a product; the other
    // two are copied and must match exactly.
    for (const CPreJoint* j : model->GetJointStore().GetJointsOfGroup(joint->GroupId()))
    {
        EXPECT_EQ(j->YoungModulus, 1.2345678e9);
        EXPECT_EQ(j->FrictionFactor, 1.5);
        EXPECT_DOUBLE_EQ(j->JointWidth, 0.0015 * 0.001);
    }
    // An unedited stiffness must pass without a message. The call also drains the records before
    // the refusals are counted.
    EXPECT_TRUE(Boxes().empty());

    // An edited friction is saved as typed.
    Child<QDoubleSpinBox>(panel, "doubleSpinBoxFrictionFactor")->setValue(0.25);
    panel->ToolButtonSave()->click();
    EXPECT_EQ(map.value("FrictionFactor").toDouble(), 0.25);

    // The baseline for the refusals: each bad input must leave the map and the command count
    // exactly here.
    const QVariantMap kept = WithoutVertData(map);
    const int commands = joint->GetUndoStack().count();
    // Empty text has a message of its own. "1e" is a number broken off before its exponent, and
    // "0" parses but is refused as a stiffness, with the same message.
    const std::pair<const char*, const char*> refusals[] = {
        {"", "错误|节理刚度输入为空"}, {"1e", "错误|节理刚度输入无效"}, {"0", "错误|节理刚度输入无效"}};
    for (const auto& [text, box] : refusals)
    {
        Child<QLineEdit>(panel, "lineEditYM")->setText(QString::fromLatin1(text));
        panel->ToolButtonSave()->click();
        // Exactly one box per refused Save; Boxes clears the records, so the next round starts
        // from none.
        EXPECT_EQ(Boxes(), std::vector<std::string>{box}) << text;
        EXPECT_EQ(WithoutVertData(map), kept) << text;
        EXPECT_EQ(joint->GetUndoStack().count(), commands);
    }

    // Undo restores the three properties in the store.
    Child<QLineEdit>(panel, "lineEditYM")->setText(QStringLiteral("2e9"));
    // The field still held the refused "0" until the line above replaced it, so this also shows
    // that a refusal does not block the next valid Save.
    panel->ToolButtonSave()->click();
    EXPECT_EQ(model->GetJointStore().GetJointsOfGroup(joint->GroupId()).front()->YoungModulus, 2e9);
    panel->ToolButtonUndo()->click();
    // The value must come back with its full digits, which it could not do if Undo went through
    // the text shown in the field.
    EXPECT_EQ(model->GetJointStore().GetJointsOfGroup(joint->GroupId()).front()->YoungModulus, 1.2345678e9);
    EXPECT_EQ(map.value("YoungModulus").toDouble(), 1.2345678e9);
    panel->ToolButtonRedo()->click();
    EXPECT_EQ(model->GetJointStore().GetJointsOfGroup(joint->GroupId()).front()->YoungModulus, 2e9);
}

// The overviews, as one table of member × fixture → cells and totals.
TEST_F(GroupPanels, Overviews)
{
    // Managers without groups show "0" everywhere.
    for (MGTreeItemBase* manager : std::vector<MGTreeItemBase*>{
             root->GetBondManager(), root->GetFixedLineManager(), root->GetMovableLineManager(), root->GetBoltManager(),
             static_cast<MGTreeItemBase*>(root->GetDiskSetTop()->GetMaterialGroupNode())})
    {
        // The same base class serves the five managers, so one cast covers them.
        auto* panel = Select<MGGroupOverviewPanel>(manager);
        ASSERT_NE(panel, nullptr) << manager->GetTypeName().toStdString();
        EXPECT_EQ(panel->Table()->rowCount(), 0);
        // This includes the range fields: with no group to take a minimum or maximum from, they
        // must show 0 and not the start value of a search.
        for (QLineEdit* edit : panel->findChildren<QLineEdit*>())
            EXPECT_EQ(edit->text(), "0") << edit->objectName().toStdString();
    }

    // Groups given by their maps (stand-in nodes under the placeholders).
    struct Row
    {
        QVariantMap map;
    };
    auto* movable = root->GetMovableLineManager();
    // Only 4 and 5 have a name in this table. The others, among them a negative mode and 6, just
    // past the named ones, must read "未知".
    const std::pair<int, const char*> modes[] = {
        {4, "起点到终点"}, {5, "自适应速度平移"}, {0, "未知"}, {-1, "未知"}, {6, "未知"}};
    for (const auto& [mode, name] : modes)
    {
        auto* node = new CTestNode(movable, QStringLiteral("可动线%1").arg(mode));
        node->GetProperties().insert(QStringLiteral("MoveMode"), mode);
        node->GetProperties().insert(QStringLiteral("MovableLineNum"), 2);
        // The ranges are shifted by the mode so that the extremes are in neither the first nor the
        // last place by chance of order alone: the minimum 1 + (-1) = 0 comes from the fourth node
        // and the maximum 10 + 6 = 16 from the fifth.
        node->GetProperties().insert(QStringLiteral("RangeXmin"), 1.0 + mode);
        node->GetProperties().insert(QStringLiteral("RangeXmax"), 10.0 + mode);
    }
    auto* panel = Select<MGGroupOverviewPanel>(movable);
    // Asserted, because the loop below reads cells by row and item() returns null for a row that
    // is not there.
    ASSERT_EQ(panel->Table()->rowCount(), 5);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(panel->Table()->item(r, 3)->text(), QString::fromUtf8(modes[r].second)) << r;
    // Five nodes with two lines each give 10.
    EXPECT_EQ(Child<QLineEdit>(panel, "lineEditLineNums")->text(), "10");
    EXPECT_EQ(Child<QLineEdit>(panel, "lineEditXmin")->text(), "0");
    EXPECT_EQ(Child<QLineEdit>(panel, "lineEditXmax")->text(), "16");

    // The crack node is never listed; two materials of one id show the later name.
    const int id = Material(MaterialSource::Bond, QStringLiteral("甲"));
    Material(MaterialSource::Bond, QStringLiteral("乙"), id);
    MGTreeItemBase* bond = BondGroup();
    bond->GetProperties().insert(QStringLiteral("MatId"), id);
    panel = Select<MGGroupOverviewPanel>(root->GetBondManager());
    // The bond manager also holds the crack item, so one row means that it was skipped and just
    // the bond group counted.
    ASSERT_EQ(panel->Table()->rowCount(), 1);
    EXPECT_EQ(panel->Table()->item(0, 0)->text(), bond->text(0));
    EXPECT_EQ(panel->Table()->item(0, 1)->text(), "2");
    EXPECT_EQ(panel->Table()->item(0, 2)->text(), "乙");

    // Three ids in "BCIdVec" → "3"; without the key → "0".
    auto* freeNode = root->GetDiskSetTop()->GetFreeGroupNode();
    auto* withIds = new CTestNode(freeNode, QStringLiteral("自由组A"));
    // Stored as a std::vector<int> inside the QVariant; reading it back needs that exact type. The
    // cell shows how many ids there are, not the ids.
    withIds->GetProperties().insert(QStringLiteral("BCIdVec"), QVariant::fromValue(std::vector<int>{1, 2, 3}));
    new CTestNode(freeNode, QStringLiteral("自由组B"));
    panel = Select<MGGroupOverviewPanel>(freeNode);
    ASSERT_EQ(panel->Table()->rowCount(), 2);
    EXPECT_EQ(panel->Table()->item(0, 2)->text(), "3");
    EXPECT_EQ(panel->Table()->item(1, 2)->text(), "0");

    // The history bolt group: count "0" and "无".
    auto* history = new CTestNode(root->GetBoltManager(), QStringLiteral("历史锚杆数据"), QStringLiteral("锚杆"));
    history->GetProperties().insert(QStringLiteral("OldBolt"), true);
    history->GetProperties().insert(QStringLiteral("MatId"), -1);
    panel = Select<MGGroupOverviewPanel>(root->GetBoltManager());
    ASSERT_EQ(panel->Table()->rowCount(), 1);
    // As in the panel of the history group, the count is 0 and the material "无".
    EXPECT_EQ(panel->Table()->item(0, 1)->text(), "0");
    EXPECT_EQ(panel->Table()->item(0, 2)->text(), "无");
}

// The two-entry schemes: "默认" disables the custom widgets and a Save leaves the custom keys as
// they are; "自定义" enables them and a Save stores them.
TEST_F(GroupPanels, TwoEntrySchemes)
{
    // One row per panel kind. The keys are given because the disk group names its colour key
    // differently and has no width.
    struct Case
    {
        const char* name;
        std::function<MGTreeItemBase*()> group;
        const char* colour;
        QString colourKey;
        QString widthKey; // empty: no width row
    };
    const std::vector<Case> cases = {
        {"disk material group",
         [this] {
             return DiskGroup({0, 0, 1});
         },
         "ComboBoxDiskColor",
         "CustomDiskColor",
         {}},
        {"fixed line", [this] { return FixedLine(); }, "ComboBoxLineColor", "CustomLineColor", "CustomLineWidth"},
        {"joint", [this] { return Joint(); }, "ComboBoxLineColor", "CustomLineColor", "CustomLineWidth"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MGTreeItemBase* group = c.group();
        QVariantMap& map = group->GetProperties();
        // The default scheme and known custom values are set before the panel opens, so any later
        // change to them must come from a Save.
        map.insert(QStringLiteral("UseCustomShow"), 0);
        map.insert(c.colourKey, QVariant::fromValue(QVector3D(0.5f, 0.25f, 0.125f)));
        if (!c.widthKey.isEmpty())
            map.insert(c.widthKey, 3.3);
        auto* panel = Select(group);
        auto* colour = Child<ColorComboBox>(panel, c.colour);
        auto* scheme = Child<QComboBox>(panel, "comboBoxColorPlan");
        // Looked up with findChild and not with Child, since a missing width box is normal for the
        // disk group and must not count as a failure.
        auto* width = panel->findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxLineWidth"));
        EXPECT_FALSE(colour->isEnabled());
        if (width != nullptr)
        {
            EXPECT_FALSE(width->isEnabled());
        }
        // The widgets are disabled, but setters still work on them. The Save that follows must
        // leave the stored colour and width as they were.
        colour->setCurrentColor(QVector3D(1, 0, 0));
        if (width != nullptr)
            width->setValue(9.9);
        panel->ToolButtonSave()->click();
        EXPECT_EQ(map.value(c.colourKey).value<QVector3D>(), QVector3D(0.5f, 0.25f, 0.125f));
        if (!c.widthKey.isEmpty())
        {
            EXPECT_EQ(map.value(c.widthKey).toDouble(), 3.3);
        }

        // The same colour is now entered under the custom scheme, so the scheme alone decides
        // whether it is stored.
        scheme->setCurrentIndex(1);
        EXPECT_TRUE(colour->isEnabled());
        colour->setCurrentColor(QVector3D(1, 0, 0));
        if (width != nullptr)
        {
            EXPECT_TRUE(width->isEnabled());
            width->setValue(2.5);
        }
        panel->ToolButtonSave()->click();
        EXPECT_EQ(map.value("UseCustomShow").toInt(), 1);
        EXPECT_EQ(map.value(c.colourKey).value<QVector3D>(), QVector3D(1, 0, 0));
        if (!c.widthKey.isEmpty())
        {
            EXPECT_EQ(map.value(c.widthKey).toDouble(), 2.5);
        }
        // One step back leads to the state with the default scheme and the old colour. The
        // disabled colour box shows that the panel was refilled and applied its scheme rule again.
        panel->ToolButtonUndo()->click();
        EXPECT_EQ(map.value("UseCustomShow").toInt(), 0);
        EXPECT_EQ(map.value(c.colourKey).value<QVector3D>(), QVector3D(0.5f, 0.25f, 0.125f));
        EXPECT_FALSE(colour->isEnabled());
    }
}

namespace
{
// The drawing data of line elements as a fresh rebuild gives it: x1, y1, x2, y2, selected.
template <class TElement> QList<float> LineDrawing(const std::vector<TElement*>& elements)
{
    // Five floats per element, in the store's order, so the two segments of LineGroup give ten.
    // Coordinates are narrowed to float because the drawn data they are compared with is a
    // QList<float>.
    QList<float> floats;
    for (const TElement* e : elements)
        floats << float(e->X1) << float(e->Y1) << float(e->X2) << float(e->Y2) << (e->Selected != 0 ? 1.0f : 0.0f);
    return floats;
}
} // namespace

// Every group panel kind through Save → Undo → Redo → Undo, its box toggled before each step as
// the user may: after each step the view draws the group exactly as a fresh rebuild from the
// stores gives it, and shows it as its box says.
TEST_F(GroupPanels, UndoAndRedoKeepTheDrawingAndTheShownStateOfEveryGroupKind)
{
    // The function rebuilt computes the expected drawing from the stores when called, so it
    // follows what the last Save, Undo or Redo did to the elements.
    struct Case
    {
        const char* name;
        std::function<MGTreeItemBase*()> group;
        std::function<QList<float>(MGTreeItemBase*)> rebuilt;
    };
    // Read from the property map, so it works for the different item classes without a cast.
    auto groupId = [](MGTreeItemBase* item) { return item->GetProperties().value(QStringLiteral("GroupId")).toInt(); };
    const std::vector<Case> cases = {
        {"disk material group",
         [this] {
             return DiskGroup({0, 0, 1, 3, 0, 1});
         },
         [&](MGTreeItemBase* g) { return ComputeDiskGroupStatistics(*model, false, groupId(g)).vertData; }},
        {"disk free group",
         [this] {
             // A free group gathers disks that already exist, so a material group and its two
             // disks are made first and their ids are then added to the free group.
             CPreDiskStore& disks = model->GetDiskStore();
             const int material = disks.AddMaterialGroup("自由组颗粒");
             const std::vector<int> ids{disks.AddDisk(10, 0, 1, material), disks.AddDisk(12, 0, 1, material)};
             const int free = disks.AddFreeGroup("自由组");
             disks.AddDisksToFreeGroup(ids, free);
             return root->GetDiskSetTop()->GetFreeGroupNode()->AddGroupItem(QStringLiteral("自由组"), free);
         },
         [&](MGTreeItemBase* g) { return ComputeDiskGroupStatistics(*model, true, groupId(g)).vertData; }},
        {"bond group", [this] { return BondGroup(); },
         [&](MGTreeItemBase* g) { return ComputeBondGroupStatistics(*model, groupId(g)).vertData; }},
        {"fixed line", [this] { return FixedLine(); },
         [&](MGTreeItemBase* g) { return LineDrawing(model->GetFixedLineStore().GetFixedLinesOfGroup(groupId(g))); }},
        {"movable line", [this] { return LineGroup(root->GetMovableLineManager()); },
         [&](MGTreeItemBase* g) {
             return LineDrawing(model->GetMovableLineStore().GetMovableLinesOfGroup(groupId(g)));
         }},
        {"joint", [this] { return Joint(); },
         [&](MGTreeItemBase* g) { return LineDrawing(model->GetJointStore().GetJointsOfGroup(groupId(g))); }},
        {"rock bolt", [this] { return LineGroup(root->GetBoltManager()); },
         [&](MGTreeItemBase* g) { return LineDrawing(model->GetBoltStore().GetBoltsOfGroup(groupId(g))); }},
        {"history bolt group",
         [this] {
             // The record goes into the store before its item is created. The check below refuses
             // an empty rebuild, so this group needs some data.
             CPreOldBolt bolt;
             bolt.StateValues[3] = 1, bolt.StateValues[4] = 2, bolt.StateValues[5] = 3, bolt.StateValues[6] = 4;
             model->GetContext()->bolts->AppendOldBolt(bolt);
             return new MGOldBoltTreeItem(root->GetBoltManager());
         },
         [&](MGTreeItemBase*) {
             QList<float> floats;
             for (double value : model->GetBoltStore().GetOldBoltData())
                 floats << float(value);
             return floats;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MGTreeItemBase* group = c.group();
        ASSERT_NE(Select(group), nullptr);
        // Looks the panel up again on each use, because a click may replace the dock's content and
        // a kept pointer would then be stale.
        auto panel = [this] {
            return dynamic_cast<MGPropertyPanelFrame*>(
                driver->Window().findChild<MGDock*>(QStringLiteral("属性窗口"))->Content());
        };
        // Compares the view, the map and a fresh rebuild after one step. ASSERT_NE leaves only
        // this lambda, so a group missing from the view fails here and the remaining steps still
        // run.
        auto matchesRebuild = [&](const char* step) {
            SCOPED_TRACE(step);
            const QVariantMap& map = group->GetProperties();
            // The render id is read anew each time, since a redraw may give the group another one.
            const auto drawn = view.drawn.find(map.value(QStringLiteral("RenderId")).toInt());
            ASSERT_NE(drawn, view.drawn.end());
            const QList<float> rebuilt = c.rebuilt(group);
            // Without this, two empty lists would compare equal and hide a lost drawing.
            EXPECT_FALSE(rebuilt.isEmpty());
            EXPECT_EQ(drawn->second.value(QStringLiteral("VertData")).value<QList<float>>(), rebuilt);
            EXPECT_EQ(map.value(QStringLiteral("VertData")).value<QList<float>>(), rebuilt);
            // The tick box is the reference: both the map and the view must carry its state as it
            // is now, not as it was when the command was recorded.
            const bool ticked = group->checkState(0) == Qt::Checked;
            EXPECT_EQ(map.value(QStringLiteral("GeoShow")).toBool(), ticked);
            EXPECT_EQ(drawn->second.value(QStringLiteral("GeoShow")).toBool(), ticked);
        };
        panel()->ToolButtonSave()->click();
        matchesRebuild("save");
        // The box is flipped against the previous step each time. A command that brought back the
        // GeoShow saved in its snapshot would undo the user's tick and fail the comparison.
        const struct
        {
            Qt::CheckState box;
            bool undo;
            const char* name;
        } steps[] = {{Qt::Unchecked, true, "undo"}, {Qt::Checked, false, "redo"}, {Qt::Unchecked, true, "undo again"}};
        for (const auto& step : steps)
        {
            group->setCheckState(0, step.box);
            (step.undo ? panel()->ToolButtonUndo() : panel()->ToolButtonRedo())->click();
            matchesRebuild(step.name);
        }
        // After Undo, Redo and Undo no command is left applied. Ticking the box in between must
        // not have pushed one of its own.
        EXPECT_EQ(group->GetUndoStack().index(), 0);
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
    }
}
