// CPU side of the pre-processor's disk drawing: the bounding box and the value ranges of
// a disk group (8 floats per disk: Cx, Cy, R, Vx, Vy, Dx, Dy, Select).
#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace VOREX2DView
{

inline constexpr int kSimpleDiskFloats = 8;
// min/max of Vx, Vy, speed, Dx, Dy, displacement, in this order.
inline constexpr int kSimpleValueRangeFloats = 12;

using GL2DSimpleValueRange = std::array<float, kSimpleValueRangeFloats>;

struct GL2DSimpleDiskSummary
{
    glm::vec2 aabbMin{0.0f};
    glm::vec2 aabbMax{0.0f};
    GL2DSimpleValueRange valueRange{};
};

// One pass over `diskCount` disks: the box of Cx +- R, Cy +- R and the twelve extremes,
// from the start values 1e30 and -1e30.
GL2DSimpleDiskSummary SummarizeSimpleDisks(const float* disks, size_t diskCount);

// Merges `own` into the caller's range vector: even places keep the smaller value, odd
// places the larger. A vector shorter than twelve is first grown with neutral values
// (1e30 at even places, -1e30 at odd places), so it ends up holding `own` there.
void MergeSimpleValueRange(const GL2DSimpleValueRange& own, std::vector<float>& range);

} // namespace VOREX2DView
