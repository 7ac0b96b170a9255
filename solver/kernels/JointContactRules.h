// The rules of a contact across a joint, in one place: which pairs act as the joint, the joint's
// normal between them, the distance at which their faces meet, and the friction and stiffness
// they take.
#pragma once

#include "ContactCodes.h"
#include "KernelArrays.h"
#include "KernelTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace DiskDDASolver
{

// Joint type of a contact from the side codes of its two disks alone (symmetric in the two codes):
// 1 (across a joint) when the codes are opposite (sa + sb = 0, neither 0); else 0. A disk beside two
// joints (where joints cross or end on each other) carries the undecided code -1; which joint a pair
// with such a disk stands across follows from the disks' faces (PairJointFaces), and these codes are
// the rule only where its faces could not be recovered: it then meets every disk with its arcs
// (type 0), never inertly: a contact that carries nothing lets it sink into its marked neighbours.
int32_t DiskJointContactType(int32_t sideA, int32_t sideB);

// Whether a new contact between disks of side codes sa and sb takes the joint's friction and
// stiffness (JointContactFriction, kn from the joint's modulus) by the codes alone: across a joint,
// and between an undecided disk (code -1) whose faces could not be recovered and any marked disk.
bool TakesJointMaterial(int32_t sideA, int32_t sideB);

// A disk's face on one joint: the side code of the joint's side the disk stands on (±k), the face's
// unit normal towards the joint (as marked, turned with the disk where its code lies beyond ±10),
// its distance from the disk's centre (m; each disk's distance to the joint line less half the
// joint's width, negative for a disk whose centre lies inside the width), and the joint's friction
// factor and Young's modulus (Pa). `OnPlane`: a face that lies beyond the disk's arc (the joint
// passing through a gap of the packing) is the rock's face on the joint there, as PrepareJointFaces
// found it: no other disk of its side lies nearer the joint's plane beneath the disk's centre.
struct CJointFace
{
    int32_t Side = 0;
    double Nx = 0.0, Ny = 0.0, Offset = 0.0, Friction = 0.0, Modulus = 0.0;
    bool OnPlane = false;
};

// The faces of disk i (returns how many, 0 to 2): none for a disk of no joint; its marked face for
// a disk beside one joint; for a disk beside two joints (code -1) the face its record carries (that
// of the last joint that marked it) and its face on the other joint beside it, as
// PrepareJointFaces recovered them (each only where it was recovered).
int DiskJointFaces(const CKernelArrays& s, int32_t i, CJointFace faces[2]);

// The faces fa and fb of disks a and b on the joint they stand across: faces on opposite sides of one
// joint (side codes k and −k). Where their faces stand on opposite sides of two joints (disks
// diagonally across a crossing), the joint along whose normal their centres lie farther apart.
// False where no joint lies between their marks.
bool PairJointFaces(const CKernelArrays& s, int32_t a, int32_t b, CJointFace& fa, CJointFace& fb);

// The faces fa and fb on which contact c's disks a and b act as a joint: those of PairJointFaces, or
// where their side codes name no joint between them (a contact across a joint read from a task, or
// set up by hand) the faces their records carry.
void ContactJointFaces(const CKernelArrays& s, int32_t a, int32_t b, CJointFace& fa, CJointFace& fb);

// Whether disk i carries the undecided code -1 without both of its faces recovered: its contacts
// follow the side codes alone (DiskJointContactType, TakesJointMaterial).
bool UndecidedWithoutFaces(const CKernelArrays& s, int32_t i);

// Notes where every disk marked beside a joint stands (d_DiskMarkedX/Y, the place its joint lay;
// m_JointPlacesKnown), and recovers, for every disk beside two joints (code -1), which joints it
// stands beside and its face on each, from the disks marked beside one joint: each joint's line (normal, position, width)
// from its marked disks' faces and its extent from their feet on it, then the joints within
// reach of the undecided disk (its centre within its radius, the largest radius and the joint's
// width of the line, its foot within the joint's extent), as the export marked it. Its record's
// face is matched to the joint it lies on (d_DiskFirstFaceSide); the nearest other joint gives its
// second face (d_DiskSecondFace…). Then notes which faces beyond their disks' arcs are the rock's
// faces on their joints (d_DiskFacesOnJointPlane, CJointFace::OnPlane). Without marked disks nothing
// is done. Runs where the task's disks are handed to the kernels.
void PrepareJointFaces(CKernelArrays& s);

// Friction of a contact across a joint: the geometric mean of the joint friction factors of the two
// disks' faces on the joint between them, the same rule wherever a joint contact is made
// (detection, broken bond, task contact).
double JointContactFriction(const CKernelArrays& state, int32_t a, int32_t b);

// The centre distance (m) along the joint normal at which faces fa and fb of disks of radii ra and
// rb meet: the sum of their offsets, the joint's plane between them, where each face lies within
// its disk's arc or is the rock's face on the joint there (CJointFace::OnPlane: the joint passes
// through a gap of the packing, and the disk beside the gap carries the joint's face across it);
// otherwise at most ra + rb (a disk whose face lies beyond its arc, behind a disk of its side
// nearer the joint, meets with its arc). Met at the sum of the radii, a pair with a face across a
// gap held nothing until the block had sunk through the gap onto its arc: a block on a packing with
// gaps settled, rocked from pair to pair and crept, or its cut disks met the rock's side by side on
// their arcs and locked it. Negative where both centres lie inside a wide joint: the faces meet
// with the centres past each other along the normal.
inline double JointFacesMeetDistance(const CJointFace& fa, double ra, const CJointFace& fb, double rb)
{
    const double faces = fa.Offset + fb.Offset;
    const bool onPlane = (fa.Offset <= ra || fa.OnPlane) && (fb.Offset <= rb || fb.OnPlane);
    return onPlane || faces < ra + rb ? faces : ra + rb;
}

// The same for disks a and b on the joint between them (ContactJointFaces).
double JointFacesMeetDistance(const CKernelArrays& s, int32_t a, int32_t b);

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
// where both rock faces on it turn, and not at all where they turned opposite ways. A turn up to
// kJointPitch may be a block pitching on its joint or a loose disk rolling under a block, not its
// face turning: such a side carries the other's edge, and the joint keeps its normal (a normal
// tilted by a degree would add its tangent, 0.017, to the joint's friction or take it away). Two
// faces that turn as one (a block resting on the rock below it while both turn, as a free rock
// mass does under its block's load) turn the joint by the smaller of their turns less twice the
// turn by which they differ, so that it follows them from the first turn: a normal that stays put
// while both faces turn measures their pairs apart or into each other by their distance along the
// joint times the turn, and the block rocks from pair to pair and creeps. Faces that both turned
// beyond kJointPitch both turned: the one that turned less carries the other's edge (a block
// turned 10° on a body turned 6° pitches 4° on the body's face), and the joint's normal is that
// face's, the smaller turn; a normal between the two faces is off both, and its friction with them.
inline double SharedJointTurn(double ti, double tk)
{
    if ((ti > 0.0) != (tk > 0.0))
        return 0.0;
    const double smaller = std::abs(ti) < std::abs(tk) ? std::abs(ti) : std::abs(tk);
    const double together = smaller - 2.0 * std::abs(ti - tk);
    const double shared = smaller > kJointPitch ? smaller : together;
    if (!(shared > 0.0))
        return 0.0;
    return ti > 0.0 ? shared : -shared;
}

// The joint normal (nx, ny), pointing from row disk i to its partner k, between two disks whose
// faces a and b (the disks' joint normals, each turned with its disk) have turned by ti and tk
// (rad) since the run began: the normal of the faces as they were marked, (a0 − b0)/|a0 − b0|,
// turned by the turn both sides share (SharedJointTurn). False, and the normal untouched, where the
// faces as marked do not face each other (a0·b0 not below kOppositeFaces), which no pair marked
// across one joint shows.
bool JointNormalOfPair(double ax, double ay, double ti, double bx, double by, double tk, double& nx, double& ny);

// The joint normal of disks i and k, with faces fi and fk on the joint between them, as they stand
// (JointNormalOfPair); after the step when `stepTurnI` and `stepTurnK` carry the step's rotation
// increments (rad), whose turn the disks' faces and turns do not yet hold.
bool JointNormalOfFaces(const CKernelArrays& s, int32_t i, const CJointFace& fi, int32_t k, const CJointFace& fk,
                        double stepTurnI, double stepTurnK, double& nx, double& ny);

// The same for contact c's disks i and k on the joint between them (ContactJointFaces).
bool JointNormalOfDisks(const CKernelArrays& s, int32_t i, int32_t k, double stepTurnI, double stepTurnK, double& nx,
                        double& ny);

// Whether two disks across a joint, centre offset (dx, dy) from the row disk to its partner and
// radius sum R, stand across it from each other: their extents along the joint, whose normal is
// (nx, ny), overlap by more than kJointAcrossShare of R. Such a pair acts as the joint (its force
// along the joint normal, its friction and stiffness the joint's) whenever its faces meet; a pair
// whose extents do not overlap, or only touch at their ends, is open. Disks that touch in rows on
// both sides stand diagonally with their extents' ends on each other; a held block sways along its
// joint by a few millionths of R and its joint's normal turns with its sides, so which of such pairs
// acted was decided by round-off and that sway, and those that did pressed with the joint's whole
// stiffness on a face they do not share.
inline bool JointDisksAcross(double dx, double dy, double nx, double ny, double R)
{
    return std::abs(dx * ny - dy * nx) < R * (1.0 - kJointAcrossShare);
}

// Whether a joint contact's disks i and k, apart (their circles not touching, centre distance L),
// whose centres stand `along` m apart along the joint normal, can meet only with their arcs, so
// that the joint normal cannot hold them apart. Either both lie whole on their sides of the joint
// (faces beyond their circles: disks marked away from the joint, which meet across it only after
// one has passed it, as in a loose pile falling across it, turned by any angle); or their faces
// stand far past each other (along below the distance d0 at which they meet by more than
// 1 − kFacesFarPastAlong of |d0|) and the point where their arcs would meet, on their centre line,
// lies on each disk's own side of its face (cos θ·r ≤ its offset, cos θ = along/L), as for disks
// that meet side by side. A disk whose face lies nearer its centre than that point (cut deep by
// the joint, as a disk whose centre lies inside a wide joint is) has no arc there: the joint's face
// stands between, and the pair acts as the joint, also side by side.
// The faces' offsets oi and ok are those of faces fi and fk on the joint between the disks.
inline bool JointDisksMeetWithArcs(double ri, double oi, double rk, double ok, double along, double d0, double L)
{
    if (oi > ri && ok > rk)
        return true;
    if (!(d0 - along > (1.0 - kFacesFarPastAlong) * std::abs(d0)))
        return false;
    return along * ri <= oi * L && along * rk <= ok * L;
}

// Whether the faces of a joint contact's disks (radii ri and rk, centres L m apart), which meet
// where their centres stand `meet` m apart along the joint normal (JointFacesMeetDistance), stand
// past each other by more than kJointFacesPassedShare of the smaller radius, beside what a block's
// pitch of kJointPitch moves faces L apart along the normal (L times its sine), where the centres
// stand `along` m apart: the joint no longer lies between the disks. Disks of a jointed mass that has broken up meet again
// away from the joint, beside each other or after one has fallen past the other; a joint contact
// between them, which pushes only along the joint normal from where its disks first press, would
// let them pass into each other, and they meet as ordinary disks.
inline bool JointFacesPassed(double meet, double along, double ri, double rk, double L)
{
    return meet - along > kJointFacesPassedShare * (ri < rk ? ri : rk) + L * std::sin(kJointPitch);
}

// Whether disks i and k of a joint contact, whose joint normal is (nx, ny) and radius sum R, have
// left the place the joint lay: either has moved along the normal by more than R since it was
// marked (PrepareJointFaces). Pieces of a jointed mass that broke up, meeting again away from the
// joint (below it in a pile), meet as ordinary disks, however their faces stand; a block sliding
// along its joint, or the rock across it, stays at the joint.
inline bool JointLeftItsPlace(const CKernelArrays& s, int32_t i, int32_t k, double nx, double ny, double R)
{
    if (!s.m_JointPlacesKnown)
        return false;
    const double di = nx * (s.d_DiskX[i] - s.d_DiskMarkedX[i]) + ny * (s.d_DiskY[i] - s.d_DiskMarkedY[i]);
    const double dk = nx * (s.d_DiskX[k] - s.d_DiskMarkedX[k]) + ny * (s.d_DiskY[k] - s.d_DiskMarkedY[k]);
    return std::abs(di) > R || std::abs(dk) > R;
}

// A joint's cohesion is its tensile strength: it holds the joint's faces together in tension while
// the joint holds, on every pair that was pressed, and a joint that slides has broken it. So a
// joint contact (joint type 1) that slid along the joint in a step, pressed, has spent its cohesion
// for good (the update after the solve drops it), and a pressed joint slides at its friction: held
// in tension by the cohesion of pairs it has slid past, a block would be pulled onto its faces by
// forces many times its weight. It slid when its locked shear spring gave way (state 2 turning to 4
// sliding starts, `newState`, on the spring's own test), or when, sliding (`stepState` 3), or closed
// in the step (5, turning to 4) and pressed in it, its disks moved along the joint by more than a
// shear spring holds within the friction of the force it carried: ks·|Δs| (`shearForce`) above
// f·max(|Fn|) of the force it started the step with and the one it ends it with (`startForce`,
// `endForce`, tension positive; `friction` f). A pair its cohesion held in tension from the start
// of the step is not pressed and slides on no friction: it has not slid by moving along the joint,
// and spending its cohesion there let a block hung on a cohesive joint fall away. Neither has a pair
// whose disks moved along the joint by less than its friction's spring slip: the update turns a
// pair closed in the step that moved at all into 4, sliding starts, and a pair that comes back
// from tension onto its faces starts sliding so; the solution moves it by its round-off and the
// block's sway.
inline bool JointCohesionSpent(int32_t stepState, int32_t newState, double startForce, double endForce,
                               double shearForce, double friction)
{
    if (stepState == Code(EContactState::Stuck))
        return newState == Code(EContactState::SlipDetected);
    const bool closedPressed = stepState == Code(EContactState::ClosedThisStep) &&
                               newState == Code(EContactState::SlipDetected) && !(startForce > 0.0) &&
                               (startForce < 0.0 || endForce < 0.0);
    if (stepState != Code(EContactState::Sliding) && !closedPressed)
        return false;
    return shearForce > friction * std::max(std::abs(startForce), std::abs(endForce));
}

// The friction rules of joint contacts through a step. A joint contact carries its friction on
// its faces, whose partners change as a block slides along the joint: a pair that closes, opens or
// slides off in the step's open-close passes keeps or takes the friction its block's weight asks
// of it. They write the contact's terms as the assembly (ContactBlock.h) and the passes
// (ContactPassTerms.h) do.
struct CContactGeometry;

// The reference distance d0 (m) contact c works on in the step, its disks' centres standing `along`
// m apart along its normal, R the sum of their radii. A joint contact that was not acting takes its
// reference from the disks as they stand when its faces already press on each other: its stored
// reference (from the disks' distances to the joint at export) means nothing once the disks have
// moved, and a spring compressed from nothing would throw them apart. So does one just found whose
// faces stand apart by no more than the round-off of positions that touch (kUnlistedOverlapShare
// of R; its reference, the sum of the faces' offsets, and `along` differ in their last bits): it is
// found on its faces, a block resting on its joint as the run starts, and carries the block from
// the step's first solution. Opened for that round-off, it closed in the passes as from a gap and
// took no friction in the step (StartFrictionOfClosedJointContact): a wedge resting on a jittered
// packing slid 2.0 µm in its first 1 ms step, where friction holds it to 0.12 µm.
inline double StepReferenceDistance(const CKernelArrays& s, int32_t c, double along, double R)
{
    const double d0 = s.d_ContactReferenceDistance[c];
    const int32_t state = s.d_ContactState[c];
    if (s.d_ContactJointType[c] != 1 || state >= Code(EContactState::NormalSpringOnly))
        return d0;
    if (state == Code(EContactState::New) && along - d0 <= kUnlistedOverlapShare * R)
        return along;
    return std::min(d0, along);
}

// A joint contact that slid pressed through the last step and whose disks no longer stand across
// the joint from each other where this step starts (its partner slid past the end of its face) is
// open, but its friction f·Fn, Fn the force its spring holds where the step starts, acts through
// the step as that of a pair the passes open as it slides off (OpenStretchedJointPair): the
// partner that takes its load over in the passes takes no friction in the step, and without it a
// block of mixed disk sizes near its limit slid steps without friction, its lead growing with its
// speed and the step (13 % at 60° and 2 ms). Its friction is kept in m_ContactPassFriction, and it
// locks and slides in the passes as a closed pair's does (HoldFrictionOfOpenedJointContact).
void KeepFrictionOfJointPairSlidOff(CKernelArrays& s, int32_t i, int32_t k, int32_t c, int32_t p, int32_t q,
                                    const CContactGeometry& g);

// The tangential terms a joint contact holds through an opening or closing in the passes: the
// friction load of one the passes opened (OpenStretchedJointContact), or the shear spring it locked
// on (HoldFrictionOfOpenedJointContact), stays; other contacts hold none.
uint8_t TermsKeptThroughPasses(const CKernelArrays& s, int32_t c, uint8_t entry);

// A joint contact the assembly closed whose trial solution ends with its faces apart beyond what
// it holds in tension (any tension without cohesion, or above its cohesion) opens for the rest of
// the step: its normal spring and start force are taken out, so that it does not pull the disks
// across the joint together as no joint does. Where a block slides on to its next partner across a
// joint, the partners it leaves held it down that way while the new one carried its weight and
// their pull: the normal forces the step ended with, and with them the next step's friction, were
// neither the block's weight nor where it rests, and drag grew with the step. Its friction, the
// friction coefficient times the force it carried at the start of the step, acts through the step
// and locks and slides as a closed contact's (HoldFrictionOfOpenedJointContact). A locked contact
// keeps its springs: what holds a block at rest stays. The later passes close it again where its
// faces come to press. Taking a spring out gives up what it held: no energy is made. True when it
// opened. For contact c across a joint (joint type 1); OpenStretchedJointContact below tells the
// others.
bool OpenStretchedJointPair(CKernelArrays& s, int32_t i, int32_t c);

// The friction a joint contact kept when the passes opened it (and which it keeps while they close
// it again) holds the disks as a sliding contact's does: once the trial solution slips them along it,
// or not at all, it would drive them, and the contact locks on a shear spring from no shear
// displacement in its place; a locked one whose spring cannot hold the trial shear displacement
// within its friction (f times the force it started the step with) slides again with its friction
// against the slip. The contact stays open (or closed in the passes) along its normal. Its spring
// holds only what the step's motion stores in it, given up at the update: no energy is made. True
// when it changed the contact's terms.
bool HoldFrictionOfOpenedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level);

