// The geometry manager and its items in the real window with the real view: menu and ribbon,
// names, delete-all, drawables, rebuilding saved maps (hostile ones included), exports and imports.
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "IPreView.h"
#include "MGProjectWidget.h"
#include "RegisterPreFileFormats.h"
#include "geo/MGGeoItems.h"
#include "frame/MGRibbonBar.h"
#include "frame/MGRibbonGroup.h"
#include "frame/MGRibbonPage.h"
#include "top/MGGeoManagerTreeItem.h"
#include "SegmentImport.h"
#include "tree/MGModelTreeItem.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QVector3D>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

namespace
{

// Runs the real pre-processor window through a scripted prompt and checks the geometry manager
// from outside: tree texts, item property maps, drawable counts, log lines and files. A test first
// queues the answers and file names that the dialogs will ask for, then triggers an action by its
// text, then reads the result with the helpers below. The members depend on their order: the
// window must exist before project and manager are bound to parts of it. Prompt records and log
// lines accumulate during a test, so counts are totals since its start.
class GeometryTree : public ::testing::Test
{
protected:
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGGeoManagerTreeItem& manager = *project.GetRootItem()->GetGeoManager();
    QTemporaryDir dir;
    // Without a temporary folder the file checks mean nothing, and a fatal failure here makes the
    // framework skip the test body.
    void SetUp() override { ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString(); }

