// Writers of the disk files of the loaded frame: .Disk and .DiskG text, .Disk2, .DiskG2 and
// .DiskF2 Qt streams (version 20: big-endian, untagged), and the .DiskC2 tagged stream.
//
// Free functions over the model's arrays, writing to any QIODevice (or building bytes), so
// tests and fuzzing run in memory. .Disk, .DiskG, .Disk2 and .DiskG2 follow m_Selection.SelectedDisks;
// .DiskC2 and .DiskF2 take the disks flagged selected in index order, and a bond or contact
// names its second disk by its position in that written list. Every writer reports whether
// every byte reached the device. The frame loader has checked every disk index the records
// hold, so the writers index the disk arrays only through them.
#pragma once

#include "PostModelValues.h"

#include "CDataStream.h"

#include <QtGlobal>

#include <string>

class QIODevice;

// Real numbers as C's "%.Nf" in the C locale ("inf", "nan" for non-finite values).
std::string FormatFixed(double value, int digits);

bool WriteDiskText(QIODevice& out, const CPostValues& values);
bool WriteDiskGText(QIODevice& out, const CPostValues& values);
bool WriteDisk2Stream(QIODevice& out, const CPostValues& values);
bool WriteDiskG2Stream(QIODevice& out, const CPostValues& values);
// Reads the per-disk bond table of the loaded frame, as the model's Values() hands it out.
CDataStream BuildDiskC2Bytes(const CPostValues& values);
// Needs the bond and particle-contact tables built for the loaded frame. A frame bond without
// a header bond of the same pair under its first disk is left out, and the counts count what
// is written.
bool WriteDiskF2Stream(QIODevice& out, const CPostValues& values);

// Pieces of the whole-run disk histories. The .DiskG lines without the header; the .DiskF2
// blocks without the count, every written position increased by positionOffset, and the
// number of blocks one frame gives; the history .Disk line "(x,y),r" (no blanks) and the
// .Sphere line "(x,y,0),r", per entry of m_Selection.SelectedDisks, fixed 15.
bool WriteDiskGHeader(QIODevice& out);
bool WriteDiskGLines(QIODevice& out, const CPostValues& values);
bool WriteDiskF2Blocks(QIODevice& out, const CPostValues& values, qint32 positionOffset);
int CountDiskF2Blocks(const CPostValues& values);
// Whether a .DiskF2 history of that many frames and blocks per frame keeps its block count and
// every position within int32.
bool DiskF2HistoryFits(qint64 frames, qint64 blocksPerFrame);
bool WriteDiskHistoryLines(QIODevice& out, const CPostValues& values);
bool WriteSphereLines(QIODevice& out, const CPostValues& values);
