// Live-view window: layer routing, the update interval question, hiding and showing, and view
// angles through the two dialogs.
#include "COpenGLView2D.h"
#include "CScriptedPrompt.h"
#include "CViewAngleEditDialog.h"
#include "GraphicsWidget.h"
#include "MGAddViewDialog.h"
#include "SolverUiTestApp.h"
#include "ViewAngleDataModel.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{
class LiveViewWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SolverUiApp();
        window = std::make_unique<GraphicsWidget>();
        window->SetPrompt(&prompt);
    }

    // Declared before the window, so it is destroyed after it: the window holds a pointer to this
    // prompt.
    CScriptedPrompt prompt;
    std::unique_ptr<GraphicsWidget> window;
};
} // namespace

TEST_F(LiveViewWindow, RoutesTheEightLayerNames)
{
    const std::pair<const char*, GraphicsWidget::LayerSlot> routes[] = {
        {"Disk", &COpenGLView2D::LoadDiskData},
        {"ColorBarAutoNumericalRange", &COpenGLView2D::LoadColorBarAutoNumericalRange},
        {"CalculationArea", &COpenGLView2D::LoadCalculationAreaData},
        {"FixedLine", &COpenGLView2D::LoadFixedLineData},
        {"MovableLine", &COpenGLView2D::LoadMovableLineData},
        {"Bond", &COpenGLView2D::LoadBondData},
        {"MicroCrack", &COpenGLView2D::LoadMicroCrackData},
        {"Bolt", &COpenGLView2D::LoadBoltData},
    };
    for (const auto& [name, slot] : routes)
        EXPECT_EQ(GraphicsWidget::ViewSlotFor(name), slot) << name;
    // Near misses must give null: the match depends on case, and a trailing space is not trimmed.
    for (const char* other : {"disk", "Disk ", "", "SelectionLine", "SelectionSquare", "CuttingLine"})
        EXPECT_EQ(GraphicsWidget::ViewSlotFor(other), nullptr) << other;

    // Through the window: the range layer reaches the view's settings, a lower-case name nothing.
    std::vector<float> ranges(12, 2.0f);
    // The value 2 differs from the twelve zeros the setting starts with, so a wrongly routed layer
    // would be visible.
    window->DispatchViewData("colorbarautonumericalrange", 12, ranges.data());
    EXPECT_EQ(window->View()->GraphicsSettings().value("ColorBarAutoNumerical").value<QList<float>>(),
              QList<float>(12, 0.0f));
    window->DispatchViewData("ColorBarAutoNumericalRange", 12, ranges.data());
    EXPECT_EQ(window->View()->GraphicsSettings().value("ColorBarAutoNumerical").value<QList<float>>(),
              QList<float>(12, 2.0f));
}

TEST_F(LiveViewWindow, ToolBarsAndActions)
{
    // ASSERT rather than EXPECT, since the lines below dereference some of these actions.
    for (const char* key : {"坐标轴", "颜色设置", "颜色条", "适应窗口", "编辑视角", "添加视角"})
        ASSERT_NE(window->Action(QString::fromUtf8(key)), nullptr) << key;
    // The lookup key is not the displayed text: this action adds an ellipsis to its key, and 适应窗口
    // shows a different wording altogether.
    EXPECT_EQ(window->Action("坐标轴")->text(), QString("坐标轴…"));
    EXPECT_EQ(window->Action("颜色设置")->statusTip(), QString("设置颜色"));
    EXPECT_EQ(window->Action("适应窗口")->text(), QString("缩放到窗口大小"));
    EXPECT_FALSE(window->Action("适应窗口")->icon().isNull());
    EXPECT_EQ(window->IntervalSpinBox()->value(), 10);
    EXPECT_EQ(window->IntervalSpinBox()->maximum(), 1000000);
    EXPECT_EQ(window->GetUpdateViewInterval(), 10);
    // No size is remembered before the window has been closed once; an invalid QSize stands for
    // that.
    EXPECT_FALSE(window->RememberedSize().isValid());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

TEST_F(LiveViewWindow, IntervalBelowTenAsksAndAppliesOnlyOnYes)
{
    QSignalSpy changed(window.get(), &GraphicsWidget::UpdateViewIntervalChanged);
    // Changing the box applies nothing by itself; the value takes effect through the button. 9 is
    // the largest value that still asks, as 10 passes without a question further down.
    window->IntervalSpinBox()->setValue(9);
    // The answer has to be queued before the click, because click() runs the connected handler
    // before it returns.
    prompt.QueueAnswer(false);
    window->IntervalButton()->click();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Question);
    EXPECT_EQ(prompt.Messages()[0].title, "高频刷新视图");
    EXPECT_EQ(prompt.Messages()[0].text, "高频刷新视图可能让计算机卡顿甚至软件闪退，确定使用当前刷新视图时步间隔吗？");
    // A refusal sends no signal and keeps the interval in force at 10, yet leaves the typed 9 in
    // the box. Box and interval may therefore differ until the next accepted click.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(window->GetUpdateViewInterval(), 10);
    EXPECT_EQ(window->IntervalSpinBox()->value(), 9);

    // The box still holds 9, so a second click asks the same question again.
    prompt.QueueAnswer(true);
    window->IntervalButton()->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 9);
    EXPECT_EQ(window->GetUpdateViewInterval(), 9);

    // Drops the two earlier questions, so the empty check below speaks for this click alone.
    prompt.ClearRecords();
    window->IntervalSpinBox()->setValue(10);
    window->IntervalButton()->click();
    EXPECT_TRUE(prompt.Records().empty());
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[1][0].toInt(), 10);

    // Setting the interval from code updates both box and value but sends no signal: the count
    // stays at 2.
    window->SetUpdateViewInterval(500);
    EXPECT_EQ(window->IntervalSpinBox()->value(), 500);
    EXPECT_EQ(window->GetUpdateViewInterval(), 500);
    EXPECT_EQ(changed.count(), 2);
}

