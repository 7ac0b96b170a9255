// Partition meshes of a rectangle.
#include "PartitionMesh.h"

#include "Geometry2D.h"
#include "GeometryDiagnostics.h"
#include "SegmentCleanup.h"
#include "TolerantPointGrid.h"
#include "VoronoiDiagram.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <utility>

namespace Geometry2D {

namespace {

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kRowHeightFactor = 0.8660254037844386;

struct Lines {
    std::vector<double> c; // x1, y1, x2, y2 per line
    void Add(double x1, double y1, double x2, double y2) { c.insert(c.end(), {x1, y1, x2, y2}); }
};

void GridLines(Lines& out, double x0, double y0, double l, double w, long long cols, long long rows) {
    for (long long i = 0; i <= cols; ++i) out.Add(x0 + i * l, y0, x0 + i * l, y0 + rows * w);
    for (long long j = 0; j <= rows; ++j) out.Add(x0, y0 + j * w, x0 + cols * l, y0 + j * w);
}

void RisingDiagonals(Lines& out, double x0, double y0, double l, double w, long long c, long long r) {
    for (long long j = 0; j <= r - 1; ++j) {
        const long long n = std::min(r - j, c);
        out.Add(x0, y0 + j * w, x0 + n * l, y0 + (j + n) * w);
    }
    for (long long i = 1; i <= c - 1; ++i) {
        const long long n = std::min(c - i, r);
        out.Add(x0 + i * l, y0, x0 + (i + n) * l, y0 + n * w);
    }
}

void FallingDiagonals(Lines& out, double x0, double y0, double l, double w, long long c, long long r) {
    for (long long j = r; j >= 1; --j)
        out.Add(x0, y0 + j * w, x0 + std::min(j, c) * l, y0 + std::max(j - c, 0LL) * w);
    for (long long i = 1; i <= c - 1; ++i) {
        const long long n = std::min(c - i, r);
        out.Add(x0 + i * l, y0 + r * w, x0 + (i + n) * l, y0 + (r - n) * w);
    }
}

void EquilateralLines(Lines& out, double x0, double y0, double l, long long c, long long r) {
    const double e = l * kRowHeightFactor;
    const double right = x0 + c * l;
    const auto shift = [&](long long m) { return m % 2 == 1 ? l / 2 : 0.0; };
    const auto line = [&](double sx, double sy, long long steps, double dir) {
        out.Add(sx, sy, sx + steps * dir * l / 2, sy + steps * e);
    };
    for (long long m = 0; m <= r; ++m) out.Add(x0 + shift(m), y0 + m * e, right + shift(m), y0 + m * e);
    for (long long i = 0; i <= c; ++i) {
        double h = static_cast<double>(i);
        long long k = 0;
        while (h <= c && k < r) { h += 0.5; ++k; }
        line(x0 + i * l, y0, k, 1.0);
    }
    for (long long m = 1; m <= r - 1; ++m) {
        long long row = m, steps = 0;
        double h = 0.0;
        while (row < r) {
            ++row; h += 0.5; ++steps;
            if (h > c) break;
        }
        line(x0 + shift(m), y0 + m * e, steps, 1.0);
    }
    for (long long i = 1; i <= c - 1; ++i) {
        double h = static_cast<double>(i);
        long long k = 0;
        while (h > 0 && k < r) { h -= 0.5; ++k; }
        line(x0 + i * l, y0, k, -1.0);
    }
    for (long long m = 0; m <= r - 1; ++m) {
        long long row = m, steps = 0;
        double h = static_cast<double>(c);
        if (c > 0) {
            while (row < r) {
                ++row; h -= 0.5; ++steps;
                if (h <= 0) break;
            }
        }
        line(right + shift(m), y0 + m * e, steps, -1.0);
    }
}

void HexagonLines(Lines& out, double x0, double y0, double l, long long c, long long r) {
    PointIndexMap index;
    std::vector<Point2D> corners;
    std::set<std::pair<int, int>> sides;
    for (long long m = 0; m < r; ++m) {
        for (long long k = 0; k < c; ++k) {
            const Point2D centre{x0 + 1.5 * l * k, y0 + kSqrt3 * l * m + (k % 2 == 1 ? kSqrt3 * l / 2 : 0.0)};
            int number[6];
            for (int q = 0; q < 6; ++q) {
                const double a = q * std::numbers::pi / 3;
                const Point2D p{centre.x + l * std::cos(a), centre.y + l * std::sin(a)};
                const bool known = index.Contains(p);
                int& entry = index[p];
                if (!known) {
                    entry = static_cast<int>(corners.size());
                    corners.push_back(p);
                }
                number[q] = entry;
            }
            for (int q = 0; q < 6; ++q) {
                const int a = number[q], b = number[(q + 1) % 6];
                sides.insert({std::min(a, b), std::max(a, b)});
            }
        }
    }
    for (const auto& [a, b] : sides) out.Add(corners[static_cast<size_t>(a)].x, corners[static_cast<size_t>(a)].y,
                                             corners[static_cast<size_t>(b)].x, corners[static_cast<size_t>(b)].y);
}

bool Positive(double v) { return std::isfinite(v) && v > 0; }

} // namespace

namespace {
struct MeshCounts {
    double cols = 0, rows = 0, estimate = std::numeric_limits<double>::infinity();
};

MeshCounts CountMesh(const PartitionMeshParameters& p) {
    MeshCounts m;
    const bool boxOk = std::isfinite(p.xmin) && std::isfinite(p.xmax) && std::isfinite(p.ymin) && std::isfinite(p.ymax) &&
                       p.xmax > p.xmin && p.ymax > p.ymin;
    const double l = p.cellLength, w = p.cellWidth;
    const bool usesWidth = p.kind >= 0 && p.kind <= 2;
    if (!boxOk || !Positive(l) || (usesWidth && !Positive(w))) return m;
    const double wx = std::fabs(p.xmax - p.xmin), wy = std::fabs(p.ymax - p.ymin);
    // Column and row counts as doubles first: a count beyond the line cap is refused before any
    // integer conversion or allocation.
    double& cols = m.cols; double& rows = m.rows; double& estimate = m.estimate;
    switch (p.kind) {
    case 0: case 1: case 2:
        cols = std::ceil(wx / l); rows = std::ceil(wy / w); estimate = 2 * (cols + rows) + 4; break;
    case 3:
        cols = std::ceil(wx / l); rows = std::ceil(wy / (l * kRowHeightFactor)); estimate = 3 * (cols + rows) + 4; break;
    case 4:
        cols = std::ceil(wx / (1.5 * l)); rows = std::ceil(wy / (kSqrt3 * l)); estimate = 6 * cols * rows; break;
    default:
        cols = std::floor(wx / l) + 1; rows = std::floor(wy / l) + 1; estimate = 6 * (cols + 2) * (rows + 2); break;
    }
    if (!std::isfinite(estimate)) estimate = std::numeric_limits<double>::infinity();
    return m;
}
} // namespace

double PartitionMeshLineEstimate(const PartitionMeshParameters& p) { return CountMesh(p).estimate; }

PartitionMesh GeneratePartitionMesh(const PartitionMeshParameters& p, std::mt19937* engine) {
    PartitionMesh mesh;
    const double l = p.cellLength, w = p.cellWidth;
    const double x0 = p.xmin, y0 = p.ymin;
    const MeshCounts counts = CountMesh(p);
    const double cols = counts.cols, rows = counts.rows, estimate = counts.estimate;
    if (!std::isfinite(estimate) || estimate > static_cast<double>(kMaxMeshLines)) return mesh;
    const long long c = static_cast<long long>(cols), r = static_cast<long long>(rows);
    Lines lines;
    long long cells = 0;
    switch (p.kind) {
    case 0: GridLines(lines, x0, y0, l, w, c, r); cells = c * r; break;
    case 1: GridLines(lines, x0, y0, l, w, c, r); RisingDiagonals(lines, x0, y0, l, w, c, r); cells = 2 * c * r; break;
    case 2: GridLines(lines, x0, y0, l, w, c, r); FallingDiagonals(lines, x0, y0, l, w, c, r); cells = 2 * c * r; break;
    case 3: EquilateralLines(lines, x0, y0, l, c, r); cells = 2 * r * c; break;
    case 4: HexagonLines(lines, x0, y0, l, c, r); cells = r * c; break;
    default: {
        int count = 0;
        lines.c = GenerateVoronoiMesh(p.xmin, p.xmax, p.ymin, p.ymax, l, count, engine);
        cells = count;
        break;
    }
    }
    const double t = p.rotationAngle;
    const bool rotate = std::fabs(t) > 1e-4 && std::fabs(std::fabs(t) - 360.0) > 1e-4;
    const double angle = t * std::numbers::pi / 180.0, cs = std::cos(angle), sn = std::sin(angle);
    mesh.vertData.reserve(lines.c.size());
    for (size_t k = 0; k + 1 < lines.c.size(); k += 2) {
        double x = lines.c[k] + p.translationX, y = lines.c[k + 1] + p.translationY;
        if (rotate) {
            const double dx = x - p.rotationCenterX, dy = y - p.rotationCenterY;
            x = p.rotationCenterX + dx * cs - dy * sn;
            y = p.rotationCenterY + dx * sn + dy * cs;
        }
        mesh.vertData.push_back(static_cast<float>(x));
        mesh.vertData.push_back(static_cast<float>(y));
    }
    mesh.meshNum = static_cast<int>(std::min<long long>(cells, 2147483647LL));
    return mesh;
}

} // namespace Geometry2D

