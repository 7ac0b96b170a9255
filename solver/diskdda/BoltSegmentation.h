// Bolt segmentation: a bolt line is cut into segments between the disks it passes through, and
// each segment gets the lengths and stiffnesses of the bolt's elastic-plastic tension law.
#pragma once

#include "CTaskModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DiskDDASolver
{

// One bolt segment: an axial spring between an anchor point in Disk1 (end 1) and one in Disk2.
struct CBoltSegment
{
    double Length = 0;        // current distance of the two anchor points
    double InitialLength = 0; // unstressed length
    double Force = 0;         // axial tension, positive in tension
    double Stiffness = 0;     // elastic axial stiffness of the assembly
    double End1X = 0, End1Y = 0, End2X = 0, End2Y = 0;
    double Piece1X = 0, Piece1Y = 0, Piece2X = 0, Piece2Y = 0; // free ends after a break
    double TotalInitialLength = 0;                             // unstressed length of the whole bolt
    double YieldLength = 0;
    double BreakLength = 0;
    double ElasticStiffness = 0;   // tension per unit extension up to the yield length
    double PlasticStiffness = 0;   // tension per unit extension beyond it
    double Damping = 0;            // rate coefficient of the assembly
    double ValueA = 0, ValueB = 0; // carried to the output files only
    std::int32_t Disk1 = -1, Disk2 = -1;
    std::int32_t State = 0;      // 0 or more intact, negative broken
    std::int32_t AnchorMode = 0; // 0 end-anchored (the bolt acts as a whole), 1 fully grouted
};

// A disk that the bolt line penetrates: t runs from 0 at (X1, Y1) to 1 at (X2, Y2).
struct CBoltAnchor
{
    std::int32_t Disk = -1;
    double T = 0;
    double PointX = 0, PointY = 0;
    double RelativeDepth = 0; // penetration depth / radius
};

// Every disk the bolt line enters by at least 1e-8, sorted by t and, for equal t, by disk index,
// so the result does not depend on the thread count. Parallel over the disks.
std::vector<CBoltAnchor> FindBoltAnchors(const CTaskModel& task, const CTaskBolt& bolt);

// The bolt's segments in order along the bolt; empty when fewer than two anchors remain or the
// bolt definition is degenerate (see CheckBoltDefinition).
std::vector<CBoltSegment> CutBoltIntoSegments(const CTaskModel& task, const CTaskBolt& bolt);

// Empty when the bolt's line and material allow a segmentation; otherwise why not: zero length,
// non-finite values, E <= 0, E + prestress <= 0, a diameter or yield strength <= 0, a tensile
// strength not above the yield strength.
std::string CheckBoltDefinition(const CTaskBolt& bolt);

// Load-time check of every bolt definition and carried-over segment. A bolt definition is refused
// when CheckBoltDefinition refuses it, when its line enters no disk, or when its first and last
// anchor points coincide; a carried-over segment when a value is not finite or its initial length
// is not positive. Returns "Success" or the message naming the first refused bolt.
std::string CheckTaskBolts(const CTaskModel& task);

} // namespace DiskDDASolver
