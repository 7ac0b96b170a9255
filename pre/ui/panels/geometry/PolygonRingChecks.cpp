// PolygonRingChecks: vertex counts, empty cells, short edges, collinear rings, self-crossings,
// hole placement and crossings between rings.
#include "PolygonRingChecks.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
PolygonCheckResult Fail(const QString& title, const QString& text) { return {false, title, text}; }

QList<QPointF> Vertices(const QStringList& cells)
{
    QList<QPointF> points;
    const qsizetype n = cells.size() / 2;
    points.reserve(n);
    for (qsizetype r = 0; r < n; ++r)
        points.append(QPointF(cells[2 * r].toDouble(), cells[2 * r + 1].toDouble())); // unreadable: 0
    return points;
}

// Corners are given as smallest then largest, so left <= right and top <= bottom hold, which
// RectContains relies on; top is the smallest y.
QRectF Bounds(const QList<QPointF>& points)
{
    if (points.isEmpty())
        return {};
    double x0 = points.first().x(), x1 = x0, y0 = points.first().y(), y1 = y0;
    for (const QPointF& p : points)
    {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

// Inclusive containment (edges may coincide), also for rectangles of zero width or height.
bool RectContains(const QRectF& outer, const QRectF& inner)
{
    return inner.left() >= outer.left() && inner.right() <= outer.right() && inner.top() >= outer.top() &&
           inner.bottom() <= outer.bottom();
}

// Measures the distance of p from the line and its position along it, both against one tolerance
// that grows with the coordinates: 1e-9 up to size 1, 1e-6 near 1000. An edge shorter than that
// has no usable direction, so p is compared with its start alone.
bool OnSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length = std::hypot(dx, dy);
    const double scale = std::max({1.0, std::fabs(a.x()), std::fabs(a.y()), std::fabs(b.x()), std::fabs(b.y())});
    const double tolerance = 1e-9 * scale;
    if (length <= tolerance)
        return std::hypot(p.x() - a.x(), p.y() - a.y()) <= tolerance;
    const double distance = std::fabs(dx * (p.y() - a.y()) - dy * (p.x() - a.x())) / length;
    const double along = (dx * (p.x() - a.x()) + dy * (p.y() - a.y())) / length;
    return distance <= tolerance && along >= -tolerance && along <= length + tolerance;
}

// Inside the ring or on its outline.
bool InsideOrOnRing(const QPointF& p, const QList<QPointF>& ring)
{
    const qsizetype n = ring.size();
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested first.
    for (qsizetype i = 0, j = n - 1; i < n; j = i++)
    {
        const QPointF& a = ring[i];
        const QPointF& b = ring[j];
        // A cheap box test with OnSegment's tolerance keeps the square roots to edges near p. An
        // outline hit returns at once, as the parity count below is unreliable for points on an
        // edge.
        const double slack =
            1e-9 * std::max({1.0, std::fabs(a.x()), std::fabs(a.y()), std::fabs(b.x()), std::fabs(b.y())});
        const bool nearEdge = p.x() >= std::min(a.x(), b.x()) - slack && p.x() <= std::max(a.x(), b.x()) + slack &&
                              p.y() >= std::min(a.y(), b.y()) - slack && p.y() <= std::max(a.y(), b.y()) + slack;
        if (nearEdge && OnSegment(p, a, b))
            return true;
        // Counts the edges met by the horizontal ray from p towards larger x; an odd count means
        // inside. The same strict comparison at both ends counts a vertex once where the outline
        // passes through it, and skips horizontal edges, so the division below is never by zero.
        // In the square (0,0), (4,0), (4,4), (0,4), point (1,2) meets only the edge x = 4 and is
        // inside; (5,2) meets none.
        if ((a.y() > p.y()) != (b.y() > p.y()))
        {
            const double x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
            if (p.x() < x)
                inside = !inside;
        }
    }
    return inside;
}
} // namespace

bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    if (std::min(x3, x4) > std::max(x1, x2) || std::min(x1, x2) > std::max(x3, x4) ||
        std::min(y3, y4) > std::max(y1, y2) || std::min(y1, y2) > std::max(y3, y4))
        return false;
    // d is the cross product of the two directions. Near zero they are parallel, and the division
    // by d further down cannot be used.
    const double d = (x2 - x1) * (y3 - y4) - (y2 - y1) * (x3 - x4);
    if (std::fabs(d) < 1e-7)
    {
        if (std::fabs((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) > 1e-7)
            return false; // parallel, on different lines
        // Collinear segments are compared along the axis where the first extends more, because a
        // vertical one has no x range to overlap. (0,0)-(2,0) and (1,0)-(3,0) overlap from 1 to 2
        // and cross; (0,0)-(2,0) and (2,0)-(4,0) only touch and do not.
        if (std::fabs(x2 - x1) >= std::fabs(y2 - y1))
            return std::min(x3, x4) + 1e-8 < std::max(x1, x2) && std::min(x1, x2) + 1e-8 < std::max(x3, x4);
        return std::min(y3, y4) + 1e-8 < std::max(y1, y2) && std::min(y1, y2) + 1e-8 < std::max(y3, y4);
    }
    // t and s are the positions of the meeting point along the first and second segment, 0 at the
    // start and 1 at the end. For (0,0)-(2,2) and (0,2)-(2,0), d is 8 and both are 0.5, a
    // crossing; the strict limits leave out a meeting at an end point.
    const double t = ((x3 - x1) * (y3 - y4) - (y3 - y1) * (x3 - x4)) / d;
    const double s = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / d;
    return t > 0 && t < 1 && s > 0 && s < 1;
}

