// Disk-movable-line contact detection: every disk filed in a cell of a movable line's rectangle is
// tested against the line's current geometry. A disk that penetrates the segment (or one of its
// end points) gets a record in its movable-line list, or its record of that line is refreshed.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cstdint>

namespace DiskDDASolver
{

// The geometry of one disk against one movable line: penetration, contact point, unit normal
// from the line towards the centre, the line's velocity at the contact point, and whether the
// perpendicular foot lies on the segment. Found is false without real penetration.
struct CMovableLineHit
{
    bool Found = false;
    bool OnSegment = false;
    double Penetration = 0;
    double ContactX = 0, ContactY = 0;
    double NormalX = 0, NormalY = 0;
    double VelocityX = 0, VelocityY = 0;
};

CMovableLineHit TestDiskAgainstMovableLine(const CSolverMovableLine& line, double x, double y, double radius);

// Runs over the cell links of this step (IndexMovableLineCells). A record found again gets its
// state raised by 10 and its geometry refreshed (radius at creation, stiffness, friction and
// damping stay); a new record (state -1) goes to the front of the disk's list.
void DetectMovableLineContacts(const CSolverArrays& a, CLineContactState& state);

} // namespace DiskDDASolver
