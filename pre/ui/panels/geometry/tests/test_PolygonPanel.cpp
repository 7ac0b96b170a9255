// The polygon panel: the ring checks as tables, the ring table's model and delegate, and the panel
// in the real window (create through the geometry manager, select, edit the rings, copy and paste
// with the platform's keys, Save, Undo, Redo; then the item's map, outline, log and tabs).
#include "PreShellTestDriver.h"

#include "MGProjectWidget.h"
#include "frame/MGDock.h"
#include "geometry/MGGeoPolygonPropertyWidget.h"
#include "geometry/PolygonRingChecks.h"
#include "geometry/PolygonVertTable.h"
#include "top/MGGeoManagerTreeItem.h"
#include "tree/MGModelTreeItem.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// --- pure checks ---

TEST(PolygonChecks, SegmentsCross)
{
    struct Case
    {
        // Two segments as x1, y1, x2, y2 and then the same for the second one, so p[4] to p[7]
        // belong to the second segment.
        double p[8];
        bool cross;
    };
    // Touching is not crossing: a shared end point, or an end point resting on the other segment,
    // gives false. Collinear segments cross only when they share a stretch of some length. From 0
    // to 2 and from 1 to 3 they share 1 to 2, but from 0 to 2 and from 2 to 3 they share a single
    // point.
    const Case cases[] = {
        {{0, 0, 2, 0, 1, 0, 3, 0}, true},   // collinear overlap
        {{0, 0, 2, 0, 2, 0, 3, 0}, false},  // collinear, end to end
        {{0, 0, 2, 0, 3, 0, 4, 0}, false},  // collinear apart
        {{0, 0, 2, 2, 0, 2, 2, 0}, true},   // proper crossing
        {{0, 0, 2, 0, 1, 0, 1, 1}, false},  // end point on the other segment
        {{0, 0, 2, 0, 0, 1, 2, 1}, false},  // parallel
        {{0, 0, 1, 1, 1, 1, 2, 0}, false},  // touching at end points
        {{0, 0, 0, 2, 0, 1, 0, 3}, true},   // vertical overlap (measured along y)
        {{0, 0, 1, 0, 5, -1, 5, 1}, false}, // boxes apart
    };
    for (const Case& c : cases)
    {
        const double* p = c.p;
        EXPECT_EQ(SegmentsCross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]), c.cross)
            << p[0] << "," << p[1] << "-" << p[2] << "," << p[3] << " vs " << p[4] << "," << p[5] << "-" << p[6] << ","
            << p[7];
        // The answer must not depend on which segment is passed first, so each row of the table is
        // run both ways.
        EXPECT_EQ(SegmentsCross(p[4], p[5], p[6], p[7], p[0], p[1], p[2], p[3]), c.cross) << "swapped";
    }
}

