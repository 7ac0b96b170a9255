// The operation window's status panels.
#include "CStatusPanels.h"

#include "CDoubleValidator.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QStyle>
#include <QStyleFactory>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

namespace
{
// Only the disabled state gets colours, so an enabled button keeps its normal look. The selector
// matches QPushButton, not QToolButton, which is why the read-file button carries its own copy of
// the rule.
const char* const kDisabledButtonStyle = "QPushButton:disabled { background-color: lightgray; color: darkgray; }";

// The font is copied, changed and set back, so everything but the weight stays as the label had
// it. The parent owns the label.
QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}

QFrame* SunkenLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// A bold title over a sunken line.
QVBoxLayout* TitleBlock(QWidget* title, QWidget* parent)
{
    // The block has no parent of its own: the caller must add it to a layout, which then takes it
    // over. The title should already be a child of `parent`, like the line made here.
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    block->setContentsMargins(0, 0, 0, 0);
    block->addWidget(title);
    block->addWidget(SunkenLine(parent));
    return block;
}

// An expanding gap that takes the width left in a row, which pushes the widgets before it to the
// left; `width` is just its preferred size. The layout it is added to owns it.
QSpacerItem* Spacer(int width = 40) { return new QSpacerItem(width, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); }

// The text is read as UTF-8. The item has no owner until setItem gives it to a table.
QTableWidgetItem* CentredItem(const std::string& text)
{
    auto* item = new QTableWidgetItem(QString::fromStdString(text));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// Call this before the table is measured: bold titles are wider, and FitTableToText takes its
// widths from the header's font at that moment.
void BoldHeader(QTableWidget* table)
{
    QFont font = table->horizontalHeader()->font();
    font.setWeight(QFont::Bold);
    table->horizontalHeader()->setFont(font);
}

// The width a column needs to show its bold title and every cell whole (the header's and the
// view's own size hints, which the resize-to-contents mode takes as well).
int ColumnWidthForText(const QTableWidget* table, int column)
{
    // QTableView makes sizeHintForColumn protected, while the base class has it public. The call
    // is virtual, so the table's own measurement still runs.
    const auto* view = static_cast<const QAbstractItemView*>(table);
    return std::max(table->horizontalHeader()->sectionSizeHint(column), view->sizeHintForColumn(column));
}

// A positive column count written in plain decimal digits; 0 for anything else.
int ParseColumnCount(const std::string& text)
{
    // from_chars skips no blanks and takes no plus sign, and `ptr != end` refuses trailing
    // characters: "12" gives 12, while "12 ", "+12" and "12x" give 0. A number too large for int
    // sets `ec` and gives 0 as well.
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || text.front() == '-')
        return 0;
    return value > 0 ? value : 0;
}
} // namespace

// The width at which no column is cut: the frame on both sides, the row header unless it is
// hidden, and each column's text width. It relies on size hints and isHidden, not on current
// geometry, so it also works before the window is first shown.
int TableWidthForText(const QTableWidget* table)
{
    int width = 2 * table->frameWidth();
    if (!table->verticalHeader()->isHidden())
        width += table->verticalHeader()->sizeHint().width();
    for (int column = 0; column < table->columnCount(); ++column)
        width += ColumnWidthForText(table, column);
    return width;
}

// Call this last, once the titles, the cells and the bold header are in place, since it measures
// what the table holds at that moment. It replaces the resize mode of every column, so it does not
// suit the result table, whose value column must stretch.
void FitTableToText(QTableWidget* table)
{
    QHeaderView* header = table->horizontalHeader();
    // Each column as wide as its text, the last one taking what is left: no column is shared out
    // equally and cut, and the window is never narrower than the texts.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(true);
    table->setMinimumWidth(TableWidthForText(table));
    // Every row as high as the others, the table exactly as high as its header and rows.
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHeight(row, rowHeight);
    // With a header of 24, two rows of 30 and a frame of 1 the height is 24 + 60 + 2 = 86. Nothing
    // is added for a horizontal scroll bar; the minimum width set above is what keeps one from
    // being needed.
    table->setFixedHeight(header->sizeHint().height() + table->rowCount() * rowHeight + 2 * table->frameWidth());
}

