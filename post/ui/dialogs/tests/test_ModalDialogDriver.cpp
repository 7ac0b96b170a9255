// ModalDialogDriver: queued answers reach a sequence of dialogs in order, a nested message box,
// and a dialog opened again.
#include "DialogTestApp.h"
#include "DiskSelectionDialogs.h"
#include "ModalDialogDriver.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{
class ModalDialogDriver : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
    void TearDown() override
    {
        EXPECT_EQ(PendingModalAnswers(), 0);
        ClearModalAnswers();
    }
};

// An operation as the post-processing data runs it: the method first, then its parameters.
struct Chosen
{
    bool accepted = false;
    int method = -1;
    double radius = 0;
};
Chosen RunOtherSelection()
{
    Chosen result;
    CDiskDDAControllerOtherSelectDiskDlg chooser;
    if (chooser.exec() != QDialog::Accepted)
        return result;
    result.method = chooser.m_operationIndex;
    if (result.method != 0)
        return result;
    CDiskDDAControllerCircleSelectDiskDlg circle;
    circle.m_radius = 2.0;
    circle.ShowValues();
    if (circle.exec() != QDialog::Accepted)
        return result;
    circle.ReadValues();
    result.accepted = true;
    result.radius = circle.m_radius;
    return result;
}

TEST_F(ModalDialogDriver, AnswersASequenceOfDialogsInOrder)
{
    AnswerNextModalDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("其他选择方式"));
        ClickButton(d, "pushButtonOK");
    });
    AnswerNextModalDialog([](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("按圆形范围选择"));
        d->findChild<QLineEdit*>("lineEditRadius")->setText(QStringLiteral("3.5"));
        ClickButton(d, "pushButtonOK");
    });
    const Chosen chosen = RunOtherSelection();
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.method, 0);
    EXPECT_EQ(chosen.radius, 3.5);

    // The same kind of dialog again, this time cancelled at the second question.
    AnswerNextModalDialog([](QDialog* d) { ClickButton(d, "pushButtonOK"); });
    AnswerNextModalDialog([](QDialog* d) { ClickButton(d, "pushButtonCancel"); });
    EXPECT_FALSE(RunOtherSelection().accepted);
}

// Through the Qt prompt, the explanation is a real message box parented to the dialog.
TEST_F(ModalDialogDriver, AnswersANestedMessageBox)
{
    CDiskDDAControllerSelectionLineDistanceSelectDiskDlg dialog;
    dialog.ShowValues();
    QString boxTitle, boxText;
    QWidget* boxParent = nullptr;
    AnswerNextModalDialog([&](QDialog* d) {
        AnswerNextModalDialog([&](QDialog* box) {
            boxTitle = box->windowTitle();
            if (auto* message = qobject_cast<QMessageBox*>(box))
                boxText = message->text();
            boxParent = box->parentWidget();
            box->accept();
        });
        QTest::mousePress(d->findChild<QToolButton*>("toolButtonHelp"), Qt::LeftButton);
        QTest::mouseRelease(d->findChild<QToolButton*>("toolButtonHelp"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        ClickButton(d, "pushButtonOK");
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(boxTitle, QStringLiteral("距离阈值"));
    EXPECT_EQ(boxText, QStringLiteral("当圆盘圆心到选择线的距离小于或等于距离阈值时圆盘被选中。"));
    EXPECT_EQ(boxParent, &dialog);
}
} // namespace
