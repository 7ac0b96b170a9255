// Fuzz target: one disk file reader (chosen at build time by FUZZ_DISK_EXTENSION) importing
// arbitrary bytes into a fresh model. A refused file must leave the model empty; an accepted one
// must hold exactly one disk group (and at most one bond group) with finite, positive disks.
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModel.h"
#include "RegisterPreFileFormats.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("vorex_fuzz_" + std::to_string(::getpid()) + FUZZ_DISK_EXTENSION);
    static const bool registered = (RegisterPreFileFormats(), true);
    (void)registered;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CPreModel model;
    model.GetDiskStore().ImportFile(path);
    const CPreDiskStoreImpl& disks = *model.GetContext()->disks;
    const CPreBondStoreImpl& bonds = *model.GetContext()->bonds;
    const std::size_t groups = disks.ListMaterialGroups().size();
    if (groups > 1 || bonds.ListGroups().size() > 1)
        std::abort();
    if (groups == 0 && (disks.GetDiskCount() != 0 || !bonds.ListGroups().empty()))
        std::abort();
    // Every disk read is five bytes of text at least, so the count is bounded by the file.
    if (static_cast<std::size_t>(disks.GetDiskCount()) > size)
        std::abort();
    for (const auto& [id, disk] : disks.GetDisks())
    {
        if (!std::isfinite(disk->Current.X) || !std::isfinite(disk->Current.Y) || !(disk->Current.Radius > 0))
            std::abort();
    }
    return 0;
}
