// ModalDialogDriver: a zero-interval poll of the active modal widget.
#include "ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace
{
void PollFor(std::shared_ptr<std::function<void(QDialog*)>> action, QPointer<QDialog> previous)
{
    QTimer::singleShot(0, [action, previous] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == previous || !dialog->isVisible()) {
            PollFor(action, previous);
            return;
        }
        (*action)(dialog);
    });
}
} // namespace

void AnswerNextModalDialog(std::function<void(QDialog*)> action)
{
    auto shared = std::make_shared<std::function<void(QDialog*)>>(std::move(action));
    PollFor(shared, qobject_cast<QDialog*>(QApplication::activeModalWidget()));
}

void ClickButton(QDialog* dialog, const char* objectName)
{
    if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(objectName)))
        QTest::mouseClick(button, Qt::LeftButton);
}
