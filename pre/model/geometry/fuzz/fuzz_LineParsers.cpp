// Fuzz target: the number scanner and the polygon file's line parsers on arbitrary lines.
#include "NumberScanner.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

using namespace Geometry2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<double> numbers;
    if (ParseNumberList(line, numbers))
    {
        for (double v : numbers)
            if (!std::isfinite(v))
                std::abort();
    }
    else if (!numbers.empty())
    {
        std::abort();
    }
    std::vector<int32_t> indices;
    if (ParseIntegerList(line, indices))
    {
        for (size_t i = 0; i < indices.size(); ++i)
            if (indices[i] < 0 || (i > 0 && indices[i] <= indices[i - 1]))
                std::abort();
    }
    else if (!indices.empty())
    {
        std::abort();
    }
    // The scanner always moves forward and stays inside the text.
    size_t pos = 0, begin = 0;
    double v = 0;
    while (pos < line.size())
    {
        const size_t before = pos;
        if (ScanNextNumber(line, pos, v, &begin) == ScanStatus::None)
            break;
        if (pos <= before || begin < before || pos > line.size())
            std::abort();
    }
    return 0;
}
