// Pre-processor view widget: selection routing over mode × targets × strategy, the pick menu,
// view angles, and the view's camera numbers (fit, zoom, wheel, reset, axes scale).
#include "COpenGLView2D.h"
#include "COpenGLView2DSetAxesDlg.h"
#include "CScriptedPrompt.h"
#include "CViewAngleEditDialog.h"
#include "GuiTestApp.h"
#include "MGAddViewDialog.h"
#include "MGGraphicsWidget.h"
#include "MenuButtonPixels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One emitted selection signal, flattened.
struct Emitted
{
    QString kind; // point, rect, circle, polygon
    QString name;
    // Layout depends on kind: x, y for a point; two corners for a rect; centre and radius for a
    // circle; four numbers per edge, start then end, for a polygon.
    std::vector<double> values;
    bool add = true;
};

// Gathers four differently shaped signals into one log, so a test sees their order across kinds.
// Each connection has the recorder as its context object, so Qt drops it when the recorder dies; a
// recorder made inside a loop or block therefore hears only what is emitted during its own life.
class PickRecorder : public QObject
{
public:
    explicit PickRecorder(MGGraphicsWidget& widget)
    {
        connect(&widget, &MGGraphicsWidget::MousePointSelectObject, this,
                [this](QString n, double x, double y, bool a) {
                    log.push_back({"point", n, {x, y}, a});
                });
        connect(&widget, &MGGraphicsWidget::MouseRectSelectObject, this,
                [this](QString n, double x1, double y1, double x2, double y2, bool a) {
                    log.push_back({"rect", n, {x1, y1, x2, y2}, a});
                });
        connect(&widget, &MGGraphicsWidget::MouseCircleSelectObject, this,
                [this](QString n, double cx, double cy, double r, bool a) {
                    log.push_back({"circle", n, {cx, cy, r}, a});
                });
        // The edges arrive by non-const reference; the log entry takes its own copy, so the
        // recorded values stay as they were when the signal was emitted.
        connect(&widget, &MGGraphicsWidget::MousePolygonSelectObject, this,
                [this](QString n, std::vector<double>& edges, bool a) {
                    log.push_back({"polygon", n, edges, a});
                });
    }
    std::vector<Emitted> log;
};

class PreViewWidget : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs its application object before the first widget is constructed, so this call has
        // to stay ahead of make_unique.
        GuiTestApp();
        widget = std::make_unique<MGGraphicsWidget>();
        widget->SetPrompt(&prompt);
    }
    // Hands a finished gesture path straight to the widget's handler, so routing is tested without
    // mouse events, a visible window or GL. The lists are taken separately and may differ in
    // length.
    void Route(std::vector<double> xs, std::vector<double> ys) { widget->HandleSelectFrameChanged(xs, ys); }

    // Declared before the widget, so it is destroyed after it: the widget is given this object's
    // address.
    CScriptedPrompt prompt;
    std::unique_ptr<MGGraphicsWidget> widget;
};

// The order in which one gesture is emitted for the targets. It matches the pick menu's actions,
// so index 4 is RockBolt and index 5 is Joint in both.
const char* const kOrder[] = {"Disk", "Bond", "FixedLine", "MovableLine", "RockBolt", "Joint"};
} // namespace

