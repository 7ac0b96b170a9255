// CDialogRunner: the scripted runner of modal dialogs.
#include "CDialogRunner.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSpinBox>

// Plays one queued list of steps on the dialog and returns its result without entering an event
// loop. A local flag, set through the dialog's finished signal, tells the loop when a click has
// closed the dialog, so later steps are neither played nor counted. With no queued run the step
// list is empty and the dialog is rejected at once.
int CScriptedDialogRunner::Run(QDialog& dialog)
{
    m_titles.push_back(dialog.windowTitle());
    std::vector<Step> steps;
    if (!m_runs.empty())
    {
        steps = std::move(m_runs.front());
        m_runs.pop_front();
    }
    bool finished = false;
    int result = QDialog::Rejected;
    const QMetaObject::Connection connection =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&finished, &result](int r) {
            finished = true;
            result = r;
        });
    for (const Step& step : steps)
    {
        if (finished)
            break;
        ++m_stepsPlayed;
        for (const auto& [name, value] : step.fields)
            Fill(dialog, name, value);
        if (!step.button.isEmpty())
            Click(dialog, step.button);
    }
    // The lambda refers to local variables, so the connection must go before this function
    // returns, as the dialog lives on in the caller.
    QObject::disconnect(connection);
    if (!finished)
    {
        dialog.reject();
        result = QDialog::Rejected;
    }
    return result;
}

void CScriptedDialogRunner::Fill(QDialog& dialog, const QString& objectName, const QString& value)
{
    if (auto* edit = dialog.findChild<QLineEdit*>(objectName))
        edit->setText(value);
    else if (auto* combo = dialog.findChild<QComboBox*>(objectName))
        combo->setCurrentText(value);
    else if (auto* spin = dialog.findChild<QSpinBox*>(objectName))
        spin->setValue(value.toInt());
    else if (auto* doubleSpin = dialog.findChild<QDoubleSpinBox*>(objectName))
        doubleSpin->setValue(value.toDouble());
    else if (auto* check = dialog.findChild<QCheckBox*>(objectName))
        check->setChecked(value == QLatin1String("1"));
}

// The first match among the children wins. text() keeps a mnemonic ampersand, so a button labelled
// "&OK" does not match "OK".
bool CScriptedDialogRunner::Click(QDialog& dialog, const QString& button)
{
    for (QAbstractButton* candidate : dialog.findChildren<QAbstractButton*>())
    {
        if (candidate->objectName() == button || candidate->text() == button)
        {
            candidate->click();
            return true;
        }
    }
    return false;
}
