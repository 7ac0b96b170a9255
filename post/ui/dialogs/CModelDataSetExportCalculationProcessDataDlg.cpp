// CModelDataSetExportCalculationProcessDataDlg: filling the form, the quantity rows, the checks
// of "导出" and reading the choice back as frames.
#include "CModelDataSetExportCalculationProcessDataDlg.h"
#include "SaveFileNames.h"

#include "CQtPrompt.h"
#include "IPrompt.h"
#include "Ui_CModelDataSetExportCalculationProcessDataDlg.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Row 0 of the list is "全选", so quantity q sits in row q + 1. The handlers, ShowQuantities and
// ReadValues all convert with this offset, and a change to the row order must keep them and the
// two bond rows in step.
constexpr int kSelectAllRow = 0;
constexpr int kBondPositionRow = 5; // quantity 4, "粘结位置"
constexpr int kBondForceRow = 6;    // quantity 5, "粘结力"

// A whole count for a QSpinBox maximum: truncated, at least 1, at most INT_MAX.
int IntervalMaximum(double span, double perFrame)
{
    // The negated test also catches NaN, and the finite test a quotient that overflows. In these
    // cases the interval field is left with 1 as its only value.
    if (!(perFrame > 0) || !std::isfinite(span / perFrame))
        return 1;
    // The tolerance keeps a quotient such as 0.0025 / 2.5e-5 = 99.999... at 100.
    const double frames = std::floor(span / perFrame + 1e-9);
    // Clamping comes before the cast because converting a double outside the int range is
    // undefined. A span shorter than one frame, with quotient 0.4, gives 0 after floor and is
    // raised to 1.
    return static_cast<int>(std::clamp(frames, 1.0, static_cast<double>(INT_MAX)));
}
// The whole number a step or frame field holds, kept inside the 64-bit range.
std::int64_t WholeNumber(double value)
{
    // INT64_MAX itself is not a double and would round up to 2^63, which llround cannot return as
    // a 64-bit number.
    constexpr double kLargest = 9223372036854774784.0; // the largest double below 2^63
    if (!(value == value))
        return 0;
    // llround takes halves away from zero, so 2.5 becomes 3.
    return std::llround(std::clamp(value, -kLargest, kLargest));
}
} // namespace

const char* const CModelDataSetExportCalculationProcessDataDlg::kErrorTitle = "错误";
const char* const CModelDataSetExportCalculationProcessDataDlg::kEndTimeBeforeStartText =
    "结束时间必须大于等于起始时间！";
const char* const CModelDataSetExportCalculationProcessDataDlg::kEndStepBeforeStartText =
    "结束时间步必须大于等于起始时间步！";
const char* const CModelDataSetExportCalculationProcessDataDlg::kEndFrameBeforeStartText = "结束帧必须大于等于起始帧！";
const char* const CModelDataSetExportCalculationProcessDataDlg::kEmptyPathText = "导出路径不能为空！";
const char* const CModelDataSetExportCalculationProcessDataDlg::kOpenFileAsOutputText =
    "导出路径不能是当前打开的文件！";

