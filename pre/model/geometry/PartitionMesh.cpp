// Partition meshes of a rectangle.
#include "PartitionMesh.h"

#include "Geometry2D.h"
#include "TolerantPointGrid.h"
#include "VoronoiDiagram.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <string>
#include <utility>

namespace Geometry2D
{

namespace
{

constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kRowHeightFactor = 0.8660254037844386;

struct Lines
{
    std::vector<double> c; // x1, y1, x2, y2 per line
    void Add(double x1, double y1, double x2, double y2) { c.insert(c.end(), {x1, y1, x2, y2}); }
};

void GridLines(Lines& out, double x0, double y0, double l, double w, long long cols, long long rows)
{
    for (long long i = 0; i <= cols; ++i)
        out.Add(x0 + i * l, y0, x0 + i * l, y0 + rows * w);
    for (long long j = 0; j <= rows; ++j)
        out.Add(x0, y0 + j * w, x0 + cols * l, y0 + j * w);
}

void RisingDiagonals(Lines& out, double x0, double y0, double l, double w, long long c, long long r)
{
    for (long long j = 0; j <= r - 1; ++j)
    {
        const long long n = std::min(r - j, c);
        out.Add(x0, y0 + j * w, x0 + n * l, y0 + (j + n) * w);
    }
    for (long long i = 1; i <= c - 1; ++i)
    {
        const long long n = std::min(c - i, r);
        out.Add(x0 + i * l, y0, x0 + (i + n) * l, y0 + n * w);
    }
}

void FallingDiagonals(Lines& out, double x0, double y0, double l, double w, long long c, long long r)
{
    for (long long j = r; j >= 1; --j)
        out.Add(x0, y0 + j * w, x0 + std::min(j, c) * l, y0 + std::max(j - c, 0LL) * w);
    for (long long i = 1; i <= c - 1; ++i)
    {
        const long long n = std::min(c - i, r);
        out.Add(x0 + i * l, y0 + r * w, x0 + (i + n) * l, y0 + (r - n) * w);
    }
}

// The lattice of side l: row m at y0 + m·e holds points x0 + s(m) + k·l with s(m) = l/2 on odd
// rows; each band between rows m and m + 1 holds c upward and c downward triangles. Every lattice
// line is emitted once, from the first to the last band where it is a triangle side (those bands
// are consecutive), so no line lies on another.
void EquilateralLines(Lines& out, double x0, double y0, double l, long long c, long long r)
{
    const double e = l * kRowHeightFactor;
    const double right = x0 + c * l;
    const auto shift = [&](long long m) { return m % 2 == 1 ? l / 2 : 0.0; };
    for (long long m = 0; m <= r; ++m)
        out.Add(x0 + shift(m), y0 + m * e, right + shift(m), y0 + m * e);
    if (r < 1 || c < 1)
        return;
    // Rising lines (direction (l/2, e)) through (x0 + i·l, y0): a side in band m when
    // 0 <= i + floor(m/2) and i + ceil(m/2) <= c, i.e. -2i <= m <= 2(c - i).
    for (long long i = -(r / 2) - 1; i <= c; ++i)
    {
        const long long lo = std::max(0LL, -2 * i), hi = std::min(r - 1, 2 * (c - i));
        if (lo > hi)
            continue;
        out.Add(x0 + i * l + lo * l / 2, y0 + lo * e, x0 + i * l + (hi + 1) * l / 2, y0 + (hi + 1) * e);
    }
    // Leaning lines (direction (-l/2, e)) through (x0 + i·l, y0): a side in band m when
    // floor(m/2) <= i - 1 and ceil(m/2) >= i - c, i.e. 2(i - c) - 1 <= m <= 2i - 1.
    for (long long i = 1; i <= c + r / 2 + 1; ++i)
    {
        const long long lo = std::max(0LL, 2 * (i - c) - 1), hi = std::min(r - 1, 2 * i - 1);
        if (lo > hi)
            continue;
        out.Add(x0 + i * l - lo * l / 2, y0 + lo * e, x0 + i * l - (hi + 1) * l / 2, y0 + (hi + 1) * e);
    }
}

void HexagonLines(Lines& out, double x0, double y0, double l, long long c, long long r)
{
    // Corners of neighbouring hexagons are computed apart; one side length times 1e-6 tells the
    // same corner at any scale.
    PointIndexMap index(l * 1e-6);
    std::vector<Point2D> corners;
    std::set<std::pair<int, int>> sides;
    for (long long m = 0; m < r; ++m)
    {
        for (long long k = 0; k < c; ++k)
        {
            const Point2D centre{x0 + 1.5 * l * k, y0 + kSqrt3 * l * m + (k % 2 == 1 ? kSqrt3 * l / 2 : 0.0)};
            int number[6];
            for (int q = 0; q < 6; ++q)
            {
                const double a = q * std::numbers::pi / 3;
                const Point2D p{centre.x + l * std::cos(a), centre.y + l * std::sin(a)};
                const bool known = index.Contains(p);
                int& entry = index[p];
                if (!known)
                {
                    entry = static_cast<int>(corners.size());
                    corners.push_back(p);
                }
                number[q] = entry;
            }
            for (int q = 0; q < 6; ++q)
            {
                const int a = number[q], b = number[(q + 1) % 6];
                sides.insert({std::min(a, b), std::max(a, b)});
            }
        }
    }
    for (const auto& [a, b] : sides)
        out.Add(corners[static_cast<size_t>(a)].x, corners[static_cast<size_t>(a)].y, corners[static_cast<size_t>(b)].x,
                corners[static_cast<size_t>(b)].y);
}

bool Positive(double v) { return std::isfinite(v) && v > 0; }

} // namespace

namespace
{
struct MeshCounts
{
    double cols = 0, rows = 0, estimate = std::numeric_limits<double>::infinity();
};

MeshCounts CountMesh(const PartitionMeshParameters& p)
{
    MeshCounts m;
    const bool boxOk = std::isfinite(p.xmin) && std::isfinite(p.xmax) && std::isfinite(p.ymin) &&
                       std::isfinite(p.ymax) && p.xmax > p.xmin && p.ymax > p.ymin;
    const double l = p.cellLength, w = p.cellWidth;
    const bool usesWidth = p.kind >= 0 && p.kind <= 2;
    if (!boxOk || !Positive(l) || (usesWidth && !Positive(w)))
        return m;
    const double wx = std::fabs(p.xmax - p.xmin), wy = std::fabs(p.ymax - p.ymin);
    // Column and row counts as doubles first: a count beyond the line cap is refused before any
    // integer conversion or allocation.
    double& cols = m.cols;
    double& rows = m.rows;
    double& estimate = m.estimate;
    switch (p.kind)
    {
    case 0:
    case 1:
    case 2:
        cols = std::ceil(wx / l);
        rows = std::ceil(wy / w);
        estimate = 2 * (cols + rows) + 4;
        break;
    case 3:
        cols = std::ceil(wx / l);
        rows = std::ceil(wy / (l * kRowHeightFactor));
        estimate = 3 * (cols + rows) + 4;
        break;
    case 4:
        cols = std::ceil(wx / (1.5 * l));
        rows = std::ceil(wy / (kSqrt3 * l));
        estimate = 6 * cols * rows;
        break;
    default:
        cols = std::floor(wx / l) + 1;
        rows = std::floor(wy / l) + 1;
        estimate = 6 * (cols + 2) * (rows + 2);
        break;
    }
    if (!std::isfinite(estimate))
        estimate = std::numeric_limits<double>::infinity();
    return m;
}
} // namespace

double PartitionMeshLineEstimate(const PartitionMeshParameters& p) { return CountMesh(p).estimate; }

PartitionMesh GeneratePartitionMesh(const PartitionMeshParameters& p, std::mt19937* engine)
{
    PartitionMesh mesh;
    const double l = p.cellLength, w = p.cellWidth;
    const double x0 = p.xmin, y0 = p.ymin;
    const MeshCounts counts = CountMesh(p);
    const double cols = counts.cols, rows = counts.rows, estimate = counts.estimate;
    if (!std::isfinite(estimate) || estimate > static_cast<double>(kMaxMeshLines))
        return mesh;
    const long long c = static_cast<long long>(cols), r = static_cast<long long>(rows);
    Lines lines;
    long long cells = 0;
    switch (p.kind)
    {
    case 0:
        GridLines(lines, x0, y0, l, w, c, r);
        cells = c * r;
        break;
    case 1:
        GridLines(lines, x0, y0, l, w, c, r);
        RisingDiagonals(lines, x0, y0, l, w, c, r);
        cells = 2 * c * r;
        break;
    case 2:
        GridLines(lines, x0, y0, l, w, c, r);
        FallingDiagonals(lines, x0, y0, l, w, c, r);
        cells = 2 * c * r;
        break;
    case 3:
        EquilateralLines(lines, x0, y0, l, c, r);
        cells = 2 * r * c;
        break;
    case 4:
        HexagonLines(lines, x0, y0, l, c, r);
        cells = r * c;
        break;
    default: {
        int count = 0;
        lines.c = GenerateVoronoiMesh(p.xmin, p.xmax, p.ymin, p.ymax, l, count, engine, &mesh.seedCount);
        cells = count;
        break;
    }
    }
    const double t = p.rotationAngle;
    const bool rotate = std::fabs(t) > 1e-4 && std::fabs(std::fabs(t) - 360.0) > 1e-4;
    const double angle = t * std::numbers::pi / 180.0, cs = std::cos(angle), sn = std::sin(angle);
    const auto place = [&](double x, double y) {
        x += p.translationX;
        y += p.translationY;
        if (rotate)
        {
            const double dx = x - p.rotationCenterX, dy = y - p.rotationCenterY;
            x = p.rotationCenterX + dx * cs - dy * sn;
            y = p.rotationCenterY + dx * sn + dy * cs;
        }
        return std::array<float, 2>{static_cast<float>(x), static_cast<float>(y)};
    };
    // A side shorter than the float spacing of its coordinates (a Voronoi side between nearly
    // cocircular seeds, far from the origin) rounds to a point: it is left out, and its
    // neighbours, rounded to that same point, still meet.
    mesh.vertData.reserve(lines.c.size());
    for (size_t k = 0; k + 3 < lines.c.size(); k += 4)
    {
        const std::array<float, 2> a = place(lines.c[k], lines.c[k + 1]);
        const std::array<float, 2> b = place(lines.c[k + 2], lines.c[k + 3]);
        if (a == b)
            continue;
        mesh.vertData.insert(mesh.vertData.end(), {a[0], a[1], b[0], b[1]});
    }
    mesh.meshNum = static_cast<int>(std::min<long long>(cells, 2147483647LL));
    return mesh;
}

} // namespace Geometry2D