// A table of ring sets, outer ring first and then the holes, with the message each must produce.
// Several rows break more than one rule, so the expected text also fixes which rule is reported
// first.
TEST(PolygonChecks, CheckPolygon)
{
    // A ring is a flat list of cell texts, x and y in turn, and the last vertex joins the first
    // without being repeated. Four vertices therefore take eight strings.
    const QStringList square = {"0", "0", "10", "0", "10", "10", "0", "10"};
    // A concave outer ring: the notch (10,0)-(5,5)-(10,10) lies inside its bounding rectangle.
    const QStringList notched = {"0", "0", "10", "0", "5", "5", "10", "10", "0", "10"};
    struct Case
    {
        const char* what;
        QList<QStringList> rings;
        // The title doubles as the verdict: nullptr means the rings must pass, and the text of
        // such a row is not compared.
        const char* title; // nullptr: passes
        const char* text;
    };
    // The bow tie's edge (1,0)-(0,1) meets its closing edge (1,1)-(0,0) at (0.5,0.5). In the
    // spike, neighbouring edges overlap from x = 1 to 2, so sharing a vertex does not exempt a
    // pair. The hole with a vertex at x = 10.5 also cuts the outer edge, yet it is reported as out
    // of range. The "ring crossing" hole stays within the outer ring's bounding rectangle, and
    // there the crossing is named, although its vertex (8,3) lies in the notch.
    const Case cases[] = {
        {"no ring at all", {}, "错误", "多边形外环 顶点数小于3"},
        {"two rows", {{"0", "0", "1", "0"}}, "错误", "多边形外环 顶点数小于3"},
        {"new empty hole", {square, {}}, "错误", "多边形孔洞1 顶点数小于3"},
        {"blank y in row 3", {{"0", "0", "1", "0", "1", "  "}}, "错误", "多边形外环 第3行2列值为空"},
        {"empty x in row 2", {{"0", "0", "", "1", "1", "1"}}, "错误", "多边形外环 第2行1列值为空"},
        {"rows 2 and 3 equal",
         {{"0", "0", "1", "0", "1", "0", "0", "1"}},
         "提示",
         "多边形外环 2 行点与3 行点构成的边长为0"},
        {"closed ring typed out",
         {{"0", "0", "1", "0", "1", "1", "0", "0"}},
         "提示",
         "多边形外环 4 行点与1 行点构成的边长为0"},
        {"collinear", {{"0", "0", "1", "1", "2", "2"}}, "提示", "多边形外环 多点共线，无法形成多边形"},
        {"fourth vertex off the line", {{"0", "0", "1", "0", "2", "0", "1", "1"}}, nullptr, ""},
        {"bow tie",
         {{"0", "0", "1", "0", "0", "1", "1", "1"}},
         "提示",
         "多边形外环 2 号点与3 号点构成的边与4 号点与1 号点构成的边相交"},
        {"spike",
         {{"0", "0", "2", "0", "1", "0", "1", "1"}},
         "提示",
         "多边形外环 1 号点与2 号点构成的边与2 号点与3 号点构成的边相交"},
        {"hole reaching x = 10", {square, {"8", "4", "10", "5", "8", "6"}}, nullptr, ""},
        {"hole vertex at x = 10.5", {square, {"8", "4", "10.5", "5", "8", "6"}}, "错误", "多边形孔洞1不在外环的范围内"},
        {"nested hole rectangles",
         {square, {"1", "1", "5", "1", "5", "5", "1", "5"}, {"2", "2", "3", "2", "3", "3"}},
         "错误",
         "多边形孔洞1与孔洞2存在包含关系"},
        {"nested the other way",
         {square, {"2", "2", "3", "2", "3", "3"}, {"1", "1", "5", "1", "5", "5", "1", "5"}},
         "错误",
         "多边形孔洞1与孔洞2存在包含关系"},
        {"ring crossing",
         {notched, {"8", "3", "8", "7", "4", "7", "4", "3"}},
         "提示",
         "多边形外环 2 号点与3 号点构成的边 与 多边形孔洞1 4 号点与1 号点构成的边相交"},
        {"hole touching the outer edge", {square, {"2", "2", "10", "5", "2", "8"}}, nullptr, ""},
        {"hole touching a corner", {square, {"0", "0", "3", "1", "1", "3"}}, nullptr, ""},
        {"hole in the notch of a concave ring",
         {notched, {"7", "4", "9", "4", "9", "6"}},
         "错误",
         "多边形孔洞1不在外环的范围内"},
        {"hole inside a concave ring", {notched, {"1", "1", "3", "1", "3", "3"}}, nullptr, ""},
        {"second hole outside",
         {square, {"1", "1", "2", "1", "2", "2"}, {"5", "5", "11", "5", "5", "6"}},
         "错误",
         "多边形孔洞2不在外环的范围内"},
        {"unreadable text counts as 0", {{"x", "0", "1", "0", "0", "1"}}, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        const PolygonCheckResult r = CheckPolygon(c.rings);
        // The message is streamed so that an unexpected refusal shows its reason, which matters
        // for the passing rows because their text is not compared.
        EXPECT_EQ(r.ok, c.title == nullptr) << c.what << ": " << r.text.toStdString();
        if (c.title != nullptr)
        {
            EXPECT_EQ(r.title.toStdString(), c.title) << c.what;
            EXPECT_EQ(r.text.toStdString(), c.text) << c.what;
        }
    }
}

// Large rings take a sorted pre-pass; it must agree with testing every pair.
TEST(PolygonChecks, RingCrossingsOfLargeRingsAgreeWithEveryPair)
{
    // Puts n points evenly on a circle of radius r about (cx, cy). The first point is not repeated
    // at the end, as the loops below close the ring themselves.
    const auto circle = [](int n, double r, double cx, double cy) {
        QList<QPointF> points;
        for (int k = 0; k < n; ++k)
            points.append(QPointF(cx + r * std::cos(2 * M_PI * k / n), cy + r * std::sin(2 * M_PI * k / n)));
        return points;
    };
    // The added vertex lies far outside the outer circle, which has radius 10. Two of the hole's
    // edges therefore reach from about x = 3 to x = -30, while the other edges are short. A
    // pre-pass that sorts edges must still pair such long ones with everything they span.
    QList<QPointF> longEdge = circle(90, 3, 0, 0);
    longEdge.append(QPointF(-30, 0.5)); // one edge across everything, one back
    const QList<QPointF> outer = circle(120, 10, 0, 0);
    // The first hole lies wholly inside the outer circle and the third, from x = 17 to 23, wholly
    // outside, so neither crosses it. The other four cut it: the second, for example, spans x = 5
    // to 11 and the last reaches down to y = -11.5.
    const QList<QList<QPointF>> holes = {
        circle(80, 3, 0, 0),   circle(80, 3, 8, 0), circle(80, 3, 20, 0), circle(80, 10, 0, 0.5), longEdge,
        circle(80, 3, 0, -8.5)};
    for (qsizetype h = 0; h < holes.size(); ++h)
    {
        const QList<QPointF>& hole = holes[h];
        // The reference answer tries each outer edge against each hole edge and stops at the first
        // crossing. The modulo joins the last point to the first, so the closing edges are tested
        // as well.
        bool any = false;
        for (qsizetype i = 0; i < outer.size() && !any; ++i)
            for (qsizetype j = 0; j < hole.size() && !any; ++j)
            {
                const QPointF &p1 = outer[i], &p2 = outer[(i + 1) % outer.size()];
                const QPointF &p3 = hole[j], &p4 = hole[(j + 1) % hole.size()];
                any = SegmentsCross(p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y());
            }
        const PolygonCheckResult r = CheckRingCrossings(QStringLiteral("A"), outer, QStringLiteral("B"), hole);
        EXPECT_EQ(r.ok, !any) << h;
        // The text must be empty exactly when the check passes, so a caller may rely on either
        // one.
        EXPECT_EQ(r.text.isEmpty(), !any) << h;
    }
}

// --- the panel in the window ---

class PolygonPanel : public ::testing::Test
{
protected:
    // Must stay the first member: the two references below are initialised from its window, and
    // members are built in order of declaration. GoogleTest constructs a fixture for each test, so
    // no items, prompts or undo steps carry over.
    PreShellTestDriver driver;
    MGProjectWidget& project = *driver.Window().GetProjectWidget();
    MGGeoManagerTreeItem& manager = *project.GetRootItem()->GetGeoManager();

    // Takes the manager's last child as the new item, which relies on new geometry being appended
    // at the end.
    MGTreeItemBase* Create()
    {
        EXPECT_TRUE(driver.Trigger(QStringLiteral("创建多边形")));
        return manager.GetChildNode(manager.childCount() - 1);
    }
    // Clicks the item in the project tree and returns the panel that the property dock then shows.
    // An item that is already current is left for the root first, so that the click is a real
    // change of selection. The result is null if the dock is missing or holds another kind of
    // panel, so callers assert on it.
    MGGeoPolygonPropertyWidget* Select(MGTreeItemBase* item)
    {
        if (project.GetCurrentItem() == item)
            project.HandleItemClicked(project.GetRootItem());
        project.HandleItemClicked(item);
        // Objects released with deleteLater() wait for the event loop, which does not run here.
        // Sending the deferred deletes now really destroys a replaced panel, so pointers to it or
        // its children must not be used after Select().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* dock = driver.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        return dock == nullptr ? nullptr : qobject_cast<MGGeoPolygonPropertyWidget*>(dock->Content());
    }
    // Searches the panel's whole widget tree by object name and type. A widget with the right name
    // but another class counts as missing too.
    template <class T> static T* Find(QWidget* panel, const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Sends real key events instead of calling setText(), so the field's validator sees each
    // character. The final comparison reveals a key that was refused. An empty text just clears
    // the field.
    static void Type(QWidget* panel, const char* name, const QString& text)
    {
        QLineEdit* edit = Find<QLineEdit>(panel, name);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        EXPECT_EQ(edit->text(), text) << name;
    }
    static void Push(QWidget* panel, const char* name) { Find<QPushButton>(panel, name)->click(); }
    static void Save(QWidget* panel) { Find<QToolButton>(panel, "ToolButtonSave")->click(); }
    // Replaces a ring's cells through the model's edit role, growing or shrinking rows as a user would.
    static void SetRing(MGGeoPolygonPropertyWidget* panel, int ring, const QStringList& cells)
    {
        // Works on the model directly, so the panel's rule about keeping three points does not
        // apply and a ring can be cut to any length. Cell c goes to row c / 2, column c % 2: index
        // 5 is y in the third row.
        PolygonVertModel* model = panel->RingModels().at(ring);
        while (model->rowCount() > cells.size() / 2)
            model->RemoveRowAt(model->rowCount() - 1);
        while (model->rowCount() < cells.size() / 2)
            model->AppendEmptyRow();
        for (int c = 0; c < cells.size(); ++c)
            EXPECT_TRUE(model->setData(model->index(c / 2, c % 2), cells[c], Qt::EditRole));
    }
    // Returns the critical messages as "title|text" in the order they came. Records pile up over a
    // test, so a caller that wants the effect of one action clears them beforehand.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& r : driver.Prompt().Records())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                texts.push_back(r.title + "|" + r.text);
        return texts;
    }
    static QStringList TabTitles(const MGGeoPolygonPropertyWidget* panel)
    {
        QStringList titles;
        for (int i = 0; i < panel->TabWidget()->count(); ++i)
            titles << panel->TabWidget()->tabText(i);
        return titles;
    }
    // Lists and tabs in step: same length, tab i shows table i, table i shows model i.
    static void ExpectInStep(const MGGeoPolygonPropertyWidget* panel)
    {
        // A failed ASSERT leaves only this helper, not the calling test. It still protects the
        // loop below from indexing past the shorter list.
        const int n = panel->TabWidget()->count();
        ASSERT_EQ(panel->RingModels().size(), n);
        ASSERT_EQ(panel->RingTables().size(), n);
        for (int i = 0; i < n; ++i)
        {
            EXPECT_EQ(panel->TabWidget()->widget(i), panel->RingTables()[i]) << i;
            EXPECT_EQ(panel->RingTables()[i]->model(), panel->RingModels()[i]) << i;
        }
    }
    // Reads the ring texts from the item's own map, not from the panel, so it shows what a save
    // really stored. A missing key reads as an empty list.
    static QList<QStringList> StoredRings(MGTreeItemBase* item)
    {
        return item->GetProperties().value(QStringLiteral("TempVertData")).value<QList<QStringList>>();
    }
    // The computed outline as flat floats, four for each ring vertex in these tests, with x and y
    // first. A triangle gives 12, and a square with a square hole gives 32.
    static QList<float> Outline(MGTreeItemBase* item)
    {
        return item->GetProperties().value(QStringLiteral("VertData")).value<QList<float>>();
    }
    static double Area(MGTreeItemBase* item) { return item->GetProperties().value(QStringLiteral("Area")).toDouble(); }
    // Strips the prefix up to and including "]:" so that the messages can be compared without what
    // the log puts in front of them.
    QString LastLogText() const
    {
        const QStringList lines = driver.LogLines();
        if (lines.isEmpty())
            return {};
        const QString& last = lines.last();
        return last.mid(last.indexOf(QStringLiteral("]:")) + 2).trimmed();
    }
};

TEST_F(PolygonPanel, ModelAndDelegateOfARingTable)
{
    PolygonVertModel model;
    // Attached before the first change, the tester checks the model's structure after each signal.
    // In Fatal mode a broken row count or a wrongly announced insertion ends the run at once
    // instead of failing one expectation.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("X(m)"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Y(m)"));
    // Five cells make two rows, and the fifth is dropped because a row needs both x and y. The
    // empty fourth cell is kept, since blank cells are valid content for the model.
    model.ResetCells({"1", "2", "3", "", "5"});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 2); // whole rows only
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toInt(), 2);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("3"));
    EXPECT_EQ(model.data(model.index(1, 0), Qt::EditRole).toString(), QStringLiteral("3"));
    EXPECT_EQ(model.data(model.index(0, 0), Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
    // Only the edit role may write. A refused write must also stay silent, which is why the
    // dataChanged count is checked to be still 0.
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("9"), Qt::DisplayRole));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("7.5"), Qt::EditRole));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.Cells(), (QStringList{"1", "7.5", "3", ""}));
    EXPECT_TRUE(
        model.flags(model.index(0, 0)).testFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled));
    model.AppendEmptyRow();
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row. With rows 0 and 1 present, the appended one
    // is row 2.
    EXPECT_EQ(inserted.first().at(1).toInt(), 2);
    model.RemoveRowAt(0);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.first().at(1).toInt(), 0);
    EXPECT_EQ(model.Cells(), (QStringList{"3", "", "", ""}));

    // The delegate: a line edit with a default double validator in the C locale; empty cells framed red.
    QTableView view;
    // The view is the delegate's parent and so its owner, as setItemDelegate() takes no ownership.
    // The view is declared after the model and is therefore destroyed before it.
    auto* delegate = new QDoubleDelegate(&view);
    view.setItemDelegate(delegate);
    view.setModel(&model);
    view.resize(300, 150);
    view.show();
    // Lets the shown view lay itself out before cell rectangles are asked for and pixels are read.
    QApplication::processEvents();
    // Made by hand rather than through the view, so the view does not manage this editor and the
    // test deletes it below. The validator is the line edit's child and goes with it.
    QWidget* editor = delegate->createEditor(view.viewport(), QStyleOptionViewItem(), model.index(0, 1));
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    const auto* validator = qobject_cast<const QDoubleValidator*>(line->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->locale().language(), QLocale::C);
    EXPECT_EQ(validator->parent(), line);
    delete editor;
    const QImage image = view.viewport()->grab().toImage();
    // Uses thresholds instead of one exact colour, so a slightly different shade of red still
    // counts.
    auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    // After the row removal above, row 0 holds "3" and an empty cell, which gives one framed and
    // one plain cell side by side. The rectangles are in viewport coordinates, the same as the
    // grabbed image when the pixel ratio is 1.
    const QRect empty = view.visualRect(model.index(0, 1));
    EXPECT_TRUE(isRed(image.pixel(empty.left(), empty.center().y()))); // 2 pixels wide
    EXPECT_TRUE(isRed(image.pixel(empty.left() + 1, empty.center().y())));
    EXPECT_FALSE(isRed(image.pixel(empty.center())));
    const QRect filled = view.visualRect(model.index(0, 0));
    EXPECT_FALSE(isRed(image.pixel(filled.left() + 1, filled.center().y())));
}

