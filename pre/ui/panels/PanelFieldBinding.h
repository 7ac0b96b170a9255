// PanelFieldBinding: one row of a property panel's field table: which widget shows which key of
// the item's property map, in which stored form, how Save checks it and whether the empty-field
// frame watches it. The panel frame builds, fills, checks and writes by looping over its rows.
//
// Make rows with the PanelField functions below; set the optional members afterwards, e.g.
//   auto row = PanelField::Text(ui.lineEditX, "LocationX", NumberKind::Signed, "圆心X坐标为空");
//   row.writeIf = PanelField::WhileSchemeIsCustom(ui.comboBoxScheme);
#pragma once

#include "PanelParts.h"

#include <QString>
#include <QVariant>

#include <functional>

class ColorComboBox;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QSlider;
class QWidget;

enum class StoredForm
{
    Text,       // QLineEdit text as QString (trimmed when the frame trims)
    Double,     // number as double (QLineEdit text read in the C locale, or a spin box's value)
    Float,      // number as float
    Int,        // QSpinBox or QSlider value, or a combo's index
    Bool,       // check state of a check box or a checkable button
    ComboData,  // the current entry's item data (int)
    Vector3D,   // a ColorComboBox's colour as QVector3D in 0..1
    Custom,     // the row's own fill and read functions
    DisplayOnly // filled by `fill` or as text, never written (read-only values)
};

struct PanelFieldBinding
{
    QWidget* widget = nullptr;
    QString key;
    StoredForm form = StoredForm::Text;
    // Line edits: the validator set on the edit and the number test of Save.
    PanelParts::NumberKind number = PanelParts::NumberKind::None;
    // Save refuses an empty field with this text (numbers that are incomplete or not finite
    // with its "无效" form); an empty text: the field is not checked.
    QString emptyMessage;
    // Watched by the empty-field frame (the frame's Marking::MarkedFields).
    bool marked = false;
    // The key is written only while this answers true (display scheme); null: always.
    std::function<bool()> writeIf;
    // Custom and DisplayOnly rows: fills the widget from the key's value (invalid when absent).
    std::function<void(const QVariant&)> fill;
    // Custom rows: the value to store.
    std::function<QVariant()> read;
};

namespace PanelField
{
PanelFieldBinding Text(QLineEdit* edit, const QString& key,
                       PanelParts::NumberKind number = PanelParts::NumberKind::None, const QString& emptyMessage = {},
                       bool marked = false);
PanelFieldBinding Check(QAbstractButton* box, const QString& key);
PanelFieldBinding ComboIndex(QComboBox* combo, const QString& key);
PanelFieldBinding ComboData(QComboBox* combo, const QString& key);
PanelFieldBinding Colour(ColorComboBox* combo, const QString& key);
// A double spin box stored as double or float.
PanelFieldBinding Spin(QDoubleSpinBox* spin, const QString& key, StoredForm form = StoredForm::Double);
PanelFieldBinding IntSpin(QSpinBox* spin, const QString& key);
PanelFieldBinding Custom(QWidget* widget, const QString& key, std::function<void(const QVariant&)> fill,
                         std::function<QVariant()> read);
// A read-only line edit or label showing a number with FormatNumber (counts: FormatCount).
PanelFieldBinding ShownNumber(QWidget* widget, const QString& key, bool count = false);

// The display-scheme rule: custom display keys are written only while the scheme combo is not
// at 0 ("默认").
std::function<bool()> WhileSchemeIsCustom(const QComboBox* schemeCombo);
} // namespace PanelField
