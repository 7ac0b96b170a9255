// Initial disks of a particle-enlargement run: the region cut by fracture lines (or strips kept
// free along them) into pieces, radii drawn per piece up to the target compactness, one disk per
// grid cell, and all radii shrunk by one factor so that no two disks overlap. Plain C++ and
// OpenMP, no Qt: the solver item reads its property map into the settings and writes the result
// back.
#pragma once

#include "CRadiusDistribution.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The item's keys that drive a generation, as numbers (texts already converted; an unreadable text
// counts as 0).
struct CEnlargeGenerationSettings
{
    std::vector<float> PolygonVertData;  // outline of the region, x1, y1, x2, y2 per segment
    std::vector<float> FractureVertData; // fracture segments, x1, y1, x2, y2 each
    double Compactness = 0.92;
    double FractureWidth = 0.0;
    int FractureWidthType = 0;
    int DiskDistributionType = 0; // 0 equal, 1 uniform, 2 normal, 3 power law, 4 custom grading
    double DiskDistributionTypeRmin = 0.5;
    double DiskDistributionTypeRmax = 1.0;
    double DiskDistributionTypeRMean = 0.75;
    double DiskDistributionTypeStandardDeviation = 0.1;
    double DiskDistributionTypePower = 1.1;
    std::vector<double> CustomRModel; // lower radius, upper radius, weight per row
};

enum class EnlargeGenerationStatus
{
    Generated, // disks were made; every key of the result is to be written
    NoDisks,   // the inputs were sound but no disk fits (no region, or no grid cell inside one):
               // the result's keys are written as they are (no disks), and the caller reports it
    Refused,   // refused before anything was computed or written; error says why
    Cancelled, // stopped on the caller's request; nothing is to be written
};

// Time of each phase, seconds (wall clock).
struct CEnlargeGenerationProfile
{
    double regions = 0.0; // planar graph, regions and strip filter
    double radii = 0.0;   // radius drawing
    double seeds = 0.0;   // seed points and the disk lists
};

struct CEnlargeGenerationResult
{
    EnlargeGenerationStatus status = EnlargeGenerationStatus::Refused;
    std::string error;
    bool withFractureGaps = false;           // strips kept free: FractureBondVertData is set, else removed
    std::vector<float> FractureBondVertData; // 16 floats per kept fracture: the strip's four edges
    double PolygonArea = 0.0;                // total area of the regions filled
    double DiskREnlarge = 1.0;               // Rmax* / Umin
    std::vector<double> Disk;                // x, y, r / DiskREnlarge per disk
    int DiskNum = 0;
    double TimeStep = 0.0;       // Rmin*: the smallest radius the distribution can give
    double maxRadius = 0.0;      // Rmax*: the largest radius the distribution can give
    std::vector<float> VertData; // x, y, r / DiskREnlarge, 0, 0, 0, 0, 1 per disk
    int regionCount = 0;         // regions of the arrangement
    int filledRegions = 0;       // regions that received disks
    int droppedFractures = 0;    // fracture segments shorter than kMinFractureLength
    CEnlargeGenerationProfile profile;
};

// Drawing stops with kDiskLimitText once the disk count passes this, before any seed-point grid.
inline constexpr long long kMaxEnlargeDisks = 2000000;
// A fracture segment shorter than this (model units) is left out of the cut segments and strips.
inline constexpr double kMinFractureLength = 1e-7;

inline constexpr const char* kDiskLimitText = "颗粒数量超过上限2000000，请增大颗粒半径或减小区域";
inline constexpr const char* kCompactnessText = "密实度必须为大于0的有限数值";
inline constexpr const char* kFractureWidthText = "裂隙宽度必须为不小于0的有限数值";
inline constexpr const char* kInvalidCoordinatesText = "区域或裂隙数据包含无效数值";
inline constexpr const char* kNoRegionText = "所选区域未能生成颗粒";
// The grading table's refusals as the user reads them (the distribution's own texts are English).
inline constexpr const char* kGradingBinText = "级配表参数无效：每行须满足0≤最小半径<最大半径，且权重不小于0";
inline constexpr const char* kGradingWeightText = "级配表的权重之和必须大于0";

// Sets up the distribution of the settings: type 0 equal radius (RMean), 1 uniform, 2 normal,
// 3 power law, 4 custom grading (CustomRModel, whole rows only), any other the default constant
// radius 1. Returns "" or the refusal text (grading table, parameters that cannot be drawn), in
// the user's language.
std::string SetUpRadiusDistribution(const CEnlargeGenerationSettings& settings, CRadiusDistribution& distribution);

// One generation. Its distribution's engine, seeded once with seed, gives every random number
// (the radii and the seed-point choice), so one seed gives the same disks at any thread count.
// When cancel is given and becomes true (from another thread), the generation stops at its next
// region or phase with the status Cancelled; otherwise the result does not depend on it.
CEnlargeGenerationResult GenerateEnlargementDisks(const CEnlargeGenerationSettings& settings, std::uint32_t seed,
                                                  const std::atomic<bool>* cancel = nullptr);
// The same, seeded from std::random_device: two calls give different disks.
CEnlargeGenerationResult GenerateEnlargementDisks(const CEnlargeGenerationSettings& settings);
