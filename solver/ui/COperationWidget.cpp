// COperationWidget: the solver program's main window.
#include "COperationWidget.h"

#include "CStatusPanels.h"
#include "CVOREXSolverBase.h"
#include "GraphicsWidget.h"
#include "ProgressJob.h"
#include "QtFilePath.h"
#include "RunStates.h"
#include "VOREXSolverFunctions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

using VOREXInterface::CVOREXSolverBase;

namespace
{
const char* const kDisabledButtonStyle = "QPushButton:disabled { background-color: lightgray; color: darkgray; }";
// The disk DDA solver reports a failed run under its own key; both mean the same.
const char* const kErrorKeys[] = {"Error", "错误"};

// The start-up stage as shown after a state text: "（k/n stage）", or nothing.
QString StageSuffix(const QString& stage)
{
    // An empty stage gives an empty string, so callers can append the result without testing it.
    return stage.isEmpty() ? QString() : QStringLiteral("（") + stage + QStringLiteral("）");
}

// The title takes what follows the last 'V' of the solver's version text: "VOREX V3.2" has it at
// index 6, so mid(7) yields "3.2". A text without 'V' is used whole.
QString WindowTitle()
{
    const QString version = QString::fromStdString(VOREXInterface::GetSingleVOREXSolverVersion());
    const qsizetype v = version.lastIndexOf(QLatin1Char('V'));
    return QStringLiteral("KELMORATH.2D-Solver V") + (v < 0 ? version : version.mid(v + 1));
}
} // namespace

COperationWidget::COperationWidget(QWidget* parent, bool withView) : QWidget(parent)
{
    setWindowTitle(WindowTitle());

    // The converter has no Qt parent, so the destructor deletes it by hand, and only after the
    // solver that reports through it is gone.
    m_pSignalConverter = new CSignalConverter;
    // With a null parent this is a separate top-level window, not a child of the main one; it too
    // is deleted by hand.
    m_pGraphicsWidget = new GraphicsWidget(nullptr, withView);
    if (withView)
        m_pGraphicsWidget->show();
    m_pGraphicsWidget->HideView();
    // This flag, not the window's own visibility, is what the open/close handler goes by, so it
    // has to change together with each show or hide.
    m_viewHidden = true;

    m_pTaskFileWidget = new CCalculationTaskFileWidget(this);
    m_pHardwareWidget = new CCalculationHardwareWidget(this);
    m_pTaskTable = new QTableWidget;
    m_pTaskTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTaskTable->hide();
    auto* taskInformation = new CCalculationTaskInformationWidget(this);
    taskInformation->SetContentTable(m_pTaskTable);

    m_pStateWidget = new CCalculationStateInformationWidget(this);
    m_pStartButton = new QPushButton(QStringLiteral("启动计算"), this);
    m_pEndButton = new QPushButton(QStringLiteral("结束计算"), this);
    m_pOpenViewButton = new QPushButton(QStringLiteral("打开视图"), this);
    for (QPushButton* button : {m_pStartButton, m_pEndButton, m_pOpenViewButton})
    {
        // The three buttons stay off until ShowLoadedTask enables start and view; the end button
        // waits for the solver's started label.
        button->setEnabled(false);
        button->setStyleSheet(QString::fromLatin1(kDisabledButtonStyle));
    }
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->addWidget(m_pStartButton);
    buttonRow->addWidget(m_pEndButton);
    buttonRow->addWidget(m_pOpenViewButton);
    m_pElapsedTimeWidget = new CElapsedTimeInformationWidget(this);
    m_pElapsedTimer = new QTimer(this);
    m_pElapsedTimer->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(15, 18, 15, 12);
    layout->addWidget(m_pTaskFileWidget);
    layout->addWidget(m_pHardwareWidget);
    layout->addWidget(taskInformation);
    layout->addWidget(m_pStateWidget);
    layout->addLayout(buttonRow);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_pElapsedTimeWidget);

    connect(m_pTaskFileWidget->m_pReadFileButton, &QToolButton::clicked, this,
            &COperationWidget::HandlePushButtonReadFileClicked);
    connect(m_pStartButton, &QPushButton::clicked, this,
            &COperationWidget::HandlePushButtonStartOrPauseOrContinueCalculationClicked);
    connect(m_pEndButton, &QPushButton::clicked, this, &COperationWidget::HandlePushButtonEndCalculationClicked);
    connect(m_pOpenViewButton, &QPushButton::clicked, this,
            &COperationWidget::HandlePushButtonOpenOrCloseViewClickedAndGraphicsWidgetClosed);
    // Closing the view window runs the same slot as the button, which keeps the button text, the
    // flag and the solver's update interval in step whichever way the view is closed.
    connect(m_pGraphicsWidget, &GraphicsWidget::WidgetClosed, this,
            &COperationWidget::HandlePushButtonOpenOrCloseViewClickedAndGraphicsWidgetClosed);
    connect(m_pStateWidget->m_pModifyButton, &QPushButton::clicked, this,
            &COperationWidget::HandlePushButtonModifyConvergenceCriteriaValueClicked);
    connect(m_pSignalConverter, &CSignalConverter::CalculationStateLabelChanged, this,
            &COperationWidget::HandleCalculationStateLabelChanged);
    connect(m_pSignalConverter, &CSignalConverter::ViewDataChanged, this, &COperationWidget::HandleViewDataChanged);
    connect(m_pSignalConverter, &CSignalConverter::CalculationProgressDataChanged, this,
            &COperationWidget::HandleCalculationProgressChanged);
    connect(m_pSignalConverter, &CSignalConverter::TextDataChanged, this, &COperationWidget::HandleTextDataChanged);
    connect(m_pGraphicsWidget, &GraphicsWidget::UpdateViewIntervalChanged, this, [this](int interval) {
        if (m_pSolver != nullptr)
            m_pSolver->ModifyUpdateViewInterval(interval);
    });
    connect(m_pElapsedTimer, &QTimer::timeout, m_pElapsedTimeWidget,
            &CElapsedTimeInformationWidget::RecordCalculationElapsedTime);

    // This comes last because the reset writes to the graphics window, the panels, the table and
    // the buttons, which must all exist by then.
    ResetWidgets();
}