// The constructor only builds and wires the form. The caller then fills the public values and
// calls ShowValues, and after "导出" is accepted calls ReadValues to get the choice back in the same
// members.
CModelDataSetExportCalculationProcessDataDlg::CModelDataSetExportCalculationProcessDataDlg(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui_CModelDataSetExportCalculationProcessDataDlg>())
{
    // Until ShowQuantities has read the caller's flags, each quantity counts as available.
    m_available.fill(true);
    m_ui->setupUi(this);
    setWindowTitle(tr("导出计算过程数据设置"));
    setMaximumSize(600, 600);
    m_ui->listWidgetFieldOutput->setMinimumHeight(200);

    m_fusionStyle = QStyleFactory::create(QStringLiteral("Fusion"));
    if (m_fusionStyle)
    {
        // QWidget::setStyle does not take ownership, so the dialog becomes the parent of the one
        // style the nine fields share.
        m_fusionStyle->setParent(this);
        QAbstractSpinBox* const fields[] = {
            m_ui->doubleSpinBoxStartTime, m_ui->doubleSpinBoxEndTime, m_ui->spinBoxTimeInterval,
            m_ui->spinBoxStartTimeStep,   m_ui->spinBoxEndTimeStep,   m_ui->spinBoxTimeStepInterval,
            m_ui->spinBoxStartFrame,      m_ui->spinBoxEndFrame,      m_ui->spinBoxFrameInterval};
        for (QAbstractSpinBox* field : fields)
            field->setStyle(m_fusionStyle);
    }
    // The path cannot be typed: the field changes only through ShowValues and the file chooser.
    m_ui->lineEditFilePath->setEnabled(false);
    // This default reaches the path field only when ShowValues runs, so a caller may replace it
    // before that.
    m_outputPath = (QDir::currentPath() + QStringLiteral("/Output.VXFP2")).toStdString();

    connect(m_ui->toolButtonSelectFilePath, &QToolButton::clicked, this,
            [this] { HandleToolButtonSelectFilePathClicked(); });
    connect(m_ui->listWidgetFieldOutput, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { HandleListWidgetFieldOutputItemChanged(item); });
    connect(m_ui->pushButtonOK, &QPushButton::clicked, this, [this] { HandlePushButtonOKClicked(); });
    connect(m_ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The combo index is used directly as the page index, so the entries, the stacked pages and
    // the cases 0 (time), 1 (step) and 2 (frame) in HandlePushButtonOKClicked and ReadValues must
    // keep one order.
    connect(m_ui->comboBoxExportSpanType, &QComboBox::currentIndexChanged, m_ui->stackedWidget,
            &QStackedWidget::setCurrentIndex);
}

// Defined here, where the form and CQtPrompt are complete types, as the deletion through the
// unique_ptr members requires.
CModelDataSetExportCalculationProcessDataDlg::~CModelDataSetExportCalculationProcessDataDlg() = default;

// Only the pointer is kept, so the prompt must outlive its use by the dialog. Null makes Prompt()
// fall back to the dialog's own.
void CModelDataSetExportCalculationProcessDataDlg::SetPrompt(IPrompt* prompt) { m_prompt = prompt; }

IPrompt& CModelDataSetExportCalculationProcessDataDlg::Prompt()
{
    if (m_prompt)
        return *m_prompt;
    // The dialog's own prompt is created at the first request and then reused, so none is built
    // when the caller has set one.
    if (!m_ownPrompt)
        m_ownPrompt = std::make_unique<CQtPrompt>(this);
    return *m_ownPrompt;
}

// Counts the decimals needed to show a value to six significant digits. For 0.0025 the exponent is
// -3, so 8 decimals are printed as 0.00250000, and dropping the zeros leaves 4.
int CModelDataSetExportCalculationProcessDataDlg::GetDecimalPlaces(double value)
{
    if (value == 0 || !std::isfinite(value))
        return 0;
    // Six significant digits in fixed notation: 5 - exponent decimals, then drop the trailing
    // zeros. The cap keeps the spin boxes' decimals sane for absurdly small intervals.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // From 1e6 upwards 5 - exponent is negative and is raised to 0; the text then has no decimal
    // point and the result is 0.
    const int decimals = std::clamp(5 - exponent, 0, 20);
    char text[400]; // room for any double in fixed notation
    std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(value));
    const char* point = std::strchr(text, '.');
    if (!point)
        return 0;
    int count = static_cast<int>(std::strlen(point + 1));
    // point[0] is the decimal point, so point[count] is the last digit still counted.
    while (count > 0 && point[count] == '0')
        --count;
    return count;
}

