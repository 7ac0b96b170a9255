// The enlargement task as loaded from a ".RUD2" file, and the schedule derived from it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace SmoothDiskDDASolver
{

// A boundary segment: end points, unit normal (a, b) and offset c with a·x + b·y + c the signed
// distance of a point from the line through the segment, and the segment length (> 0).
struct SmoothFixedLine
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    double a = 0.0, b = 0.0, c = 0.0;
    double length = 0.0;
};

// Task values with the defaults a file may leave out (the settings after the extent).
struct CSmoothTask
{
    std::vector<double> DiskX, DiskY, DiskR; // centres and radii as loaded (metres)
    std::vector<SmoothFixedLine> Lines;
    double Area = 0.0;
    double XMin = 0.0, YMin = 0.0, XMax = 0.0, YMax = 0.0;
    double EnlargementFactor = 0.0;
    double TimeStep = 1e-4;
    double ConvergenceValue = 1e-5; // threshold of the maximum displacement increment (m)
    int32_t ConvergenceCount = 100; // quiet steps in a row that end the relaxation
    double SolveError = 1e-12;
    int32_t PostOutputSelection = 0;
    int32_t SpecialSetting = 1; // 1: grow floating disks after convergence

    int32_t DiskCount() const { return static_cast<int32_t>(DiskR.size()); }
};

// Physical constants of the packing model.
inline constexpr double kSmoothMassFactor = 1000.0;
inline constexpr double kDiskContactStiffness = 1e5;
inline constexpr double kLineContactStiffness = 1e6;
inline constexpr double kPi = 3.141592653589793;

// Largest number of enlargement steps; a schedule above it is clamped (still reaching f·r0).
inline constexpr int64_t kMaxEnlargementSteps = 1000000;

// How the radii grow, fixed at load.
struct CEnlargementSchedule
{
    double SolidFraction = 0.0; // Σ π r² / area
    int32_t Steps = 20;         // enlargement steps n
    double Unit = 0.0;          // u = 2 (f − 1) / (n (n + 1)); a disk's radius unit is u·r0
    double Rmin = 0.0, Rmax = 0.0;
    double RminUnit = 0.0, RmaxUnit = 0.0;
    std::vector<double> RadiusUnit; // per disk u·r0
};

// The contact grid: cells of edge CellSize from the origin; row 0, column 0, the last row and the
// last column are a margin. Empty (no cells) for a task without disks.
struct CSmoothGrid
{
    double OriginX = 0.0, OriginY = 0.0, CellSize = 0.0;
    int64_t Rows = 0, Columns = 0, Cells = 0;
};

} // namespace SmoothDiskDDASolver
