// The time-table file of time-dependent loads and velocities: reading and writing.
#include "TimeTableFile.h"

#include "CBoundaryCondition.h"
#include "FileBytes.h"
#include "NumberScanner.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// Skips leading white space: ASCII blanks and controls, the no-break and ideographic spaces and a
// byte-order mark (UTF-8), so an indented comment stays a comment.
std::string_view TrimLeft(std::string_view line)
{
    // Each pass strips one blank or returns, so mixed blanks go in whatever order they stand, and
    // the loop ends at the latest when the view is empty.
    for (;;)
    {
        if (line.empty())
            return line;
        const unsigned char c = static_cast<unsigned char>(line.front());
        // The range from tab to carriage return also takes the '\r' that a CRLF file leaves behind
        // after the split at '\n', so a blank line there still counts as blank.
        if (c == ' ' || (c >= '\t' && c <= '\r'))
            line.remove_prefix(1);
        else if (line.starts_with("\xC2\xA0"))
            line.remove_prefix(2);
        else if (line.starts_with("\xE3\x80\x80") || line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        else
            return line;
    }
}

// The first two numbers of a line that is no comment; false when it has fewer.
bool FirstTwoNumbers(std::string_view line, double& first, double& second)
{
    line = TrimLeft(line);
    if (line.empty() || line.front() == '#')
        return false;
    double found[2] = {0.0, 0.0};
    int count = 0;
    std::size_t pos = 0;
    // A number that is not finite is passed over without ending the scan: "1e999 5 6" gives 5 and
    // 6. Only None, the end of the numbers, stops it early.
    while (count < 2)
    {
        double value = 0.0;
        const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(line, pos, value);
        if (status == Geometry2D::ScanStatus::None)
            break;
        if (status == Geometry2D::ScanStatus::Number && std::isfinite(value))
            found[count++] = value;
    }
    if (count < 2)
        return false;
    // The outputs are set only once both numbers are found, so a skipped line leaves them as they
    // were.
    first = found[0];
    second = found[1];
    return true;
}
} // namespace

ETimeTableError ParseTimeTableText(std::string_view text, CTimeTableData& out)
{
    // Everything is gathered in a local and moved to out on the last step, which is how a failed
    // parse leaves out untouched.
    CTimeTableData read;
    bool haveDirection = false;
    while (!text.empty())
    {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // A last line without '\n' has end at npos, so the rest of the text is taken and the loop
        // ends. Otherwise the '\n' is dropped too, and text shrinks on every pass.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        double first = 0.0;
        double second = 0.0;
        if (!FirstTwoNumbers(line, first, second))
            continue;
        if (!haveDirection)
        {
            read.directionX = first;
            read.directionY = second;
            haveDirection = true;
            continue;
        }
        read.table.push_back(first);
        read.table.push_back(second);
    }
    // This one check covers both a text with no counted line and one with only a direction. It
    // comes first, so a lone "0 0" is NoData, not BadDirection.
    if (read.table.empty())
        return ETimeTableError::NoData;
    if (!CBoundaryConditionBase::NormalizeDirection(read.directionX, read.directionY))
        return ETimeTableError::BadDirection;
    // The start value lies below every time that passes the sign check, so the first row is never
    // out of order. Times 0, 2, 2, 1 fail at the fourth row, while 5, -1 reports NegativeTime
    // because the sign is tested first.
    double previous = -1.0;
    for (std::size_t i = 0; i < read.table.size(); i += 2)
    {
        const double time = read.table[i];
        if (time < 0.0)
            return ETimeTableError::NegativeTime;
        if (time < previous)
            return ETimeTableError::TimeOutOfOrder;
        previous = time;
    }
    out = std::move(read);
    return ETimeTableError::None;
}

ETimeTableError ReadTimeTableFile(const std::filesystem::path& path, CTimeTableData& out, std::string& reason)
{
    std::vector<char> bytes;
    if (!ReadFileBytes(path, bytes, reason, kMaxTimeTableFileBytes))
        return ETimeTableError::OpenFailed;
    return ParseTimeTableText(std::string_view(bytes.data(), bytes.size()), out);
}

std::string FormatTimeTableNumber(double value)
{
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
    // the error code is not looked at. to_chars writes no terminator, hence the length taken from
    // result.ptr.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool FormatTimeTable(double directionX, double directionY, const std::vector<double>& table, std::string& text,
                     std::string& error)
{
    std::string built;
    built.reserve(32 * (table.size() / 2 + 1));
    const auto appendLine = [&built](double first, double second) {
        // Both numbers are tested before either is appended, so no half line is ever built.
        if (!std::isfinite(first) || !std::isfinite(second))
            return false;
        built += FormatTimeTableNumber(first);
        built += ' ';
        built += FormatTimeTableNumber(second);
        built += '\n';
        return true;
    };
    if (!appendLine(directionX, directionY))
    {
        error = "direction is not finite";
        return false;
    }
    for (std::size_t i = 0; i + 1 < table.size(); i += 2)
        if (!appendLine(table[i], table[i + 1]))
        {
            // Rows count from 1 and leave out the direction line: index 4 in the table is row 3.
            error = "row " + std::to_string(i / 2 + 1) + " holds a value that is not finite";
            return false;
        }
    text = std::move(built);
    return true;
}

bool WriteTimeTableFile(const std::filesystem::path& path, double directionX, double directionY,
                        const std::vector<double>& table, std::string& error)
{
    std::string text;
    // Formatting comes first, so a value that is not finite is refused before the file is touched.
    if (!FormatTimeTable(directionX, directionY, table, text, error))
        return false;
    return WriteFileAtomically(path, text.data(), text.size(), error);
}
