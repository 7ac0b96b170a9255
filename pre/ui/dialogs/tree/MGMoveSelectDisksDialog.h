// MGMoveSelectDisksDialog: the displacement by which the selected disks move. OK warns
// "输入错误" and stays open while a field does not convert to a number.
#pragma once

#include "TreeDialogBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class MGMoveSelectDisksDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGMoveSelectDisksDialog(QWidget* parent = nullptr);

    // The displacement in metres.
    double GetMoveX() const;
    double GetMoveY() const;

private:
    void CheckAndAccept();

    QLineEdit* m_moveX = nullptr;
    QLineEdit* m_moveY = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