TEST_F(PreViewWidget, SelectionRoutingTable)
{
    struct Case
    {
        const char* name;
        int mode;
        int strategy;
        std::vector<double> xs, ys;
        const char* kind; // null: nothing emitted
        std::vector<double> values;
    };
    // The expected numbers follow from the paths. The circle runs from its centre (1, 1) to (4,
    // 5), so r = √(9 + 16) = 5. The triangle's three points give three edges, the last one closing
    // back to the first point: 12 numbers. With uneven lists the x of 7 has no y and is dropped,
    // which leaves two points and two edges, there and back. A lone polygon point becomes one edge
    // from the point to itself, while a rect or circle needs two points to emit anything.
    const Case cases[] = {
        {"none mode", 0, 0, {1, 2}, {3, 4}, nullptr, {}},
        {"point", 1, 0, {1.5, 9}, {-2, 9}, "point", {1.5, -2}},
        {"rect dragged up-right to down-left", 2, 0, {5, 1}, {7, -3}, "rect", {1, -3, 5, 7}},
        {"rect click", 2, 1, {2, 2}, {4, 4}, "rect", {2, 4, 2, 4}},
        {"rect one point (mode changed mid-gesture)", 2, 0, {2}, {4}, nullptr, {}},
        {"rect empty path", 2, 0, {}, {}, nullptr, {}},
        {"circle", 3, 0, {1, 4}, {1, 5}, "circle", {1, 1, 5}},
        {"circle click", 3, 0, {1, 1}, {2, 2}, "circle", {1, 2, 0}},
        {"circle one point", 3, 0, {1}, {2}, nullptr, {}},
        {"point empty path", 1, 0, {}, {}, nullptr, {}},
        {"polygon one point", 4, 0, {3}, {6}, "polygon", {3, 6, 3, 6}},
        {"polygon triangle", 4, 1, {0, 1, 0}, {0, 0, 1}, "polygon", {0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0}},
        {"polygon uneven lists", 4, 0, {0, 1, 7}, {0, 2}, "polygon", {0, 0, 1, 2, 1, 2, 0, 0}},
        {"polygon empty", 4, 0, {}, {}, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        widget->PickModeCombo()->setCurrentIndex(c.mode);
        widget->PickStrategyCombo()->setCurrentIndex(c.strategy);
        // A fresh recorder for each case, so the count of six below never includes signals of an
        // earlier row.
        PickRecorder recorder(*widget);
        Route(c.xs, c.ys);
        if (c.kind == nullptr)
        {
            EXPECT_TRUE(recorder.log.empty());
            continue;
        }
        // Every target starts ticked, so one gesture yields six signals. The fatal form of the
        // check matters, because the loop below indexes the log up to 5.
        ASSERT_EQ(recorder.log.size(), 6u);
        for (size_t i = 0; i < 6; ++i)
        {
            EXPECT_EQ(recorder.log[i].kind, QString::fromLatin1(c.kind));
            EXPECT_EQ(recorder.log[i].name, QString::fromLatin1(kOrder[i]));
            // Strategy 0 emits with add true, strategy 1 with add false; the geometry is the same
            // in both.
            EXPECT_EQ(recorder.log[i].add, c.strategy == 0);
            ASSERT_EQ(recorder.log[i].values.size(), c.values.size());
            for (size_t k = 0; k < c.values.size(); ++k)
                EXPECT_DOUBLE_EQ(recorder.log[i].values[k], c.values[k]) << k;
        }
    }
}

TEST_F(PreViewWidget, UntickedTargetsAreSkipped)
{
    QList<QAction*> actions = widget->PickMenu()->actions();
    ASSERT_EQ(actions.size(), 6);
    EXPECT_EQ(actions[5]->text(), QStringLiteral("节理"));
    actions[5]->trigger(); // 节理 off
    actions[4]->trigger(); // 锚杆 off
    {
        PickRecorder recorder(*widget);
        // No mode is set here: the widget starts in mode 2, the rect, for which two points are
        // enough to emit.
        Route({0, 1}, {0, 1});
        ASSERT_EQ(recorder.log.size(), 4u);
        // With indices 4 and 5 off, the last target left is index 3; the remaining ones keep their
        // order.
        EXPECT_EQ(recorder.log.back().name, QStringLiteral("MovableLine"));
    }
    // Triggering flips a tick rather than clearing it, so only the four actions still on are
    // triggered; touching 4 or 5 again would switch them back on.
    for (int i = 0; i < 4; ++i)
        actions[i]->trigger();
    PickRecorder recorder(*widget);
    // A two-point path is enough for modes 1 to 4 to emit when targets are ticked, so the empty
    // log below is due to the targets alone. Mode 0 emits nothing in any case.
    for (int mode = 0; mode <= 4; ++mode)
    {
        widget->PickModeCombo()->setCurrentIndex(mode);
        Route({0, 1}, {0, 1});
    }
    EXPECT_TRUE(recorder.log.empty());
    // Mode changes still reach the view when no target is ticked: 4 is the last index the loop
    // set.
    EXPECT_EQ(widget->View()->SelectMode(), 4);
}

// The pick button's menu arrow is drawn as an arrow, not as a block of the text colour.
TEST_F(PreViewWidget, PickButtonDrawsItsMenuArrow)
{
    QToolButton* button = widget->PickButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("拾取目标"));
    EXPECT_EQ(button->menu(), widget->PickMenu());
    const CMenuArrowPixels arrow = MenuArrowPixels(*button);
    // Two bounds: some dark pixels must exist, so an arrow is drawn, yet they must cover less than
    // a tenth of the area, which a filled block would exceed.
    EXPECT_GT(arrow.dark, 0);
    EXPECT_LT(arrow.dark, arrow.area / 10);
}

