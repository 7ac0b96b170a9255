// CModelDataSetExportCalculationProcessDataDlg: the choice of what a subset export of the open
// calculation-process file writes: a range of frames (by time, time step or frame number),
// every n-th frame of it, which disks, fixed lines and movable lines, which optional per-frame
// quantities, and the output path.
//
// The caller fills the "in" members with the facts of the open file, calls ShowValues, runs
// exec() and, when accepted, calls ReadValues and reads the "out" members. The dialog checks
// its own input before it closes ("导出") and reports in critical boxes titled "错误" through the
// prompt; the file chooser goes through the prompt as well.
//
// Frames count from the file's first frame: a time t lands on frame
// round((t - first time) / save interval), a step s on round((s - first step) / steps per
// saved frame), halves away from zero, clamped to [0, last frame index].
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CQtPrompt;
class IPrompt;
class QListWidgetItem;
class QStyle;
class Ui_CModelDataSetExportCalculationProcessDataDlg;

class CModelDataSetExportCalculationProcessDataDlg : public QDialog
{
    Q_OBJECT

public:
    // The optional per-frame quantities, by index (rows 1 to 14 of the list).
    static constexpr int kQuantityCount = 14;

    explicit CModelDataSetExportCalculationProcessDataDlg(QWidget* parent = nullptr);
    ~CModelDataSetExportCalculationProcessDataDlg() override;

    // Members to form. Time fields get the decimals the save interval needs; the quantity rows
    // are checked where the availability flag is 1 and unchecked and disabled elsewhere (a
    // flag list shorter than 14 counts the missing flags as 0).
    void ShowValues();
    // Form to members: the chosen range as frames (and as times or steps in those modes), the
    // export interval, the element choices, the output path and the chosen quantity indices.
    void ReadValues();

    // The number of decimals that shows `value` in fixed notation at six significant digits
    // (0.01 -> 2, 1 -> 0, 1e-5 -> 5, 2.5e-5 -> 6); 0 for zero or a value that is not finite.
    static int GetDecimalPlaces(double value);

    // Message boxes and the file chooser go through this prompt (not owned). Null restores the
    // dialog's own Qt prompt, parented to the dialog.
    void SetPrompt(IPrompt* prompt);
    IPrompt& Prompt();

    const Ui_CModelDataSetExportCalculationProcessDataDlg& Form() const { return *m_ui; }

    // Out: element choices, 0 "全部", 1 "当前被选", 2 "无".
    int m_particleOutputChoice = 0;
    int m_fixedLineOutputChoice = 0;
    int m_movableLineOutputChoice = 0;
    // In: seconds between two saved frames, and that interval in time steps.
    double m_saveDataTimeInterval = 0;
    double m_stepsPerSavedFrame = 0;
    // Out: every n-th saved frame of the range, at least 1.
    int m_exportInterval = 1;
    // In: time and step of the first and the last frame. Out: the chosen times (time range)
    // or steps (step range).
    double m_startTime = 0;
    double m_endTime = 0;
    std::int64_t m_startTimeStep = 0;
    std::int64_t m_endTimeStep = 0;
    // In: index of the last frame (frames count from 0).
    std::int64_t m_lastFrameIndex = 0;
    // Out: the chosen range as frame indices, in every range mode.
    std::int64_t m_startFrame = 0;
    std::int64_t m_endFrame = 0;
    // In: one availability flag per quantity (1 = the file holds it). Out: the chosen
    // quantity indices, ascending.
    std::vector<int> m_fieldOutputList;
    // In: the proposed output path, where the file chooser starts. Out: the chosen path. UTF-8.
    std::string m_outputPath;
    // In: the open file, which "导出" refuses as output. UTF-8; empty when none.
    std::string m_openFilePath;

    static const char* const kErrorTitle;
    static const char* const kEndTimeBeforeStartText;
    static const char* const kEndStepBeforeStartText;
    static const char* const kEndFrameBeforeStartText;
    static const char* const kEmptyPathText;
    static const char* const kOpenFileAsOutputText;

private:
    void HandleToolButtonSelectFilePathClicked();
    void HandleListWidgetFieldOutputItemChanged(QListWidgetItem* item);
    void HandlePushButtonOKClicked();

    void ShowTimePage();
    void ShowStepPage();
    void ShowFramePage();
    void ShowQuantities();
    std::int64_t FrameOf(double framesFromFirst) const;
    bool IsOpenFile(const QString& path) const;

    std::unique_ptr<Ui_CModelDataSetExportCalculationProcessDataDlg> m_ui;
    QStyle* m_fusionStyle = nullptr;
    std::unique_ptr<CQtPrompt> m_ownPrompt;
    IPrompt* m_prompt = nullptr;
    // The file's first frame as ShowValues found it, the origin of the frame numbers.
    double m_firstFrameTime = 0;
    std::int64_t m_firstFrameStep = 0;
    std::array<bool, kQuantityCount> m_available{};
};
