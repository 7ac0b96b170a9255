// Number scanning for the pre-processor's text readers.
#include "NumberScanner.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace Geometry2D
{

namespace
{
// Reads numbers out of free text by hand-written matching and leaves the conversion to
// std::from_chars. ScanNextNumber tries MatchAt at each position until one matches, converts the
// match and asks Overflows which side of the double range a rejected value lies on.
// ParseNumberList repeats that scan over a line, carrying pos from call to call. ParseIntegerList
// does not use it and collects plain digit runs instead.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of a match starting exactly at i, or 0.
size_t MatchAt(std::string_view t, size_t i)
{
    size_t k = i;
    if (k < t.size() && (t[k] == '+' || t[k] == '-'))
        ++k;
    if (k < t.size() && IsDigit(t[k]))
    {
        while (k < t.size() && IsDigit(t[k]))
            ++k;
        // A dot after digits belongs to the number even when no digit follows, so "3." matches two
        // characters.
        if (k < t.size() && t[k] == '.')
        {
            ++k;
            while (k < t.size() && IsDigit(t[k]))
                ++k;
        }
    }
    else if (k + 1 < t.size() && t[k] == '.' && IsDigit(t[k + 1]))
    {
        ++k;
        while (k < t.size() && IsDigit(t[k]))
            ++k;
    }
    else
    {
        return 0;
    }
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E'))
    {
        // The exponent is tried on a separate index and k moves only once a digit is seen. In
        // "1e+" the match therefore stays "1", and scanning resumes at the "e".
        size_t e = k + 1;
        if (e < t.size() && (t[e] == '+' || t[e] == '-'))
            ++e;
        if (e < t.size() && IsDigit(t[e]))
        {
            while (e < t.size() && IsDigit(t[e]))
                ++e;
            k = e;
        }
    }
    return k - i;
}

// Whether an out-of-range match is too large (true) or too small (false): the decimal exponent
// of its first significant digit decides.
bool Overflows(std::string_view m)
{
    // The text must be a non-empty result of MatchAt: the unchecked reads of m[0] here and of m[k]
    // after the exponent letter rely on it.
    size_t k = (m[0] == '+' || m[0] == '-') ? 1 : 0;
    long long position = 0; // power of ten of the first significant digit
    bool found = false;
    long long intDigits = 0;
    for (; k < m.size() && IsDigit(m[k]); ++k)
    {
        if (!found && m[k] != '0')
        {
            found = true;
            position = -1; // fixed below from the count of integer digits
        }
        if (found)
            ++intDigits;
    }
    // Leading zeros were not counted, so "0250" has three digits and its first significant one
    // stands for 10^2.
    if (found)
        position = intDigits - 1;
    if (k < m.size() && m[k] == '.')
    {
        ++k;
        long long fraction = 0;
        for (; k < m.size() && IsDigit(m[k]); ++k)
        {
            ++fraction;
            if (!found && m[k] != '0')
            {
                found = true;
                // For "0.004" the first non-zero digit is the third after the dot, which gives
                // position -3.
                position = -fraction;
            }
        }
    }
    // A mantissa of zeros is zero whatever its exponent, so it never counts as too large.
    if (!found)
        return false;
    long long exponent = 0;
    if (k < m.size() && (m[k] == 'e' || m[k] == 'E'))
    {
        ++k;
        bool negative = false;
        if (m[k] == '+' || m[k] == '-')
            negative = m[k++] == '-';
        // Capping at 10^9 keeps an exponent of any length from overflowing the long long.
        for (; k < m.size(); ++k)
            exponent = std::min(exponent * 10 + (m[k] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    // The sign is enough because the caller asks only about values already out of range: "1e999"
    // gives 0 + 999, too large, and "0.001e-400" gives -3 - 400, too small.
    return position + exponent > 0;
}
} // namespace

ScanStatus ScanNextNumber(std::string_view text, size_t& pos, double& value, size_t* begin)
{
    for (size_t i = pos; i < text.size(); ++i)
    {
        const size_t length = MatchAt(text, i);
        if (length == 0)
            continue;
        if (begin)
            *begin = i;
        // pos moves past the match before conversion, so a caller may continue after OutOfRange;
        // value is left untouched in that case.
        pos = i + length;
        std::string_view match = text.substr(i, length);
        const bool negative = match[0] == '-';
        // std::from_chars accepts no leading plus, so the sign is removed here and put back at the
        // end, which also keeps "-0" a negative zero.
        if (match[0] == '+' || match[0] == '-')
            match.remove_prefix(1);
        double v = 0.0;
        const auto result = std::from_chars(match.data(), match.data() + match.size(), v);
        if (result.ec == std::errc::result_out_of_range)
        {
            if (Overflows(text.substr(i, length)))
                return ScanStatus::OutOfRange;
            v = 0.0;
        }
        else if (result.ec != std::errc() || result.ptr != match.data() + match.size())
        {
            return ScanStatus::OutOfRange; // cannot happen for a match; refused rather than misread
        }
        value = negative ? -v : v;
        return ScanStatus::Number;
    }
    pos = text.size();
    return ScanStatus::None;
}

bool ParseNumberList(std::string_view line, std::vector<double>& values)
{
    values.clear();
    size_t pos = 0;
    double v = 0.0;
    for (;;)
    {
        const ScanStatus status = ScanNextNumber(line, pos, v);
        if (status == ScanStatus::None)
            return true;
        if (status == ScanStatus::OutOfRange)
        {
            // Numbers read before the failing one are dropped too, so a caller never sees a
            // partial line.
            values.clear();
            return false;
        }
        values.push_back(v);
    }
}

bool ParseIntegerList(std::string_view line, std::vector<int32_t>& values)
{
    values.clear();
    size_t i = 0;
    while (i < line.size())
    {
        // Every character other than a digit separates runs, signs and dots included: "1.5" yields
        // 1 and 5.
        if (!IsDigit(line[i]))
        {
            ++i;
            continue;
        }
        long long v = 0;
        bool tooLarge = false;
        for (; i < line.size() && IsDigit(line[i]); ++i)
        {
            v = v * 10 + (line[i] - '0');
            if (v > INT32_MAX)
            {
                tooLarge = true;
                v = INT32_MAX; // keep scanning the run without overflow
            }
        }
        if (tooLarge)
        {
            values.clear();
            return false;
        }
        values.push_back(static_cast<int32_t>(v));
    }
    // std::unique removes only adjacent duplicates, so the sort must come first: "7 3 7" becomes
    // 3, 7.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return true;
}

} // namespace Geometry2D
