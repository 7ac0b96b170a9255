// The five panels of the solver's operation window, top to bottom: task file, computing
// hardware, task information, calculation state and running time. They hold no calculation
// logic: the operation window fills them and connects their buttons.
#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

class CCalculationTaskFileWidget : public QWidget
{
public:
    explicit CCalculationTaskFileWidget(QWidget* parent = nullptr);

    QLabel* m_pTitle = nullptr;
    QLineEdit* m_pTaskPathEdit = nullptr;
    QToolButton* m_pReadFileButton = nullptr;
};

class CCalculationHardwareWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCalculationHardwareWidget(QWidget* parent = nullptr);

    QComboBox* m_pArchitectureBox = nullptr;
    QComboBox* m_pModeBox = nullptr;
    QWidget* m_pProcessorRow = nullptr;
    QComboBox* m_pProcessorBox = nullptr;
    QSpinBox* m_pCoreSpinBox = nullptr;
    QWidget* m_pGraphicsRow = nullptr;
    QComboBox* m_pGraphicsBox = nullptr;

public slots:
    void HandleComputeArchitectureChanged();
};

class CCalculationTaskInformationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCalculationTaskInformationWidget(QWidget* parent = nullptr);

    // Stores the operation window's task table and adds it, hidden, below the line.
    void SetContentTable(QTableWidget* table);

    QLabel* m_pTitle = nullptr;
    QToolButton* m_pFoldButton = nullptr;
    QTableWidget* m_pContentTable = nullptr;
    QVBoxLayout* m_pLayout = nullptr;

public slots:
    void HandleToolButtonFoldingOperationClicked();
};

class CCalculationStateInformationWidget : public QWidget
{
public:
    explicit CCalculationStateInformationWidget(QWidget* parent = nullptr);

    // Fills the one-row state table from n titles followed by their n values, and the key map.
    void ShowStateInformation(const std::vector<std::string>& items);
    // Shows a value in the column of its key; false when the key has no column.
    bool ShowStateValue(const std::string& key, const std::string& value);
    // The no-task look; the key map is emptied, so no key of a former task finds a column, and
    // the result rows go.
    void Reset();
    // A report of the run that has no column in the state table (the final file a run wrote,
    // disks that left the calculation area, the run's statistics): one row of the result table
    // per key, in the order the keys first came, holding the key's last value, wrapped onto as
    // many lines as the value column needs. The table is shown from its first row on, exactly as
    // high as its header and rows.
    void ShowResult(const std::string& key, const std::string& value);
    // The result rows as (key, value), top to bottom.
    std::vector<std::pair<QString, QString>> Results() const;

    QLabel* m_pStateLabel = nullptr;
    QLabel* m_pCriterionLabel = nullptr;
    QLineEdit* m_pConvergenceEdit = nullptr;
    QPushButton* m_pModifyButton = nullptr;
    QTableWidget* m_pStateTable = nullptr;
    QTableWidget* m_pResultTable = nullptr;
    std::map<std::string, int> m_keyColumns;
    std::map<std::string, int> m_resultRows;

private:
    // Every result row as high as its value's lines at the value column's width, the table as
    // high as its header and rows.
    void FitResultRows();
};

class CElapsedTimeInformationWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CElapsedTimeInformationWidget(QWidget* parent = nullptr);

    static QString ElapsedText(qint64 seconds);
    void Reset();

    QLabel* m_pStartTimeLabel = nullptr;
    QLabel* m_pElapsedLabel = nullptr;
    qint64 m_seconds = 0;

public slots:
    void RecordCalculationElapsedTime();
};

// Fills `table` from a task report: the column count n as decimal text, n titles, then the cells
// row by row. A report whose first element is not a positive integer, or that is shorter than
// 1 + n elements, leaves an empty table.
void FillTaskInformationTable(QTableWidget* table, const std::vector<std::string>& report);

// Sizes a filled table to its texts: every column at least as wide as its bold title and its
// cells (the last takes the width left), the table's minimum width their sum, every row of the
// same height and the table exactly as high as its header and rows.
void FitTableToText(QTableWidget* table);
// The width a table needs to show every title and cell whole (frame included).
int TableWidthForText(const QTableWidget* table);
