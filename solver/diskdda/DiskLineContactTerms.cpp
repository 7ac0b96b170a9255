// Disk-line contact terms and the host side of the open-close iteration.
#include "DiskLineContactTerms.h"

#include "ContactTerms.h"
#include "KernelTolerances.h"
#include "RollingCheck.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DiskDDASolver
{
namespace
{

// Of two candidates with the same normal the one with less overlap is dropped (at equal overlap
// an end-point contact before an interior one); then an end-point candidate lying on or behind
// the line of an interior candidate is dropped. drop(record) is called for each dropped record.
template <class Record, class Drop> void ResolveDuplicates(std::vector<Record>& list, Drop&& drop)
{
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Record& first = list[i];
        if (!first.Candidate)
            continue;
        for (std::size_t j = i + 1; j < n && first.Candidate; ++j)
        {
            Record& second = list[j];
            if (!second.Candidate ||
                !(std::abs(second.NormalX - first.NormalX) + std::abs(second.NormalY - first.NormalY) <
                  kSameContactNormal))
                continue;
            bool dropSecond;
            if (std::abs(second.Overlap - first.Overlap) >= kSameOverlap)
                dropSecond = second.Overlap < first.Overlap;
            else
                dropSecond = !second.OnSegment;
            drop(dropSecond ? second : first);
        }
    }
    for (Record& end : list)
    {
        if (!end.Candidate || end.OnSegment)
            continue;
        for (const Record& interior : list)
        {
            if (!interior.Candidate || !interior.OnSegment)
                continue;
            if ((end.ContactX - interior.ContactX) * interior.NormalX +
                    (end.ContactY - interior.ContactY) * interior.NormalY <
                kHiddenEndDistance)
            {
                drop(end);
                break;
            }
        }
    }
}

// Calls fn on the candidates, interior contacts first, then end-point contacts, each in list order.
template <class Record, class Fn> void ForEachActing(std::vector<Record>& list, Fn&& fn)
{
    for (Record& c : list)
        if (c.Candidate && c.OnSegment)
            fn(c);
    for (Record& c : list)
        if (c.Candidate && !c.OnSegment)
            fn(c);
}

double RateFactor(double damping, double speed, double exponent)
{
    return 1.0 + damping * std::pow(std::abs(speed), exponent);
}

// The disk's inertia term along the tangent at a contact point of lever (rx, ry): its mass and its
// turn about the point, 1/a = 1/M + r²/J.
double TangentInertia(const CDiskMotionState& disk, double rx, double ry)
{
    const double compliance = 1.0 / disk.TranslationInertia + (rx * rx + ry * ry) / disk.RotationInertia;
    return compliance > 0.0 ? 1.0 / compliance : INFINITY;
}

// The disk's state at the start of the step, with its inertia terms over the step's length.
CDiskMotionState MotionStateOf(const CSolverArrays& a, std::int32_t d)
{
    CDiskMotionState m{a.DiskX[d], a.DiskY[d], a.DiskRadius[d], a.DiskVelocityX[d], a.DiskVelocityY[d],
                       a.DiskAngularVelocity[d]};
    const double dt = a.TimeStepCopy;
    const auto i = static_cast<std::size_t>(d);
    if (dt > 0.0 && i < a.DiskMassTerm.size() && i < a.DiskInertiaTerm.size())
    {
        m.TranslationInertia = a.DiskMassTerm[i] / dt;
        m.RotationInertia = a.DiskInertiaTerm[i] / dt;
    }
    return m;
}

// CDiskFixedLineContact::TangentTerms.
constexpr std::uint8_t kTangentNone = 0, kTangentFriction = 1, kTangentShearSpring = 2, kTangentFrictionPending = 3;
constexpr std::uint8_t kTangentMask = 3, kClosedInPasses = 4, kTangentChangeStep = 8, kMaxTangentChanges = 6;

// Change of one entry disk's block (UU UV UR VV VR RR) and loads (U V R).
struct CTangentChange
{
    double K[6] = {};
    double F[3] = {};
};

// Geometry of a contact's tangential terms on its disk: unit normal from the line to the centre,
// lever r from the centre to the contact point, shear stiffness and its rate factor.
struct CShearFrame
{
    double Nx, Ny, Rx, Ry, Ks, KsRate;
};

// The shear spring ks·(h + slip) of a stuck contact, as the assembly adds it, times sign (+1 to add,
// -1 to take out): stiffness over (u, v, θ) of the contact point along t = (−ny, nx), and the load
// of the stored shear displacement h (m) on the disk, −ks·h along t with its moment |r|·ks·h.
void AddShearSpring(CTangentChange& d, const CShearFrame& f, double h, double sign)
{
    const double nx = f.Nx, ny = f.Ny, rx = f.Rx, ry = f.Ry;
    const double k = sign * f.KsRate;
    const double fs = sign * f.Ks * h;
    d.K[0] += k * ny * ny, d.K[1] -= k * nx * ny, d.K[2] += -k * ry;
    d.K[3] += k * nx * nx, d.K[4] += k * rx, d.K[5] += k * (rx * rx + ry * ry);
    d.F[0] += ny * fs, d.F[1] -= nx * fs, d.F[2] += std::sqrt(rx * rx + ry * ry) * fs;
}

// A friction force of the given size (N) on the disk along (sx, sy), with its moment, times sign.
void AddFriction(CTangentChange& d, const CShearFrame& f, double size, double sx, double sy, double sign)
{
    const double friction = sign * size;
    d.F[0] += friction * sx;
    d.F[1] += friction * sy;
    d.F[2] += (f.Rx * sy - f.Ry * sx) * friction;
}

CShearFrame ShearFrameOf(const CDiskFixedLineContact& c, const CDiskMotionState& disk)
{
    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double omega = disk.AngularVelocity;
    const double vt = (disk.VelocityY + omega * rx) * c.NormalX - (disk.VelocityX - omega * ry) * c.NormalY;
    return {c.NormalX,
            c.NormalY,
            rx,
            ry,
            c.ShearStiffness,
            RaisedStiffness(c.ShearStiffness, RateFactor(c.Damping, vt, 0.125), TangentInertia(disk, rx, ry))};
}

// A movable-line contact carries the fixed-line contact's shear stiffness ratio, ks = 0.4·kn, with
// the rate factor of its motion against the line at the start of the step.
constexpr double kShearToNormalStiffness = 0.4;

CShearFrame ShearFrameOf(const CDiskMovableLineContact& c, const CDiskMotionState& disk)
{
    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double omega = disk.AngularVelocity;
    const double wx = disk.VelocityX - omega * ry - c.LineVelocityX;
    const double wy = disk.VelocityY + omega * rx - c.LineVelocityY;
    const double ks = kShearToNormalStiffness * c.NormalStiffness;
    const double rate = RateFactor(c.Damping, wy * c.NormalX - wx * c.NormalY, 0.125);
    return {c.NormalX, c.NormalY, rx, ry, ks, RaisedStiffness(ks, rate, TangentInertia(disk, rx, ry))};
}

// The friction direction on the disk against a slip along t = (−ny, nx).
void AgainstSlip(double slip, double nx, double ny, double& sx, double& sy)
{
    if (slip > 0)
        sx = ny, sy = -nx;
    else
        sx = -ny, sy = nx;
}

// The sliding/locked check of one acting contact against the trial motion (a, b) of its contact
// point against the line in the step (m) and its trial slip along t = (−ny, nx); h is the shear
// displacement a locked contact holds from before the step, limit the friction limit μ·|fn| (N).
// A sliding contact whose trial motion runs along its friction force (or has no slip) locks, the
// shear spring from zero; a locked one whose trial shear force ks·|h + slip| exceeds the limit
// slides against the slip (above the static grade); one whose sliding starts in this step gets its
// friction against the slip unless it locks. After six changes a contact only locks. Returns the
// next tangential terms (kTangentNone: no change); the change of the disk's terms goes to d, the
// new state and slide direction to the caller's references.
std::uint8_t CheckSliding(std::uint8_t held, std::uint8_t changes, const CShearFrame& f, double a, double b, double h,
                          double limit, std::int32_t& state, double& sx, double& sy, int grade, CTangentChange& d)
{
    const double slip = b * f.Nx - a * f.Ny;
    if (held == kTangentShearSpring)
    {
        if (grade == 0 || changes >= kMaxTangentChanges || !(f.Ks * std::abs(h + slip) > limit))
            return kTangentNone;
        AddShearSpring(d, f, h, -1.0);
        AgainstSlip(h + slip, f.Nx, f.Ny, sx, sy);
        AddFriction(d, f, limit, sx, sy, 1.0);
        state = 3;
        return kTangentFriction;
    }
    // The friction acts on the disk along (sx, sy): a trial motion along it (or no slip) means the
    // friction would drive the disk, so the contact sticks. A contact without a direction (one at
    // rest against its line at the start of the step) sticks first.
    if (!(a * sx + b * sy < 0) || slip == 0)
    {
        if (held == kTangentFriction)
            AddFriction(d, f, limit, sx, sy, -1.0);
        AddShearSpring(d, f, 0.0, 1.0);
        state = 2;
        return kTangentShearSpring;
    }
    if (held != kTangentFrictionPending)
        return kTangentNone;
    AddFriction(d, f, limit, sx, sy, 1.0);
    return kTangentFriction;
}

std::uint8_t CountedChange(std::uint8_t next, std::uint8_t pass)
{
    const int changes = pass / kTangentChangeStep;
    return static_cast<std::uint8_t>(next + kTangentChangeStep * std::min(changes + 1, 31));
}

// The check of an acting fixed-line contact against the trial solution (u, v, θ) of its disk.
bool CheckLineContactSliding(CDiskFixedLineContact& c, const CDiskMotionState& disk, double u, double v, double theta,
                             int grade, std::uint8_t changes, CTangentChange& d)
{
    const std::uint8_t held = c.TangentTerms & kTangentMask;
    if (held == kTangentNone || (c.ContactState != 2 && c.ContactState != 3))
        return false;
    const CShearFrame f = ShearFrameOf(c, disk);
    const double a = u - f.Ry * theta, b = v + f.Rx * theta;
    const double limit = std::max(0.0, c.FrictionCoefficient * c.Overlap * c.NormalStiffness);
    const std::uint8_t next = CheckSliding(held, changes, f, a, b, c.ShearDisplacement,
                                           limit, c.ContactState, c.SlideDirectionX, c.SlideDirectionY, grade, d);
    if (next == kTangentNone)
        return false;
    c.ShearDisplacement = 0;
    c.TangentTerms = CountedChange(next, c.TangentTerms);
    return true;
}

// The matrix stiffness kr' (N·m/rad) of a fixed-line contact's rolling spring: its kr raised by the
// rate factor of the disk's angular velocity at the start of the step, the raise at most the disk's
// inertia term over its turn.
double RollingSpringStiffness(const CDiskFixedLineContact& c, const CDiskMotionState& disk)
{
    return RaisedStiffness(c.RollingStiffness,
                  1.0 + c.Damping * std::pow(std::abs(disk.AngularVelocity), 0.08333) * std::sqrt(disk.Radius),
                  disk.RotationInertia);
}

// The rolling resistance of an acting fixed-line contact against the trial rotation θ of its disk,
// like the sliding check (CheckRollingAgainstTrial, the relative rotation being the disk's own): a
// rolling spring that cannot hold the trial rotation gives, a friction moment that θ does not run
// against locks back to a spring from zero. Above the change cap a contact only locks.
bool CheckLineContactRolling(CDiskFixedLineContact& c, const CDiskMotionState& disk, double theta, int grade,
                             bool onlyLock, CTangentChange& d)
{
    const std::uint8_t held = c.TangentTerms & kTangentMask;
    if (held == kTangentNone || c.RollingMode == 0 || (c.ContactState != 2 && c.ContactState != 3))
        return false;
    const int changes = c.TangentTerms / kTangentChangeStep;
    const double moment = c.RollingResistance * std::max(0.0, -c.NormalForce);
    const CRollingChange r = CheckRollingAgainstTrial(c.RollingMode, c.RelativeRotation, theta, c.RollingStiffness,
                                                      moment, grade != 0 && changes < kMaxTangentChanges && !onlyLock);
    if (!r.Changed)
        return false;
    d.K[5] += r.Stiffness * RollingSpringStiffness(c, disk);
    d.F[2] += r.Moment;
    c.RelativeRotation = r.Rotation;
    c.RollingMode = r.Mode;
    c.TangentTerms = static_cast<std::uint8_t>((c.TangentTerms & (kTangentChangeStep - 1)) +
                                               kTangentChangeStep * std::min(changes + 1, 31));
    return true;
}

// Displacement in this step of the point (x, y) of a movable line's segment, interpolated between
// its ends' moves (exact for the rigid moves and the end-point moves of every mode).
void LineStepMotionAt(const CSolverMovableLine& line, double x, double y, double& mx, double& my)
{
    const double length2 = line.DX * line.DX + line.DY * line.DY;
    const double s =
        length2 > 0 ? std::clamp(((x - line.X1) * line.DX + (y - line.Y1) * line.DY) / length2, 0.0, 1.0) : 0.0;
    mx = (1 - s) * line.StepMotionX1 + s * line.StepMotionX2;
    my = (1 - s) * line.StepMotionY1 + s * line.StepMotionY2;
}

// The same check of an acting movable-line contact, its slip measured against the line's own
// motion in the step. A movable-line contact holds no shear displacement from earlier steps.
bool CheckMovableContactSliding(CDiskMovableLineContact& c, const CSolverMovableLine& line,
                                const CDiskMotionState& disk, double u, double v, double theta, int grade,
                                std::uint8_t changes, CTangentChange& d)
{
    const std::uint8_t held = c.PassTerms & kTangentMask;
    if (held == kTangentNone || (c.ContactState != 2 && c.ContactState != 3))
        return false;
    const CShearFrame f = ShearFrameOf(c, disk);
    double mx = 0, my = 0;
    LineStepMotionAt(line, c.ContactX, c.ContactY, mx, my);
    const double a = u - f.Ry * theta - mx, b = v + f.Rx * theta - my;
    const double limit = std::max(0.0, c.FrictionCoefficient * c.Overlap * c.NormalStiffness);
    // The locked spring acts on the slip against the line: its load holds the line's own motion
    // along t, as a stored shear displacement −t·m would.
    const double held0 = -(my * f.Nx - mx * f.Ny);
    CTangentChange change;
    const std::uint8_t next = CheckSliding(held, changes, f, a, b, 0.0, limit, c.ContactState,
                                           c.SlideDirectionX, c.SlideDirectionY, grade, change);
    if (next == kTangentNone)
        return false;
    // The line's motion enters the spring's load, not its stiffness.
    if (next == kTangentShearSpring)
        AddShearSpring(change, {f.Nx, f.Ny, f.Rx, f.Ry, f.Ks, 0.0}, held0, 1.0);
    if (held == kTangentShearSpring)
        AddShearSpring(change, {f.Nx, f.Ny, f.Rx, f.Ry, f.Ks, 0.0}, held0, -1.0);
    for (int k = 0; k < 6; ++k)
        d.K[k] += change.K[k];
    for (int k = 0; k < 3; ++k)
        d.F[k] += change.F[k];
    c.PassTerms = CountedChange(next, c.PassTerms);
    return true;
}

void AddMovableLineContact(CDiskMovableLineContact& c, const CSolverMovableLine& line, const CDiskMotionState& disk,
                           CLineContactTerms& terms)
{
    const double nx = c.NormalX, ny = c.NormalY;
    if (line.UseModeLoad == 1)
    {
        const double share = line.ContactDiskCount > 0 ? line.Length / line.ContactDiskCount : 0.0;
        terms.LoadU += line.ModeLoadVx * share;
        terms.LoadV += line.ModeLoadVy * share;
        return;
    }
    // A disk apart from the line where it stood at the start of the step does not act from the
    // start. One that touched it acts on its penetration at the end of the step, δ − n·u with the
    // line where its move put it (below 0 when the line drew back past the disk), as a fixed-line
    // contact does in the line's frame.
    if (!(c.Overlap - c.LineApproach > 0))
    {
        c.ContactState = 0;
        return;
    }
    c.ContactState = 1;
    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double wx = disk.VelocityX - disk.AngularVelocity * ry - c.LineVelocityX;
    const double wy = disk.VelocityY + disk.AngularVelocity * rx - c.LineVelocityY;
    const double normalForce = c.Overlap * c.NormalStiffness;
    const double kn = RaisedStiffness(c.NormalStiffness, 1.0 + line.VelocityReductionIndex, disk.TranslationInertia);
    terms.UU += kn * nx * nx;
    terms.UV += kn * nx * ny;
    terms.VV += kn * ny * ny;
    terms.RR += line.AntiRollingCoefficient * disk.Radius * 0.4 * c.NormalStiffness;
    terms.LoadU += normalForce * nx;
    terms.LoadV += normalForce * ny;
    if (!(c.FrictionCoefficient > kFrictionlessLineContact))
        return;
    // Sliding against the motion against the line at the start of the step (none while that motion
    // is below 1 µm/s: the passes lock such a contact first); the passes check it against the trial
    // slip as they check a fixed-line contact.
    c.ContactState = 3;
    const double vt = wy * nx - wx * ny;
    const double friction = c.FrictionCoefficient * std::max(0.0, normalForce);
    c.SlideDirectionX = c.SlideDirectionY = 0;
    c.PassTerms = kTangentFrictionPending;
    if (!(std::abs(vt) > 1e-6))
        return;
    AgainstSlip(vt, nx, ny, c.SlideDirectionX, c.SlideDirectionY);
    c.PassTerms = kTangentFriction;
    const double fx = friction * c.SlideDirectionX, fy = friction * c.SlideDirectionY;
    terms.LoadU += fx;
    terms.LoadV += fy;
    terms.LoadR += rx * fy - ry * fx;
}

void AddTerms(CSolverArrays& a, std::int32_t d, const CLineContactTerms& t)
{
    a.DiskTermUU[d] += t.UU, a.DiskTermUV[d] += t.UV, a.DiskTermUR[d] += t.UR;
    a.DiskTermVV[d] += t.VV, a.DiskTermVR[d] += t.VR, a.DiskTermRR[d] += t.RR;
    a.DiskTermLoadU[d] += t.LoadU, a.DiskTermLoadV[d] += t.LoadV, a.DiskTermLoadR[d] += t.LoadR;
}

// Parameter along the segment of the perpendicular foot of (x, y): 0 at end 1, 1 at end 2.
double SegmentParameter(const CSolverLine& line, double x, double y)
{
    return ((y - line.Y1) * line.NormalX - (x - line.X1) * line.NormalY) / line.Length;
}

// Whether a disk centred at (x, y) lies within the contact radius of the record's segment (or of
// its nearest end beyond the segment).
template <class Record> bool TrialWithinReach(const CSolverLine& line, const Record& c, double x, double y)
{
    if (!(line.Length > kZeroLength) ||
        !(std::abs(line.NormalX * x + line.NormalY * y + line.Offset) < c.ReferenceRadius))
        return false;
    const double t = SegmentParameter(line, x, y);
    if (t < 0 || t > 1)
    {
        const double ex = t < 0 ? line.X1 : line.X2, ey = t < 0 ? line.Y1 : line.Y2;
        if (!(std::hypot(x - ex, y - ey) < c.ReferenceRadius))
            return false;
    }
    return true;
}

// A movable line also reaches a disk whose centre it passed in the step: the centre lies behind
// the line's new place, against the side the record's normal points to.
bool TrialWithinReach(const CSolverLine& line, const CDiskMovableLineContact& c, double x, double y)
{
    if (c.OnSegment && line.Length > kZeroLength && (x - c.ContactX) * c.NormalX + (y - c.ContactY) * c.NormalY < 0)
    {
        const double t = SegmentParameter(line, x, y);
        if (t >= 0 && t <= 1)
            return true;
    }
    return TrialWithinReach<CDiskMovableLineContact>(line, c, x, y);
}

// The line of a record, and whether an open record may close in the passes: a fixed-line record
// that does not overlap its line at the start of the step, a movable-line gap record (never one of
// a loading line, which only spreads its load).
const CSolverLine& LineOf(const CSolverArrays& a, const CDiskFixedLineContact& c)
{
    return a.SolverLines[static_cast<std::size_t>(c.LineIndex)];
}

const CSolverMovableLine& LineOf(const CSolverArrays& a, const CDiskMovableLineContact& c)
{
    return a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)];
}

