// Vertices and indices of the older bond drawing.
#include "older/OlderBondData.h"

#include <cmath>

namespace VOREX2DView::Older
{

// Expands packed bond records into flat arrays for indexed drawing. BuildOlderBondArrays gets one
// scalar per bond from OlderBondValue and repeats it in the bond's four vertices, so the value is
// constant across the quad. Bonds share no vertices.
float OlderBondValue(const float* bond, int valueType)
{
    const float vx = bond[8], vy = bond[9], dx = bond[10], dy = bond[11];
    switch (valueType)
    {
    case 1: return std::sqrt(vx * vx + vy * vy);
    case 2: return std::sqrt(dx * dx + dy * dy);
    case 3: return vx;
    case 4: return vy;
    case 5: return dx;
    case 6: return dy;
    default: return 0.0f;
    }
}

OlderBondArrays BuildOlderBondArrays(const float* bonds, size_t bondCount, int valueType)
{
    OlderBondArrays arrays;
    arrays.vertices.reserve(4 * kOlderBondVertexFloats * bondCount);
    arrays.fillIndices.reserve(6 * bondCount);
    arrays.outlineIndices.reserve(8 * bondCount);
    for (size_t i = 0; i < bondCount; ++i)
    {
        const float* bond = bonds + kOlderBondFloats * i;
        const float value = OlderBondValue(bond, valueType);
        // Corner k sits at floats 2k and 2k + 1; bond[13] is Select, and the unused bond[12] is
        // skipped.
        for (int k = 0; k < 4; ++k)
            arrays.vertices.insert(arrays.vertices.end(), {bond[2 * k], bond[2 * k + 1], value, bond[13]});
        // First vertex of this bond. For i = 2, b is 8: triangles 8-9-10 and 8-10-11, edges 8-9,
        // 9-10, 10-11 and 11-8.
        const auto b = static_cast<uint32_t>(4 * i);
        arrays.fillIndices.insert(arrays.fillIndices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        arrays.outlineIndices.insert(arrays.outlineIndices.end(), {b, b + 1, b + 1, b + 2, b + 2, b + 3, b + 3, b});
    }
    return arrays;
}

} // namespace VOREX2DView::Older