void CModelDataSetExportCalculationProcessDataDlg::ShowValues()
{
    // ReadValues overwrites m_startTime and m_startTimeStep with the user's choice, so the first
    // frame's values are saved here as the origin for converting to frames. Before another
    // ShowValues the caller must put the file's own values back.
    m_firstFrameTime = m_startTime;
    m_firstFrameStep = m_startTimeStep;
    ShowTimePage();
    ShowStepPage();
    ShowFramePage();
    m_ui->lineEditFilePath->setText(QString::fromStdString(m_outputPath));
    ShowQuantities();
}

void CModelDataSetExportCalculationProcessDataDlg::ShowTimePage()
{
    Ui_CModelDataSetExportCalculationProcessDataDlg& ui = *m_ui;
    // The time fields get as many decimals as the save interval needs: an interval of 0.0025 gives
    // 4. The small rounding this causes is taken up by FrameOf, which goes to the nearest frame.
    const int decimals = GetDecimalPlaces(m_saveDataTimeInterval);
    ui.LabelSaveDataTimeInterval->setText(QString::number(m_saveDataTimeInterval, 'g', 6));
    ui.LabelMinTime->setText(QString::number(m_startTime, 'g', 6));
    ui.LabelMaxTime->setText(QString::number(m_endTime, 'g', 6));
    for (QDoubleSpinBox* field : {ui.doubleSpinBoxStartTime, ui.doubleSpinBoxEndTime})
    {
        // The decimals are set before the range and the value, because QDoubleSpinBox rounds both
        // to its current decimals.
        field->setDecimals(decimals);
        field->setRange(m_startTime, m_endTime);
        field->setSingleStep(m_saveDataTimeInterval);
    }
    ui.doubleSpinBoxStartTime->setValue(m_startTime);
    ui.doubleSpinBoxEndTime->setValue(m_endTime);

    ui.spinBoxTimeInterval->setMinimum(1);
    ui.spinBoxTimeInterval->setValue(1);
    const double span = m_endTime - m_startTime;
    // With a single frame, or equal first and last times, there is nothing to choose. The fields
    // are disabled but keep their values, and ReadValues still reads them.
    const bool enabled = span >= 1e-9;
    ui.spinBoxTimeInterval->setMaximum(enabled ? IntervalMaximum(span, m_saveDataTimeInterval) : 1);
    for (QWidget* field :
         {static_cast<QWidget*>(ui.spinBoxTimeInterval), static_cast<QWidget*>(ui.doubleSpinBoxStartTime),
          static_cast<QWidget*>(ui.doubleSpinBoxEndTime)})
        field->setEnabled(enabled);
}

void CModelDataSetExportCalculationProcessDataDlg::ShowStepPage()
{
    Ui_CModelDataSetExportCalculationProcessDataDlg& ui = *m_ui;
    const double first = static_cast<double>(m_startTimeStep);
    const double last = static_cast<double>(m_endTimeStep);
    // A fractional number of steps per frame is cut to a whole arrow step: 2.7 gives 2, and 0.4 is
    // raised to 1 so that the arrows still move the field.
    const double singleStep = std::max(1.0, std::trunc(m_stepsPerSavedFrame));
    // The step fields are double spin boxes because a step count may exceed the int range of
    // QSpinBox.
    for (QDoubleSpinBox* field : {ui.spinBoxStartTimeStep, ui.spinBoxEndTimeStep})
    {
        field->setRange(first, last);
        field->setSingleStep(std::isfinite(singleStep) ? singleStep : 1.0);
    }
    ui.spinBoxStartTimeStep->setValue(first);
    ui.spinBoxEndTimeStep->setValue(last);

    ui.spinBoxTimeStepInterval->setMinimum(1);
    ui.spinBoxTimeStepInterval->setValue(1);
    const double span = last - first;
    // A span of exactly one saved frame still enables the page. A NaN step count fails the first
    // comparison and disables it.
    const bool enabled = m_stepsPerSavedFrame > 0 && !(m_stepsPerSavedFrame > span);
    ui.spinBoxTimeStepInterval->setMaximum(enabled ? IntervalMaximum(span, m_stepsPerSavedFrame) : 1);
    for (QWidget* field :
         {static_cast<QWidget*>(ui.spinBoxTimeStepInterval), static_cast<QWidget*>(ui.spinBoxStartTimeStep),
          static_cast<QWidget*>(ui.spinBoxEndTimeStep)})
        field->setEnabled(enabled);

    ui.labelSaveTimeStepInterval->setText(QString::number(m_stepsPerSavedFrame, 'g', 6));
    ui.LabelMinTimeStep->setText(QString::number(m_startTimeStep));
    ui.LabelMaxTimeStep->setText(QString::number(m_endTimeStep));
}

