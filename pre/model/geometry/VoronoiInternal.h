// Internal records of the Voronoi generator, shared by the sweep and the box clipper.
#pragma once

#include "VoronoiDiagram.h"

namespace Geometry2D
{

inline constexpr float kVoronoiEps = 1.1920929e-7f;
inline constexpr float kVoronoiUnset = -3.4028235e38f;

struct VoronoiHalfEdge
{
    VoronoiEdge* edge;
    VoronoiHalfEdge* left;
    VoronoiHalfEdge* right;
    VoronoiPoint vertex;
    float y;
    int direction;     // 0 left, 1 right
    int queuePosition; // 0: not queued
};

struct VoronoiEventQueue
{
    int capacity;
    int count; // 1 when empty (1-based heap)
    VoronoiHalfEdge** items;
};

struct VoronoiArenaBlock
{
    size_t bytesLeft;
    VoronoiArenaBlock* next;
    size_t cursor;
};

struct VoronoiState
{
    void* memory;
    VoronoiEdge* edges;
    VoronoiHalfEdge* beachStart;
    VoronoiHalfEdge* beachEnd;
    VoronoiHalfEdge* lastInserted;
    VoronoiEventQueue queue;
    VoronoiSite* sites;
    VoronoiSite* bottomSite;
    int numSites;
    int currentSite;
    VoronoiArenaBlock* blocks;
    VoronoiHalfEdge* freeHalfEdges;
    VoronoiClipper clipper;
    void* allocContext;
    VoronoiAllocFn alloc;
    VoronoiFreeFn free;
    VoronoiRect rect;
    bool failed;       // an allocation failed: the diagram is discarded
    size_t bytesTaken; // every byte taken from the allocator
};

// Arena allocation of one record (8-byte aligned); null and state->failed on failure.
void* VoronoiArenaAlloc(VoronoiState* state, size_t bytes);
bool VoronoiIsUnset(VoronoiPoint p);
float VoronoiCellEdgeAngle(const VoronoiSite* site, const VoronoiCellEdge* e);

} // namespace Geometry2D
