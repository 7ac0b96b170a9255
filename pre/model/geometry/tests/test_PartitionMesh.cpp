// Partition meshes: the five line kinds, Voronoi cells and hostile parameters.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "GeometryDiagnostics.h"
#include "PartitionMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

using namespace Geometry2D;

namespace {
PartitionMeshParameters Box(int kind, double x0, double y0, double x1, double y1, double l, double w) {
    PartitionMeshParameters p;
    p.kind = kind;
    p.xmin = x0;
    p.ymin = y0;
    p.xmax = x1;
    p.ymax = y1;
    p.cellLength = l;
    p.cellWidth = w;
    return p;
}

std::set<std::pair<float, float>> Corners(const std::vector<float>& v) {
    std::set<std::pair<float, float>> s;
    for (size_t k = 0; k + 1 < v.size(); k += 2) s.insert({std::round(v[k] * 1e4f) / 1e4f, std::round(v[k + 1] * 1e4f) / 1e4f});
    return s;
}
} // namespace

TEST(PartitionMesh, LineKindsTable) {
    struct Case {
        const char* name;
        PartitionMeshParameters p;
        int lines;
        int cells;
    };
    const std::vector<Case> cases = {
        {"rectangles", Box(0, 0, 0, 2, 1, 0.5, 0.5), 8, 8},
        {"rectangles not dividing", Box(0, 0, 0, 1, 1, 0.3, 1), 7, 4},
        {"rising triangles", Box(1, 0, 0, 2, 1, 1, 1), 7, 4},
        {"falling triangles", Box(2, 0, 0, 2, 1, 1, 1), 7, 4},
        {"equilateral", Box(3, 0, 0, 1, 1, 1, 0), 7, 4},
        // 5 rows of lattice points: 4 horizontal, 6 rising and 5 leaning lines, none on another.
        {"equilateral 4 x 3", Box(3, 0, 0, 2, 1, 0.5, 0), 15, 24},
        {"hexagons side by side", Box(4, 0, 0, 3, 1.7, 1, 0), 11, 2},
    };
    for (const Case& c : cases) {
        const PartitionMesh m = GeneratePartitionMesh(c.p);
        EXPECT_EQ(m.LineNum(), c.lines) << c.name;
        EXPECT_EQ(m.meshNum, c.cells) << c.name;
        for (float f : m.vertData) EXPECT_TRUE(std::isfinite(f)) << c.name;
    }
    const PartitionMesh wide = GeneratePartitionMesh(Box(0, 0, 0, 1, 1, 0.3, 1));
    float maxX = 0;
    for (size_t k = 0; k < wide.vertData.size(); k += 2) maxX = std::max(maxX, wide.vertData[k]);
    EXPECT_FLOAT_EQ(maxX, 1.2f);
    const PartitionMesh rising = GeneratePartitionMesh(Box(1, 0, 0, 2, 1, 1, 1));
    EXPECT_EQ(std::vector<float>(rising.vertData.end() - 8, rising.vertData.end()), (std::vector<float>{0, 0, 1, 1, 1, 0, 2, 1}));
    EXPECT_EQ(Corners(GeneratePartitionMesh(Box(4, 0, 0, 3, 1.7, 1, 0)).vertData).size(), 10u);
}

TEST(PartitionMesh, TranslationAndRotation) {
    PartitionMeshParameters p = Box(0, 0, 0, 1, 1, 1, 1);
    const PartitionMesh plain = GeneratePartitionMesh(p);
    p.rotationAngle = 360;
    EXPECT_EQ(GeneratePartitionMesh(p).vertData, plain.vertData);
    p.rotationAngle = 90;
    p.translationX = 1;
    // The first vertical line (0, 0)-(0, 1) is shifted to x = 1, then turned about the unshifted
    // centre (0, 0).
    const PartitionMesh moved = GeneratePartitionMesh(p);
    EXPECT_NEAR(moved.vertData[0], 0.0f, 1e-6f);
    EXPECT_NEAR(moved.vertData[1], 1.0f, 1e-6f);
    EXPECT_NEAR(moved.vertData[2], -1.0f, 1e-6f);
    EXPECT_NEAR(moved.vertData[3], 1.0f, 1e-6f);
}

TEST(PartitionMesh, HostileParametersGiveAnEmptyMesh) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<PartitionMeshParameters> cases = {
        Box(0, 0, 0, 1, 1, 0, 1),         Box(0, 0, 0, 1, 1, 1e-300, 1), Box(0, 0, 0, 1, 1, nan, 1),
        Box(0, 0, 0, 1, 1, 1, -1),        Box(0, 1, 0, 0, 1, 0.1, 0.1),  Box(0, 0, 0, 0, 1, 0.1, 0.1),
        Box(0, 0, 0, 1e9, 1e9, 1, 1),     Box(3, 0, 0, 1, 1, 1e-300, 0), Box(4, 0, 0, 1e5, 1e5, 1, 0),
        Box(5, 0, 0, 1, 1, 0, 0),         Box(5, 0, 0, 1e9, 1e9, 1, 0),  Box(5, 0, nan, 1, 1, 0.1, 0),
        Box(1, 0, 0, INFINITY, 1, 1, 1),  Box(7, 0, 0, 1e9, 1, 1e-3, 0),
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const PartitionMesh m = GeneratePartitionMesh(cases[i]);
        EXPECT_TRUE(m.vertData.empty()) << i;
        EXPECT_EQ(m.meshNum, 0) << i;
    }
}

