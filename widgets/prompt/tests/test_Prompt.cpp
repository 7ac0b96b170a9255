// Tests of the scripted prompt and of the Qt prompt's real message boxes (offscreen).
#include "CDialogRunner.h"
#include "CQtPrompt.h"
#include "CScriptedPrompt.h"
#include "ProgressJob.h"
#include "SaveFileNames.h"

#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

// Checks the prompts at three levels: the scripted prompt and the defaults of IPrompt by direct
// calls, the real Qt boxes by acting on the active modal widget, and the helpers built on a prompt
// (extensions, progress jobs) mostly through scripted answers. The tests that open Qt widgets call
// App() first, because a widget needs a QApplication. A modal message box or colour chooser blocks
// its caller, so a polling timer has to be started before the call to answer it. Progress boxes
// return at once and are driven directly between BeginProgress and EndProgress.
TEST(ScriptedPrompt, RecordsMessagesAndAnswersFromTheScript)
{
    CScriptedPrompt prompt;
    prompt.QueueFileName("/tmp/a.VXFP2");
    prompt.QueueAnswer(true);

    EXPECT_EQ(prompt.GetOpenFileName("打开", "", "VXFP2 文档 (*.VXFP2)"), "/tmp/a.VXFP2");
    EXPECT_EQ(prompt.GetSaveFileName("保存", "", "*.txt"), "") << "an empty queue cancels";
    EXPECT_TRUE(prompt.Question("确定删除", "删除？"));
    EXPECT_FALSE(prompt.Question("确定删除", "删除？")) << "an empty queue answers No";
    prompt.Warning("提示", "请先关闭当前文件。");

    ASSERT_EQ(prompt.Records().size(), 5u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(prompt.Records()[0].title, "打开");
    const auto messages = prompt.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].kind, CScriptedPrompt::Kind::Warning);
    EXPECT_EQ(messages[2].text, "请先关闭当前文件。");
}

TEST(ScriptedPrompt, ColourChooserAnswersFromTheScriptAndCancelsWhenEmpty)
{
    CScriptedPrompt prompt;
    prompt.QueueColor(PromptColor{10, 20, 30, 255});
    // Two entries serve three calls, so a queued cancel and an exhausted queue are checked apart.
    prompt.QueueColor(std::nullopt);

    // The start colour 255, 0, 128 becomes ff, 00, 80 in the recorded text; alpha is not part of
    // it.
    EXPECT_EQ(prompt.GetColor(PromptColor{255, 0, 128, 255}, "Custom Color"), (PromptColor{10, 20, 30, 255}));
    EXPECT_EQ(prompt.GetColor(std::nullopt, "Custom Color"), std::nullopt) << "a queued cancel";
    EXPECT_EQ(prompt.GetColor(std::nullopt, "Custom Color"), std::nullopt) << "an empty queue cancels";

    ASSERT_EQ(prompt.Records().size(), 3u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Color);
    EXPECT_EQ(prompt.Records()[0].title, "Custom Color");
    EXPECT_EQ(prompt.Records()[0].text, "#ff0080") << "the start colour is recorded";
    // Without a start colour there is nothing to format, and the text stays empty.
    EXPECT_EQ(prompt.Records()[1].text, "");
    EXPECT_TRUE(prompt.Messages().empty()) << "the chooser is no message box";
}

