// The number fields of the dialogs: the signed and unsigned number patterns with their
// validators, and the red border of a required field whose trimmed text is empty.
#pragma once

#include "DialogStyleSheet.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// A decimal number with an optional sign, fraction and exponent ("-1.5e-3", ".5", "2.").
inline constexpr const char* kSignedNumberPattern = R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)";
// The same without the sign.
inline constexpr const char* kUnsignedNumberPattern = R"(^(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)";

// Validators on the two patterns, owned by `parent`. Text on the way to a number (an empty
// field, a lone sign, a lone point, a mantissa ending in the exponent letter) is intermediate,
// so the user can type it; a field must still be read with QString::toDouble and its ok flag.
inline QRegularExpressionValidator* MakeSignedNumberValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kSignedNumberPattern)), parent);
}
inline QRegularExpressionValidator* MakeUnsignedNumberValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kUnsignedNumberPattern)), parent);
}

// Gives a required field `errorStyleSheet` while its trimmed text is empty and no style sheet
// otherwise.
inline void UpdateRequiredFieldStyle(QLineEdit* field, const QString& errorStyleSheet)
{
    field->setStyleSheet(field->text().trimmed().isEmpty() ? errorStyleSheet : QString());
}

// Keeps the border of a required field up to date on every text change. Set the initial text
// before calling this, so the field does not open with the red border.
inline void TrackRequiredField(QLineEdit* field, const QString& errorStyleSheet)
{
    QObject::connect(field, &QLineEdit::textChanged, field,
                     [field, errorStyleSheet] { UpdateRequiredFieldStyle(field, errorStyleSheet); });
}
