// MGGeoGenerateDiskDialog: packing mode and radius of a regular disk packing.
#include "MGGeoGenerateDiskDialog.h"

#include "DialogStyleSheet.h"
#include "NumberFieldValidators.h"
#include "TreeDialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace TreeDialogParts;

// Asks for a packing mode and a disk radius and accepts only a radius that can be used. The
// validator limits what can be typed, TrackRequiredField marks an empty field, and CheckAndAccept
// makes the final decision on OK. GetParameters converts the text afresh, so its radius is
// reliable only after the dialog was accepted.
MGGeoGenerateDiskDialog::MGGeoGenerateDiskDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGGeoGenerateDiskDialog", kCompactDialogStyleSheet, BoxParent::None),
      m_errorStyleSheet(QString::fromLatin1(kErrorLineEditStyleSheet))
{
    setWindowTitle(tr("生成颗粒"));
    resize(594, 288);

    auto* column = new QVBoxLayout(this);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(MakeLabel(this, "labelFillMode", tr("填充模式:")));
    m_fillMode = new QComboBox(this);
    m_fillMode->setObjectName(QStringLiteral("comboBoxFillMode"));
    // The order is part of the interface: GetParameters returns the index as the mode, so a new
    // entry belongs at the end.
    m_fillMode->addItems({tr("规则堆积\u2014方形堆积"), tr("规则堆积\u2014菱形堆积"), tr("规则堆积\u2014三角形堆积")});
    m_fillMode->setCurrentIndex(0);
    modeRow->addWidget(m_fillMode, 1);
    column->addLayout(modeRow);

    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(MakeLabel(this, "labelRAverage", tr("半径:")));
    m_radius = new QLineEdit(this);
    m_radius->setObjectName(QStringLiteral("lineEditRAverage"));
    m_radius->setValidator(MakeUnsignedNumberValidator(this));
    // A usable default: 0.1 passes the check on OK unchanged.
    m_radius->setText(QStringLiteral("0.1"));
    radiusRow->addWidget(m_radius, 1);
    radiusRow->addWidget(MakeLabel(this, "labelRAverageUnit", QStringLiteral("m")));
    column->addLayout(radiusRow);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "pushButtonOk", tr("确定生成"));
    QPushButton* cancel = MakeButton(this, "pushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    TrackRequiredField(m_radius, m_errorStyleSheet);
    connect(ok, &QPushButton::clicked, this, &MGGeoGenerateDiskDialog::CheckAndAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MGGeoGenerateDiskDialog::GetParameters(int& mode, double& radius) const
{
    mode = m_fillMode->currentIndex();
    radius = m_radius->text().toDouble();
}

void MGGeoGenerateDiskDialog::CheckAndAccept()
{
    bool converted = false;
    const double radius = m_radius->text().toDouble(&converted);
    // Needed on top of the validator, which lets "0" through and allows an unfinished "1e" to
    // stand in the field. "0" converts but fails radius <= 0.0, "1e" does not convert, and
    // "2.5e-2" gives 0.025 and is accepted. The isfinite test must stay, since a NaN would slip
    // past the comparison.
    if (!converted || !std::isfinite(radius) || radius <= 0.0)
    {
        Refuse(tr("颗粒半径须为大于0的数"));
        return;
    }
    accept();
}
