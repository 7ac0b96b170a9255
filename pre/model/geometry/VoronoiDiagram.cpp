// Voronoi diagram generator: set-up, the sweep with its beach line and event queue, finishing
// edges into cells, and the arena.
#include "VoronoiInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Geometry2D
{

namespace
{

// A request must fit in one block together with the block header, since VoronoiArenaAlloc takes
// blocks of this one size.
constexpr size_t kArenaBlockBytes = 16384;
// Sites closer than this many float epsilons of the input's magnitude count as duplicates.
constexpr float kPruneSteps = 16.0f;

bool PointLess(VoronoiPoint a, VoronoiPoint b) { return a.y == b.y ? a.x < b.x : a.y < b.y; }

float Distance(VoronoiPoint a, VoronoiPoint b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// ---- event queue: a 1-based binary min-heap; every element stores its slot.
bool After(const VoronoiHalfEdge* a, const VoronoiHalfEdge* b)
{
    return a->y > b->y || (a->y == b->y && a->vertex.x > b->vertex.x);
}

void MoveUp(VoronoiEventQueue& q, int slot)
{
    // e is held aside while later parents slide down. Their queuePosition must follow each move,
    // because Remove finds an element's slot through it.
    VoronoiHalfEdge* e = q.items[slot];
    int parent = slot / 2;
    while (slot > 1 && After(q.items[parent], e))
    {
        q.items[slot] = q.items[parent];
        q.items[slot]->queuePosition = slot;
        slot = parent;
        parent = slot / 2;
    }
    q.items[slot] = e;
    e->queuePosition = slot;
}

void MoveDown(VoronoiEventQueue& q, int slot)
{
    VoronoiHalfEdge* e = q.items[slot];
    for (;;)
    {
        int child = slot * 2;
        if (child >= q.count)
            break;
        if (child + 1 < q.count && After(q.items[child], q.items[child + 1]))
            ++child;
        if (!After(e, q.items[child]))
            break;
        q.items[slot] = q.items[child];
        q.items[slot]->queuePosition = slot;
        slot = child;
    }
    q.items[slot] = e;
    e->queuePosition = slot;
}

bool Push(VoronoiState* s, VoronoiHalfEdge* e)
{
    VoronoiEventQueue& q = s->queue;
    // count is one past the last used slot and is 1 for an empty queue, so slots 1 to capacity can
    // be filled.
    if (q.count > q.capacity)
    { // cannot happen for a consistent beach line; refused, not overrun
        s->failed = true;
        return false;
    }
    q.items[q.count] = e;
    MoveUp(q, q.count++);
    return true;
}

VoronoiHalfEdge* Pop(VoronoiEventQueue& q)
{
    // Needs a non-empty queue. The last element takes slot 1 and sinks; queuePosition 0 then marks
    // top as no longer queued.
    VoronoiHalfEdge* top = q.items[1];
    q.items[1] = q.items[--q.count];
    if (q.count > 1)
        MoveDown(q, 1);
    top->queuePosition = 0;
    return top;
}

void Remove(VoronoiEventQueue& q, VoronoiHalfEdge* e)
{
    // Position 0 means no pending event, so callers need not check before removing.
    if (q.count == 1 || e->queuePosition == 0)
        return;
    const int slot = e->queuePosition;
    VoronoiHalfEdge* last = q.items[--q.count];
    e->queuePosition = 0;
    if (slot == q.count)
        return;
    q.items[slot] = last;
    last->queuePosition = slot;
    // The last element may come from another branch of the heap, so it can be earlier than e and
    // rise, or later and sink. e must still hold the y and vertex it was queued with.
    if (After(e, last))
        MoveUp(q, slot);
    else
        MoveDown(q, slot);
}

// ---- beach line
VoronoiHalfEdge* NewHalfEdge(VoronoiState* s, VoronoiEdge* e, int direction)
{
    // Deleted half-edges are chained through right and used again before the arena is asked. The
    // assignment below resets their fields, so nothing of the former use remains.
    VoronoiHalfEdge* h = s->freeHalfEdges;
    if (h)
    {
        s->freeHalfEdges = h->right;
    }
    else
    {
        h = static_cast<VoronoiHalfEdge*>(VoronoiArenaAlloc(s, sizeof(VoronoiHalfEdge)));
        if (!h)
            return nullptr;
    }
    *h = VoronoiHalfEdge{e, nullptr, nullptr, {0, 0}, 0.0f, direction, 0};
    return h;
}

void DeleteHalfEdge(VoronoiState* s, VoronoiHalfEdge* h)
{
    // This overwrites right, so h must already be off the beach line and out of the queue.
    h->right = s->freeHalfEdges;
    s->freeHalfEdges = h;
}

void Link(VoronoiHalfEdge* at, VoronoiHalfEdge* h)
{
    h->left = at;
    h->right = at->right;
    at->right->left = h;
    at->right = h;
}

void Unlink(VoronoiHalfEdge* h)
{
    h->left->right = h->right;
    h->right->left = h->left;
    h->left = h->right = nullptr;
}

// Direction 0 has sites[0] on its left and sites[1] on its right; direction 1 is the reverse. h
// must not be a sentinel, whose edge is null; RightSite returns null for those.
VoronoiSite* LeftSite(const VoronoiHalfEdge* h) { return h->edge->sites[h->direction]; }
VoronoiSite* RightSite(const VoronoiHalfEdge* h) { return h->edge ? h->edge->sites[1 - h->direction] : nullptr; }

VoronoiEdge* NewBisectorEdge(VoronoiState* s, VoronoiSite* s1, VoronoiSite* s2)
{
    auto* e = static_cast<VoronoiEdge*>(VoronoiArenaAlloc(s, sizeof(VoronoiEdge)));
    if (!e)
        return nullptr;
    e->next = nullptr;
    e->sites[0] = s1;
    e->sites[1] = s2;
    // Both ends start unset, which SetEnd and the box clipper read as not yet known.
    e->pos[0] = e->pos[1] = {kVoronoiUnset, kVoronoiUnset};
    const float dx = s2->p.x - s1->p.x, dy = s2->p.y - s1->p.y;
    const float c = dx * (s1->p.x + dx * 0.5f) + dy * (s1->p.y + dy * 0.5f);
    // The bisector a*x + b*y = c is divided by the larger difference, so one coefficient is 1.
    // Sites (0, 0) and (4, 2) give c = 10, then x + 0.5y = 2.5, which holds at the midpoint (2,
    // 1). Coinciding sites would divide by 0.
    if (dx * dx > dy * dy)
    {
        e->a = 1.0f;
        e->b = dy / dx;
        e->c = c / dx;
    }
    else
    {
        e->a = dx / dy;
        e->b = 1.0f;
        e->c = c / dy;
    }
    e->next = s->edges;
    s->edges = e;
    return e;
}

bool IntersectHalfEdges(const VoronoiHalfEdge* h1, const VoronoiHalfEdge* h2, VoronoiPoint& out)
{
    const VoronoiEdge* e1 = h1->edge;
    const VoronoiEdge* e2 = h2->edge;
    // Edges with the same sites[1] are not intersected, which covers the two half-edges of a
    // single edge.
    if (!e1 || !e2 || e1->sites[1] == e2->sites[1])
        return false;
    // Solves the two line equations by determinants; a d near 0 means nearly parallel lines. x = 2
    // and y = 3 give d = 1 and the point (2, 3). out can be written even when the result is false.
    const float d = e1->a * e2->b - e1->b * e2->a;
    if (-1e-10f < d && d < 1e-10f)
        return false;
    out.x = (e1->c * e2->b - e1->b * e2->c) / d;
    out.y = (e1->a * e2->c - e2->a * e1->c) / d;
    // A half-edge covers one side of its sites[1]: direction 0 the left, direction 1 the right.
    // The edge whose sites[1] comes first in sweep order decides whether the crossing counts.
    const VoronoiHalfEdge* h = PointLess(e1->sites[1]->p, e2->sites[1]->p) ? h1 : h2;
    const bool rightOfSite = out.x >= h->edge->sites[1]->p.x;
    if ((rightOfSite && h->direction == 0) || (!rightOfSite && h->direction == 1))
        return false;
    return true;
}

bool IsRightOfHalfEdge(const VoronoiHalfEdge* h, VoronoiPoint p)
{
    const VoronoiEdge* e = h->edge;
    const VoronoiSite* t = e->sites[1];
    const bool r = p.x > t->p.x;
    // Direction 0 runs left of t, so a point right of t is right of that half-edge; direction 1
    // mirrors this. The remaining cases need the position of the break between the arcs.
    if (r && h->direction == 0)
        return true;
    if (!r && h->direction == 1)
        return false;
    bool above;
    if (e->a == 1.0f)
    {
        const float dyp = p.y - t->p.y, dxp = p.x - t->p.x;
        bool fast = false;
        above = false;
        // A linear test settles part of the cases, marked by fast; the quadratic test below runs
        // for the others.
        if ((!r && e->b < 0.0f) || (r && e->b >= 0.0f))
        {
            above = dyp >= e->b * dxp;
            fast = above;
        }
        else
        {
            above = p.x + p.y * e->b > e->c;
            if (e->b < 0.0f)
                above = !above;
            if (!above)
                fast = true;
        }
        if (!fast)
        {
            const float dxs = t->p.x - e->sites[0]->p.x;
            above = e->b * (dxp * dxp - dyp * dyp) < dxs * dyp * (1.0f + 2.0f * dxp / dxs + e->b * e->b);
            if (e->b < 0.0f)
                above = !above;
        }
    }
    else
    {
        // yl is the bisector's height at p.x. above holds when p is farther from that line point
        // than t is, compared as squares to spare the root. Sites (0, 0) and (0, 4) give yl = 2,
        // and p = (3, 10) gives 64 > 9 + 4.
        const float yl = e->c - e->a * p.x;
        const float t1 = p.y - yl, t2 = p.x - t->p.x, t3 = yl - t->p.y;
        above = t1 * t1 > t2 * t2 + t3 * t3;
    }
    return h->direction == 0 ? above : !above;
}

VoronoiHalfEdge* FindHalfEdgeLeftOf(VoronoiState* s, VoronoiPoint p)
{
    // The start affects the number of steps. lastInserted must still be on the beach line, which
    // is why CircleEvent moves it before deleting half-edges.
    VoronoiHalfEdge* h = s->lastInserted;
    if (!h)
        h = p.x < (s->rect.max.x - s->rect.min.x) * 0.5f ? s->beachStart : s->beachEnd;
    // Both branches end at the half-edge that has p between it and its right neighbour. That can
    // be beachStart but not beachEnd, so SiteEvent may follow left->right.
    if (h == s->beachStart || (h != s->beachEnd && IsRightOfHalfEdge(h, p)))
    {
        do
        {
            h = h->right;
        } while (h != s->beachEnd && IsRightOfHalfEdge(h, p));
        h = h->left;
    }
    else
    {
        do
        {
            h = h->left;
        } while (h != s->beachStart && !IsRightOfHalfEdge(h, p));
    }
    return h;
}

// ---- cells
bool CellEdgesEqual(const VoronoiCellEdge* a, const VoronoiCellEdge* b)
{
    return std::fabs(a->angle - b->angle) < kVoronoiEps && std::fabs(a->pos[0].x - b->pos[0].x) < kVoronoiEps &&
           std::fabs(a->pos[0].y - b->pos[0].y) < kVoronoiEps && std::fabs(a->pos[1].x - b->pos[1].x) < kVoronoiEps &&
           std::fabs(a->pos[1].y - b->pos[1].y) < kVoronoiEps;
}

void InsertSorted(VoronoiSite* site, VoronoiCellEdge* e)
{
    // Keeps the list in ascending angle, the counter-clockwise order in which VoronoiBoxFillGaps
    // walks the cell. Of two equal neighbours one is kept.
    VoronoiCellEdge* prev = nullptr;
    VoronoiCellEdge* at = site->edges;
    while (at && at->angle < e->angle)
    {
        prev = at;
        at = at->next;
    }
    if (prev && CellEdgesEqual(prev, e))
        return; // the new one is dropped
    e->next = at;
    if (prev)
        prev->next = e;
    else
        site->edges = e;
    if (at && CellEdgesEqual(e, at))
        e->next = at->next; // the successor is dropped
}

void FinishEdge(VoronoiState* s, VoronoiEdge* e)
{
    // clip is called without a null test, so a caller's clipper must supply it, unlike test and
    // fill. A false result leaves both cells without this edge.
    if (!s->clipper.clip(&s->clipper, e))
        return;
    const VoronoiPoint s0 = e->sites[0]->p;
    // det is positive when pos[0] to pos[1] runs counter-clockwise about sites[0]. For s0 = (0, 0)
    // and ends (2, -1), (2, 1) it is 4, so flip is 0. The other site lies across the edge and gets
    // the ends reversed.
    const float det = (e->pos[0].x - s0.x) * (e->pos[1].y - s0.y) - (e->pos[0].y - s0.y) * (e->pos[1].x - s0.x);
    const int flip = det > 0.0f ? 0 : 1;
    for (int i = 0; i < 2; ++i)
    {
        auto* ce = static_cast<VoronoiCellEdge*>(VoronoiArenaAlloc(s, sizeof(VoronoiCellEdge)));
        if (!ce)
            return;
        ce->next = nullptr;
        ce->edge = e;
        ce->neighbour = e->sites[1 - i];
        ce->pos[flip] = e->pos[i];
        ce->pos[1 - flip] = e->pos[1 - i];
        ce->angle = VoronoiCellEdgeAngle(e->sites[i], ce);
        InsertSorted(e->sites[i], ce);
    }
}

void SetEnd(VoronoiState* s, VoronoiEdge* e, VoronoiPoint p, int direction)
{
    e->pos[direction] = p;
    // The edge is finished once both ends are known; Sweep finishes those that keep an open end.
    if (!VoronoiIsUnset(e->pos[1 - direction]))
        FinishEdge(s, e);
}

void SiteEvent(VoronoiState* s, VoronoiSite* site)
{
    VoronoiHalfEdge* left = FindHalfEdgeLeftOf(s, site->p);
    VoronoiHalfEdge* right = left->right;
    // The new site splits the arc between left and right. That arc belongs to the site on left's
    // right side, or to bottomSite when left is the sentinel.
    VoronoiSite* bottom = RightSite(left);
    if (!bottom)
        bottom = s->bottomSite;
    VoronoiEdge* edge = NewBisectorEdge(s, bottom, site);
    if (!edge)
        return;
    // Both half-edges share the new edge, one for each of its ends. A refused allocation has set
    // s->failed, which stops the sweep after the return.
    VoronoiHalfEdge* h1 = NewHalfEdge(s, edge, 0);
    VoronoiHalfEdge* h2 = h1 ? NewHalfEdge(s, edge, 1) : nullptr;
    if (!h2)
        return;
    Link(left, h1);
    Link(h1, h2);
    s->lastInserted = right;
    VoronoiPoint p;
    if (IntersectHalfEdges(left, h1, p))
    {
        // left may be queued for meeting its old neighbour. It must leave the queue before its y
        // changes, because the heap order rests on that value.
        Remove(s->queue, left);
        left->vertex = p;
        // The event falls due when the sweep reaches the top of the circle around p through the
        // site: p = (1, 1) and a site at (4, 5) are 5 apart, so y is 6.
        left->y = p.y + Distance(site->p, p);
        Push(s, left);
    }
    if (IntersectHalfEdges(h2, right, p))
    {
        h2->vertex = p;
        h2->y = p.y + Distance(site->p, p);
        Push(s, h2);
    }
}

void CircleEvent(VoronoiState* s)
{
    VoronoiHalfEdge* left = Pop(s->queue);
    // Neighbours and sites are read first, because the half-edges are unlinked below and their
    // right pointers reused for the free list.
    VoronoiHalfEdge* leftLeft = left->left;
    VoronoiHalfEdge* right = left->right;
    VoronoiHalfEdge* rightRight = right->right;
    VoronoiSite* bottom = LeftSite(left);
    VoronoiSite* top = RightSite(right);
    const VoronoiPoint v = left->vertex;
    SetEnd(s, left->edge, v, left->direction);
    if (right->edge)
        SetEnd(s, right->edge, v, right->direction);
    s->lastInserted = rightRight;
    // right may be waiting for an event of its own, and a deleted half-edge must not stay in the
    // queue.
    Remove(s->queue, right);
    Unlink(left);
    Unlink(right);
    DeleteHalfEdge(s, left);
    DeleteHalfEdge(s, right);
    if (!top)
        return; // a circle event always has a real half-edge on its right
    int direction = 0;
    // The lower site goes in as sites[0], as in SiteEvent. After a swap, direction 1 keeps the
    // same sites to the left and right of the half-edge.
    if (bottom->p.y > top->p.y)
    {
        std::swap(bottom, top);
        direction = 1;
    }
    VoronoiEdge* edge = NewBisectorEdge(s, bottom, top);
    if (!edge)
        return;
    VoronoiHalfEdge* h = NewHalfEdge(s, edge, direction);
    if (!h)
        return;
    Link(leftLeft, h);
    // The new edge begins at v; the end matching the half-edge's own direction stays open until a
    // later event or the end of the sweep.
    SetEnd(s, edge, v, 1 - direction);
    VoronoiPoint p;
    if (IntersectHalfEdges(leftLeft, h, p))
    {
        Remove(s->queue, leftLeft);
        leftLeft->vertex = p;
        // p lies on the new bisector, so measuring to top would give the same distance up to
        // rounding.
        leftLeft->y = p.y + Distance(bottom->p, p);
        Push(s, leftLeft);
    }
    if (IntersectHalfEdges(h, rightRight, p))
    {
        h->vertex = p;
        h->y = p.y + Distance(bottom->p, p);
        Push(s, h);
    }
}

VoronoiSite* NextSite(VoronoiState* s) { return s->currentSite < s->numSites ? &s->sites[s->currentSite++] : nullptr; }

void Sweep(VoronoiState* s)
{
    // The first site gets no event: there is no second site yet to form a bisector with.
    s->bottomSite = NextSite(s);
    VoronoiSite* site = NextSite(s);
    // Every event adds or removes beach-line pieces; a consistent sweep needs far fewer steps than
    // this cap, which only guards against a corrupted state.
    long long steps = 0;
    const long long cap = 16LL * s->numSites + 64;
    while (!s->failed && steps++ < cap)
    {
        const bool queued = s->queue.count > 1;
        VoronoiPoint lowest{0, 0};
        // The first heap element is the earliest event, ordered by its y and then its vertex's x.
        // On a full tie with a site the queued event goes first.
        if (queued)
            lowest = {s->queue.items[1]->vertex.x, s->queue.items[1]->y};
        if (site && (!queued || PointLess(site->p, lowest)))
        {
            SiteEvent(s, site);
            site = NextSite(s);
        }
        else if (queued)
        {
            CircleEvent(s);
        }
        else
        {
            break;
        }
    }
    // steps exceeds cap only when the loop used up its steps; the break leaves it at cap or below.
    if (steps > cap)
        s->failed = true;
    if (s->failed)
        return;
    // Half-edges still on the beach line have an open end, which the box clipper extends to the
    // border. An edge with both halves here is finished twice, and InsertSorted drops the copy
    // when it matches.
    for (VoronoiHalfEdge* h = s->beachStart->right; h && h != s->beachEnd; h = h->right)
        FinishEdge(s, h->edge);
}

void ReleaseState(VoronoiState* s)
{
    // s lives inside s->memory, so the function and its context are copied out and that block is
    // freed last.
    const VoronoiFreeFn freeFn = s->free;
    void* ctx = s->allocContext;
    for (VoronoiArenaBlock* b = s->blocks; b;)
    {
        VoronoiArenaBlock* next = b->next;
        freeFn(ctx, b);
        b = next;
    }
    freeFn(ctx, s->memory);
}

size_t AlignUp(size_t v, size_t a) { return (v + a - 1) / a * a; }

// Takes one zero-filled block holding the state, room for n sites and the event queue's slots;
// null when the allocator refuses.
VoronoiState* NewState(int n, void* ctx, VoronoiAllocFn allocFn, VoronoiFreeFn freeFn)
{
    const size_t siteOffset = AlignUp(sizeof(VoronoiState), alignof(VoronoiSite));
    const size_t queueOffset =
        AlignUp(siteOffset + sizeof(VoronoiSite) * static_cast<size_t>(n), alignof(VoronoiHalfEdge*));
    // Heap slot 0 stays unused. For n = 3 there are 8 pointers and a capacity of 6, which fills
    // slots 1 to 6.
    const size_t total = queueOffset + sizeof(VoronoiHalfEdge*) * (2 * static_cast<size_t>(n) + 2);
    void* memory = allocFn(ctx, total);
    if (!memory)
        return nullptr;
    std::memset(memory, 0, total);
    auto* s = new (memory) VoronoiState{};
    s->memory = memory;
    s->alloc = allocFn;
    s->free = freeFn;
    s->allocContext = ctx;
    s->bytesTaken = total;
    s->sites = reinterpret_cast<VoronoiSite*>(static_cast<char*>(memory) + siteOffset);
    s->queue = {2 * n, 1, reinterpret_cast<VoronoiHalfEdge**>(static_cast<char*>(memory) + queueOffset)};
    return s;
}

// Copies the finite input points into the sites in sweep order (y, then x, then input index);
// returns how many were kept.
int SortFiniteSites(VoronoiState* s, int n, const VoronoiPoint* points)
{
    int kept = 0;
    for (int i = 0; i < n; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            continue;
        // The input position is kept because skipping and sorting change the order. As the last
        // sort key it also puts equal points in a fixed order.
        s->sites[kept++] = VoronoiSite{points[i], i, nullptr};
    }
    std::sort(s->sites, s->sites + kept, [](const VoronoiSite& a, const VoronoiSite& b) {
        return PointLess(a.p, b.p) || (a.p.x == b.p.x && a.p.y == b.p.y && a.index < b.index);
    });
    return kept;
}

// Prunes near-duplicates among the first `kept` sorted sites; returns how many remain packed at
// the front. A site within the prune distance (both coordinates) of an earlier kept site in sweep
// order is dropped. The distance is a few float steps at the input's magnitude, so sites that
// single precision cannot tell apart never reach the sweep; the candidates are the earlier sites
// whose y lies within the distance (contiguous, sorted by y).
int PruneNearDuplicates(VoronoiState* s, int kept)
{
    float magnitude = 1.0f;
    for (int i = 0; i < kept; ++i)
        magnitude = std::max({magnitude, std::fabs(s->sites[i].p.x), std::fabs(s->sites[i].p.y)});
    const float prune = kPruneSteps * kVoronoiEps * magnitude;
    int packed = 0;
    for (int i = 0; i < kept; ++i)
    {
        const VoronoiPoint p = s->sites[i].p;
        bool duplicate = false;
        for (int j = packed - 1; j >= 0 && p.y - s->sites[j].p.y <= prune; --j)
        {
            const VoronoiPoint q = s->sites[j].p;
            if (std::fabs(p.x - q.x) <= prune)
            {
                duplicate = true;
                break;
            }
            // Same row, sorted by x: the rest of the row lies farther left; skip to the row below.
            if (q.y == p.y && q.x < p.x)
            {
                // Stops at the row's first site, and the loop's own step then leaves the row. With
                // (1, 3), (5, 3), (9, 3) kept and p = (20, 3), one comparison replaces three.
                while (j > 0 && s->sites[j - 1].p.y == p.y)
                    --j;
            }
        }
        if (!duplicate)
            s->sites[packed++] = s->sites[i];
    }
    return packed;
}

// Bounding box of the first `count` sites; all zero when there are none.
VoronoiRect SiteBounds(const VoronoiState* s, int count)
{
    VoronoiRect bounds{{0, 0}, {0, 0}};
    for (int i = 0; i < count; ++i)
    {
        const VoronoiPoint p = s->sites[i].p;
        if (i == 0)
            bounds = {p, p};
        bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y)};
        bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y)};
    }
    return bounds;
}