void CModelDataSetExportCalculationProcessDataDlg::ShowFramePage()
{
    Ui_CModelDataSetExportCalculationProcessDataDlg& ui = *m_ui;
    // A negative last index is treated as 0, so the range stays valid and holds just frame 0.
    const double last = static_cast<double>(std::max<std::int64_t>(m_lastFrameIndex, 0));
    for (QDoubleSpinBox* field : {ui.spinBoxStartFrame, ui.spinBoxEndFrame})
    {
        field->setRange(0, last);
        field->setSingleStep(1);
    }
    ui.spinBoxStartFrame->setValue(0);
    ui.spinBoxEndFrame->setValue(last);
    // The interval counts frames and goes up to the last index: 100 for frames 0 to 100, and 1
    // when there is only frame 0.
    ui.spinBoxFrameInterval->setRange(1, static_cast<int>(std::clamp(last, 1.0, static_cast<double>(INT_MAX))));
    ui.spinBoxFrameInterval->setValue(1);
    ui.spinBoxFrameInterval->setSingleStep(1);
    ui.LabelMaxFrame->setText(QString::number(m_lastFrameIndex));
}

void CModelDataSetExportCalculationProcessDataDlg::ShowQuantities()
{
    QListWidget* list = m_ui->listWidgetFieldOutput;
    // On input m_fieldOutputList holds one flag per quantity, with 1 meaning present in the file.
    // Quantities beyond the end of a shorter list count as unavailable.
    for (int i = 0; i < kQuantityCount; ++i)
        m_available[i] = i < static_cast<int>(m_fieldOutputList.size()) && m_fieldOutputList[i] == 1;
    for (int i = 0; i < kQuantityCount; ++i)
    {
        QListWidgetItem* item = list->item(i + 1);
        {
            // Both the flags and the check state emit itemChanged. The blocker holds these back so
            // that the handler runs once, by the call below, when the row is complete.
            const QSignalBlocker block(list);
            if (m_available[i])
            {
                item->setFlags(item->flags() | Qt::ItemIsEnabled);
                item->setCheckState(Qt::Checked);
            }
            else
            {
                item->setCheckState(Qt::Unchecked);
                item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            }
        }
        // As if the user had changed the row: the bond rows stay coupled and "全选" follows.
        HandleListWidgetFieldOutputItemChanged(item);
    }
}

// Keeps the list consistent after one row has changed: "全选" is copied to all the quantities, while
// a quantity first updates its bond partner and then the state of "全选".
void CModelDataSetExportCalculationProcessDataDlg::HandleListWidgetFieldOutputItemChanged(QListWidgetItem* item)
{
    QListWidget* list = m_ui->listWidgetFieldOutput;
    const int row = list->row(item);
    // QListWidget::row gives -1 for an item that is not in the list.
    if (row < 0)
        return;
    // The check states set below would emit itemChanged and call this handler again for each row.
    const QSignalBlocker block(list);
    if (row == kSelectAllRow)
    {
        // A partial state is only ever shown, never copied: it reads as checked.
        Qt::CheckState state = item->checkState();
        // Copying a partial state would make the quantity rows partial too, and ReadValues, which
        // looks for Checked, would then skip them.
        if (state == Qt::PartiallyChecked)
        {
            state = Qt::Checked;
            item->setCheckState(state);
        }
        // Disabled rows get the state as well; m_available keeps them out of what ReadValues
        // returns.
        for (int r = 1; r <= kQuantityCount; ++r)
            list->item(r)->setCheckState(state);
        return;
    }
    // Bond forces are never exported without bond positions.
    if (row == kBondPositionRow && item->checkState() == Qt::Unchecked)
        list->item(kBondForceRow)->setCheckState(Qt::Unchecked);
    else if (row == kBondForceRow && item->checkState() == Qt::Checked)
        list->item(kBondPositionRow)->setCheckState(Qt::Checked);

    // Counted after the bond coupling, since that may have changed a second row. Unavailable rows
    // are left out, so with one quantity missing from the file the count stays below
    // kQuantityCount and "全选" is shown as partial.
    int checked = 0;
    for (int r = 1; r <= kQuantityCount; ++r)
        if (m_available[r - 1] && list->item(r)->checkState() == Qt::Checked)
            ++checked;
    list->item(kSelectAllRow)
        ->setCheckState(checked == 0                ? Qt::Unchecked
                        : checked == kQuantityCount ? Qt::Checked
                                                    : Qt::PartiallyChecked);
}

