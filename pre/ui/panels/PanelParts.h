// PanelParts: the small pieces every property panel shares: style sheets, the number
// validators, reading a number field at Save, number display, the red empty-field frame and the
// painted outline.
#pragma once

#include <QMargins>
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

#include <optional>

class QLineEdit;
class QObject;
class QRegularExpressionValidator;
class QWidget;

namespace PanelParts
{
// The red frame of an empty line edit.
extern const char* const kEmptyFieldStyleSheet;

enum class StyleSheet
{
    Panel,               // disabled inputs, buttons
    PanelWithScrollArea, // the same and a borderless, transparent scroll area
    Overview,            // buttons and the scroll-area rule, no disabled-input rule
    SolverMaterial,      // disabled inputs over QLineEdit, QSpinBox, QTableWidget, QLabel, QCheckBox, QGroupBox
    SolverMaterialWithScrollArea,
    // PanelWithScrollArea whose hovered, pressed and disabled rules name push buttons only, so
    // tool buttons keep the style's own look in these states.
    PanelWithScrollAreaPushButtonStates,
};
QString StyleSheetText(StyleSheet sheet);

// The three validator patterns.
extern const char* const kSignedNumberPattern;    // ^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$
extern const char* const kUnsignedNumberPattern;  // ^(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$
extern const char* const kPositiveIntegerPattern; // ^[1-9]\d*$

enum class NumberKind
{
    None, // not a number field
    Signed,
    Unsigned,
    PositiveInteger,
};
// A validator of the kind parented to `parent`; null for NumberKind::None.
QRegularExpressionValidator* MakeValidator(NumberKind kind, QObject* parent);

// What a number field holds at Save.
enum class NumberState
{
    Empty,      // nothing but blanks
    Incomplete, // on the way to a number ("-", ".", "1e"), or no number at all
    NotFinite,  // a number the machine cannot hold ("1e999", "inf", "nan")
    Valid,
};
struct NumberReading
{
    NumberState state = NumberState::Empty;
    double value = 0.0;
};
// Reads the trimmed text in the C locale. Only a complete, finite number is Valid; for
// PositiveInteger it must also be a whole number of 1 or more.
NumberReading ReadNumber(const QString& text, NumberKind kind = NumberKind::Signed);
// The message of a field whose check failed: an empty message keeps its text for Empty and
// has "为空" replaced by "无效" (or "无效" appended) for the other failing states.
QString FieldMessage(const QString& emptyMessage, NumberState state);

// A label of the panel's text, with an object name when one is given.
QLabel* Label(const QString& text, QWidget* parent, const QString& object = {});
// A combo box named `name` holding the entries.
QComboBox* Combo(QWidget* parent, const char* name, const QStringList& entries);

// Read-only values: 'g' with 6 significant digits; counts as decimal integers.
QString FormatNumber(double value);
QString FormatCount(long long count);

// Sets the empty-field frame on the edit when its trimmed text is empty, an empty sheet else.
void MarkEmptyField(QLineEdit* edit);

// Draws the panel outline: antialiased #cccccc, pen 2, along the widget's rectangle moved in
// by `inset` (left, top, right, bottom). Call after the normal painting.
void PaintPanelFrame(QWidget* widget, const QMargins& inset = QMargins(1, 2, 1, 1));
} // namespace PanelParts
