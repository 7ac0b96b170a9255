// The time-table file of time-dependent loads and velocities (.TimeLoad, .TimeVelocity): reading
// and writing, plain C++.
//
// The file is UTF-8 text written by hand, one record per line. Blank lines and lines whose text
// begins with '#' are comments. Every other line is scanned for numbers (Geometry2D::ScanNextNumber:
// an optional sign, digits with an optional point, or a point and digits, an optional exponent);
// anything between numbers only separates, and a number no double holds (1e999) does not count.
// A line with fewer than two numbers is skipped; of a line with more, the first two count. The
// first counted line is the direction (any length but zero; the reader makes it a unit vector),
// every further counted line one row: time in seconds (never negative, never decreasing; equal
// times are allowed), then the value.
//
// The writer writes the direction line, then one line per time and value, two numbers separated
// by one blank, each the shortest text that reads back to the same double, lines ended by '\n'.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The first failure of a read, in the order the reader checks.
enum class ETimeTableError
{
    None,
    OpenFailed,     // the file cannot be read (or is larger than kMaxTimeTableFileBytes)
    NoData,         // fewer than two counted lines
    BadDirection,   // the direction has length zero
    NegativeTime,   // a row's time is below zero
    TimeOutOfOrder, // a row's time is below the previous row's
};

struct CTimeTableData
{
    double directionX = 0.0;
    double directionY = 1.0;
    // time 1, value 1, time 2, value 2, ...
    std::vector<double> table;
};

// Files above this size are refused before anything is read.
inline constexpr std::size_t kMaxTimeTableFileBytes = std::size_t{256} << 20;

// Parses a file's text. On None, out holds the unit direction and the table; otherwise out is
// left as it was. Runs in time linear in the text's length.
ETimeTableError ParseTimeTableText(std::string_view text, CTimeTableData& out);

// Reads and parses the file; on OpenFailed, reason names the file and the cause.
ETimeTableError ReadTimeTableFile(const std::filesystem::path& path, CTimeTableData& out, std::string& reason);

// The shortest text that reads back to the same double ("1e+14", "-9.8", "0.5", "1e-05").
std::string FormatTimeTableNumber(double value);

// The file's text for a direction and a table; a trailing unpaired value is left out. False, with
// error set, when a number is not finite (it could not be read back).
bool FormatTimeTable(double directionX, double directionY, const std::vector<double>& table, std::string& text,
                     std::string& error);

// Formats and writes the file atomically (an existing file survives a failed write). False, with
// error set, when a number is not finite or the file cannot be written.
bool WriteTimeTableFile(const std::filesystem::path& path, double directionX, double directionY,
                        const std::vector<double>& table, std::string& error);
