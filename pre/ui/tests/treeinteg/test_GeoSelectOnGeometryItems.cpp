// Geometric selection of disks and fixed lines against the geometry items the geometry manager
// creates (a rectangle and a polygon), through each node's own dialog.
#include "LineGroupFixture.h"

#include "CPreDiskStore.h"
#include "CPreFixedLine.h"
#include "TreeDialogParts.h"
#include "disks/MGDiskGroupTreeItems.h"
#include "tree/top/MGDiskSetTopTreeItem.h"

#include <vector>

// Drives the geometric selection dialogs of the disk set node and of the fixed-line manager over
// the same two geometry items, and checks which elements end up selected. The fixture wires a
// project widget to a scripted prompt, a dialog runner with queued handlers, a counting view and a
// dock. The test builds geometry, disks and lines through tree nodes, queues a handler before each
// trigger, and reads the flags back from the model's stores. Selection carries over from row to
// row, so the rows' order matters.
class GeoSelectOnGeometryItems : public ::testing::Test
{
protected:
    GeoSelectOnGeometryItems()
    {
        RegisterPreFileFormats();
        project.SetPrompt(&prompt);
        project.SetDialogRunner(&dialogs);
        project.SetGraphicsWidget(&view);
        project.SetPropertyDock(&dock);
    }
    // The body runs before any member is destroyed, so pending deleteLater deletions are delivered
    // while the project and its helpers still exist.
    ~GeoSelectOnGeometryItems() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CPreModel& Model() { return *project.GetModel(); }
    MGModelTreeItem* Root() { return project.GetRootItem(); }
    // ASSERT_NE needs a void function and leaves only this helper: a missing action is recorded as
    // a failure and the caller goes on.
    static void Trigger(const QMap<QString, QAction*>& actions, const char* text)
    {
        QAction* action = actions.value(QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
    }
    std::vector<int> DiskFlags(int group)
    {
        std::vector<int> flags;
        for (const CPreDiskHandle& disk : Model().GetDiskStore().GetDisksOfMaterialGroup(group))
            flags.push_back(disk.IsSelected() ? 1 : 0);
        return flags;
    }
    std::vector<int> LineFlags(int group)
    {
        std::vector<int> flags;
        for (const CPreFixedLine* line : Model().GetFixedLineStore().GetFixedLinesOfGroup(group))
            flags.push_back(line->Selected);
        return flags;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> boxes;
        for (const auto& r : prompt.Messages())
            boxes.push_back(r.title + " " + r.text);
        return boxes;
    }

    // Declared first because widgets need a QApplication before they are built. `project` comes
    // last, so it is destroyed before the prompt, runner, view and dock it was given pointers to.
    QApplication& app = PreShellApp();
    CScriptedPrompt prompt;
    CFunctionDialogRunner dialogs;
    CCountingView view;
    MGDock dock{QStringLiteral("属性窗口")};
    MGProjectWidget project;
};

TEST_F(GeoSelectOnGeometryItems, DisksAndFixedLinesAreSelectedByTheRectangleAndThePolygon)
{
    // The geometry manager's own items: the rectangle [0, 5] x [0, 5] and the polygon with the
    // corners (-5, 0), (5, 0), (0, 5), as they are created.
    const QMap<QString, QAction*>& geoActions = Root()->GetGeoManager()->GetActionMap();
    Trigger(geoActions, "创建矩形");
    Trigger(geoActions, "创建多边形");
    ASSERT_EQ(ChildTexts(Root()->GetGeoManager()), (QStringList{"矩形", "多边形"}));

    // Four places: in the rectangle only, in the polygon only, in both, in neither.
    const std::vector<std::pair<double, double>> places = {{4, 4}, {-3, 1}, {1, 1}, {20, 20}};
    std::vector<double> xyr;
    QList<float> segments;
    for (const auto& [x, y] : places)
    {
        // Three values a disk, four a line. The 0.1 radius and the 0.25 offset keep each element
        // on its place's side of every edge: the line from (-3, 1) ends at (-2.75, 1.25), still
        // under the polygon's edge y = x + 5.
        xyr.insert(xyr.end(), {x, y, 0.1});
        segments << float(x) << float(y) << float(x + 0.25) << float(y + 0.25);
    }
    MGDiskSetTopTreeItem* diskSet = Root()->GetDiskSetTop();
    diskSet->AddDisksAsMaterialGroup(xyr);
    const auto diskGroups = Model().GetDiskStore().ListMaterialGroups();
    ASSERT_EQ(diskGroups.size(), 1u);
    const int diskGroup = diskGroups.front().first;
    MGLineGroupManagerTreeItem* lines = Root()->GetFixedLineManager();
    lines->CreateGroupFromSegments(segments);
    ASSERT_EQ(lines->childCount(), 1);
    const int lineGroup = dynamic_cast<MGLineGroupTreeItem*>(lines->child(0))->GroupId();

    struct Row
    {
        QStringList geometry;
        bool add;
        std::vector<int> selected; // per place
    };
    // Each row starts from the flags the last one left: removing the rectangle from {1, 1, 1, 0}
    // leaves {0, 1, 0, 0}. The last row shows that two items act as a union, since their overlap
    // alone would give {0, 0, 1, 0}.
    const std::vector<Row> rows = {
        {{"矩形"}, true, {1, 0, 1, 0}},           {{"多边形"}, true, {1, 1, 1, 0}},
        {{"矩形"}, false, {0, 1, 0, 0}},          {{"矩形", "多边形"}, false, {0, 0, 0, 0}},
        {{"矩形", "多边形"}, true, {1, 1, 1, 0}},
    };
    for (const Row& row : rows)
    {
        const std::string what = row.geometry.join('+').toStdString() + (row.add ? " add" : " remove");
        QStringList offered;
        // Queued before the trigger, which opens the dialog; the offered list is read before
        // GeoSelectRun works on it.
        dialogs.Queue([&](QDialog& dialog) {
            offered = TreeDialogParts::ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup")));
            return GeoSelectRun(row.geometry, row.add)(dialog);
        });
        Trigger(diskSet->GetActionMap(), "几何选择颗粒");
        EXPECT_EQ(offered, (QStringList{"矩形", "多边形"})) << what;
        EXPECT_EQ(DiskFlags(diskGroup), row.selected) << "disks, " << what;

        // Without this, a second dialog that never opened would pass on the first one's list.
        offered.clear();
        dialogs.Queue([&](QDialog& dialog) {
            offered = TreeDialogParts::ListTexts(dialog.findChild<QListWidget*>(QStringLiteral("listWidgetAllGroup")));
            return GeoSelectRun(row.geometry, row.add)(dialog);
        });
        Trigger(lines->GetActionMap(), "几何选择固定线");
        EXPECT_EQ(offered, (QStringList{"矩形", "多边形"})) << what;
        EXPECT_EQ(LineFlags(lineGroup), row.selected) << "fixed lines, " << what;
    }
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
}
