// The operation window driving the real disk DDA solver through a scripted prompt: loading and
// replacing tasks, refused files, the start / pause / continue / end states, the convergence
// edit, error texts and closing during a run.
#include "CDiskDDA.h"
#include "COperationWidget.h"
#include "CSolverFactory.h"
#include "DoubleToSmartString.h"
#include "CSolverPlatform.h"
#include "CScriptedPrompt.h"
#include "CStatusPanels.h"
#include "CVOREXSolverBase.h"
#include "GraphicsWidget.h"
#include "QtFilePath.h"
#include "RegisterSolvers.h"
#include "SolverAppTestTask.h"
#include "SolverUiTestApp.h"
#include "VOREXSolverFunctions.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>
#include <memory>
#include <mutex>
#include <string>

namespace
{
bool WaitFor(const std::function<bool()>& done, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QStringList FilesMatching(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({pattern}, QDir::Files);
}

// The wildcard of a process file's name: the stem, its time stamp of fourteen digits
// (yyyyMMddhhmmss) in brackets, and the suffix.
QString StampedName(const QString& stem, const QString& suffix)
{
    return stem + QStringLiteral(" (") + QString(14, u'?') + QStringLiteral(")") + suffix;
}
} // namespace

// A user who answers a question only after a while: `beforeAnswer` runs (and may let the event
// loop turn, as an open message box does) before the queued answer is given.
class CLateAnsweringPrompt : public CScriptedPrompt
{
public:
    bool Question(const std::string& title, const std::string& text) override
    {
        if (beforeAnswer)
        {
            const std::function<void()> wait = std::move(beforeAnswer);
            beforeAnswer = nullptr;
            wait();
        }
        return CScriptedPrompt::Question(title, text);
    }
    std::function<void()> beforeAnswer;
};

// The row of the task table whose first cell is `label`; its second cell, or "" when none.
std::string TaskRow(QTableWidget* table, const char* label)
{
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) != nullptr && table->item(r, 0)->text() == QString::fromUtf8(label))
            return table->item(r, 1)->text().toStdString();
    return {};
}

// The value of a result row, or "" when the key has none.
std::string ResultRow(const CCalculationStateInformationWidget* panel, const char* key)
{
    for (const auto& [k, value] : panel->Results())
        if (k == QString::fromUtf8(key))
            return value.toStdString();
    return {};
}

class OperationWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SolverUiApp();
        RegisterSolvers();
        ASSERT_TRUE(m_dir.isValid());
        m_window = std::make_unique<COperationWidget>();
        m_window->SetPrompt(&m_prompt);
    }

    QString Task(const char* name, int disks, int steps, const CSettlingTaskOptions& options = {})
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        WriteSettlingTask(path.toStdString(), disks, steps, options);
        return path;
    }
    QString StateText() const { return m_window->StatePanel()->m_pStateLabel->text(); }
    void ClickStart() { m_window->StartButton()->click(); }
    bool WaitForState(const char* text)
    {
        return WaitFor([&] { return StateText() == QString::fromUtf8(text); });
    }

    QTemporaryDir m_dir;
    CLateAnsweringPrompt m_prompt;
    std::unique_ptr<COperationWidget> m_window;
};

TEST_F(OperationWidgetTest, TitleAndOpenFilter)
{
    EXPECT_EQ(m_window->windowTitle().toStdString(), "KELMORATH.2D-Solver V1.1");
    EXPECT_EQ(COperationWidget::TaskFileFilter({".RUD2", ".Sol2"}).toStdString(),
              "计算任务文件(*.RUD2 *.Sol2);;RUD2文件(*.RUD2);;Sol2文件(*.Sol2)");
    EXPECT_TRUE(COperationWidget::TaskFileFilter({}).isEmpty());

    m_prompt.QueueFileName("");
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    ASSERT_EQ(m_prompt.Records().size(), 1u);
    EXPECT_EQ(m_prompt.Records()[0].kind, CScriptedPrompt::Kind::OpenFile);
    EXPECT_EQ(m_prompt.Records()[0].title, "打开计算任务文件");
    EXPECT_NE(m_prompt.Records()[0].text.find("Sol2文件(*.Sol2)"), std::string::npos);
    EXPECT_EQ(m_window->Solver(), nullptr);
    EXPECT_EQ(StateText().toStdString(), "未加载计算任务");
}

// The title names the loaded task after the program's name; a refused task keeps the title of
// the task that stays, and without a task the name stands alone.
TEST_F(OperationWidgetTest, TheTitleFollowsTheLoadedTask)
{
    const QString base = QStringLiteral("KELMORATH.2D-Solver V1.1");
    const QString first = Task("first.Sol2", 12, 100);
    const QString second = Task("second.Sol2", 12, 100);
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.Sol2"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a task at all");
    file.close();
    const struct
    {
        QString task;
        QString title;
    } steps[] = {
        {damaged, base},
        {first, base + QLatin1Char(' ') + first},
        {damaged, base + QLatin1Char(' ') + first},
        {second, base + QLatin1Char(' ') + second},
    };
    EXPECT_EQ(m_window->windowTitle(), base);
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.task.toStdString());
        if (m_window->Solver() != nullptr)
            m_prompt.QueueAnswer(true); // replace the loaded task
        m_prompt.QueueFileName(step.task.toStdString());
        m_window->TaskFilePanel()->m_pReadFileButton->click();
        EXPECT_EQ(m_window->windowTitle(), step.title);
    }
}

TEST_F(OperationWidgetTest, ProcessFileIsNamedOnThePathParts)
{
    const QDateTime when(QDate(2026, 1, 2), QTime(15, 4, 5));
    const std::pair<const char*, const char*> cases[] = {
        {"/d/slope.Sol2", "/d/slope (20260102150405).VXFP2"},
        {"/d/a.b.RUD2", "/d/a.b (20260102150405).VXFP2"},
        {"/d/x.S", "/d/x (20260102150405).VXFP2"},
        {"/d/noextension", "/d/noextension (20260102150405).VXFP2"},
    };
    for (const auto& [task, expected] : cases)
        EXPECT_EQ(COperationWidget::ProcessFilePath(QString::fromUtf8(task), when).toStdString(), expected);
}