bool MayClose(const CSolverArrays&, const CDiskFixedLineContact& c) { return c.ContactState == 0 && !(c.Overlap > 0); }

bool MayClose(const CSolverArrays& a, const CDiskMovableLineContact& c)
{
    return c.ContactState == 0 && c.Gap && LineOf(a, c).UseModeLoad != 1;
}

std::uint8_t& PassTermsOf(CDiskFixedLineContact& c) { return c.TangentTerms; }

std::uint8_t& PassTermsOf(CDiskMovableLineContact& c) { return c.PassTerms; }

// A candidate of the passes left out for another: a fixed-line record keeps −1 (the next assembly
// decides it again); a movable-line gap record goes back to 0, so that the next collection prunes
// it unless the next detection finds it again.
void DropPassCandidate(CDiskFixedLineContact& c) { c.Candidate = false; }

void DropPassCandidate(CDiskMovableLineContact& c)
{
    c.Candidate = false;
    c.ContactState = 0;
    c.LeftOut = true;
}

// The closing load kn·δ0·n of a contact closed from its gap, times sign: δ0 is the overlap at the
// start of the step (≤ 0, minus the gap), for a movable line against the line where this step's
// move put it, so that δ0 also holds the line's own displacement in the step (δ0 > 0 when the line
// moves into the disk). With it the spring starts to push only once the gap the contact had at the
// start of the step is closed, as a closing disk-disk contact does.
template <class Record>
void AddClosingLoad(const Record& c, const CLineContactEntryTerms& terms, std::size_t entry, double sign)
{
    const double kn = sign * c.NormalStiffness;
    terms.LoadU[entry] += kn * c.Overlap * c.NormalX;
    terms.LoadV[entry] += kn * c.Overlap * c.NormalY;
}