TEST(ScriptedPrompt, ProgressCancelsAtTheScriptedStepAndIsNoMessage)
{
    CScriptedPrompt prompt;
    // May come before BeginProgress, which resets the values and the cancelled state but not this
    // step.
    prompt.CancelProgressAtStep(3);
    prompt.BeginProgress("正在导出", "取消", 4, 9);
    EXPECT_TRUE(prompt.ProgressShown());
    EXPECT_TRUE(prompt.SetProgress(5));
    EXPECT_TRUE(prompt.SetProgress(6));
    EXPECT_FALSE(prompt.SetProgress(7)) << "the third step cancels";
    // The fourth value is still past step 3, and the cancelled flag is cleared only by the next
    // BeginProgress.
    EXPECT_FALSE(prompt.SetProgress(8)) << "a cancelled progress stays cancelled";
    prompt.EndProgress();
    EXPECT_FALSE(prompt.ProgressShown());
    // Values go on being recorded after the cancel, so a test can see how far a caller went on.
    EXPECT_EQ(prompt.ProgressValues(), (std::vector<std::int64_t>{5, 6, 7, 8}));
    // Four SetProgress calls added no record; only BeginProgress did.
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Progress);
    EXPECT_EQ(prompt.Records()[0].title, "正在导出");
    EXPECT_EQ(prompt.Records()[0].text, "4..9");
    EXPECT_TRUE(prompt.Messages().empty());

    CScriptedPrompt never;
    // The cancel step keeps its default of 0, which the check in SetProgress treats as no scripted
    // cancel, even though a cancel text is given.
    never.BeginProgress("p", "c", 0, 2);
    for (int v = 0; v <= 2; ++v)
        EXPECT_TRUE(never.SetProgress(v));

    // Work begun without a cancel text cannot be cancelled, whatever the user tries; the hook
    // runs at every step.
    CScriptedPrompt fixed;
    // Would cancel at the very first value if the progress below had a cancel text.
    fixed.CancelProgressAtStep(1);
    std::vector<int> steps;
    fixed.OnProgress([&steps](int step) { steps.push_back(step); });
    fixed.BeginProgress("正在保存", "", 0, 2);
    EXPECT_EQ(fixed.ProgressCancelText(), "");
    for (int v = 0; v <= 2; ++v)
        EXPECT_TRUE(fixed.SetProgress(v));
    // The hook gets the count of calls, not the value: the values 0, 1, 2 arrive as steps 1, 2, 3.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST(BasePrompt, ProgressWithoutAnOverrideIsNeverCancelled)
{
    // Overrides just the pure virtual methods, so the progress calls below reach the bodies in
    // IPrompt.
    struct Minimal : IPrompt
    {
        void Information(const std::string&, const std::string&) override {}
        void Warning(const std::string&, const std::string&) override {}
        void Critical(const std::string&, const std::string&) override {}
        bool Question(const std::string&, const std::string&) override { return false; }
        std::string GetOpenFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
        std::string GetSaveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
        std::optional<PromptColor> GetColor(const std::optional<PromptColor>&, const std::string&) override
        {
            return {};
        }
    } prompt;
    prompt.BeginProgress("p", "c", 0, 1);
    // The result stays true although a cancel text was passed to BeginProgress, since the default
    // ignores it.
    EXPECT_TRUE(prompt.SetProgress(1));
    prompt.EndProgress();
}

TEST(BasePrompt, SeveralFilesSelectedFilterAndUrlFallBackToThePlainDialogs)
{
    // Leaves GetOpenFileNames, the save dialog with a selected filter and OpenUrl to the base
    // class, whose fallbacks call the two single-file methods here where a name is needed.
    struct Single : IPrompt
    {
        void Information(const std::string&, const std::string&) override {}
        void Warning(const std::string&, const std::string&) override {}
        void Critical(const std::string&, const std::string&) override {}
        bool Question(const std::string&, const std::string&) override { return false; }
        std::string GetOpenFileName(const std::string&, const std::string&, const std::string&) override
        {
            return answer;
        }
        std::string GetSaveFileName(const std::string&, const std::string&, const std::string&) override
        {
            return answer;
        }
        std::optional<PromptColor> GetColor(const std::optional<PromptColor>&, const std::string&) override
        {
            return {};
        }
        // Starts empty, which makes both file dialogs answer as cancelled until the test sets a
        // name.
        std::string answer;
    } single;
    // The calls go through the interface because the three-argument GetSaveFileName declared in
    // Single hides the base's four-argument overload from calls on a Single.
    IPrompt& prompt = single;
    EXPECT_TRUE(prompt.GetOpenFileNames("打开", "", "*.dxf").empty());
    // A marker text that no filter entry equals, so any write to it on a cancel would show.
    std::string filter = "unchanged";
    EXPECT_EQ(prompt.GetSaveFileName("保存", "", "DXF 文件 (*.dxf);;线段文件 (*.GeoLine)", filter), "");
    EXPECT_EQ(filter, "unchanged") << "a cancelled dialog leaves the filter";
    single.answer = "/tmp/a.dxf";
    // The fallback wraps the one name in a list.
    EXPECT_EQ(prompt.GetOpenFileNames("打开", "", "*.dxf"), std::vector<std::string>({"/tmp/a.dxf"}));
    EXPECT_EQ(prompt.GetSaveFileName("保存", "", "DXF 文件 (*.dxf);;线段文件 (*.GeoLine)", filter), "/tmp/a.dxf");
    // The fallback cuts the filter at ";;" and reports the first part, whatever the user might
    // have picked.
    EXPECT_EQ(filter, "DXF 文件 (*.dxf)");
    EXPECT_FALSE(prompt.OpenUrl("https://example.invalid/"));
}