TEST_F(PreViewWidget, PickMenuTogglesAndStaysOpen)
{
    // Showing the widget shows its GL view, which needs a real window system.
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    widget->show();
    QMenu* menu = widget->PickMenu();
    EXPECT_EQ(menu->objectName(), QStringLiteral("MenuPickupObject"));
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QAction* bond = menu->actions()[1];
    // actionGeometry is in the menu's own coordinates, which is what mouseClick expects for that
    // widget.
    const QPoint inside = menu->actionGeometry(bond).center();
    QTest::mouseClick(menu, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(bond->isChecked());
    EXPECT_FALSE(widget->PickTargetOn(MGGraphicsWidget::Bond));
    // A plain QMenu closes when an action is clicked. The second click below relies on the menu
    // still being open at the same place.
    EXPECT_TRUE(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(widget->PickTargetOn(MGGraphicsWidget::Bond));
    // Any other object or event passes through.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, {});
    // The filter is called directly; false means the event is not consumed and goes on to its
    // receiver.
    EXPECT_FALSE(widget->eventFilter(widget.get(), &press));
    QEvent other(QEvent::Enter);
    EXPECT_FALSE(widget->eventFilter(menu, &other));
    menu->close();
}

TEST_F(PreViewWidget, AddViewProposesTheNextFreeName)
{
    widget->View()->SetViewAngle(1.0f, 2.0f, 40.0f);
    for (const char* name : {"视角1", "视角2"})
    {
        // The handler is set up before the call that opens the dialog, since a modal call comes
        // back only after its dialog is closed, which the handler does.
        WhenModalOpens([name](QWidget* modal) {
            auto* dialog = qobject_cast<MGAddViewDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->NameEdit()->setText(QString::fromUtf8(name));
            dialog->ButtonBox()->button(QDialogButtonBox::Ok)->click();
        });
        widget->AddViewAngle();
    }
    ASSERT_EQ(widget->ViewAngles().size(), 2);
    QString proposed;
    WhenModalOpens([&proposed](QWidget* modal) {
        auto* dialog = qobject_cast<MGAddViewDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read before the dialog is rejected. The names 视角1 and 视角2 are taken by then, so the
        // proposal has to be 视角3.
        proposed = dialog->NameEdit()->text();
        dialog->reject();
    });
    widget->AddViewAngle();
    EXPECT_EQ(proposed, QStringLiteral("视角3"));
    // A stored angle keeps the view's zoom at the time it was added, here the 40 set at the top.
    EXPECT_EQ(widget->ViewAngles().value(QStringLiteral("视角2")).Zoom, 40.0f);
}

TEST_F(PreViewWidget, AcceptedEditWithoutSelectionKeepsTheView)
{
    // Values unlike those of a fitted or reset view, so an accidental reset on OK would show. No
    // angle has been added in this test, so the dialog has nothing to select.
    widget->View()->SetViewAngle(3.0f, -4.0f, 25.0f);
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<CViewAngleEditDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Widgets().PushButtonOK->click();
    });
    widget->EditViewAngle();
    EXPECT_FLOAT_EQ(widget->View()->MoveX(), 3.0f);
    EXPECT_FLOAT_EQ(widget->View()->MoveY(), -4.0f);
    EXPECT_FLOAT_EQ(widget->View()->Zoom(), 25.0f);
}

TEST_F(PreViewWidget, ActionsAndToolBars)
{
    struct Row
    {
        const char* key;
        const char* text;
    };
    // Keys and visible texts are separate: 颜色条 and 适应窗口 look up actions whose texts differ from
    // their keys.
    const Row rows[] = {{"坐标轴", "坐标轴"},           {"颜色设置", "颜色设置"}, {"颜色条", "设置颜色条显示..."},
                        {"适应窗口", "缩放到窗口大小"}, {"编辑视角", "编辑视角"}, {"添加视角", "添加视角"}};
    for (const Row& row : rows)
    {
        QAction* action = widget->Action(QString::fromUtf8(row.key));
        ASSERT_NE(action, nullptr) << row.key;
        EXPECT_EQ(action->text(), QString::fromUtf8(row.text));
    }
    EXPECT_EQ(widget->Action(QStringLiteral("颜色条"))->toolTip(), QStringLiteral("颜色条显示"));
    // The starting mode has to agree in the widget and in its view; the tests that route a path
    // without setting a mode depend on it being 2.
    EXPECT_EQ(widget->PickMode(), 2);
    EXPECT_EQ(widget->View()->SelectMode(), 2);
    EXPECT_EQ(widget->NextRenderObjectId(), 0);
}