COperationWidget::~COperationWidget()
{
    // The solver goes first: its thread reports through the converter, so the thread has to be
    // joined before the converter is deleted.
    DestroySolver();
    delete m_pSignalConverter;
    delete m_pGraphicsWidget;
    delete m_pTaskTable;
    if (m_pElapsedTimer->isActive())
        m_pElapsedTimer->stop();
}

// A null solver is accepted and the pointer is cleared at the end, so LoadTask, for its first
// task, and the destructor can both call this without a test.
void COperationWidget::DestroySolver()
{
    if (m_pSolver == nullptr)
        return;
    const int state = m_pSolver->GetCalculationState();
    // A running or paused calculation is told to end before the delete, because the solver's
    // destructor waits for its thread.
    if (state == VOREXInterface::StateRunning || state == VOREXInterface::StatePaused)
        m_pSolver->EndCalculation();
    // The solver's destructor joins its calculation thread; the thread's last notifications
    // are queued to this window and dropped with it.
    delete m_pSolver;
    m_pSolver = nullptr;
}

void COperationWidget::SetPrompt(IPrompt* prompt)
{
    m_prompt.Set(prompt);
    m_pGraphicsWidget->SetPrompt(prompt);
}

void COperationWidget::SetHardwareInformation(const QString& processorText, const QString& graphicsText,
                                              int processorCount)
{
    m_pHardwareWidget->m_pProcessorBox->addItem(processorText);
    m_pHardwareWidget->m_pGraphicsBox->addItem(graphicsText);
    m_pHardwareWidget->m_pCoreSpinBox->setMaximum(processorCount);
}

bool COperationWidget::OpenTaskFile(const QString& taskPath, bool start)
{
    // ShowLoadedTask uses m_pSolver without a null check, so it may run only after a successful
    // load.
    if (!LoadTask(taskPath))
        return false;
    ShowLoadedTask(taskPath);
    // Starting goes through the button's handler, which acts on the button text; ShowLoadedTask
    // has just set that text to "启动计算", so this call starts the run.
    if (start)
        HandlePushButtonStartOrPauseOrContinueCalculationClicked();
    return true;
}

