// Fuzz target: one of the geometry exchange readers (FUZZ_GEOMETRY_dxf, _geoline, _geopolygon) on
// arbitrary text; the DXF target also writes the report of what it passed over and runs the polygon
// import's merge and arrangement. An
// unreadable file leaves an empty result; a result holds whole groups of finite values, and every
// polygon ring whole, finite x, y pairs.
#include "DxfEntities.h"
#include "GeometryExchange.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    PreFormats::SegmentParseError error;
#if defined(FUZZ_GEOMETRY_geopolygon)
    std::vector<PreFormats::GeoPolygonRings> polygons;
    const bool ok = PreFormats::ReadGeoPolygons(text, polygons, &error);
    if (!ok && !polygons.empty())
        std::abort();
    for (const auto& rings : polygons)
        for (const auto& ring : rings)
        {
            if (ring.size() < 6 || ring.size() % 2 != 0)
                std::abort();
            for (float v : ring)
                if (!std::isfinite(v))
                    std::abort();
        }
#else
    std::vector<double> segments;
#if defined(FUZZ_GEOMETRY_dxf)
    PreFormats::DxfImportReport report;
    const bool ok = PreFormats::ReadGeometryDxf(text, segments, &error, &report);
    if (!ok && error.reason.empty())
        std::abort();
    if (report.Text().empty() != report.Empty())
        std::abort();
#else
    const bool ok = PreFormats::ReadGeoLine(text, segments, &error);
#endif
    if (!ok && !segments.empty())
        std::abort();
    if (segments.size() % 4 != 0)
        std::abort();
    for (double v : segments)
        if (!std::isfinite(v))
            std::abort();
#if defined(FUZZ_GEOMETRY_dxf)
    // The polygon import's path: merge, arrangement, regions.
    if (ok && segments.size() <= 4 * 64)
        for (const auto& rings : PreFormats::PolygonsFromSegments(PreFormats::MergeImportedSegments(segments)))
            for (const auto& ring : rings)
                for (float v : ring)
                    if (!std::isfinite(v))
                        std::abort();
#endif
#endif
    return 0;
}