QString PolygonRingName(int ring)
{
    return ring == 0 ? QStringLiteral("多边形外环") : QStringLiteral("多边形孔洞%1").arg(ring);
}

namespace
{
bool EdgesCross(const QPointF& p1, const QPointF& p2, const QPointF& p3, const QPointF& p4)
{
    return SegmentsCross(p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y());
}

// Whether any edge of A crosses any edge of B, testing only the pairs whose x ranges meet (B's
// edges sorted by their left end; the window is as wide as B's widest edge). The same answer as
// testing every pair, since SegmentsCross refuses pairs whose x ranges are apart.
bool AnyRingCrossing(const QList<QPointF>& a, const QList<QPointF>& b)
{
    const qsizetype na = a.size(), nb = b.size();
    struct Edge
    {
        double left, right;
        qsizetype index;
    };
    std::vector<Edge> edges;
    edges.reserve(static_cast<std::size_t>(nb));
    double widest = 0;
    for (qsizetype j = 0; j < nb; ++j)
    {
        const double x3 = b[j].x(), x4 = b[(j + 1) % nb].x();
        edges.push_back({std::min(x3, x4), std::max(x3, x4), j});
        widest = std::max(widest, std::fabs(x4 - x3));
    }
    std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.left < r.left; });
    for (qsizetype i = 0; i < na; ++i)
    {
        const QPointF& p1 = a[i];
        const QPointF& p2 = a[(i + 1) % na];
        const double left = std::min(p1.x(), p2.x()), right = std::max(p1.x(), p2.x());
        // An edge of B that reaches left must start at or after left - widest, so the search can
        // begin there. With widest 3 and left 5, an edge from 2 to 5 is the earliest that can
        // still matter.
        auto it = std::lower_bound(edges.begin(), edges.end(), left - widest,
                                   [](const Edge& e, double x) { return e.left < x; });
        // Edges are in order of their left end, so the first one starting beyond right ends the
        // scan.
        for (; it != edges.end() && it->left <= right; ++it)
            if (it->right >= left && EdgesCross(p1, p2, b[it->index], b[(it->index + 1) % nb]))
                return true;
    }
    return false;
}
} // namespace

PolygonCheckResult CheckRingCrossings(const QString& nameA, const QList<QPointF>& a, const QString& nameB,
                                      const QList<QPointF>& b)
{
    const qsizetype na = a.size(), nb = b.size();
    // Large rings: look for any crossing first; the ordered scan below names the first one.
    if (na * nb > 4096 && !AnyRingCrossing(a, b))
        return {};
    for (qsizetype i = 0; i < na; ++i)
    {
        const QPointF& p1 = a[i];
        const QPointF& p2 = a[(i + 1) % na];
        for (qsizetype j = 0; j < nb; ++j)
        {
            const QPointF& p3 = b[j];
            const QPointF& p4 = b[(j + 1) % nb];
            // Vertex numbers in the message start at 1 and wrap: the closing edge of a four-vertex
            // ring, i = 3, is named 4 and 1.
            if (SegmentsCross(p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()))
                return Fail(QStringLiteral("提示"),
                            nameA + QStringLiteral(" %1 号点与%2 号点构成的边").arg(i + 1).arg((i + 1) % na + 1) +
                                QStringLiteral(" 与 ") + nameB +
                                QStringLiteral(" %1 号点与%2 号点构成的边相交").arg(j + 1).arg((j + 1) % nb + 1));
        }
    }
    return {};
}