// Only the page on show is checked, and the first failed test gives the message. After a message
// the dialog stays open with its entries kept; otherwise accept() closes it, and the caller reads
// the values.
void CModelDataSetExportCalculationProcessDataDlg::HandlePushButtonOKClicked()
{
    const Ui_CModelDataSetExportCalculationProcessDataDlg& ui = *m_ui;
    const char* message = nullptr;
    switch (ui.comboBoxExportSpanType->currentIndex())
    {
    case 0:
        // Equal start and end pass, which selects a single frame.
        if (ui.doubleSpinBoxStartTime->value() > ui.doubleSpinBoxEndTime->value())
            message = kEndTimeBeforeStartText;
        break;
    case 1:
        if (ui.spinBoxStartTimeStep->value() > ui.spinBoxEndTimeStep->value())
            message = kEndStepBeforeStartText;
        break;
    case 2:
        if (ui.spinBoxStartFrame->value() > ui.spinBoxEndFrame->value())
            message = kEndFrameBeforeStartText;
        break;
    default: break;
    }
    if (!message && ui.lineEditFilePath->text().isEmpty())
        message = kEmptyPathText;
    if (!message && IsOpenFile(ui.lineEditFilePath->text()))
        message = kOpenFileAsOutputText;
    if (message)
    {
        Prompt().Critical(kErrorTitle, message);
        return;
    }
    accept();
}

// Compares the resolved files rather than the texts, so a path through a link or ".." is still
// recognised as the open file.
bool CModelDataSetExportCalculationProcessDataDlg::IsOpenFile(const QString& path) const
{
    if (m_openFilePath.empty())
        return false;
    // Canonical paths see through links and "..": an output that does not exist yet cannot be
    // the open file.
    const QString output = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. Without the test for empty, a new
    // output would equal an open file that has since been removed from the disk.
    return !output.isEmpty() && output == QFileInfo(QString::fromStdString(m_openFilePath)).canonicalFilePath();
}

void CModelDataSetExportCalculationProcessDataDlg::HandleToolButtonSelectFilePathClicked()
{
    // The chooser starts at the path the caller handed in, not at the field's current text.
    const std::string chosen = AskSaveFileName(Prompt(), tr("导出计算过程文件").toStdString(), m_outputPath,
                                                        tr("计算过程文件(*.VXFP2)").toStdString());
    // An empty answer means no file was chosen, and the field keeps its path. m_outputPath changes
    // only in ReadValues, so a second click starts from the same place.
    if (!chosen.empty())
        m_ui->lineEditFilePath->setText(QString::fromStdString(chosen));
}