// The normal spring kn·n nᵀ of a contact closed from its gap and its closing load, times sign.
template <class Record>
void AddClosingSpring(const Record& c, const CLineContactEntryTerms& terms, std::size_t entry, double sign)
{
    const double kn = sign * c.NormalStiffness;
    terms.UU[entry] += kn * c.NormalX * c.NormalX;
    terms.UV[entry] += kn * c.NormalX * c.NormalY;
    terms.VV[entry] += kn * c.NormalY * c.NormalY;
    AddClosingLoad(c, terms, entry, sign);
}

// A contact closed from a gap by an earlier pass whose disk, at the trial centre (x, y), no longer
// reaches the line would pull the disk to the line (energy kn·(g − w)·w for a closing w short of
// the gap g): it opens again, its spring and gap load taken out. At its change cap (closed it ends
// short of the line, open it ends in it) it keeps its spring and loses the closing load of its gap
// instead, once: the spring then only pushes, from where the disk stood at the start of the step,
// and its work −kn·(n·u)² on the disk's motion u is never positive; with onlyLock, at its first stretch.
// True when any changed.
template <class Record>
bool ReopenShortContacts(const CSolverArrays& a, std::vector<Record>& list, double x, double y,
                         const CLineContactEntryTerms& terms, std::size_t entry, bool onlyLock)
{
    bool any = false;
    for (Record& c : list)
    {
        std::uint8_t& pass = PassTermsOf(c);
        const std::uint8_t changes = pass / kTangentChangeStep;
        if (c.ContactState != 5 || !(pass & kClosedInPasses) || TrialWithinReach(LineOf(a, c), c, x, y))
            continue;
        if (changes >= kMaxTangentChanges || onlyLock)
        {
            if (!(c.Overlap < 0))
                continue;
            any = true;
            pass = static_cast<std::uint8_t>((pass & kTangentMask) +
                                             kTangentChangeStep * std::max<int>(changes, kMaxTangentChanges));
            AddClosingLoad(c, terms, entry, -1.0);
            continue;
        }
        any = true;
        c.ContactState = 0;
        pass = static_cast<std::uint8_t>(kTangentChangeStep * (changes + 1));
        AddClosingSpring(c, terms, entry, -1.0);
    }
    return any;
}