// A joint contact the assembly closed in this step (state 5: found with its faces on each other, as
// a block resting on its joint is when the run starts, or held in tension by its cohesion) started
// the step carrying nothing, so the friction of the force it started with is none: a block resting
// on its joint would slide its first step without friction and stay ahead by the velocity
// f·g·cos α·Δt its friction takes in a step, at long steps near the limit (where the drive is a
// small difference) a large share of it. Once a trial solution presses its faces (normal force
// Fn = kn·gap, gap < 0) and slips them, it takes its friction f·Fn against the slip. The first
// trial, without friction, shares the load among the pairs as a block without friction would; the
// friction it then takes pitches the block onto its front pairs and off its rear ones. So the next
// trial's force gives its friction once more, up or down (by more than kPassFrictionChange): kept
// at the first trial's, rear pairs hold friction beyond f·|Fn| and lock a specimen's halves between
// closing plates; followed down only, a block carries the least force each pair had in any trial,
// 15 to 20 % less friction than its weight asks, and at long steps near the limit slides ahead of
// its friction by a quarter of a step's. Later trials it follows down only, so that the passes
// end: raised in every pass, friction and the force on the faces drove each other from pass to
// pass (a jointed specimen's first steps at 1e-5 s took 17 passes, left contacts unsettled and
// made energy). Its friction holds through the passes as a sliding contact's does: it locks on a
// shear spring from no shear displacement where a later trial slips the disks along it or not at
// all, and slides again where that spring cannot hold within f·|Fn|
// (HoldFrictionOfOpenedJointContact). A contact the passes closed from a gap keeps the step
// without friction: the partner it takes over from keeps its friction through the step.
// Friction only resists the slip and the spring holds only what the step's motion stores in it:
// no energy is made. True when it changed the contact's terms.
bool StartFrictionOfClosedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level);

// A closed joint contact acts along the joint normal of its disks (JointNormalOfDisks), which
// turns as far as both its faces turn with the disks (MoveDisksKernel); its terms give that turn no
// torque. So that the turn alone neither stores nor releases energy in the spring, its reference
// distance follows the turn: the stretch the next step starts from, on the turned normal at the
// new centres, is the one this step's terms worked on, n·(xk − xi) − d0 on the step's normal n.
void FollowTurnedJointNormal(CKernelArrays& s, int32_t i, int32_t j, int32_t c, double nx, double ny);

} // namespace DiskDDASolver
