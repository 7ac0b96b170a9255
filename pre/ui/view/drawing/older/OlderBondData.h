// CPU side of the pre-processor's older bond drawing: four vertices (x, y, value, select)
// per bond from records of 14 floats (four quad corners, Vx, Vy, Dx, Dy, an unused float,
// Select), with fill and outline indices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VOREX2DView::Older
{

inline constexpr int kOlderBondFloats = 14;
inline constexpr int kOlderBondVertexFloats = 4;

struct OlderBondArrays
{
    std::vector<float> vertices;          // 4 vertices per bond
    std::vector<uint32_t> fillIndices;    // 6 per bond
    std::vector<uint32_t> outlineIndices; // 8 per bond
};

// Value by valueType: 1 |(Vx, Vy)|, 2 |(Dx, Dy)|, 3 Vx, 4 Vy, 5 Dx, 6 Dy, otherwise 0.
float OlderBondValue(const float* bond, int valueType);

// May throw std::bad_alloc.
OlderBondArrays BuildOlderBondArrays(const float* bonds, size_t bondCount, int valueType);

} // namespace VOREX2DView::Older
