// The registration table of the exchange formats.
#include "RegisterPreFileFormats.h"

#include "CPreDiskFileFormats.h"
#include "CPreFileIORegistry.h"

#include <memory>

namespace {

template <class TFormat, class TBase>
void RegisterOnce(CPreFileFormatMap<TBase>& map, const char* literal)
{
    if (!map.Find(CPreFileIORegistry::LowerAscii(literal)))
        map.Register(literal, std::make_unique<TFormat>());
}

} // namespace

void RegisterPreFileFormats(CPreFileIORegistry& registry)
{
    RegisterOnce<CPreDiskFileIO>(registry.diskImport, ".Disk");
    RegisterOnce<CPreDisk2FileIO>(registry.diskImport, ".Disk2");
    RegisterOnce<CPreDiskC2FileIO>(registry.diskImport, ".DiskC2");
    RegisterOnce<CPreDiskFileIO>(registry.diskExport, ".Disk");
    RegisterOnce<CPreDisk2FileIO>(registry.diskExport, ".Disk2");
    RegisterOnce<CPreDiskC2FileIO>(registry.diskExport, ".DiskC2");
    RegisterOnce<CPreDiskSphereFileIO>(registry.diskExport, ".Sphere");
    RegisterOnce<CPreDiskVTKFileIO>(registry.diskExport, ".vtk");
}

void RegisterPreFileFormats()
{
    RegisterPreFileFormats(CPreFileIORegistry::Instance());
}
