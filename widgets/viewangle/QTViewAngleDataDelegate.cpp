// QTViewAngleDataDelegate: base painting plus a red frame around blank cells.
#include "QTViewAngleDataDelegate.h"

#include <QDoubleSpinBox>
#include <QPainter>
#include <QPen>

#include <limits>

// Lets the base delegate draw the cell and then lays a red frame over it when NeedsErrorFrame
// finds its display text blank.
QTViewAngleDataDelegate::QTViewAngleDataDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool QTViewAngleDataDelegate::NeedsErrorFrame(const QModelIndex& index)
{
    // Column 0 shows a check mark and has no display text, so without the exclusion it would be
    // framed in each row.
    return index.isValid() && index.column() != 0 && index.data(Qt::DisplayRole).toString().trimmed().isEmpty();
}

void QTViewAngleDataDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const
{
    // Base painting comes first, or the cell's background could cover the frame.
    QStyledItemDelegate::paint(painter, option, index);
    if (!NeedsErrorFrame(index))
        return;
    painter->save();
    painter->setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The 2-pixel pen is centred on the rectangle's edge; the inset of 1 keeps it inside the cell.
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
}

QWidget* QTViewAngleDataDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const
{
    if (index.column() >= 2 && index.column() <= 4)
    {
        auto* editor = new QDoubleSpinBox(parent);
        // The spin box's default range starts at 0 and would clamp negative shifts.
        editor->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        editor->setDecimals(6);
        return editor;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}
