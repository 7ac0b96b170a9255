// libFuzzer target: the time-table reader on arbitrary bytes. A read either fails and leaves the
// result untouched, or gives a unit direction and a table of finite pairs whose times never
// decrease and never go below zero; the table's text written back reads to the same table.
#include "TimeTableFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CTimeTableData read;
    read.directionX = 7.0;
    if (ParseTimeTableText(text, read) != ETimeTableError::None)
    {
        if (read.directionX != 7.0 || !read.table.empty())
            std::abort();
        return 0;
    }
    if (read.table.empty() || read.table.size() % 2 != 0 ||
        std::fabs(std::hypot(read.directionX, read.directionY) - 1.0) > 1e-12)
        std::abort();
    double previous = 0.0;
    for (std::size_t i = 0; i < read.table.size(); i += 2)
    {
        if (!std::isfinite(read.table[i]) || !std::isfinite(read.table[i + 1]) || read.table[i] < previous)
            std::abort();
        previous = read.table[i];
    }
    std::string written;
    std::string error;
    CTimeTableData again;
    if (!FormatTimeTable(read.directionX, read.directionY, read.table, written, error) ||
        ParseTimeTableText(written, again) != ETimeTableError::None || again.table != read.table)
        std::abort();
    return 0;
}
