// Bond geometries of the pre-processor on the CPU, one parallel pass over the bonds.
#include "GL2DSimpleBondGeometry.h"

#include "CGL2DBondGeometry.h"
#include "GL2DSimpleBox.h"
#include "ParallelTeam.h"

#include <cmath>

namespace VOREX2DView
{

namespace
{

// Writes one vertex of seven floats: the position, then the bond's floats 6 to 10. Every vertex of
// a bond gets the same five values, so they do not vary across its shape.
void PutVertex(float* out, const float* bond, float x, float y)
{
    out[0] = x;
    out[1] = y;
    for (int k = 0; k < 5; ++k)
        out[2 + k] = bond[6 + k];
}

} // namespace

GL2DSimpleBondArrays BuildSimpleBondArrays(const float* bonds, size_t bondCount, GL2DSimpleBondGeometryKind kind,
                                           float lengthScale, float widthScale)
{
    GL2DSimpleBondArrays arrays;
    arrays.bondCount = bondCount;
    // Signed, like the loop indices below, because every OpenMP version accepts a signed loop
    // index.
    const auto count = static_cast<std::ptrdiff_t>(bondCount);
    if (kind == GL2DSimpleBondGeometryKind::CentreLines)
    {
        // Sized before the threads start, so they can write through a raw pointer with no
        // reallocation. The new floats are uninitialised, and the loop has to fill all 14 of each
        // bond.
        arrays.vertices.resize(2 * kSimpleBondVertexFloats * bondCount);
        float* vertices = arrays.vertices.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
        {
            VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
            // The loop's own barrier can be dropped because the end of the parallel region still
            // waits for every thread before the return.
            for (std::ptrdiff_t i = 0; i < count; ++i)
            {
                const float* bond = bonds + kSimpleBondFloats * i;
                float* out = vertices + 2 * kSimpleBondVertexFloats * i;
                PutVertex(out, bond, bond[0], bond[1]);
                PutVertex(out + kSimpleBondVertexFloats, bond, bond[3], bond[4]);
            }
        }
        // Both index arrays stay empty, since the vertices are already in line order, two per
        // bond.
        return arrays;
    }

    arrays.vertices.resize(4 * kSimpleBondVertexFloats * bondCount);
    arrays.fillIndices.resize(6 * bondCount);
    arrays.outlineIndices.resize(8 * bondCount);
    float* vertices = arrays.vertices.data();
    uint32_t* fill = arrays.fillIndices.data();
    uint32_t* outline = arrays.outlineIndices.data();
    // Any kind other than centre lines and contact quads is built as scaled rectangles.
    const bool contact = kind == GL2DSimpleBondGeometryKind::ContactQuads;
#pragma omp parallel num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(static) nowait
        for (std::ptrdiff_t i = 0; i < count; ++i)
        {
            const float* bond = bonds + kSimpleBondFloats * i;
            const glm::vec2 c1(bond[0], bond[1]), c2(bond[3], bond[4]);
            glm::vec2 corners[4];
            if (contact)
                BondContactQuadCorners(c1, bond[2], c2, bond[5], corners);
            else
                BondScaledQuadCorners(c1, bond[2], c2, bond[5], lengthScale, widthScale, corners);
            // Each bond owns 28 floats, four vertices of seven, so bond 2 starts at float 56
            // whichever thread handles it.
            float* out = vertices + 4 * kSimpleBondVertexFloats * i;
            for (int k = 0; k < 4; ++k)
                PutVertex(out + kSimpleBondVertexFloats * k, bond, corners[k].x, corners[k].y);
            // First vertex of the bond's quad. For bond 2 it is 8, which gives the fill triangles
            // (8, 9, 10) and (8, 10, 11) and the outline pairs 8-9, 9-10, 10-11, 11-8. Indices are
            // 32-bit, so the bond count has to stay within 2^30.
            const auto b = static_cast<uint32_t>(4 * i);
            const uint32_t fillQuad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            const uint32_t outlineQuad[8] = {b, b + 1, b + 1, b + 2, b + 2, b + 3, b + 3, b};
            for (int k = 0; k < 6; ++k)
                fill[6 * i + k] = fillQuad[k];
            for (int k = 0; k < 8; ++k)
                outline[8 * i + k] = outlineQuad[k];
        }
    }
    return arrays;
}

// A serial pass that reads floats 0, 1 and 3, 4 of each record. The outputs are written once at
// the end, after the empty case has been turned into zeros.
void SimpleBondBox(const float* bonds, size_t bondCount, glm::vec2& min, glm::vec2& max)
{
    GL2DSimpleBox box;
    for (size_t i = 0; i < bondCount; ++i)
    {
        const float* bond = bonds + kSimpleBondFloats * i;
        box.Add(bond[0], bond[1]);
        box.Add(bond[3], bond[4]);
    }
    box.ZeroIfEmpty();
    min = box.min;
    max = box.max;
}

} // namespace VOREX2DView
