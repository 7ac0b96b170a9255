// CPU side of the pre-processor's bond drawing: the vertices and indices of the three bond
// geometries (11 floats per bond: x1, y1, R1, x2, y2, R2, Vx, Vy, Dx, Dy, Select), the box,
// and the choice of geometry by display mode.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace VOREX2DView
{

inline constexpr int kSimpleBondFloats = 11;
// A vertex: PosX, PosY, then the bond's Vx, Vy, Dx, Dy, Select.
inline constexpr int kSimpleBondVertexFloats = 7;

enum class GL2DSimpleBondGeometryKind
{
    ContactQuads = 0,
    ScaledRectangles = 1,
    CentreLines = 2
};

// Leaves new elements uninitialised, so that sizing an array that the parallel pass
// fills completely costs no serial zeroing (and its pages are first touched in parallel).
template <typename T> struct GL2DUninitialisedAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = GL2DUninitialisedAllocator<U>;
    };
    GL2DUninitialisedAllocator() = default;
    template <typename U> GL2DUninitialisedAllocator(const GL2DUninitialisedAllocator<U>&) noexcept {}
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T> using GL2DBuiltArray = std::vector<T, GL2DUninitialisedAllocator<T>>;

struct GL2DSimpleBondArrays
{
    size_t bondCount = 0;
    GL2DBuiltArray<float> vertices;          // quads: 4 vertices per bond; lines: 2
    GL2DBuiltArray<uint32_t> fillIndices;    // quads only: 6 per bond
    GL2DBuiltArray<uint32_t> outlineIndices; // quads only: 8 per bond
};

// One parallel pass over the bonds (static schedule; bond k writes only its own vertices
// and indices, so the arrays are the same at any thread count). Contact quads and scaled
// rectangles are the drawing library's (BondContactQuadCorners, BondScaledQuadCorners).
// May throw std::bad_alloc.
GL2DSimpleBondArrays BuildSimpleBondArrays(const float* bonds, size_t bondCount, GL2DSimpleBondGeometryKind kind,
                                           float lengthScale, float widthScale);

// Box over both centres of every bond (radii not added); (0, 0)-(0, 0) for no bond.
void SimpleBondBox(const float* bonds, size_t bondCount, glm::vec2& min, glm::vec2& max);

// Geometry, fill or outline and visibility chosen by SetShowBond's mode.
struct GL2DSimpleBondShow
{
    GL2DSimpleBondGeometryKind geometry = GL2DSimpleBondGeometryKind::ContactQuads;
    float lengthScale = 1.0f;
    float widthScale = 1.0f;
    bool outline = false;
    bool geoShow = true;

    // Mode 0 filled contact quads, 1 outlined contact quads, 2 filled scaled rectangles,
    // 3 outlined scaled rectangles, 4 centre lines, anything else hides. Returns whether
    // the geometry must be rebuilt (another geometry, or a scale factor of modes 2 and 3
    // changed by 1e-6 or more).
    bool SetShowBond(int mode, float lengthScale, float widthScale);
};

} // namespace VOREX2DView