// Turns a distance from the first frame, measured in frames, into the nearest saved frame within 0
// and the last index. With last = 100, 2.04 gives 2, -0.3 gives 0 and 100.3 gives 100.
std::int64_t CModelDataSetExportCalculationProcessDataDlg::FrameOf(double framesFromFirst) const
{
    const std::int64_t last = std::max<std::int64_t>(m_lastFrameIndex, 0);
    if (!(framesFromFirst > 0)) // also NaN
        return 0;
    // Tested before rounding, so a huge or infinite quotient never reaches llround, whose result
    // would not be defined for it.
    if (framesFromFirst >= static_cast<double>(last))
        return last;
    return std::min<std::int64_t>(std::llround(framesFromFirst), last);
}

// Reads the form back into the members the caller filled. Whichever page is on show, the span ends
// up as m_startFrame, m_endFrame and m_exportInterval. It relies on the origin saved by
// ShowValues, which must have run before.
void CModelDataSetExportCalculationProcessDataDlg::ReadValues()
{
    const Ui_CModelDataSetExportCalculationProcessDataDlg& ui = *m_ui;
    switch (ui.comboBoxExportSpanType->currentIndex())
    {
    case 0:
        m_startTime = ui.doubleSpinBoxStartTime->value();
        m_endTime = ui.doubleSpinBoxEndTime->value();
        // Without a positive interval there is no quotient to form, and the export falls back to
        // frame 0.
        if (m_saveDataTimeInterval > 0)
        {
            // With a first frame at 1.0 and an interval of 0.0025, a start time of 1.005 is 0.005
            // / 0.0025 = 2 frames on, so frame 2. Rounding in FrameOf absorbs a quotient such as
            // 1.9999.
            m_startFrame = FrameOf((m_startTime - m_firstFrameTime) / m_saveDataTimeInterval);
            m_endFrame = FrameOf((m_endTime - m_firstFrameTime) / m_saveDataTimeInterval);
        }
        else
        {
            m_startFrame = m_endFrame = 0;
        }
        m_exportInterval = ui.spinBoxTimeInterval->value();
        break;
    case 1:
        m_startTimeStep = WholeNumber(ui.spinBoxStartTimeStep->value());
        m_endTimeStep = WholeNumber(ui.spinBoxEndTimeStep->value());
        // The same conversion as for times, with steps: a first step of 1000, 500 steps per frame
        // and a chosen step of 2500 give frame 3.
        if (m_stepsPerSavedFrame > 0)
        {
            // Differences in double: two 64-bit steps far apart may not subtract in 64 bits.
            const double first = static_cast<double>(m_firstFrameStep);
            m_startFrame = FrameOf((static_cast<double>(m_startTimeStep) - first) / m_stepsPerSavedFrame);
            m_endFrame = FrameOf((static_cast<double>(m_endTimeStep) - first) / m_stepsPerSavedFrame);
        }
        else
        {
            m_startFrame = m_endFrame = 0;
        }
        m_exportInterval = ui.spinBoxTimeStepInterval->value();
        break;
    case 2:
        // The fields hold frame numbers already, limited by the range set in ShowFramePage. The
        // time and step members keep the values they had.
        m_startFrame = WholeNumber(ui.spinBoxStartFrame->value());
        m_endFrame = WholeNumber(ui.spinBoxEndFrame->value());
        m_exportInterval = ui.spinBoxFrameInterval->value();
        break;
    default: break;
    }
    m_particleOutputChoice = ui.comboBoxParticleSelect->currentIndex();
    m_fixedLineOutputChoice = ui.comboBoxFixedLineSelect->currentIndex();
    m_movableLineOutputChoice = ui.comboBoxMovableLineSelect->currentIndex();
    m_outputPath = ui.lineEditFilePath->text().toStdString();

    // The list changes its meaning here: the caller's flags are replaced by the numbers of the
    // chosen quantities in ascending order, so flags 1, 0, 1 with both rows still checked become
    // 0, 2. Flags must be filled in again before another ShowValues.
    std::vector<int> chosen;
    for (int r = 1; r <= kQuantityCount; ++r)
        if (m_available[r - 1] && ui.listWidgetFieldOutput->item(r)->checkState() == Qt::Checked)
            chosen.push_back(r - 1);
    m_fieldOutputList = std::move(chosen);
}