bool COperationWidget::OpenTaskFile(const QByteArray& taskName, bool start)
{
    // The name arrives as raw bytes. One that yields no usable QString is refused here, with a
    // readable form in the warning, instead of being looked up under an altered name.
    const std::optional<QString> taskPath = KeptQtFileName(taskName);
    if (!taskPath)
    {
        Warn(QStringLiteral("非法路径: ") + ReadableFileName(taskName));
        return false;
    }
    return OpenTaskFile(*taskPath, start);
}

// The process file lies beside the task file. Only the last suffix is dropped, so "slope.v1.abc"
// gives "slope.v1 (stamp).VXFP2". The stamp counts to the second: two starts of one task within
// the same second would get the same name.
QString COperationWidget::ProcessFilePath(const QString& taskPath, const QDateTime& when)
{
    const QFileInfo task(taskPath);
    return QDir(task.absolutePath())
        .filePath(task.completeBaseName() + QStringLiteral(" (") + when.toString(QStringLiteral("yyyyMMddHHmmss")) +
                  QStringLiteral(").VXFP2"));
}

// Builds one entry for all formats together, then one for each. For ".a" and ".b" the result is
// "计算任务文件(*.a *.b);;a文件(*.a);;b文件(*.b)". The extensions must begin with their dot, since mid(1)
// drops the first character for the entry's name.
QString COperationWidget::TaskFileFilter(const std::vector<std::string>& extensions)
{
    if (extensions.empty())
        return {};
    QString filter = QStringLiteral("计算任务文件(");
    for (std::size_t i = 0; i < extensions.size(); ++i)
        filter +=
            (i == 0 ? QString() : QStringLiteral(" ")) + QStringLiteral("*") + QString::fromStdString(extensions[i]);
    filter += QStringLiteral(");;");
    for (const std::string& extension : extensions)
    {
        const QString ext = QString::fromStdString(extension);
        filter += ext.mid(1) + QStringLiteral("文件(*") + ext + QStringLiteral(");;");
    }
    // Each entry was closed with the separator ";;", so the last two characters are cut off to
    // leave no empty entry at the end.
    filter.chop(2);
    return filter;
}

void COperationWidget::Warn(const QString& text)
{
    // A batch run has nobody to close a box: the text goes to stderr, and m_runFailed records that
    // the run did not succeed.
    if (m_finishExitMode)
    {
        m_runFailed = true;
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        std::fflush(stderr);
        return;
    }
    m_prompt.Get().Warning("警告", text.toStdString());
}

