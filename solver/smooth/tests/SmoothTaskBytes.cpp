// ".RUD2" byte builder for the enlargement solver's tests.
#include "SmoothTaskBytes.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include <unistd.h>

namespace SmoothTestSupport
{
namespace
{

// Turns a task description into the bytes of a task file and notes where each field begins, so
// that a test can cut the data at a field boundary. BoxTask makes a description, EncodeTask passes
// its values through a CWriter in file order, and WriteTempFile puts bytes on disk. The writer's
// methods append to one buffer, so the order of calls is the layout.
struct CWriter
{
    CTaskBytes out;
    // Must run before the field's first byte is appended, so that the offset points at the tag.
    void Start() { out.FieldStarts.push_back(out.Bytes.size()); }
    void Raw(const void* p, std::size_t n)
    {
        const char* c = static_cast<const char*>(p);
        out.Bytes.insert(out.Bytes.end(), c, c + n);
    }
    void Int(int32_t v)
    {
        Start();
        out.Bytes.push_back(2);
        Raw(&v, 4);
    }
    void Double(double v)
    {
        Start();
        out.Bytes.push_back(5);
        Raw(&v, 8);
    }
    // The length is written as a tagged integer inside the string, without a Start of its own, so
    // the whole string counts as one field. The ten characters of "RUD2D V1.1" take 1 + 5 + 10 =
    // 16 bytes, which puts the disk count at offset 16.
    void String(const std::string& s)
    {
        Start();
        out.Bytes.push_back(6);
        out.Bytes.push_back(2);
        const int32_t n = static_cast<int32_t>(s.size());
        Raw(&n, 4);
        Raw(s.data(), s.size());
    }
};

} // namespace

CTaskBytes EncodeTask(const CTaskSpec& spec)
{
    CWriter w;
    w.String(spec.Version);
    // An override changes the written count alone; the real disks still follow. The 64-bit
    // sentinel leaves every 32-bit value, -1 included, free for use as a false count.
    w.Int(spec.DiskCountOverride != INT64_MIN ? static_cast<int32_t>(spec.DiskCountOverride)
                                              : static_cast<int32_t>(spec.Disks.size()));
    for (const CTaskDisk& d : spec.Disks)
        for (double v : {d.x, d.y, d.r})
            w.Double(v);
    w.Int(spec.LineCountOverride != INT64_MIN ? static_cast<int32_t>(spec.LineCountOverride)
                                              : static_cast<int32_t>(spec.Lines.size()));
    for (const CTaskLine& l : spec.Lines)
    {
        // The fifth to seventh values are a, b, c of a·x + b·y + c = 0 with (a, b) of unit length.
        // For (0, 0) to (w, 0) they are 0, -1, 0. Coincident end points give 0/0, a NaN that the
        // reader refuses as an invalid value.
        const double length = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        for (double v : {l.x1, l.y1, l.x2, l.y2, (l.y2 - l.y1) / length, -(l.x2 - l.x1) / length,
                         (l.x2 * l.y1 - l.y2 * l.x1) / length, length})
            w.Double(v);
    }
    for (double v :
         {spec.Area, spec.XMin, spec.YMin, spec.XMax, spec.YMax, spec.Factor, spec.TimeStep, spec.Convergence})
        w.Double(v);
    w.Int(spec.ConvergenceCount);
    w.Double(spec.SolveError);
    w.Int(spec.PostOutput);
    w.Int(spec.Special);
    // A closing entry equal to the total size, so field k spans entries k to k + 1, the last field
    // included.
    w.out.FieldStarts.push_back(w.out.Bytes.size());
    return w.out;
}

CTaskSpec BoxTask(int count, double factor, unsigned seed)
{
    CTaskSpec spec;
    const double r0 = 0.005, pitch = 2.1 * r0;
    // The smallest square lattice that holds the count: 500 disks need 23 columns.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    const double width = side * pitch;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> size(0.5, 1.0), jitter(-0.02, 0.02);
    for (int k = 0; k < count; ++k)
    {
        const double r = r0 * size(random);
        // Jitter brings lattice neighbours no closer than 0.96 · 0.0105 = 0.01008, above the
        // largest sum of two radii, 0.01, so no disks touch at the start.
        spec.Disks.push_back({pitch * (k % side + 0.5 + jitter(random)), pitch * (k / side + 0.5 + jitter(random)), r});
    }
    spec.Lines = {{0, 0, width, 0}, {width, 0, width, width}, {width, width, 0, width}, {0, width, 0, 0}};
    spec.Area = width * width;
    spec.XMax = spec.YMax = width;
    spec.Factor = factor;
    return spec;
}

std::string WriteTempFile(const std::string& name, const std::vector<char>& bytes)
{
    // The process id keeps test programs running at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vorex_smooth_tests_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / name;
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

} // namespace SmoothTestSupport