// Sets the clipper's rectangle (the box, else the sites' bounds), keeps the first `packed` sites
// the clipper accepts and returns their count; without a box, `bounds` becomes the kept sites'
// bounds widened to whole units plus a 10-unit margin, and the clipper takes it too.
int ClipSites(VoronoiState* s, const VoronoiRect* box, int packed, VoronoiRect& bounds)
{
    // test receives the clipper with this rectangle, so it must be set before the sites are
    // filtered.
    if (box)
    {
        s->clipper.min = box->min;
        s->clipper.max = box->max;
    }
    else
    {
        s->clipper.min = bounds.min;
        s->clipper.max = bounds.max;
    }
    int inside = 0;
    for (int i = 0; i < packed; ++i)
        if (s->clipper.test(&s->clipper, s->sites[i].p))
            s->sites[inside++] = s->sites[i];
    bounds = SiteBounds(s, inside);
    if (!box)
    {
        // The margin gives a box with area even for one site or a single row: x from 2.3 to 7.1
        // becomes -8 to 18.
        bounds.min = {std::floor(bounds.min.x) - 10.0f, std::floor(bounds.min.y) - 10.0f};
        bounds.max = {std::ceil(bounds.max.x) + 10.0f, std::ceil(bounds.max.y) + 10.0f};
        s->clipper.min = bounds.min;
        s->clipper.max = bounds.max;
    }
    return inside;
}