TEST(ScriptedPrompt, SeveralFilesSelectedFilterAndUrlAreScriptedAndRecorded)
{
    CScriptedPrompt prompt;
    prompt.QueueFileName("/tmp/a.GeoLine");
    prompt.QueueFileName("/tmp/b.GeoLine");
    // Ends the multiple selection: the import takes a, b and this empty name, which leaves c for
    // the save dialog.
    prompt.QueueFileName("");
    prompt.QueueFileName("/tmp/c.GeoLine");
    EXPECT_EQ(prompt.GetOpenFileNames("导入", "", "*.GeoLine"),
              std::vector<std::string>({"/tmp/a.GeoLine", "/tmp/b.GeoLine"}));
    std::string filter;
    // Names the second entry, so the result differs from the first entry that an empty queue would
    // give.
    prompt.QueueSelectedFilter("线段文件 (*.GeoLine)");
    EXPECT_EQ(prompt.GetSaveFileName("导出", "", "DXF 文件 (*.dxf);;线段文件 (*.GeoLine)", filter), "/tmp/c.GeoLine");
    EXPECT_EQ(filter, "线段文件 (*.GeoLine)");
    EXPECT_TRUE(prompt.OpenUrl("https://example.invalid/feedback"));
    // One record per call: the import of two files counts once, and the save and the address make
    // three.
    ASSERT_EQ(prompt.Records().size(), 3u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::OpenFiles);
    EXPECT_EQ(prompt.Records()[1].kind, CScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(prompt.Records()[2].kind, CScriptedPrompt::Kind::OpenUrl);
    EXPECT_EQ(prompt.Records()[2].text, "https://example.invalid/feedback");
    EXPECT_TRUE(prompt.Messages().empty());
}

namespace
{
QApplication& App()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static like the application itself. It is built at the first call and shared after that,
    // because a process can have only one at a time.
    static int argc = 1;
    static char name[] = "test_prompt";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Presses the given button of the next modal message box as soon as it is shown, and
// reports the box's title and text.
void PressWhenShown(QMessageBox::StandardButton button, QString& title, QString& text)
{
    // Start this before the call that opens the box: that call returns only after the box is
    // closed, and the timer fires inside the box's own event loop.
    auto* timer = new QTimer(&App());
    timer->setInterval(10);
    // The strings are captured by reference, so the caller's variables must live until the box has
    // been pressed.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, &title, &text]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Another modal widget or none at all also ends here, and the timer simply tries again 10
        // ms later.
        if (!box)
            return;
        // Read before the click, which closes the box.
        title = box->windowTitle();
        text = box->text();
        // The box must have been opened with this button; for one it lacks, button() returns null.
        box->button(button)->click();
        // Stopped so that a further tick cannot press the next box.
        timer->stop();
        // Deleted later because this code runs inside the timer's own signal.
        timer->deleteLater();
    });
    timer->start();
}
} // namespace

// A dialog that accepts only a non-empty name.
class CNameDialog : public QDialog
{
public:
    CNameDialog()
    {
        edit = new QLineEdit(this);
        // The scripted steps of the runner test refer to the field by this name.
        edit->setObjectName(QStringLiteral("name"));
        auto* ok = new QPushButton(QStringLiteral("确定"), this);
        QObject::connect(ok, &QPushButton::clicked, this, [this] {
            // An empty name leaves the dialog open and is counted, so a test can tell a refused
            // press from one that never came.
            if (!edit->text().isEmpty())
                accept();
            else
                ++refused;
        });
    }
    // Owned by the dialog as its child widget.
    QLineEdit* edit;
    int refused = 0;
};