// Returns true with m_pSolver replaced and the widgets reset, or false with the previous solver
// and its display kept. Showing the new task is left to ShowLoadedTask.
bool COperationWidget::LoadTask(const QString& taskPath)
{
    const QFileInfo info(taskPath);
    // A missing path and a path that is not a file, such as a directory, get different messages.
    if (!info.exists())
    {
        Warn(QStringLiteral("非法路径: ") + taskPath);
        return false;
    }
    if (!info.isFile())
    {
        Warn(QStringLiteral("文件不存在: ") + taskPath);
        return false;
    }
    // The loaded task stays until the new one has loaded: a refused file costs the user nothing.
    // A big task takes seconds to load: it loads on a thread of its own while a bar without a
    // cancel button follows the solver's load progress and the window takes no input. A batch run
    // (which shows no boxes either) loads without the bar.
    auto* state = m_pStateWidget->m_pStateLabel;
    const QString shown = state->text();
    state->setText(QStringLiteral("正在载入计算任务…"));
    // The label is painted at once because a batch load blocks this thread, and an ordinary update
    // would wait until the load is over.
    state->repaint();
    std::string message;
    CVOREXSolverBase* loaded = nullptr;
    const std::filesystem::path path = ToFileSystemPath(taskPath);
    if (m_finishExitMode)
        loaded = VOREXInterface::CreatVOREXSolver(path, message);
    else
    {
        IPrompt& prompt = m_prompt.Get();
        VOREXInterface::SetTaskLoadProgress(0); // not the end of the last load
        const CProgressScope bar(prompt, QStringLiteral("正在载入计算任务，请稍候...").toStdString(), std::string(), 0,
                                 VOREXInterface::kTaskLoadProgressEnd);
        // The job writes loaded and message by reference, and both are read below, so WaitForJob
        // must not return before the job has ended. The job ignores its cancel flag, in keeping
        // with a bar that offers no cancel.
        WaitForJob(
            prompt, [&](const std::atomic<bool>&) { loaded = VOREXInterface::CreatVOREXSolver(path, message); },
            [] { return static_cast<std::int64_t>(VOREXInterface::TaskLoadProgress()); });
    }
    // The old text comes back before the result is tested, so after a refused file the label again
    // describes the task that is still loaded.
    state->setText(shown);
    if (loaded == nullptr)
    {
        Warn(QStringLiteral("无法创建任务: ") + taskPath + QStringLiteral("：") + QString::fromStdString(message));
        return false;
    }
    // The old solver is destroyed only now, so two tasks are in memory for a while during a
    // replacement. The reset also clears the run flags and the last step, which would otherwise
    // describe the old run.
    ResetWidgets();
    DestroySolver();
    m_pSolver = loaded;
    return true;
}

void COperationWidget::ShowConvergenceValue()
{
    // Six significant digits are shown, so 0.000012345678 appears as 1.23457e-05: the edit can
    // hold a rounded form of the solver's value. A solver must be loaded.
    m_pStateWidget->m_pConvergenceEdit->setText(QString::number(m_pSolver->GetConvergenceCriteriaValue(), 'g', 6));
}

// Expects a solver fresh from LoadTask and widgets already reset. It fills in the texts, enables
// the controls that make sense before a run and asks for the first view data.
void COperationWidget::ShowLoadedTask(const QString& taskPath)
{
    // The observer is attached before the view update requested below, so that its data can reach
    // this window.
    m_pSolver->AddObserver(m_pSignalConverter);
    m_taskPath = taskPath;
    m_pTaskFileWidget->m_pTaskPathEdit->setText(taskPath);
    setWindowTitle(WindowTitle() + QLatin1Char(' ') + taskPath);
    m_pGraphicsWidget->setWindowTitle(QStringLiteral("视图：") + taskPath);
    ShowViewStatus(); // the run values were reset with the widgets
    // The order matters: the view window takes over the task's interval before the solver's own is
    // set to 0 for the hidden view. Swapped, the window would read back 0 and the task's interval
    // would be lost when the view is opened.
    m_pGraphicsWidget->SetUpdateViewInterval(m_pSolver->GetUpdateViewInterval());
    if (m_viewHidden)
        m_pSolver->ModifyUpdateViewInterval(0);
    ShowTaskInformation();
    m_pStateWidget->m_pStateLabel->setText(QStringLiteral("未启动计算"));
    m_pStateWidget->m_pCriterionLabel->setText(QString::fromStdString(m_pSolver->GetConvergenceCriteriaText()));
    ShowConvergenceValue();
    m_pStateWidget->m_pConvergenceEdit->setEnabled(true);
    m_pStateWidget->m_pModifyButton->setEnabled(true);
    m_pStateWidget->ShowStateInformation(m_pSolver->GetCalculationStateInformation());
    m_pStateWidget->m_pCriterionLabel->show();
    m_pStateWidget->m_pConvergenceEdit->show();
    m_pStateWidget->m_pModifyButton->show();
    m_pStateWidget->m_pStateTable->show();
    m_pStartButton->setEnabled(true);
    m_pStartButton->setText(QStringLiteral("启动计算"));
    m_pOpenViewButton->setEnabled(true);
    m_pElapsedTimeWidget->m_seconds = 0;
    m_pElapsedTimeWidget->m_pElapsedLabel->setText(CElapsedTimeInformationWidget::ElapsedText(0));
    // The old task's layers are emptied before the new data is requested, so a layer the new task
    // does not fill keeps nothing of the old one.
    m_pGraphicsWidget->CleanViewModelData();
    m_pSolver->UpdateViewImmediately(-1);
    // Fitting waits until the user first opens the view; the open/close handler then clears this
    // flag.
    m_fitPending = true;
}