// A task under a name outside ASCII, in a folder of such a name, as on a Chinese desktop: chosen in
// the open dialog, loaded and run, with the process file and the final model file beside the task
// under its name, and the model file named in the result table.
TEST_F(OperationWidgetTest, ATaskUnderANameOutsideAsciiLoadsAndRunsWithItsFiles)
{
    const QDir folder(m_dir.filePath(QStringLiteral("计算 任务")));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QString name = QStringLiteral("沉积 1");
    const QString task = folder.filePath(name + QStringLiteral(".Sol2"));
    WriteSettlingTask(ToFileSystemPath(task), 12, 10);
    m_prompt.QueueFileName(task.toStdString());
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    ASSERT_NE(m_window->Solver(), nullptr);
    EXPECT_EQ(m_window->TaskPath(), task);
    EXPECT_EQ(StateText().toStdString(), "未启动计算");
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(FilesMatching(folder.path(), StampedName(name, QStringLiteral(".VXFP2"))).size(), 1);
    const QStringList models = FilesMatching(folder.path(), name + QStringLiteral(" *(Autosave_*).VXF2"));
    ASSERT_EQ(models.size(), 1);
    EXPECT_EQ(QString::fromStdString(ResultRow(m_window->StatePanel(), "最终模型文件")), folder.filePath(models[0]));
}

// The open dialog's answer is the name's bytes: a name that Qt's text cannot hold (a folder named by
// the bytes FF FE) is refused as an illegal path with its bytes shown, and the task under the
// name it would become in the text (two U+FFFD characters), which exists beside it, is not read.
TEST_F(OperationWidgetTest, AChosenNameWhoseBytesTheTextCannotHoldIsRefusedNotReadUnderTheText)
{
    const CLostNameFolders folders(QFile::encodeName(m_dir.path()).toStdString());
    m_prompt.QueueFileName(folders.lost + "/t.Sol2");
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].title, "警告");
    EXPECT_EQ(m_prompt.Messages()[0].text,
              ("非法路径: " + QDir(m_dir.path()).filePath(QStringLiteral("\\xFF\\xFE/t.Sol2"))).toStdString());
    EXPECT_EQ(m_window->Solver(), nullptr);
    EXPECT_TRUE(m_window->TaskPath().isEmpty());
    EXPECT_EQ(StateText().toStdString(), "未加载计算任务");

    // The U+FFFD name itself, chosen as such, loads.
    m_prompt.ClearRecords();
    m_prompt.QueueFileName(folders.replaced + "/t.Sol2");
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    EXPECT_TRUE(m_prompt.Messages().empty());
    ASSERT_NE(m_window->Solver(), nullptr);
    EXPECT_EQ(QFile::encodeName(m_window->TaskPath()).toStdString(), folders.replaced + "/t.Sol2");
    EXPECT_TRUE(CLostNameFolders::HoldsTheTaskAlone(folders.lost));
}

TEST_F(OperationWidgetTest, LoadingReplacingAndRefusingTasks)
{
    const QString first = Task("first.Sol2", 12, 100);
    m_prompt.QueueFileName(first.toStdString());
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    VOREXInterface::CVOREXSolverBase* loaded = m_window->Solver();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(StateText().toStdString(), "未启动计算");
    EXPECT_EQ(m_window->TaskPath(), first);
    EXPECT_TRUE(m_window->StartButton()->isEnabled());
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "启动计算");
    EXPECT_FALSE(m_window->EndButton()->isEnabled());
    EXPECT_TRUE(m_window->OpenViewButton()->isEnabled());
    EXPECT_EQ(m_window->TaskTable()->columnCount(), 2);
    EXPECT_GT(m_window->TaskTable()->rowCount(), 0);
    EXPECT_FALSE(m_window->StatePanel()->m_pStateTable->isHidden());
    EXPECT_FALSE(m_window->StatePanel()->m_keyColumns.empty());

    // No: nothing asked further, nothing changes.
    m_prompt.ClearRecords();
    m_prompt.QueueAnswer(false);
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    ASSERT_EQ(m_prompt.Records().size(), 1u);
    EXPECT_EQ(m_prompt.Records()[0].title, "替换计算任务");
    EXPECT_EQ(m_prompt.Records()[0].text, "求解器已有计算任务，是否替换为新计算任务？");
    EXPECT_EQ(m_window->Solver(), loaded);

    // Yes, then a cancelled dialog: the task stays.
    m_prompt.QueueAnswer(true);
    m_prompt.QueueFileName("");
    m_window->TaskFilePanel()->m_pReadFileButton->click();
    EXPECT_EQ(m_window->Solver(), loaded);
    EXPECT_EQ(StateText().toStdString(), "未启动计算");

    // A missing path and a folder: warned, the task stays.
    m_prompt.ClearRecords();
    const QString missing = m_dir.filePath(QStringLiteral("missing.Sol2"));
    EXPECT_FALSE(m_window->OpenTaskFile(missing, false));
    EXPECT_FALSE(m_window->OpenTaskFile(m_dir.path(), false));
    ASSERT_EQ(m_prompt.Messages().size(), 2u);
    EXPECT_EQ(m_prompt.Messages()[0].title, "警告");
    EXPECT_EQ(m_prompt.Messages()[0].text, ("非法路径: " + missing).toStdString());
    EXPECT_EQ(m_prompt.Messages()[1].text, ("文件不存在: " + m_dir.path()).toStdString());
    EXPECT_EQ(m_window->Solver(), loaded);

    // A file the solver refuses, chosen with the read-file button or given as on the command line:
    // the warning with the solver's message; the loaded task stays loaded and shown.
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.Sol2"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a task at all");
    file.close();
    const int taskRows = m_window->TaskTable()->rowCount();
    // The path and the reason after it are separated.
    const std::string prefix = ("无法创建任务: " + damaged + "：").toStdString();
    const std::function<void()> refusals[] = {
        [&] {
            m_prompt.QueueAnswer(true);
            m_prompt.QueueFileName(damaged.toStdString());
            m_window->TaskFilePanel()->m_pReadFileButton->click();
        },
        [&] { EXPECT_FALSE(m_window->OpenTaskFile(damaged, true)); },
    };
    for (const auto& refuse : refusals)
    {
        m_prompt.ClearRecords();
        refuse();
        const std::vector<CScriptedPrompt::Record> messages = m_prompt.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().title, "警告");
        EXPECT_EQ(messages.back().text.rfind(prefix, 0), 0u);
        EXPECT_EQ(messages.back().text, prefix + "文件读取失败：版本号不一致。"); // the solver's reason follows
        EXPECT_EQ(m_window->Solver(), loaded);
        EXPECT_EQ(m_window->TaskPath(), first);
        EXPECT_EQ(m_window->TaskFilePanel()->m_pTaskPathEdit->text(), first);
        EXPECT_EQ(StateText().toStdString(), "未启动计算");
        EXPECT_TRUE(m_window->StartButton()->isEnabled());
        EXPECT_TRUE(m_window->OpenViewButton()->isEnabled());
        EXPECT_EQ(m_window->TaskTable()->rowCount(), taskRows);
        EXPECT_FALSE(m_window->StatePanel()->m_keyColumns.empty());
        EXPECT_FALSE(m_window->StatePanel()->m_pStateTable->isHidden());
    }
    // The kept task still runs.
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));

    // Without a loaded task a refusal leaves the no-task state.
    m_window = std::make_unique<COperationWidget>();
    m_window->SetPrompt(&m_prompt);
    EXPECT_FALSE(m_window->OpenTaskFile(damaged, true));
    EXPECT_EQ(m_window->Solver(), nullptr);
    EXPECT_EQ(StateText().toStdString(), "未加载计算任务");
    EXPECT_FALSE(m_window->StartButton()->isEnabled());
    EXPECT_FALSE(m_window->EndButton()->isEnabled());
    EXPECT_FALSE(m_window->OpenViewButton()->isEnabled());
    EXPECT_EQ(m_window->TaskTable()->columnCount(), 0);
    EXPECT_TRUE(m_window->StatePanel()->m_keyColumns.empty());
}

