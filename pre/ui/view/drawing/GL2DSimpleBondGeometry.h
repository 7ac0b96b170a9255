// CPU side of the pre-processor's bond drawing: the vertices and indices of the three bond
// geometries (11 floats per bond: x1, y1, R1, x2, y2, R2, Vx, Vy, Dx, Dy, Select) and the box.
#pragma once

#include "CGL2DBondShapes.h"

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

// The geometries and the display-mode rule are the drawing library's.
using GL2DSimpleBondGeometryKind = CGL2DBondShapeKind;
using GL2DSimpleBondShow = CGL2DBondShow;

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

} // namespace VOREX2DView