// A name typed without an extension gets the chosen type's; one with an extension is kept.
TEST(SaveFileNames, TheChosenTypesExtensionIsAddedWhenMissing)
{
    // Has two entries, so it can stand both for a dialog's filter and for a chosen entry that must
    // be cut at ";;".
    const std::string sphere = "Sphere 文档 (*.Sphere);;所有文件(*.*)";
    const struct
    {
        const char* typed;
        std::string chosen;
        const char* written;
    } cases[] = {
        {"/d/hist1", "Sphere 文档 (*.Sphere)", "/d/hist1.Sphere"},
        {"/d/hist1", sphere, "/d/hist1.Sphere"}, // the whole filter: its first entry
        {"/d/hist1.sphere", "Sphere 文档 (*.Sphere)", "/d/hist1.sphere"},
        {"/d/hist1", "所有文件(*.*)", "/d/hist1"},
        {"/d/x.txt", "Sphere 文档 (*.Sphere)", "/d/x.txt"}, // the user's own extension, refused by the caller
        {"/d.x/s", "GeoLine 文件 (*.GeoLine)", "/d.x/s.GeoLine"},
        {"/d/g", "DiskC2文件(*.DiskC2)", "/d/g.DiskC2"},
        {"/d/m", "模型文件 (*.VX2D *.VXF2)", "/d/m.VX2D"},
        {"/d/v", "*.txt", "/d/v"}, // no entry with patterns in parentheses
        {"", "Sphere 文档 (*.Sphere)", ""},
    };
    // The failure text names both inputs, because the cases share one expectation.
    for (const auto& c : cases)
        EXPECT_EQ(WithChosenExtension(c.typed, c.chosen), c.written) << c.typed << " " << c.chosen;

    // Through the prompt: the plain dialog's type is its first entry, the other reports the chosen one.
    CScriptedPrompt prompt;
    prompt.QueueFileName("/d/hist1");
    prompt.QueueFileName("/d/hist1");
    // Only the overload that reports a filter reads this queue, so the plain call before it does
    // not use the entry up.
    prompt.QueueSelectedFilter("所有文件(*.*)");
    prompt.QueueFileName("");
    EXPECT_EQ(AskSaveFileName(prompt, "保存", "", sphere), "/d/hist1.Sphere");
    // Empty before the call; the scripted prompt fills it because a name was given.
    std::string selected;
    // The chosen entry takes any file, so the name stays bare although the first entry of the same
    // filter would add ".Sphere".
    EXPECT_EQ(AskSaveFileName(prompt, "保存", "", sphere, selected), "/d/hist1");
    EXPECT_EQ(selected, "所有文件(*.*)");
    EXPECT_EQ(AskSaveFileName(prompt, "保存", "", sphere), "") << "cancelled";
}

TEST(ScriptedDialogRunner, PlaysStepsUntilTheDialogFinishesAndRejectsWhenTheyRunOut)
{
    App();
    CScriptedDialogRunner runner;
    // The first step presses the button with an empty name and is refused, the second fills the
    // name in and is accepted, and the third must stay unplayed because the dialog has finished by
    // then.
    runner.QueueRun({{{{QStringLiteral("name"), QString()}}, QStringLiteral("确定")},
                     {{{QStringLiteral("name"), QStringLiteral("组1")}}, QStringLiteral("确定")},
                     {{}, QStringLiteral("never played")}});
    CNameDialog dialog;
    dialog.setWindowTitle(QStringLiteral("命名"));
    EXPECT_EQ(runner.Run(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.refused, 1);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("组1"));
    // The refused press counts as a played step: one refused and one accepted make 2.
    EXPECT_EQ(runner.StepsPlayed(), 2);
    // Only one run was queued, so this dialog has no steps; its title is still expected in the
    // list, which makes two.
    CNameDialog second;
    EXPECT_EQ(runner.Run(second), QDialog::Rejected) << "no steps left";
    ASSERT_EQ(runner.Titles().size(), 2u);
    EXPECT_EQ(runner.Titles()[0], QStringLiteral("命名"));
}

TEST(QtPrompt, ShowsModalBoxesWithTheGivenTexts)
{
    App();
    CQtPrompt prompt;
    QString title, text;

    // Armed before Warning, which blocks until the box has been answered.
    PressWhenShown(QMessageBox::Ok, title, text);
    prompt.Warning("提示", "请先关闭当前文件。");
    EXPECT_EQ(title, QString::fromUtf8("提示"));
    EXPECT_EQ(text, QString::fromUtf8("请先关闭当前文件。"));

    PressWhenShown(QMessageBox::Yes, title, text);
    EXPECT_TRUE(prompt.Question("确定删除", "是否删除？"));
    EXPECT_EQ(title, QString::fromUtf8("确定删除"));

    // Pressing No as well as Yes shows that the result follows the button and is not constant.
    PressWhenShown(QMessageBox::No, title, text);
    EXPECT_FALSE(prompt.Question("确定删除", "是否删除？"));
}

