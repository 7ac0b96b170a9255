// The solver program's start-up and event loop.
#include "SolverProgram.h"

#include "COpenGLView2DSetColorBarDlg.h"
#include "COperationWidget.h"
#include "QtChineseTranslation.h"
#include "ViewDisplayDialogTypes.h"

#include <QApplication>

#include <cstdio>
#include <thread>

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

bool PrepareSolverDisplay(int argc, char** argv)
{
#if defined(Q_OS_LINUX)
    const bool screenNamed = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (screenNamed)
        return true;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CSolverCommandLine line = ParseSolverCommandLine(arguments);
    if (line.hasTask && line.finishExit)
    {
        // The live view is made and hidden at once, never drawn, so a batch run needs no screen.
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

int RunSolverProgram(const QStringList& arguments, const HardwareProbe& probe, IPrompt* prompt,
                     const std::function<void(COperationWidget&)>& beforeLoop)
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

    COperationWidget window(nullptr);
    if (prompt != nullptr)
        window.SetPrompt(prompt);
    window.SetHardwareInformation(processorText, graphicsText, static_cast<int>(processorCount));
    window.show();

    const CSolverCommandLine line = ParseSolverCommandLine(arguments);
    if (line.hasTask)
    {
        if (line.finishExit)
        {
            window.SetFinishExitMode(true);
            QObject::connect(
                &window, &COperationWidget::CalculationFinished, &window, [] { QCoreApplication::exit(0); },
                Qt::DirectConnection);
        }
        // A batch run whose task does not load ends at once instead of waiting for a user.
        if (!window.OpenTaskFile(line.taskPath, line.start) && line.finishExit)
            return 1;
    }
    if (beforeLoop)
        beforeLoop(window);
    const int result = QApplication::exec();
    if (result == 0 && line.finishExit && window.RunFailed())
        return 1;
    return result;
}
