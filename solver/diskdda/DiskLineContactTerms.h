// Disk-line contact terms: every step each disk with line contacts adds the springs and forces
// of its acting fixed-line and movable-line contacts to its own equation terms (the symmetric
// block Kuu Kuv Kur Kvv Kvr Krr over the increments u, v (m) and r (rad), and the loads Fu, Fv (N)
// and Fr (N·m)); after each solve of the open-close iteration, fixed-line and movable-line
// contacts that the trial displacements close get their normal stiffness and closing load through
// the line-contact entries.
//
// Acting contacts of one disk: of two with the same normal only the one with the larger overlap
// acts (an interior contact beats an end-point contact at equal overlap), and an end-point contact
// on or behind the line of an acting interior contact is ignored, so a disk pressing on the joint
// of two segments is pushed once.
#pragma once

#include "CSolverArrays.h"
#include "LineContactRecords.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace DiskDDASolver
{

struct CLineContactTerms
{
    double UU = 0, UV = 0, UR = 0, VV = 0, VR = 0, RR = 0;
    double LoadU = 0, LoadV = 0, LoadR = 0;
};

// The state of the disk at the start of the step: centre, radius, velocity, angular velocity, and
// its inertia terms over the step's translation and turn (2m/Δt² N/m, 2J/Δt² N·m/rad; infinite
// where unknown), which bound the velocity reduction index's raise of its contacts' springs (a
// line does not move with the disk: the disk's own terms are the pair's).
struct CDiskMotionState
{
    double X = 0, Y = 0, Radius = 0;
    double VelocityX = 0, VelocityY = 0, AngularVelocity = 0;
    double TranslationInertia = INFINITY, RotationInertia = INFINITY;
};

// Geometry of a fixed-line contact for the disk centre: normal, contact point, overlap
// (Rc − distance to the segment or its nearest end) and OnSegment. A line no longer than kZeroLength
// gives no overlap.
void UpdateFixedContactGeometry(CDiskFixedLineContact& c, const CSolverLine& line, double x, double y);

// Adds one acting fixed-line contact: a contact not yet acting (state −1 or 0) becomes 5; the
// normal spring with rate factor, the stuck shear spring (state 2), the sliding friction (3), the
// start of sliding (4 → 3, no friction in this step) and the rolling terms (states 2 to 4).
void ComputeDiskLineContactSubmatrix(CDiskFixedLineContact& c, const CDiskMotionState& disk, CLineContactTerms& terms);

// Every disk of DisksWithLineContacts in parallel: fixed-line then movable-line contacts into the
// disk's nine equation arrays (a movable-line gap record adds nothing and gets state 0).
void AssembleDiskLineContacts(CSolverArrays& a, CLineContactState& state);

// The energy (J) the disk-line contact springs hold as the records stand between two steps, with the
// disks (and the movable lines) where the last step left them: for each record the next assembly
// makes act (its disk overlaps the line, of records with one normal the deepest, as the assembly
// picks them), ½·kn·δ² of its overlap δ = Rc − distance (m); a fixed-line record that is locked
// (state 2) adds ½·ks·s² of its shear displacement s (m), and one with a rolling spring (states 2
// to 4, mode 2) ½·kr·θ² of its rolling rotation θ (rad). A movable-line record holds no shear
// displacement, and a loading line (one that spreads a load) no spring. Reads the records only.
double LineContactSpringEnergy(const CSolverArrays& a, const CLineContactState& state);

// The work (J) the movable lines did on the disks in the (sub-)step just solved, from its solution
// (the disks' increments DiskDisplacementIncrement*, DiskRotationIncrement) with the disks where the
// (sub-)step started and the records as its open-close passes left them: each acting record's
// terms in the step's system, the force the line exerts through them on the disk at the solution —
// the normal spring (with the closing load of a contact closed from its gap), the friction of a
// sliding contact, the shear spring of a locked one — times the line's motion at the contact point
// in the step; a loading line's load times its disk's displacement. The raise of the springs'
// stiffness by their rate acts on the disk's own motion and only takes energy out. The step's
// velocity update turns the work of the solution's forces over the disks' motion into kinetic
// energy, so this is what the lines gave the disks and their springs. Summed in disk order; reads
// only.
double MovableLineStepWork(const CSolverArrays& a, const CLineContactState& state);

// The terms one open-close pass adds to the block and loads of each entry's disk.
struct CLineContactEntryTerms
{
    std::span<double> UU, UV, UR, VV, VR, RR, LoadU, LoadV, LoadR;
};

// The trial solution of each entry's disk: displacement (m) and rotation (rad) in the step.
struct CLineContactTrial
{
    std::span<const double> X, Y, R;
};

// One entry per disk of lineContactDisk: every term to 0.
void ClearLineContactTerms(const CLineContactEntryTerms& terms);
void ClearLineContactTerms(std::span<double> stiffnessUU, std::span<double> stiffnessUV, std::span<double> stiffnessVV,
                           std::span<double> loadU, std::span<double> loadV);

// After a solve, per entry: closes the open fixed-line contacts and the movable-line gap records
// (not of a loading line) that the trial solution brings within the contact radius, as below (a
// movable line stands where the step ends it, so its closing load holds the line's displacement in
// the step), opens again those closed from a gap by an earlier pass that no longer reach the line,
// and checks the acting ones that carry friction: a sliding contact whose trial slip runs along its
// friction force (or is zero) turns locked (state 2, the shear spring from zero, the friction load
// taken out); a locked one whose trial shear force ks·|s + slip| exceeds μ·|fn| turns sliding
// (state 3), its friction against the trial slip; a contact whose sliding starts in this step gets
// its friction unless it locks. A movable-line contact is checked alike, its slip measured against
// the line's own motion in the step (ks = 0.4·kn, no shear displacement from earlier steps; one at
// rest against the line at the start of the step locks first). A contact changes at most six times
// in a step, after which it only locks; with onlyLock (the step's later passes, PassesOnlyLock)
// every contact is held as one at that cap. Each change goes into the entry's terms; returns true when
// any did.
bool CloseOpenLineContacts(const CSolverArrays& a, CLineContactState& state,
                           std::span<const std::int32_t> lineContactDisk, const CLineContactTrial& trial,
                           const CLineContactEntryTerms& terms, bool onlyLock = false);

// Closes the open fixed-line contacts (and movable-line gap records) that the trial displacements
// (u, v) of the entries bring within the contact radius: each acting one becomes 5 and adds
// kn·n nᵀ to its entry's terms and the closing load kn·δ0·n (δ0 < 0, the overlap at the start of
// the step, i.e. minus the gap) to its entry's loads, so the spring acts from the moment the gap
// closes and not from the start of the step. Returns true when any contact closed.
bool CloseOpenLineContacts(const CSolverArrays& a, CLineContactState& state,
                           std::span<const std::int32_t> lineContactDisk, std::span<const double> displacementX,
                           std::span<const double> displacementY, std::span<double> stiffnessUU,
                           std::span<double> stiffnessUV, std::span<double> stiffnessVV, std::span<double> loadU,
                           std::span<double> loadV);

} // namespace DiskDDASolver
