// The solver program's start-up: the command-line table through the real entry with an injected
// hardware probe and a scripted prompt.
#include "COpenGLView2DSetColorBarDlg.h"
#include "COperationWidget.h"
#include "CScriptedPrompt.h"
#include "CStatusPanels.h"
#include "CVOREXSolverBase.h"
#include "DialogsByName.h"
#include "RegisterSolvers.h"
#include "SolverAppTestTask.h"
#include "SolverProgram.h"
#include "SolverUiTestApp.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

TEST(SolverCommandLineTest, OptionsAreCaseSensitiveSubstringsFromTheSecondArgument)
{
    struct Case
    {
        QStringList arguments;
        bool hasTask, start, finishExit;
    };
    const Case cases[] = {
        {{"prog"}, false, true, false},
        {{"prog", "t.Sol2"}, true, true, false},
        {{"prog", "t.Sol2", "--LoadDataOnly"}, true, false, false},
        {{"prog", "t.Sol2", "--FinishExit"}, true, true, true},
        {{"prog", "t.Sol2", "--LoadDataOnly", "--FinishExit"}, true, false, true},
        {{"prog", "--FinishExit"}, true, true, false}, // the task path, not an option
        {{"prog", "t.Sol2", "x--LoadDataOnlyx"}, true, false, false},
        {{"prog", "t.Sol2", "--loaddataonly"}, true, true, false},
        {{"prog", "t.Sol2", "--finishexit", "other"}, true, true, false},
    };
    for (const Case& c : cases)
    {
        const CSolverCommandLine line = ParseSolverCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.hasTask, c.hasTask) << what;
        EXPECT_EQ(line.start, c.start) << what;
        EXPECT_EQ(line.finishExit, c.finishExit) << what;
        if (c.hasTask)
            EXPECT_EQ(line.taskPath, c.arguments[1]) << what;
    }
}

class SolverProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SolverUiApp();
        RegisterSolvers();
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Task(const char* name, int steps)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(name));
        WriteSettlingTask(path.toStdString(), 12, steps);
        return path;
    }

    // Runs the entry; `inspect` sees the window before the loop, which is then left at once
    // unless `leave` is false (the run has to end it).
    int Run(const QStringList& arguments, const std::function<void(COperationWidget&)>& inspect = {}, bool leave = true)
    {
        const HardwareProbe probe = [] {
            return CHardwareProbeOutput{"Probe CPU\n", "\r\nCaption\r\n-------\r\nProbe GPU\r\n"};
        };
        return RunSolverProgram(arguments, probe, &m_prompt, [&](COperationWidget& window) {
            if (inspect)
                inspect(window);
            if (leave)
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        });
    }

    QTemporaryDir m_dir;
    CScriptedPrompt m_prompt;
};