CCalculationTaskFileWidget::CCalculationTaskFileWidget(QWidget* parent) : QWidget(parent)
{
    m_pTitle = BoldLabel(QStringLiteral("计算任务文件："), this);
    m_pTaskPathEdit = new QLineEdit(this);
    // The path is shown, not typed, so a task is not changed by editing this text.
    m_pTaskPathEdit->setReadOnly(true);
    m_pReadFileButton = new QToolButton(this);
    m_pReadFileButton->setText(QStringLiteral("读取文件"));
    m_pReadFileButton->setStyleSheet(
        QStringLiteral("QToolButton:disabled { background-color: lightgray; color: darkgray; }"));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_pTitle);
    row->addWidget(m_pTaskPathEdit);
    row->addWidget(m_pReadFileButton);
}

// The CPU and GPU rows are widgets of their own, not bare layouts, so that a whole row with its
// labels can be hidden by one call. The panel starts on CPU parallel computing and disabled.
CCalculationHardwareWidget::CCalculationHardwareWidget(QWidget* parent) : QWidget(parent)
{
    auto* title = BoldLabel(QStringLiteral("计算硬件资源："), this);
    m_pArchitectureBox = new QComboBox(this);
    // The order of these entries is a contract: HandleComputeArchitectureChanged decides by index,
    // 0 for serial, 1 for CPU parallel and 2 for CPU-GPU.
    m_pArchitectureBox->addItems(
        {QStringLiteral("串行计算"), QStringLiteral("CPU并行计算"), QStringLiteral("CPU-GPU并行计算")});
    m_pModeBox = new QComboBox(this);
    m_pModeBox->addItem(QStringLiteral("本地计算"));
    auto* architectureRow = new QHBoxLayout;
    architectureRow->setSpacing(7);
    architectureRow->setContentsMargins(7, 0, 0, 0);
    architectureRow->addWidget(new QLabel(QStringLiteral("计算架构："), this));
    architectureRow->addWidget(m_pArchitectureBox);
    architectureRow->addWidget(new QLabel(QStringLiteral("计算方式："), this));
    architectureRow->addWidget(m_pModeBox);
    architectureRow->addItem(Spacer());

    m_pProcessorRow = new QWidget(this);
    m_pProcessorBox = new QComboBox(m_pProcessorRow);
    m_pCoreSpinBox = new QSpinBox(m_pProcessorRow);
    m_pCoreSpinBox->setMinimum(1);
    m_pCoreSpinBox->setSingleStep(1);
    // The factory returns null for a style it does not have; the spin box then keeps the
    // application's style.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
    {
        fusion->setParent(m_pCoreSpinBox); // a widget does not own the style it is given
        m_pCoreSpinBox->setStyle(fusion);
    }
    m_pCoreSpinBox->setMinimumWidth(60);
    auto* processorRow = new QHBoxLayout(m_pProcessorRow);
    processorRow->setSpacing(0);
    processorRow->setContentsMargins(7, 0, 0, 0);
    processorRow->addWidget(new QLabel(QStringLiteral("CPU："), m_pProcessorRow));
    processorRow->addWidget(m_pProcessorBox);
    processorRow->addWidget(new QLabel(QStringLiteral("核数："), m_pProcessorRow));
    processorRow->addWidget(m_pCoreSpinBox);
    processorRow->addItem(Spacer());

    m_pGraphicsRow = new QWidget(this);
    m_pGraphicsBox = new QComboBox(m_pGraphicsRow);
    auto* graphicsRow = new QHBoxLayout(m_pGraphicsRow);
    graphicsRow->setSpacing(0);
    graphicsRow->setContentsMargins(7, 0, 0, 0);
    graphicsRow->addWidget(new QLabel(QStringLiteral("GPU："), m_pGraphicsRow));
    graphicsRow->addWidget(m_pGraphicsBox);
    graphicsRow->addItem(Spacer());

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(7);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(TitleBlock(title, this));
    outer->addLayout(architectureRow);
    outer->addWidget(m_pProcessorRow);
    outer->addWidget(m_pGraphicsRow);

    connect(m_pArchitectureBox, &QComboBox::currentIndexChanged, this,
            &CCalculationHardwareWidget::HandleComputeArchitectureChanged);
    // Adding the entries selected index 0 before the signal was connected, so the handler is run
    // by hand once. The next line moves the index from 0 to 1, which reaches the handler through
    // the signal.
    HandleComputeArchitectureChanged();
    m_pArchitectureBox->setCurrentIndex(1);
    // Disabling the panel disables all its children, whatever their own flag says: the spin box
    // enabled by the handler can be used only once the panel itself is enabled.
    setEnabled(false);
}

