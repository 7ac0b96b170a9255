// The Voronoi generator's box clipper: point test, edge clipping and closing cells along the box.
#include "VoronoiInternal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Geometry2D
{

namespace
{

// Border membership allows for float rounding of the coordinates (a few ulps of the box's size).
float BorderTolerance(const VoronoiPoint& min, const VoronoiPoint& max)
{
    // The lower limit of 1 keeps the tolerance from vanishing for tiny boxes near the origin. A
    // box reaching to 1000 gives 8 * 1.19e-7 * 1000, about 0.00095.
    const float scale = std::max({std::fabs(min.x), std::fabs(min.y), std::fabs(max.x), std::fabs(max.y), 1.0f});
    return 8.0f * FLT_EPSILON * scale;
}

int BorderFlags(VoronoiPoint p, const VoronoiPoint& min, const VoronoiPoint& max, float tol)
{
    // The bits name the touched sides: 1 for min x, 2 for max x, 4 for min y, 8 for max y. A
    // corner carries two, such as 10 for max x with max y; 0 means off the border.
    int flags = 0;
    if (std::fabs(p.x - min.x) <= tol)
        flags |= 1;
    else if (std::fabs(p.x - max.x) <= tol)
        flags |= 2;
    if (std::fabs(p.y - min.y) <= tol)
        flags |= 4;
    else if (std::fabs(p.y - max.y) <= tol)
        flags |= 8;
    return flags;
}

bool Near(VoronoiPoint a, VoronoiPoint b, float tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

// A border piece of the site's cell from a to b, inserted after `after` (or as the list head).
VoronoiCellEdge* NewBorderPiece(VoronoiState* s, VoronoiSite* site, VoronoiPoint a, VoronoiPoint b,
                                VoronoiCellEdge* after)
{
    auto* e = static_cast<VoronoiEdge*>(VoronoiArenaAlloc(s, sizeof(VoronoiEdge)));
    auto* ce = e ? static_cast<VoronoiCellEdge*>(VoronoiArenaAlloc(s, sizeof(VoronoiCellEdge))) : nullptr;
    if (!ce)
        return nullptr;
    *e = VoronoiEdge{s->edges, {site, nullptr}, {a, b}, 0.0f, 0.0f, 0.0f};
    s->edges = e;
    ce->edge = e;
    ce->neighbour = nullptr;
    ce->pos[0] = a;
    ce->pos[1] = b;
    ce->angle = VoronoiCellEdgeAngle(site, ce);
    // The caller's choice of `after` keeps the list in walking order; the stored angle is not used
    // to sort the piece in.
    if (after)
    {
        ce->next = after->next;
        after->next = ce;
    }
    else
    {
        ce->next = site->edges;
        site->edges = ce;
    }
    return ce;
}

VoronoiPoint CornerAfter(int flags, const VoronoiPoint& min, const VoronoiPoint& max)
{
    // Walks the box counter-clockwise, with y upwards. A corner belongs to the side that starts
    // there, so 10 leads along max y to the min x corner, just as 8 does.
    if (flags == 10 || flags == 8)
        return {min.x, max.y};
    if (flags == 9 || flags == 1)
        return {min.x, min.y};
    if (flags == 5 || flags == 4)
        return {max.x, min.y};
    return {max.x, max.y}; // 6 or 2
}

} // namespace

bool VoronoiBoxTestPoint(const VoronoiClipper* c, VoronoiPoint p)
{
    return c->min.x <= p.x && p.x <= c->max.x && c->min.y <= p.y && p.y <= c->max.y;
}

bool VoronoiBoxClipEdge(const VoronoiClipper* c, VoronoiEdge* e)
{
    const float xmin = c->min.x, ymin = c->min.y, xmax = c->max.x, ymax = c->max.y;
    const VoronoiPoint* s1;
    const VoronoiPoint* s2;
    // The edge lies on a*x + b*y = c. s1 is taken as the end with the smaller y here, and with the
    // smaller x in the flat case. pos[0] is the left end, so for b >= 0 the lower end is pos[1].
    if (e->a == 1.0f && e->b >= 0.0f)
    {
        s1 = VoronoiIsUnset(e->pos[1]) ? nullptr : &e->pos[1];
        s2 = VoronoiIsUnset(e->pos[0]) ? nullptr : &e->pos[0];
    }
    else
    {
        s1 = VoronoiIsUnset(e->pos[0]) ? nullptr : &e->pos[0];
        s2 = VoronoiIsUnset(e->pos[1]) ? nullptr : &e->pos[1];
    }
    float x1, y1, x2, y2;
    if (e->a == 1.0f)
    {
        // An unset end runs to the border. The second clamp squeezes an edge wholly above or below
        // the box into one point, which the equality test further down rejects.
        y1 = s1 ? std::max(ymin, s1->y) : ymin;
        y1 = std::min(ymax, y1);
        x1 = e->c - e->b * y1;
        y2 = s2 ? std::min(ymax, s2->y) : ymax;
        y2 = std::max(ymin, y2);
        x2 = e->c - e->b * y2;
        // Within the y range of the box the edge lies wholly left or right of it: no cell edge.
        if ((x1 > xmax && x2 > xmax) || (x1 < xmin && x2 < xmin))
            return false;
        // b is not 0 where it divides, since b = 0 makes both x equal and the test above has then
        // settled them. For x + 0.5y = 4 in a box from 0 to 10, y2 = 10 gives x2 = -1, corrected
        // to x2 = 0 and y2 = 8.
        if (x1 > xmax)
        {
            x1 = xmax;
            y1 = (e->c - xmax) / e->b;
        }
        else if (x1 < xmin)
        {
            x1 = xmin;
            y1 = (e->c - xmin) / e->b;
        }
        if (x2 > xmax)
        {
            x2 = xmax;
            y2 = (e->c - xmax) / e->b;
        }
        else if (x2 < xmin)
        {
            x2 = xmin;
            y2 = (e->c - xmin) / e->b;
        }
    }
    else
    {
        x1 = s1 ? std::max(xmin, s1->x) : xmin;
        x1 = std::min(xmax, x1);
        y1 = e->c - e->a * x1;
        x2 = s2 ? std::min(xmax, s2->x) : xmax;
        x2 = std::max(xmin, x2);
        y2 = e->c - e->a * x2;
        if ((y1 > ymax && y2 > ymax) || (y1 < ymin && y2 < ymin))
            return false;
        if (y1 > ymax)
        {
            y1 = ymax;
            x1 = (e->c - ymax) / e->a;
        }
        else if (y1 < ymin)
        {
            y1 = ymin;
            x1 = (e->c - ymin) / e->a;
        }
        if (y2 > ymax)
        {
            y2 = ymax;
            x2 = (e->c - ymax) / e->a;
        }
        else if (y2 < ymin)
        {
            y2 = ymin;
            x2 = (e->c - ymin) / e->a;
        }
    }
    // The ends are stored in s1, s2 order, so they can trade places here; FinishEdge derives the
    // orientation from the points afterwards. They are written even if the edge is then rejected.
    e->pos[0] = {x1, y1};
    e->pos[1] = {x2, y2};
    if (x1 == x2 && y1 == y2)
        return false;
    // Both ends must lie in the box (up to rounding); anything else is an edge outside it.
    const float tol = BorderTolerance(c->min, c->max);
    const auto inside = [&](float x, float y) {
        return std::isfinite(x) && std::isfinite(y) && x >= xmin - tol && x <= xmax + tol && y >= ymin - tol &&
               y <= ymax + tol;
    };
    return inside(x1, y1) && inside(x2, y2);
}

bool VoronoiBoxFillGaps(const VoronoiClipper*, VoronoiState* s, VoronoiSite* site)
{
    const VoronoiPoint min = s->rect.min, max = s->rect.max;
    const float tol = BorderTolerance(min, max);
    VoronoiCellEdge* current = site->edges;
    // A site without edges owns the whole box. For a box from 0 to 10 the walk starts with (0, 0)
    // to (10, 0), and the steps below add pieces to (10, 10), (0, 10) and back to (0, 0).
    if (!current)
    {
        current = NewBorderPiece(s, site, min, {max.x, min.y}, nullptr);
        if (!current)
            return false;
    }
    VoronoiCellEdge* next = current->next;
    if (!next)
    {
        const VoronoiPoint end = current->pos[1];
        VoronoiPoint corner;
        bool found = true;
        if (end.x < max.x && std::fabs(end.y - min.y) <= tol)
            corner = {max.x, min.y};
        else if (end.x > min.x && std::fabs(end.y - max.y) <= tol)
            corner = {min.x, max.y};
        else if (end.y > min.y && std::fabs(end.x - min.x) <= tol)
            corner = {min.x, min.y};
        else if (end.y < max.y && std::fabs(end.x - max.x) <= tol)
            corner = {max.x, max.y};
        else
            found = false;
        if (found)
        {
            current = NewBorderPiece(s, site, end, corner, current);
            if (!current)
                return false;
        }
        next = site->edges;
    }
    // Each gap gets at most four corner pieces; then it is closed straight to the next start.
    int cornersInGap = 0;
    while (current && next)
    {
        const int flags = BorderFlags(current->pos[1], min, max, tol);
        // A gap opens where an edge ends on the border and the next one starts elsewhere. Ends
        // inside the box get no border piece.
        if (flags != 0 && !Near(current->pos[1], next->pos[0], tol))
        {
            const int nextFlags = BorderFlags(next->pos[0], min, max, tol);
            VoronoiPoint target;
            // A shared side bit means that one straight piece along that side closes the gap;
            // otherwise the walk goes to the next corner first.
            if ((flags & nextFlags) != 0 || cornersInGap >= 4)
            {
                target = next->pos[0];
                cornersInGap = 0;
            }
            else
            {
                target = CornerAfter(flags, min, max);
                ++cornersInGap;
            }
            if (!NewBorderPiece(s, site, current->pos[1], target, current))
                return false;
        }
        else
        {
            cornersInGap = 0;
        }
        // After an insertion this steps onto the new piece, so the rest of the gap is examined
        // from its end. The last edge is paired with the list head, which closes the cell.
        current = current->next;
        if (current)
        {
            next = current->next;
            if (!next)
                next = site->edges;
        }
    }
    return true;
}

} // namespace Geometry2D