namespace Geometry2D {

std::vector<double> GenerateVoronoiMesh(double xmin, double xmax, double ymin, double ymax, double pitch, int& cellCount,
                                        std::mt19937* engine) {
    cellCount = 0;
    if (!(std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax) && xmax > xmin &&
          ymax > ymin && std::isfinite(pitch) && pitch > 0))
        return {};
    const double ncd = std::floor((xmax - xmin) / pitch), nrd = std::floor((ymax - ymin) / pitch);
    if (!((ncd + 1) * (nrd + 1) <= static_cast<double>(kMaxMeshLines) / 6)) return {};
    const int nc = static_cast<int>(ncd), nr = static_cast<int>(nrd);
    const double px = (xmax - xmin) / (nc + 1), py = (ymax - ymin) / (nr + 1);
    // Jitter uniform within ± an eighth of the pitch; a fixed seed unless the caller gives an engine.
    std::mt19937 fixed(20240613u);
    std::mt19937& rng = engine ? *engine : fixed;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto jitter = [&](double p) { return unit(rng) * p * 0.125; };

    std::vector<VoronoiPoint> seeds;
    seeds.reserve(static_cast<size_t>((nc + 1) * (nr + 1) + 2 * (nc + nr + 2)));
    for (int i = 0; i <= nr; ++i) {
        for (int j = 0; j <= nc; ++j) {
            const double jx = jitter(px), jy = jitter(py);
            const float x = static_cast<float>(xmin + (j + (i % 2 == 1 ? 0.5 : 0.0)) * px + jx);
            const float y = static_cast<float>(ymin + i * py + jy);
            if (x < xmin + 0.6 * px || x > xmax - 0.6 * px || y < ymin + 0.6 * py || y > ymax - 0.6 * py) continue;
            seeds.push_back({x, y});
        }
    }
    for (int i = 0; i <= nr; ++i) { // left and right borders, over the rows
        const double hx = jitter(px), hy = jitter(py);
        seeds.push_back({static_cast<float>(xmin + px / 2 + hx), static_cast<float>(ymin + i * py + hy)});
        seeds.push_back({static_cast<float>(xmax - px / 2 - hx), static_cast<float>(ymin + i * py + hy)});
    }
    for (int i = 0; i <= nc; ++i) { // bottom and top borders, over the columns
        const double hx = jitter(px), hy = jitter(py);
        seeds.push_back({static_cast<float>(xmin + i * px + hx), static_cast<float>(ymin + py / 2 + hy)});
        seeds.push_back({static_cast<float>(xmin + i * px + hx), static_cast<float>(ymax - py / 2 - hy)});
    }
    WriteDiagnosticOut("生成点数: " + std::to_string(seeds.size()) + "\n");

    const VoronoiRect box{{static_cast<float>(xmin), static_cast<float>(ymin)}, {static_cast<float>(xmax), static_cast<float>(ymax)}};
    VoronoiDiagram diagram;
    GenerateVoronoiDiagram(static_cast<int>(seeds.size()), seeds.data(), &box, nullptr, nullptr, VoronoiAllocDefault,
                           VoronoiFreeDefault, &diagram);
    cellCount = diagram.numSites;
    std::vector<double> segments;
    const VoronoiSite* sites = VoronoiSites(diagram);
    std::vector<VoronoiPoint> corners;
    for (int i = 0; i < diagram.numSites; ++i) {
        corners.clear();
        for (const VoronoiCellEdge* e = sites[i].edges; e; e = e->next) corners.push_back(e->pos[0]);
        for (size_t k = 0; k < corners.size(); ++k) {
            const VoronoiPoint a = corners[k], b = corners[(k + 1) % corners.size()];
            segments.insert(segments.end(), {a.x, a.y, b.x, b.y});
        }
    }
    FreeVoronoiDiagram(&diagram);
    return NormalizeAndDeduplicateSegments(segments, 1e-6);
}

} // namespace Geometry2D
