// CPU side of bond drawing: the vertices and indices of the three bond shapes built from
// the "Bond" layer (12 floats per bond: Cx1, Cy1, R1, Cx2, Cy2, R2, Vx, Vy, Dx, Dy, Group,
// Select).
#pragma once

#include "ViewLayerLayout.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VOREX2DView
{

using ViewLayerLayout::kBondFloats;
// A GPU vertex: x, y, then the bond's floats 6 to 11.
inline constexpr int kBondVertexFloats = 8;

struct CGL2DBondGeometry
{
    size_t bondCount = 0;
    std::vector<float> vertices;          // kBondVertexFloats per vertex
    std::vector<uint32_t> fillIndices;    // quads only: 6 per bond (two triangles)
    std::vector<uint32_t> outlineIndices; // quads only: 8 per bond (four edges)
};

// Corners V0..V3 of one bond's contact quad (see BuildBondQuads) and of its scaled
// rectangle (see BuildScaledBondQuads), for bond records of any layout.
void BondContactQuadCorners(glm::vec2 c1, float r1, glm::vec2 c2, float r2, glm::vec2 corners[4]);
void BondScaledQuadCorners(glm::vec2 c1, float r1, glm::vec2 c2, float r2, float lengthFactor, float widthFactor,
                           glm::vec2 corners[4]);

// Contact quads: a trapezoid per bond centred on the first disk's rim point facing the
// second disk, 2H long along the bond axis with H the harmonic mean of the radii, and
// 2W1, 2W2 wide at the two ends (Wk = 2 Rk sqrt(R1 R2) / (R1 + R2)). Vertex order V0..V3:
// P - Hu + W1n, P - Hu - W1n, P + Hu - W2n, P + Hu + W2n. A bond shorter than 1e-8 lies
// along (0, 1).
CGL2DBondGeometry BuildBondQuads(const float* bonds, size_t bondCount);

// Gap bars: a rectangle per bond centred between the two facing rim points, 0.1 (R1 + R2)
// times `widthFactor` along the axis and 0.3 (R1 + R2) times `lengthFactor` across it.
CGL2DBondGeometry BuildScaledBondQuads(const float* bonds, size_t bondCount, float lengthFactor, float widthFactor);

// Centre lines: two vertices per bond, centre to centre; no indices.
CGL2DBondGeometry BuildBondLines(const float* bonds, size_t bondCount);

} // namespace VOREX2DView
