// CDoubleValidator: the bounded decimal-number validator of the settings fields of the three
// programs, deciding keystroke by keystroke.
//
// Uses the base's bottom, top and decimals (decimals must be 0 or more). Acceptable: a finite
// number in [bottom, top] with at most `decimals` digits after the point (not counted when an
// exponent is present). Intermediate: blank text, a lone "-" when bottom < 0, and text ending
// in "e", "E", "e-" or "E-". Everything else is Invalid, including "inf", "nan" and numbers
// that overflow, also when there is no top.
#pragma once

#include <QDoubleValidator>

class CDoubleValidator : public QDoubleValidator
{
    Q_OBJECT

public:
    explicit CDoubleValidator(QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
};
