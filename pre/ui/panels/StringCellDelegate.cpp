// StringCellDelegate: per-column validated line edits and the empty-cell frame.
#include "StringCellDelegate.h"

#include <QDoubleValidator>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>

void PaintEmptyCellFrame(const QStyledItemDelegate*, QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index)
{
    const QString text = index.model() != nullptr ? index.data(Qt::DisplayRole).toString() : QString();
    if (!text.trimmed().isEmpty())
        return;
    painter->save();
    painter->setPen(QPen(QBrush(Qt::red), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
}

StringCellDelegate::StringCellDelegate(QList<CellEditorRule> columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(std::move(columns))
{
}

QWidget* StringCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    const int column = index.column();
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).validator)
        return editor;
    const CellEditorRule& rule = m_columns.at(column);
    auto* validator = new QDoubleValidator(editor);
    // Cells are read in the C locale, so they are typed in it too.
    validator->setLocale(QLocale::c());
    if (rule.decimals >= 0)
        validator->setDecimals(rule.decimals);
    if (rule.bottom)
        validator->setBottom(*rule.bottom);
    if (rule.top)
        validator->setTop(*rule.top);
    editor->setValidator(validator);
    return editor;
}

void StringCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    PaintEmptyCellFrame(this, painter, option, index);
}

namespace
{
CellEditorRule Decimal(int decimals, std::optional<double> bottom = {}, std::optional<double> top = {})
{
    return CellEditorRule{true, decimals, bottom, top};
}
} // namespace

QTimeVariableDelegate::QTimeVariableDelegate(QObject* parent)
    : StringCellDelegate({Decimal(12, 0.0), Decimal(12), CellEditorRule{}}, parent)
{
}

CustomRModelDelegate::CustomRModelDelegate(QObject* parent)
    : StringCellDelegate({Decimal(12, 0.0), Decimal(12, 0.0), Decimal(12, 0.0, 100.0)}, parent)
{
}

TableViewVariablDelegate::TableViewVariablDelegate(QObject* parent)
    : StringCellDelegate({CellEditorRule{}, CellEditorRule{true, -1, {}, {}}}, parent)
{
}
