// QtWheelEventEater: the application-wide event filter that keeps the mouse wheel from changing
// combo boxes, spin boxes and sliders (and from scrolling the panel around them).
//
// Install once on the application object. Wheel events whose target is, or derives from,
// QComboBox, QSpinBox, QDoubleSpinBox or QSlider are consumed; every other event passes.
#pragma once

#include <QObject>

class QtWheelEventEater : public QObject
{
    Q_OBJECT

public:
    explicit QtWheelEventEater(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
