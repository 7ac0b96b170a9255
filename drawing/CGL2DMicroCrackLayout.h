// CPU side of micro-crack drawing: crack kinds and the planar vertex layout built from
// the "MicroCrack" layer (5 floats per crack: kind, x1, y1, x2, y2).
#pragma once

#include "ViewLayerLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace VOREX2DView
{

using ViewLayerLayout::kMicroCrackFloats;

// Crack kinds, numbered as in the model and the solver's data.
enum class CGL2DMicroCrackKind : int32_t
{
    Original = 0,
    Shear = 1,
    Tensile = 2
};

// A kind float within 0.001 of 1 is shear, within 0.001 of 2 tensile, anything else
// (NaN included) original.
CGL2DMicroCrackKind MicroCrackKindOf(float kind);

struct CGL2DMicroCrackLayout
{
    size_t vertexCount = 0; // two per crack
    // All x values, then all y values (vertex 2i the first end of crack i).
    std::vector<float> coordinates;
    // The crack's kind, once per vertex.
    std::vector<int32_t> kinds;
};

// Layout of the whole records of the layer; a null array or a count <= 0 gives none.
// May throw std::bad_alloc.
CGL2DMicroCrackLayout BuildMicroCrackLayout(int floatCount, const float* data);

} // namespace VOREX2DView
