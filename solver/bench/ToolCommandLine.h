// The command line of the tools in this folder: the usage text when it is asked for, and the
// refusal of a command line the tool does not know, both before anything is read or written, and
// its numbers.
#pragma once

#include <charconv>
#include <cstdio>
#include <string_view>

namespace BenchTools
{

// Whether an argument has the form of an option ("-h", "--name"), not of a value or a file name.
// A file whose name starts with '-' is named with its folder ("./-name").
inline bool IsOption(std::string_view arg) { return !arg.empty() && arg.front() == '-'; }

// Reads a whole argument as a number: false for an empty, partly numeric or out-of-range one.
template <class T> bool ParseValue(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

// When an argument of the command line is "--help" or "-h": prints the usage text on standard
// output and returns exit code 0. Returns -1 otherwise.
inline int UsageIfAsked(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i)
        if (const std::string_view arg = argv[i]; arg == "--help" || arg == "-h")
        {
            std::fputs(usage, stdout);
            return 0;
        }
    return -1;
}

// Refuses a bad command line: "tool: problem" (when there is one) and the usage text on standard
// error. Returns exit code 2.
inline int RefuseCommandLine(const char* tool, std::string_view problem, const char* usage)
{
    if (!problem.empty())
        std::fprintf(stderr, "%s: %.*s\n", tool, static_cast<int>(problem.size()), problem.data());
    std::fputs(usage, stderr);
    return 2;
}

} // namespace BenchTools
