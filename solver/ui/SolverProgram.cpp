// The solver program's start-up and event loop.
#include "SolverProgram.h"

#include "COpenGLView2DSetColorBarDlg.h"
#include "COperationWidget.h"
#include "QtChineseTranslation.h"
#include "ViewDisplayDialogTypes.h"

#include <QApplication>

#include <cstdio>
#include <thread>

namespace
{
QtMessageHandler previousMessageHandler = nullptr;

// Without a desktop session there is no XDG_RUNTIME_DIR: Qt's application object then uses a
// private directory of its own, as the XDG base directory rules ask, and says so on standard
// error. The notice speaks to desktop sessions, not to a batch run; every other message of Qt
// goes on to the handler before.
void DropRuntimeDirectoryNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    previousMessageHandler(type, context, message);
}
} // namespace

CSolverCommandLine ParseSolverCommandLine(const QStringList& arguments)
{
    CSolverCommandLine line;
    if (arguments.size() < 2)
        return line;
    line.hasTask = true;
    line.taskPath = arguments[1];
    for (qsizetype i = 2; i < arguments.size(); ++i)
    {
        if (arguments[i].contains(QStringLiteral("--FinishExit")))
            line.finishExit = true;
        if (arguments[i].contains(QStringLiteral("--LoadDataOnly")))
            line.start = false;
    }
    return line;
}

QList<QByteArray> CommandLineBytes(int argc, char** argv)
{
    QList<QByteArray> bytes;
#if !defined(Q_OS_WIN)
    for (int i = 0; i < argc; ++i)
        bytes.append(QByteArray(argv[i]));
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#endif
    return bytes;
}

bool PrepareSolverDisplay(int argc, char** argv)
{
#if defined(Q_OS_LINUX)
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CSolverCommandLine line = ParseSolverCommandLine(arguments);
    if (line.IsBatchRun())
        previousMessageHandler = qInstallMessageHandler(DropRuntimeDirectoryNotice);
    const bool screenNamed = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (screenNamed)
        return true;
    // A run that is only loaded waits for the start button, which nobody can press without a screen.
    if (line.IsBatchRun())
    {
        // A batch run on the offscreen platform shows no window and makes no view (RunSolverProgram).
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return true;
    }
    std::fprintf(stderr, "%s\n",
                 QStringLiteral("无法打开计算窗口：没有可用的显示（DISPLAY、WAYLAND_DISPLAY 与 QT_QPA_PLATFORM 均未设置）。"
                                "无显示的批量计算请使用：VOREXSolver2D_CPU 任务文件 --FinishExit")
                     .toUtf8()
                     .constData());
    std::fflush(stderr);
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

int RunSolverProgram(const QStringList& arguments, const QList<QByteArray>& argumentBytes, const HardwareProbe& probe,
                     IPrompt* prompt, const std::function<void(COperationWidget&)>& beforeLoop)
{
    const CHardwareProbeOutput hardware = probe ? probe() : CHardwareProbeOutput{};
    const QString processorText = ParseProcessorText(hardware.processorOutput);
    const QString graphicsText = ParseGraphicsText(hardware.graphicsOutput);
    const unsigned processorCount = std::thread::hardware_concurrency();
    // Qt's own dialogs and buttons in Chinese, like the program's texts (English without it).
    const CQtChineseTranslation qtTexts;
    // The view's display dialogs, made by name, in the solver's colour-bar form.
    COpenGLView2DSetColorBarDlg::UseForm(COpenGLView2DSetColorBarDlg::Form::Solver);
    RegisterViewDisplayDialogTypes(ViewDisplayDialogSet::WithBolt);

    const CSolverCommandLine line = ParseSolverCommandLine(arguments);
    // Nothing on the offscreen platform is ever seen: a batch run there shows no window and makes
    // no OpenGL view, which that platform cannot draw (Qt would only warn that it cannot).
    const bool unseen = line.IsBatchRun() && QGuiApplication::platformName() == QLatin1String("offscreen");
    COperationWidget window(nullptr, !unseen);
    if (prompt != nullptr)
        window.SetPrompt(prompt);
    window.SetHardwareInformation(processorText, graphicsText, static_cast<int>(processorCount));
    if (!unseen)
        window.show();

    if (line.hasTask)
    {
        if (line.finishExit)
        {
            window.SetFinishExitMode(true);
            QObject::connect(
                &window, &COperationWidget::CalculationFinished, &window, [] { QCoreApplication::exit(0); },
                Qt::DirectConnection);
        }
        // The task by the bytes the system gave, where it gave them: the text of bytes that are
        // not UTF-8 names another file (U+FFFD characters) or none.
        const bool opened = argumentBytes.size() > 1 ? window.OpenTaskFile(argumentBytes[1], line.start)
                                                     : window.OpenTaskFile(line.taskPath, line.start);
        // A batch run whose task does not load ends at once instead of waiting for a user.
        if (!opened && line.finishExit)
            return 1;
    }
    if (beforeLoop)
        beforeLoop(window);
    const int result = QApplication::exec();
    if (result == 0 && line.finishExit && window.RunFailed())
        return 1;
    return result;
}
