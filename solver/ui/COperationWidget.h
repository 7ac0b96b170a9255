// COperationWidget: the solver program's main window. It owns the solver of the current task
// (reached only through CVOREXSolverBase), the observer bridge, the live-view window and the
// status panels; it opens and replaces tasks, starts, pauses, resumes and ends the calculation
// and shows what the solver reports.
//
// With the finish-exit mode set (a batch run), a task that cannot be loaded and an error text
// of the solver are written to standard error instead of a message box and mark the run as
// failed, so the program can end with a nonzero exit code; when the run finishes, its result rows
// (the final file it wrote, for one) are printed on standard output as "key: value" lines.
//
// Texts of the solver whose key has no column in the state table are results of the run: they
// are shown in the state panel's result table instead of being dropped.
#pragma once

#include "CPromptSlot.h"
#include "CSignalConverter.h"

#include <QDateTime>
#include <QWidget>

#include <string>
#include <vector>

namespace VOREXInterface
{
class CVOREXSolverBase;
}
class CCalculationElapsedTimeInformationWidget;
class CCalculationHardwareWidget;
class CCalculationStateInformationWidget;
class CCalculationTaskFileWidget;
class CElapsedTimeInformationWidget;
class GraphicsWidget;
class QPushButton;
class QTableWidget;
class QTimer;

class COperationWidget : public QWidget
{
    Q_OBJECT

public:
    // `withView` false: for a run that no screen shows, the live-view window is made without its
    // OpenGL view and is never shown (GraphicsWidget).
    explicit COperationWidget(QWidget* parent = nullptr, bool withView = true);
    // Ends a running or paused calculation before the solver goes; the solver's destructor
    // waits for its calculation thread, so the run's final files are written.
    ~COperationWidget() override;

    void SetPrompt(IPrompt* prompt);
    void SetFinishExitMode(bool on) { m_finishExitMode = on; }
    // True after a failed load or an error text of the solver.
    bool RunFailed() const { return m_runFailed; }

    void SetHardwareInformation(const QString& processorText, const QString& graphicsText, int processorCount);
    // Loads the task, shows it and, with `start`, starts it. False when the task did not load.
    bool OpenTaskFile(const QString& taskPath, bool start);
    // The same for a task named by bytes (a command-line argument as the system gave it, a prompt's
    // answer): a name that Qt's text cannot hold (bytes that are not UTF-8) is refused as an
    // illegal path, shown with those bytes, and no file is read in its place.
    bool OpenTaskFile(const QByteArray& taskName, bool start);
    void ShowTaskInformation();

    // The calculation-process file of a task started at `when`: beside the task, its complete
    // base name, " (yyyyMMddhhmmss)" and ".VXFP2".
    static QString ProcessFilePath(const QString& taskPath, const QDateTime& when);
    // The open-dialog filter of the given extensions (with their dots).
    static QString TaskFileFilter(const std::vector<std::string>& extensions);

    VOREXInterface::CVOREXSolverBase* Solver() const { return m_pSolver; }
    CSignalConverter* SignalConverter() const { return m_pSignalConverter; }
    GraphicsWidget* Graphics() const { return m_pGraphicsWidget; }
    CCalculationTaskFileWidget* TaskFilePanel() const { return m_pTaskFileWidget; }
    CCalculationHardwareWidget* HardwarePanel() const { return m_pHardwareWidget; }
    QTableWidget* TaskTable() const { return m_pTaskTable; }
    CCalculationStateInformationWidget* StatePanel() const { return m_pStateWidget; }
    CElapsedTimeInformationWidget* ElapsedPanel() const { return m_pElapsedTimeWidget; }
    QPushButton* StartButton() const { return m_pStartButton; }
    QPushButton* EndButton() const { return m_pEndButton; }
    QPushButton* OpenViewButton() const { return m_pOpenViewButton; }
    QTimer* ElapsedTimer() const { return m_pElapsedTimer; }
    bool ViewHidden() const { return m_viewHidden; }
    const QString& TaskPath() const { return m_taskPath; }

signals:
    void CalculationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void HandlePushButtonReadFileClicked();
    void HandlePushButtonStartOrPauseOrContinueCalculationClicked();
    void HandlePushButtonEndCalculationClicked();
    void HandlePushButtonOpenOrCloseViewClickedAndGraphicsWidgetClosed();
    void HandlePushButtonModifyConvergenceCriteriaValueClicked();
    void HandleCalculationStateLabelChanged(int iCalculationStateLabel);
    void HandleViewDataChanged(std::string strDataType, int iDataNum, CViewLayerCopy pViewData);
    void HandleCalculationProgressChanged(qlonglong lFinishedStep, double dFinishedTime);
    void HandleTextDataChanged(std::string Name, std::string Value);

private:
    bool LoadTask(const QString& taskPath);
    void ShowLoadedTask(const QString& taskPath);
    void ShowStartupStage();
    void ResetWidgets();
    // The finished state of the state table: label, buttons, edit, timer and the view's status.
    void ShowFinishedState();
    // The live view's status bar from what the run reported last: waiting, step and time, or
    // step and time of the finished run.
    void ShowViewStatus();
    void Warn(const QString& text);
    void ShowConvergenceValue();
    // Ends a running or paused calculation and destroys the solver (which joins its thread).
    void DestroySolver();

    VOREXInterface::CVOREXSolverBase* m_pSolver = nullptr;
    CSignalConverter* m_pSignalConverter = nullptr;
    GraphicsWidget* m_pGraphicsWidget = nullptr;
    bool m_viewHidden = true;
    CCalculationTaskFileWidget* m_pTaskFileWidget = nullptr;
    CCalculationHardwareWidget* m_pHardwareWidget = nullptr;
    QTableWidget* m_pTaskTable = nullptr;
    CCalculationStateInformationWidget* m_pStateWidget = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pEndButton = nullptr;
    QPushButton* m_pOpenViewButton = nullptr;
    CElapsedTimeInformationWidget* m_pElapsedTimeWidget = nullptr;
    QTimer* m_pElapsedTimer = nullptr;
    QString m_taskPath;
    bool m_fitPending = false;
    // The run of the loaded task: started by the start button, finished by the label.
    bool m_runStarted = false;
    bool m_runFinished = false;
    // The last progress the run reported (step -1: none yet).
    qlonglong m_lastStep = -1;
    double m_lastTime = 0.0;
    // The stage a starting run reported last ("启动进度"), shown beside the state until the first
    // step is done; empty otherwise.
    QString m_startupStage;
    bool m_startedLabel = false;

    bool m_finishExitMode = false;
    bool m_runFailed = false;
    std::vector<float> m_viewBuffer; // reused storage of the taken layer copies
    CPromptSlot m_prompt;
};
