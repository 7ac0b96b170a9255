// The tolerances of the disk-disk kernels, one name per meaning. The disk-line contacts and the
// enlargement solver use these names where the meaning is the same.
#pragma once

namespace DiskDDASolver
{

// A centre distance (m) at or below which two disks, or a disk and the line end it touches, define
// no normal: the normal is taken as (0, 1).
inline constexpr double kDirectionlessDistance = 1e-14;

// A tangential displacement of a contact point (m) or a relative rotation (rad) in a step below
// which the contact counts as not slipping or not rolling.
inline constexpr double kNoSlip = 1e-14;

// A friction coefficient below which a contact closing in the update works without friction
// (normal spring only).
inline constexpr double kFrictionlessCoefficient = 1e-13;

// The same for a contact made from a broken bond.
inline constexpr double kFrictionlessBrokenBond = 1e-14;

// An anti-rolling coefficient (rolling-resistance arm per metre of radius, m/m) above which a new
// contact gets the rolling spring.
inline constexpr double kNoRollingArm = 1e-14;

// A pair of disks without a contact counts as overlapped at the end of a step only beyond this
// share of its radius sum: less is the round-off of positions that touch.
inline constexpr double kUnlistedOverlapShare = 1e-9;

// Two joint-face normals as marked (each turned back by its disk's turn) whose dot product is
// below this face each other across the joint.
inline constexpr double kOppositeFaces = -0.999;

// A joint contact's faces stand far past each other, so that its disks may meet with their arcs
// (JointDisksMeetWithArcs), where its centres stand nearer along the joint normal than this share
// of its reference distance (the centres' distance along the normal at which its faces meet).
// Faces pressed on each other stand past by the joint's elastic closure, a tiny share; a joint that
// has sunk where its disks slide over the hollows of the row across it (its pairs' references
// follow its faces down) leaves the partners a sliding disk meets next past by at most 1 − cos 30°
// (0.13) of theirs when the disks across it are equal and touch; disks that meet side by side,
// with their centre line far from the joint normal, stand past by a large share.
inline constexpr double kFacesFarPastAlong = 0.75;

// The share of the smaller radius by which a joint contact's faces may stand past each other along
// the joint normal, beside what a block's pitch moves them (JointFacesPassed), where its disks come
// to stand across the joint, and the joint still lie between them: a joint pressed by its loads
// closes by micrometres.
inline constexpr double kJointFacesPassedShare = 0.25;

// The share of the radius sum by which the extents along the joint of two disks across it must
// overlap for them to stand across it from each other (JointDisksAcross): disks whose extents
// only touch at their ends share no face. A thousandth lies far above the sway of a block held on
// its joint (a few millionths) and far below a sliding block's step.
inline constexpr double kJointAcrossShare = 1e-3;

} // namespace DiskDDASolver
