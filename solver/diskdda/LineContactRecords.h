// The records of disk-line contacts, the per-disk contact lists, the grid bookkeeping of the
// line-contact search and the cell links of lines, all owned by one CLineContactState per run.
//
// Contact states (fixed and movable alike): -1 new or undecided, 0 open, 1 normal spring only,
// 2 stuck, 3 sliding, 4 slip detected, 5 closed in this step; a detection that finds a contact
// again raises its state by 10 and the next collection takes the 10 off again. Rolling modes:
// 0 none, 1 rolling friction moment, 2 rolling spring.
//
// Lists are kept newest first (a new record goes to the front), so "list order" below always
// means that order. Each disk's lists are written only by the loop iteration that owns the disk.
#pragma once

#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// Loops over fewer items than these run on the calling thread: waking the pool costs more than
// the work (per-disk loops count disks, cell loops count linked cells).
inline constexpr std::int64_t kParallelDiskMinimum = 1024;
inline constexpr std::int64_t kParallelCellMinimum = 2048;

struct CDiskFixedLineContact
{
    double NormalX = 0, NormalY = 0;   // unit normal from the line towards the disk centre
    double ContactX = 0, ContactY = 0; // contact point
    double Overlap = 0;                // positive while the disk overlaps the line
    double ReferenceRadius = 1.0;      // radius the contact works with
    double ShearDisplacement = 0;      // accumulated tangential displacement while stuck
    double NormalStiffness = 1e9;
    double ShearStiffness = 4e8;
    double FrictionCoefficient = 0.2;
    double Damping = 1.0;                               // rate coefficient of the springs
    double NormalForce = 0;                             // signed, negative in compression
    double SlideDirectionX = -1.0, SlideDirectionY = 0; // direction of the friction force
    double RollingResistance = 0.01;                    // already multiplied by the disk radius
    double RollingStiffness = 0;
    double RelativeRotation = 0; // accumulated rolling rotation
    std::int32_t LineIndex = 0;  // index into the solver's fixed lines (area edges included)
    std::int32_t ContactState = -1;
    std::int32_t RollingMode = 0;
    bool OnSegment = false; // false for a contact with an end point of the segment
    bool Candidate = false; // scratch of the assembly and the open-close check
    // Scratch from the assembly to the end of the open-close passes: the tangential terms the
    // step's system holds for the contact (0 none, 1 friction, 2 shear spring, 3 sliding whose
    // friction is still to come), 4 when a pass closed it from a gap, and, in steps of 8, how often
    // the passes changed it.
    std::uint8_t TangentTerms = 0;
};

struct CDiskMovableLineContact
{
    // The radius the contact works with: the disk's radius when the detection made it, or the
    // reference distance the task gave it (the centre's distance from the line for a disk that
    // touched it at export), as a fixed-line record's.
    double ReferenceRadius = 1.0;
    double NormalStiffness = 1e9;
    double FrictionCoefficient = 0;
    double Damping = 1.0;
    double ContactX = 0, ContactY = 0;
    double NormalX = 0, NormalY = 0;
    // Penetration found by the last detection, ReferenceRadius less the centre's distance from the
    // line where this step's move put it, and how much of it the move made: Overlap − LineApproach
    // is the penetration against the line where it stood at the start of the step.
    double Overlap = 0;
    double LineApproach = 0;
    double LineVelocityX = 0, LineVelocityY = 0; // velocity of the line at the contact point
    // Direction of the friction force on the disk while the contact slides (a unit tangent), set by
    // the assembly from the motion against the line at the start of the step and by the passes.
    double SlideDirectionX = 0, SlideDirectionY = 0;
    std::int32_t LineIndex = 0; // index into the solver's movable lines
    std::int32_t ContactState = -1;
    bool OnSegment = false;
    bool Candidate = false;
    // The last detection found the disk apart from the line where it stood at the start of the step
    // but within the reach of the line contacts from where it stands now: the record adds nothing
    // to the assembly and acts only once the open-close passes close it; it is neither output nor
    // counted among the line's disks.
    bool Gap = false;
    // The assembly or the passes left the record out for another of the disk's records: of two
    // with one normal they keep one, and no end on or behind an interior contact's line. While that
    // one acts it holds the disk for both, as it does for a fixed-line record left out beside it.
    bool LeftOut = false;
    // Scratch from the assembly to the end of the open-close passes, coded as TangentTerms of a
    // fixed-line contact: the tangential terms the step's system holds for it (0 none, 1 friction,
    // 2 shear spring, 3 sliding whose friction is still to come), 4 when a pass closed it from a gap
    // and, in steps of 8, how often the passes changed it.
    std::uint8_t PassTerms = 0;
};

// A grid cell paired with a line that can reach the disks in it.
struct CCellLineLink
{
    std::int64_t Cell = 0;
    std::int32_t LineIndex = 0;
    bool operator<(const CCellLineLink& o) const { return Cell != o.Cell ? Cell < o.Cell : LineIndex < o.LineIndex; }
};

// A movable line's motion over one step: its ends move from where they stood at the start of the
// step along straight paths (Move*), or, for a turning line, they turn by Turn about the turning
// point (Centre*, where it stood at the start) as it moves by (MoveX1, MoveY1).
struct CMovableLineSweep
{
    double StartX1 = 0, StartY1 = 0, StartX2 = 0, StartY2 = 0;
    double MoveX1 = 0, MoveY1 = 0, MoveX2 = 0, MoveY2 = 0;
    double Turn = 0, CentreX = 0, CentreY = 0;
    double Speed = 0; // the fastest point of the segment: its path's length over the step at most
    double BoxMinX = 0, BoxMinY = 0, BoxMaxX = 0, BoxMaxY = 0; // holds the segment throughout the step
    bool Checked = false; // an active line that holds disks back (not a loading line)
};

// Everything the line-contact stages keep across the steps of one run.
struct CLineContactState
{
    // Per disk: the contact lists, newest first.
    std::vector<std::vector<CDiskFixedLineContact>> FixedContacts;
    std::vector<std::vector<CDiskMovableLineContact>> MovableContacts;

    // Disks by grid cell at the last re-detection: the disks of cell c are
    // CellDisks[CellDiskStart[c] .. CellDiskStart[c + 1]), ascending.
    std::vector<std::int32_t> CellDiskStart;
    std::vector<std::int32_t> CellDisks;

    // Cell links sorted by cell, then line; Run*Start index the first link of each cell.
    std::vector<CCellLineLink> FixedLineCellLinks;
    std::vector<std::int64_t> FixedLinkRunStart; // one entry per linked cell, plus the end
    std::vector<CCellLineLink> MovableLineCellLinks;
    std::vector<std::int64_t> MovableLinkRunStart;

    // Scratch of the mode-5 force sums, one partial sum per block of listed disks.
    std::vector<double> ForceBlockSums;
    // Scratch of the collection: 1 for a disk that has any line contact.
    std::vector<std::uint8_t> DiskHasLineContact;
    // Scratch of the movable-line reach check, one per movable line.
    std::vector<CMovableLineSweep> LineSweeps;
    // New records made by the detections of the current step.
    std::int64_t NewRecordCount = 0;
};

} // namespace DiskDDASolver
