// Building blocks of the tree's dialogs: named widgets, the OK/Cancel row, and the lists of
// names that the pickers fill, move between and read back.
#pragma once

#include <QStringList>

#include <initializer_list>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

namespace TreeDialogParts
{
QLabel* MakeLabel(QWidget* parent, const char* objectName, const QString& text);
QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& text);
// A list widget in multi-selection mode.
QListWidget* MakeMultiSelectionList(QWidget* parent, const char* objectName);
// Appends the row "caption, line edit, unit" to `column`; the line edit takes the signed
// number validator and the text "0".
QLineEdit* AddSignedFieldRow(QBoxLayout* column, QWidget* parent, const QString& caption, const char* objectName,
                             const QString& unit);
// A label in red.
QLabel* MakeWarningLabel(QWidget* parent, const QString& text);
// True when every field's text converts to a finite number.
bool AllConvert(std::initializer_list<const QLineEdit*> fields);
// Appends a stretch, then the OK and Cancel buttons, to `row` (the buttons aligned right).
void AddOkCancel(QBoxLayout* row, QPushButton* ok, QPushButton* cancel);

// Clears the list and appends one plain item per name, in order.
void SetListTexts(QListWidget* list, const QStringList& names);
// Appends one item per name with an unticked check box.
void AppendCheckableItems(QListWidget* list, const QStringList& names);
// The texts of all items, in row order.
QStringList ListTexts(const QListWidget* list);
// The texts of the items whose check state is not Qt::Unchecked, in row order.
QStringList CheckedListTexts(const QListWidget* list);
// Gives every item the check state.
void SetAllChecked(QListWidget* list, bool checked);

// Moves the items `from` reports as selected, in the order it reports them, to the end of `to`.
// The items are moved, never copied.
void MoveSelectedItems(QListWidget* from, QListWidget* to);
// Moves one item of `from` to the end of `to`; an item that is null or not in `from` stays.
void MoveItem(QListWidget* from, QListWidget* to, QListWidgetItem* item);

// A save name typed without an extension gets the first extension of the chosen filter entry
// ("dxf文件(*.dxf)" gives ".dxf"); a name with an extension, an empty name and an entry without a
// plain "*.ext" pattern leave the name as it is.
QString WithFilterSuffix(const QString& fileName, const QString& selectedFilter);
} // namespace TreeDialogParts