TEST_F(OperationWidgetTest, StartPauseContinueEndFollowTheStateTable)
{
    const QString task = Task("long.Sol2", 12, 1000000);
    ASSERT_TRUE(m_window->OpenTaskFile(task, false));
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    auto* edit = m_window->StatePanel()->m_pConvergenceEdit;
    auto* modify = m_window->StatePanel()->m_pModifyButton;

    ClickStart();
    EXPECT_FALSE(m_window->TaskFilePanel()->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_TRUE(WaitForState("正在计算…")) << StateText().toStdString();
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "暂停计算");
    EXPECT_TRUE(m_window->StartButton()->isEnabled());
    EXPECT_TRUE(m_window->EndButton()->isEnabled());
    EXPECT_TRUE(m_window->ElapsedTimer()->isActive());
    EXPECT_NE(m_window->ElapsedPanel()->m_pStartTimeLabel->text().toStdString(), "尚未启动计算");
    // While the run goes on, its process file is the working file beside the target. The run
    // reports its start before its first step, which writes the file's header: wait for that.
    const QString working = StampedName(QStringLiteral("long"), QStringLiteral(".VXFP2.part"));
    EXPECT_TRUE(WaitFor([&] { return FilesMatching(m_dir.path(), working).size() == 1; }));

    ClickStart(); // pause
    EXPECT_EQ(StateText().toStdString(), "暂停计算中…");
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "继续计算");
    EXPECT_FALSE(m_window->StartButton()->isEnabled());
    EXPECT_FALSE(m_window->EndButton()->isEnabled());
    ASSERT_TRUE(WaitForState("暂停计算…"));
    EXPECT_TRUE(m_window->StartButton()->isEnabled());
    EXPECT_TRUE(m_window->EndButton()->isEnabled());
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(modify->isEnabled());
    EXPECT_FALSE(m_window->ElapsedTimer()->isActive());

    // The convergence edit: intermediate input is not sent, the solver's value shows again.
    const double before = m_window->Solver()->GetConvergenceCriteriaValue();
    const QString shown = edit->text();
    for (const char* text : {"1e", ".", "-"})
    {
        edit->setText(QString::fromLatin1(text));
        modify->click();
        EXPECT_EQ(edit->text(), shown) << text;
        EXPECT_EQ(m_window->Solver()->GetConvergenceCriteriaValue(), before) << text;
    }
    edit->setText(QStringLiteral("  "));
    modify->click();
    EXPECT_EQ(edit->text().toStdString(), "0");
    EXPECT_EQ(m_window->Solver()->GetConvergenceCriteriaValue(), before);
    edit->setText(QStringLiteral("2000000"));
    modify->click();
    EXPECT_NE(m_window->Solver()->GetConvergenceCriteriaValue(), before);

    ClickStart(); // continue: the resumed label arrives inside the call
    EXPECT_EQ(StateText().toStdString(), "正在计算…");
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "暂停计算");
    EXPECT_TRUE(m_window->StartButton()->isEnabled());
    EXPECT_FALSE(edit->isEnabled());

    m_prompt.ClearRecords();
    m_prompt.QueueAnswer(false);
    m_window->EndButton()->click();
    EXPECT_EQ(StateText().toStdString(), "正在计算…");
    m_prompt.QueueAnswer(true);
    m_window->EndButton()->click();
    ASSERT_EQ(m_prompt.Records().size(), 2u);
    EXPECT_EQ(m_prompt.Records()[1].title, "结束计算");
    EXPECT_EQ(m_prompt.Records()[1].text, "确定结束计算吗？");
    EXPECT_TRUE(StateText() == QStringLiteral("等待计算结束…") || StateText() == QStringLiteral("计算已结束…"));
    EXPECT_FALSE(m_window->StartButton()->isEnabled());
    EXPECT_FALSE(m_window->EndButton()->isEnabled());
    ASSERT_TRUE(WaitForState("计算已结束…"));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "启动计算");
    EXPECT_FALSE(m_window->ElapsedTimer()->isActive());
    EXPECT_EQ(FilesMatching(m_dir.path(), StampedName(QStringLiteral("long"), QStringLiteral(".VXFP2"))).size(), 1);

    // Closing after the end asks nothing; destroying the window leaves the final model file.
    m_prompt.ClearRecords();
    EXPECT_TRUE(m_window->close());
    EXPECT_TRUE(m_prompt.Records().empty());
    m_window.reset();
    EXPECT_EQ(FilesMatching(m_dir.path(), QStringLiteral("*Autosave_*.VXF2")).size(), 1);
}

TEST_F(OperationWidgetTest, ClosingWhileRunningAsksAndEndsTheRunWithItsFiles)
{
    const QString task = Task("closing.Sol2", 12, 1000000);
    ASSERT_TRUE(m_window->OpenTaskFile(task, true));
    ASSERT_TRUE(WaitForState("正在计算…"));
    m_window->show();

    m_prompt.QueueAnswer(false);
    EXPECT_FALSE(m_window->close());
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].title, "关闭软件");
    EXPECT_EQ(m_prompt.Messages()[0].text, "确定强制结束计算并关闭软件吗？");
    EXPECT_EQ(m_window->Solver()->GetCalculationState(), VOREXInterface::StateRunning);

    m_prompt.QueueAnswer(true);
    EXPECT_TRUE(m_window->close());
    m_window.reset(); // the run is ended and its thread joined before the solver goes
    EXPECT_EQ(FilesMatching(m_dir.path(), QStringLiteral("closing (*).VXFP2")).size(), 1);
    EXPECT_EQ(FilesMatching(m_dir.path(), QStringLiteral("*Autosave_*.VXF2")).size(), 1);
}

TEST_F(OperationWidgetTest, ClosingWhilePausedEndsTheRunToo)
{
    ASSERT_TRUE(m_window->OpenTaskFile(Task("paused.Sol2", 12, 1000000), true));
    ASSERT_TRUE(WaitForState("正在计算…"));
    ClickStart();
    ASSERT_TRUE(WaitForState("暂停计算…"));
    m_prompt.QueueAnswer(true);
    EXPECT_TRUE(m_window->close());
    m_window.reset();
    EXPECT_EQ(FilesMatching(m_dir.path(), QStringLiteral("*Autosave_*.VXF2")).size(), 1);
}

