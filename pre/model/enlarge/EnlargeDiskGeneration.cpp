// Initial disks of a particle-enlargement run.
#include "EnlargeDiskGeneration.h"

#include "PlanarGraph2D.h"
#include "SeedKernels.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

using namespace Geometry2D;

namespace
{

constexpr double kPi = 3.14159265358979323846;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool AllFinite(const std::vector<float>& values)
{
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// The cut segments, the strips (gap generation) and the strip outlines, from the fracture list.
struct FractureCuts
{
    std::vector<ObstacleSegment> cuts;
    std::vector<OrientedStrip2D> strips;
    std::vector<float> stripOutlines;
    int dropped = 0;
};

FractureCuts MakeFractureCuts(const std::vector<float>& fractures, bool withGaps, double width)
{
    FractureCuts out;
    const size_t count = fractures.size() / 4;
    for (size_t k = 0; k < count; ++k)
    {
        const double x1 = fractures[4 * k], y1 = fractures[4 * k + 1], x2 = fractures[4 * k + 2],
                     y2 = fractures[4 * k + 3];
        const double length = std::hypot(x2 - x1, y2 - y1);
        // A segment this short has no direction: it would give a strip without normal.
        if (!(length >= kMinFractureLength))
        {
            ++out.dropped;
            continue;
        }
        const int id = withGaps ? static_cast<int>(out.strips.size()) : static_cast<int>(out.cuts.size());
        if (!withGaps)
        {
            out.cuts.push_back({id, x1, y1, x2, y2});
            continue;
        }
        const double h = width / 2, nx = -(y2 - y1) / length, ny = (x2 - x1) / length;
        const Point2D a{x1 + h * nx, y1 + h * ny}, b{x1 - h * nx, y1 - h * ny};
        const Point2D c{x2 - h * nx, y2 - h * ny}, d{x2 + h * nx, y2 + h * ny};
        for (const auto& [p, q] : {std::pair{a, b}, std::pair{b, c}, std::pair{c, d}, std::pair{d, a}})
        {
            out.cuts.push_back({id, p.x, p.y, q.x, q.y});
            for (double v : {p.x, p.y, q.x, q.y})
                out.stripOutlines.push_back(static_cast<float>(v));
        }
        out.strips.emplace_back(Point2D{x1, y1}, Point2D{x2, y2}, width);
    }
    return out;
}

// The boundary as outline segments, turned counter-clockwise overall: the arrangement walks
// boundary segments one way only, so a clockwise outline would enclose no region.
std::vector<Point2D> BoundaryEnds(const std::vector<float>& polygon)
{
    std::vector<Point2D> ends;
    const size_t count = polygon.size() / 4;
    ends.reserve(2 * count);
    double twiceArea = 0.0;
    for (size_t k = 0; k < count; ++k)
    {
        const Point2D p{polygon[4 * k], polygon[4 * k + 1]}, q{polygon[4 * k + 2], polygon[4 * k + 3]};
        ends.push_back(p);
        ends.push_back(q);
        twiceArea += Cross(p, q);
    }
    if (twiceArea < 0)
        for (size_t k = 0; k < count; ++k)
            std::swap(ends[2 * k], ends[2 * k + 1]);
    return ends;
}

// Obstacles whose boxes come near a region's bounds, through a box tree over the obstacle boxes,
// so a region is tested only against the cut segments around it.
class ObstacleFinder
{
public:
    explicit ObstacleFinder(const std::vector<ObstacleSegment>& obstacles) : m_obstacles(obstacles)
    {
        m_items.reserve(obstacles.size());
        for (size_t k = 0; k < obstacles.size(); ++k)
        {
            const ObstacleSegment& o = obstacles[k];
            m_items.push_back({static_cast<int>(k), Box2D::FromPoints({o.x1, o.y1}, {o.x2, o.y2})});
        }
        m_root = BuildBox2DTree(m_items, 0, static_cast<int>(m_items.size()) - 1, 4);
    }
    ~ObstacleFinder()
    {
        if (m_root)
            m_root->DeleteTree(1u);
    }
    ObstacleFinder(const ObstacleFinder&) = delete;
    ObstacleFinder& operator=(const ObstacleFinder&) = delete;

    // The obstacles within 0.001 of the bounds (the seed-point search's own candidate tolerance),
    // in their list order.
    std::vector<ObstacleSegment> Near(const Box2D& bounds) const
    {
        std::vector<int> hits;
        Collect(m_root, bounds, hits);
        std::sort(hits.begin(), hits.end());
        std::vector<ObstacleSegment> out;
        out.reserve(hits.size());
        for (int k : hits)
            out.push_back(m_obstacles[static_cast<size_t>(k)]);
        return out;
    }

private:
    void Collect(const Box2DTreeNode* node, const Box2D& bounds, std::vector<int>& hits) const
    {
        if (!node || !node->bounds.OverlapsWithTolerance(bounds, 3))
            return;
        if (node->count > 0)
        {
            for (int i = node->first; i < node->first + node->count; ++i)
                if (m_items[static_cast<size_t>(i)].box.OverlapsWithTolerance(bounds, 3))
                    hits.push_back(m_items[static_cast<size_t>(i)].index);
            return;
        }
        Collect(node->left, bounds, hits);
        Collect(node->right, bounds, hits);
    }

    const std::vector<ObstacleSegment>& m_obstacles;
    std::vector<IndexedBox2D> m_items;
    Box2DTreeNode* m_root = nullptr;
};

} // namespace

namespace
{

// The distribution names a grading-table refusal in English; the user reads it in Chinese.
std::string UserText(std::string error)
{
    if (error == kInvalidBinParameters)
        return kGradingBinText;
    if (error == kTotalWeightNotPositive)
        return kGradingWeightText;
    return error;
}

// How a stage of the generation ended.
enum class EStage
{
    Done,
    Cancelled, // the caller asked to stop: the run returns an empty, cancelled result
    Failed,    // refused with the error text written
};

bool CancelRequested(const std::atomic<bool>* cancel)
{
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

CEnlargeGenerationResult CancelledResult()
{
    CEnlargeGenerationResult result;
    result.status = EnlargeGenerationStatus::Cancelled;
    return result;
}

// The arrangement of the boundary segments (ends in pairs) and the cut segments, searched for
// its regions.
void BuildRegions(PlanarGraph2D& graph, std::vector<Point2D> ends, const std::vector<ObstacleSegment>& cuts)
{
    for (size_t k = 0; k < ends.size() / 2; ++k)
        graph.AddSegment(Segment2D(ends[2 * k], ends[2 * k + 1], static_cast<uint32_t>(k), 1));
    for (const ObstacleSegment& o : cuts)
        graph.AddSegment(Segment2D({o.x1, o.y1}, {o.x2, o.y2}, static_cast<uint32_t>(o.id), -1));
    SegmentPolygon2D boundary;
    boundary.SetSegments(ends);
    graph.SetBoundary(boundary);
    graph.IntersectSegments();
    graph.BuildEdges();
    graph.SearchAndClassifyLoops();
    graph.BuildRegionsByMatchingLoops(true);
}

// The radii of every region, region j's at first[j] .. first[j + 1] - 1.
struct RegionRadii
{
    std::vector<double> radii;
    std::vector<size_t> first;
    double areaTotal = 0.0; // m^2 of the regions kept
};

// Radii of every region kept, up to its share of the compactness (disk area over region area);
// the count is capped before any grid is made. A region's last radius fills its remaining area,
// or is rmin when that is less than a disk of rmin.
EStage SampleRegionRadii(const std::vector<Region2D>& regions, const std::vector<int>& keep, double compactness,
                         double rmin, CRadiusDistribution& distribution, const std::atomic<bool>* cancel,
                         RegionRadii& out, std::string& error)
{
    std::vector<double>& radii = out.radii;
    out.first.assign(regions.size() + 1, 0);
    for (size_t j = 0; j < regions.size(); ++j)
    {
        out.first[j] = radii.size();
        if (CancelRequested(cancel))
            return EStage::Cancelled;
        if (!keep[j])
            continue;
        const double target = regions[j].area * compactness;
        out.areaTotal += regions[j].area;
        double accepted = 0.0;
        for (;;)
        {
            const double r = distribution.Sample();
            if (!std::isfinite(r))
            {
                error = kRedrawLimitText;
                return EStage::Failed;
            }
            if (!(accepted + kPi * r * r < target))
                break;
            accepted += kPi * r * r;
            radii.push_back(r);
            if (static_cast<long long>(radii.size()) > kMaxEnlargeDisks)
            {
                error = kDiskLimitText;
                return EStage::Failed;
            }
        }
        radii.push_back(std::fabs(kPi * rmin * rmin + accepted) >= target ? rmin
                                                                          : std::sqrt((target - accepted) / kPi));
        if (static_cast<long long>(radii.size()) > kMaxEnlargeDisks)
        {
            error = kDiskLimitText;
            return EStage::Failed;
        }
    }
    out.first[regions.size()] = radii.size();
    return EStage::Done;
}

// The disks placed: centres with their radii (before the enlargement factor), the smallest seed
// spacing the seed generator used and the regions that received seeds.
struct PlacedDisks
{
    std::vector<Point2D> centres;
    std::vector<double> radii;
    double umin = 1e30;
    int filledRegions = 0;
};

// Centres: one seed point per radius in each region, away from the cut segments near it.
EStage PlaceRegionSeeds(const std::vector<Region2D>& regions, const RegionRadii& sampled,
                        const std::vector<ObstacleSegment>& cuts, double rmax, CRadiusDistribution& distribution,
                        const std::atomic<bool>* cancel, PlacedDisks& out)
{
    const ObstacleFinder finder(cuts);
    out.centres.reserve(sampled.radii.size());
    out.radii.reserve(sampled.radii.size());
    for (size_t j = 0; j < regions.size(); ++j)
    {
        const size_t n = sampled.first[j + 1] - sampled.first[j];
        if (CancelRequested(cancel))
            return EStage::Cancelled;
        if (n == 0)
            continue;
        const SegmentPolygon2D outline = regions[j].ToSegmentPolygon();
        double u = rmax;
        const std::vector<Point2D> points = GenerateRandomSeedPoints(outline, finder.Near(outline.bounds), u,
                                                                     static_cast<int>(n), &distribution.Engine());
        if (points.empty())
            continue;
        out.umin = std::min(out.umin, u);
        ++out.filledRegions;
        for (size_t k = 0; k < points.size() && k < n; ++k)
        {
            out.centres.push_back(points[k]);
            out.radii.push_back(sampled.radii[sampled.first[j] + k]);
        }
    }
    return EStage::Done;
}

// The disks shrunk by the enlargement factor rmax / umin, which the enlargement solver grows back:
// "Disk" x, y, r per disk and the 8-float drawing records.
void WriteDisks(const PlacedDisks& placed, double rmax, CEnlargeGenerationResult& result)
{
    const double factor = rmax / placed.umin;
    result.DiskREnlarge = factor;
    result.DiskNum = static_cast<int>(placed.centres.size());
    result.Disk.resize(3 * placed.centres.size());
    result.VertData.assign(8 * placed.centres.size(), 0.0f);
    for (size_t k = 0; k < placed.centres.size(); ++k)
    {
        const double r = placed.radii[k] / factor;
        result.Disk[3 * k] = placed.centres[k].x;
        result.Disk[3 * k + 1] = placed.centres[k].y;
        result.Disk[3 * k + 2] = r;
        float* v = &result.VertData[8 * k];
        v[0] = static_cast<float>(placed.centres[k].x);
        v[1] = static_cast<float>(placed.centres[k].y);
        v[2] = static_cast<float>(r);
        v[7] = 1.0f;
    }
}

} // namespace

std::string SetUpRadiusDistribution(const CEnlargeGenerationSettings& s, CRadiusDistribution& distribution)
{
    switch (s.DiskDistributionType)
    {
    case 0:
        distribution.SetType(static_cast<int>(RadiusDistributionType::Constant));
        distribution.SetConstantRadius(s.DiskDistributionTypeRMean);
        break;
    case 1:
        distribution.SetType(static_cast<int>(RadiusDistributionType::Uniform));
        distribution.SetRange(s.DiskDistributionTypeRmin, s.DiskDistributionTypeRmax);
        break;
    case 2:
        distribution.SetType(static_cast<int>(RadiusDistributionType::Normal));
        distribution.SetRange(s.DiskDistributionTypeRmin, s.DiskDistributionTypeRmax);
        distribution.SetNormal(s.DiskDistributionTypeRMean, s.DiskDistributionTypeStandardDeviation);
        break;
    case 3:
        distribution.SetType(static_cast<int>(RadiusDistributionType::PowerLaw));
        distribution.SetRange(s.DiskDistributionTypeRmin, s.DiskDistributionTypeRmax);
        distribution.SetPowerExponent(s.DiskDistributionTypePower);
        break;
    case 4: {
        distribution.SetType(static_cast<int>(RadiusDistributionType::CustomTable));
        std::vector<RadiusBin> bins;
        for (size_t k = 0; k + 2 < s.CustomRModel.size(); k += 3)
            bins.push_back({s.CustomRModel[k], s.CustomRModel[k + 1], s.CustomRModel[k + 2]});
        if (std::string error = distribution.SetWeightedBins(bins); !error.empty())
            return UserText(error);
        break;
    }
    default: distribution.SetType(static_cast<int>(RadiusDistributionType::Constant)); break;
    }
    return UserText(distribution.CheckParameters());
}

CEnlargeGenerationResult GenerateEnlargementDisks(const CEnlargeGenerationSettings& settings)
{
    std::random_device device;
    return GenerateEnlargementDisks(settings, device());
}

CEnlargeGenerationResult GenerateEnlargementDisks(const CEnlargeGenerationSettings& settings, std::uint32_t seed,
                                                  const std::atomic<bool>* cancel)
{
    CEnlargeGenerationResult result;
    CRadiusDistribution distribution(seed);
    if (std::string error = SetUpRadiusDistribution(settings, distribution); !error.empty())
    {
        result.error = error;
        return result;
    }
    const double c = settings.Compactness;
    if (!(std::isfinite(c) && c > 0))
    {
        result.error = kCompactnessText;
        return result;
    }
    if (!AllFinite(settings.PolygonVertData) || !AllFinite(settings.FractureVertData))
    {
        result.error = kInvalidCoordinatesText;
        return result;
    }
    const double rmin = distribution.GetMinRadius(), rmax = distribution.GetMaxRadius();
    const double width = settings.FractureWidth;
    const bool withGaps = settings.FractureWidthType != 0 && !(rmin * 1e-8 > width);
    if (withGaps && !std::isfinite(width))
    {
        result.error = kFractureWidthText;
        return result;
    }
    result.withFractureGaps = withGaps;
    result.TimeStep = rmin;
    result.maxRadius = rmax;

    // Regions: the boundary and the cut segments in one arrangement.
    auto start = std::chrono::steady_clock::now();
    FractureCuts fractures = MakeFractureCuts(settings.FractureVertData, withGaps, width);
    result.droppedFractures = fractures.dropped;
    result.FractureBondVertData = std::move(fractures.stripOutlines);
    PlanarGraph2D graph;
    BuildRegions(graph, BoundaryEnds(settings.PolygonVertData), fractures.cuts);
    const std::vector<Region2D>& regions = graph.regions;
    result.regionCount = static_cast<int>(regions.size());
    std::vector<int> keep(regions.size(), 1);
    if (withGaps)
        MarkFractureStripRegions(keep, regions, fractures.strips);
    result.profile.regions = SecondsSince(start);
    if (CancelRequested(cancel))
        return CancelledResult();

    start = std::chrono::steady_clock::now();
    RegionRadii radii;
    switch (SampleRegionRadii(regions, keep, c, rmin, distribution, cancel, radii, result.error))
    {
    case EStage::Cancelled: return CancelledResult();
    case EStage::Failed: return result;
    case EStage::Done: break;
    }
    result.PolygonArea = radii.areaTotal;
    result.profile.radii = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    PlacedDisks placed;
    if (PlaceRegionSeeds(regions, radii, fractures.cuts, rmax, distribution, cancel, placed) == EStage::Cancelled)
        return CancelledResult();
    result.filledRegions = placed.filledRegions;
    WriteDisks(placed, rmax, result);
    result.profile.seeds = SecondsSince(start);
    result.status = placed.centres.empty() ? EnlargeGenerationStatus::NoDisks : EnlargeGenerationStatus::Generated;
    if (placed.centres.empty())
        result.error = kNoRegionText;
    return result;
}