TEST(QtPrompt, ColourChooserReturnsTheChosenColourOrNothingWhenCancelled)
{
    App();
    CQtPrompt prompt;
    struct Case
    {
        bool accept;
        // Holds nullopt for the rejected dialog, the same value GetColor gives for an invalid
        // colour.
        std::optional<PromptColor> expected;
    };
    // The cases live until the loop ends, so the timer's lambda can hold c by reference.
    for (const Case& c : {Case{true, PromptColor{12, 34, 56, 255}}, Case{false, std::nullopt}})
    {
        QString title;
        QColor startColour;
        // As with the message boxes, the timer must be running before GetColor blocks.
        auto* timer = new QTimer(&App());
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, &c, &title, &startColour]() {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            // Taken before the next line replaces it, since this is the only look at the colour
            // the chooser opened with.
            startColour = dialog->currentColor();
            // Set in the rejected case too, so a nullopt there proves that a cancel discards a
            // colour already picked.
            dialog->setCurrentColor(QColor(12, 34, 56));
            if (c.accept)
                dialog->accept();
            else
                dialog->reject();
            timer->stop();
            timer->deleteLater();
        });
        timer->start();
        EXPECT_EQ(prompt.GetColor(PromptColor{200, 100, 50, 255}, "Custom Color"), c.expected);
        EXPECT_EQ(title, QStringLiteral("Custom Color"));
        // A QColor built from three components has alpha 255, the same as the start colour passed
        // in.
        EXPECT_EQ(startColour, QColor(200, 100, 50));
    }
}

