// Initial contact detection for the solver-task export: disk-disk and disk-line contacts of a
// disk list, the distance from a disk to a segment, and the marking of disks beside joints.
//
// The detections bucket the disks into square cells at least one diameter wide, kept in a hashed
// table of occupied cells only, so memory grows with the number of disks and never with the
// extent of the model. Each disk is compared with the disks of its own and its eight
// neighbouring cells (a forward stencil visits each pair of cells once).
#pragma once

#include "CPreContactStore.h"

#include <memory>
#include <unordered_set>
#include <vector>

struct CPreDisk;
struct CPreFixedLine;
struct CPreMovableLine;
struct CPreJoint;
struct CPreLineSegment;

namespace PreContactDetection
{

// Distance from the disk centre to the segment when it is below the radius; otherwise a value
// not below the radius (callers only compare it with the radius).
double DistanceToSegment(const CPreDisk& disk, const CPreLineSegment& segment);

// Every touching pair of the list once (centre distance d >= 1e-14 and d <= r1 + r2), the disk
// with the smaller id first. Disks with a non-finite centre or radius are left out.
std::vector<std::unique_ptr<CPreDiskDiskContact>> FindDiskDiskContacts(const std::vector<CPreDisk*>& disks);
// Every (disk, line) pair whose distance is strictly below the disk's radius.
std::vector<std::unique_ptr<CPreDiskFixedLineContact>> FindDiskFixedLineContacts(
    const std::vector<CPreDisk*>& disks, const std::vector<CPreFixedLine*>& lines);
std::vector<std::unique_ptr<CPreDiskMovableLineContact>> FindDiskMovableLineContacts(
    const std::vector<CPreDisk*>& disks, const std::vector<CPreMovableLine*>& lines);

// Marks the disks lying beside one of the joints (position k in the list): the joint fields of
// the disk's current block get the joint's friction and modulus, the offset |s| - width / 2, the
// normal towards the joint line and the side code +-(k + 11). A disk met by a second joint gets
// -1. `marked` collects the disks marked so far in one export; only those count as marked
// already, whatever code they came in with (null: every code outside -10 to 10 counts). Answers
// how many disks each joint marked, by its position in the list: none for a joint wider than
// twice the smallest radius, which is skipped.
std::vector<std::size_t> MarkJointSides(const std::vector<CPreDisk*>& disks, const std::vector<CPreJoint*>& joints,
                                        std::unordered_set<const CPreDisk*>* marked = nullptr);

} // namespace PreContactDetection