// Runs in two passes: each ring alone, then the pairs of rings. Later tests build on earlier ones:
// vertex count, filled cells and edge lengths are settled before collinearity and crossings are
// judged, and rings are compared only when each has passed alone.
PolygonCheckResult CheckPolygon(const QList<QStringList>& rings)
{
    if (rings.isEmpty())
        return Fail(QStringLiteral("错误"), PolygonRingName(0) + QStringLiteral(" 顶点数小于3"));
    QList<QList<QPointF>> vertices;
    vertices.reserve(rings.size());
    for (qsizetype k = 0; k < rings.size(); ++k)
    {
        const QString name = PolygonRingName(static_cast<int>(k));
        const QStringList& cells = rings[k];
        const qsizetype n = cells.size() / 2;
        if (n < 3)
            return Fail(QStringLiteral("错误"), name + QStringLiteral(" 顶点数小于3"));
        // Tested before Vertices, which would turn a blank into the coordinate 0. Cell index 5 is
        // reported as row 3, column 2.
        for (qsizetype c = 0; c < 2 * n; ++c)
            if (cells[c].trimmed().isEmpty())
                return Fail(QStringLiteral("错误"), name + QStringLiteral(" 第") + QString::number(c / 2 + 1) +
                                                        QStringLiteral("行") + QString::number(c % 2 + 1) +
                                                        QStringLiteral("列值为空"));
        const QList<QPointF> ring = Vertices(cells);
        for (qsizetype l = 0; l < n; ++l)
        {
            // A squared length of 1e-8 is an edge of 1e-4. The closing edge is included, so a ring
            // that repeats its first vertex at the end fails here, with its last row and row 1 in
            // the message.
            const QPointF d = ring[(l + 1) % n] - ring[l];
            if (d.x() * d.x() + d.y() * d.y() <= 1e-8)
                return Fail(QStringLiteral("提示"),
                            name + QStringLiteral(" %1 行点与%2 行点构成的边长为0").arg(l + 1).arg((l + 1) % n + 1));
        }
        // The vertices are tested against the line through the first two; one vertex off it is
        // enough. The edge test above keeps those two apart, otherwise every cross product would
        // be 0.
        bool collinear = true;
        for (qsizetype m = 2; m < n && collinear; ++m)
        {
            const double cross = (ring[1].y() - ring[0].y()) * (ring[m].x() - ring[0].x()) -
                                 (ring[1].x() - ring[0].x()) * (ring[m].y() - ring[0].y());
            collinear = std::fabs(cross) <= 1e-8;
        }
        if (collinear)
            return Fail(QStringLiteral("提示"), name + QStringLiteral(" 多点共线，无法形成多边形"));
        // i stops one short because the last edge has no later partner. Neighbouring edges are
        // compared too: their shared vertex does not count, but an edge folding back over the one
        // before does, as (4,0)-(2,0) after (0,0)-(4,0).
        for (qsizetype i = 0; i + 1 < n; ++i)
            for (qsizetype j = i + 1; j < n; ++j)
            {
                const QPointF& p1 = ring[i];
                const QPointF& p2 = ring[i + 1];
                const QPointF& p3 = ring[j];
                const QPointF& p4 = ring[(j + 1) % n];
                if (SegmentsCross(p1.x(), p1.y(), p2.x(), p2.y(), p3.x(), p3.y(), p4.x(), p4.y()))
                    return Fail(QStringLiteral("提示"),
                                name + QStringLiteral(" %1 号点与%2 号点构成的边与%3 号点与%4 号点构成的边相交")
                                           .arg(i + 1)
                                           .arg(i + 2)
                                           .arg(j + 1)
                                           .arg((j + 1) % n + 1));
            }
        // Appended in ring order, so an index in vertices is also the ring number used in the
        // messages.
        vertices.append(ring);
    }
    for (qsizetype k = 0; k < vertices.size(); ++k)
    {
        const QRectF rk = Bounds(vertices[k]);
        for (qsizetype l = k + 1; l < vertices.size(); ++l)
        {
            const QRectF rl = Bounds(vertices[l]);
            if (k == 0 && !RectContains(rk, rl))
                return Fail(QStringLiteral("错误"), QStringLiteral("多边形孔洞%1不在外环的范围内").arg(l));
            // Two holes are compared by their rectangles in both directions; equal rectangles
            // count as containing each other.
            if (k > 0 && (RectContains(rk, rl) || RectContains(rl, rk)))
                return Fail(QStringLiteral("错误"), QStringLiteral("多边形孔洞%1与孔洞%2存在包含关系").arg(k).arg(l));
            const PolygonCheckResult crossing = CheckRingCrossings(PolygonRingName(static_cast<int>(k)), vertices[k],
                                                                   PolygonRingName(static_cast<int>(l)), vertices[l]);
            if (!crossing.ok)
                return crossing;
            // The rectangle alone lets a hole sit in a notch of a concave outer ring.
            if (k == 0)
                for (const QPointF& p : vertices[l])
                    if (!InsideOrOnRing(p, vertices[0]))
                        return Fail(QStringLiteral("错误"), QStringLiteral("多边形孔洞%1不在外环的范围内").arg(l));
        }
    }
    return {};
}