TEST_F(OperationWidgetTest, TextDataFillTheStateTableAndErrorsAreShownOrReported)
{
    ASSERT_TRUE(m_window->OpenTaskFile(Task("texts.Sol2", 12, 100), false));
    CSignalConverter* converter = m_window->SignalConverter();
    const auto& keys = m_window->StatePanel()->m_keyColumns;
    ASSERT_FALSE(keys.empty());
    const std::string key = keys.begin()->first;
    converter->SendTextData(key, "42");
    EXPECT_EQ(m_window->StatePanel()->m_pStateTable->item(0, keys.begin()->second)->text().toStdString(), "42");
    converter->SendTextData("NoSuchKey", "7"); // ignored
    EXPECT_TRUE(m_prompt.Messages().empty());

    for (const char* errorKey : {"Error", "错误"})
    {
        m_prompt.ClearRecords();
        converter->SendTextData(errorKey, "矩阵奇异");
        ASSERT_EQ(m_prompt.Messages().size(), 1u) << errorKey;
        EXPECT_EQ(m_prompt.Messages()[0].kind, CScriptedPrompt::Kind::Critical);
        EXPECT_EQ(m_prompt.Messages()[0].title, "计算错误");
        EXPECT_EQ(m_prompt.Messages()[0].text, "矩阵奇异");
    }
    EXPECT_FALSE(m_window->RunFailed());

    // In a batch run the error goes to standard error and fails the run, without a box.
    m_prompt.ClearRecords();
    m_window->SetFinishExitMode(true);
    converter->SendTextData("错误", "矩阵奇异");
    EXPECT_TRUE(m_prompt.Messages().empty());
    EXPECT_TRUE(m_window->RunFailed());
}

TEST_F(OperationWidgetTest, OpeningAndClosingTheLiveView)
{
    if (!HasDisplay())
        GTEST_SKIP() << "a shown OpenGL view needs a display";
    ASSERT_TRUE(m_window->OpenTaskFile(Task("view.Sol2", 12, 100), false));
    m_window->OpenViewButton()->click();
    EXPECT_EQ(m_window->OpenViewButton()->text().toStdString(), "关闭视图");
    EXPECT_TRUE(m_window->Graphics()->isVisible());
    EXPECT_FALSE(m_window->ViewHidden());
    m_window->Graphics()->close(); // the title-bar button
    EXPECT_EQ(m_window->OpenViewButton()->text().toStdString(), "打开视图");
    EXPECT_FALSE(m_window->Graphics()->isVisible());
    EXPECT_TRUE(m_window->ViewHidden());
}

// The view shown while a run exports its layers: the window draws copies only.
TEST_F(OperationWidgetTest, RunWithTheViewShownFinishes)
{
    if (!HasDisplay())
        GTEST_SKIP() << "a shown OpenGL view needs a display";
    ASSERT_TRUE(m_window->OpenTaskFile(Task("shown.Sol2", 30, 400), false));
    m_window->show();
    m_window->OpenViewButton()->click();
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(StateText().toStdString(), "计算已结束…");
}

// A calculation thread that rewrites and reallocates its layer buffer right after each export,
// while the shown view draws what arrives: the window only ever reads its own copies.
TEST_F(OperationWidgetTest, ShownViewDrawsLayersOfABufferThatIsReallocatedAfterEachExport)
{
    if (!HasDisplay())
        GTEST_SKIP() << "a shown OpenGL view needs a display";
    ASSERT_TRUE(m_window->OpenTaskFile(Task("drawn.Sol2", 12, 100), false));
    m_window->OpenViewButton()->click();
    CSignalConverter* converter = m_window->SignalConverter();
    std::atomic<bool> done{false};
    std::thread calculation([&] {
        for (int generation = 1; generation <= 200; ++generation)
        {
            const int disks = 1 + (generation * 37) % 400;
            std::vector<float> buffer(static_cast<std::size_t>(disks) * 9);
            for (int d = 0; d < disks; ++d)
            {
                float* disk = &buffer[static_cast<std::size_t>(d) * 9];
                disk[0] = 0.01f * (d % 20), disk[1] = 0.01f * (d / 20), disk[2] = 0.004f;
            }
            converter->SendViewData("Disk", static_cast<int>(buffer.size()), buffer.data());
            buffer.assign(buffer.size() / 2 + 1, -1.0f);
            buffer.shrink_to_fit(); // the exported storage is gone at once
        }
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    calculation.join();
    WaitFor([] { return false; }, 200); // let the last copy arrive and be drawn
    EXPECT_TRUE(m_window->Graphics()->isVisible());
}

// The end question does not hold the calculation: a run that reaches its end while the question is
// open has finished when the user confirms, and the window shows the finished state (not a wait
// for an end that has already come).
TEST_F(OperationWidgetTest, EndConfirmedAfterTheRunFinishedWhileTheQuestionWasOpen)
{
    ASSERT_TRUE(m_window->OpenTaskFile(Task("ends.Sol2", 12, 1000000), true));
    ASSERT_TRUE(WaitForState("正在计算…"));
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    m_prompt.beforeAnswer = [&] {
        // The run's own criterion is met while the box is open: its step limit drops to 1.
        m_window->Solver()->ModifyConvergenceCriteriaValue(1.0);
        EXPECT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    };
    m_prompt.QueueAnswer(true);
    m_window->EndButton()->click();
    ASSERT_EQ(finished.count(), 1);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].title, "结束计算");
    WaitFor([] { return false; }, 200); // nothing is still to come that could change the state
    EXPECT_EQ(StateText().toStdString(), "计算已结束…");
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "启动计算");
    EXPECT_FALSE(m_window->StartButton()->isEnabled());
    EXPECT_FALSE(m_window->EndButton()->isEnabled());
    EXPECT_FALSE(m_window->StatePanel()->m_pConvergenceEdit->isEnabled());
    EXPECT_FALSE(m_window->StatePanel()->m_pModifyButton->isEnabled());
    EXPECT_FALSE(m_window->ElapsedTimer()->isActive());
    EXPECT_TRUE(m_window->OpenViewButton()->isEnabled());
    EXPECT_EQ(finished.count(), 1);
}

