// StringCellDelegate: the line-edit delegate of the string-cell tables.
//
// Each column's editor is a QLineEdit with the column's validator (a QDoubleValidator in the C
// locale, owned by the editor) or none; every cell is painted with PaintEmptyCellFrame, so an
// empty cell shows a red frame. The named delegates are configurations of it.
#pragma once

#include <QList>
#include <QStyledItemDelegate>

#include <optional>

class QPainter;

struct CellEditorRule
{
    bool validator = false;       // false: a plain line edit
    int decimals = -1;            // -1: the QDoubleValidator default
    std::optional<double> bottom; // none: the default (no bound)
    std::optional<double> top;
};

// After the default paint: a cell whose trimmed text is empty gets a red frame (pen 2, square
// cap, bevel join) one pixel inside its rectangle.
void PaintEmptyCellFrame(const QStyledItemDelegate* delegate, QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index);

class StringCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `columns[c]` is the editor of column c; columns beyond the list get a plain line edit.
    explicit StringCellDelegate(QList<CellEditorRule> columns, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    const QList<CellEditorRule>& Columns() const { return m_columns; }

private:
    QList<CellEditorRule> m_columns;
};

// Time tables: time >= 0 with 12 decimals, value with 12 decimals.
class QTimeVariableDelegate : public StringCellDelegate
{
    Q_OBJECT
public:
    explicit QTimeVariableDelegate(QObject* parent = nullptr);
};

// Grading table: 12 decimals, >= 0; the weight also <= 100.
class CustomRModelDelegate : public StringCellDelegate
{
    Q_OBJECT
public:
    explicit CustomRModelDelegate(QObject* parent = nullptr);
};

// Custom-parameter tables: names as typed, values through a default QDoubleValidator.
class TableViewVariablDelegate : public StringCellDelegate
{
    Q_OBJECT
public:
    explicit TableViewVariablDelegate(QObject* parent = nullptr);
};