// 0 is no periodic view update at all: shown as it is, and chosen without the question about
// frequent updates.
TEST_F(LiveViewWindow, IntervalZeroIsShownAndChosenWithoutAQuestion)
{
    window->SetUpdateViewInterval(0);
    EXPECT_EQ(window->IntervalSpinBox()->value(), 0);
    EXPECT_EQ(window->GetUpdateViewInterval(), 0);

    QSignalSpy changed(window.get(), &GraphicsWidget::UpdateViewIntervalChanged);
    // Back to 10 first, so that choosing 0 is a real change. The spy already listens, so the
    // single signal counted below also shows that this call sends none.
    window->SetUpdateViewInterval(10);
    window->IntervalSpinBox()->setValue(0);
    window->IntervalButton()->click();
    EXPECT_TRUE(prompt.Records().empty());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    EXPECT_EQ(window->GetUpdateViewInterval(), 0);
}

TEST_F(LiveViewWindow, ClosingHidesAndReopeningRestoresWithoutARefit)
{
    // The test waits for the window to be exposed, which needs a real display.
    if (!HasDisplay())
        GTEST_SKIP() << "no display";
    // The window starts maximized; the explicit sizes below need the normal state.
    window->setWindowState(Qt::WindowNoState);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->HideView();
    window->resize(900, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(950, 720);
    // Lets pending resize events run before the view angle is set.
    QApplication::processEvents();
    window->View()->SetViewAngle(1.5f, -2.0f, 30.0f);

    QSignalSpy closed(window.get(), &GraphicsWidget::WidgetClosed);
    // QWidget::close() returns false when the close event was ignored.
    EXPECT_TRUE(!window->close()); // the close is ignored: the window only hides
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window->isVisible());
    // The remembered size is the last one before closing, not the earlier 900 x 700.
    EXPECT_EQ(window->RememberedSize(), QSize(950, 720));

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->size(), QSize(950, 720));
    // A refit on showing would replace these three values, so their survival proves that none took
    // place.
    EXPECT_FLOAT_EQ(window->View()->MoveX(), 1.5f);
    EXPECT_FLOAT_EQ(window->View()->MoveY(), -2.0f);
    EXPECT_FLOAT_EQ(window->View()->Zoom(), 30.0f);
}

TEST_F(LiveViewWindow, SavedViewAngleRestoresThePosition)
{
    COpenGLView2D* view = window->View();
    view->SetViewAngle(3.0f, 4.0f, 25.0f);
    // The handler must be registered before the call that opens the dialog, since the checks
    // straight after AddViewAngle rely on the dialog having been answered. A failing ASSERT_NE
    // leaves only the lambda, not the test.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<COpenGLView2DAddViewDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // With no angle saved yet, the proposed name ends in 1.
        EXPECT_EQ(dialog->NameEdit()->text(), QString("视角1"));
        dialog->ButtonBox()->button(QDialogButtonBox::Ok)->click();
    });
    window->AddViewAngle();
    ASSERT_TRUE(window->ViewAngles().contains("视角1"));
    EXPECT_EQ(window->ViewAngles().value("视角1"), (ViewAngle{3.0f, 4.0f, 25.0f}));

    // Moves away from the saved angle in all three values, so a later return to it can be told
    // from no change.
    view->SetViewAngle(-7.0f, 8.0f, 90.0f);
    // Cancelled: nothing changes.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<COpenGLView2DEditViewAngleDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Model()->setData(dialog->Model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        dialog->Widgets().PushButtonCancel->click();
    });
    // Row 0 was marked before cancelling, so a dialog that applied marks at once would give 3 here
    // instead of -7.
    window->EditViewAngle();
    EXPECT_FLOAT_EQ(view->MoveX(), -7.0f);

    // Accepted with the saved row marked: the view returns to it; a row with zoom 0 added in
    // the dialog is stored, and going to it keeps the zoom at its minimum.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<COpenGLView2DEditViewAngleDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->Model()->setData(dialog->Model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
        dialog->Widgets().PushButtonOK->click();
    });
    window->EditViewAngle();
    EXPECT_FLOAT_EQ(view->MoveX(), 3.0f);
    EXPECT_FLOAT_EQ(view->MoveY(), 4.0f);
    EXPECT_FLOAT_EQ(view->Zoom(), 25.0f);

    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<COpenGLView2DEditViewAngleDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto& form = dialog->Widgets();
        form.lineEditName->setText("零");
        form.lineEditmoveX->setText("1");
        form.lineEditmoveY->setText("1");
        form.doubleSpinBox->setValue(0.0);
        form.pushButtonAdd->click();
        // The added row comes after the saved one, at index 1. Marking it makes OK go to the new
        // angle.
        dialog->Model()->setData(dialog->Model()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
        form.PushButtonOK->click();
    });
    window->EditViewAngle();
    // Both angles are kept: the added one joins 视角1 and does not replace it.
    EXPECT_EQ(window->ViewAngles().size(), 2);
    EXPECT_FLOAT_EQ(view->Zoom(), 1e-6f);
}