// Runs the sweep between the beach-line sentinels, then lets the clipper close every cell;
// failure is left in s->failed.
void SweepAndFill(VoronoiState* s)
{
    s->beachStart = NewHalfEdge(s, nullptr, 0);
    s->beachEnd = s->beachStart ? NewHalfEdge(s, nullptr, 0) : nullptr;
    if (s->beachEnd)
    {
        // The sentinels are joined by hand, since Link needs a half-edge that already has a right
        // neighbour.
        s->beachStart->right = s->beachEnd;
        s->beachEnd->left = s->beachStart;
        Sweep(s);
    }
    if (!s->failed && s->clipper.fill)
        for (int i = 0; i < s->numSites && !s->failed; ++i)
            if (!s->clipper.fill(&s->clipper, s, &s->sites[i]))
                s->failed = true;
}

} // namespace

bool VoronoiIsUnset(VoronoiPoint p) { return p.x == kVoronoiUnset && p.y == kVoronoiUnset; }

float VoronoiCellEdgeAngle(const VoronoiSite* site, const VoronoiCellEdge* e)
{
    const float mx = (e->pos[0].x + e->pos[1].x) * 0.5f - site->p.x;
    const float my = (e->pos[0].y + e->pos[1].y) * 0.5f - site->p.y;
    float angle = std::atan2(my, mx);
    // atan2 returns negative angles below the site; adding a full turn makes them follow the upper
    // half. A midpoint straight below gives -1.571, which becomes 4.712.
    if (my < 0)
        angle += 6.2831855f;
    return angle;
}

