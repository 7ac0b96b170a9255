// DeleteButtonDelegate: a "❌" push button inside the cell, shrunk by 4 pixels.
#include "DeleteButtonDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// Draws each cell as a push button in the application style, without reading the cell's model
// data; it is only a picture and handles no click itself.
DeleteButtonDelegate::DeleteButtonDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void DeleteButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    QStyleOptionButton button;
    // A cell of 100 by 30 gives a button of 92 by 22.
    button.rect = option.rect.adjusted(4, 4, -4, -4);
    button.text = QStringLiteral("❌");
    button.state = QStyle::State_Enabled;
    if (option.state & QStyle::State_Selected)
        button.state |= QStyle::State_Selected;
    QApplication::style()->drawControl(QStyle::CE_PushButton, &button, painter);
}
