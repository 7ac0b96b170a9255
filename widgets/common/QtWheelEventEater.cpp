// QtWheelEventEater: the wheel filter.
#include "QtWheelEventEater.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QSlider>
#include <QSpinBox>

// Stops wheel events aimed at value widgets by returning true from eventFilter, which ends their
// delivery.
QtWheelEventEater::QtWheelEventEater(QObject* parent) : QObject(parent) {}

bool QtWheelEventEater::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, so the casts run only for wheel events.
    if (event->type() == QEvent::Wheel && watched && watched->isWidgetType() &&
        (qobject_cast<QComboBox*>(watched) || qobject_cast<QDoubleSpinBox*>(watched) ||
         qobject_cast<QSpinBox*>(watched) || qobject_cast<QSlider*>(watched)))
        return true;
    return QObject::eventFilter(watched, event);
}
