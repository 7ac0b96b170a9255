// Decimal validator: the keystroke rules for an open and a closed range, and non-finite text.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CDoubleValidator.h"
#include "WidgetTestApp.h"

#include <gtest/gtest.h>

#include <limits>

TEST(CDoubleValidator, DecidesEachTextByTheRules)
{
    TestApp();
    constexpr double NoTop = std::numeric_limits<double>::infinity();
    using S = QValidator::State;
    const S I = QValidator::Invalid, M = QValidator::Intermediate, A = QValidator::Acceptable;
    struct Case
    {
        double bottom;
        double top;
        const char* text;
        S expected;
    };
    const Case cases[] = {
        // Bottom 1, no top, six decimals.
        {1, NoTop, "", M},           {1, NoTop, "   ", M},          {1, NoTop, "-", I},
        {1, NoTop, "-2", I},         {1, NoTop, "0.5", I},          {1, NoTop, "1", A},
        {1, NoTop, "1.1", A},        {1, NoTop, "1.123456", A},     {1, NoTop, "1.1234567", I},
        {1, NoTop, "2e", M},         {1, NoTop, "2e-", M},          {1, NoTop, "2e-1", I},
        {1, NoTop, "2E3", A},        {1, NoTop, "1.1234567e0", A},  {1, NoTop, "2e+", I},
        {1, NoTop, "+", I},          {1, NoTop, ".", I},            {1, NoTop, "abc", I},
        {1, NoTop, "xe", M},         {1, NoTop, " 2 ", A},
        // Bottom -1, top 0.5, six decimals.
        {-1, 0.5, "-", M},           {-1, 0.5, "-0.3", A},          {-1, 0.5, "-1.5", I},
        {-1, 0.5, "0.6", I},         {-1, 0.5, "0.5", A},           {-1, 0.5, "-1", A},
        // Nothing that is not a finite number is acceptable, with a top or without.
        {1, NoTop, "inf", I},        {1, NoTop, "+inf", I},         {1, NoTop, "INF", I},
        {1, NoTop, "infinity", I},   {1, NoTop, "nan", I},          {1, NoTop, "NaN", I},
        {1, NoTop, "1e999", I},      {-1, 0.5, "-inf", I},          {-1, 0.5, "nan", I},
        {-1, NoTop, "-inf", I},      {-1, 0.5, "-1e999", I},
    };
    for (const Case& c : cases) {
        CDoubleValidator validator;
        validator.setBottom(c.bottom);
        validator.setTop(c.top);
        validator.setDecimals(6);
        QString text = QLatin1String(c.text);
        const QString before = text;
        int pos = 0;
        EXPECT_EQ(validator.validate(text, pos), c.expected)
            << "bottom " << c.bottom << " top " << c.top << " text '" << c.text << "'";
        EXPECT_EQ(text, before) << "the input is not changed";
    }
}

TEST(CDoubleValidator, TheDefaultTopIsOpen)
{
    TestApp();
    CDoubleValidator validator;
    validator.setBottom(1);
    validator.setDecimals(6);
    QString text = QStringLiteral("1e300");
    int pos = 0;
    EXPECT_EQ(validator.validate(text, pos), QValidator::Acceptable);
    text = QStringLiteral("inf");
    EXPECT_EQ(validator.validate(text, pos), QValidator::Invalid);
}
