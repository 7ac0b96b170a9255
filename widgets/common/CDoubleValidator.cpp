// CDoubleValidator: the validation rules.
#include "CDoubleValidator.h"

#include <cmath>

CDoubleValidator::CDoubleValidator(QObject* parent) : QDoubleValidator(parent) {}

QValidator::State CDoubleValidator::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return Intermediate;
    // Refuses the sign at once, which also rules out "-0" although its value would lie in range.
    if (bottom() >= 0 && t.startsWith(QLatin1Char('-')))
        return Invalid;

    bool ok = false;
    const double value = t.toDouble(&ok);
    if (ok)
    {
        // toDouble takes "inf" and "nan"; neither is a value a field can hold.
        if (!std::isfinite(value))
            return Invalid;
        // Digits after the point are size - point - 1: "1.234" has 5 - 1 - 1 = 3, too many when
        // decimals() is 2. With an exponent the count says little about precision, so "1.234e5"
        // skips the check.
        const bool hasExponent = t.contains(QLatin1Char('e')) || t.contains(QLatin1Char('E'));
        const qsizetype point = t.indexOf(QLatin1Char('.'));
        if (!hasExponent && point >= 0 && t.size() - point - 1 > decimals())
            return Invalid;
        return bottom() <= value && value <= top() ? Acceptable : Invalid;
    }

    // Reached only when the text is not yet a number; a lone "-" gets this far only if bottom() is
    // negative.
    if (t == QLatin1String("-"))
        return Intermediate;
    if (t.endsWith(QLatin1String("e")) || t.endsWith(QLatin1String("E")) || t.endsWith(QLatin1String("e-")) ||
        t.endsWith(QLatin1String("E-")))
        return Intermediate;
    return Invalid;
}
