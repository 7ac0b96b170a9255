// Fuzz target: the planar arrangement, merge and canonical lists on finite segment lists with
// duplicates, zero lengths, near-coincident ends and coordinates from 1e-9 to 1e9. The sweep's
// split lists must equal those of the all-pairs pass.
#include "GeometryDiagnostics.h"
#include "PlanarGraph2D.h"
#include "SegmentCleanup.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Geometry2D;

namespace
{
// Turns the input bytes into a list of at most 160 segments and runs it through three graphs:
// sweep splitting, all-pairs splitting, and sweep splitting with the other region builder. The
// first two must agree bit for bit on their split points, and the sweep's regions must have an
// outline of positive area. The same list then goes through the merge and the deduplication, whose
// output sizes are checked. A broken rule aborts, which the fuzzer records as a crash.
struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    // Past the end this yields zeros, so decoding can stop in the middle of a segment and still
    // complete it.
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    int16_t Short() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
};

// The two flags swap one stage each, the splitting pass and the region builder, while the rest
// stays the same, so a difference between two runs comes from the swapped stage.
void Pipeline(PlanarGraph2D& g, const std::vector<double>& c, bool allPairs, bool matching)
{
    for (size_t k = 0; k + 3 < c.size(); k += 4)
        g.AddSegment(Segment2D({c[k], c[k + 1]}, {c[k + 2], c[k + 3]}, static_cast<uint32_t>(k / 4), -1));
    if (allPairs)
        g.IntersectSegmentsAllPairs();
    else
        g.IntersectSegments();
    g.BuildEdges();
    g.SearchAndClassifyLoops();
    if (matching)
        g.BuildRegionsByMatchingLoops(true);
    else
        g.BuildRegions();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    const int exponent = static_cast<int>(in.Byte() % 19) - 9; // scale 1e-9 .. 1e9
    const double scale = std::pow(10.0, exponent);
    // With scale 1 the offset is 999900000 and coordinates lie within 32768 of it. Doubles there
    // are about 1.2e-7 apart, so small scales collapse many ends onto the same values.
    const double offset = (in.Byte() & 1) ? 1e9 - 1e5 * scale : 0.0; // survey-like far coordinates
    std::vector<double> c;
    // Each pass adds exactly one segment; the cap bounds the cost of the all-pairs pass, which
    // grows with the square of the count.
    while (in.pos < in.size && c.size() < 4 * 160)
    {
        // Values 0 to 2 derive a segment from an earlier one and need n > 0; the first segment
        // therefore always takes the last branch.
        const uint8_t op = in.Byte() % 8;
        const size_t n = c.size() / 4;
        if (op == 0 && n > 0)
        { // duplicate
            const size_t k = in.Byte() % n;
            c.insert(c.end(), c.begin() + 4 * k, c.begin() + 4 * k + 4);
        }
        else if (op == 1 && n > 0)
        { // zero length at an existing end
            const size_t k = in.Byte() % n;
            c.insert(c.end(), {c[4 * k + 2], c[4 * k + 3], c[4 * k + 2], c[4 * k + 3]});
        }
        else if (op == 2 && n > 0)
        { // starts near an existing end
            const size_t k = in.Byte() % n;
            // The shift grows with the coordinate: at most about 3.3e-8 near 0, but about 33 near
            // 1e9.
            const double dx = in.Short() * 1e-12 * (1 + std::fabs(c[4 * k + 2]));
            const double dy = in.Short() * 1e-12 * (1 + std::fabs(c[4 * k + 3]));
            c.insert(c.end(),
                     {c[4 * k + 2] + dx, c[4 * k + 3] + dy, offset + in.Short() * scale, offset + in.Short() * scale});
        }
        else
        {
            for (int i = 0; i < 4; ++i)
                c.push_back(offset + in.Short() * scale);
        }
    }
    DiagnosticsCapture quiet;
    PlanarGraph2D sweep = PlanarGraph2D::CreateUnbounded();
    PlanarGraph2D oracle = PlanarGraph2D::CreateUnbounded();
    Pipeline(sweep, c, false, false);
    Pipeline(oracle, c, true, false);
    // Both graphs received the same list in the same order, so index i means the same input
    // segment in each.
    for (size_t i = 0; i < sweep.segments.size(); ++i)
    {
        const auto& a = sweep.segments[i].splits;
        const auto& b = oracle.segments[i].splits;
        if (a.size() != b.size())
            std::abort();
        // The comparison is bitwise with no tolerance, so the two passes must compute each split
        // in the same way and also store them in the same order.
        for (size_t k = 0; k < a.size(); ++k)
            if (std::memcmp(&a[k], &b[k], sizeof(SegmentSplitPoint)) != 0)
                std::abort();
    }
    PlanarGraph2D matching = PlanarGraph2D::CreateUnbounded();
    Pipeline(matching, c, false, true);
    for (const Region2D& r : sweep.regions)
        if (r.loops.empty() || r.loops[0]->area <= 0)
            std::abort();
    MergeReport report;
    const std::vector<double> merged = MergeOverlappingSegments(c, &report);
    if (merged.size() % 4 != 0)
        std::abort();
    // The tolerance follows the scale, so it keeps its proportion to the coordinate step; removing
    // duplicates may shorten the list but never lengthen it.
    const std::vector<double> canonical = NormalizeAndDeduplicateSegments(c, 1e-7 * scale);
    if (canonical.size() > c.size())
        std::abort();
    return 0;
}