void COperationWidget::ShowTaskInformation()
{
    if (m_pSolver == nullptr)
        return;
    FillTaskInformationTable(m_pTaskTable, m_pSolver->GetTaskInformation());
}

// Brings the window back to the state without a task. It does not touch the solver, so the
// constructor can call it before one exists and LoadTask before the old one is destroyed.
void COperationWidget::ResetWidgets()
{
    m_pGraphicsWidget->HideView();
    m_viewHidden = true;
    m_taskPath.clear();
    m_pTaskFileWidget->m_pTaskPathEdit->setText(m_taskPath);
    setWindowTitle(WindowTitle()); // no task: the program's name alone
    m_pTaskTable->setRowCount(0);
    m_pTaskTable->setColumnCount(0);
    m_pTaskTable->setFixedHeight(0);
    m_pTaskTable->setMinimumWidth(0);
    m_pStateWidget->Reset();
    m_pStartButton->setEnabled(false);
    m_pEndButton->setEnabled(false);
    m_pOpenViewButton->setText(QStringLiteral("打开视图"));
    m_pOpenViewButton->setEnabled(false);
    m_pElapsedTimeWidget->Reset();
    m_runStarted = false;
    m_runFinished = false;
    m_startedLabel = false;
    m_startupStage.clear();
    // -1 stands for "no step reported yet"; ShowViewStatus tests for >= 0, so step 0 counts as a
    // real step.
    m_lastStep = -1;
    m_lastTime = 0.0;
}

// Reached from the finished label, and from the end button if the run finished while its question
// was open. Repeating it does no harm, as it only sets fixed states.
void COperationWidget::ShowFinishedState()
{
    if (m_pElapsedTimer->isActive())
        m_pElapsedTimer->stop();
    m_pStateWidget->m_pStateLabel->setText(QStringLiteral("计算已结束…"));
    m_pStartButton->setText(QStringLiteral("启动计算"));
    // The text returns to "启动计算" but the button stays off: a further start needs a task to be
    // loaded, which enables it again.
    m_pStartButton->setEnabled(false);
    m_pEndButton->setEnabled(false);
    m_pStateWidget->m_pConvergenceEdit->setEnabled(false);
    m_pStateWidget->m_pModifyButton->setEnabled(false);
    ShowViewStatus();
}

void COperationWidget::ShowViewStatus()
{
    QString text;
    if (m_lastStep >= 0)
        text = QStringLiteral(" 时步：%1时间(s)：%2")
                   .arg(QString::number(m_lastStep), -8)
                   .arg(QString::number(m_lastTime, 'g', 6), -10);
    // The finished note is added after the last step and time. The waiting and starting texts
    // appear only when no step has been reported.
    if (m_runFinished)
        text += QStringLiteral(" 计算已结束…");
    else if (text.isEmpty())
        text = m_runStarted ? QStringLiteral(" 启动计算中…") + StageSuffix(m_startupStage)
                            : QStringLiteral(" 等待启动计算");
    m_pGraphicsWidget->statusBar()->showMessage(text);
}

// A big task takes seconds from the start to its first step: the state says which stage it is in.
void COperationWidget::ShowStartupStage()
{
    if (!m_runStarted || m_runFinished)
        return;
    auto* state = m_pStateWidget->m_pStateLabel;
    const QString text = state->text();
    // The state text is rebuilt from its base, so stages replace each other instead of piling up:
    // "启动计算中…" with stage "2/5 mesh" becomes "启动计算中…（2/5 mesh）". The prefix test recognises a text
    // that already has a suffix, and keeps a late stage from overwriting a pausing or ending
    // message.
    if (m_startedLabel && text.startsWith(QStringLiteral("正在计算…")))
        state->setText(QStringLiteral("正在计算…") + StageSuffix(m_startupStage));
    else if (!m_startedLabel && text.startsWith(QStringLiteral("启动计算中…")))
        state->setText(QStringLiteral("启动计算中…") + StageSuffix(m_startupStage));
    if (!m_viewHidden)
        ShowViewStatus();
}