// "修改" changes the criterion the run goes to; the task table shows the one the solver runs,
// before the start and after a change during a pause, also once the run has ended.
TEST_F(OperationWidgetTest, TheTaskTableShowsTheCriterionTheSolverRuns)
{
    CSettlingTaskOptions options;
    options.endTime = true;
    ASSERT_TRUE(m_window->OpenTaskFile(Task("endtime.Sol2", 12, 100000, options), false)); // 1 s
    QTableWidget* table = m_window->TaskTable();
    auto* edit = m_window->StatePanel()->m_pConvergenceEdit;
    auto* modify = m_window->StatePanel()->m_pModifyButton;
    EXPECT_EQ(TaskRow(table, "收敛标准"), "总计算时间(s)：1");

    edit->setText(QStringLiteral("2"));
    modify->click();
    EXPECT_EQ(TaskRow(table, "收敛标准"), "总计算时间(s)：2");

    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitForState("正在计算…"));
    ClickStart(); // pause
    ASSERT_TRUE(WaitForState("暂停计算…"));
    // 100 steps after the time the run has reached (an end already passed is refused).
    auto* solver = dynamic_cast<DiskDDASolver::CDiskDDA*>(m_window->Solver());
    ASSERT_NE(solver, nullptr);
    const double end = solver->Calculation().ReachedTime() + 0.001;
    edit->setText(QString::number(end, 'f', 5));
    modify->click();
    const std::string row = "总计算时间(s)：" + VOREXInterface::DoubleToSmartString(QString::number(end, 'f', 5).toDouble());
    EXPECT_EQ(TaskRow(table, "收敛标准"), row);
    ClickStart(); // continue to the new end
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_EQ(TaskRow(table, "收敛标准"), row);
    m_window->ShowTaskInformation();
    EXPECT_EQ(TaskRow(table, "收敛标准"), row);
}

// "修改" to an end time the paused run has already passed (a typo: 0.2 at 1.49 s of 10 s) would
// end the run at once and lose it: the window refuses it with a notice naming the current time,
// the run stays paused with its end time, and a later end time is taken as before.
TEST_F(OperationWidgetTest, AnEndTimeAlreadyPassedIsRefusedAndTheRunStaysPaused)
{
    CSettlingTaskOptions options;
    options.endTime = true;
    ASSERT_TRUE(m_window->OpenTaskFile(Task("passed.Sol2", 12, 100000, options), false)); // 1 s
    auto* solver = dynamic_cast<DiskDDASolver::CDiskDDA*>(m_window->Solver());
    ASSERT_NE(solver, nullptr);
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitForState("正在计算…"));
    ASSERT_TRUE(WaitFor([&] { return solver->Calculation().ReachedTime() > 5e-5; }));
    ClickStart(); // pause
    ASSERT_TRUE(WaitForState("暂停计算…"));
    const double reached = solver->Calculation().ReachedTime();
    const double endTime = solver->GetConvergenceCriteriaValue();
    auto* edit = m_window->StatePanel()->m_pConvergenceEdit;
    auto* modify = m_window->StatePanel()->m_pModifyButton;
    const std::string notice = "当前时间(s)：" + VOREXInterface::DoubleToSmartString(reached);
    for (const QString& typed : {QStringLiteral("0.00001"), QString::number(reached, 'f', 5), QStringLiteral("0")})
    {
        SCOPED_TRACE(typed.toStdString());
        const std::size_t before = m_prompt.Messages().size();
        edit->setText(typed);
        modify->click();
        EXPECT_EQ(solver->GetConvergenceCriteriaValue(), endTime);
        ASSERT_EQ(m_prompt.Messages().size(), before + 1);
        EXPECT_EQ(m_prompt.Messages().back().kind, CScriptedPrompt::Kind::Warning);
        EXPECT_EQ(m_prompt.Messages().back().title, "警告");
        EXPECT_NE(m_prompt.Messages().back().text.find(notice), std::string::npos) << m_prompt.Messages().back().text;
        EXPECT_EQ(edit->text(), QString::number(endTime, 'g', 6));
        EXPECT_EQ(TaskRow(m_window->TaskTable(), "收敛标准"), "总计算时间(s)：1");
    }
    // The paused run went on testing its criterion: nothing ended it.
    WaitFor([] { return false; }, 200);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(solver->GetCalculationState(), 2);
    EXPECT_EQ(StateText().toStdString(), "暂停计算…");
    EXPECT_EQ(m_window->StartButton()->text().toStdString(), "继续计算");
    EXPECT_TRUE(m_window->StartButton()->isEnabled());
    EXPECT_TRUE(modify->isEnabled());

    // A later end time is taken, and the run continues to it.
    const std::size_t before = m_prompt.Messages().size();
    const QString later = QString::number(reached + 2e-4, 'f', 5);
    edit->setText(later);
    modify->click();
    EXPECT_EQ(m_prompt.Messages().size(), before);
    EXPECT_EQ(TaskRow(m_window->TaskTable(), "收敛标准"), "总计算时间(s)：" + VOREXInterface::DoubleToSmartString(later.toDouble()));
    ClickStart(); // continue
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    EXPECT_NEAR(solver->Calculation().ReachedTime(), later.toDouble(), 1e-9);
}

// The live view opened only after the run has ended shows the end: the last step and time and the
// finished state, not the waiting text of a run that has not been started.
TEST_F(OperationWidgetTest, ViewOpenedAfterTheRunEndedShowsTheFinishedRun)
{
    if (!HasDisplay())
        GTEST_SKIP() << "a shown OpenGL view needs a display";
    ASSERT_TRUE(m_window->OpenTaskFile(Task("later.Sol2", 12, 40), false));
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    ASSERT_TRUE(m_window->ViewHidden());
    m_window->OpenViewButton()->click();
    const std::string status = m_window->Graphics()->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(status.find("等待启动计算"), std::string::npos) << status;
    EXPECT_NE(status.find("计算已结束"), std::string::npos) << status;
    EXPECT_NE(status.find("时步：40"), std::string::npos) << status;
}

// A task whose view interval is 0 (no periodic view updates): the interval box shows 0.
TEST_F(OperationWidgetTest, TheIntervalBoxShowsTheTasksViewInterval)
{
    for (const int interval : {0, 1, 10, 250})
    {
        CSettlingTaskOptions options;
        options.viewInterval = interval;
        ASSERT_TRUE(m_window->OpenTaskFile(Task("interval.Sol2", 12, 100, options), false));
        EXPECT_EQ(m_window->Graphics()->IntervalSpinBox()->value(), interval);
        EXPECT_EQ(m_window->Graphics()->GetUpdateViewInterval(), interval);
    }
}