// Closes the open records of one disk whose line the trial centre (x, y) reaches: of those with
// one normal the one reaching deepest, end-point records on or behind an interior one's line left
// out (as in the assembly); each becomes 5 with its spring and closing load. True when any closed.
template <class Record>
bool CloseReachedContacts(const CSolverArrays& a, std::vector<Record>& list, double x, double y,
                          const CLineContactEntryTerms& terms, std::size_t entry)
{
    bool any = false;
    for (Record& c : list)
    {
        c.Candidate = false;
        if (!MayClose(a, c) || !TrialWithinReach(LineOf(a, c), c, x, y))
            continue;
        c.Candidate = true;
        c.ContactState = -1;
        any = true;
    }
    if (!any)
        return false;
    ResolveDuplicates(list, [](Record& c) { DropPassCandidate(c); });
    ForEachActing(list, [&](Record& c) {
        c.Candidate = false;
        c.ContactState = 5;
        std::uint8_t& pass = PassTermsOf(c);
        pass = static_cast<std::uint8_t>((pass & ~kTangentMask) | kClosedInPasses);
        AddClosingSpring(c, terms, entry, 1.0);
    });
    return true;
}

} // namespace

void UpdateFixedContactGeometry(CDiskFixedLineContact& c, const CSolverLine& line, double x, double y)
{
    if (!(line.Length > kZeroLength))
    {
        c.Overlap = 0;
        return;
    }
    const double t = SegmentParameter(line, x, y);
    if (t >= 0 && t <= 1)
    {
        const bool behind = (x - line.X1) * line.NormalX + (y - line.Y1) * line.NormalY <= 0;
        c.NormalX = behind ? -line.NormalX : line.NormalX;
        c.NormalY = behind ? -line.NormalY : line.NormalY;
        c.ContactX = line.X1 + t * line.DX;
        c.ContactY = line.Y1 + t * line.DY;
        c.Overlap = c.ReferenceRadius - std::abs(line.NormalX * x + line.NormalY * y + line.Offset);
        c.OnSegment = true;
        return;
    }
    const double ex = t < 0 ? line.X1 : line.X2, ey = t < 0 ? line.Y1 : line.Y2;
    const double dx = x - ex, dy = y - ey;
    const double dist = std::sqrt(dx * dx + dy * dy);
    c.Overlap = c.ReferenceRadius - dist;
    c.ContactX = ex, c.ContactY = ey;
    if (dist > kDirectionlessDistance)
        c.NormalX = dx / dist, c.NormalY = dy / dist;
    else
        c.NormalX = 0, c.NormalY = 1.0;
    c.OnSegment = false;
}

