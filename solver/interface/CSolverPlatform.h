// CSolverPlatform: the few places where the solver touches the machine (processor count,
// OpenMP thread count, clock, debug log, console, local time, path text), behind one small
// interface so that tests can replace them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class CSolverPlatform
{
public:
    virtual ~CSolverPlatform() = default;

    // Processors the OpenMP runtime reports.
    virtual int ProcessorCount();
    // Default OpenMP thread count for the parallel regions that follow.
    virtual void SetDefaultThreadCount(int threads);
    // Steady-clock time in nanoseconds.
    virtual std::int64_t NowNs();
    // One line of the debug log.
    virtual void DebugLine(const std::string& text);
    // Text on standard output, written as given (no line end added).
    virtual void ConsoleWrite(const std::string& text);
    // Local time as fourteen digits, "%Y%m%d%H%M%S".
    virtual std::string LocalTimestamp14();
    // Path as narrow text (UTF-8) and back.
    virtual std::string PathToNarrow(const std::filesystem::path& path);
    virtual std::filesystem::path NarrowToPath(const std::string& text);
};

// The platform in force; the default one unless a test installed its own.
CSolverPlatform& SolverPlatform();
// Installs a replacement (not owned); nullptr restores the default.
void SetSolverPlatform(CSolverPlatform* platform);