    // Texts in tree order. New items are appended, so the list also shows the order of creation.
    QStringList ChildTexts() const
    {
        QStringList texts;
        for (int i = 0; i < manager.childCount(); ++i)
            texts << manager.child(i)->text(0);
        return texts;
    }
    // Finds the first child whose text is exactly this one and returns nullptr if there is none,
    // which some tests use to show that no item was made. The text is read from child(i) and the
    // node from GetChildNode(i), so both must count the same rows.
    MGTreeItemBase* Child(const QString& text) const
    {
        for (int i = 0; i < manager.childCount(); ++i)
            if (manager.child(i)->text(0) == text)
                return manager.GetChildNode(i);
        return nullptr;
    }
    // Log lines carry a time stamp in front of the text.
    bool Logged(const QString& text) const
    {
        // Matching the end means the expected text must include the last words of the line; a line
        // that goes on after it does not count.
        for (const QString& line : driver.LogLines())
            if (line.endsWith(text))
                return true;
        return false;
    }
    // Gives the newest log line without its stamp, for exact comparison. It cuts after the first
    // "]:", so a later "]:" in the message itself survives. The log must have at least one line,
    // because last() needs a non-empty list.
    QString LastLogText() const
    {
        const QString last = driver.LogLines().last();
        return last.mid(last.indexOf(QStringLiteral("]:")) + 2).trimmed();
    }
    // The item created most recently. It needs at least one child, since an empty manager would
    // ask for index -1.
    MGTreeItemBase* Last() const { return manager.GetChildNode(manager.childCount() - 1); }
    // Counts the view's drawables filed under a kind, whose number is turned into a string key.
    // Circle, rectangle, ring and polygon count as kind 0, line segments and mesh lines as kind 1.
    int Drawables(int kind) const { return project.GetGraphicsWidget()->DrawableCount(QString::number(kind)); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Writes the bytes unchanged, without text mode, so "\r\n" in a test file stays as given. The
    // file is closed on return and can be imported at once. The ASSERT leaves only this helper,
    // not the calling test.
    void WriteText(const QString& name, const QByteArray& text) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadText(const QString& name) const
    {
        QFile file(Path(name));
        // A file that cannot be opened reads as empty, so a missing export shows up as a failed
        // text comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Collects the warning boxes so far as "title|text", leaving out questions and file dialogs.
    // Nothing is cleared between calls, so later checks in a test still count the earlier
    // warnings.
    std::vector<std::string> Warnings()
    {
        std::vector<std::string> texts;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Warning)
                texts.push_back(r.title + "|" + r.text);
        return texts;
    }
    // The outline is a flat list with four floats for a segment: x1, y1, x2, y2. An item without
    // "VertData" gives an empty list.
    static QList<float> Outline(MGTreeItemBase* item)
    {
        return item->GetProperties().value("VertData").value<QList<float>>();
    }
};

// Segments compared as a set, within the six digits of the exchange files.
void ExpectSameSegments(const QList<float>& a, const QList<float>& b, const std::string& what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    // One flag for each segment of b, set once it is taken, so that two equal segments cannot
    // share one partner.
    std::vector<bool> used(static_cast<std::size_t>(b.size() / 4), false);
    for (qsizetype s = 0; s + 3 < a.size(); s += 4)
    {
        bool found = false;
        for (qsizetype t = 0; t + 3 < b.size() && !found; t += 4)
        {
            if (used[static_cast<std::size_t>(t / 4)])
                continue;
            bool near = true;
            // The tolerance is relative above 1 and absolute below it: a coordinate of 20 may
            // differ by 0.0002, one of 0.5 by 0.00001. NaN fails the comparison and so matches
            // nothing.
            for (int k = 0; k < 4; ++k)
                near = near && std::abs(a[s + k] - b[t + k]) <= 1e-5f * std::max(1.0f, std::abs(a[s + k]));
            if (near)
                used[static_cast<std::size_t>(t / 4)] = found = true;
        }
        ASSERT_TRUE(found) << what << ": segment " << s / 4 << " has no match";
    }
}

} // namespace

TEST_F(GeometryTree, MenuAndRibbonOfferTheElevenActions)
{
    QStringList entries;
    for (QAction* action : manager.ContextMenu().actions())
        entries << (action->isSeparator() ? QStringLiteral("—") : action->text() + "/" + action->toolTip());
    // The dashes stand for separators, so the grouping is checked along with the texts. The mesh
    // entry is the one whose tool tip differs from its text.
    EXPECT_EQ(entries, QStringList({"导入多边形/导入多边形", "导入线段/导入线段", "—", "创建多条线段/创建多条线段",
                                    "创建矩形/创建矩形", "—", "创建圆/创建圆", "创建圆环/创建圆环",
                                    "创建多边形/创建多边形", "创建网格线/创建网格", "—", "删除全部几何/删除全部几何",
                                    "—", "显示全部几何/显示全部几何", "隐藏全部几何/隐藏全部几何"}));
    EXPECT_EQ(manager.GetActionMap().size(), 11);

    MGRibbonPage* page = driver.Window().GetRibbonBar()->Pages().front();
    ASSERT_EQ(page->Title(), QStringLiteral("几何管理"));
    int shown = 0, small = 0;
    // Looks up each action in each group of the page. An action with buttons in two groups would
    // count twice, so 11 is the number of buttons found, not of distinct actions.
    for (MGRibbonGroup* group : page->Groups())
        for (QAction* action : manager.GetActionMap())
            if (group->ButtonFor(action) != nullptr)
            {
                ++shown;
                // Counts the buttons that their group shows in the small form.
                small += group->IsSmall(action) ? 1 : 0;
            }
    EXPECT_EQ(shown, 11);
    EXPECT_EQ(small, 3);
}

TEST_F(GeometryTree, CreateNamesLogsAndDrawables)
{
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(driver.Trigger("创建圆"));
    // The first item takes the bare base name and numbering starts at 2.
    EXPECT_EQ(ChildTexts(), QStringList({"圆", "圆2", "圆3"}));
    EXPECT_TRUE(Logged(QStringLiteral("已创建节点:\"圆\"")));
    EXPECT_EQ(Drawables(0), 3);

    // Freed names are used again, the lowest first. Without 圆2 the children are 圆, 圆3, and the
    // next circle becomes 圆2 at index 2; once 圆 is gone too, the next one takes the bare name.
    Child("圆2")->DeleteSelf();
    driver.Trigger("创建圆");
    EXPECT_EQ(manager.child(2)->text(0), QStringLiteral("圆2"));
    Child("圆")->DeleteSelf();
    driver.Trigger("创建圆");
    EXPECT_EQ(Last()->text(0), QStringLiteral("圆"));

    // Base names of different kinds do not clash; each kind draws as its "GeoShowType" says.
    for (const char* action : {"创建矩形", "创建圆环", "创建多边形", "创建多条线段", "创建网格线"})
        driver.Trigger(action);
    // Skips the three circles, which now stand as 圆3, 圆2, 圆.
    EXPECT_EQ(ChildTexts().mid(3), QStringList({"矩形", "圆环", "多边形", "线段", "网格线"}));
    // Three circles plus rectangle, ring and polygon make six; the segments and the mesh lines are
    // the two of the other kind.
    EXPECT_EQ(Drawables(0), 6);
    EXPECT_EQ(Drawables(1), 2);
    // A reference, not a copy, so the checks further down see what hiding and showing write into
    // the item's own map. The item must not be deleted while it is in use.
    const QVariantMap& rectangle = Child("矩形")->GetProperties();
    // The default rectangle is 5 by 5.
    EXPECT_DOUBLE_EQ(rectangle.value("Area").toDouble(), 25.0);
    EXPECT_TRUE(rectangle.contains("RenderObjectId"));
    // "LineNum" counts segments and the outline holds four floats for each.
    EXPECT_EQ(Child("网格线")->GetProperties().value("LineNum").toInt() * 4, Outline(Child("网格线")).size());

    // Hiding follows the check box into the map.
    driver.Trigger("隐藏全部几何");
    EXPECT_FALSE(rectangle.value("GeoShow").toBool());
    Child("矩形")->ShowInView();
    EXPECT_TRUE(rectangle.value("GeoShow").toBool());
    Child("矩形")->HideInView();
    EXPECT_EQ(Child("矩形")->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(rectangle.value("GeoShow").toBool());
}

TEST_F(GeometryTree, DeleteAllAsksFirst)
{
    // With no children the action neither asks nor logs.
    driver.Trigger("删除全部几何");
    EXPECT_TRUE(driver.Prompt().Messages().empty());
    EXPECT_FALSE(Logged(QStringLiteral("已删除所有几何节点")));

    driver.Trigger("创建矩形");
    driver.Trigger("创建多条线段");
    // The answer has to be queued before the trigger, because the question is asked while the
    // action runs. No leaves both items in place.
    driver.Prompt().QueueAnswer(false);
    driver.Trigger("删除全部几何");
    EXPECT_EQ(manager.childCount(), 2);
    driver.Prompt().QueueAnswer(true);
    driver.Trigger("删除全部几何");
    EXPECT_EQ(manager.childCount(), 0);
    // The names are kept apart from the tree rows, so they are checked as well; a name left behind
    // would push the next item of that kind to a number.
    EXPECT_TRUE(manager.GetChildNames().isEmpty());
    EXPECT_EQ(Drawables(0) + Drawables(1), 0);
    EXPECT_TRUE(Logged(QStringLiteral("已删除所有几何节点")));
    const auto messages = driver.Prompt().Messages();
    // Two questions, one for No and one for Yes. The first call on the empty manager added none.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].title, "确认删除");
    EXPECT_EQ(messages[1].text, "确定要删除 几何管理 下的所有子节点吗？");
}

TEST_F(GeometryTree, SavedMapsRebuildOrAreRefused)
{
    driver.Trigger("创建圆");
    // A copy, so the changes below do not reach the living circle.
    QVariantMap saved = Child("圆")->GetProperties();
    saved.insert("GeoShow", false);
    // A wrong outline of a single segment. If the item took it over, the comparison with the
    // original circle below would fail.
    saved.insert("VertData", QVariant::fromValue(QList<float>{1, 2, 3, 4}));
    MGGeoManagerTreeItem::CreateGeoItem(&manager, "saved", saved);
    ASSERT_EQ(Last()->text(0), QStringLiteral("saved"));
    EXPECT_EQ(Last()->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Outline(Last()), Outline(Child("圆"))); // rebuilt from the parameters

    // No item: "GeoType" missing, out of range, not an integer.
    const int before = manager.childCount();
    // The invalid QVariant stands for the missing key: the loop removes "GeoType" for it and
    // inserts the other values as they are.
    for (const QVariant& type : {QVariant(), QVariant(6), QVariant(-1), QVariant("x"), QVariant(2.5)})
    {
        QVariantMap m = saved;
        if (type.isValid())
            m.insert("GeoType", type);
        else
            m.remove("GeoType");
        MGGeoManagerTreeItem::CreateGeoItem(&manager, "none", m);
    }
    EXPECT_EQ(manager.childCount(), before);

    // Hostile maps: an item with an empty outline, area 0 and a log line naming it.
    driver.Trigger("创建矩形");
    driver.Trigger("创建网格线");
    // Copies taken from freshly made items, so each case starts from valid parameters and spoils
    // just its own key.
    const QVariantMap circle = Child("圆")->GetProperties();
    const QVariantMap rectangle = Child("矩形")->GetProperties();
    const QVariantMap mesh = Child("网格线")->GetProperties();
    struct Case
    {
        const char* name;
        QVariantMap base;
        const char* key;
        QVariant value;
    } cases[] = {
        {"count0", circle, "SegmentCount", 0},    {"count1e9", circle, "SegmentCount", 1000000000},
        {"meshL0", mesh, "MeshL", "0"},           {"meshLtiny", mesh, "MeshL", "1e-12"},
        {"midpoints", rectangle, "CreatType", 1}, {"nan", circle, "CircleRadius", "nan"},
    };
    // For each case the item must appear under its name, with the bad value still in its map but
    // nothing computed from it.
    for (const Case& c : cases)
    {
        QVariantMap m = c.base;
        m.insert(c.key, c.value);
        // This case needs two keys: "CreatType" comes from the table and "LocationX2" is set here.
        // The check for the kept value looks at the first one.
        if (QString(c.name) == "midpoints")
            m.insert("LocationX2", "0");
        // A stored outline with NaN in it, which must be gone afterwards: an item with invalid
        // parameters has to clear it, not show what the map brought along.
        m.insert("VertData", QVariant::fromValue(QList<float>{NAN, 0, 1, 1}));
        MGGeoManagerTreeItem::CreateGeoItem(&manager, c.name, m);
        MGTreeItemBase* item = Last();
        ASSERT_EQ(item->text(0), QString(c.name));
        EXPECT_TRUE(Outline(item).isEmpty()) << c.name;
        // The default of 0.0 lets a map without "Area" pass as well.
        EXPECT_EQ(item->GetProperties().value("Area", 0.0).toDouble(), 0.0) << c.name;
        EXPECT_EQ(item->GetProperties().value(c.key), c.value) << c.name; // the map is kept
        // The quotes in the filter keep the match to the whole name, so "nan" finds only lines
        // that name that item.
        const QString logged = driver.LogLines().filter(QString("\"%1\"").arg(c.name)).join("\n");
        EXPECT_TRUE(logged.contains("参数无效")) << c.name;
    }
    // Its GeoPolygon export refuses instead of writing NaN.
    driver.Prompt().QueueFileName(Path("bad.GeoPolygon").toStdString());
    static_cast<MGGeoCircleTreeItem*>(Child("nan"))->ExportGeometry();
    EXPECT_FALSE(QFile::exists(Path("bad.GeoPolygon")));
    driver.Prompt().QueueFileName(Path("bad2.GeoPolygon").toStdString());
    static_cast<MGGeoRectangleTreeItem*>(Child("midpoints"))->ExportGeometry();
    EXPECT_FALSE(QFile::exists(Path("bad2.GeoPolygon")));
    // One warning for each refused export. The bad maps above were reported in the log and raised
    // no box.
    EXPECT_EQ(Warnings().size(), 2u);
}

TEST_F(GeometryTree, ExportsWriteTheFormatsAndLog)
{
    ASSERT_TRUE(dir.isValid());
    driver.Trigger("创建矩形");
    auto* rectangle = static_cast<MGGeoRectangleTreeItem*>(Child("矩形"));
    driver.Prompt().QueueFileName(Path("r.GeoPolygon").toStdString());
    rectangle->ExportGeometry();
    // The corners of the default 5 by 5 rectangle, counter-clockwise from the origin, then one
    // index line for its single ring.
    EXPECT_EQ(ReadText("r.GeoPolygon"), "*PolygonStart\nV 0 0\nV 5 0\nV 5 5\nV 0 5\nL 0,1,2,3\n*PolygonEnd\n");
    EXPECT_EQ(LastLogText(), "已将矩形节点 :\"矩形\"数据保存至" + Path("r.GeoPolygon"));

    driver.Trigger("创建圆");
    auto* circle = static_cast<MGGeoCircleTreeItem*>(Child("圆"));
    // Changing the map alone does not redraw the item; ApplyProperties takes the new angles over
    // into the outline.
    circle->GetProperties().insert("StartAngle", 30.0);
    circle->GetProperties().insert("EndAngle", 90.0);
    circle->GetProperties().insert("RotationAngle", 45.0);
    circle->ApplyProperties();
    driver.Prompt().QueueFileName(Path("c.DXF").toStdString());
    circle->ExportGeometry();
    // Written where it is drawn: turned by 45 degrees about (0, 0), the angles with it.
    EXPECT_TRUE(ReadText("c.DXF").contains("AcDbCircle\n10\n0\n20\n0\n30\n0.0\n40\n5\n50\n75\n51\n135\n"));
    EXPECT_EQ(LastLogText(), "已将圆节点 :\"圆\" 数据保存至 " + Path("c.DXF"));

    driver.Trigger("创建多条线段");
    auto* segments = static_cast<MGGeoSegemnetTreeItem*>(Child("线段"));
    // The base for counting: the two failing exports must add no log line, the two good ones after
    // them one each.
    const int logLines = driver.LogLines().size();
    // Segments have no GeoPolygon form, so this is refused by its extension. The next name has a
    // valid extension but lies in a folder that does not exist, which gives the other warning.
    driver.Prompt().QueueFileName(Path("s.GeoPolygon").toStdString());
    segments->ExportGeometry();
    driver.Prompt().QueueFileName(Path("missing/s.dxf").toStdString());
    segments->ExportGeometry();
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"错误|不支持的文件格式！", "错误|无法写入文件"}));
    EXPECT_FALSE(QFile::exists(Path("s.GeoPolygon")));
    EXPECT_EQ(driver.LogLines().size(), logLines);
    // A name typed without an extension gets the chosen type's: the first, or the one picked.
    driver.Prompt().QueueFileName(Path("s").toStdString());
    segments->ExportGeometry();
    EXPECT_TRUE(ReadText("s.dxf").contains("AcDbLine"));
    driver.Prompt().QueueFileName(Path("t").toStdString());
    // The picked filter decides the extension here. The export before it had no filter queued and
    // got .dxf, the first in the list.
    driver.Prompt().QueueSelectedFilter("GeoLine 文件 (*.GeoLine)");
    segments->ExportGeometry();
    const QByteArray geoLine = ReadText("t.GeoLine"); // plain numbers, no DXF
    EXPECT_FALSE(geoLine.isEmpty());
    EXPECT_FALSE(geoLine.contains("AcDb"));
    // The extension must become part of the real name, with no file left under the bare one.
    EXPECT_FALSE(QFile::exists(Path("s")) || QFile::exists(Path("t")));
    EXPECT_EQ(Warnings().size(), 2u);
    EXPECT_EQ(driver.LogLines().size(), logLines + 2);
    const auto& records = driver.Prompt().Records();
    // Searches from the end, so it finds the dialog of the latest export; earlier exports left
    // records of the same kind.
    const auto saveDialog = std::find_if(records.rbegin(), records.rend(),
                                         [](const auto& r) { return r.kind == CScriptedPrompt::Kind::SaveFile; });
    ASSERT_NE(saveDialog, records.rend());
    EXPECT_EQ(saveDialog->title, "保存线段数据");
    EXPECT_EQ(saveDialog->text, "DXF 文件 (*.dxf);;GeoLine 文件 (*.GeoLine)");
}