// Brings the core count and the GPU row in line with the chosen architecture. An index outside the
// three entries, such as -1 for no choice, changes nothing.
void CCalculationHardwareWidget::HandleComputeArchitectureChanged()
{
    switch (m_pArchitectureBox->currentIndex())
    {
    case 0:
        // A serial run uses one core, so the count is set to 1 and locked.
        m_pCoreSpinBox->setValue(1);
        m_pCoreSpinBox->setEnabled(false);
        m_pGraphicsRow->setHidden(true);
        break;
    case 1:
    case 2:
        // Both parallel choices start from all the cores the spin box allows. The maximum is read
        // at the moment of the change, and a count picked before is overwritten.
        m_pCoreSpinBox->setValue(m_pCoreSpinBox->maximum());
        m_pCoreSpinBox->setEnabled(true);
        m_pGraphicsRow->setHidden(m_pArchitectureBox->currentIndex() == 1);
        break;
    default: break;
    }
}

CCalculationTaskInformationWidget::CCalculationTaskInformationWidget(QWidget* parent) : QWidget(parent)
{
    m_pTitle = BoldLabel(QStringLiteral("计算任务信息："), this);
    m_pTitle->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pFoldButton = new QToolButton(this);
    m_pFoldButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    // The unfold icon matches the starting state: SetContentTable hides the table it is given.
    m_pFoldButton->setIcon(QIcon(QStringLiteral(":/Unfold1.svg")));
    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_pTitle);
    header->addWidget(m_pFoldButton);
    header->addItem(Spacer());
    m_pLayout = new QVBoxLayout(this);
    m_pLayout->setSpacing(0);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->addLayout(header);
    m_pLayout->addWidget(SunkenLine(this));
    connect(m_pFoldButton, &QToolButton::clicked, this,
            &CCalculationTaskInformationWidget::HandleToolButtonFoldingOperationClicked);
}

// Puts the table under the title line, folded; the layout makes it a child of this panel. The
// table must not be null. Call this once per panel: an earlier table would stay in the layout
// while the fold button works on the latest one.
void CCalculationTaskInformationWidget::SetContentTable(QTableWidget* table)
{
    m_pContentTable = table;
    table->hide();
    m_pLayout->addWidget(table);
}

void CCalculationTaskInformationWidget::HandleToolButtonFoldingOperationClicked()
{
    if (m_pContentTable == nullptr)
        return;
    // The table's own hidden flag is the fold state, so no second flag can disagree with it.
    // isHidden is used because isVisible would also be false whenever a parent is not shown.
    if (!m_pContentTable->isHidden())
    {
        m_pFoldButton->setIcon(QIcon(QStringLiteral(":/Unfold1.svg")));
        m_pContentTable->hide();
        m_pLayout->setSizeConstraint(QLayout::SetMaximumSize);
        setFixedHeight(0);
        // Hiding the table does not by itself make the parent smaller; adjustSize brings it back
        // to the size its remaining contents ask for.
        if (parentWidget() != nullptr)
            parentWidget()->adjustSize();
    }
    else
    {
        m_pFoldButton->setIcon(QIcon(QStringLiteral(":/Fold1.svg")));
        // Folding fixed the panel's height at 0; unfolding lifts it again so the table is seen.
        setMinimumHeight(0);
        // setFixedHeight sets both the minimum and the maximum, so both must be undone;
        // QWIDGETSIZE_MAX is Qt's value for no limit.
        setMaximumHeight(QWIDGETSIZE_MAX);
        m_pContentTable->show();
    }
}