TEST_F(PolygonPanel, NewItemHolesAndRows)
{
    MGTreeItemBase* item = Create();
    MGGeoPolygonPropertyWidget* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TabTitles(panel), QStringList{QStringLiteral("外环")});
    ExpectInStep(panel);
    // The default ring is a triangle with base 10 and height 5, hence the area of 25 shown below.
    EXPECT_EQ(panel->Rings(), (QList<QStringList>{{"-5.0", "0.0", "5.0", "0.0", "0.0", "5.0"}}));
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditArea")->text(), QStringLiteral("25"));
    EXPECT_FALSE(Find<QLineEdit>(panel, "lineEditArea")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditTranslationX")->text(), QStringLiteral("0"));
    EXPECT_EQ(Find<QComboBox>(panel, "comboBoxColorPlan")->currentIndex(), 0);
    EXPECT_EQ(panel->TabWidget()->tabBar()->tabButton(0, QTabBar::RightSide), nullptr); // outer ring not closable

    // A new hole: current, without rows; Save fails until it has three filled rows.
    Push(panel, "pushButtonAddHole");
    EXPECT_EQ(TabTitles(panel), (QStringList{"外环", "孔洞1"}));
    EXPECT_EQ(panel->TabWidget()->currentIndex(), 1);
    EXPECT_NE(panel->TabWidget()->tabBar()->tabButton(1, QTabBar::RightSide), nullptr);
    ExpectInStep(panel);
    const QUndoStack& stack = item->GetUndoStack();
    Save(panel);
    // A hole without rows fails on its vertex count, and the refused save leaves both the undo
    // stack and the stored rings as they were.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"错误|多边形孔洞1 顶点数小于3"}));
    EXPECT_EQ(stack.count(), 0);
    EXPECT_EQ(StoredRings(item).size(), 1);
    for (int r = 0; r < 3; ++r)
        Push(panel, "pushButtonAddPoint");
    EXPECT_EQ(panel->RingModels()[1]->Cells(), QStringList(6, QString()));
    // Without this the vertex count message from the first save would still be in the list
    // compared below.
    driver.Prompt().ClearRecords();
    Save(panel);
    // With three rows the count is satisfied, so the check moves on to the cells and names the
    // first blank one, counting rows and columns from 1.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"错误|多边形孔洞1 第1行1列值为空"}));

    // "删除顶点": refused at three rows, else the selected row, else the last.
    driver.Prompt().ClearRecords();
    // The point buttons act on the ring whose tab is current, so the outer ring has to be brought
    // to the front first.
    panel->TabWidget()->setCurrentIndex(0);
    Push(panel, "pushButtonDeletePoint");
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"提示|最少需保留三个点"}));
    EXPECT_EQ(panel->RingModels()[0]->rowCount(), 3);
    SetRing(panel, 0, {"0", "0", "1", "0", "2", "0", "2", "2", "0", "2"});
    // Selects the vertex (1,0). Its removal, while (0,2) at the end stays, shows that the
    // selection wins over the last row.
    panel->RingTables()[0]->selectRow(1);
    Push(panel, "pushButtonDeletePoint");
    EXPECT_EQ(panel->RingModels()[0]->Cells(), (QStringList{"0", "0", "2", "0", "2", "2", "0", "2"}));
    panel->RingTables()[0]->clearSelection();
    Push(panel, "pushButtonDeletePoint");
    EXPECT_EQ(panel->RingModels()[0]->Cells(), (QStringList{"0", "0", "2", "0", "2", "2"}));

    // Closing hole 2 of three renumbers the third; both lists follow the tabs.
    Push(panel, "pushButtonAddHole");
    Push(panel, "pushButtonAddHole");
    // Kept to compare identity later: the third hole must keep its own model object and only move
    // from index 3 to 2, not be rebuilt with equal contents.
    PolygonVertModel* third = panel->RingModels()[3];
    emit panel->TabWidget()->tabCloseRequested(2);
    EXPECT_EQ(TabTitles(panel), (QStringList{"外环", "孔洞1", "孔洞2"}));
    ExpectInStep(panel);
    EXPECT_EQ(panel->RingModels()[2], third);
    emit panel->TabWidget()->tabCloseRequested(0); // never offered; refused all the same
    EXPECT_EQ(panel->TabWidget()->count(), 3);
}