void COperationWidget::HandlePushButtonReadFileClicked()
{
    // The question is asked only if a task would be replaced. Agreeing does not drop the old task
    // yet; LoadTask does that once the new file has loaded.
    if (m_pSolver != nullptr && !m_prompt.Get().Question("替换计算任务", "求解器已有计算任务，是否替换为新计算任务？"))
        return;
    const QString filter = TaskFileFilter(VOREXInterface::GetSupportedFileFormatForVOREXSolver());
    const std::string path =
        m_prompt.Get().GetOpenFileName("打开计算任务文件", QDir::currentPath().toStdString(), filter.toStdString());
    if (path.empty())
        return;
    // The chosen path goes through the byte overload, so it gets the same name check as a path
    // given from outside.
    OpenTaskFile(QByteArray::fromStdString(path), false);
}

// The button's text is the state that selects the action, so the three texts compared here must
// match those set elsewhere in this class. Each branch only sends a request and locks the buttons;
// HandleCalculationStateLabelChanged unlocks them when the solver confirms.
void COperationWidget::HandlePushButtonStartOrPauseOrContinueCalculationClicked()
{
    if (m_pSolver == nullptr)
        return;
    // A value typed but not applied with the modify button is discarded here, so the edit shows
    // the criterion the solver really uses.
    ShowConvergenceValue();
    auto* edit = m_pStateWidget->m_pConvergenceEdit;
    auto* modify = m_pStateWidget->m_pModifyButton;
    const QString text = m_pStartButton->text();
    if (text == QStringLiteral("启动计算"))
    {
        // The file panel is locked so that the task cannot be replaced underneath a run.
        m_pTaskFileWidget->setEnabled(false);
        m_runStarted = true;
        m_pStateWidget->m_pStateLabel->setText(QStringLiteral("启动计算中…"));
        edit->setEnabled(false);
        modify->setEnabled(false);
        m_pStartButton->setEnabled(false);
        m_pSolver->StartCalculation(ToFileSystemPath(ProcessFilePath(m_taskPath, QDateTime::currentDateTime())));
    }
    else if (text == QStringLiteral("暂停计算"))
    {
        // The text already names the next action, but the button stays off until the paused label
        // arrives, so a second click cannot ask to continue before the pause has taken effect.
        m_pStartButton->setText(QStringLiteral("继续计算"));
        m_pStartButton->setEnabled(false);
        m_pEndButton->setEnabled(false);
        m_pStateWidget->m_pStateLabel->setText(QStringLiteral("暂停计算中…"));
        m_pSolver->PauseCalculation();
    }
    else if (text == QStringLiteral("继续计算"))
    {
        // The text is set here because the resumed label, unlike the started one, only enables the
        // button and leaves its text alone.
        m_pStartButton->setText(QStringLiteral("暂停计算"));
        m_pStartButton->setEnabled(false);
        m_pEndButton->setEnabled(false);
        edit->setEnabled(false);
        modify->setEnabled(false);
        m_pStateWidget->m_pStateLabel->setText(QStringLiteral("恢复计算中…"));
        m_pSolver->ContinueCalculation();
    }
}

void COperationWidget::HandlePushButtonEndCalculationClicked()
{
    if (m_pSolver == nullptr || !m_prompt.Get().Question("结束计算", "确定结束计算吗？"))
        return;
    // The question does not hold the calculation: the run may have finished while it was open,
    // and no further label would then replace a waiting state.
    if (m_runFinished)
    {
        ShowFinishedState();
        return;
    }
    m_pStateWidget->m_pStateLabel->setText(QStringLiteral("等待计算结束…"));
    m_pStartButton->setText(QStringLiteral("启动计算"));
    m_pStartButton->setEnabled(false);
    m_pEndButton->setEnabled(false);
    m_pStateWidget->m_pConvergenceEdit->setEnabled(false);
    m_pStateWidget->m_pModifyButton->setEnabled(false);
    // This only asks for the end; the finished label then stops the timer and replaces the waiting
    // text through ShowFinishedState.
    m_pSolver->EndCalculation();
}