namespace
{
// Every column of a shown table is at least as wide as its title (in the header's bold font) and
// every cell's text, lies inside the table's viewport, and every row is as high as the others.
void ExpectColumnsReadWhole(const QTableWidget* table)
{
    SCOPED_TRACE(table->objectName().toStdString());
    ASSERT_GT(table->columnCount(), 0);
    const QFontMetrics headerText(table->horizontalHeader()->font());
    const QFontMetrics cellText(table->font());
    EXPECT_TRUE(table->horizontalHeader()->font().bold());
    for (int c = 0; c < table->columnCount(); ++c)
    {
        const QString title = table->horizontalHeaderItem(c)->text();
        SCOPED_TRACE(title.toStdString());
        EXPECT_GE(table->columnWidth(c), headerText.horizontalAdvance(title));
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_GE(table->columnWidth(c), cellText.horizontalAdvance(table->item(r, c)->text()))
                << table->item(r, c)->text().toStdString();
    }
    const int last = table->columnCount() - 1;
    EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last), table->viewport()->width());
    for (int r = 0; r < table->rowCount(); ++r)
    {
        EXPECT_EQ(table->rowHeight(r), table->rowHeight(0)) << "row " << r + 1;
        EXPECT_GE(table->rowHeight(r), cellText.height());
    }
    // The table shows its header and every row, nothing cut below.
    EXPECT_GE(table->height(),
              table->horizontalHeader()->height() + table->rowCount() * table->rowHeight(0) + 2 * table->frameWidth());
}
} // namespace

// At the window's default size the enlargement task's tables read whole: the state table's titles
// ("连续时步:::最大位移增量") and values as they grow during a run, the task information's labels
// and values; their rows are all of one height.
TEST_F(OperationWidgetTest, TheTablesReadWholeAtTheDefaultSize)
{
    const QString grow = m_dir.filePath(QStringLiteral("wide.RUD2"));
    WriteEnlargementTask(grow.toStdString(), 20);
    ASSERT_TRUE(m_window->OpenTaskFile(grow, false));
    m_window->show();
    auto* taskInformation = m_window->findChild<CCalculationTaskInformationWidget*>();
    ASSERT_NE(taskInformation, nullptr);
    taskInformation->m_pFoldButton->click(); // unfold
    ASSERT_FALSE(m_window->TaskTable()->isHidden());
    m_window->SignalConverter()->SendTextData("时步", "1234567");
    m_window->SignalConverter()->SendTextData("连续时步:::最大位移增量", "123456 ::: 1.23e-05");
    m_window->SignalConverter()->SendTextData("Rmin ::: Rmax", "0.00123 ::: 0.00456");
    m_window->SignalConverter()->SendTextData("密实度", "0.812345");
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    CCalculationStateInformationWidget* panel = m_window->StatePanel();
    ASSERT_EQ(panel->m_pStateTable->columnCount(), 4);
    EXPECT_EQ(panel->m_pStateTable->item(0, 1)->text().toStdString(), "123456 ::: 1.23e-05");
    ExpectColumnsReadWhole(panel->m_pStateTable);
    ExpectColumnsReadWhole(m_window->TaskTable());
    // Both tables lie inside the window.
    for (const QTableWidget* table : {panel->m_pStateTable, m_window->TaskTable()})
        EXPECT_LE(table->mapTo(m_window.get(), QPoint(table->width(), 0)).x(), m_window->width());
}

namespace
{
// Whether a cell of a shown table shows its whole text as the view's style draws it: laid out in
// the cell's text rectangle (wrapped at word boundaries when the view wraps), no line is wider than
// the rectangle, its lines are no higher, and the cell lies inside the table's viewport.
::testing::AssertionResult CellShowsWholeText(const QTableWidget* table, int row, int column)
{
    const QModelIndex index = table->model()->index(row, column);
    const QString text = index.data().toString();
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = table->visualRect(index);
    option.text = text;
    option.font = table->font();
    option.features = QStyleOptionViewItem::HasDisplay;
    if (table->wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QRect textRect =
        table->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, table).adjusted(margin, 0, -margin, 0);
    QTextOption wrap;
    wrap.setWrapMode(table->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    QTextLayout layout(text, table->font());
    layout.setTextOption(wrap);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(textRect.width());
        height += line.height();
        if (line.naturalTextWidth() > textRect.width())
            return ::testing::AssertionFailure() << "a line " << line.naturalTextWidth() << " px wide in "
                                                 << textRect.width() << " px: " << text.toStdString();
    }
    layout.endLayout();
    if (height > textRect.height())
        return ::testing::AssertionFailure() << layout.lineCount() << " lines, " << height << " px high in "
                                             << textRect.height() << " px: " << text.toStdString();
    if (!table->viewport()->rect().contains(option.rect))
        return ::testing::AssertionFailure() << "the cell lies outside the viewport: " << text.toStdString();
    return ::testing::AssertionSuccess();
}

int TopIn(const QWidget* widget, const QWidget* window) { return widget->mapTo(window, QPoint(0, 0)).y(); }
int BottomIn(const QWidget* widget, const QWidget* window) { return TopIn(widget, window) + widget->height(); }
} // namespace

// The row of the steps that were not solved as asked reads whole in the window at its default
// size, from the shortest row to one with every count there is, as the counts come during a run
// and after the user widened the window and narrowed it again; the row keeps its text (a batch
// prints it as it is), and the rows below it are shown too.
TEST_F(OperationWidgetTest, TheRowOfCountsReadsWholeAtTheDefaultSize)
{
    const char* const rows[] = {
        "方程求解 0 次达到迭代上限，开闭迭代 0 次达到上限",
        "方程求解 0 次达到迭代上限，开闭迭代 0 次达到上限，12 次求解未满足残差功限（解已缩放）",
        "方程求解 3 次达到迭代上限，开闭迭代 17 次达到上限，12 次求解未满足残差功限（解已缩放），4 次求解中断后由"
        "缩放解继续，415 时步留有未稳定接触，48 时步分为 192 个子步，2 时步的颗粒对转动所需子步超过上限 64，6 时步"
        "留有未检出接触",
        "方程求解 1234567 次达到迭代上限，开闭迭代 7654321 次达到上限，1234567 次求解未满足残差功限（解已缩放），"
        "1234567 次求解中断后由缩放解继续，1234567 时步留有未稳定接触，1234567 时步分为 9876543 个子步，1234567 "
        "时步的颗粒对转动所需子步超过上限 64，1234567 时步留有未检出接触",
    };
    // The row's text as the run sends it (none: the text stays) and how much wider than its
    // default the user made the window.
    const struct
    {
        const char* text;
        int widened;
    } steps[] = {{rows[0], 0}, {rows[1], 0}, {rows[2], 600}, {nullptr, 0}, {rows[3], 0}};
    ASSERT_TRUE(m_window->OpenTaskFile(Task("counts.Sol2", 12, 30), false));
    m_window->show();
    QCoreApplication::processEvents();
    const int width = m_window->width();
    CCalculationStateInformationWidget* panel = m_window->StatePanel();
    const QTableWidget* table = panel->m_pResultTable;
    m_window->SignalConverter()->SendTextData("离开计算区域的圆盘数", "2 (首次出现于第 5 时步)");
    m_window->SignalConverter()->SendTextData("达到迭代上限", rows[0]);
    m_window->SignalConverter()->SendTextData("最终模型文件", "/tmp/counts.VXF2");
    std::string shown;
    for (const auto& [text, widened] : steps)
    {
        if (text != nullptr)
            shown = text;
        SCOPED_TRACE(shown + " in a window " + std::to_string(widened) + " px wider");
        m_window->resize(width + widened, m_window->height());
        if (text != nullptr)
            m_window->SignalConverter()->SendTextData("达到迭代上限", text);
        // A window made narrower grows in height once the window system has taken its new width.
        WaitFor(
            [&] {
                for (int r = 0; r < table->rowCount(); ++r)
                    if (!CellShowsWholeText(table, r, 1))
                        return false;
                return BottomIn(table, m_window.get()) <= TopIn(m_window->StartButton(), m_window.get());
            },
            5000);
        EXPECT_EQ(ResultRow(panel, "达到迭代上限"), shown);
        EXPECT_EQ(m_window->width(), width + widened);
        for (int r = 0; r < table->rowCount(); ++r)
            EXPECT_TRUE(CellShowsWholeText(table, r, 1));
        int rowsHeight = 0;
        for (int r = 0; r < table->rowCount(); ++r)
            rowsHeight += table->rowHeight(r);
        EXPECT_GE(table->height(), table->horizontalHeader()->height() + rowsHeight + 2 * table->frameWidth());
        // Inside the window, and above the command buttons, which cover nothing of it.
        EXPECT_LE(table->mapTo(m_window.get(), QPoint(table->width(), 0)).x(), m_window->width());
        EXPECT_LE(BottomIn(table, m_window.get()), TopIn(m_window->StartButton(), m_window.get()));
        EXPECT_LE(BottomIn(m_window->ElapsedPanel(), m_window.get()), m_window->height());
    }
}

