// Bond shapes on the CPU, one parallel pass over the bonds; each bond writes only its own
// slices of the vertex and index arrays.
#include "CGL2DBondGeometry.h"
#include "ParallelTeam.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

namespace
{

struct BondEnds
{
    glm::vec2 c1, c2;
    float r1, r2;
};

// The record interleaves centre and radius for each disk, while BondEnds holds both centres first,
// hence the order 0, 1, 3, 4, 2, 5.
BondEnds ReadEnds(const float* bond) { return {{bond[0], bond[1]}, {bond[3], bond[4]}, bond[2], bond[5]}; }

// Writes one vertex of a bond: its position and the bond's value floats 6 to 11.
void PutVertex(float* out, const float* bond, glm::vec2 position)
{
    out[0] = position.x;
    out[1] = position.y;
    // All vertices of a bond get the same values, so interpolation across the shape leaves them
    // constant.
    for (int k = 0; k < 6; ++k)
        out[2 + k] = bond[6 + k];
}

void PutQuadIndices(CGL2DBondGeometry& geometry, size_t i)
{
    // Each bond owns four consecutive vertices. Bond 2 starts at vertex 8: its triangles are
    // 8-9-10 and 8-10-11, its edges 8-9, 9-10, 10-11 and 11-8.
    const uint32_t b = static_cast<uint32_t>(4 * i);
    const uint32_t fill[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    const uint32_t outline[8] = {b, b + 1, b + 1, b + 2, b + 2, b + 3, b + 3, b};
    for (int k = 0; k < 6; ++k)
        geometry.fillIndices[6 * i + k] = fill[k];
    for (int k = 0; k < 8; ++k)
        geometry.outlineIndices[8 * i + k] = outline[k];
}

// The arrays get their full size before the parallel pass, because the threads write in place and
// none may cause a reallocation.
CGL2DBondGeometry AllocateQuads(size_t bondCount)
{
    CGL2DBondGeometry geometry;
    geometry.bondCount = bondCount;
    geometry.vertices.assign(4 * kBondVertexFloats * bondCount, 0.0f);
    geometry.fillIndices.assign(6 * bondCount, 0);
    geometry.outlineIndices.assign(8 * bondCount, 0);
    return geometry;
}

// `corners` is called from several threads at once, so it must change no shared state, and it must
// fill all four corners.
template <typename QuadCorners> void BuildQuads(CGL2DBondGeometry& geometry, const float* bonds, QuadCorners corners)
{
    const auto count = static_cast<std::ptrdiff_t>(geometry.bondCount);
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        // `nowait` drops only the loop's own barrier; the end of the parallel region still waits
        // for every thread, so the arrays are complete on return.
        for (std::ptrdiff_t i = 0; i < count; ++i)
        {
            const float* bond = bonds + kBondFloats * i;
            glm::vec2 v[4];
            corners(ReadEnds(bond), v);
            float* out = geometry.vertices.data() + 4 * kBondVertexFloats * i;
            for (int k = 0; k < 4; ++k)
                PutVertex(out + kBondVertexFloats * k, bond, v[k]);
            PutQuadIndices(geometry, static_cast<size_t>(i));
        }
    }
}

} // namespace