void* VoronoiArenaAlloc(VoronoiState* s, size_t bytes)
{
    if (s->failed)
        return nullptr;
    const size_t header = AlignUp(sizeof(VoronoiArenaBlock), 8);
    VoronoiArenaBlock* b = s->blocks;
    // The 8 spare bytes cover the padding, which is at most 7. Just the newest block is tried, so
    // the remainder of an older one stays unused.
    if (!b || b->bytesLeft < bytes + 8)
    {
        void* raw = s->alloc(s->allocContext, kArenaBlockBytes);
        if (!raw)
        {
            s->failed = true;
            return nullptr;
        }
        s->bytesTaken += kArenaBlockBytes;
        b = static_cast<VoronoiArenaBlock*>(raw);
        b->next = s->blocks;
        b->cursor = header;
        b->bytesLeft = kArenaBlockBytes - header;
        s->blocks = b;
    }
    // A cursor of 20 moves to 24 with 4 bytes of padding. Cursor and bytesLeft still add up to the
    // block size afterwards.
    const size_t aligned = AlignUp(b->cursor, 8);
    const size_t padding = aligned - b->cursor;
    void* out = reinterpret_cast<char*>(b) + aligned;
    b->cursor = aligned + bytes;
    b->bytesLeft -= bytes + padding;
    return out;
}

