// StringCellTableOps: copy, paste, row buttons, time sort and check.
#include "StringCellTableOps.h"

#include "IPrompt.h"
#include "StringCellTableModel.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace
{
// Carries out the copy, paste, row, sort and check work on a table whose cells are texts. Copy and
// paste go through the view's selection, sorted here, and paste writes cell by cell with setData.
// Sort and check ignore the view and read the model's flat cell list, row after row.
// CheckTimeTable refuses times out of order, so a mixed-up table has to pass through
// SortTimeTableRows first. StringCellKeyFilter ties the copy and paste keys of one view to these
// functions.
QModelIndexList SortedSelection(const QTableView* view)
{
    if (view == nullptr || view->selectionModel() == nullptr)
        return {};
    QModelIndexList indexes = view->selectionModel()->selectedIndexes();
    // selectedIndexes() promises no order. QModelIndex compares by row first, then column, so the
    // callers can read row by row and take first() as the top-left start.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// The pieces of a pasted line: runs of commas, tabs and blanks separate them.
QStringList SplitPieces(const QString& line)
{
    QStringList pieces;
    qsizetype start = -1;
    // Runs one step past the end: i == size() counts as a separator, which closes a piece that
    // reaches the end of the line. That test comes first, so line[i] is not read there. "1, 2"
    // gives mid(0, 1) and mid(3, 1); the blank at 2 finds no open piece and adds nothing.
    for (qsizetype i = 0; i <= line.size(); ++i)
    {
        const bool separator = i == line.size() || line[i] == QLatin1Char(',') || line[i] == QLatin1Char('\t') ||
                               line[i] == QLatin1Char(' ');
        if (!separator && start < 0)
            start = i;
        else if (separator && start >= 0)
        {
            pieces << line.mid(start, i - start);
            start = -1;
        }
    }
    return pieces;
}

void Critical(IPrompt* prompt, const QString& title, const QString& text)
{
    if (prompt != nullptr)
        prompt->Critical(title.toStdString(), text.toStdString());
}
} // namespace

void CopyTableSelection(const QTableView* view)
{
    const QModelIndexList indexes = SortedSelection(view);
    if (indexes.isEmpty())
        return;
    QString result;
    QStringList rowTexts;
    int currentRow = indexes.first().row();
    for (const QModelIndex& index : indexes)
    {
        // A change of row closes the line, so the sorted order is required. Selected cells a and b
        // in row 0 and c in row 2 give "a\tb\nc": row 1 leaves no blank line, and the last row is
        // added after the loop.
        if (index.row() != currentRow)
        {
            result += rowTexts.join(QLatin1Char('\t')) + QLatin1Char('\n');
            rowTexts.clear();
            currentRow = index.row();
        }
        rowTexts << index.data(Qt::DisplayRole).toString();
    }
    result += rowTexts.join(QLatin1Char('\t'));
    QApplication::clipboard()->setText(result);
}

void PasteTable(QTableView* view, StringCellTableModel* model)
{
    PasteText(view, model, QApplication::clipboard()->text());
}

void PasteText(QTableView* view, StringCellTableModel* model, const QString& text)
{
    if (model == nullptr)
        return;
    QString cleaned = text;
    // SplitPieces does not treat "\r" as a separator, so it would stay attached to the last piece
    // of each line.
    cleaned.remove(QLatin1Char('\r'));
    const QStringList lines = cleaned.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return;
    const QModelIndexList selected = SortedSelection(view);
    // Read once, before any write. Without a selection the target is rowCount(), one past the last
    // row, and the loop below creates it. A null view counts as no selection.
    int targetRow = selected.isEmpty() ? model->rowCount() : selected.first().row();
    const int startColumn = selected.isEmpty() ? 0 : selected.first().column();
    const int columns = model->ColumnCount();
    for (const QString& line : lines)
    {
        const QStringList pieces = SplitPieces(line);
        if (pieces.isEmpty())
            continue; // a blank or separator-only line takes no row
        for (int k = 0; k < pieces.size(); ++k)
        {
            const int column = startColumn + k;
            if (column >= columns)
                break;
            while (targetRow >= model->rowCount())
                model->AppendEmptyRow();
            const QString& piece = pieces.at(k);
            // The refused piece still uses up its column: "abc 5" pasted at column 0, where
            // numbers are required, leaves that cell as it was and puts 5 in column 1. The row has
            // been appended by then, so it stays even if no piece is accepted.
            if (model->PasteNeedsNumber(column) && !CellNumber(piece).has_value())
                continue;
            model->setData(model->index(targetRow, column), piece, Qt::EditRole);
        }
        ++targetRow;
    }
    if (view != nullptr)
        view->viewport()->update();
}

void AddTableRow(StringCellTableModel* model)
{
    if (model != nullptr)
        model->AppendEmptyRow();
}

void RemoveTableRow(const QTableView* view, StringCellTableModel* model)
{
    if (model == nullptr || model->rowCount() == 0)
        return;
    int row = model->rowCount() - 1;
    if (view != nullptr && view->selectionModel() != nullptr)
    {
        // selectedRows() lists only rows selected in every column, so single selected cells do not
        // change the choice of the last row.
        const QModelIndexList rows = view->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            row = rows.first().row();
    }
    model->RemoveRowAt(row);
}

void SortTimeTableRows(StringCellTableModel* model)
{
    if (model == nullptr || model->Cells().isEmpty())
        return;
    struct Row
    {
        // The number serves only for comparing. Both texts are carried along and written back
        // unchanged, so "1.50" does not become "1.5".
        double time;
        QString timeText;
        QString valueText;
    };
    std::vector<Row> timed;
    std::vector<Row> untimed;
    const QStringList& cells = model->Cells();
    // Row i is the pair at 2i and 2i + 1; the bound keeps both reads inside the list. A row with
    // two blank cells joins neither vector and so disappears from the table.
    for (qsizetype i = 0; 2 * i + 1 < cells.size(); ++i)
    {
        const QString& time = cells.at(2 * i);
        const QString& value = cells.at(2 * i + 1);
        if (const std::optional<double> t = CellNumber(time))
            timed.push_back({*t, time, value});
        else if (!time.trimmed().isEmpty() || !value.trimmed().isEmpty())
            untimed.push_back({0.0, time, value}); // kept after the sorted rows, never dropped
    }
    std::stable_sort(timed.begin(), timed.end(), [](const Row& a, const Row& b) { return a.time < b.time; });
    QStringList sorted;
    sorted.reserve(static_cast<qsizetype>(2 * (timed.size() + untimed.size())));
    for (const std::vector<Row>* part : {&timed, &untimed})
        for (const Row& row : *part)
            sorted << row.timeText << row.valueText;
    // `cells` refers to the model's own list, so the result is built apart and handed over only
    // after all reading is done.
    model->ResetCells(sorted);
}

bool CheckTimeTable(IPrompt* prompt, const StringCellTableModel& model)
{
    const QStringList& cells = model.Cells();
    const int columns = model.ColumnCount();
    const int rows = model.rowCount();
    // Widened before the multiplication, so the product is not computed in int. Cell i lies in row
    // i / columns and column i % columns: with two columns, i = 5 is reported as row 3, column 2.
    const qsizetype count = static_cast<qsizetype>(rows) * columns;
    auto cellText = [](qsizetype row, qsizetype column, const char* what) {
        return QStringLiteral("第") + QString::number(row + 1) + QStringLiteral("行") + QString::number(column + 1) +
               QStringLiteral("列") + QString::fromUtf8(what);
    };
    auto blank = [](const QString& text) {
        return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
    };
    // Blanks get a full pass of their own, so a blank cell in the last row is reported before an
    // invalid number in the first. An empty text is blank too, as all_of is true for an empty
    // range.
    for (qsizetype i = 0; i < count; ++i)
        if (blank(cells.at(i)))
        {
            Critical(prompt, QStringLiteral("错误"), cellText(i / columns, i % columns, "值为空"));
            return false;
        }
    // Every cell must hold a finite number; the times are kept for the order checks.
    std::vector<double> times(static_cast<std::size_t>(rows));
    for (qsizetype i = 0; i < count; ++i)
    {
        const std::optional<double> value = CellNumber(cells.at(i));
        if (!value)
        {
            Critical(prompt, QStringLiteral("错误"), cellText(i / columns, i % columns, "值无效"));
            return false;
        }
        if (i % columns == 0)
            times[static_cast<std::size_t>(i / columns)] = *value;
    }
    // Lies below every time that passes the negative test and far from 0, so the first row cannot
    // fail the order or equality test.
    double previous = -1.0;
    for (int j = 0; j < rows; ++j)
    {
        const double time = times[static_cast<std::size_t>(j)];
        // Tested before the order: times 1, -2 are reported as negative, not as unsorted.
        if (time < 0.0)
        {
            Critical(prompt, QStringLiteral("错误"),
                     QStringLiteral("第") + QString::number(j + 1) + QStringLiteral("行时间小于0"));
            return false;
        }
        if (previous > time)
        {
            Critical(prompt, QStringLiteral("错误"), QStringLiteral("请按时间进行排序"));
            return false;
        }
        // Times closer than 1e-10 count as equal. Here j is at least 1, so counted from one, j is
        // the previous row and j + 1 this one: j = 2 names rows 2 and 3.
        if (std::abs(time - previous) < 1e-10)
        {
            Critical(prompt, QStringLiteral("提示"), QStringLiteral(" %1 行时间与%2 行时间相等").arg(j).arg(j + 1));
            return false;
        }
        previous = time;
    }
    return true;
}

StringCellKeyFilter::StringCellKeyFilter(QTableView* view, StringCellTableModel* model)
    : QObject(view), m_view(view), m_model(model)
{
    if (m_view != nullptr)
        m_view->installEventFilter(this);
}

bool StringCellKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy))
        {
            CopyTableSelection(m_view);
            // Returning true ends the event here. The view's own key handling would otherwise
            // answer Copy with the text of the current cell alone.
            return true;
        }
        if (key->matches(QKeySequence::Paste))
        {
            PasteTable(m_view, m_model);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