void BondContactQuadCorners(glm::vec2 c1, float r1, glm::vec2 c2, float r2, glm::vec2 v[4])
{
    const glm::vec2 d = c2 - c1;
    const float length = glm::length(d);
    // Dividing by a length of zero would give NaN corners, so nearly coincident centres take a
    // fixed direction.
    const glm::vec2 u = static_cast<double>(length) > 1e-8 ? d / length : glm::vec2(0.0f, 1.0f);
    // The axis turned a quarter turn counterclockwise: (1, 0) gives (0, 1).
    const glm::vec2 n(-u.y, u.x);
    const glm::vec2 p = c1 + r1 * u;
    // Radii that do not add up to a positive size (corrupt data) give a quad of no area.
    const double sum = double(r1) + double(r2);
    float h = 0.0f, w1 = 0.0f, w2 = 0.0f;
    if (sum > 0.0)
    {
        // h, w1 and w2 are half sizes. Radii of 0.5 at (0, 0) and (1, 0) give 0.5 for all three
        // and p = (0.5, 0), so the corners are (0, 0.5), (0, -0.5), (1, -0.5) and (1, 0.5).
        h = 2.0f * r1 * r2 / (r1 + r2);
        // One negative radius can still leave a positive sum; the clamp then gives zero widths
        // instead of the root of a negative number.
        const double g = std::sqrt(std::max(0.0, double(r1) * double(r2)));
        w1 = static_cast<float>(2.0 * r1 * g / sum);
        w2 = static_cast<float>(2.0 * r2 * g / sum);
    }
    v[0] = p - h * u + w1 * n;
    v[1] = p - h * u - w1 * n;
    v[2] = p + h * u - w2 * n;
    v[3] = p + h * u + w2 * n;
}

void BondScaledQuadCorners(glm::vec2 c1, float r1, glm::vec2 c2, float r2, float lengthFactor, float widthFactor,
                           glm::vec2 v[4])
{
    const glm::vec2 d = c2 - c1;
    // The floor avoids a division by zero. Coincident centres give a zero axis, so the four
    // corners fall on one point, unlike the contact quad with its fixed direction.
    const glm::vec2 u = d / std::max(glm::length(d), 1e-6f);
    const glm::vec2 n(-u.y, u.x);
    const float s = r1 + r2;
    const glm::vec2 m = ((c1 + r1 * u) + (c2 - r2 * u)) * 0.5f;
    // The factor 0.5 makes half sizes. Radii of 0.5, centres 1.2 apart on the x axis and both
    // factors 1 give m at x = 0.6, a = 0.05 and b = 0.15: a bar from 0.55 to 0.65, 0.3 across.
    const float a = s * 0.1f * 0.5f * widthFactor;
    const float b = s * 0.3f * 0.5f * lengthFactor;
    // The corners follow the perimeter, as the shared index pattern needs, but clockwise, where
    // the contact quads run counterclockwise. Face culling would treat the two shapes differently.
    v[0] = m - a * u + b * n;
    v[1] = m + a * u + b * n;
    v[2] = m + a * u - b * n;
    v[3] = m - a * u - b * n;
}

CGL2DBondGeometry BuildBondQuads(const float* bonds, size_t bondCount)
{
    CGL2DBondGeometry geometry = AllocateQuads(bondCount);
    BuildQuads(geometry, bonds,
               [](const BondEnds& e, glm::vec2* v) { BondContactQuadCorners(e.c1, e.r1, e.c2, e.r2, v); });
    return geometry;
}

CGL2DBondGeometry BuildScaledBondQuads(const float* bonds, size_t bondCount, float lengthFactor, float widthFactor)
{
    CGL2DBondGeometry geometry = AllocateQuads(bondCount);
    BuildQuads(geometry, bonds, [=](const BondEnds& e, glm::vec2* v) {
        BondScaledQuadCorners(e.c1, e.r1, e.c2, e.r2, lengthFactor, widthFactor, v);
    });
    return geometry;
}

CGL2DBondGeometry BuildBondLines(const float* bonds, size_t bondCount)
{
    // The index arrays stay empty, since lines are drawn straight from consecutive vertex pairs.
    CGL2DBondGeometry geometry;
    geometry.bondCount = bondCount;
    geometry.vertices.assign(2 * kBondVertexFloats * bondCount, 0.0f);
    const auto count = static_cast<std::ptrdiff_t>(bondCount);
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (std::ptrdiff_t i = 0; i < count; ++i)
        {
            const float* bond = bonds + kBondFloats * i;
            float* out = geometry.vertices.data() + 2 * kBondVertexFloats * i;
            PutVertex(out, bond, {bond[0], bond[1]});
            PutVertex(out + kBondVertexFloats, bond, {bond[3], bond[4]});
        }
    }
    return geometry;
}

} // namespace VOREX2DView
