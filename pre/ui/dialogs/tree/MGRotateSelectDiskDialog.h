// MGRotateSelectDiskDialog: the centre and the angle by which the selected disks turn. OK
// warns "输入错误" and stays open while a centre field does not convert to a number; the angle
// spin box always holds a value in -360..360.
#pragma once

#include "TreeDialogBase.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

class MGRotateSelectDiskDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGRotateSelectDiskDialog(QWidget* parent = nullptr);

    // The centre in metres.
    double GetRotationCenterX() const;
    double GetRotationCenterY() const;
    // The angle in degrees, counter-clockwise, exactly as shown.
    double GetRotationAngle() const;

private:
    void CheckAndAccept();

    QLineEdit* m_centerX = nullptr;
    QLineEdit* m_centerY = nullptr;
    QDoubleSpinBox* m_angle = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