void ComputeDiskLineContactSubmatrix(CDiskFixedLineContact& c, const CDiskMotionState& disk, CLineContactTerms& terms)
{
    if (c.ContactState < 1)
        c.ContactState = 5;
    const double nx = c.NormalX, ny = c.NormalY;
    const double kn = c.NormalStiffness, ks = c.ShearStiffness;
    const double overlapForce = c.Overlap * kn;
    c.NormalForce = -overlapForce;
    const double knRate = RaisedStiffness(kn, RateFactor(c.Damping, disk.VelocityX * nx + disk.VelocityY * ny, 0.125),
                                          disk.TranslationInertia);
    terms.UU += knRate * nx * nx;
    terms.UV += knRate * nx * ny;
    terms.VV += knRate * ny * ny;
    terms.LoadU += overlapForce * nx;
    terms.LoadV += overlapForce * ny;

    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double omega = disk.AngularVelocity;
    c.TangentTerms = kTangentNone;
    switch (c.ContactState)
    {
    case 2: {
        c.TangentTerms = kTangentShearSpring;
        const double vt = (disk.VelocityY + omega * rx) * nx - (disk.VelocityX - omega * ry) * ny;
        const double ksRate = RaisedStiffness(ks, RateFactor(c.Damping, vt, 0.125), TangentInertia(disk, rx, ry));
        terms.UU += ksRate * ny * ny;
        terms.UV -= ksRate * nx * ny;
        terms.VV += ksRate * nx * nx;
        terms.UR += -ksRate * ry;
        terms.VR += ksRate * rx;
        terms.RR += ksRate * (rx * rx + ry * ry);
        const double fs = ks * c.ShearDisplacement;
        terms.LoadU += ny * fs;
        terms.LoadV -= nx * fs;
        terms.LoadR += std::sqrt(rx * rx + ry * ry) * fs;
        break;
    }
    case 3: {
        // Keep the sense of the stored friction direction against the current normal.
        if (nx * c.SlideDirectionY - ny * c.SlideDirectionX > 0)
            c.SlideDirectionX = -ny, c.SlideDirectionY = nx;
        else
            c.SlideDirectionX = ny, c.SlideDirectionY = -nx;
        c.TangentTerms = kTangentFriction;
        const double friction = c.FrictionCoefficient * overlapForce;
        terms.LoadU += friction * c.SlideDirectionX;
        terms.LoadV += friction * c.SlideDirectionY;
        terms.LoadR += (rx * c.SlideDirectionY - ry * c.SlideDirectionX) * friction;
        break;
    }
    case 4:
        if (c.ShearDisplacement > 0)
            c.SlideDirectionX = ny, c.SlideDirectionY = -nx;
        else
            c.SlideDirectionX = -ny, c.SlideDirectionY = nx;
        c.ShearDisplacement = 0;
        c.ContactState = 3;
        c.TangentTerms = kTangentFrictionPending;
        break;
    default: return; // 1 and 5: the normal spring only
    }
    if (c.RollingMode == 2)
    {
        terms.RR += RollingSpringStiffness(c, disk);
        terms.LoadR -= c.RollingStiffness * c.RelativeRotation;
    }
    else if (c.RollingMode == 1)
        terms.LoadR +=
            c.RelativeRotation >= 0 ? c.NormalForce * c.RollingResistance : -c.NormalForce * c.RollingResistance;
}

