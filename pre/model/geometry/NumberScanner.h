// The one number scanner of the pre-processor's text readers, and the polygon file's line parsers.
// No regular expressions, no exceptions, independent of the C locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Geometry2D
{

enum class ScanStatus
{
    None,       // no further number in the text
    Number,     // value holds the number
    OutOfRange, // a number was found whose magnitude no double holds (for example 1e999)
};

// Finds the next number at or after pos, matching [+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?
// (leftmost, longest), and converts it as the C locale would. On Number and OutOfRange, begin and
// pos delimit the match; numbers too small for a double read as zero of their sign.
ScanStatus ScanNextNumber(std::string_view text, size_t& pos, double& value, size_t* begin = nullptr);

// Every number of a polygon file's vertex line, in order. A number no double can hold fails the
// line: false, values empty.
bool ParseNumberList(std::string_view line, std::vector<double>& values);

// The distinct digit runs of an index line, ascending. A run outside 0 to 2^31 - 1 fails the
// line: false, values empty (no value is truncated into another index).
bool ParseIntegerList(std::string_view line, std::vector<int32_t>& values);

} // namespace Geometry2D