CCalculationStateInformationWidget::CCalculationStateInformationWidget(QWidget* parent) : QWidget(parent)
{
    auto* title = BoldLabel(QStringLiteral("计算状态信息："), this);
    m_pStateLabel = new QLabel(QStringLiteral("未加载计算任务"), this);
    m_pCriterionLabel = new QLabel(this);
    m_pConvergenceEdit = new QLineEdit(this);
    // setValidator does not take ownership, so the edit is made the validator's parent and deletes
    // it.
    auto* validator = new CDoubleValidator(m_pConvergenceEdit);
    validator->setBottom(0);
    validator->setTop(1e32);
    validator->setDecimals(15);
    m_pConvergenceEdit->setValidator(validator);
    m_pModifyButton = new QPushButton(QStringLiteral("修改"), this);
    m_pModifyButton->setStyleSheet(QString::fromLatin1(kDisabledButtonStyle));
    m_pStateTable = new QTableWidget(this);
    m_pStateTable->verticalHeader()->hide();
    m_pStateTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pStateTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pStateTable->horizontalHeader()->setStretchLastSection(true);
    // The value column takes the width left. A value wraps onto as many lines as it needs, its
    // row growing with it, so the counts of steps not solved as asked (up to eight clauses) are
    // all read at any window width, and a path breaks after its folders; only a piece with no
    // place to break that is wider than the column loses its middle. Every value shows whole as a
    // tool tip (Ctrl+C copies the current cell).
    m_pResultTable = new QTableWidget(0, 2, this);
    m_pResultTable->setObjectName(QStringLiteral("resultTable"));
    m_pResultTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResultTable->setHorizontalHeaderLabels({QStringLiteral("结果"), QStringLiteral("值")});
    m_pResultTable->verticalHeader()->hide();
    m_pResultTable->setTextElideMode(Qt::ElideMiddle);
    m_pResultTable->setWordWrap(true);
    m_pResultTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pResultTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A mode for a single section needs that section to exist, which the two columns given to the
    // constructor ensure.
    m_pResultTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_pResultTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    BoldHeader(m_pResultTable);
    // A wider or narrower value column changes the lines a value wraps onto. Queued: the header
    // tells of a stretched section before the view's column has its new width.
    connect(
        m_pResultTable->horizontalHeader(), &QHeaderView::sectionResized, this,
        [this](int column, int, int) {
            // The key column needs no case of its own: when its width changes, the stretched value
            // column changes too and sends its own signal. With the vertical scroll bar off, new
            // row heights do not alter the column width, so a refit does not set off another.
            if (column == 1)
                FitResultRows();
        },
        Qt::QueuedConnection);

    auto* header = new QHBoxLayout;
    header->addWidget(title);
    header->addWidget(m_pStateLabel);
    header->addStretch();
    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    block->setContentsMargins(0, 0, 0, 0);
    block->addLayout(header);
    block->addWidget(SunkenLine(this));
    auto* criterion = new QHBoxLayout;
    criterion->setSpacing(7);
    criterion->setContentsMargins(7, 0, 0, 0);
    criterion->addWidget(m_pCriterionLabel);
    criterion->addWidget(m_pConvergenceEdit);
    criterion->addWidget(m_pModifyButton);
    criterion->addStretch();
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(7);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(block);
    outer->addLayout(criterion);
    outer->addWidget(m_pStateTable);
    outer->addWidget(m_pResultTable);
    outer->addStretch();
    // Reset puts every part into its state without a task, so the constructor and a later reset
    // cannot drift apart.
    Reset();
}

// `items` holds all titles first, then all values in the same order: {"a", "b", "1", "2"} gives n
// = 2, with "1" under "a" and "2" under "b". An odd last entry is ignored. If a title occurs
// twice, later values go to its last column. This does not show the table, which Reset hides.
void CCalculationStateInformationWidget::ShowStateInformation(const std::vector<std::string>& items)
{
    m_pStateTable->setRowCount(0);
    m_pStateTable->setColumnCount(0);
    m_keyColumns.clear();
    const int n = static_cast<int>(items.size() / 2);
    m_pStateTable->setColumnCount(n);
    m_pStateTable->setRowCount(1);
    QStringList titles;
    for (int i = 0; i < n; ++i)
    {
        titles << QString::fromStdString(items[i]);
        m_keyColumns[items[i]] = i;
    }
    m_pStateTable->setHorizontalHeaderLabels(titles);
    for (int j = 0; j < n; ++j)
        m_pStateTable->setItem(0, j, CentredItem(items[n + j]));
    BoldHeader(m_pStateTable);
    FitTableToText(m_pStateTable);
}