TEST(QtPrompt, ProgressDialogIsModalAndReportsItsCancel)
{
    App();
    CQtPrompt prompt;
    // A range that does not start at 0: the box counts from the minimum, so 99 to 104 becomes 0 to
    // 5.
    prompt.BeginProgress("正在导出计算过程文件，请稍候...", "取消", 99, 104);
    // The box belongs to the prompt, and this pointer is valid only until EndProgress destroys it.
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "shown at once, application-modal";
    EXPECT_EQ(dialog->labelText(), QString::fromUtf8("正在导出计算过程文件，请稍候..."));
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Only differences are compared, so the check holds whichever number the dialog starts from.
    EXPECT_EQ(dialog->maximum() - dialog->minimum(), 5);
    EXPECT_TRUE(prompt.SetProgress(100));
    // 100 less the base of 99 is one step along the bar.
    EXPECT_EQ(dialog->value() - dialog->minimum(), 1);
    // Calling the slot directly does not emit canceled(), so AskToCancel does not run; SetProgress
    // learns of this cancel through wasCanceled().
    dialog->cancel();
    EXPECT_FALSE(prompt.SetProgress(101));
    prompt.EndProgress();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Work that cannot be cancelled: no button, no close box, Escape and a close ignored, and the box
// stays up, application-modal, until the end, also at its maximum.
TEST(QtPrompt, AProgressWithoutACancelTextCannotBeWalkedAwayFrom)
{
    App();
    CQtPrompt prompt;
    prompt.BeginProgress("正在保存文件，请稍候...", "", 0, 10);
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    // Checks visibility and not the number of buttons, so it also holds when the dialog has none.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        EXPECT_FALSE(button->isVisible()) << "a button \"" << button->text().toStdString() << "\"";
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The override is protected in the box's own class but public and virtual in QDialog, so the
    // call through this pointer still reaches it.
    dialog->reject(); // what a dialog's Escape key calls
    EXPECT_TRUE(dialog->isVisible()) << "Escape";
    // Sends a close event, which the box ignores.
    dialog->close();
    EXPECT_TRUE(dialog->isVisible()) << "the close box";
    // 10 is the maximum, where a progress dialog with automatic reset and close would hide. The
    // true result also shows that the Escape and the close before it left no cancel behind.
    EXPECT_TRUE(prompt.SetProgress(10));
    EXPECT_TRUE(dialog->isVisible()) << "at the maximum";
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    prompt.EndProgress();
    // Asks the application and not the dialog pointer, which no longer points to a live box.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A cancel by the button, the close box or Escape is reported, and the box stays up (its button
// disabled) until the work has stopped and the progress ends.
TEST(QtPrompt, ACancelKeepsTheBoxUpUntilTheWorkHasStopped)
{
    App();
    const std::function<void(QProgressDialog&)> ways[] = {
        [](QProgressDialog& d) {
            const auto buttons = d.findChildren<QPushButton*>();
            // A failed ASSERT leaves only this lambda, not the test; it keeps the index below in
            // range.
            ASSERT_EQ(buttons.size(), 1);
            EXPECT_EQ(buttons[0]->text(), QStringLiteral("取消"));
            // Emits canceled(), which the box has connected to AskToCancel in place of the
            // dialog's own cancel.
            buttons[0]->click();
        },
        [](QProgressDialog& d) { d.close(); },
        [](QProgressDialog& d) { d.reject(); }, // what a dialog's Escape key calls
    };
    for (std::size_t way = 0; way < std::size(ways); ++way)
    {
        // A new prompt in each round, so a cancel recorded by one way cannot pass for the next.
        CQtPrompt prompt;
        prompt.BeginProgress("正在加载文件，请稍候...", "取消", 0, 10);
        auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << way;
        // Still true here, so the false after the action can only come from that action.
        EXPECT_TRUE(prompt.SetProgress(1)) << way;
        ways[way](*dialog);
        EXPECT_FALSE(prompt.SetProgress(2)) << way;
        // The dialog's own cancel would have hidden the box by now.
        EXPECT_TRUE(dialog->isVisible()) << way;
        EXPECT_EQ(QApplication::activeModalWidget(), dialog) << way;
        // Holds for the close and Escape too, because they run the same AskToCancel as the button.
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            EXPECT_FALSE(button->isEnabled()) << way;
        prompt.EndProgress();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << way;
    }
}

TEST(ProgressJob, RunsTheJobOffTheCallingThreadAndEndsTheBar)
{
    CScriptedPrompt prompt;
    // Written by the worker and read here without a lock, which works because WaitForJob joins the
    // worker before it returns.
    std::thread::id jobThread;
    int result = 0;
    EXPECT_TRUE(RunJobWithProgress(prompt, "正在生成", "取消", [&](const std::atomic<bool>&) {
        jobThread = std::this_thread::get_id();
        result = 42;
    }));
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(result, 42);
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Progress);
    EXPECT_EQ(prompt.Records()[0].title, "正在生成");
    EXPECT_FALSE(prompt.ProgressShown());
    // WaitForJob calls SetProgress before its first wait, so even a job that ends immediately
    // leaves one value.
    EXPECT_FALSE(prompt.ProgressValues().empty()) << "the bar moves at least once";

    // An exception of the job reaches the caller, with the bar hidden.
    EXPECT_THROW(RunJobWithProgress(prompt, "x", "取消",
                                    [](const std::atomic<bool>&) { throw std::runtime_error("job failed"); }),
                 std::runtime_error);
    // The exception leaves RunJobWithProgress through its CProgressScope, whose destructor ends
    // the bar.
    EXPECT_FALSE(prompt.ProgressShown());
}

TEST(ProgressJob, ACancelReachesTheJobAndIsReported)
{
    CScriptedPrompt prompt;
    // Step 1 is the SetProgress made before the first wait, so the job is asked to stop almost at
    // once.
    prompt.CancelProgressAtStep(1);
    bool sawCancel = false;
    // Without the cancel this job would never end.
    EXPECT_FALSE(RunJobWithProgress(prompt, "正在生成", "取消", [&](const std::atomic<bool>& cancelled) {
        // WaitForJob sets this flag when SetProgress returns false.
        while (!cancelled)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawCancel = true;
    }));
    // The job ran on to its own end after the cancel: the worker is joined, not abandoned.
    EXPECT_TRUE(sawCancel);
    EXPECT_FALSE(prompt.ProgressShown());
}

TEST(ProgressJob, TheWindowKeepsProcessingEventsWhileTheJobRuns)
{
    App();
    CQtPrompt prompt;
    // Atomic because the GUI thread sets it while the worker polls it.
    std::atomic<bool> timerRan{false};
    // A zero delay does not run the function here; it waits until this thread next processes
    // events.
    QTimer::singleShot(0, [&] { timerRan = true; });
    bool sawTimer = false;
    EXPECT_TRUE(RunJobWithProgress(prompt, "正在生成", "取消", [&](const std::atomic<bool>&) {
        // The GUI thread runs the timer only while it processes events during the wait.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The 20 second limit lets the test fail instead of hanging if no event is ever processed.
        while (!timerRan && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Taken inside the job, so it shows that the timer ran before the job ended and not during
        // a later clean-up.
        sawTimer = timerRan;
    }));
    EXPECT_TRUE(sawTimer);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