TEST(PartitionMesh, VoronoiKind) {
    DiagnosticsCapture capture;
    const PartitionMeshParameters p = Box(5, 0, 0, 10, 1, 1, 0);
    const PartitionMesh a = GeneratePartitionMesh(p);
    const PartitionMesh b = GeneratePartitionMesh(p);
    EXPECT_EQ(a.vertData, b.vertData); // a fixed seed in every call
    std::mt19937 e1(7), e2(7);
    const PartitionMesh c = GeneratePartitionMesh(p, &e1);
    const PartitionMesh d = GeneratePartitionMesh(p, &e2);
    EXPECT_EQ(c.vertData, d.vertData);
    EXPECT_NE(a.vertData, c.vertData);
    // nc = 10, nr = 1: 2 rows of left and right seeds and 11 columns of bottom and top seeds. The
    // seed count goes to the caller; nothing reaches the console.
    int count = 0;
    int cells = 0;
    const std::vector<double> lines = GenerateVoronoiMesh(0, 10, 0, 1, 1, cells, nullptr, &count);
    EXPECT_EQ(capture.Out(), "");
    EXPECT_EQ(capture.Err(), "");
    EXPECT_EQ(a.seedCount, count);
    EXPECT_EQ(GeneratePartitionMesh(Box(0, 0, 0, 10, 1, 1, 1)).seedCount, 0);
    EXPECT_GE(count, 26);
    EXPECT_EQ(cells, a.meshNum);
    EXPECT_GE(cells, 20);
    // Every side once, ends in canonical order; the top border split among many cells.
    std::set<std::vector<double>> seen;
    // Pieces of each border (bottom, right, top, left): seeds along every border split it among
    // many cells, a whole row of them at the bottom and the top of this wide box.
    int pieces[4] = {0, 0, 0, 0};
    const auto on = [](double v, double at) { return std::fabs(v - at) < 1e-6; };
    for (size_t k = 0; k < lines.size(); k += 4) {
        EXPECT_TRUE(seen.insert({lines[k], lines[k + 1], lines[k + 2], lines[k + 3]}).second);
        EXPECT_TRUE(lines[k] < lines[k + 2] || (lines[k] == lines[k + 2] && lines[k + 1] <= lines[k + 3]));
        if (on(lines[k + 1], 0) && on(lines[k + 3], 0)) ++pieces[0];
        if (on(lines[k], 10) && on(lines[k + 2], 10)) ++pieces[1];
        if (on(lines[k + 1], 1) && on(lines[k + 3], 1)) ++pieces[2];
        if (on(lines[k], 0) && on(lines[k + 2], 0)) ++pieces[3];
    }
    EXPECT_GE(pieces[0], 8);
    EXPECT_GE(pieces[1], 1);
    EXPECT_GE(pieces[2], 8);
    EXPECT_GE(pieces[3], 1);
    // A tall box: a whole column of seeds on the left and the right.
    const std::vector<double> tall = GenerateVoronoiMesh(0, 1, 0, 10, 1, cells);
    int side[2] = {0, 0};
    for (size_t k = 0; k < tall.size(); k += 4) {
        if (on(tall[k], 0) && on(tall[k + 2], 0)) ++side[0];
        if (on(tall[k], 1) && on(tall[k + 2], 1)) ++side[1];
    }
    EXPECT_GE(side[0], 8);
    EXPECT_GE(side[1], 8);
}

// The estimate a caller checks before storing parameters: never below the lines built, above the
// limit exactly where the generation refuses, infinite for refused boxes and sizes.
TEST(PartitionMesh, LineEstimateBoundsTheMeshAndMatchesTheLimit) {
    for (int kind = 0; kind <= 5; ++kind) {
        SCOPED_TRACE(kind);
        const PartitionMeshParameters p = Box(kind, 0, 0, 2, 1.5, 0.1, 0.2);
        const double estimate = PartitionMeshLineEstimate(p);
        const PartitionMesh mesh = GeneratePartitionMesh(p);
        ASSERT_GT(mesh.LineNum(), 0);
        EXPECT_GE(estimate, mesh.LineNum());
        EXPECT_LE(estimate, static_cast<double>(kMaxMeshLines));

        const PartitionMeshParameters fine = Box(kind, 0, 0, 2, 2, 1e-8, 1e-8);
        EXPECT_GT(PartitionMeshLineEstimate(fine), static_cast<double>(kMaxMeshLines));
        EXPECT_TRUE(GeneratePartitionMesh(fine).vertData.empty());
    }
    EXPECT_TRUE(std::isinf(PartitionMeshLineEstimate(Box(0, 0, 0, 2, 2, 0, 0.1))));
    EXPECT_TRUE(std::isinf(PartitionMeshLineEstimate(Box(0, 2, 0, 2, 2, 0.1, 0.1))));
    EXPECT_TRUE(std::isinf(PartitionMeshLineEstimate(Box(3, 0, 0, 1e308, 1e308, 1e-300, 0))));
}