void AssembleDiskLineContacts(CSolverArrays& a, CLineContactState& state)
{
    const std::int64_t listed = static_cast<std::int64_t>(a.DisksWithLineContacts.size());
#pragma omp parallel for schedule(dynamic, 16) if (listed > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < listed; ++e)
    {
        const std::int32_t d = a.DisksWithLineContacts[static_cast<std::size_t>(e)];
        const CDiskMotionState disk = MotionStateOf(a, d);
        CLineContactTerms terms;
        std::vector<CDiskFixedLineContact>& fixed = state.FixedContacts[static_cast<std::size_t>(d)];
        for (CDiskFixedLineContact& c : fixed)
        {
            c.TangentTerms = kTangentNone;
            UpdateFixedContactGeometry(c, a.SolverLines[static_cast<std::size_t>(c.LineIndex)], disk.X, disk.Y);
            c.Candidate = c.Overlap > 0;
            if (!c.Candidate)
                c.ContactState = 0;
        }
        const auto dropFixed = [](CDiskFixedLineContact& c) {
            c.Candidate = false;
            c.ContactState = 0;
        };
        ResolveDuplicates(fixed, dropFixed);
        ForEachActing(fixed, [&](CDiskFixedLineContact& c) { ComputeDiskLineContactSubmatrix(c, disk, terms); });

        std::vector<CDiskMovableLineContact>& movable = state.MovableContacts[static_cast<std::size_t>(d)];
        for (CDiskMovableLineContact& c : movable)
        {
            c.PassTerms = kTangentNone;
            c.LeftOut = false;
            // A gap record waits for the open-close passes.
            c.Candidate = !c.Gap;
            if (c.Gap)
                c.ContactState = 0;
        }
        ResolveDuplicates(movable, [](CDiskMovableLineContact& c) {
            c.Candidate = false;
            c.ContactState = 0;
            c.LeftOut = true;
        });
        ForEachActing(movable, [&](CDiskMovableLineContact& c) {
            AddMovableLineContact(c, a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)], disk, terms);
        });
        AddTerms(a, d, terms);
    }
}