namespace Geometry2D
{

std::vector<double> GenerateVoronoiMesh(double xmin, double xmax, double ymin, double ymax, double pitch,
                                        int& cellCount, std::mt19937* engine, int* seedCount)
{
    cellCount = 0;
    if (seedCount)
        *seedCount = 0;
    if (!(std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax) && xmax > xmin &&
          ymax > ymin && std::isfinite(pitch) && pitch > 0))
        return {};
    const double ncd = std::floor((xmax - xmin) / pitch), nrd = std::floor((ymax - ymin) / pitch);
    if (!((ncd + 1) * (nrd + 1) <= static_cast<double>(kMaxMeshLines) / 6))
        return {};
    const int nc = static_cast<int>(ncd), nr = static_cast<int>(nrd);
    const double px = (xmax - xmin) / (nc + 1), py = (ymax - ymin) / (nr + 1);
    // Jitter uniform within ± an eighth of the pitch; a fixed seed unless the caller gives an engine.
    std::mt19937 fixed(20240613u);
    std::mt19937& rng = engine ? *engine : fixed;
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto jitter = [&](double p) { return unit(rng) * p * 0.125; };

    // The single-precision diagram works about the rectangle's centre: its rounding is then a
    // fraction of the rectangle, wherever the rectangle lies.
    const double cx = 0.5 * (xmin + xmax), cy = 0.5 * (ymin + ymax);
    const auto local = [&](double x, double y) {
        return VoronoiPoint{static_cast<float>(x - cx), static_cast<float>(y - cy)};
    };
    std::vector<VoronoiPoint> seeds;
    seeds.reserve(static_cast<size_t>((nc + 1) * (nr + 1) + 2 * (nc + nr + 2)));
    for (int i = 0; i <= nr; ++i)
    {
        for (int j = 0; j <= nc; ++j)
        {
            const double jx = jitter(px), jy = jitter(py);
            const double x = xmin + (j + (i % 2 == 1 ? 0.5 : 0.0)) * px + jx;
            const double y = ymin + i * py + jy;
            if (x < xmin + 0.6 * px || x > xmax - 0.6 * px || y < ymin + 0.6 * py || y > ymax - 0.6 * py)
                continue;
            seeds.push_back(local(x, y));
        }
    }
    for (int i = 0; i <= nr; ++i)
    { // left and right borders, over the rows
        const double hx = jitter(px), hy = jitter(py);
        seeds.push_back(local(xmin + px / 2 + hx, ymin + i * py + hy));
        seeds.push_back(local(xmax - px / 2 - hx, ymin + i * py + hy));
    }
    for (int i = 0; i <= nc; ++i)
    { // bottom and top borders, over the columns
        const double hx = jitter(px), hy = jitter(py);
        seeds.push_back(local(xmin + i * px + hx, ymin + py / 2 + hy));
        seeds.push_back(local(xmin + i * px + hx, ymax - py / 2 - hy));
    }
    if (seedCount)
        *seedCount = static_cast<int>(seeds.size());