namespace {
// Lines of a mesh as drawn (float), with the checks every kind must pass: no line of zero length,
// no two lines equal, no line lying on another (collinear and overlapping over more than tol; a
// line no longer than tol overlaps nothing by more).
struct MeshLine {
    double x1, y1, x2, y2;
};

std::vector<MeshLine> LinesOf(const std::vector<float>& v) {
    std::vector<MeshLine> lines;
    for (size_t k = 0; k + 3 < v.size(); k += 4) lines.push_back({v[k], v[k + 1], v[k + 2], v[k + 3]});
    return lines;
}

// Distance of p from the line through a (unit direction u), and p's position along it.
void Project(const MeshLine& a, double px, double py, double& off, double& along) {
    const double len = std::hypot(a.x2 - a.x1, a.y2 - a.y1);
    const double ux = (a.x2 - a.x1) / len, uy = (a.y2 - a.y1) / len;
    off = std::fabs((px - a.x1) * uy - (py - a.y1) * ux);
    along = (px - a.x1) * ux + (py - a.y1) * uy;
}

// The first fault found, or an empty text.
std::string MeshFault(const std::vector<MeshLine>& lines, double tol) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const MeshLine& a = lines[i];
        const double len = std::hypot(a.x2 - a.x1, a.y2 - a.y1);
        if (!(len > 0)) return "line " + std::to_string(i) + " has no length";
        for (size_t j = i + 1; j < lines.size(); ++j) {
            const MeshLine& b = lines[j];
            if (std::max(b.x1, b.x2) < std::min(a.x1, a.x2) - tol || std::min(b.x1, b.x2) > std::max(a.x1, a.x2) + tol ||
                std::max(b.y1, b.y2) < std::min(a.y1, a.y2) - tol || std::min(b.y1, b.y2) > std::max(a.y1, a.y2) + tol)
                continue;
            double o1, t1, o2, t2;
            Project(a, b.x1, b.y1, o1, t1);
            Project(a, b.x2, b.y2, o2, t2);
            if (o1 > tol || o2 > tol) continue;
            const double overlap = std::min(len, std::max(t1, t2)) - std::max(0.0, std::min(t1, t2));
            if (overlap > tol)
                return "line " + std::to_string(j) + " lies on line " + std::to_string(i);
        }
    }
    return {};
}
} // namespace

// Every kind gives each side once and no line on another, from millimetre to ten-kilometre boxes
// and far from the origin. Before, the Voronoi kind listed most shared sides twice once its
// coordinates passed about 8, and the equilateral kind repeated parts of its rising lines.
TEST(PartitionMesh, EverySideOnceAtAnyScale) {
    struct Frame {
        const char* name;
        double x0, y0, size;
    };
    const std::vector<Frame> frames = {
        {"1 mm at the origin", 0, 0, 1e-3},     {"1 m at the origin", 0, 0, 1},
        {"50 m at the origin", 0, 0, 50},       {"10 km at the origin", 0, 0, 1e4},
        {"1 m at (-3000, 7000)", -3000, 7000, 1}, {"100 m at (1e4, 1e4)", 1e4, 1e4, 100},
        {"1 km at (-2e5, 5e4)", -2e5, 5e4, 1e3},
    };
    DiagnosticsCapture capture;
    for (int kind = 0; kind <= 5; ++kind) {
        for (const Frame& f : frames) {
            // About 25 cells along x and 15 along y; the 50 m box at pitch 2 as a user meets it.
            const double pitch = f.size / 25;
            const PartitionMeshParameters p = Box(kind, f.x0, f.y0, f.x0 + f.size, f.y0 + 0.6 * f.size, pitch, pitch);
            const PartitionMesh mesh = GeneratePartitionMesh(p);
            const std::vector<MeshLine> lines = LinesOf(mesh.vertData);
            ASSERT_GT(lines.size(), 20u) << kind << " " << f.name;
            EXPECT_EQ(mesh.LineNum(), static_cast<int>(lines.size()));
            // A thousandth of the pitch, or a few float steps of the coordinates where those are
            // coarser.
            const double magnitude = std::max(std::fabs(f.x0), std::fabs(f.y0)) + f.size;
            const double tol = std::max(1e-3 * pitch, 4.0 * std::numeric_limits<float>::epsilon() * magnitude);
            EXPECT_EQ(MeshFault(lines, tol), "") << "kind " << kind << ", " << f.name;
        }
    }
    EXPECT_EQ(capture.Out(), "");
}
