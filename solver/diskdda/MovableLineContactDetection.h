// Disk-movable-line contact detection: every disk filed in a cell of a movable line's rectangle is
// tested against the line's current geometry (where the line stands at the end of the step). A disk
// that penetrates the segment (or one of its end points) gets a record in its movable-line list, or
// its record of that line is refreshed; so does a disk apart from the line by less than the reach
// of the line contacts (LineContactDetectDistance), as a gap record that the open-close passes can
// close when the disk reaches the line within the step. A loading line keeps no gap records.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>

namespace DiskDDASolver
{

// The geometry of one disk against one movable line: penetration, contact point, unit normal
// from the line towards the centre, the line's velocity at the contact point, and whether the
// perpendicular foot lies on the segment. Found is false without real penetration; WithinReach is
// true when the penetration exceeds −reach (the geometry is then filled in, also for a gap, with
// StartPenetration, the penetration against the line where it stood before this step's move).
struct CMovableLineHit
{
    bool Found = false;
    bool WithinReach = false;
    bool OnSegment = false;
    double Penetration = 0;
    double StartPenetration = 0;
    double ContactX = 0, ContactY = 0;
    double NormalX = 0, NormalY = 0;
    double VelocityX = 0, VelocityY = 0;
};

CMovableLineHit TestDiskAgainstMovableLine(const CSolverMovableLine& line, double x, double y, double radius,
                                           double reach = 0.0);

// Runs over the cell links of this step (IndexMovableLineCells). A record found again, touching or
// within reach, gets its state raised by 10 and its geometry, LineApproach and Gap (apart from the
// line where it stood at the start of the step) refreshed (reference radius, stiffness, friction
// and damping stay); a new record (state -1, reference radius the disk's) goes to the front of the
// disk's list. A record's Overlap and Gap are taken against its reference radius, as a fixed-line
// record's: a disk the task starts with a record whose reference is its centre's distance from the
// line starts touching it, not overlapping it by the rest of its radius.
void DetectMovableLineContacts(const CSolverArrays& a, CLineContactState& state);

} // namespace DiskDDASolver