// Each kind written and read again gives the same outline within six digits.
TEST_F(GeometryTree, ExportedFilesImportAgain)
{
    for (const char* action : {"创建矩形", "创建圆", "创建圆环", "创建多边形", "创建多条线段", "创建网格线"})
        driver.Trigger(action);
    auto* polygon = Child("多边形");
    // One string list for each ring, with x and y alternating. The first ring is a 4 by 4 square
    // and the second a unit square hole in it.
    polygon->GetProperties().insert("TempVertData",
                                    QVariant::fromValue(QList<QStringList>{{"0", "0", "0", "4", "4", "4", "4", "0"},
                                                                           {"1", "1", "2", "1", "2", "2", "1", "2"}}));
    polygon->ApplyProperties();
    struct Kind
    {
        const char* name;
        const char* file;
        bool polygonFile;
    } kinds[] = {{"矩形", "rect", true},   {"圆", "circle", true},      {"圆环", "ring", true},
                 {"多边形", "poly", true}, {"线段", "segments", false}, {"网格线", "mesh", false}};
    for (const Kind& k : kinds)
    {
        MGTreeItemBase* item = Child(k.name);
        const QList<float> outline = Outline(item);
        const QString base = QString::fromLatin1(k.file);
        driver.Prompt().QueueFileName(Path(base + ".GeoLine").toStdString());
        // Called by name through the meta-object, because the loop handles items of different
        // classes through their common base pointer.
        QMetaObject::invokeMethod(item, "ExportGeometry");
        manager.ImportGeoLineSegments(Path(base + ".GeoLine"));
        // An imported item is named after the file without its extension. Checking the name first
        // also proves that an item was added, so that Last() is not the one from the round before.
        ASSERT_EQ(Last()->text(0), base) << k.name;
        // The import may order the segments differently, so they are compared as a set.
        ExpectSameSegments(Outline(Last()), outline, std::string(k.name) + " GeoLine");
        if (!k.polygonFile)
            continue;
        driver.Prompt().QueueFileName(Path(base + ".GeoPolygon").toStdString());
        QMetaObject::invokeMethod(item, "ExportGeometry");
        manager.ImportGeoPolygons(Path(base + ".GeoPolygon"));
        // The GeoLine import has already taken the base name, so the same base name gets the
        // number 2.
        ASSERT_EQ(Last()->text(0), base + "2") << k.name;
        ExpectSameSegments(Outline(Last()), outline, std::string(k.name) + " GeoPolygon");
    }
    // The sector written as DXF comes back as its arc and radii: 30 to 90 degrees in six chords.
    auto* circle = Child("圆");
    // The angles go into the map without ApplyProperties, so the outline in the view is still the
    // full circle. The expected chords show that the DXF export takes its angles from the map.
    circle->GetProperties().insert("StartAngle", 30.0);
    circle->GetProperties().insert("EndAngle", 90.0);
    driver.Prompt().QueueFileName(Path("arc.dxf").toStdString());
    QMetaObject::invokeMethod(circle, "ExportGeometry");
    manager.ImportDXFSegments(Path("arc.dxf"));
    const QList<float> chords = Outline(Last());
    // Six chords of 10 degrees and two radii, eight segments of four floats.
    ASSERT_EQ(chords.size(), (6 + 2) * 4);
}