TEST_F(PolygonPanel, SaveTransformsUndoAndRedo)
{
    MGTreeItemBase* item = Create();
    MGGeoPolygonPropertyWidget* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    // Translation (1, 2), 90° about (0, 0): the outline turns, the tables keep the typed values.
    Type(panel, "lineEditTranslationX", QStringLiteral("1"));
    Type(panel, "lineEditTranslationY", QStringLiteral("2"));
    Find<QDoubleSpinBox>(panel, "doubleSpinBoxRotationAngle")->setValue(90);
    // Order of the save: apply, record (the area field follows the stack), then log.
    struct AtRecord
    {
        // Filled in by the probe at the moment the undo stack's index changes. It tells whether
        // the outline was already in the item's map and whether the log line had already been
        // written.
        bool seen = false;
        qsizetype outline = 0;
        bool logged = false;
    } atRecord;
    // The lambda refers to locals of this test and would overwrite atRecord on each later save, so
    // it is disconnected right after the first one.
    const auto probe = QObject::connect(&item->GetUndoStack(), &QUndoStack::indexChanged, panel, [&] {
        atRecord.seen = true;
        atRecord.outline = Outline(item).size();
        atRecord.logged = LastLogText().startsWith(QStringLiteral("已保存当前节点数据"));
    });
    // Blanked on purpose: moving and turning the triangle leaves its area at 25, so without this
    // the check could not tell a refreshed field from an untouched one.
    Find<QLineEdit>(panel, "lineEditArea")->setText(QString());
    Save(panel);
    QObject::disconnect(probe);
    EXPECT_TRUE(atRecord.seen);
    EXPECT_EQ(atRecord.outline, 12); // applied before the push
    EXPECT_FALSE(atRecord.logged);   // logged after it
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditArea")->text(), QStringLiteral("25"));
    EXPECT_EQ(LastLogText(), QStringLiteral("已保存当前节点数据: \"%1\"").arg(item->text(0)));
    EXPECT_EQ(item->GetUndoStack().count(), 1);
    const QList<float> outline = Outline(item);
    ASSERT_EQ(outline.size(), 12);
    // The translation comes first and the turn second. (-5,0) moves to (-4,2), and 90° about the
    // origin takes (x,y) to (-y,x), which gives (-2,-4). Turning first would give (1,-3) instead.
    const float expected[3][2] = {{-2, -4}, {-2, 6}, {-7, 1}};
    for (int v = 0; v < 3; ++v)
    {
        // Looks for the vertex at any position, so the test does not depend on where the outline
        // starts or in which direction it runs.
        bool found = false;
        for (int e = 0; e < 3; ++e)
            found = found || (std::fabs(outline[4 * e] - expected[v][0]) < 1e-5f &&
                              std::fabs(outline[4 * e + 1] - expected[v][1]) < 1e-5f);
        EXPECT_TRUE(found) << v;
    }
    EXPECT_NEAR(Area(item), 25.0, 1e-9);
    // The transform goes into the outline only. If the turned values were stored as the rings, the
    // next save would apply the translation and rotation to them again.
    EXPECT_EQ(StoredRings(item), (QList<QStringList>{{"-5.0", "0.0", "5.0", "0.0", "0.0", "5.0"}}));
    EXPECT_EQ(panel->Rings(), StoredRings(item));
    Save(panel); // nothing changed: no second step
    EXPECT_EQ(item->GetUndoStack().count(), 1);

    // A 10 × 10 square with a 2 × 2 hole, typed clockwise: area 96.
    Type(panel, "lineEditTranslationX", QStringLiteral("0"));
    Type(panel, "lineEditTranslationY", QStringLiteral("0"));
    Find<QDoubleSpinBox>(panel, "doubleSpinBoxRotationAngle")->setValue(0);
    // The outer ring runs clockwise and the hole below counter-clockwise. The area is 100 - 4 =
    // 96, and the eight vertices give 8 * 4 = 32 outline floats.
    SetRing(panel, 0, {"0", "0", "0", "10", "10", "10", "10", "0"});
    Push(panel, "pushButtonAddHole");
    SetRing(panel, 1, {"4", "4", "6", "4", "6", "6", "4", "6"});
    Save(panel);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(item->GetUndoStack().count(), 2);
    EXPECT_NEAR(Area(item), 96.0, 1e-9);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditArea")->text(), QStringLiteral("96"));
    EXPECT_EQ(Outline(item).size(), 32);
    EXPECT_EQ(StoredRings(item).size(), 2);

    // Undo removes the hole's tab, Redo brings it back with the last ring current.
    Find<QToolButton>(panel, "ToolButtonUndo")->click();
    // Undo goes back to the first save, so the open panel must drop a tab as well as refresh its
    // fields. That is why the lists are checked against the tabs after each step.
    EXPECT_EQ(TabTitles(panel), QStringList{QStringLiteral("外环")});
    ExpectInStep(panel);
    EXPECT_NEAR(Area(item), 25.0, 1e-9);
    EXPECT_EQ(Find<QLineEdit>(panel, "lineEditArea")->text(), QStringLiteral("25"));
    Find<QToolButton>(panel, "ToolButtonRedo")->click();
    EXPECT_EQ(TabTitles(panel), (QStringList{"外环", "孔洞1"}));
    ExpectInStep(panel);
    EXPECT_EQ(panel->TabWidget()->currentIndex(), 1);
    EXPECT_EQ(panel->Rings()[1], (QStringList{"4", "4", "6", "4", "6", "6", "4", "6"}));
    EXPECT_NEAR(Area(item), 96.0, 1e-9);

    // A failed check writes nothing; an empty translation field is named first.
    Type(panel, "lineEditTranslationX", QString());
    // Both faults are present at the first save, but only the empty field is reported. Once the
    // field is filled, the second save gets as far as the rings, so the two messages come from two
    // saves.
    SetRing(panel, 1, {"4", "4", "6", "4", "4", "6", "6", "6"}); // bow tie
    Save(panel);
    Type(panel, "lineEditTranslationX", QStringLiteral("0"));
    Save(panel);
    EXPECT_EQ(Boxes(),
              (std::vector<std::string>{"错误|位置X输入为空",
                                        "提示|多边形孔洞1 2 号点与3 号点构成的边与4 号点与1 号点构成的边相交"}));
    EXPECT_EQ(item->GetUndoStack().count(), 2);
    EXPECT_EQ(StoredRings(item)[1], (QStringList{"4", "4", "6", "4", "6", "6", "4", "6"}));

    // Another item and back: unsaved edits are dropped.
    MGTreeItemBase* other = Create();
    Select(other);
    // The pointer is fetched again because selecting the other item destroyed the old panel. The
    // new one is filled from the stored map, which the bow tie never reached.
    panel = Select(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Rings(), StoredRings(item));

    // The rings are compared as text: "10" → "10.0" is a change of its own.
    SetRing(panel, 0, {"0", "0", "0", "10.0", "10", "10", "10", "0"});
    // The number is the same as before, so this step is recorded only because the typed text
    // differs. Comparing converted values would lose the user's spelling.
    Save(panel);
    EXPECT_EQ(item->GetUndoStack().count(), 3);
    EXPECT_EQ(StoredRings(item)[0][3], QStringLiteral("10.0"));
}

