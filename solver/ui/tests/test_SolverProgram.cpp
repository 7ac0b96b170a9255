// The solver program's start-up: the command-line table through the real entry with an injected
// hardware probe and a scripted prompt.
#include "COpenGLView2DSetColorBarDlg.h"
#include "COperationWidget.h"
#include "QtFilePath.h"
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
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>
#include <string>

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
        {
            EXPECT_EQ(line.taskPath, c.arguments[1]) << what;
        }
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
    // unless `leave` is false (the run has to end it). `bytes`: the arguments as the system gave
    // them, as the program's main hands them over (none: the text alone).
    int Run(const QStringList& arguments, const std::function<void(COperationWidget&)>& inspect = {}, bool leave = true,
            const QList<QByteArray>& bytes = {})
    {
        const HardwareProbe probe = [] {
            return CHardwareProbeOutput{"Probe CPU\n", "\r\nCaption\r\n-------\r\nProbe GPU\r\n"};
        };
        return RunSolverProgram(arguments, bytes, probe, &m_prompt, [&](COperationWidget& window) {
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

// A file name's bytes as the user reads them: its characters, every byte outside UTF-8 as \xHH and
// a backslash doubled, so that the text names one file only; and whether Qt's text keeps them.
TEST(FileNameBytesTest, ReadableWithoutLossAndKeptOnlyWhenUtf8)
{
    struct Case
    {
        QByteArray bytes;
        const char* shown;
        bool kept;
    };
    const Case cases[] = {
        {"/tmp/\xE8\xAE\xA1\xE7\xAE\x97 \xE4\xBB\xBB\xE5\x8A\xA1/t.Sol2", "/tmp/计算 任务/t.Sol2", true},
        {"/tmp/\xEF\xBF\xBD\xEF\xBF\xBD/t.Sol2", "/tmp/\uFFFD\uFFFD/t.Sol2", true}, // U+FFFD itself
        {"/tmp/\xFF\xFE/t.Sol2", "/tmp/\\xFF\\xFE/t.Sol2", false},
        {"/tmp/a\\xFF/t.Sol2", "/tmp/a\\\\xFF/t.Sol2", true},      // the text "\xFF" in a name stays apart
        {"/tmp/\xE8\xAE/t.Sol2", "/tmp/\\xE8\\xAE/t.Sol2", false}, // a character cut short
        {"/tmp/\xC0\xAF/t.Sol2", "/tmp/\\xC0\\xAF/t.Sol2", false}, // an overlong "/"
        {"/tmp/\xF0\x9F\x8C\x8A\xED\xA0\x80", "/tmp/\U0001F30A\\xED\\xA0\\x80", false}, // a surrogate half
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ReadableFileName(c.bytes).toStdString(), c.shown);
        const std::optional<QString> kept = KeptQtFileName(c.bytes);
        EXPECT_EQ(kept.has_value(), c.kept) << c.shown;
        if (kept)
        {
            EXPECT_EQ(QFile::encodeName(*kept), c.bytes) << c.shown;
        }
    }
}

// A task in a folder named by the bytes FF FE, beside a folder of the name those bytes become in
// Qt's text (two U+FFFD characters) that holds a good task: the name is refused as an illegal path
// with its bytes shown, in the window and in a batch run, and the other folder's task is neither
// read nor run. The task under the U+FFFD name itself still loads.
TEST_F(SolverProgramTest, ATaskNameWhoseBytesTheTextCannotHoldIsRefusedNotReadUnderTheText)
{
    const CLostNameFolders folders(QFile::encodeName(m_dir.path()).toStdString());
    const QByteArray task = QByteArray::fromStdString(folders.lost + "/t.Sol2");
    const QString shown = QDir(m_dir.path()).filePath(QStringLiteral("\\xFF\\xFE/t.Sol2"));
    for (const char* option : {"--LoadDataOnly", "", "--FinishExit"})
    {
        m_prompt.ClearRecords();
        const bool batch = std::string(option) == "--FinishExit";
        // As the system gives them, and as Qt's text reads them.
        const QList<QByteArray> bytes{"prog", task, option};
        const QStringList text{"prog", QString::fromUtf8(task), QString::fromUtf8(option)};
        bool inspected = false;
        testing::internal::CaptureStderr();
        const int code = Run(
            text,
            [&](COperationWidget& window) {
                inspected = true;
                EXPECT_EQ(window.Solver(), nullptr) << option;
                EXPECT_TRUE(window.TaskPath().isEmpty()) << option;
            },
            true, bytes);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string message = ("非法路径: " + shown).toStdString();
        if (batch)
        {
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(m_prompt.Records().empty());
            EXPECT_NE(err.find(message + "\n"), std::string::npos) << err;
        }
        else
        {
            EXPECT_EQ(code, 0) << option;
            EXPECT_TRUE(inspected) << option;
            ASSERT_EQ(m_prompt.Messages().size(), 1u) << option;
            EXPECT_EQ(m_prompt.Messages()[0].title, "警告");
            EXPECT_EQ(m_prompt.Messages()[0].text, message);
        }
        EXPECT_TRUE(CLostNameFolders::HoldsTheTaskAlone(folders.replaced)) << option;
        EXPECT_TRUE(CLostNameFolders::HoldsTheTaskAlone(folders.lost)) << option;
    }

    // The U+FFFD name itself is a name like any other.
    m_prompt.ClearRecords();
    const QByteArray good = QByteArray::fromStdString(folders.replaced + "/t.Sol2");
    EXPECT_EQ(Run({"prog", QString::fromUtf8(good), "--LoadDataOnly"},
                  [&](COperationWidget& window) {
                      ASSERT_NE(window.Solver(), nullptr);
                      EXPECT_EQ(QFile::encodeName(window.TaskPath()), good);
                  },
                  true, {"prog", good, "--LoadDataOnly"}),
              0);
    EXPECT_TRUE(m_prompt.Messages().empty());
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