// The enlargement run names the file it wrote (and its statistics) in the window, in rows of the
// result table; the disk DDA run its final model file. Reports without a column in the state
// table are shown there, errors are not.
TEST_F(OperationWidgetTest, RunsShowTheirResultsInTheResultTable)
{
    const QString grow = m_dir.filePath(QStringLiteral("grow.RUD2"));
    WriteEnlargementTask(grow.toStdString(), 20);
    ASSERT_TRUE(m_window->OpenTaskFile(grow, false));
    CCalculationStateInformationWidget* panel = m_window->StatePanel();
    EXPECT_TRUE(panel->Results().empty());
    EXPECT_TRUE(panel->m_pResultTable->isHidden());
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    const std::string diskFile = ResultRow(panel, "最终圆盘文件");
    ASSERT_FALSE(diskFile.empty());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(diskFile))) << diskFile;
    EXPECT_NE(diskFile.find("Autosave_"), std::string::npos) << diskFile;
    EXPECT_NE(ResultRow(panel, "计算统计").find("每步毫秒"), std::string::npos);
    EXPECT_FALSE(panel->m_pResultTable->isHidden());
    m_window->SignalConverter()->SendTextData("越出网格圆盘数", "3");
    m_window->SignalConverter()->SendTextData("越出网格圆盘数", "4");
    EXPECT_EQ(ResultRow(panel, "越出网格圆盘数"), "4");
    m_window->SignalConverter()->SendTextData("Error", "矩阵奇异");
    EXPECT_EQ(ResultRow(panel, "Error"), "");
    EXPECT_EQ(panel->m_pResultTable->rowCount(), 3);
    // The cell shows the whole value as its tool tip.
    EXPECT_EQ(panel->m_pResultTable->item(0, 1)->toolTip().toStdString(), diskFile);

    // A new task starts without the former results.
    ASSERT_TRUE(m_window->OpenTaskFile(Task("after.Sol2", 12, 30), false));
    EXPECT_TRUE(panel->Results().empty());
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 2; }));
    const std::string modelFile = ResultRow(panel, "最终模型文件");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(modelFile))) << modelFile;
}

