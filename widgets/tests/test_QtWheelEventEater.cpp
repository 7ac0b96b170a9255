// Wheel filter: eaten over combo boxes, spin boxes and sliders (and their subclasses), passed
// over everything else, and every other event passed.
#include "QtWheelEventEater.h"
#include "WidgetTestApp.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Republishes eventFilter as public, so the test can call the filter directly and read its return
// value without sending events through Qt.
class ExposedEater : public QtWheelEventEater
{
public:
    using QtWheelEventEater::eventFilter;
};

// Has no Q_OBJECT, so its meta-object is still that of QSpinBox; the filter has to accept a
// derived C++ object too.
class MySpinBox : public QSpinBox
{
};

QWheelEvent WheelUp()
{
    // An angle delta of 120 is one notch of an ordinary wheel, and positive y means up: one single
    // step of a spin box.
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}
} // namespace

TEST(QtWheelEventEater, EatsWheelEventsOverValueWidgetsOnly)
{
    TestApp();
    ExposedEater eater;
    struct Case
    {
        const char* name;
        std::function<QWidget*()> make;
        bool eaten;
    };
    const Case cases[] = {
        {"QComboBox", [] { return new QComboBox; }, true},
        {"QSpinBox", [] { return new QSpinBox; }, true},
        {"QDoubleSpinBox", [] { return new QDoubleSpinBox; }, true},
        {"QSlider", [] { return new QSlider; }, true},
        {"a QSpinBox subclass", [] { return new MySpinBox; }, true},
        {"QLineEdit", [] { return new QLineEdit; }, false},
        {"QWidget", [] { return new QWidget; }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> widget(c.make());
        QWheelEvent wheel = WheelUp();
        EXPECT_EQ(eater.eventFilter(widget.get(), &wheel), c.eaten);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        EXPECT_FALSE(eater.eventFilter(widget.get(), &key)) << "other events pass";
    }
    // A QObject that is not a widget can reach the filter as well, and its wheel event must pass.
    QObject plain;
    QWheelEvent wheel = WheelUp();
    EXPECT_FALSE(eater.eventFilter(&plain, &wheel));
}

TEST(QtWheelEventEater, InstalledOnTheApplicationTheWheelChangesNoValue)
{
    TestApp();
    QSpinBox spin;
    spin.setRange(0, 10);
    spin.setValue(5);
    {
        // Proves first that this event does move the value, 5 to 6; without that, an unchanged
        // value below would show nothing.
        QWheelEvent wheel = WheelUp();
        QApplication::sendEvent(&spin, &wheel);
    }
    ASSERT_EQ(spin.value(), 6) << "without the filter the wheel steps the value";

    QtWheelEventEater eater;
    qApp->installEventFilter(&eater);
    QWheelEvent wheel = WheelUp();
    QApplication::sendEvent(&spin, &wheel);
    // Taken off at once because the application object outlives this test's local filter and
    // serves later tests.
    qApp->removeEventFilter(&eater);
    EXPECT_EQ(spin.value(), 6);
}
