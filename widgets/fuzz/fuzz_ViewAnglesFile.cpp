// Fuzz target: the views-file parser on arbitrary bytes. Every returned view must be usable by
// a view (named, finite, positive zoom), and writing the views back must parse to the same rows.
#include "ViewAnglesFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ViewAnglesFileContent content = ParseViewAnglesFile(bytes);
    for (const ViewAngleData& row : content.rows)
    {
        if (row.name.trimmed().isEmpty() || !(static_cast<float>(row.zoom) > 0.0f) ||
            !std::isfinite(static_cast<float>(row.zoom)) || !std::isfinite(static_cast<float>(row.moveX)) ||
            !std::isfinite(static_cast<float>(row.moveY)))
            std::abort();
    }
    if (!content.rows.isEmpty())
    {
        const ViewAnglesFileContent again = ParseViewAnglesFile(BuildViewAnglesFile(content.rows));
        if (again.rows != content.rows || again.skipped != 0)
            std::abort();
    }
    return 0;
}
