// Parsers of the .SL/.CutL2 polyline files and the .SS square files.
#include "SelectionFileParser.h"
#include "PostTolerances.h"

#include <QString>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace
{
// A plus sign is not in the set, so "+5" reads as 5, while "-" counts anywhere in a run: "1-2"
// stays one run and later reads as 0.
bool IsNumberChar(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The prepared lines of a text: stripped, cut at "#", empty ones dropped.
std::vector<std::string> PrepareLines(std::string_view text)
{
    std::vector<std::string> lines;
    const QStringList raw = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).split(QChar('\n'));
    for (const QString& r : raw)
    {
        // Trimming comes before the cut, so a kept line begins with a visible character and
        // callers may test line[0] directly. Blanks in front of a "#" stay, which does no harm
        // because they only separate numbers.
        QString line = r.trimmed();
        const qsizetype hash = line.indexOf(QChar('#'));
        if (hash >= 0)
            line.truncate(hash);
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    }
    return lines;
}

// Whether an out-of-range decimal number is too large (true) or too small (false): its decimal
// exponent, from the position of the first non-zero digit and the written exponent.
bool IsOverflow(std::string_view token)
{
    std::size_t i = 0;
    if (i < token.size() && token[i] == '-')
        ++i;
    // Digits before the point count from the first non-zero one, and zeros after the point count
    // only until a non-zero digit appears; together they place the leading digit.
    long long integerDigits = 0, leadingFractionZeros = 0;
    bool seenNonZero = false, inFraction = false;
    for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i)
    {
        const char c = token[i];
        if (c == '.')
        {
            inFraction = true;
            continue;
        }
        if (!inFraction)
        {
            if (seenNonZero || c != '0')
            {
                seenNonZero = true;
                ++integerDigits;
            }
        }
        else if (!seenNonZero)
        {
            if (c == '0')
                ++leadingFractionZeros;
            else
                seenNonZero = true;
        }
    }
    long long exponent = 0;
    if (i < token.size())
    {
        ++i;
        bool negative = false;
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            negative = token[i++] == '-';
        // The cap keeps a very long exponent from overflowing the integer. At 1000000000 it is
        // still far beyond a double's range, so the answer does not change.
        for (; i < token.size() && IsDigit(token[i]); ++i)
            exponent = std::min(exponent * 10 + (token[i] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    // For 123.4e400 this gives 400 + 3 - 1 = 402, too large; for 0.001e-400 it gives -400 - 2 - 1
    // = -403, too small.
    const long long decimalExponent =
        integerDigits > 0 ? exponent + integerDigits - 1 : exponent - leadingFractionZeros - 1;
    return decimalExponent >= 0;
}

// One token as a number: 0 when it is no valid number, outOfRange set beyond a double's range
// (a number too small for a double reads as 0).
double TokenValue(std::string_view token, bool& outOfRange)
{
    double value = 0;
    // from_chars ignores the locale, so "." is the decimal point on every system.
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The same error code reports numbers that are too large and too small, and value is not set,
    // so the token's text has to decide between them.
    if (ec == std::errc::result_out_of_range)
    {
        // The whole token must have been consumed: "1e999.5" is no valid number and reads as 0
        // without marking the data as out of range.
        if (end == token.data() + token.size() && IsOverflow(token))
            outOfRange = true;
        return 0;
    }
    // A partly read token is rejected as a whole; "1.2.3" would otherwise yield 1.2.
    if (ec != std::errc() || end != token.data() + token.size())
        return 0;
    return value;
}

// A polyline's vertices as segments; returns the warning, or null when it was sound.
const char* AddPolyline(const std::string& text, std::vector<CPostSelectionLine>& out)
{
    bool outOfRange = false;
    const std::vector<double> v = ExtractSelectionFileNumbers(text, outOfRange);
    if (outOfRange)
        return SelectionFileText::kIncompleteCoordinates;
    // This also catches text without any number. It runs before the parity test, so 3 numbers
    // report too few and 5 report incomplete coordinates.
    if (v.size() < 4)
        return SelectionFileText::kTooFewNumbers;
    if (v.size() % 2 != 0)
        return SelectionFileText::kIncompleteCoordinates;
    // Segments are collected here first, so that coordinates failing the finite test discard the
    // whole polyline, while a zero-length segment can still hand over those before it.
    std::vector<CPostSelectionLine> segments;
    // Consecutive vertices share a point: 6 numbers are 3 vertices and give 2 segments, from v[0]
    // to v[3] and from v[2] to v[5].
    for (std::size_t k = 1; k < v.size() / 2; ++k)
    {
        const CPostSelectionLine s = MakeSelectionLine(v[2 * k - 2], v[2 * k - 1], v[2 * k], v[2 * k + 1]);
        // Finite coordinates can still overflow here: x from -1e308 to 1e308 gives an infinite
        // length. The test precedes the length comparison, which a NaN or infinite length would
        // pass.
        const bool finite = std::isfinite(s.Length) && std::isfinite(s.NormalX) && std::isfinite(s.NormalY) &&
                            std::isfinite(s.LineOffset);
        if (!finite)
            return SelectionFileText::kIncompleteCoordinates; // coordinates too far apart for a double
        if (s.Length < PostTolerance::kZeroLength)
        {
            out.insert(out.end(), segments.begin(), segments.end());
            return SelectionFileText::kZeroLength;
        }
        segments.push_back(s);
    }
    out.insert(out.end(), segments.begin(), segments.end());
    return nullptr;
}
} // namespace

// The normal is the direction turned clockwise, and the offset makes NormalX·x + NormalY·y +
// LineOffset zero on the line. From (1, 0) to (1, 2) the normal is (1, 0) and the offset -1, so a
// point with x = 3 evaluates to +2.
CPostSelectionLine MakeSelectionLine(double x1, double y1, double x2, double y2)
{
    CPostSelectionLine s;
    s.X1 = x1;
    s.Y1 = y1;
    s.X2 = x2;
    s.Y2 = y2;
    s.Length = std::hypot(x2 - x1, y2 - y1);
    // Coinciding ends have no direction; the guard avoids dividing by zero and leaves the normal
    // and offset as a new record has them.
    if (s.Length > 0)
    {
        s.NormalX = (y2 - y1) / s.Length;
        s.NormalY = -(x2 - x1) / s.Length;
        s.LineOffset = (x2 * y1 - x1 * y2) / s.Length;
    }
    return s;
}

// outOfRange is only ever set here, never cleared, so a caller can pass one flag through several
// calls and test it once at the end.
std::vector<double> ExtractSelectionFileNumbers(std::string_view text, bool& outOfRange)
{
    std::vector<double> numbers;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        if (!IsNumberChar(text[i]))
        {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < n && IsNumberChar(text[i]))
            ++i;
        // An exponent continues the number when it follows a digit or "." and has digits.
        if (i < n && (text[i] == 'e' || text[i] == 'E') && (IsDigit(text[i - 1]) || text[i - 1] == '.'))
        {
            // A separate index looks ahead, so an "e" without digits leaves the number alone:
            // "3e+x" yields 3, and the rest is skipped as separators.
            std::size_t j = i + 1;
            if (j < n && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (j < n && IsDigit(text[j]))
            {
                // Points and minus signs after the exponent are taken as well, so "1e5.2" stays
                // one invalid token reading 0. Splitting it in two would shift the coordinates
                // that follow.
                i = j;
                while (i < n && IsNumberChar(text[i]))
                    ++i;
            }
        }
        numbers.push_back(TokenValue(text.substr(start, i - start), outOfRange));
    }
    return numbers;
}

SelectionLineFileContent ParseSelectionLineText(std::string_view text)
{
    SelectionLineFileContent content;
    std::string polyline;
    auto finish = [&]() {
        if (const char* warning = AddPolyline(polyline, content.Lines))
            content.Warnings.emplace_back(warning);
        polyline.clear();
    };
    for (const std::string& line : PrepareLines(text))
    {
        // The whole line is dropped, including numbers written after the ";".
        if (line[0] == ';')
        {
            // Leading or repeated separator lines enclose no polyline and must not raise a
            // warning.
            if (!polyline.empty())
                finish();
            continue;
        }
        polyline += line;
        polyline += ' '; // the lines of one polyline never join into one number
    }
    // The last polyline needs no closing ";" line.
    if (!polyline.empty())
        finish();
    return content;
}

SelectionSquareFileContent ParseSelectionSquareText(std::string_view text)
{
    SelectionSquareFileContent content;
    std::vector<CPostSelectionSquare> squares;
    bool outOfRange = false, tooSmall = false;
    for (const std::string& line : PrepareLines(text))
    {
        const std::vector<double> v = ExtractSelectionFileNumbers(line, outOfRange);
        if (v.empty())
            continue;
        // A line holding only "5" gives centre (5, 0) and side 1, hence a square from (4.5, -0.5)
        // to (5.5, 0.5).
        const double x = v[0], y = v.size() > 1 ? v[1] : 0.0, side = v.size() > 2 ? v[2] : 1.0;
        // Reading goes on after a bad side, because a value out of range on a later line takes
        // precedence in the choice of warning.
        if (side < PostTolerance::kZeroLength)
            tooSmall = true;
        CPostSelectionSquare s;
        s.XMin = x - side / 2;
        s.YMin = y - side / 2;
        s.XMax = x + side / 2;
        s.YMax = y + side / 2;
        // Valid numbers can overflow when combined: centre 1.7e308 with side 1e308 puts the upper
        // bound beyond a double.
        if (!std::isfinite(s.XMin) || !std::isfinite(s.YMin) || !std::isfinite(s.XMax) || !std::isfinite(s.YMax))
            outOfRange = true;
        s.Value = 0;
        s.Selected = 1;
        squares.push_back(s);
    }
    // The squares are handed over only when no line was faulty, so a rejected file leaves Squares
    // empty.
    if (outOfRange)
        content.Warning = SelectionFileText::kNoSquareAdded;
    else if (squares.empty())
        content.Warning = SelectionFileText::kNoSquareAdded;
    else if (tooSmall)
        content.Warning = SelectionFileText::kNegativeSide;
    else
        content.Squares = std::move(squares);
    return content;
}
