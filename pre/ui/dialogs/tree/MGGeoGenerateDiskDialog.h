// MGGeoGenerateDiskDialog: the packing mode and the radius of the equal disks that fill a
// geometry item. OK refuses a radius that is not a finite number greater than 0, so no packing
// starts with a radius it cannot fill with.
#pragma once

#include "TreeDialogBase.h"

class QComboBox;
class QLineEdit;

class MGGeoGenerateDiskDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGGeoGenerateDiskDialog(QWidget* parent = nullptr);

    // mode: 0 square, 1 rhombic, 2 triangular packing; radius in metres (0 when the text does
    // not convert, which an accepted dialog never holds).
    void GetParameters(int& mode, double& radius) const;

private:
    void CheckAndAccept();

    QComboBox* m_fillMode = nullptr;
    QLineEdit* m_radius = nullptr;
    QString m_errorStyleSheet;
};