void ClearLineContactTerms(const CLineContactEntryTerms& t)
{
    for (std::span<double> terms : {t.UU, t.UV, t.UR, t.VV, t.VR, t.RR, t.LoadU, t.LoadV, t.LoadR})
        for (double& v : terms)
            v = 0;
}

void ClearLineContactTerms(std::span<double> stiffnessUU, std::span<double> stiffnessUV, std::span<double> stiffnessVV,
                           std::span<double> loadU, std::span<double> loadV)
{
    for (std::span<double> terms : {stiffnessUU, stiffnessUV, stiffnessVV, loadU, loadV})
        for (double& v : terms)
            v = 0;
}

bool CloseOpenLineContacts(const CSolverArrays& a, CLineContactState& state,
                           std::span<const std::int32_t> lineContactDisk, const CLineContactTrial& trial,
                           const CLineContactEntryTerms& terms, bool onlyLock)
{
    int changed = 0;
    const std::int64_t entries = static_cast<std::int64_t>(lineContactDisk.size());
    // Without the rotation terms (a caller that only closes contacts) the sliding check is left out.
    const bool checkSliding = terms.RR.size() >= lineContactDisk.size();
    const int grade = a.DynamicGradeCopy;
    // Held at their change cap, contacts only lock.
    const auto changesOf = [onlyLock](std::uint8_t pass) {
        return onlyLock ? kMaxTangentChanges : static_cast<std::uint8_t>(pass / kTangentChangeStep);
    };
#pragma omp parallel for schedule(dynamic, 16) reduction(| : changed) if (entries > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < entries; ++e)
    {
        const std::size_t entry = static_cast<std::size_t>(e);
        const std::int32_t d = lineContactDisk[entry];
        const double u = trial.X[entry], v = trial.Y[entry];
        const double theta = trial.R.size() > entry ? trial.R[entry] : 0.0;
        const double x = a.DiskX[d] + u;
        const double y = a.DiskY[d] + v;
        std::vector<CDiskFixedLineContact>& list = state.FixedContacts[static_cast<std::size_t>(d)];
        if (checkSliding)
        {
            const CDiskMotionState disk = MotionStateOf(a, d);
            CTangentChange change;
            bool any = false;
            for (CDiskFixedLineContact& c : list)
            {
                any = CheckLineContactSliding(c, disk, u, v, theta, grade, changesOf(c.TangentTerms), change) || any;
                any = CheckLineContactRolling(c, disk, theta, grade, onlyLock, change) || any;
            }
            if (static_cast<std::size_t>(d) < state.MovableContacts.size())
                for (CDiskMovableLineContact& c : state.MovableContacts[static_cast<std::size_t>(d)])
                    any = CheckMovableContactSliding(c, LineOf(a, c), disk, u, v, theta, grade, changesOf(c.PassTerms),
                                                     change) ||
                          any;
            if (any)
            {
                changed = 1;
                terms.UU[entry] += change.K[0], terms.UV[entry] += change.K[1], terms.UR[entry] += change.K[2];
                terms.VV[entry] += change.K[3], terms.VR[entry] += change.K[4], terms.RR[entry] += change.K[5];
                terms.LoadU[entry] += change.F[0], terms.LoadV[entry] += change.F[1];
                terms.LoadR[entry] += change.F[2];
            }
        }
        const bool hasMovable = static_cast<std::size_t>(d) < state.MovableContacts.size();
        if (checkSliding)
        {
            changed |= ReopenShortContacts(a, list, x, y, terms, entry, onlyLock);
            if (hasMovable)
                changed |= ReopenShortContacts(a, state.MovableContacts[static_cast<std::size_t>(d)], x, y, terms,
                                               entry, onlyLock);
        }
        changed |= CloseReachedContacts(a, list, x, y, terms, entry);
        if (hasMovable)
            changed |= CloseReachedContacts(a, state.MovableContacts[static_cast<std::size_t>(d)], x, y, terms, entry);
    }
    return changed != 0;
}

bool CloseOpenLineContacts(const CSolverArrays& a, CLineContactState& state,
                           std::span<const std::int32_t> lineContactDisk, std::span<const double> displacementX,
                           std::span<const double> displacementY, std::span<double> stiffnessUU,
                           std::span<double> stiffnessUV, std::span<double> stiffnessVV, std::span<double> loadU,
                           std::span<double> loadV)
{
    return CloseOpenLineContacts(a, state, lineContactDisk, {displacementX, displacementY, {}},
                                 {stiffnessUU, stiffnessUV, {}, stiffnessVV, {}, {}, loadU, loadV, {}});
}

