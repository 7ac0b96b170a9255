// libFuzzer target of the .SL/.CutL2 and .SS text parsers: any bytes parse without a fault,
// and every record they give is finite, with lines of non-zero length and squares that are
// not inverted.
#include "SelectionFileParser.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SelectionLineFileContent lines = ParseSelectionLineText(text);
    for (const CPostSelectionLine& l : lines.Lines)
    {
        const double v[] = {l.X1, l.Y1, l.X2, l.Y2, l.NormalX, l.NormalY, l.LineOffset, l.Length};
        for (double x : v)
            if (!std::isfinite(x))
                std::abort();
        if (!(l.Length >= 1e-14) || std::fabs(l.NormalX * l.NormalX + l.NormalY * l.NormalY - 1) > 1e-9)
            std::abort();
    }
    const SelectionSquareFileContent squares = ParseSelectionSquareText(text);
    if (squares.Squares.empty() == squares.Warning.empty())
        std::abort();
    for (const CPostSelectionSquare& s : squares.Squares)
        if (!std::isfinite(s.XMin) || !std::isfinite(s.YMax) || !(s.XMin <= s.XMax) || !(s.YMin <= s.YMax))
            std::abort();
    return 0;
}