// The timing report a run prints on the program's console: every figure with the name of its phase,
// in milliseconds; no bare numbers.
TEST_F(OperationWidgetTest, TheRunsTimingReportNamesEachFigureInMilliseconds)
{
    struct CConsole : CSolverPlatform
    {
        void DebugLine(const std::string& text) override
        {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(text);
        }
        std::mutex mutex;
        std::vector<std::string> lines;
    } console;
    SetSolverPlatform(&console);
    ASSERT_TRUE(m_window->OpenTaskFile(Task("timed.Sol2", 12, 30), false));
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    const bool ended = WaitFor([&] { return finished.count() == 1; });
    m_window.reset(); // the calculation thread has returned
    SetSolverPlatform(nullptr);
    ASSERT_TRUE(ended);

    const QRegularExpression figure(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(  [a-z][^:]*(: [^ ].*)? +[0-9]+\.[0-9]{3} ms)")));
    const QRegularExpression bare(QRegularExpression::anchoredPattern(QStringLiteral(R"(\s*[-+0-9.e]+\s*)")));
    int figures = 0;
    bool kernelTitle = false, hostTitle = false;
    for (const std::string& line : console.lines)
    {
        const QString text = QString::fromStdString(line);
        EXPECT_FALSE(bare.match(text).hasMatch()) << line;
        EXPECT_EQ(line.find("GPU"), std::string::npos) << line;
        kernelTitle = kernelTitle || line == "Kernel phase times of the calculation (milliseconds, whole run):";
        hostTitle = hostTitle || line == "Host phase times of the calculation (milliseconds, whole run):";
        figures += figure.match(text).hasMatch() ? 1 : 0;
    }
    EXPECT_TRUE(kernelTitle);
    EXPECT_TRUE(hostTitle);
    EXPECT_EQ(figures, 38 + 19);
}

namespace
{
// A solver whose start does nothing by itself: the test sends its notifications through the
// window's observer bridge, in the order a starting solver sends them.
class CQuietStartSolver : public VOREXInterface::CVOREXSolverBase
{
public:
    std::string GetVersion() override { return "Quiet V1.1"; }
    std::string LoadTaskFile(const std::filesystem::path&) override
    {
        if (onLoad)
            onLoad();
        return "Success";
    }
    // Runs while the window loads the task (the window is held meanwhile).
    static inline std::function<void()> onLoad;
    std::vector<std::string> GetTaskInformation() override { return {"2", "参数", "值", "圆盘数量", "1"}; }
    std::vector<std::string> GetCalculationStateInformation() override { return {"时步", "0"}; }
    std::string GetConvergenceCriteriaText() override { return "计算时间(s)："; }
    double GetConvergenceCriteriaValue() override { return 1.0; }
    int GetUpdateViewInterval() override { return 10; }
    int GetCalculationState() override { return m_state; }
    void StartCalculation(const std::filesystem::path&) override { m_state = VOREXInterface::StateRunning; }
    void EndCalculation() override { m_state = VOREXInterface::StateEnded; }
    bool TryLockViewData() override { return true; }

private:
    int m_state = VOREXInterface::StateIdle;
};
} // namespace

// A load says that it is loading; the stages of a start reach the state text: "启动计算中…（stage）"
// before the started label, "正在计算…（stage）" after it, plain "正在计算…" from the first step on;
// they make no result row.
TEST_F(OperationWidgetTest, LoadAndStartSayWhatTheWindowWaitsFor)
{
    CSolverFactory::Instance().RegisterProduct(".QuietStart", new TProductRegistrar<CQuietStartSolver>());
    const QString task = m_dir.filePath(QStringLiteral("big.QuietStart"));
    {
        QFile file(task);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // While the task loads, the state says so; afterwards it shows the loaded task.
    std::string duringLoad;
    CQuietStartSolver::onLoad = [&] { duringLoad = StateText().toStdString(); };
    ASSERT_TRUE(m_window->OpenTaskFile(task, false));
    CQuietStartSolver::onLoad = nullptr;
    EXPECT_EQ(duringLoad, "正在载入计算任务…");
    CSignalConverter* converter = m_window->SignalConverter();
    // Before a start a stage text changes nothing.
    converter->SendTextData("启动进度", "1/10 检查任务");
    EXPECT_EQ(StateText().toStdString(), "未启动计算");

    ClickStart();
    EXPECT_EQ(StateText().toStdString(), "启动计算中…");
    const struct
    {
        const char* stage;
        const char* state;
    } beforeLabel[] = {{"1/10 检查任务", "启动计算中…（1/10 检查任务）"},
                       {"2/10 建立求解数组", "启动计算中…（2/10 建立求解数组）"},
                       {"5/10 分配计算数组", "启动计算中…（5/10 分配计算数组）"}};
    for (const auto& row : beforeLabel)
    {
        converter->SendTextData("启动进度", row.stage);
        EXPECT_EQ(StateText().toStdString(), row.state);
    }
    converter->SendCalculationStateLabel(VOREXInterface::LabelStarted);
    EXPECT_EQ(StateText().toStdString(), "正在计算…");
    converter->SendTextData("启动进度", "10/10 写入计算过程文件头");
    EXPECT_EQ(StateText().toStdString(), "正在计算…（10/10 写入计算过程文件头）");
    converter->SendCalculationProgressData(1, 0.001);
    EXPECT_EQ(StateText().toStdString(), "正在计算…");
    EXPECT_TRUE(m_window->StatePanel()->Results().empty());
    EXPECT_TRUE(m_prompt.Messages().empty());
}

// A task loads on a thread of its own behind a bar without a cancel button that follows the
// solver's load progress; the bar is gone when the task is shown.
TEST_F(OperationWidgetTest, ATaskLoadsBehindABarThatFollowsTheSolversProgress)
{
    CSolverFactory::Instance().RegisterProduct(".QuietStart", new TProductRegistrar<CQuietStartSolver>());
    const QString task = m_dir.filePath(QStringLiteral("slow.QuietStart"));
    {
        QFile file(task);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The solver moves its progress and goes on only once the bar has shown it (a window that
    // never shows it lets the load go on after 30 s, and the values below then miss it).
    std::atomic<std::int64_t> shown{-1};
    m_prompt.OnProgress([&](int) { shown = m_prompt.ProgressValues().back(); });
    CQuietStartSolver::onLoad = [&] {
        for (int value : {250, 600})
        {
            VOREXInterface::SetTaskLoadProgress(value);
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (shown.load() != value && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    ASSERT_TRUE(m_window->OpenTaskFile(task, false));
    CQuietStartSolver::onLoad = nullptr;
    m_prompt.OnProgress({});
    const std::vector<std::int64_t> values = m_prompt.ProgressValues();
    EXPECT_NE(std::find(values.begin(), values.end(), 250), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), 600), values.end());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    const std::vector<CScriptedPrompt::Record>& records = m_prompt.Records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().kind, CScriptedPrompt::Kind::Progress);
    EXPECT_EQ(records.back().title, "正在载入计算任务，请稍候...");
    EXPECT_EQ(records.back().text, "0..1000");
    EXPECT_TRUE(m_prompt.ProgressCancelText().empty());
    EXPECT_FALSE(m_prompt.ProgressShown());
    EXPECT_EQ(StateText().toStdString(), "未启动计算");

    // A real task of many disks: its reading moves the bar forward only, within its range, and
    // the load ends at the whole.
    ASSERT_TRUE(m_window->OpenTaskFile(Task("many.Sol2", 9000, 1), false));
    const std::vector<std::int64_t> real = m_prompt.ProgressValues();
    ASSERT_FALSE(real.empty());
    EXPECT_TRUE(std::is_sorted(real.begin(), real.end()));
    EXPECT_GE(real.front(), 0);
    EXPECT_LE(real.back(), VOREXInterface::kTaskLoadProgressEnd);
    EXPECT_EQ(VOREXInterface::TaskLoadProgress(), VOREXInterface::kTaskLoadProgressEnd);
    EXPECT_FALSE(m_prompt.ProgressShown());
    EXPECT_EQ(StateText().toStdString(), "未启动计算");
    EXPECT_TRUE(m_prompt.Messages().empty());
}

// A real start sends its stages through the observer bridge in order, all but the last (the
// process file's header, in the first step) before the started label.
TEST_F(OperationWidgetTest, ARealStartReportsEveryStageInOrder)
{
    ASSERT_TRUE(m_window->OpenTaskFile(Task("stages.Sol2", 12, 30), false));
    std::vector<std::string> events;
    CSignalConverter* converter = m_window->SignalConverter();
    QObject::connect(converter, &CSignalConverter::TextDataChanged, m_window.get(),
                     [&](std::string key, std::string value) {
                         if (key == "启动进度")
                             events.push_back(value);
                     });
    QObject::connect(converter, &CSignalConverter::CalculationStateLabelChanged, m_window.get(),
                     [&](int label) { events.push_back("label " + std::to_string(label)); });
    QSignalSpy finished(m_window.get(), &COperationWidget::CalculationFinished);
    ClickStart();
    ASSERT_TRUE(WaitFor([&] { return finished.count() == 1; }));
    const std::vector<std::string> expected{
        "1/10 检查任务",     "2/10 建立求解数组", "3/10 计算圆盘常量项", "4/10 准备线接触",
        "5/10 分配计算数组", "6/10 传递初始数据", "7/10 准备锚杆",       "8/10 建立接触网格",
        "9/10 准备接触数据", "label 10",          "10/10 写入计算过程文件头", "label 3"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(StateText().toStdString(), "计算已结束…");
}
