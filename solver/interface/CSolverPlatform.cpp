// CSolverPlatform: the default implementation on the host system.
#include "CSolverPlatform.h"

#include <omp.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

// Answers the machine queries from the OpenMP runtime, the standard clocks, the streams and the
// filesystem, and holds the pointer that decides which platform callers get. SolverPlatform
// returns the installed replacement or else the static default object. SetSolverPlatform swaps
// only the pointer and waits for nobody, so a replacement must outlive every reference already
// handed out.
int CSolverPlatform::ProcessorCount() { return omp_get_num_procs(); }

// Counts below 1 become 1, since OpenMP requires a positive number: 0 and -4 both give one thread.
void CSolverPlatform::SetDefaultThreadCount(int threads) { omp_set_num_threads(threads < 1 ? 1 : threads); }

std::int64_t CSolverPlatform::NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CSolverPlatform::DebugLine(const std::string& text) { std::cerr << text << '\n'; }

void CSolverPlatform::ConsoleWrite(const std::string& text) { std::cout << text << std::flush; }

std::string CSolverPlatform::LocalTimestamp14()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    return text;
}

std::string CSolverPlatform::PathToNarrow(const std::filesystem::path& path)
{
    // The UTF-8 bytes are copied one by one, so the result does not depend on the system's narrow
    // encoding.
    const std::u8string utf8 = path.u8string();
    return std::string(utf8.begin(), utf8.end());
}

std::filesystem::path CSolverPlatform::NarrowToPath(const std::string& text)
{
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

namespace
{
CSolverPlatform g_defaultPlatform;
std::atomic<CSolverPlatform*> g_platform{nullptr};
} // namespace

CSolverPlatform& SolverPlatform()
{
    // Pairs with the release store: a thread that sees the pointer also sees the object built
    // behind it.
    CSolverPlatform* platform = g_platform.load(std::memory_order_acquire);
    return platform ? *platform : g_defaultPlatform;
}

void SetSolverPlatform(CSolverPlatform* platform) { g_platform.store(platform, std::memory_order_release); }
