// The tolerances of the disk DDA solver outside the disk-disk kernels (line contacts, movable lines,
// the line grid, bolts, disk conditions and the task checks), one name per meaning. Meanings shared
// with the disk-disk kernels (no slip, frictionless contact, no normal, rolling spring) use the
// names of KernelTolerances.h.
#pragma once

namespace DiskDDASolver
{

// A segment length (m) at or below which a fixed line, a movable line or a bolt has no length and
// no direction: it makes no contact, gets no grid cells and is refused by the task checks.
inline constexpr double kZeroLength = 1e-14;

// The part of its initial length (m/m) that a movable line moved end to end must keep at every
// time of its motion window (kZeroLength is added, for a short line).
inline constexpr double kCollapsedLengthFraction = 1e-9;

// How far the length of a line's stored normal (nx, ny) may differ from 1 for the stored equation to
// be used as written.
inline constexpr double kUnitNormalTolerance = 1e-6;

// Two fixed lines lie on one straight line when their normal components and offsets (m) each
// differ by less than this (or are each opposite within it): their contacts share the contact radius.
inline constexpr double kSameLineEquation = 1e-12;

// A disk friction coefficient below which the disk's contacts with lines, fixed or movable, take no
// friction whatever the line's coefficient.
inline constexpr double kFrictionlessDisk = 1e-13;

// A line contact's friction coefficient at or below which the assembly adds no friction terms.
inline constexpr double kFrictionlessLineContact = 1e-14;

// Two candidate line contacts of one disk face the same way when |Δnx| + |Δny| of their unit normals
// is below this.
inline constexpr double kSameContactNormal = 1e-14;

// Two overlaps (m) of such candidates differing by less than this count as equal: the one on its
// segment is kept.
inline constexpr double kSameOverlap = 1e-14;

// A segment-end contact point lying less than this (m) in front of an on-segment contact's face is
// hidden by that face and dropped.
inline constexpr double kHiddenEndDistance = 1e-14;

// A magnitude at or below which a task disk has none of an optional condition: a directional or
// point constraint stiffness (N/m), |vx| + |vy| of a non-reflecting wave velocity (m/s) or
// |Px| + |Py| of a constant point load (N).
inline constexpr double kAbsentCondition = 1e-14;

// A ramp time (s) of the constant point loads below which they act in full from the start.
inline constexpr double kNoLoadRamp = 1e-14;

// The smallest cell size (m) of the grid that finds the disks containing a bolt's points.
inline constexpr double kMinimumBoltCellSize = 1e-12;

} // namespace DiskDDASolver
