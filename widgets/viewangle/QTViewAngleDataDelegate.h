// QTViewAngleDataDelegate: paints the view-angle table and frames an empty cell in red.
#pragma once

#include <QStyledItemDelegate>

class QTViewAngleDataDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit QTViewAngleDataDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Number editors for the three number columns (the table has no editable cell).
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Whether the cell gets the red frame: outside column 0 with a blank display text.
    static bool NeedsErrorFrame(const QModelIndex& index);
};
