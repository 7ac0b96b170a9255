// Text exports of the loaded frame: one bolt quantity of the selected bolts, one of the 36
// disk quantities of the selected disks, one global value, and the bolt data file.
//
// Free functions over the model's arrays writing to any QIODevice, so tests and fuzzing run in
// memory. Each returns false when the device did not take every byte. A division whose divisor
// is zero (a bolt of zero natural length or diameter) writes "nan" rather than a number that
// looks measured.
#pragma once

#include "PostModelValues.h"

#include <vector>

class QIODevice;
struct CPostBolt;

// Length of the bolt in the loaded frame: end to end, or the sum of its two pieces when broken.
double BoltLength(const CPostBolt& bolt);
// Natural length from the bolt's frame-0 ends: straight length times E / (E + P).
double BoltNaturalLength(const CPostBolt& bolt);

// Data-type indices of the bolt export: 0 to 7. naturalLengths holds, per entry of
// m_Selection.SelectedBolts, the natural length from frame 0 (needed for indices 4 to 7 only).
bool WriteBoltQuantity(QIODevice& out, const CPostValues& values, int index, const std::vector<double>& naturalLengths);
bool IsBoltElongationQuantity(int index);

// Data-type indices 6 to 41 of the disk export, over m_Selection.SelectedDisks. Needs the bond and
// micro-crack tables built for the loaded frame (indices 38 to 41).
bool WriteDiskQuantity(QIODevice& out, const CPostValues& values, int index);

// Data-type indices 0 to 5 of the other-data export: one value without a line end.
bool WriteOtherValue(QIODevice& out, const CPostValues& values, int index);
// Index 6: the selected intact bolts with their axial stress in the prestress column.
bool WriteBoltDataFile(QIODevice& out, const CPostValues& values);