// A sector across 0 degrees, turned about a point off its centre, written as DXF: "导入线段" gives
// its radii where they are drawn and the arc's 12 chords of 10 degrees, "导入多边形" the sector.
TEST_F(GeometryTree, RotatedSectorAcrossZeroExportsAndImportsWhereDrawn)
{
    driver.Trigger("创建圆");
    auto* circle = static_cast<MGGeoCircleTreeItem*>(Child("圆"));
    QVariantMap& m = circle->GetProperties();
    // A start angle above the end angle means the sector runs through 0: from 300 to 60 it covers
    // 120 degrees.
    m.insert("StartAngle", 300.0);
    m.insert("EndAngle", 60.0);
    m.insert("RotationAngle", 90.0);
    m.insert("RotationCenterX", "10");
    m.insert("RotationCenterY", "0");
    circle->ApplyProperties();
    const QList<float> drawn = Outline(circle); // centre, arc points, back to the centre
    // The radii are taken from the first and the last four floats below, which needs two segments
    // at least.
    ASSERT_GE(drawn.size(), 8);
    driver.Prompt().QueueFileName(Path("sector.dxf").toStdString());
    circle->ExportGeometry();

    driver.Prompt().QueueFileName(Path("sector.dxf").toStdString());
    // The import asks for files again and again until it gets an empty name, so each list of
    // queued files must end with one.
    driver.Prompt().QueueFileName("");
    driver.Trigger("导入线段");
    ASSERT_EQ(Last()->text(0), QStringLiteral("sector"));
    const QList<float> imported = Outline(Last());
    ASSERT_EQ(imported.size(), (2 + 12) * 4);
    // The two radii, as drawn: from the centre to the arc's start and from its end back.
    ExpectSameSegments(imported.mid(0, 8), drawn.mid(0, 4) + drawn.mid(drawn.size() - 4), "radii");
    // Every chord end lies on the drawn circle (centre (10, -10), radius 5), none at the
    // unrotated place.
    for (qsizetype k = 8; k < imported.size(); k += 2)
        EXPECT_NEAR(std::hypot(imported[k] - 10.0f, imported[k + 1] + 10.0f), 5.0, 1e-4) << k;

    driver.Prompt().QueueFileName(Path("sector.dxf").toStdString());
    driver.Prompt().QueueFileName("");
    driver.Trigger("导入多边形");
    // The name "sector" belongs to the segments imported above, so the polygon from the same file
    // becomes the second.
    ASSERT_EQ(Last()->text(0), QStringLiteral("sector2"));
    // The 120-degree sector of 12 chords: 12 triangles of 10 degrees.
    EXPECT_NEAR(Last()->GetProperties().value("Area").toDouble(), 12 * 0.5 * 25 * std::sin(10 * M_PI / 180), 1e-4);
    EXPECT_TRUE(Warnings().empty());
}

