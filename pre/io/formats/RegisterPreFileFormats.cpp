// The registration table of the exchange formats.
#include "RegisterPreFileFormats.h"

#include "CPreDiskFileFormats.h"
#include "CPreFileIORegistry.h"
#include "CPreLineFileFormats.h"
#include "CPreLineMLFileFormats.h"

#include <memory>

namespace
{

// Fills the import and export maps of the registry with format objects, one row per map and
// extension. The public functions at the end run the whole table, and RegisterOnce makes each row
// harmless to repeat: it looks up the lower-cased extension, so ".GeoLine" is sought as
// ".geoline", and builds an object only when nothing is found. Import and export rows of the same
// class create separate objects, so the two directions share no instance.
template <class TFormat, class TBase> void RegisterOnce(CPreFileFormatMap<TBase>& map, const char* literal)
{
    if (!map.Find(CPreFileIORegistry::LowerAscii(literal)))
        map.Register(literal, std::make_unique<TFormat>());
}

} // namespace

// Each row names the format class, while the base type is deduced from the map, so a class that
// does not fit its map fails to compile.
void RegisterPreFileFormats(CPreFileIORegistry& registry)
{
    RegisterOnce<CPreDiskFileIO>(registry.diskImport, ".Disk");
    RegisterOnce<CPreDisk2FileIO>(registry.diskImport, ".Disk2");
    RegisterOnce<CPreDiskC2FileIO>(registry.diskImport, ".DiskC2");
    RegisterOnce<CPreDiskFileIO>(registry.diskExport, ".Disk");
    RegisterOnce<CPreDisk2FileIO>(registry.diskExport, ".Disk2");
    RegisterOnce<CPreDiskC2FileIO>(registry.diskExport, ".DiskC2");
    // The ".Sphere" and ".vtk" formats have no import row, here or in the groups below, so they
    // can be written but not read back.
    RegisterOnce<CPreDiskSphereFileIO>(registry.diskExport, ".Sphere");
    RegisterOnce<CPreDiskVTKFileIO>(registry.diskExport, ".vtk");

    RegisterOnce<CPreFixedLineDXFFileIO>(registry.fixedLineImport, ".dxf");
    RegisterOnce<CPreFixedLineGeoLineFileIO>(registry.fixedLineImport, ".GeoLine");
    RegisterOnce<CPreFixedLineMLFileIO>(registry.fixedLineImport, ".ML");
    RegisterOnce<CPreFixedLineDXFFileIO>(registry.fixedLineExport, ".dxf");
    RegisterOnce<CPreFixedLineGeoLineFileIO>(registry.fixedLineExport, ".GeoLine");
    RegisterOnce<CPreFixedLineMLFileIO>(registry.fixedLineExport, ".ML");
    RegisterOnce<CPreFixedLineVTKFileIO>(registry.fixedLineExport, ".vtk");

    RegisterOnce<CPreMovableLineDXFFileIO>(registry.movableLineImport, ".dxf");
    RegisterOnce<CPreMovableLineGeoLineFileIO>(registry.movableLineImport, ".GeoLine");
    RegisterOnce<CPreMovableLineMLFileIO>(registry.movableLineImport, ".ML");
    RegisterOnce<CPreMovableLineDXFFileIO>(registry.movableLineExport, ".dxf");
    RegisterOnce<CPreMovableLineGeoLineFileIO>(registry.movableLineExport, ".GeoLine");
    RegisterOnce<CPreMovableLineMLFileIO>(registry.movableLineExport, ".ML");
    RegisterOnce<CPreMovableLineVTKFileIO>(registry.movableLineExport, ".vtk");

    // Bolts and joints have no ".ML" row, unlike the fixed and movable lines.
    RegisterOnce<CPreBoltDXFFileIO>(registry.boltImport, ".dxf");
    RegisterOnce<CPreBoltGeoLineFileIO>(registry.boltImport, ".GeoLine");
    RegisterOnce<CPreBoltDXFFileIO>(registry.boltExport, ".dxf");
    RegisterOnce<CPreBoltGeoLineFileIO>(registry.boltExport, ".GeoLine");
    RegisterOnce<CPreBoltVTKFileIO>(registry.boltExport, ".vtk");

    RegisterOnce<CPreJointDXFFileIO>(registry.jointImport, ".dxf");
    RegisterOnce<CPreJointGeoLineFileIO>(registry.jointImport, ".GeoLine");
    RegisterOnce<CPreJointDXFFileIO>(registry.jointExport, ".dxf");
    RegisterOnce<CPreJointGeoLineFileIO>(registry.jointExport, ".GeoLine");
    RegisterOnce<CPreJointVTKFileIO>(registry.jointExport, ".vtk");
}

void RegisterPreFileFormats() { RegisterPreFileFormats(CPreFileIORegistry::Instance()); }
