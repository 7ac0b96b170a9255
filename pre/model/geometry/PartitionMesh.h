// Partition meshes: the lines that cut a rectangle into rectangles, right or equilateral
// triangles, regular hexagons or Voronoi cells.
#pragma once

#include <random>
#include <vector>

namespace Geometry2D
{

enum class PartitionMeshKind
{
    Rectangles = 0,
    RisingTriangles = 1,
    FallingTriangles = 2,
    Equilateral = 3,
    Hexagons = 4,
    Voronoi = 5
};

struct PartitionMeshParameters
{
    int kind = 0; // 0 to 4 as PartitionMeshKind; any other value is Voronoi
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    double cellLength = 0.0; // "MeshL": along x, the side of kinds 3 and 4, the seed pitch of kind 5
    double cellWidth = 0.0;  // "MeshW": along y, kinds 0 to 2
    double translationX = 0.0, translationY = 0.0;
    double rotationAngle = 0.0; // degrees, applied after the translation
    double rotationCenterX = 0.0, rotationCenterY = 0.0;
};

struct PartitionMesh
{
    std::vector<float> vertData; // x1, y1, x2, y2 per line
    int meshNum = 0;             // cells
    int seedCount = 0;           // Voronoi kind: the seeds generated (0 for the other kinds)
    int LineNum() const { return static_cast<int>(vertData.size() / 4); }
};

// More lines than this are refused with an empty mesh.
inline constexpr long long kMaxMeshLines = 4000000;

// The number of lines the parameters would give, estimated from above before anything is built
// (+inf for parameters the generation refuses: a box or cell size as below). A caller can refuse
// parameters beyond kMaxMeshLines before storing them.
double PartitionMeshLineEstimate(const PartitionMeshParameters& p);

// The mesh of the parameters: every cell side once, no line lying on another, at any scale and
// distance from the origin (collinear sides of one lattice line form one line). Refused with an
// empty mesh (0 cells, 0 lines): a cell size that is not finite and positive (MeshW only for
// kinds 0 to 2), a box that is not finite, empty or inverted, and a line count beyond
// kMaxMeshLines. engine feeds the Voronoi jitter; without one a
// fixed seed is used in every call, so the same parameters always give the same mesh.
PartitionMesh GeneratePartitionMesh(const PartitionMeshParameters& p, std::mt19937* engine = nullptr);

// The Voronoi kind: jittered seeds in the rectangle, their cells clipped to it, every side once
// (each side from its smaller-x end, or smaller-y end when vertical; sorted). The diagram is
// computed in single precision about the rectangle's centre, so its rounding scales with the
// rectangle and not with the distance from the origin; cell corners closer than that rounding are
// one corner, so neighbouring sides meet exactly and a side shared by two cells comes out once.
// cellCount receives the number of cells and seedCount, when given, the number of seeds.
// Nothing is written to the console.
std::vector<double> GenerateVoronoiMesh(double xmin, double xmax, double ymin, double ymax, double pitch,
                                        int& cellCount, std::mt19937* engine = nullptr, int* seedCount = nullptr);

} // namespace Geometry2D