double LineContactSpringEnergy(const CSolverArrays& a, const CLineContactState& state)
{
    double energy = 0.0;
    std::vector<CDiskFixedLineContact> scratch;
    // The acting records of one disk's list, at the disk's centre (x, y), each with its line.
    const auto actingEnergy = [&](auto lineOf, double x, double y) {
        for (CDiskFixedLineContact& c : scratch)
        {
            UpdateFixedContactGeometry(c, lineOf(c), x, y);
            c.Candidate = c.Overlap > 0;
        }
        ResolveDuplicates(scratch, [](CDiskFixedLineContact& c) { c.Candidate = false; });
        ForEachActing(scratch, [&](CDiskFixedLineContact& c) {
            energy += 0.5 * c.NormalStiffness * c.Overlap * c.Overlap;
            if (c.ContactState == 2)
                energy += 0.5 * c.ShearStiffness * c.ShearDisplacement * c.ShearDisplacement;
            if (c.RollingMode == 2 && c.ContactState >= 2 && c.ContactState <= 4)
                energy += 0.5 * c.RollingStiffness * c.RelativeRotation * c.RelativeRotation;
        });
    };
    const std::size_t disks = static_cast<std::size_t>(a.DiskCount);
    for (std::size_t d = 0; d < std::min(disks, state.FixedContacts.size()); ++d)
    {
        scratch = state.FixedContacts[d];
        actingEnergy([&](const CDiskFixedLineContact& c) -> const CSolverLine& { return LineOf(a, c); }, a.DiskX[d],
                     a.DiskY[d]);
    }
    // A movable-line record as a fixed-line one of the line where it stands: normal spring only.
    for (std::size_t d = 0; d < std::min(disks, state.MovableContacts.size()); ++d)
    {
        scratch.clear();
        for (const CDiskMovableLineContact& m : state.MovableContacts[d])
        {
            if (LineOf(a, m).UseModeLoad == 1)
                continue;
            CDiskFixedLineContact c;
            c.LineIndex = m.LineIndex;
            c.ReferenceRadius = m.ReferenceRadius;
            c.NormalStiffness = m.NormalStiffness;
            c.ContactState = 1;
            scratch.push_back(c);
        }
        actingEnergy(
            [&](const CDiskFixedLineContact& c) -> const CSolverLine& {
                return a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)];
            },
            a.DiskX[d], a.DiskY[d]);
    }
    return energy;
}

namespace
{

// The force (N) one acting movable-line record exerts on its disk through the line at the solution
// (u, v, θ) of the step, as the assembly and the passes built its terms, times the line's motion
// (mx, my) at the contact point. The raise of a spring's stiffness by its rate (the velocity
// reduction index, the rate factor) acts on the disk's own motion in the step, −(k' − k)·u, whose
// work is never positive: it takes energy out wherever the line is and is no force of the line.
double MovableContactWork(const CDiskMovableLineContact& c, const CSolverMovableLine& line,
                          const CDiskMotionState& disk, double u, double v, double theta)
{
    double mx = 0, my = 0;
    LineStepMotionAt(line, c.ContactX, c.ContactY, mx, my);
    const double nx = c.NormalX, ny = c.NormalY, kn = c.NormalStiffness;
    // A contact closed from its gap whose change cap (or the hold of the step's later passes) took
    // its closing load out keeps only its spring on the disk's own motion, −kn·(n·u), anchored where
    // the disk stood at the start of the step: the line's motion is not in it, so it is no force of
    // the line's, and its work −kn·(n·u)² on the disk is never positive.
    if (c.ContactState == 5 && !(c.PassTerms & kClosedInPasses))
        return 0.0;
    // The normal spring on the penetration at the end of the step, the line's motion in its
    // closing load (Overlap).
    const double normal = kn * (c.Overlap - (nx * u + ny * v));
    double fx = normal * nx, fy = normal * ny;
    const std::uint8_t tangent = c.PassTerms & kTangentMask;
    if (c.ContactState == 3 && tangent == kTangentFriction)
    {
        const double friction = c.FrictionCoefficient * std::max(0.0, kn * c.Overlap);
        fx += friction * c.SlideDirectionX;
        fy += friction * c.SlideDirectionY;
    }
    else if (c.ContactState == 2 && tangent == kTangentShearSpring)
    {
        // The shear spring on the contact point's slip against the line along t = (−ny, nx)
        // (CheckMovableContactSliding).
        const CShearFrame f = ShearFrameOf(c, disk);
        const double slip = (v + f.Rx * theta) * nx - (u - f.Ry * theta) * ny;
        const double shear = f.Ks * ((my * nx - mx * ny) - slip);
        fx -= shear * ny;
        fy += shear * nx;
    }
    return fx * mx + fy * my;
}

} // namespace

double MovableLineStepWork(const CSolverArrays& a, const CLineContactState& state)
{
    double work = 0.0;
    const std::size_t disks = std::min(static_cast<std::size_t>(a.DiskCount), state.MovableContacts.size());
    for (std::size_t i = 0; i < disks; ++i)
    {
        const std::vector<CDiskMovableLineContact>& list = state.MovableContacts[i];
        if (list.empty())
            continue;
        const std::int32_t d = static_cast<std::int32_t>(i);
        const CDiskMotionState disk = MotionStateOf(a, d);
        const double u = a.DiskDisplacementIncrementX[i], v = a.DiskDisplacementIncrementY[i];
        const double theta = a.DiskRotationIncrement[i];
        for (const CDiskMovableLineContact& c : list)
        {
            const CSolverMovableLine& line = LineOf(a, c);
            if (line.UseModeLoad == 1)
            {
                // The load the assembly spread over the line's disks, on the disk's own motion.
                if (c.Gap || c.LeftOut)
                    continue;
                const double share = line.ContactDiskCount > 0 ? line.Length / line.ContactDiskCount : 0.0;
                work += share * (line.ModeLoadVx * u + line.ModeLoadVy * v);
                continue;
            }
            if (c.ContactState == 1 || c.ContactState == 2 || c.ContactState == 3 || c.ContactState == 5)
                work += MovableContactWork(c, line, disk, u, v, theta);
        }
    }
    return work;
}

} // namespace DiskDDASolver
