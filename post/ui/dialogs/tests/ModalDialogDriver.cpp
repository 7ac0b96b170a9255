// ModalDialogDriver: a queue of answers and a zero-interval poll of the active modal widget.
#include "ModalDialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>

namespace
{
struct Driver
{
    std::deque<std::function<void(QDialog*)>> answers;
    bool polling = false;
};

Driver& TheDriver()
{
    static Driver driver;
    return driver;
}

void Poll()
{
    QTimer::singleShot(0, [] {
        Driver& driver = TheDriver();
        if (driver.answers.empty())
        {
            driver.polling = false;
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
        {
            Poll();
            return;
        }
        std::function<void(QDialog*)> answer = std::move(driver.answers.front());
        driver.answers.pop_front();
        // Armed before the answer runs, so a nested dialog that the answer opens is answered too.
        Poll();
        answer(dialog);
    });
}
} // namespace

void AnswerNextModalDialog(std::function<void(QDialog*)> action)
{
    Driver& driver = TheDriver();
    driver.answers.push_back(std::move(action));
    if (!driver.polling)
    {
        driver.polling = true;
        Poll();
    }
}

int PendingModalAnswers() { return static_cast<int>(TheDriver().answers.size()); }

void ClearModalAnswers() { TheDriver().answers.clear(); }

void ClickButton(QDialog* dialog, const char* objectName)
{
    if (auto* button = dialog->findChild<QPushButton*>(QLatin1String(objectName)))
        QTest::mouseClick(button, Qt::LeftButton);
}
