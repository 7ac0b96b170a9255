// Fuzz target: both ML readers importing arbitrary bytes into a fresh model. Each import makes at
// most one group; every stored line has finite, distinct end points; the movable lines carry a
// mode from 1 to 5. Run with -close_fd_mask=2: the reader's warnings go to standard error.
#include "CPreFixedLineStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "RegisterPreFileFormats.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
void CheckSegment(const CPreLineSegment& s)
{
    if (!std::isfinite(s.X1) || !std::isfinite(s.Y1) || !std::isfinite(s.X2) || !std::isfinite(s.Y2) ||
        (s.X1 == s.X2 && s.Y1 == s.Y2) || !std::isfinite(s.NormalX) || !std::isfinite(s.Offset))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vorex_fuzz_" + std::to_string(::getpid()) + ".ML");
    static const bool registered = (RegisterPreFileFormats(), true);
    (void)registered;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CPreModel model;
    model.GetMovableLineStore().ImportFile(path);
    model.GetFixedLineStore().ImportFile(path);
    const CPreMovableLineStoreImpl& movable = *model.GetContext()->movableLines;
    const CPreFixedLineStoreImpl& fixed = *model.GetContext()->fixedLines;
    if (movable.ListGroups().size() > 1 || fixed.ListGroups().size() > 1)
        std::abort();
    for (const CPreMovableLine* line : movable.GetAllElements())
    {
        CheckSegment(*line);
        if (line->MoveMode < 1 || line->MoveMode > 5)
            std::abort();
    }
    for (const CPreFixedLine* line : fixed.GetAllElements())
        CheckSegment(*line);
    return 0;
}