// DXF drawings that ezdxf writes in four versions import through "导入线段" and "导入多边形"; what
// the import passed over is logged.
TEST_F(GeometryTree, EzdxfDrawingsImportAsSegmentsAndPolygons)
{
    const int status = std::system(("/usr/bin/python3 " VOREX_DXF_MAKE_SCRIPT " " + dir.path().toStdString()).c_str());
    // The result of system() is a wait status, so it must be unpacked before the exit code can be
    // read. Code 77 from the script means that ezdxf is missing, and the test is skipped, not
    // failed.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ASSERT_EQ(status, 0);
    std::vector<double> chords;
    // Appends to the list: 12 chords for the unit arc from 300 to 60 degrees, then 36 for the full
    // circle of radius 2 around (10, 0).
    PreFormats::AppendArcChords(0, 0, 1, 300, 60, chords);
    PreFormats::AppendArcChords(10, 0, 2, 0, 360, chords);
    // Seven straight segments: a single line, the two radii of the arc, whose ends are cos and sin
    // of 300 and 60 degrees, and the four sides of a square of side 4. With the 48 chords that
    // makes 55.
    QList<float> expected = {1,  2, 3,  4, 0,  0, 0.5f, -0.8660254f, 0.5f, 0.8660254f, 0,  0, 20, 0,
                             24, 0, 24, 0, 24, 4, 24,   4,           20,   4,          20, 4, 20, 0};
    for (double v : chords)
        expected << float(v);
    for (const char* version : {"R12", "R2000", "R2010", "R2018"})
    {
        const QString name = QStringLiteral("drawing_%1").arg(QLatin1String(version));
        // R12 has neither LWPOLYLINE nor SPLINE, so there the polyline is reported under its older
        // name and no spline is listed.
        const std::string skipped = std::string(version) == "R12" ? "TEXT 1个, POINT 1个, POLYLINE 1个（含线段2条）"
                                                                  : "TEXT 1个, POINT 1个, LWPOLYLINE 1个（含线段2条）, SPLINE 1个";
        const QString report =
            QString::fromStdString(": 未读取的图元: " + skipped + "；舍弃的记录: 长度为零的线段 1条");
        driver.Prompt().QueueFileName(Path(name + ".dxf").toStdString());
        driver.Prompt().QueueFileName("");
        driver.Trigger("导入线段");
        ASSERT_EQ(Last()->text(0), name) << version;
        ExpectSameSegments(Outline(Last()), expected, version);
        EXPECT_EQ(LastLogText(), Path(name + ".dxf") + report) << version;

        // Taken after the segment import, so that the difference counts polygons only.
        const int before = manager.childCount();
        driver.Prompt().QueueFileName(Path(name + ".dxf").toStdString());
        driver.Prompt().QueueFileName("");
        driver.Trigger("导入多边形");
        // The square, the sector closed by its radii and the circle.
        ASSERT_EQ(manager.childCount(), before + 3) << version;
        std::vector<double> areas;
        for (int i = before; i < before + 3; ++i)
            areas.push_back(manager.GetChildNode(i)->GetProperties().value("Area").toDouble());
        // The order in which the polygons are found is not part of the check. Sorted, the areas
        // are about 1.04 for the sector, 12.50 for the circle and 16 for the square.
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], 12 * 0.5 * std::sin(10 * M_PI / 180), 1e-4) << version;
        EXPECT_NEAR(areas[1], 36 * 0.5 * 4 * std::sin(10 * M_PI / 180), 1e-4) << version;
        EXPECT_NEAR(areas[2], 16, 1e-4) << version;
        EXPECT_EQ(LastLogText(), Path(name + ".dxf") + report) << version;
    }
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(GeometryTree, ImportsInDialogOrderAndSurviveBadFiles)
{
    ASSERT_TRUE(dir.isValid());
    const QByteArray outer = DxfLine("0", "0", "4", "0") + DxfLine("4", "0", "4", "4") + DxfLine("4", "4", "0", "4") +
                             DxfLine("0", "4", "0", "0");
    const QByteArray inner = DxfLine("1", "1", "2", "1") + DxfLine("2", "1", "2", "2") + DxfLine("2", "2", "1", "2") +
                             DxfLine("1", "2", "1", "1");
    // Windows line ends and an upper-case extension must both be accepted.
    WriteText("nested.DXF", Dxf(outer + inner).replace("\n", "\r\n"));
    // The middle block refers to vertex 5 but has only three vertices, so it is dropped. The
    // blocks before and after it still become "shapes" and "shapes2".
    WriteText("shapes.GeoPolygon", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 0,1,2,\n*PolygonEnd\n"
                                   "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 0,1,5,\n*PolygonEnd\n"
                                   "*PolygonStart\nV 0 0\nV 2 0\nV 0 2\nL 0,1,2,\n*PolygonEnd\n");
    WriteText("broken.dxf", Dxf(DxfLine("0", "0", "x", "1")));
    WriteText("skip.txt", "1 2 3 4\n");
    // The bad files stand between good ones. The text file is passed over without a warning, the
    // broken drawing gives the single warning, and "shapes" is still imported after it.
    for (const char* name : {"nested.DXF", "skip.txt", "broken.dxf", "shapes.GeoPolygon"})
        driver.Prompt().QueueFileName(Path(name).toStdString());
    driver.Prompt().QueueFileName("");
    driver.Trigger("导入多边形");
    EXPECT_EQ(ChildTexts(), QStringList({"nested", "shapes", "shapes2"}));
    const QVariantMap& nested = Child("nested")->GetProperties();
    EXPECT_EQ(nested.value("TempVertData").value<QList<QStringList>>().size(), 2); // a square with a hole
    // The outer square has 16 and the hole takes 1 away.
    EXPECT_DOUBLE_EQ(nested.value("Area").toDouble(), 15.0);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("broken.dxf"), std::string::npos);

    // Overlapping lines merge; nothing left gives the warning.
    WriteText("lines.dxf", Dxf(DxfLine("0", "0", "2", "0") + DxfLine("1", "0", "3", "0")));
    WriteText("points.dxf", Dxf(DxfLine("1", "1", "1", "1")));
    for (const char* name : {"lines.dxf", "points.dxf"})
        driver.Prompt().QueueFileName(Path(name).toStdString());
    driver.Prompt().QueueFileName("");
    driver.Trigger("导入线段");
    EXPECT_EQ(Outline(Child("lines")), (QList<float>{0, 0, 3, 0}));
    EXPECT_EQ(Child("points"), nullptr);
    // The warning tells why: the one record was dropped for its zero length.
    EXPECT_EQ(Warnings().back(), "提示|线数目未增加，数据文件无效。（舍弃的记录: 长度为零的线段 1条）");
}

