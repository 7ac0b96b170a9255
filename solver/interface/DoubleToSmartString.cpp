// DoubleToSmartString: precision search over locale-independent conversions.
#include "DoubleToSmartString.h"

#include <charconv>
#include <cmath>

namespace VOREXInterface
{
namespace
{

constexpr std::size_t kMaxChars = 7;

// printf-style %.*f or %.*e text of the value, independent of the process locale.
std::string Format(double value, bool scientific, int precision)
{
    char text[700]; // the widest fixed text: sign, 309 digits, point, 340 decimals
    const auto result = std::to_chars(text, text + sizeof text, value,
                                      scientific ? std::chars_format::scientific : std::chars_format::fixed, precision);
    return std::string(text, result.ptr);
}

struct CSplitText
{
    std::string mantissa;
    std::string exponent;
};

CSplitText Split(const std::string& text)
{
    const auto e = text.find_first_of("eE");
    if (e == std::string::npos)
        return {text, {}};
    return {text.substr(0, e), text.substr(e)};
}

bool SpecialText(double value, std::string& text)
{
    if (std::isnan(value))
        text = "nan";
    else if (std::isinf(value))
        text = value > 0 ? "inf" : "-inf";
    else if (value == 0.0)
        text = "0";
    else
        return false;
    return true;
}

// Candidate of the one-argument form at precision p; true when it fits.
bool TrimmedCandidate(double value, bool scientific, int p, std::string& candidate)
{
    CSplitText parts = Split(Format(value, scientific, p));
    if (parts.mantissa.find('.') != std::string::npos)
    {
        while (!parts.mantissa.empty() && parts.mantissa.back() == '0')
            parts.mantissa.pop_back();
        if (!parts.mantissa.empty() && parts.mantissa.back() == '.')
            parts.mantissa.pop_back();
    }
    candidate = parts.mantissa + parts.exponent;
    return candidate.size() <= kMaxChars;
}

// Candidate of the digit-count form at precision p; true when it is accepted.
bool DigitCandidate(double value, bool scientific, int p, int digitCount, std::string& candidate)
{
    const CSplitText parts = Split(Format(value, scientific, p));
    long long counted = 0;
    for (char c : parts.mantissa)
        counted += c != '.';
    candidate = parts.mantissa + parts.exponent;
    return counted <= digitCount || candidate.size() <= kMaxChars;
}

} // namespace

std::string DoubleToSmartString(double value)
{
    std::string text;
    if (SpecialText(value, text))
        return text;
    const bool scientific = std::fabs(value) < 0.001;
    for (int p = 6; p >= 0; --p)
        if (TrimmedCandidate(value, scientific, p, text))
            return text;
    if (!scientific)
        for (int p = 6; p >= 0; --p)
            if (TrimmedCandidate(value, true, p, text))
                return text;
    return text.substr(0, kMaxChars);
}

std::string DoubleToSmartString(double value, int digitCount)
{
    std::string text;
    if (SpecialText(value, text))
        return text;
    const long long start = static_cast<long long>(digitCount) + 2;
    if (start < 0)
        return {};
    // Precisions beyond 340 only append zeros that no caller asks for.
    const int first = static_cast<int>(start > 340 ? 340 : start);
    const bool scientific = std::fabs(value) < 0.001;
    for (int p = first; p >= 0; --p)
        if (DigitCandidate(value, scientific, p, digitCount, text))
            return text;
    if (!scientific)
        for (int p = first; p >= 0; --p)
            if (DigitCandidate(value, true, p, digitCount, text))
                return text;
    return text.substr(0, kMaxChars);
}

} // namespace VOREXInterface