// False means the key has no column, so the caller can put the text elsewhere, for instance in the
// result table through ShowResult.
bool CCalculationStateInformationWidget::ShowStateValue(const std::string& key, const std::string& value)
{
    const auto it = m_keyColumns.find(key);
    if (it == m_keyColumns.end())
        return false;
    // A known key without a cell still returns true: it belongs to the state table and must not be
    // taken for a result.
    QTableWidgetItem* cell = m_pStateTable->item(0, it->second);
    if (cell == nullptr)
        return true;
    cell->setText(QString::fromStdString(value));
    // A longer value widens the table (and the window); a shorter one leaves it, so the window
    // does not twitch with every step.
    const int width = TableWidthForText(m_pStateTable);
    // The width grown here lasts until ShowStateInformation measures the table anew or Reset sets
    // it to 0.
    if (width > m_pStateTable->minimumWidth())
        m_pStateTable->setMinimumWidth(width);
    return true;
}

// The key maps are emptied together with their tables. A row number left in m_resultRows would
// make ShowResult ask for a cell that no longer exists, and a key left in m_keyColumns would make
// ShowStateValue accept it without showing anything.
void CCalculationStateInformationWidget::Reset()
{
    m_pStateLabel->setText(QStringLiteral("未加载计算任务"));
    m_pCriterionLabel->hide();
    m_pConvergenceEdit->setEnabled(false);
    m_pConvergenceEdit->hide();
    m_pModifyButton->hide();
    m_pStateTable->setRowCount(0);
    m_pStateTable->setColumnCount(0);
    // The height of 0 is lifted by FitTableToText when the next task's columns are filled in.
    m_pStateTable->setFixedHeight(0);
    m_pStateTable->setMinimumWidth(0);
    m_pStateTable->hide();
    m_keyColumns.clear();
    m_pResultTable->setRowCount(0);
    m_pResultTable->setFixedHeight(0);
    m_pResultTable->hide();
    m_resultRows.clear();
}

// Keeps one row per key, in the order the keys first arrive: after "a" and "b", a second "a"
// rewrites row 0 and adds nothing.
void CCalculationStateInformationWidget::ShowResult(const std::string& key, const std::string& value)
{
    const QString text = QString::fromStdString(value);
    int row = 0;
    if (const auto it = m_resultRows.find(key); it != m_resultRows.end())
    {
        row = it->second;
    }
    else
    {
        row = m_pResultTable->rowCount();
        // The row number stays valid because rows are only appended, or all dropped by Reset.
        // Sorting the table or removing a single row would break this link.
        m_resultRows[key] = row;
        m_pResultTable->setRowCount(row + 1);
        m_pResultTable->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(key)));
        // The empty value item is made here so that the lookup below finds a cell for a new key as
        // well as for a known one.
        m_pResultTable->setItem(row, 1, new QTableWidgetItem);
        m_pResultTable->show();
    }
    QTableWidgetItem* cell = m_pResultTable->item(row, 1);
    cell->setText(text);
    cell->setToolTip(text);
    FitResultRows();
}

// Sets each row to the height its wrapped text needs at the current column width, then fixes the
// table's height to their sum. It must therefore run after every change of a value or of the value
// column's width.
void CCalculationStateInformationWidget::FitResultRows()
{
    QTableWidget* table = m_pResultTable;
    // As in ColumnWidthForText, the base class gives public access to a size hint that QTableView
    // protects.
    const auto* view = static_cast<const QAbstractItemView*>(table);
    // A row of one line is as high as the header; a wrapped one as high as its lines.
    const int lineRow = table->horizontalHeader()->height();
    int height = lineRow + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row)
    {
        // With a header of 24, a frame of 1 and row hints of 20 and 54, the rows become 24 and 54
        // high and the table 24 + 2 + 24 + 54 = 104.
        const int rowHeight = std::max(lineRow, view->sizeHintForRow(row));
        if (table->rowHeight(row) != rowHeight)
            table->setRowHeight(row, rowHeight);
        height += rowHeight;
    }
    // Without rows the height of 0 set by Reset must stay; a queued refit can still arrive after a
    // reset. The maximum height stands for the last fixed height, so an unchanged one causes no
    // new layout.
    if (table->rowCount() > 0 && table->maximumHeight() != height)
        table->setFixedHeight(height);
}