void COperationWidget::HandlePushButtonModifyConvergenceCriteriaValueClicked()
{
    if (m_pSolver == nullptr)
        return;
    auto* edit = m_pStateWidget->m_pConvergenceEdit;
    const QString text = edit->text().trimmed();
    if (text.isEmpty())
    {
        // An empty edit is filled with 0 and nothing is sent: the solver's criterion changes only
        // if the button is pressed again.
        edit->setText(QString::number(0.0, 'g', 6));
        return;
    }
    // Intermediate input ("1e", ".") is not a value: the edit shows the solver's value again.
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Both tests must pass: the edit's own input rules and the conversion to a number.
    if (!edit->hasAcceptableInput() || !ok)
    {
        ShowConvergenceValue();
        return;
    }
    // A value the run has already passed would end it at once: refused, the run stays paused.
    const std::string refusal = m_pSolver->ConvergenceCriteriaValueRefusal(value);
    if (!refusal.empty())
    {
        m_prompt.Get().Warning("警告", refusal);
        ShowConvergenceValue();
        return;
    }
    m_pSolver->ModifyConvergenceCriteriaValue(value);
    // The task table shows the criterion the solver now runs to.
    ShowTaskInformation();
}

void COperationWidget::HandlePushButtonOpenOrCloseViewClickedAndGraphicsWidgetClosed()
{
    // m_viewHidden decides the direction and is flipped only at the end, so one slot serves the
    // button and the window's close signal.
    if (m_viewHidden)
    {
        m_pOpenViewButton->setText(QStringLiteral("关闭视图"));
        m_pGraphicsWidget->show();
        ShowViewStatus(); // progress that came while the view was hidden
        // The solver gets back the interval kept by the view window, in place of the 0 it has
        // while the view is hidden.
        if (m_pSolver != nullptr)
            m_pSolver->UpdateViewImmediately(m_pGraphicsWidget->GetUpdateViewInterval());
        // Only the first opening after a load fits the model; later openings do not fit it again.
        if (m_fitPending)
        {
            m_pGraphicsWidget->FitModelToView();
            m_fitPending = false;
        }
    }
    else
    {
        m_pOpenViewButton->setText(QStringLiteral("打开视图"));
        m_pGraphicsWidget->HideView();
        // Interval 0 applies while the view is hidden, as in ShowLoadedTask.
        if (m_pSolver != nullptr)
            m_pSolver->UpdateViewImmediately(0);
    }
    m_viewHidden = !m_viewHidden;
}

