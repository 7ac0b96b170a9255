// Packing of the view layers into float arrays in the drawing classes' element layouts.
//
// Each function sizes its output to exactly the floats it writes (elements x floats per
// element), so no layer is ever written through a buffer sized for another model. Per-element
// packing runs as OpenMP loops, each iteration writing its own elements.
#pragma once

#include "CTaskModel.h"
#include "ProcessOutputSource.h"
#include "ViewLayerLayout.h"

#include <array>
#include <vector>

namespace DiskDDASolver
{

using ViewLayerLayout::kBondFloats;
using ViewLayerLayout::kDiskFloats;
using ViewLayerLayout::kMicroCrackFloats;
using ViewLayerLayout::kSegmentFloats;

// VxMin, VxMax, VyMin, VyMax, VMin, VMax, DxMin, DxMax, DyMin, DyMax, DMin, DMax; all 0 without disks.
using ColorBarRange = std::array<float, 12>;

// --- from the solver's arrays, during a calculation ------------------------------------------
// Displacements count from DiskReferenceX/Y; the squared lengths are summed from the rounded floats.
ColorBarRange RunningColorBarRange(const CProcessDiskArrays& disks);
void PackRunningDisks(const CProcessDiskArrays& disks, std::vector<float>& out);
// Inactive lines (time outside [StartTime, EndTime)) collapse to the corner (cax2, cay2).
void PackRunningMovableLines(std::span<const CProcessMovableLine> lines, double currentTime, double cax2, double cay2,
                             std::vector<float>& out);
// Every bond of every disk's list, disks in index order; owner's velocity, displacement, group, flag.
void PackRunningBonds(const CProcessDiskArrays& disks, const CProcessBondArrays& bonds, std::vector<float>& out);
// Every crack entry of every disk's list (a crack held by two disks appears twice).
void PackRunningMicroCracks(const CProcessCrackArrays& cracks, int diskCount, std::vector<float>& out);
// Intact segments first (one element each), then each broken segment as its two pieces.
void PackRunningBolts(const CProcessBoltArrays& bolts, std::vector<float>& out);

// --- from the task records, as loaded ---------------------------------------------------------
ColorBarRange LoadedColorBarRange(const CTaskModel& task);
void PackLoadedDisks(const CTaskModel& task, std::vector<float>& out);
void PackCalculationArea(const CTaskSettings& settings, std::vector<float>& out);
void PackLoadedFixedLines(const CTaskModel& task, std::vector<float>& out);
void PackLoadedMovableLines(const CTaskModel& task, std::vector<float>& out);
// A bond whose partner is not a disk of the task is drawn as a point at its owner.
void PackLoadedBonds(const CTaskModel& task, std::vector<float>& out);
void PackLoadedMicroCracks(const CTaskModel& task, std::vector<float>& out);
// Task bolts, then intact carried-over segments, then the two pieces of each broken one.
void PackLoadedBolts(const CTaskModel& task, std::vector<float>& out);

} // namespace DiskDDASolver