TEST_F(PolygonPanel, ClipboardKeys)
{
    MGTreeItemBase* item = Create();
    MGGeoPolygonPropertyWidget* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    // The window is shown so that the key events and the focus change further down reach visible
    // widgets.
    driver.Window().show();
    QTableView* table = panel->RingTables()[0];
    PolygonVertModel* model = panel->RingModels()[0];
    QClipboard* clipboard = QApplication::clipboard();
    SetRing(panel, 0, {"1", "2", "3", "4", "5", "6"});

    table->clearSelection();
    // The Rows flag widens the one index to both columns, so two calls select two complete rows.
    table->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    table->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keySequence(table, QKeySequence::Copy);
    // Tabs separate columns and line feeds separate rows, with none after the last row.
    EXPECT_EQ(clipboard->text(), QStringLiteral("1\t2\n3\t4"));

    struct Case
    {
        const char* what;
        QString text;
        // The selected cell is where the paste starts. With nothing selected, the pasted lines are
        // appended below the existing rows.
        int selectRow, selectColumn; // -1: nothing selected
        QStringList after;
    };
    const QStringList start = {"1", "2", "3", "4", "5", "6"};
    // Commas, spaces and tabs all separate values. Pasting "7 8 9" at (0, 1) writes only the 7,
    // because what passes the second column is dropped and not wrapped into the next row. The
    // final line end in the third case adds no row. Words that are not numbers still make a row,
    // but with blank cells.
    const Case cases[] = {
        {"three lines appended", "1,2\n3 4\n5\t6", -1, -1, start + QStringList{"1", "2", "3", "4", "5", "6"}},
        {"one line into (1, y)", "7 8 9", 0, 1, {"1", "7", "3", "4", "5", "6"}},
        {"Windows line ends", "7\t8\r\n9\t10\r\n", 1, 0, {"1", "2", "7\r", "8", "9", "10"}},
        {"two words", "abc def", -1, -1, start + QStringList{"", ""}},
    };
    for (const Case& c : cases)
    {
        // Each case starts from the same three rows, as the previous paste changed the ring.
        SetRing(panel, 0, start);
        table->clearSelection();
        if (c.selectRow >= 0)
            table->selectionModel()->select(model->index(c.selectRow, c.selectColumn), QItemSelectionModel::Select);
        clipboard->setText(c.text);
        QTest::keySequence(table, QKeySequence::Paste);
        QStringList cells = model->Cells();
        for (QString& cell : cells)
            cell.remove(QLatin1Char('\r')); // a kept "\r" still converts; compare what the user sees
        QStringList after = c.after;
        for (QString& cell : after)
            cell.remove(QLatin1Char('\r'));
        EXPECT_EQ(cells, after) << c.what;
    }

    // A paste that would grow the ring past the row cap is refused and changes nothing.
    SetRing(panel, 0, start);
    table->clearSelection();
    QString many;
    // The text alone has exactly as many lines as the cap allows. Appended to the three rows
    // already there, it would exceed the cap by three.
    for (int r = 0; r < kMaxPolygonRingRows; ++r)
        many += QStringLiteral("1 2\n");
    clipboard->setText(many);
    driver.Prompt().ClearRecords();
    QTest::keySequence(table, QKeySequence::Paste);
    // The refusal is all or nothing: no leading part of the pasted lines may be left in the table.
    EXPECT_EQ(model->Cells(), start);
    ASSERT_EQ(Boxes().size(), 1u);
    // Compares the title only. In UTF-8 its two characters take three bytes each, and the bar
    // makes seven.
    EXPECT_EQ(Boxes()[0].substr(0, 7), "提示|");

    // The same keys in a translation field edit its text.
    QLineEdit* edit = Find<QLineEdit>(panel, "lineEditTranslationX");
    clipboard->setText(QStringLiteral("12"));
    edit->setFocus();
    edit->selectAll();
    QTest::keySequence(edit, QKeySequence::Paste);
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    edit->selectAll();
    // Overwrites the clipboard so that finding "12" there afterwards can only come from the copy.
    clipboard->setText(QStringLiteral("x"));
    QTest::keySequence(edit, QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), QStringLiteral("12"));
    // The table must not have reacted to the keys pressed in the field, although its panel handles
    // the same shortcuts.
    EXPECT_EQ(model->Cells(), start);
}
} // namespace