void COperationWidget::HandleCalculationStateLabelChanged(int iCalculationStateLabel)
{
    auto* state = m_pStateWidget->m_pStateLabel;
    switch (iCalculationStateLabel)
    {
    case VOREXInterface::LabelStarted:
        // From here on ShowStartupStage adds its suffix to the "正在计算…" text instead of the
        // starting one.
        m_startedLabel = true;
        m_pElapsedTimer->start();
        m_pStartButton->setEnabled(true);
        m_pStartButton->setText(QStringLiteral("暂停计算"));
        m_pEndButton->setEnabled(true);
        state->setText(QStringLiteral("正在计算…"));
        m_pElapsedTimeWidget->m_pStartTimeLabel->setText(
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
    case VOREXInterface::LabelResumed:
        // The timer runs on from the seconds counted so far, and the start time set by the started
        // label is left as it was.
        m_pElapsedTimer->start();
        state->setText(QStringLiteral("正在计算…"));
        m_pStartButton->setEnabled(true);
        m_pEndButton->setEnabled(true);
        break;
    case VOREXInterface::LabelPaused:
        if (m_pElapsedTimer->isActive())
            m_pElapsedTimer->stop();
        state->setText(QStringLiteral("暂停计算…"));
        m_pStartButton->setEnabled(true);
        // During a run the criterion can be edited only while paused; starting and continuing lock
        // it again.
        m_pStateWidget->m_pConvergenceEdit->setEnabled(true);
        m_pStateWidget->m_pModifyButton->setEnabled(true);
        m_pEndButton->setEnabled(true);
        break;
    case VOREXInterface::LabelFinished:
        // Set before ShowFinishedState, because the view status it writes reads this flag to add
        // the finished note.
        m_runFinished = true;
        ShowFinishedState();
        if (m_finishExitMode)
        {
            // The solver sends its results before the label, on the same queue.
            for (const auto& [key, value] : m_pStateWidget->Results())
                std::printf("%s: %s\n", key.toUtf8().constData(), value.toUtf8().constData());
            std::fflush(stdout);
        }
        // Emitted after the results are printed and flushed, so a receiver that ends the program
        // on this signal loses no output.
        emit CalculationFinished();
        break;
    default: break;
    }
}

void COperationWidget::HandleViewDataChanged(std::string strDataType, int iDataNum, CViewLayerCopy pViewData)
{
    (void)iDataNum; // the copy carries its own count, the newest one
    // Without new data in the copy the notification is dropped. The buffer is a member reused by
    // the next call, so the pointer passed on below is good only until then.
    if (!pViewData.Take(m_viewBuffer))
        return;
    m_pGraphicsWidget->DispatchViewData(strDataType, static_cast<int>(m_viewBuffer.size()), m_viewBuffer.data());
}

void COperationWidget::HandleCalculationProgressChanged(qlonglong lFinishedStep, double dFinishedTime)
{
    // Step and time are stored even while the view is hidden, so that opening it shows the latest
    // progress at once.
    m_lastStep = lFinishedStep;
    m_lastTime = dFinishedTime;
    if (!m_startupStage.isEmpty())
    {
        // The first step is done: the start is over.
        m_startupStage.clear();
        // With the stage now empty, this call strips the suffix from the state text: "正在计算…（5/5
        // mesh）" becomes "正在计算…".
        ShowStartupStage();
    }
    if (m_viewHidden)
        return;
    ShowViewStatus();
}

// Sorts a text by its key: a start-up stage goes to the state label, a key the state panel knows
// updates that panel, and another key becomes a result unless it reports an error.
void COperationWidget::HandleTextDataChanged(std::string Name, std::string Value)
{
    if (Name == VOREXInterface::kStartupProgressKey)
    {
        m_startupStage = QString::fromStdString(Value);
        ShowStartupStage();
        return;
    }
    bool isError = false;
    for (const char* key : kErrorKeys)
        isError = isError || Name == key;
    // ShowStateValue runs first for error keys as well; the later tests only keep errors, and
    // texts arriving without a solver, out of the results.
    if (!m_pStateWidget->ShowStateValue(Name, Value) && !isError && m_pSolver != nullptr)
        m_pStateWidget->ShowResult(Name, Value);
    if (!isError)
        return;
    if (m_finishExitMode)
    {
        // In a batch run the error sets the failure flag and goes to stderr, as in Warn, instead
        // of opening a box that would hold up the run.
        m_runFailed = true;
        std::fprintf(stderr, "计算错误: %s\n", Value.c_str());
        std::fflush(stderr);
        return;
    }
    m_prompt.Get().Critical("计算错误", Value);
}

void COperationWidget::closeEvent(QCloseEvent* event)
{
    // Without a solver there is no run to lose, so the window closes without a question.
    if (m_pSolver == nullptr)
    {
        event->accept();
        return;
    }
    const int state = m_pSolver->GetCalculationState();
    if (state == VOREXInterface::StateRunning || state == VOREXInterface::StatePaused)
    {
        if (!m_prompt.Get().Question("关闭软件", "确定强制结束计算并关闭软件吗？"))
        {
            // Refusing the question leaves the window open and the run untouched.
            event->ignore();
            return;
        }
        // The run ends now; the solver is destroyed (joining its thread) with the window.
        m_pSolver->EndCalculation();
    }
    // The view is a top-level window of its own and would otherwise stay on screen after the main
    // window has closed.
    m_pGraphicsWidget->HideView();
    event->accept();
}