    const double halfX = 0.5 * (xmax - xmin), halfY = 0.5 * (ymax - ymin);
    const VoronoiRect box{{static_cast<float>(-halfX), static_cast<float>(-halfY)},
                          {static_cast<float>(halfX), static_cast<float>(halfY)}};
    VoronoiDiagram diagram;
    GenerateVoronoiDiagram(static_cast<int>(seeds.size()), seeds.data(), &box, nullptr, nullptr, VoronoiAllocDefault,
                           VoronoiFreeDefault, &diagram);
    cellCount = diagram.numSites;

    // The two cells along a side compute its ends from their own cell edges, so the copies differ
    // by the diagram's rounding: a few float steps of the largest local coordinate. Corners within
    // kWeldSteps of them are one corner (found by hashing), and a side is the pair of its corner
    // numbers, entered once.
    constexpr double kWeldSteps = 16.0;
    const double weld = kWeldSteps * std::numeric_limits<float>::epsilon() * std::max(halfX, halfY);
    TolerantPointGrid grid(weld);
    std::vector<Point2D> corners;
    std::vector<std::pair<int, int>> sides;
    std::vector<int> cell;
    const VoronoiSite* sites = VoronoiSites(diagram);
    for (int i = 0; i < diagram.numSites; ++i)
    {
        cell.clear();
        for (const VoronoiCellEdge* e = sites[i].edges; e; e = e->next)
        {
            const Point2D p{static_cast<double>(e->pos[0].x), static_cast<double>(e->pos[0].y)};
            const int number = grid.FindOrInsert(p, static_cast<int>(corners.size()));
            if (number == static_cast<int>(corners.size()))
                corners.push_back(p);
            cell.push_back(number);
        }
        for (size_t k = 0; k < cell.size(); ++k)
        {
            const int a = cell[k], b = cell[(k + 1) % cell.size()];
            if (a != b)
                sides.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    FreeVoronoiDiagram(&diagram);
    std::sort(sides.begin(), sides.end());
    sides.erase(std::unique(sides.begin(), sides.end()), sides.end());

    std::vector<std::array<double, 4>> lines;
    lines.reserve(sides.size());
    for (const auto& [a, b] : sides)
    {
        Point2D p = corners[static_cast<size_t>(a)], q = corners[static_cast<size_t>(b)];
        p = {p.x + cx, p.y + cy};
        q = {q.x + cx, q.y + cy};
        if (q.x < p.x || (q.x == p.x && q.y < p.y))
            std::swap(p, q);
        lines.push_back({p.x, p.y, q.x, q.y});
    }
    std::sort(lines.begin(), lines.end());
    std::vector<double> segments;
    segments.reserve(lines.size() * 4);
    for (const auto& l : lines)
        segments.insert(segments.end(), l.begin(), l.end());
    return segments;
}

} // namespace Geometry2D
