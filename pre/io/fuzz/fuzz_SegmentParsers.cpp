// Fuzz target: the DXF parser (FUZZ_DXF) or the GeoLine parser on arbitrary text. A refusal gives
// an empty list with the flag false and an error line; a result holds whole, finite segments of
// positive length. The DXF target also writes the report of what the parser passed over.
#include "DxfEntities.h"
#include "SegmentImport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bool found = false;
    PreFormats::SegmentParseError error;
#ifdef FUZZ_DXF
    PreFormats::DxfImportReport report;
    const auto segments = PreFormats::ParseDXFSegments(text, found, &error, &report);
    if (report.Text().empty() != report.Empty())
        std::abort();
    if (!found && error.reason.empty())
        std::abort();
#else
    const auto segments = PreFormats::ParseGeoLineSegments(text, found, &error);
#endif
    if (segments.size() % 4 != 0)
        std::abort();
    if (error.line != 0 && (found || !segments.empty()))
        std::abort();
    for (std::size_t k = 0; k < segments.size(); k += 4)
    {
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(segments[k + i]))
                std::abort();
        if (segments[k] == segments[k + 2] && segments[k + 1] == segments[k + 3])
            std::abort();
    }
    return 0;
}