TEST_F(SolverProgramTest, NoArgumentsOpensTheWindowWithoutATask)
{
    bool inspected = false;
    EXPECT_EQ(Run({"prog"},
                  [&](COperationWidget& window) {
                      inspected = true;
                      EXPECT_EQ(window.Solver(), nullptr);
                      EXPECT_TRUE(window.isVisible());
                      EXPECT_EQ(window.HardwarePanel()->m_pProcessorBox->itemText(0).toStdString(), "Probe CPU");
                      EXPECT_EQ(window.HardwarePanel()->m_pGraphicsBox->itemText(0).toStdString(), "Probe GPU");
                      EXPECT_GE(window.HardwarePanel()->m_pCoreSpinBox->maximum(), 0);
                      // Qt's own buttons speak Chinese (Qt's translation is installed with the
                      // project's dependencies).
                      QMessageBox question(QMessageBox::Question, QString(), QString(),
                                           QMessageBox::Yes | QMessageBox::No);
                      EXPECT_EQ(question.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
                  }),
              0);
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(m_prompt.Records().empty());
}

TEST_F(SolverProgramTest, FinishExitAloneIsAnIllegalPath)
{
    EXPECT_EQ(Run({"prog", "--FinishExit"}, [](COperationWidget& window) { EXPECT_EQ(window.Solver(), nullptr); }), 0);
    ASSERT_EQ(m_prompt.Messages().size(), 1u);
    EXPECT_EQ(m_prompt.Messages()[0].title, "警告");
    EXPECT_EQ(m_prompt.Messages()[0].text, "非法路径: --FinishExit");
}

TEST_F(SolverProgramTest, LoadDataOnlyLoadsWithoutStarting)
{
    const QString task = Task("load.Sol2", 100);
    for (const char* option : {"--LoadDataOnly", "x--LoadDataOnlyx"})
    {
        EXPECT_EQ(Run({"prog", task, QString::fromLatin1(option)},
                      [&](COperationWidget& window) {
                          ASSERT_NE(window.Solver(), nullptr);
                          EXPECT_EQ(window.Solver()->GetCalculationState(), VOREXInterface::StateIdle) << option;
                          EXPECT_EQ(window.StatePanel()->m_pStateLabel->text().toStdString(), "未启动计算");
                          EXPECT_TRUE(window.StartButton()->isEnabled());
                      }),
                  0);
    }
}

TEST_F(SolverProgramTest, TaskAloneOrWithAWrongCaseOptionStarts)
{
    const QString task = Task("start.Sol2", 1000000);
    for (const QStringList& arguments : {QStringList{"prog", task}, QStringList{"prog", task, "--loaddataonly"}})
    {
        EXPECT_EQ(Run(arguments,
                      [&](COperationWidget& window) {
                          ASSERT_NE(window.Solver(), nullptr);
                          EXPECT_NE(window.Solver()->GetCalculationState(), VOREXInterface::StateIdle);
                          EXPECT_FALSE(window.TaskFilePanel()->isEnabled());
                      }),
                  0);
    }
}

TEST_F(SolverProgramTest, FinishExitQuitsWithZeroAfterTheFinishedLabel)
{
    const QString task = Task("batch.Sol2", 60);
    EXPECT_EQ(Run({"prog", task, "--FinishExit"}, {}, false), 0);
    EXPECT_TRUE(m_prompt.Records().empty()); // no close question, no box
    EXPECT_EQ(QDir(m_dir.path()).entryList({"batch (*).VXFP2"}, QDir::Files).size(), 1);
    EXPECT_EQ(QDir(m_dir.path()).entryList({"*Autosave_*.VXF2"}, QDir::Files).size(), 1);
}

// A batch run says where its result went: the result rows on standard output at the end.
TEST_F(SolverProgramTest, FinishExitPrintsTheFilesTheRunWrote)
{
    struct Case
    {
        const char* task;
        const char* key;
        const char* pattern;
    };
    const Case cases[] = {
        {"grow.RUD2", "最终圆盘文件: ", "grow*Autosave_*.DiskC2"},
        {"settle.Sol2", "最终模型文件: ", "settle*Autosave_*.VXF2"},
    };
    for (const Case& c : cases)
    {
        const QString task = m_dir.filePath(QString::fromLatin1(c.task));
        if (task.endsWith(QStringLiteral(".RUD2")))
            WriteEnlargementTask(task.toStdString(), 20);
        else
            WriteSettlingTask(task.toStdString(), 12, 40);
        testing::internal::CaptureStdout();
        const int code = Run({"prog", task, "--FinishExit"}, {}, false);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 0) << c.task;
        const QStringList written = QDir(m_dir.path()).entryList({QString::fromLatin1(c.pattern)}, QDir::Files);
        ASSERT_EQ(written.size(), 1) << c.task;
        const std::string line = c.key + QDir(m_dir.path()).filePath(written[0]).toStdString() + "\n";
        EXPECT_NE(out.find(line), std::string::npos) << c.task << ": " << out;
    }
}

TEST_F(SolverProgramTest, FinishExitWithATaskThatDoesNotLoadEndsNonzeroWithoutABox)
{
    EXPECT_EQ(Run({"prog", m_dir.filePath("missing.Sol2"), "--FinishExit"}, {}, false), 1);
    EXPECT_TRUE(m_prompt.Records().empty());
}

// The program's start-up registers the views' display dialogs, the bolt dialog and the solver's
// colour-bar form among them, so each can be made by name.
TEST_F(SolverProgramTest, StartUpMakesEveryDisplayDialogByName)
{
    COpenGLView2DSetColorBarDlg::UseForm(COpenGLView2DSetColorBarDlg::Form::PreOrPostProcessor);
    bool inspected = false;
    EXPECT_EQ(Run({"prog"},
                  [&](COperationWidget&) {
                      inspected = true;
                      ExpectDisplayDialogsMadeByName(true, COpenGLView2DSetColorBarDlg::Form::Solver);
                  }),
              0);
    EXPECT_TRUE(inspected);
}
