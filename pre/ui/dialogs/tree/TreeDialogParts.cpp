// Building blocks of the tree's dialogs.
#include "TreeDialogParts.h"

#include "NamedWidget.h"
#include "NumberFieldValidators.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

namespace TreeDialogParts
{
// Creates the named widgets and rows the tree dialogs are built from, and moves names in and out
// of their list widgets. The list helpers keep no state of their own: the QListWidget owns its
// items, and row order is the order of the returned names. MoveSelectedItems relies on MoveItem
// for each single transfer.
QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text)
{
    return NewNamed<QLabel>(objectName, text, parent);
}

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text)
{
    auto* button = NewNamed<QPushButton>(objectName, text, parent);
    // Inside a QDialog push buttons are auto-default, so Enter in a line edit could press one;
    // this turns that off.
    button->setAutoDefault(false);
    return button;
}

QListWidget* MakeMultiSelectionList(QWidget* parent, const char* objectName)
{
    auto* list = NewNamed<QListWidget>(objectName, parent);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    return list;
}

QLineEdit* AddSignedFieldRow(QBoxLayout* column, QWidget* parent, const QString& caption, const char* objectName,
                             const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(caption, parent));
    auto* field = NewNamed<QLineEdit>(objectName, parent);
    field->setValidator(MakeSignedNumberValidator(parent));
    field->setText(QStringLiteral("0"));
    row->addWidget(field, 1);
    row->addWidget(new QLabel(unit, parent));
    column->addLayout(row);
    return field;
}

QLabel* MakeWarningLabel(QWidget* parent, const QString& text)
{
    QLabel* label = MakeLabel(parent, "labelWarning", text);
    label->setStyleSheet(QStringLiteral("color: red;"));
    return label;
}

bool AllConvert(std::initializer_list<const QLineEdit*> fields)
{
    for (const QLineEdit* field : fields)
    {
        bool converted = false;
        const double value = field->text().toDouble(&converted);
        if (!converted || !std::isfinite(value))
            return false;
    }
    return true;
}

void AddOkCancel(QBoxLayout* row, QPushButton* ok, QPushButton* cancel)
{
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
}

void SetListTexts(QListWidget* list, const QStringList& names)
{
    // clear() deletes the old items, so item pointers kept from before become invalid.
    list->clear();
    list->addItems(names);
}

void AppendCheckableItems(QListWidget* list, const QStringList& names)
{
    for (const QString& name : names)
    {
        // Passing the list to the constructor already appends the item and hands over ownership;
        // an extra addItem is not needed.
        auto* item = new QListWidgetItem(name, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

QStringList CheckedListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
    {
        const QListWidgetItem* item = list->item(row);
        // A partially checked item counts as checked here.
        if (item->checkState() != Qt::Unchecked)
            texts << item->text();
    }
    return texts;
}

void SetAllChecked(QListWidget* list, bool checked)
{
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void MoveSelectedItems(QListWidget* from, QListWidget* to)
{
    // selectedItems() is a snapshot, so taking items out while walking it is safe.
    const QList<QListWidgetItem*> selected = from->selectedItems();
    for (QListWidgetItem* item : selected)
        MoveItem(from, to, item);
}

void MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item)
{
    if (item == nullptr)
        return;
    const int row = from->row(item);
    // row() gives -1 for an item that is not in `from`, and such an item is left alone.
    if (row < 0 || from->item(row) != item)
        return;
    // takeItem releases ownership and addItem passes it on to `to`, so the same item object
    // survives with its text and check state.
    to->addItem(from->takeItem(row));
}

QString WithFilterSuffix(const QString& fileName, const QString& selectedFilter)
{
    if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    // Takes the first match only: "(*.png *.jpg)" gives "png", so "plot" becomes "plot.png". "*.*"
    // has no match, because a letter, digit or underscore must follow the dot.
    const QRegularExpressionMatch match = pattern.match(selectedFilter);
    if (!match.hasMatch())
        return fileName;
    return fileName + QLatin1Char('.') + match.captured(1);
}
} // namespace TreeDialogParts