// What an import leaves out reaches the message window, with the reason; so does the Voronoi
// mesh's seed count, which the generation no longer prints.
TEST_F(GeometryTree, ImportsAndTheVoronoiMeshTellTheMessageWindow)
{
    // The first line is a complete segment, the second has three numbers and is counted as left
    // out.
    WriteText("short.GeoLine", "0 0 1 1\n1 2 3\n");
    manager.ImportGeoLineSegments(Path("short.GeoLine"));
    EXPECT_TRUE(Logged("导入" + Path("short.GeoLine") + "时略去了1行数字不足4个的数据"));

    // The second block has one vertex but its index line refers to three.
    WriteText("one.GeoPolygon", "*PolygonStart\nV 0 0\nV 1 0\nV 0 1\nL 0,1,2,\n*PolygonEnd\n"
                                "*PolygonStart\nV 0 0\nL 0,1,2,\n*PolygonEnd\n");
    manager.ImportGeoPolygons(Path("one.GeoPolygon"));
    EXPECT_TRUE(Logged("导入" + Path("one.GeoPolygon") + "时略去了1个无效的多边形数据块"));

    // A store's import notice (here the fixed-line GeoLine import) is a log line, not an error box.
    RegisterPreFileFormats();
    // The second line starts and ends in the same point, which is what the notice reports.
    WriteText("fixed.GeoLine", "0 0 1 0\n2 2 2 2\n");
    project.GetModel()->GetFixedLineStore().ImportFile(std::filesystem::path(Path("fixed.GeoLine").toStdString()));
    EXPECT_TRUE(Logged("导入" + Path("fixed.GeoLine") + "时略去了1条两端点重合或坐标无效的线段"));
    EXPECT_TRUE(driver.Prompt().Messages().empty());

    driver.Trigger("创建网格线");
    MGTreeItemBase* mesh = Child("网格线");
    ASSERT_NE(mesh, nullptr);
    mesh->GetProperties().insert("GenMeshType", 5);
    ::testing::internal::CaptureStdout();
    mesh->ApplyProperties();
    // The standard output is captured around this one ApplyProperties call: the count must appear
    // in the log and nowhere on the console.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(LastLogText().startsWith(QString::fromUtf8("网格节点\"网格线\"生成点数: ")))
        << LastLogText().toStdString();
    // Takes the text after the last ": " as the number. Anything that is not a number converts to
    // 0 and fails the check.
    EXPECT_GT(LastLogText().section(QStringLiteral(": "), -1).toInt(), 100);
}