// Reads the rows back from the table, so the list holds the latest value of each key, in full even
// where the view cuts it. Both cells exist in every row because ShowResult creates them together.
std::vector<std::pair<QString, QString>> CCalculationStateInformationWidget::Results() const
{
    std::vector<std::pair<QString, QString>> rows;
    for (int r = 0; r < m_pResultTable->rowCount(); ++r)
        rows.emplace_back(m_pResultTable->item(r, 0)->text(), m_pResultTable->item(r, 1)->text());
    return rows;
}

CElapsedTimeInformationWidget::CElapsedTimeInformationWidget(QWidget* parent) : QWidget(parent)
{
    auto* title = BoldLabel(QStringLiteral("运行时间信息："), this);
    m_pStartTimeLabel = new QLabel(this);
    m_pElapsedLabel = new QLabel(this);
    auto* row = new QHBoxLayout;
    row->setSpacing(7);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("启动计算时间："), this));
    row->addWidget(m_pStartTimeLabel);
    row->addItem(Spacer(48));
    row->addWidget(new QLabel(QStringLiteral("计算耗时："), this));
    row->addWidget(m_pElapsedLabel);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(7);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(TitleBlock(title, this));
    outer->addLayout(row);
    Reset();
}

// 3725 seconds give 1 hour, 125 / 60 = 2 minutes and 5 seconds, shown as "01小时02分钟05秒". Two digits
// are a minimum width, so 100 hours and more are shown whole.
QString CElapsedTimeInformationWidget::ElapsedText(qint64 seconds)
{
    return QStringLiteral("%1小时%2分钟%3秒")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds % 3600) / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Clears the count and both texts but stops no timer: further calls of
// RecordCalculationElapsedTime would count on from 0.
void CElapsedTimeInformationWidget::Reset()
{
    m_seconds = 0;
    m_pStartTimeLabel->setText(QStringLiteral("尚未启动计算"));
    m_pElapsedLabel->setText(ElapsedText(0));
}

// The elapsed time is the number of calls, not a clock reading, so this must be called once per
// second while the calculation runs; time without calls, such as a pause, is not counted.
void CElapsedTimeInformationWidget::RecordCalculationElapsedTime()
{
    ++m_seconds;
    m_pElapsedLabel->setText(ElapsedText(m_seconds));
}

// `report` is a flat list: the column count, the titles, then the cells row by row. {"2", "A",
// "B", "1", "2", "3", "4"} gives two columns and (7 - 2 - 1) / 2 = 2 rows, and row 1, column 0 is
// entry 1 + 2 + 1 * 2 + 0 = 5, the "3". Cells of an incomplete last row are dropped.
void FillTaskInformationTable(QTableWidget* table, const std::vector<std::string>& report)
{
    table->setRowCount(0);
    table->setColumnCount(0);
    // The minimum width of an earlier report is lifted first, so a report that cannot be shown
    // does not keep the window wide.
    table->setMinimumWidth(0);
    if (report.empty())
        return;
    const int n = ParseColumnCount(report[0]);
    // An unreadable count or too few titles leaves the table empty. The size check also keeps the
    // unsigned subtraction below from wrapping around.
    if (n <= 0 || report.size() < 1 + static_cast<std::size_t>(n))
        return;
    const int rows = static_cast<int>((report.size() - n - 1) / n);
    table->setColumnCount(n);
    QStringList titles;
    for (int c = 0; c < n; ++c)
        titles << QString::fromStdString(report[1 + c]);
    table->setHorizontalHeaderLabels(titles);
    table->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < n; ++c)
            table->setItem(r, c, CentredItem(report[1 + n + static_cast<std::size_t>(r) * n + c]));
    BoldHeader(table);
    FitTableToText(table);
}
