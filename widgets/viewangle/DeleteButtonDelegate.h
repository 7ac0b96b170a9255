// DeleteButtonDelegate: draws the delete column of the view-angle table as a push button.
#pragma once

#include <QStyledItemDelegate>

class DeleteButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DeleteButtonDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