// Golden files of the kinds and formats the exports write.
TEST_F(GeometryTree, ExportGoldenTexts)
{
    ASSERT_TRUE(dir.isValid());
    for (const char* action : {"创建圆环", "创建多边形", "创建多条线段"})
        driver.Trigger(action);
    QVariantMap& ring = Child("圆环")->GetProperties();
    // Four chords for a circle keep the expected file short: its vertices lie at 0, 90, 180 and
    // 270 degrees.
    ring.insert("SegmentCount", 4);
    ring.insert("OutsideCircleRadius", "2");
    ring.insert("InsideCircleRadius", "1");
    Child("圆环")->ApplyProperties();
    // Outer ring clockwise with five vertices, one hole of four: written renumbered and ascending.
    Child("多边形")->GetProperties().insert(
        "TempVertData", QVariant::fromValue(QList<QStringList>{{"0", "0", "0", "2", "1", "3", "2", "2", "2", "0"},
                                                               {"0.5", "0.5", "1", "0.5", "1", "1", "0.5", "1"}}));
    Child("多边形")->ApplyProperties();
    struct Case
    {
        const char* item;
        const char* file;
        QByteArray text;
    } cases[] = {
        {"圆环", "ring.GeoPolygon",
         "*PolygonStart\nV 2 0\nV 1.22465e-16 2\nV -2 2.44929e-16\nV -3.67394e-16 -2\nV 1 -2.44929e-16\n"
         "V -1.83697e-16 -1\nV -1 1.22465e-16\nV 6.12323e-17 1\nL 0,1,2,3,\nL 4,5,6,7,\n*PolygonEnd\n"},
        {"多边形", "poly.GeoPolygon",
         "*PolygonStart\nV 2 0\nV 2 2\nV 1 3\nV 0 2\nV 0 0\nV 0.5 1\nV 1 1\nV 1 0.5\nV 0.5 0.5\n"
         "L 0,1,2,3,4,\nL 5,6,7,8,\n*PolygonEnd\n"},
        {"线段", "seg.GeoLine", "0 0 5 5\n"},
        {"线段", "seg.dxf",
         "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nAcDbLine\n\n0\n\n0\n\n\n\n5\n\n5\n"
         "0\nENDSEC\n0\nEOF\n"},
    };
    for (const Case& c : cases)
    {
        driver.Prompt().QueueFileName(Path(c.file).toStdString());
        QMetaObject::invokeMethod(Child(c.item), "ExportGeometry");
        EXPECT_EQ(ReadText(c.file), c.text) << c.file;
    }
}