void* VoronoiAllocDefault(void*, size_t bytes) { return std::malloc(bytes); }
void VoronoiFreeDefault(void*, void* memory) { std::free(memory); }

VoronoiSite* VoronoiSites(const VoronoiDiagram& d) { return d.internal ? d.internal->sites : nullptr; }

// Blocks are freed together with the state, so the bytes taken so far are also the peak.
size_t VoronoiPeakBytes(const VoronoiDiagram& d) { return d.internal ? d.internal->bytesTaken : 0; }

void FreeVoronoiDiagram(VoronoiDiagram* d)
{
    if (!d || !d->internal)
        return;
    ReleaseState(d->internal);
    *d = VoronoiDiagram{};
}

bool GenerateVoronoiDiagram(int n, const VoronoiPoint* points, const VoronoiRect* box, const VoronoiClipper* clipper,
                            void* ctx, VoronoiAllocFn allocFn, VoronoiFreeFn freeFn, VoronoiDiagram* out)
{
    if (!out)
        return true;
    // out must be initialised, because its internal pointer is read here; a diagram it still holds
    // is released.
    FreeVoronoiDiagram(out);
    // Both functions are replaced together, so memory from one allocator does not reach the
    // other's free function.
    if (!allocFn || !freeFn)
    {
        allocFn = VoronoiAllocDefault;
        freeFn = VoronoiFreeDefault;
    }
    if (box && !(std::isfinite(box->min.x) && std::isfinite(box->min.y) && std::isfinite(box->max.x) &&
                 std::isfinite(box->max.y) && box->max.x > box->min.x && box->max.y > box->min.y))
        return true; // no usable box: empty diagram
    if (n < 0 || (n > 0 && !points))
        n = 0;

    VoronoiState* s = NewState(n, ctx, allocFn, freeFn);
    if (!s)
        return false;
    const int kept = SortFiniteSites(s, n, points);
    s->clipper =
        clipper ? *clipper
                : VoronoiClipper{VoronoiBoxTestPoint, VoronoiBoxClipEdge, VoronoiBoxFillGaps, {0, 0}, {0, 0}, nullptr};
    int packed = PruneNearDuplicates(s, kept);
    VoronoiRect bounds = SiteBounds(s, packed);
    if (s->clipper.test)
        packed = ClipSites(s, box, packed, bounds);
    // Must be set before the sweep, which reads it in FindHalfEdgeLeftOf; VoronoiBoxFillGaps takes
    // the box from it as well.
    s->rect = box ? *box : bounds;
    s->numSites = packed;

    SweepAndFill(s);
    if (s->failed)
    {
        ReleaseState(s);
        return false;
    }
    // Ownership of the state, with its sites and edges, passes to out until FreeVoronoiDiagram
    // releases it.
    out->internal = s;
    out->numSites = s->numSites;
    out->min = s->rect.min;
    out->max = s->rect.max;
    return true;
}

} // namespace Geometry2D
