// StringCellTableOps: what a panel does with a string-cell table: clipboard copy and paste, the
// copy/paste key filter, the row buttons, and the time table's sort and check.
//
// Paste: the clipboard text is split at newlines with every "\r" removed; a line without any
// piece (blank, or separators only) is skipped and takes no row. Pieces are split at runs of
// commas, tabs and blanks. The first line goes to the smallest selected row (and its smallest
// selected column), or to a new row after the last when nothing is selected; each further line
// to the next row. Rows are appended until the target row exists; pieces beyond the last column
// are dropped; a piece is written through setData (a column that pastes numbers only skips a
// piece that is no finite number). Nothing is reported.
#pragma once

#include <QObject>

class IPrompt;
class QTableView;
class StringCellTableModel;

// Copies the selected cells: a tab between the cells of a row, a newline between rows, none
// after the last; nothing selected leaves the clipboard alone.
void CopyTableSelection(const QTableView* view);
void PasteTable(QTableView* view, StringCellTableModel* model);
// Pastes `text` as if it came from the clipboard.
void PasteText(QTableView* view, StringCellTableModel* model, const QString& text);

void AddTableRow(StringCellTableModel* model);
// Removes the first wholly selected row, else the last row; nothing on an empty table.
void RemoveTableRow(const QTableView* view, StringCellTableModel* model);

// Sorts the rows of a two-column time table by time (ascending, equal times keep their order);
// rows whose time is no finite number follow, in their old order.
void SortTimeTableRows(StringCellTableModel* model);
// True when the time table may be saved; otherwise shows its first problem and returns false:
// "第<r>行<c>列值为空" or "第<r>行<c>列值无效" (title "错误"), "第<r>行时间小于0" ("错误"),
// "请按时间进行排序" ("错误"), " <j>行时间与<j+1>行时间相等" ("提示").
bool CheckTimeTable(IPrompt* prompt, const StringCellTableModel& model);

// The key filter: on the table view, the standard Copy and Paste key sequences run the copy and
// the paste; every other event passes.
class StringCellKeyFilter : public QObject
{
    Q_OBJECT

public:
    // Installs itself on the view; owned by the view.
    StringCellKeyFilter(QTableView* view, StringCellTableModel* model);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_view = nullptr;
    StringCellTableModel* m_model = nullptr;
};
