// Drives a middle-button pan of a view the way a user drags: press, moves with the event
// loop running in between (so that each move's repaint can happen before the next move), and
// release. Records, per move, whether the view painted before the next move and the picture it
// shows (the view's framebuffer grabbed with the button still held); and the pan check of the
// shared view base, which all three programs' views take their pan from.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QOpenGLWidget>
#include <QPoint>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

struct ViewDragStep
{
    QPoint pointer;
    bool painted = false;
    QImage picture;
};

class ViewPaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the view has painted after `before` paints (a bounded number of
// passes, no clock); whether it did.
inline bool WaitForPaint(const ViewPaintCounter& counter, int before)
{
    for (int pass = 0; pass < 200 && counter.paints == before; ++pass)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return counter.paints > before;
}

// Moves from `from` to `to` in `steps` equal moves with the middle button held. The event loop
// runs after each move until the view has painted. `afterMove(step)`, when given, runs after
// each move's paint with the button still held (step counts from 1).
inline std::vector<ViewDragStep> MiddleButtonDrag(QOpenGLWidget& view, QPoint from, QPoint to, int steps,
                                                  const std::function<void(int)>& afterMove = {})
{
    ViewPaintCounter counter;
    view.installEventFilter(&counter);
    std::vector<ViewDragStep> result;
    QTest::mousePress(&view, Qt::MiddleButton, Qt::NoModifier, from);
    for (int step = 1; step <= steps; ++step)
    {
        const QPoint pointer = from + (to - from) * step / steps;
        const int before = counter.paints;
        QTest::mouseMove(&view, pointer);
        const bool painted = WaitForPaint(counter, before);
        result.push_back({pointer, painted, view.grabFramebuffer()});
        if (afterMove)
            afterMove(step);
    }
    QTest::mouseRelease(&view, Qt::MiddleButton, Qt::NoModifier, to);
    view.removeEventFilter(&counter);
    return result;
}

inline ::testing::AssertionResult SamePixel(QRgb actual, QRgb expected, int tolerance = 8)
{
    if (std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
        std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
        std::abs(qBlue(actual) - qBlue(expected)) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << qRed(actual) << ", " << qGreen(actual) << ", " << qBlue(actual)
                                         << ") expected (" << qRed(expected) << ", " << qGreen(expected) << ", "
                                         << qBlue(expected) << ")";
}

// The pan check of the shared view (device pixels = logical pixels, as under Xvfb): the view
// shows disk A at `diskA` and disk B beyond its edge, where a pan by `shift` brings it to
// `diskB`. A middle-button drag in four moves repaints after every move with disk A under the
// pointer (the picture follows the drag, not only its end); while the button is held the view
// moves its last picture, so disk B is not drawn yet; the release draws the model in full.
inline void ExpectPanFollowsThePointer(QOpenGLWidget& view, QPoint diskA, QPoint shift, QPoint diskB)
{
    const QImage before = view.grabFramebuffer();
    const QRgb diskColour = before.pixel(diskA);
    const QRgb background = before.pixel(diskB);
    ASSERT_FALSE(SamePixel(diskColour, background)) << "disk A is not drawn";
    const std::vector<ViewDragStep> steps = MiddleButtonDrag(view, diskA, diskA + shift, 4);
    for (const ViewDragStep& step : steps)
    {
        SCOPED_TRACE(::testing::Message() << "pointer at " << step.pointer.x() << ", " << step.pointer.y());
        EXPECT_TRUE(step.painted);
        EXPECT_TRUE(SamePixel(step.picture.pixel(step.pointer), diskColour));
    }
    EXPECT_TRUE(SamePixel(steps.back().picture.pixel(diskB), background)) << "disk B during the drag";
    const QImage after = view.grabFramebuffer();
    EXPECT_TRUE(SamePixel(after.pixel(diskB), diskColour)) << "disk B after the release";
    EXPECT_TRUE(SamePixel(after.pixel(diskA + shift), diskColour)) << "disk A after the release";
}

// The check that new data shows while a pan is held, shared by all three programs' views (device
// pixels = logical pixels): the view shows a model whose colour is at `shown` and background at
// `loaded`. A middle-button drag moves the picture by `shift`; then, the button still held,
// `load` brings new data that the view, as it now stands, draws at `loaded`: the next picture
// shows it there at once (not the kept picture of the old data moved), and a second move by
// `shift` moves the new picture. A frame replaces the old model (`shown + shift` is background
// after the load); added data keeps it (`oldModelStays`: still drawn there).
inline void ExpectDataLoadedDuringPanShows(QOpenGLWidget& view, QPoint shown, QPoint shift, QPoint loaded,
                                           const std::function<void()>& load, bool oldModelStays = false)
{
    const QImage before = view.grabFramebuffer();
    const QRgb modelColour = before.pixel(shown);
    const QRgb background = before.pixel(loaded);
    ASSERT_FALSE(SamePixel(modelColour, background)) << "the model is not drawn at the start";
    QImage duringPan;
    bool paintedAfterLoad = false;
    const std::vector<ViewDragStep> steps =
        MiddleButtonDrag(view, shown, shown + shift * 2, 2, [&](int step) {
            if (step != 1)
                return;
            ViewPaintCounter counter;
            view.installEventFilter(&counter);
            load();
            paintedAfterLoad = WaitForPaint(counter, 0);
            view.removeEventFilter(&counter);
            duringPan = view.grabFramebuffer();
        });
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(SamePixel(steps[0].picture.pixel(shown + shift), modelColour)) << "the old picture before the load";
    EXPECT_TRUE(paintedAfterLoad) << "the load repaints during the pan";
    EXPECT_TRUE(SamePixel(duringPan.pixel(loaded), modelColour)) << "the new data during the pan";
    EXPECT_TRUE(SamePixel(duringPan.pixel(shown + shift), oldModelStays ? modelColour : background))
        << "the old model after the load";
    EXPECT_TRUE(steps[1].painted);
    EXPECT_TRUE(SamePixel(steps[1].picture.pixel(loaded + shift), modelColour)) << "the new picture moved";
    EXPECT_TRUE(SamePixel(steps[1].picture.pixel(loaded), background)) << "the new picture moved";
}
