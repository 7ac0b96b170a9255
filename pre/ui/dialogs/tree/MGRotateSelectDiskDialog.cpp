// MGRotateSelectDiskDialog: centre and angle of the rotation of the selected disks.
#include "MGRotateSelectDiskDialog.h"

#include "DialogStyleSheet.h"
#include "IPrompt.h"
#include "TreeDialogParts.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Asks for a rotation centre and an angle. The centre is free text that CheckAndAccept has to
// convert before it accepts, while the angle comes from a spin box that limits its own value. The
// getters read the widgets directly, so they follow later edits and are meant to be read after OK.
MGRotateSelectDiskDialog::MGRotateSelectDiskDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGRotateSelectDiskDialog", nullptr, BoxParent::Dialog)
{
    setWindowTitle(tr("旋转已选颗粒"));
    resize(340, 180);

    auto* column = new QVBoxLayout(this);
    m_centerX = AddSignedFieldRow(column, this, tr("旋转中心X:"), "lineEditCenterX", QStringLiteral("m"));
    m_centerY = AddSignedFieldRow(column, this, tr("旋转中心Y:"), "lineEditCenterY", QStringLiteral("m"));

    auto* angleRow = new QHBoxLayout;
    angleRow->addWidget(new QLabel(tr("旋转角度:"), this), 0);
    m_angle = new QDoubleSpinBox(this);
    m_angle->setObjectName(QStringLiteral("doubleSpinBoxAngle"));
    // Allows one full turn in either direction. With two decimals the finest angle is 0.01
    // degrees, while the arrows step by a whole degree.
    m_angle->setRange(-360.0, 360.0);
    m_angle->setDecimals(2);
    m_angle->setSingleStep(1.0);
    m_angle->setValue(0.0);
    ApplyFusionStyle(m_angle);
    angleRow->addWidget(m_angle, 1);
    angleRow->addWidget(new QLabel(tr("度"), this), 0);
    column->addLayout(angleRow);

    m_warning = MakeWarningLabel(this, tr("\u26A0\uFE0F 旋转已选颗粒会删除对应的粘接单元"));
    column->addWidget(m_warning);
    column->addStretch(1);
    m_ok = MakeButton(this, "pushButtonOk", tr("确定"));
    m_cancel = MakeButton(this, "pushButtonCancel", tr("取消"));
    auto* buttons = new QHBoxLayout;
    AddOkCancel(buttons, m_ok, m_cancel);
    column->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &MGRotateSelectDiskDialog::CheckAndAccept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double MGRotateSelectDiskDialog::GetRotationCenterX() const { return m_centerX->text().toDouble(); }

double MGRotateSelectDiskDialog::GetRotationCenterY() const { return m_centerY->text().toDouble(); }

double MGRotateSelectDiskDialog::GetRotationAngle() const { return m_angle->value(); }

void MGRotateSelectDiskDialog::CheckAndAccept()
{
    // Only the two centre fields need the test, since the spin box cannot hold a text that fails
    // to convert. Returning before accept() keeps the dialog and its entries on screen.
    if (!AllConvert({m_centerX, m_centerY}))
    {
        Prompt().Warning(tr("输入错误").toStdString(), tr("旋转中心坐标请输入有效数字！").toStdString());
        return;
    }
    accept();
}
