// Builds ".RUD2" bytes field by field from the file layout (tag byte + little-endian payload),
// independently of the solver's reader, with ways to cut, drop or retype fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace SmoothTestSupport
{

struct CTaskDisk
{
    double x, y, r;
};

struct CTaskLine
{
    double x1, y1, x2, y2;
};

struct CTaskSpec
{
    std::string Version = "RUD2D V1.1";
    std::vector<CTaskDisk> Disks;
    std::vector<CTaskLine> Lines; // a, b, c and the length are computed as the writer does
    double Area = 0.0;
    double XMin = 0.0, YMin = 0.0, XMax = 0.0, YMax = 0.0;
    double Factor = 1.0, TimeStep = 1e-3, Convergence = 1e-5;
    int32_t ConvergenceCount = 100;
    double SolveError = 1e-12;
    int32_t PostOutput = 0, Special = 1;
    // Counts written in place of the real ones when >= -2^31 (INT64_MIN: the real count).
    int64_t DiskCountOverride = INT64_MIN, LineCountOverride = INT64_MIN;
};

// One encoded value and the byte offset where it starts (for cutting at each field).
struct CTaskBytes
{
    std::vector<char> Bytes;
    std::vector<std::size_t> FieldStarts;
};

CTaskBytes EncodeTask(const CTaskSpec& spec);

// N disks (radii r0·[0.5, 1]) on a jittered lattice in a square box of four lines, not touching;
// area = box area, extent = box.
CTaskSpec BoxTask(int count, double factor, unsigned seed);

// Writes bytes to a file; returns its path (under the test temporary directory).
std::string WriteTempFile(const std::string& name, const std::vector<char>& bytes);

} // namespace SmoothTestSupport
