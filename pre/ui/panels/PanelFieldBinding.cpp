// PanelFieldBinding: the row makers of a panel's field table.
#include "PanelFieldBinding.h"

#include "ColorComboBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace PanelField
{
// Builds the rows that tie a widget to a property key and a stored form. Making a row touches
// neither the widget's content nor a map; it only records what later filling and reading need.
// Most rows are plain data, while Custom and ShownNumber also carry functions that do the work
// themselves.
PanelFieldBinding Text(QLineEdit* edit, const QString& key, PanelParts::NumberKind number, const QString& emptyMessage,
                       bool marked)
{
    PanelFieldBinding row;
    row.widget = edit;
    row.key = key;
    row.form = StoredForm::Text;
    row.number = number;
    row.emptyMessage = emptyMessage;
    row.marked = marked;
    return row;
}

PanelFieldBinding Check(QAbstractButton* box, const QString& key)
{
    PanelFieldBinding row;
    row.widget = box;
    row.key = key;
    row.form = StoredForm::Bool;
    return row;
}

PanelFieldBinding ComboIndex(QComboBox* combo, const QString& key)
{
    PanelFieldBinding row;
    row.widget = combo;
    row.key = key;
    // IntSpin rows use the same form, so the form alone does not tell which kind of widget the row
    // holds.
    row.form = StoredForm::Int;
    return row;
}

PanelFieldBinding ComboData(QComboBox* combo, const QString& key)
{
    PanelFieldBinding row;
    row.widget = combo;
    row.key = key;
    row.form = StoredForm::ComboData;
    return row;
}

PanelFieldBinding Colour(ColorComboBox* combo, const QString& key)
{
    PanelFieldBinding row;
    row.widget = combo;
    row.key = key;
    row.form = StoredForm::Vector3D;
    return row;
}

PanelFieldBinding Spin(QDoubleSpinBox* spin, const QString& key, StoredForm form)
{
    PanelFieldBinding row;
    row.widget = spin;
    row.key = key;
    // Only Float is passed on; any other form, Int for example, becomes Double.
    row.form = form == StoredForm::Float ? StoredForm::Float : StoredForm::Double;
    return row;
}

PanelFieldBinding IntSpin(QSpinBox* spin, const QString& key)
{
    PanelFieldBinding row;
    row.widget = spin;
    row.key = key;
    row.form = StoredForm::Int;
    return row;
}

PanelFieldBinding Custom(QWidget* widget, const QString& key, std::function<void(const QVariant&)> fill,
                         std::function<QVariant()> read)
{
    PanelFieldBinding row;
    row.widget = widget;
    row.key = key;
    row.form = StoredForm::Custom;
    row.fill = std::move(fill);
    row.read = std::move(read);
    return row;
}

PanelFieldBinding ShownNumber(QWidget* widget, const QString& key, bool count)
{
    PanelFieldBinding row;
    row.widget = widget;
    row.key = key;
    row.form = StoredForm::DisplayOnly;
    // Captures the bare pointer, so the widget must outlive the row's use. No read function is
    // set, as the row only shows its value.
    row.fill = [widget, count](const QVariant& value) {
        QString text;
        // An invalid value leaves the text empty, which clears a number shown earlier.
        if (value.isValid())
        {
            bool ok = false;
            const double number = value.toDouble(&ok);
            // Text that is no number, such as "abc", appears unchanged. A count is converted
            // straight from the variant instead of from the double, so large integers keep their
            // digits.
            text = !ok ? value.toString()
                       : (count ? PanelParts::FormatCount(value.toLongLong()) : PanelParts::FormatNumber(number));
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
    };
    return row;
}

std::function<bool()> WhileSchemeIsCustom(const QComboBox* schemeCombo)
{
    // Evaluated at each call, so it follows later selections: index 0 gives false, 2 gives true,
    // and -1 (nothing selected) also gives true. A null combo gives false.
    return [schemeCombo] { return schemeCombo != nullptr && schemeCombo->currentIndex() != 0; };
}
} // namespace PanelField
