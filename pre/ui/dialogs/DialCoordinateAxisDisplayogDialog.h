// DialCoordinateAxisDisplayogDialog: display of the axes and of the rotation centre of the
// pre-processor's 2D view, each with its letters and a zoom factor (1 to 10). Nothing opens it
// yet; a caller reads the four check states and the two spin-box values. In each row the slider
// and the spin box mirror each other (the slider holds the whole part); a row's caption, slider
// and spin box are enabled only while its display check box is ticked.
#pragma once

#include <QDialog>

namespace Ui
{
class DialCoordinateAxisDisplayogDialog;
}

class DialCoordinateAxisDisplayogDialog : public QDialog
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit DialCoordinateAxisDisplayogDialog(QWidget* parent = nullptr);
    ~DialCoordinateAxisDisplayogDialog() override;

private:
    void SliderAxisDisplayChanged(int value);
    void SpinBoxAxisDisplayChanged(double value);
    void CheckBoxAxisDisplayChanged();
    void SliderCenterRotationDisplayChanged(int value);
    void SpinBoxCenterRotationDisplayChanged(double value);
    void CheckBoxCenterRotationDisplayChanged();

    Ui::DialCoordinateAxisDisplayogDialog* ui;
};

Q_DECLARE_METATYPE(DialCoordinateAxisDisplayogDialog)