namespace
{
// Undo and redo after the panel is gone go through the item; the shown state stays out of undo.
TEST_F(PolygonPanel, HistoryWithoutThePanel)
{
    MGTreeItemBase* item = Create();
    MGGeoPolygonPropertyWidget* panel = Select(item);
    ASSERT_NE(panel, nullptr);
    Push(panel, "pushButtonAddHole");
    // A triangle with base 2 and height 1 inside the default ring, so the area falls from 25 to
    // 24.
    SetRing(panel, 1, {"-1", "1", "1", "1", "0", "2"});
    Save(panel);
    ASSERT_EQ(item->GetUndoStack().count(), 1);
    // Written straight into the map after the save, so no undo step knows about it. An undo that
    // restored the whole old map would bring the former value back.
    item->GetProperties().insert(QStringLiteral("GeoShow"), false);
    // From here until the next Select() the panel pointer is dangling, and only the item may be
    // used.
    Select(Create()); // the polygon's panel is deleted
    item->GetUndoStack().undo();
    EXPECT_EQ(StoredRings(item).size(), 1);
    EXPECT_NEAR(Area(item), 25.0, 1e-9);
    EXPECT_FALSE(item->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    item->GetUndoStack().redo();
    EXPECT_EQ(StoredRings(item).size(), 2);
    EXPECT_NEAR(Area(item), 24.0, 1e-9);
    EXPECT_FALSE(item->GetProperties().value(QStringLiteral("GeoShow")).toBool());
    // A panel built after the redo takes its tabs from the item's map, so the hole must show up
    // without the panel having seen the undo or the redo.
    panel = Select(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TabTitles(panel), (QStringList{"外环", "孔洞1"}));
    ExpectInStep(panel);
}
} // namespace

namespace
{
// The direction in which a ring is typed does not matter to the outline's area.
TEST_F(PolygonPanel, RingDirectionIsFree)
{
    const QStringList ccw = {"0", "0", "10", "0", "10", "10", "0", "10"};
    const QStringList cw = {"0", "0", "0", "10", "10", "10", "10", "0"};
    const QStringList holeCcw = {"4", "4", "6", "4", "6", "6", "4", "6"};
    const QStringList holeCw = {"4", "4", "4", "6", "6", "6", "6", "4"};
    // Covers equal and opposite directions of outer ring and hole. If the typed direction gave the
    // hole its sign, some pairs would add its 4 to the 100 instead of subtracting it.
    for (const auto& [outer, hole] : {std::pair{ccw, holeCcw}, std::pair{ccw, holeCw}, std::pair{cw, holeCcw}})
    {
        MGTreeItemBase* item = Create();
        MGGeoPolygonPropertyWidget* panel = Select(item);
        ASSERT_NE(panel, nullptr);
        SetRing(panel, 0, outer);
        Push(panel, "pushButtonAddHole");
        SetRing(panel, 1, hole);
        Save(panel);
        EXPECT_NEAR(Area(item), 96.0, 1e-9) << outer.join(',').toStdString() << " / " << hole.join(',').toStdString();
        // The rings are stored in the order they were typed, so any reversal needed for the
        // outline must not show up in the table.
        EXPECT_EQ(StoredRings(item), (QList<QStringList>{outer, hole}));
    }
    EXPECT_TRUE(Boxes().empty());
}
} // namespace