// The window with one item of each kind, into the PNG named by VOREX_GEOMETRY_SCREENSHOT (when set),
// for a look at the tree and the view; checks that every item has its drawing.
TEST_F(GeometryTree, RendersTheItemsInTheView)
{
    for (const char* action : {"创建矩形", "创建圆", "创建圆环", "创建多边形", "创建多条线段", "创建网格线"})
        driver.Trigger(action);
    // The ring, the circle and the mesh lines are moved away from their default places so that the
    // items can be told apart in the picture.
    QVariantMap& ring = Child("圆环")->GetProperties();
    ring.insert("LocationX", "12");
    ring.insert("StartAngle", 30.0);
    ring.insert("EndAngle", 300.0);
    Child("圆环")->ApplyProperties();
    Child("圆")->GetProperties().insert("LocationY", "-8");
    Child("圆")->ApplyProperties();
    Child("网格线")->GetProperties().insert("Xmin", "-10");
    Child("网格线")->GetProperties().insert("Ymin", "6");
    Child("网格线")->GetProperties().insert("Xmax", "-4");
    Child("网格线")->GetProperties().insert("Ymax", "10");
    Child("网格线")->GetProperties().insert("MeshL", "0.5");
    Child("网格线")->GetProperties().insert("MeshW", "0.5");
    Child("网格线")->GetProperties().insert("GenMeshType", 3);
    Child("网格线")->ApplyProperties();
    // The items were applied a second time after their creation, which must replace their
    // drawables and not add to them.
    EXPECT_EQ(Drawables(0), 4);
    EXPECT_EQ(Drawables(1), 2);
    MGMainWindow& window = driver.Window();
    // The window starts maximized, so it has to be normal before a size can be set.
    window.showNormal();
    window.resize(1400, 900);
    project.GetGraphicsWidget()->FitView();
    // Lets the pending layout and paint events run, so that the picture shows the new size and the
    // fitted view.
    QCoreApplication::processEvents();
    const QPixmap picture = window.grab();
    // On a scaled screen the picture has more pixels than the window has units, hence the ratio.
    EXPECT_EQ(picture.size(), QSize(1400, 900) * picture.devicePixelRatio());
    const QByteArray path = qgetenv("VOREX_GEOMETRY_SCREENSHOT");
    if (!path.isEmpty())
    {
        EXPECT_TRUE(picture.save(QString::fromLocal8Bit(path), "PNG"));
    }
}
