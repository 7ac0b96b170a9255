// The working values of the elements that the solver-task export fills and the model-file import
// reads back.
#pragma once

struct CPreDisk;
struct CPreFixedLine;
struct CPreMovableLine;
struct CPreBond;
struct CPreBolt;
struct CPreDiskMaterial;
struct CPreLineMaterial;
struct CPreBondMaterial;
struct CPreBoltMaterial;

namespace PreTaskExport
{

// Copies the parameters and the initial state (Density through the joint Young's modulus) of the
// stored block into the current block, so every export starts from the stored values and no
// value of an earlier export or of a removed condition survives. Group, selection, geometry and
// custom values stay.
void ResetWorkingValues(CPreDisk& disk);
// The mirror for the model-file import: moves the same fields from the current block into the
// stored block and zeroes them in the current one.
void StoreWorkingValues(CPreDisk& disk);

void ApplyMaterial(CPreDisk& disk, const CPreDiskMaterial& material);
// For fixed and movable lines: slots 2 to 5 of the line parameters and the custom values.
void ApplyMaterial(CPreFixedLine& line, const CPreLineMaterial& material);
void ApplyMaterial(CPreMovableLine& line, const CPreLineMaterial& material);
// Stiffnesses from the material scaled by sqrt(r1 r2) / length; r1, r2 the radii of its disks.
void ApplyMaterial(CPreBond& bond, const CPreBondMaterial& material, double r1, double r2);
void ApplyMaterial(CPreBolt& bolt, const CPreBoltMaterial& material);

} // namespace PreTaskExport