// ---- the view's camera numbers (no GL needed) ----

class PreViewCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiTestApp();
        view = std::make_unique<COpenGLView2D>();
        view->SetPrompt(&prompt);
        // The fit depends on the view's size; the expected zoom of 30 below is worked out from 600
        // × 400.
        view->resize(600, 400);
    }
    CScriptedPrompt prompt;
    std::unique_ptr<COpenGLView2D> view;
};

TEST_F(PreViewCamera, NewViewAndEmptyFit)
{
    // The zoom of a new view, read before any fit has replaced it.
    EXPECT_FLOAT_EQ(view->Zoom(), 53.95f);
    view->FitModelToView();
    // Nothing to draw: the box −10..10; 1.5 · min(600/20, 400/20) = 30 at ratio 1.
    EXPECT_FLOAT_EQ(view->Zoom(), 30.0f * float(view->devicePixelRatioF()));
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 0.0f);
}

TEST_F(PreViewCamera, WheelZoomsAboutTheCursorAndResetKeepsZoom)
{
    view->FitModelToView();
    view->SetViewAngle(2.0f, 1.0f, 30.0f);
    const QPointF cursor(123, 77);
    // The invariant under test: the world point beneath the cursor stays put while the zoom
    // changes, so the view's shift has to be adjusted at every notch.
    const glm::dvec2 before = view->ScreenToWorld(cursor.x(), cursor.y());
    for (int notch = 0; notch < 3; ++notch)
    {
        // An angle delta of 120 is one wheel notch in Qt. Three of them take the zoom from 30 to
        // 30 · 1.331 = 39.93.
        QWheelEvent wheel(cursor, view->mapToGlobal(cursor), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(view.get(), &wheel);
    }
    EXPECT_NEAR(view->Zoom(), 30.0 * std::pow(1.1, 3), 1e-3);
    const glm::dvec2 after = view->ScreenToWorld(cursor.x(), cursor.y());
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);

    // Created after the wheel events, so that it counts only what ResetView emits.
    QSignalSpy changed(view.get(), &COpenGLView2D::DataChanged);
    const float zoom = view->Zoom();
    view->ResetView();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(view->MoveX(), 0.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 0.0f);
    EXPECT_FLOAT_EQ(view->Zoom(), zoom);
}

TEST_F(PreViewCamera, ZoomHasACeiling)
{
    view->FitModelToView();
    // Even at a mere factor of 1.1 per event, 300 events would multiply the zoom by about 2.6e12,
    // so the ceiling is certain to be reached.
    for (int i = 0; i < 300; ++i)
    {
        QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), {}, QPoint(0, 1200), Qt::NoButton, {}, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(view.get(), &wheel);
    }
    EXPECT_FLOAT_EQ(view->Zoom(), VOREX2DView::CViewCamera2D::kMaximumZoom);
    // Zooming about the cursor also changes the shift, which must remain finite while events keep
    // arriving at the ceiling.
    EXPECT_TRUE(std::isfinite(view->MoveX()) && std::isfinite(view->MoveY()));
}

TEST_F(PreViewCamera, NonPositiveAxesScaleIsRefused)
{
    // Zero, a negative number and text that is no number all take the same refusal path.
    for (const char* scale : {"0", "-1", "abc"})
    {
        SCOPED_TRACE(scale);
        // The prompt is shared by the three passes; without clearing, the count of one message
        // would fail from the second pass on.
        prompt.ClearRecords();
        QSignalSpy changed(view.get(), &COpenGLView2D::DataChanged);
        WhenModalOpens([scale](QWidget* modal) {
            auto* dialog = qobject_cast<COpenGLView2DSetAxesDlg*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->ScaleEdit()->setText(QString::fromLatin1(scale));
            // Ticked along with the bad scale to show that the refusal covers the whole dialog:
            // ShowAxes must still be false afterwards, not just the scale unchanged.
            dialog->ShowAxesBox()->setChecked(true);
            dialog->accept();
        });
        view->SetShowAxes();
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].title, "提示");
        EXPECT_EQ(prompt.Messages()[0].text, "输入无效：缩放必须为正数！");
        EXPECT_EQ(changed.count(), 0);
        EXPECT_DOUBLE_EQ(view->AxesSettings().value(QStringLiteral("AxesScale")).toDouble(), 1.0);
        EXPECT_FALSE(view->AxesSettings().value(QStringLiteral("ShowAxes")).toBool());
    }
}
