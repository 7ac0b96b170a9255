// The rules of a contact across a joint, in one place: which pairs act as the joint, the joint's
// normal between them, the distance at which their faces meet, and the friction and stiffness
// they take.
#pragma once

#include "KernelArrays.h"
#include "KernelTolerances.h"

#include <cmath>
#include <cstdint>

namespace DiskDDASolver
{

// Joint type of a contact from the side codes of its two disks (symmetric in the two codes):
// 0 when either code is 0 (no joint involved); else -1 (inert) when either code is the undecided
// code -1; else 1 (across a joint) when the codes are opposite (sa + sb = 0); else 0.
int32_t DiskJointContactType(int32_t sideA, int32_t sideB);

// Friction of a contact across a joint: the geometric mean of the two disks' joint friction
// factors, the same rule wherever a joint contact is made (detection, broken bond, task contact).
double JointContactFriction(const CKernelArrays& state, int32_t a, int32_t b);

// A disk's face on a joint lies `offset` m from its centre towards the joint (its distance to the
// joint line less half the joint's width). A disk whose centre lies inside the joint's width has
// its face through its centre, never behind it: a negative offset would put the face on the far
// side of the centre and press the disks across the joint into each other.
inline double JointFaceOffset(double offset) { return offset > 0.0 ? offset : 0.0; }

// The centre distance (m) along the joint normal at which the faces of disks a and b meet, at
// most the sum of their radii (a disk whose face lies beyond its arc meets with its arc).
inline double JointFacesMeetDistance(const CKernelArrays& s, int32_t a, int32_t b)
{
    const double R = s.d_DiskRadius[a] + s.d_DiskRadius[b];
    const double faces = JointFaceOffset(s.d_DiskJointWidth[a]) + JointFaceOffset(s.d_DiskJointWidth[b]);
    return faces < R ? faces : R;
}

// The angle (rad) disk i has turned since the run began, by which its joint face has turned with it
// (0 where the kernel keeps no turns).
inline double DiskJointTurn(const CKernelArrays& s, int32_t i)
{
    return static_cast<size_t>(i) < s.d_DiskJointTurn.size() ? s.d_DiskJointTurn[i] : 0.0;
}

// The few degrees (rad) by which a block pitches as it slides on its joint, or a loose disk rolls
// under a block, without turning the joint: such turns are the joint's faces meeting edge on
// face, not the joint turning.
inline constexpr double kJointPitch = 5.0 * 3.14159265358979323846 / 180.0;

// The turn (rad) the two sides of a joint contact share, from their turns ti and tk: a joint turns
// where both rock faces on it turn together, by the smaller of their turns less kJointPitch, and
// not at all where they turned opposite ways or less than that. A block that pitches on a base that
// does not, or a loose disk that rolls under a block, keeps the joint's normal: the face that did
// not turn carries the other's edge, and a normal tilted by a degree would add its tangent, 0.017,
// to the joint's friction or take it away.
inline double SharedJointTurn(double ti, double tk)
{
    if ((ti > 0.0) != (tk > 0.0))
        return 0.0;
    const double shared = std::abs(ti) < std::abs(tk) ? std::abs(ti) : std::abs(tk);
    if (shared <= kJointPitch)
        return 0.0;
    return ti > 0.0 ? shared - kJointPitch : kJointPitch - shared;
}

// The joint normal (nx, ny), pointing from row disk i to its partner k, between two disks whose
// faces a and b (the disks' joint normals, each turned with its disk) have turned by ti and tk
// (rad) since the run began: the normal of the faces as they were marked, (a0 − b0)/|a0 − b0|,
// turned by the turn both sides share (SharedJointTurn). False, and the normal untouched, where the
// faces as marked do not face each other (a0·b0 not below kOppositeFaces), which no pair marked
// across one joint shows.
bool JointNormalOfPair(double ax, double ay, double ti, double bx, double by, double tk, double& nx, double& ny);

// The joint normal of contact c's disks i and k as they stand (JointNormalOfPair); after the step
// when `stepTurnI` and `stepTurnK` carry the step's rotation increments (rad), whose turn the
// disks' faces and turns do not yet hold.
bool JointNormalOfDisks(const CKernelArrays& s, int32_t i, int32_t k, double stepTurnI, double stepTurnK, double& nx,
                        double& ny);

// Whether two disks across a joint, centre offset (dx, dy) from the row disk to its partner and
// radius sum R, stand across it from each other: their extents along the joint, whose normal is
// (nx, ny), overlap. Such a pair acts as the joint (its force along the joint normal, its friction
// and stiffness the joint's) whenever its faces meet; a pair whose extents do not overlap is open.
inline bool JointDisksAcross(double dx, double dy, double nx, double ny, double R)
{
    return std::abs(dx * ny - dy * nx) < R;
}

} // namespace DiskDDASolver
