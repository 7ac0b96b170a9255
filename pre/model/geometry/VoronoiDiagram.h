// Voronoi diagram generator: a single-precision sweep (upwards in y) over the sites, edges clipped
// to a box, cells closed along the box border, each site's cell a counter-clockwise list of cell
// edges. Plain records and free functions, no global state; every byte comes from the caller's
// allocator and is released by FreeVoronoiDiagram.
#pragma once

#include <cstddef>

namespace Geometry2D
{

struct VoronoiPoint
{
    float x;
    float y;
};

struct VoronoiRect
{
    VoronoiPoint min;
    VoronoiPoint max;
};

struct VoronoiCellEdge;
struct VoronoiState;

struct VoronoiSite
{
    VoronoiPoint p;
    int index;              // position in the caller's input array
    VoronoiCellEdge* edges; // counter-clockwise cell, null until the first edge
};

// One bisector between two sites, or a piece of the box border (sites[1] null, a = b = c = 0).
struct VoronoiEdge
{
    VoronoiEdge* next;
    VoronoiSite* sites[2];
    VoronoiPoint pos[2];
    float a, b, c; // a*x + b*y = c with a = 1 or b = 1
};

// One side of a VoronoiEdge as seen from one of its sites; start -> end runs counter-clockwise.
struct VoronoiCellEdge
{
    VoronoiCellEdge* next;
    VoronoiEdge* edge;
    VoronoiSite* neighbour; // null for a border piece
    VoronoiPoint pos[2];
    float angle; // direction from the site to the midpoint, in [0, 2 pi)
};

struct VoronoiClipper
{
    bool (*test)(const VoronoiClipper* clipper, VoronoiPoint p);
    bool (*clip)(const VoronoiClipper* clipper, VoronoiEdge* e);
    // Closes one site's cell; returns false when memory ran out.
    bool (*fill)(const VoronoiClipper* clipper, VoronoiState* state, VoronoiSite* site);
    VoronoiPoint min;
    VoronoiPoint max;
    void* context;
};

using VoronoiAllocFn = void* (*)(void* context, size_t bytes);
using VoronoiFreeFn = void (*)(void* context, void* memory);

struct VoronoiDiagram
{
    VoronoiState* internal = nullptr; // null: empty diagram
    int numSites = 0;
    VoronoiPoint min{0, 0};
    VoronoiPoint max{0, 0};
};

// Computes the diagram of n points into out (freeing what out held). Sites closer than the float
// epsilon to their sweep predecessor, non-finite sites and sites outside the box are dropped.
// Without a box the sites' bounds, widened to whole numbers plus 10, are used. A box that is not
// finite or has no width or height, and an allocation failure, leave out empty (what was taken
// is freed). Returns false only on allocation failure.
bool GenerateVoronoiDiagram(int n, const VoronoiPoint* points, const VoronoiRect* box, const VoronoiClipper* clipper,
                            void* allocContext, VoronoiAllocFn allocFn, VoronoiFreeFn freeFn, VoronoiDiagram* out);
void FreeVoronoiDiagram(VoronoiDiagram* diagram);

// The surviving sites in sweep order (ascending y, then x); null for an empty diagram.
VoronoiSite* VoronoiSites(const VoronoiDiagram& diagram);

void* VoronoiAllocDefault(void* context, size_t bytes);
void VoronoiFreeDefault(void* context, void* memory);

// The box clipper, used when none is given.
bool VoronoiBoxTestPoint(const VoronoiClipper* clipper, VoronoiPoint p);
bool VoronoiBoxClipEdge(const VoronoiClipper* clipper, VoronoiEdge* e);
bool VoronoiBoxFillGaps(const VoronoiClipper* clipper, VoronoiState* state, VoronoiSite* site);

// Memory taken from the allocator so far by this diagram, including released blocks' peak.
size_t VoronoiPeakBytes(const VoronoiDiagram& diagram);

} // namespace Geometry2D
