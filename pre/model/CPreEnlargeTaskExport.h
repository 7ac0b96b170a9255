// The particle-enlargement task (".RUD2"): a plain record of what the enlargement solver item
// holds, the bytes of the task file built from it, and the atomic write of those bytes.
//
// File layout (tagged CDataStream values, little-endian): STRING "RUD2D V1.1"; INT32 DiskNum;
// DiskNum × (DOUBLE x, y, radius); INT32 N; N × 8 DOUBLEs (x1, y1, x2, y2, a, b, c, L) with
// a = (y2 − y1) / L, b = −(x2 − x1) / L, c = (x2·y1 − y2·x1) / L, so a·x + b·y + c is the signed
// distance from the line; DOUBLE area; DOUBLE x min, y min, x max, y max of the segment end points
// (1e30, 1e30, −1e30, −1e30 without segments); DOUBLE enlargement factor, time step, convergence
// value; INT32 convergence monitoring step; DOUBLE solve error; INT32 save-post file type; INT32
// special setting. A file of D disks and N segments is 122 + 27·D + 72·N bytes.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the task file is made of, in the item's units (metres, seconds).
struct CPreEnlargeTask
{
    int DiskNum = 0;
    std::vector<double> Disk;            // x, y, radius per disk (radius before enlargement)
    std::vector<float> PolygonVertData;  // outline of the filled region, x1, y1, x2, y2 per segment
    std::vector<float> FractureVertData; // fracture lines, x1, y1, x2, y2 per segment
    // The outline of every fracture strip, four segments per fracture; absent when the disks were
    // made without strips.
    std::optional<std::vector<float>> FractureBondVertData;
    int FractureWidthType = 0; // 0: fractures are plain lines
    double PolygonArea = 0.0;
    double DiskREnlarge = 1.0;
    double TimeStep = 0.0;
    double ConvergenceValue = 0.0;
    int ConvergenceMonitoringStep = 0;
    double SolveError = 0.0;
    int SavePostFileType = 0;
    int SpecialSetting = 0;
};

// The bytes of a task file and what went into them.
struct CPreEnlargeTaskBytes
{
    std::vector<char> bytes;                                // empty when refused
    std::string error;                                      // empty on success
    int segmentCount = 0;                                   // segment records written
    int droppedSegments = 0;                                // segments left out for being too short to define a line
    std::array<double, 4> bounds{1e30, 1e30, -1e30, -1e30}; // x min, y min, x max, y max written
};

// The version text the file starts with.
inline constexpr const char* kEnlargeTaskVersion = "RUD2D V1.1";
// A segment shorter than this fraction of the extent of all segments has no usable line
// equation and is left out.
inline constexpr double kEnlargeTaskMinSegmentFraction = 1e-12;

// The segments the file carries: the outline followed by the strip outlines when fractures are
// strips and the disks were made with strips, or else by the fracture lines.
std::vector<float> EnlargeTaskSegments(const CPreEnlargeTask& task);

// Builds the whole file in memory. Refused, with a message and no bytes: a disk list whose
// length is not 3 × DiskNum (or a negative DiskNum), any value that is not finite, or a file
// too large for a stream. Segments shorter than kEnlargeTaskMinSegmentFraction × the largest
// side of the segments' bounding box are left out and counted.
CPreEnlargeTaskBytes BuildEnlargeTaskBytes(const CPreEnlargeTask& task);

// Builds the bytes and writes them with a temporary file renamed over the target, so a refusal
// or a failed write leaves an existing file as it was. False with the reason in error.
bool WriteEnlargeTaskFile(const std::filesystem::path& path, const CPreEnlargeTask& task, CPreEnlargeTaskBytes& result,
                          std::string& error);
