// Loop search and classification of the planar arrangement.
#include "PlanarGraph2D.h"

#include "GeometryDiagnostics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

namespace Geometry2D
{

namespace
{
uint64_t UndirectedKey(const Edge2D& e)
{
    const uint32_t lo = static_cast<uint32_t>(std::min(e.from, e.to));
    const uint32_t hi = static_cast<uint32_t>(std::max(e.from, e.to));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

// The turn key from direction c to candidate n: pi + theta for a left turn, pi - theta otherwise,
// theta the angle between them; the dot product is clamped so rounding cannot leave acos's range.
double TurnKey(Point2D c, Point2D n)
{
    const double theta = std::acos(std::clamp(Dot(c, n), -1.0, 1.0));
    return Cross(c, n) > 0 ? std::numbers::pi + theta : std::numbers::pi - theta;
}
} // namespace

std::vector<EdgeLoop> PlanarGraph2D::SearchLoop(const std::vector<Edge2D>& edgeList)
{
    const int n = static_cast<int>(edgeList.size());
    // Outgoing edges per vertex, in ascending edge index: the edges sorted by (from, index), a
    // vertex's run found by binary search. No array sized by the vertex numbers, so a walk over
    // the few edges of one loop costs nothing in the size of the whole arrangement.
    std::vector<int> outgoing(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        outgoing[static_cast<size_t>(i)] = i;
    std::sort(outgoing.begin(), outgoing.end(), [&](int a, int b) {
        const int fa = edgeList[static_cast<size_t>(a)].from, fb = edgeList[static_cast<size_t>(b)].from;
        return fa < fb || (fa == fb && a < b);
    });
    std::vector<int> fromSorted(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        fromSorted[static_cast<size_t>(k)] = edgeList[static_cast<size_t>(outgoing[static_cast<size_t>(k)])].from;

    // walkOf: the walk that used an edge (-1 unused). The next edge is a function of the current
    // one, so a walk that reaches an edge of an earlier walk, or an edge of its own other than its
    // start, can never return to its start: it is discarded there, as the step cap would.
    std::vector<int> walkOf(static_cast<size_t>(n), -1);
    const long long stepCap = static_cast<long long>(n) + 1;
    std::vector<EdgeLoop> loops;
    int walk = 0;
    for (int start = 0; start < n; ++start)
    {
        if (walkOf[static_cast<size_t>(start)] >= 0)
            continue;
        EdgeLoop loop;
        int current = start;
        long long steps = 0;
        bool closed = false;
        for (;;)
        {
            walkOf[static_cast<size_t>(current)] = walk;
            loop.push_back(current);
            const Edge2D& e = edgeList[static_cast<size_t>(current)];
            const auto run = std::equal_range(fromSorted.begin(), fromSorted.end(), e.to);
            const int* cand = outgoing.data() + (run.first - fromSorted.begin());
            const int candCount = static_cast<int>(run.second - run.first);
            if (candCount == 0)
            {
                WriteDiagnosticOut("出错 SearchLoop");
                closed = current == start && loop.size() == 1; // a lone edge closes on itself
                break;
            }
            int next = cand[0];
            if (candCount > 1)
            {
                const Point2D c = e.UnitDirection();
                double bestKey = -1.0;
                for (int k = 0; k < candCount; ++k)
                {
                    const double key = TurnKey(c, edgeList[static_cast<size_t>(cand[k])].UnitDirection());
                    if (key > bestKey)
                    {
                        bestKey = key;
                        next = cand[k];
                    }
                }
            }
            ++steps;
            if (next == start)
            {
                closed = true;
                break;
            }
            if (steps >= stepCap || walkOf[static_cast<size_t>(next)] >= 0)
                break;
            current = next;
        }
        if (closed)
        {
            loops.push_back(std::move(loop));
        }
        else
        {
            WriteDiagnosticOut("出错435 \n");
            ++m_dropCounts.discardedWalks;
        }
        ++walk;
    }
    return loops;
}

void PlanarGraph2D::ClassificationLoop(const EdgeLoop& loop)
{
    if (loop.empty())
        return;
    struct PairUse
    {
        int count = 0;
        int firstEdge = -1;
    };
    std::unordered_map<uint64_t, int> slotOf;
    std::vector<PairUse> uses; // in order of first appearance
    for (int index : loop)
    {
        const Edge2D& e = edges[static_cast<size_t>(index)];
        const auto [it, fresh] = slotOf.try_emplace(UndirectedKey(e), static_cast<int>(uses.size()));
        if (fresh)
            uses.push_back({0, index});
        ++uses[static_cast<size_t>(it->second)].count;
    }
    std::vector<Edge2D> singles;
    bool doubled = false;
    for (const PairUse& u : uses)
    {
        if (u.count == 1)
        {
            singles.push_back(edges[static_cast<size_t>(u.firstEdge)]);
        }
        else
        {
            danglingEdges.push_back(edges[static_cast<size_t>(u.firstEdge)]);
            doubled = true;
        }
    }
    if (singles.empty())
        return;
    if (singles.size() <= 2)
    {
        WriteDiagnosticOut("错误！！！！ClassificationLoop");
        ++m_dropCounts.droppedLoops;
        return;
    }
    if (!doubled)
    {
        std::vector<Edge2D> loopEdges;
        loopEdges.reserve(loop.size());
        for (int index : loop)
            loopEdges.push_back(edges[static_cast<size_t>(index)]);
        FileLoop(loopEdges);
        return;
    }
    for (const EdgeLoop& sub : SearchLoop(singles))
    {
        std::vector<Edge2D> loopEdges;
        loopEdges.reserve(sub.size());
        for (int index : sub)
            loopEdges.push_back(singles[static_cast<size_t>(index)]);
        FileLoop(loopEdges);
    }
}

void PlanarGraph2D::FileLoop(const std::vector<Edge2D>& loopEdges)
{
    Loop2D loop;
    const Point2D a = points[static_cast<size_t>(loopEdges.front().from)];
    double twiceArea = 0.0;
    for (const Edge2D& e : loopEdges)
    {
        const Point2D from = points[static_cast<size_t>(e.from)];
        const Point2D to = points[static_cast<size_t>(e.to)];
        twiceArea += Cross(from - a, to - a);
        loop.bounds.Add(from);
    }
    loop.area = twiceArea / 2;
    loop.edges = loopEdges;
    (loop.area > 0 ? outerLoops : innerLoops).push_back(std::move(loop));
}

void PlanarGraph2D::SearchAndClassifyLoops()
{
    for (const EdgeLoop& loop : SearchLoop(edges))
        ClassificationLoop(loop);
}

} // namespace Geometry2D
