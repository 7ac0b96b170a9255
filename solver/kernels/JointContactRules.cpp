// The rules of a contact across a joint: type, friction, normal.
#include "JointContactRules.h"

#include "ContactBlock.h"
#include "ContactPassTerms.h"
#include "ContactReach.h"
#include "ContactTerms.h"
#include "ContactWork.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace DiskDDASolver
{

int32_t DiskJointContactType(int32_t sa, int32_t sb)
{
    if (sa == 0 || sb == 0 || sa == kUndecidedJointSide || sb == kUndecidedJointSide)
        return 0;
    return sa + sb == 0 ? 1 : 0;
}

bool TakesJointMaterial(int32_t sa, int32_t sb)
{
    if (sa == 0 || sb == 0)
        return false;
    return sa + sb == 0 || sa == kUndecidedJointSide || sb == kUndecidedJointSide;
}

namespace
{

// The bits of d_DiskFacesOnJointPlane: the face the disk's record marks, its second face.
constexpr int32_t kMarkedFaceOnPlane = 1, kSecondFaceOnPlane = 2;

// Whether disk i's face of bit `bit` is the rock's face on its joint (0 where not prepared).
bool FaceOnJointPlane(const CKernelArrays& s, int32_t i, int32_t bit)
{
    return static_cast<size_t>(i) < s.d_DiskFacesOnJointPlane.size() && (s.d_DiskFacesOnJointPlane[i] & bit) != 0;
}

// The face disk i's own record marks: its side code, face normal, offset, friction and modulus.
CJointFace MarkedJointFace(const CKernelArrays& s, int32_t i)
{
    CJointFace f;
    f.Side = s.d_DiskJointSide[i];
    f.Nx = s.d_DiskJointNormalX[i];
    f.Ny = s.d_DiskJointNormalY[i];
    f.Offset = s.d_DiskJointWidth[i];
    f.Friction = s.d_DiskJointFrictionFactor[i];
    f.Modulus = s.d_DiskJointYoungModulus[i];
    f.OnPlane = FaceOnJointPlane(s, i, kMarkedFaceOnPlane);
    return f;
}

} // namespace

int DiskJointFaces(const CKernelArrays& s, int32_t i, CJointFace faces[2])
{
    const int32_t side = s.d_DiskJointSide[i];
    if (side == 0)
        return 0;
    CJointFace marked = MarkedJointFace(s, i);
    if (side != kUndecidedJointSide)
    {
        faces[0] = marked;
        return 1;
    }
    if (!(static_cast<size_t>(i) < s.d_DiskSecondFaceSide.size()))
        return 0;
    int count = 0;
    if (s.d_DiskFirstFaceSide[i] != 0)
    {
        marked.Side = s.d_DiskFirstFaceSide[i];
        faces[count++] = marked;
    }
    if (s.d_DiskSecondFaceSide[i] != 0)
    {
        CJointFace& f = faces[count++];
        f.Side = s.d_DiskSecondFaceSide[i];
        f.Nx = s.d_DiskSecondFaceNormalX[i];
        f.Ny = s.d_DiskSecondFaceNormalY[i];
        f.Offset = s.d_DiskSecondFaceOffset[i];
        f.Friction = s.d_DiskSecondFaceFriction[i];
        f.Modulus = s.d_DiskSecondFaceModulus[i];
        f.OnPlane = FaceOnJointPlane(s, i, kSecondFaceOnPlane);
    }
    return count;
}

bool PairJointFaces(const CKernelArrays& s, int32_t a, int32_t b, CJointFace& fa, CJointFace& fb)
{
    if (s.d_DiskJointSide[a] == 0 || s.d_DiskJointSide[b] == 0)
        return false;
    CJointFace facesA[2], facesB[2];
    const int countA = DiskJointFaces(s, a, facesA);
    const int countB = DiskJointFaces(s, b, facesB);
    const double dx = s.d_DiskX[b] - s.d_DiskX[a], dy = s.d_DiskY[b] - s.d_DiskY[a];
    bool found = false;
    double farthest = 0.0;
    for (int m = 0; m < countA; ++m)
        for (int n = 0; n < countB; ++n)
        {
            if (facesA[m].Side + facesB[n].Side != 0)
                continue;
            const double apart = std::abs(dx * facesA[m].Nx + dy * facesA[m].Ny);
            if (found && !(apart > farthest))
                continue;
            fa = facesA[m];
            fb = facesB[n];
            farthest = apart;
            found = true;
        }
    return found;
}

void ContactJointFaces(const CKernelArrays& s, int32_t a, int32_t b, CJointFace& fa, CJointFace& fb)
{
    if (PairJointFaces(s, a, b, fa, fb))
        return;
    fa = MarkedJointFace(s, a);
    fb = MarkedJointFace(s, b);
}

bool UndecidedWithoutFaces(const CKernelArrays& s, int32_t i)
{
    if (s.d_DiskJointSide[i] != kUndecidedJointSide)
        return false;
    return !(static_cast<size_t>(i) < s.d_DiskSecondFaceSide.size()) || s.d_DiskFirstFaceSide[i] == 0 ||
           s.d_DiskSecondFaceSide[i] == 0;
}

double JointContactFriction(const CKernelArrays& s, int32_t a, int32_t b)
{
    CJointFace fa, fb;
    ContactJointFaces(s, a, b, fa, fb);
    return std::sqrt(std::max(0.0, fa.Friction * fb.Friction));
}

double JointFacesMeetDistance(const CKernelArrays& s, int32_t a, int32_t b)
{
    CJointFace fa, fb;
    ContactJointFaces(s, a, b, fa, fb);
    return JointFacesMeetDistance(fa, s.d_DiskRadius[a], fb, s.d_DiskRadius[b]);
}

namespace
{

// One joint as its marked disks show it: the normal the disks of its positive side carry (towards
// the joint), the line's position along it (normal · point), its width, its extent along the line
// (the feet of its marked disks) and its friction factor and modulus.
struct CJointLine
{
    double Nx = 0.0, Ny = 0.0, Position = 0.0, Width = 0.0;
    double Low = std::numeric_limits<double>::infinity(), High = -std::numeric_limits<double>::infinity();
    double Friction = 0.0, Modulus = 0.0;
    double PlusSum = 0.0, MinusSum = 0.0;
    int PlusCount = 0, MinusCount = 0;
};

// The joints of the disks marked beside one joint, by the joint's code (the side code's size).
std::map<int32_t, CJointLine> MarkedJointLines(const CKernelArrays& s)
{
    std::map<int32_t, CJointLine> lines;
    const auto decided = [&](int32_t i) {
        const int32_t side = s.d_DiskJointSide[i];
        return side != 0 && side != kUndecidedJointSide;
    };
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        if (!decided(i))
            continue;
        const int32_t side = s.d_DiskJointSide[i];
        CJointLine& l = lines[side > 0 ? side : -side];
        const double sign = side > 0 ? 1.0 : -1.0;
        l.Nx += sign * s.d_DiskJointNormalX[i];
        l.Ny += sign * s.d_DiskJointNormalY[i];
        l.Friction = s.d_DiskJointFrictionFactor[i];
        l.Modulus = s.d_DiskJointYoungModulus[i];
    }
    for (auto& [code, l] : lines)
    {
        const double length = std::sqrt(l.Nx * l.Nx + l.Ny * l.Ny);
        if (length > 0.0)
            l.Nx /= length, l.Ny /= length;
    }
    // A disk of the positive side has its face, and the joint's line half the width beyond it, at
    // its offset along the normal; one of the negative side against it.
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        if (!decided(i))
            continue;
        const int32_t side = s.d_DiskJointSide[i];
        CJointLine& l = lines[side > 0 ? side : -side];
        const double x = s.d_DiskX[i], y = s.d_DiskY[i];
        const double along = l.Nx * x + l.Ny * y;
        if (side > 0)
            l.PlusSum += along + s.d_DiskJointWidth[i], ++l.PlusCount;
        else
            l.MinusSum += along - s.d_DiskJointWidth[i], ++l.MinusCount;
        const double foot = l.Nx * y - l.Ny * x;
        l.Low = std::min(l.Low, foot);
        l.High = std::max(l.High, foot);
    }
    for (auto& [code, l] : lines)
    {
        const double plus = l.PlusCount > 0 ? l.PlusSum / l.PlusCount : 0.0;
        const double minus = l.MinusCount > 0 ? l.MinusSum / l.MinusCount : 0.0;
        if (l.PlusCount > 0 && l.MinusCount > 0)
        {
            l.Position = 0.5 * (plus + minus);
            l.Width = std::max(0.0, minus - plus);
        }
        else
            l.Position = l.PlusCount > 0 ? plus : minus;
    }
    return lines;
}

// A joint beside an undecided disk: its face on it, how far its foot lies beyond the joint's extent
// as its marked disks show it (m), its centre's distance to the line (m), and whether the line
// lies within its reach (its radius, the largest radius and the joint's width).
struct CFaceCandidate
{
    CJointFace Face;
    double Beyond = 0.0, Distance = 0.0;
    bool WithinReach = false;
};

// The faces of undecided disk i on every joint.
std::vector<CFaceCandidate> FacesOfJoints(const CKernelArrays& s, int32_t i,
                                          const std::map<int32_t, CJointLine>& lines, double largestRadius)
{
    std::vector<CFaceCandidate> faces;
    const double x = s.d_DiskX[i], y = s.d_DiskY[i], r = s.d_DiskRadius[i];
    for (const auto& [code, l] : lines)
    {
        if (!(l.Nx * l.Nx + l.Ny * l.Ny > 0.5))
            continue;
        const double signedDistance = l.Nx * x + l.Ny * y - l.Position;
        const double foot = l.Nx * y - l.Ny * x;
        CFaceCandidate c;
        const bool positive = signedDistance < 0.0;
        c.Face.Side = positive ? code : -code;
        c.Face.Nx = positive ? l.Nx : -l.Nx;
        c.Face.Ny = positive ? l.Ny : -l.Ny;
        c.Face.Offset = std::abs(signedDistance) - 0.5 * l.Width;
        c.Face.Friction = l.Friction;
        c.Face.Modulus = l.Modulus;
        c.Beyond = std::max({0.0, l.Low - foot, foot - l.High});
        c.Distance = std::abs(signedDistance);
        c.WithinReach = c.Distance <= r + largestRadius + l.Width;
        faces.push_back(c);
    }
    return faces;
}

// Gives undecided disk i its faces: the record's face is that of the joint whose face it matches
// (the same normal, the nearest offset); the other face that of the nearest other joint within
// its reach whose extent its foot lies within, or beyond it by less than twice the reach (the
// disks the joint marked beside another joint are themselves undecided, so the joint's extent
// as its decided disks show it falls short of its end by up to that).
void RecoverUndecidedFaces(CKernelArrays& s, int32_t i, const std::vector<CFaceCandidate>& faces,
                           double largestRadius)
{
    const double nx = s.d_DiskJointNormalX[i], ny = s.d_DiskJointNormalY[i], offset = s.d_DiskJointWidth[i];
    int first = -1;
    for (int m = 0; m < static_cast<int>(faces.size()); ++m)
    {
        const CJointFace& f = faces[m].Face;
        if (!(f.Nx * nx + f.Ny * ny > -kOppositeFaces) || !(std::abs(f.Offset - offset) < s.d_DiskRadius[i]))
            continue;
        if (first < 0 || std::abs(f.Offset - offset) < std::abs(faces[first].Face.Offset - offset))
            first = m;
    }
    if (first < 0)
        return;
    s.d_DiskFirstFaceSide[i] = faces[first].Face.Side;
    int second = -1;
    for (int m = 0; m < static_cast<int>(faces.size()); ++m)
    {
        const CFaceCandidate& c = faces[m];
        const double reach = s.d_DiskRadius[i] + largestRadius + (c.Distance - c.Face.Offset) * 2.0;
        if (m == first || !c.WithinReach || !(c.Beyond < 2.0 * reach))
            continue;
        const bool nearer = second < 0 || c.Beyond < faces[second].Beyond ||
                            (c.Beyond == faces[second].Beyond && c.Distance < faces[second].Distance);
        if (nearer)
            second = m;
    }
    if (second < 0)
        return;
    const CJointFace& f = faces[second].Face;
    s.d_DiskSecondFaceSide[i] = f.Side;
    s.d_DiskSecondFaceNormalX[i] = f.Nx;
    s.d_DiskSecondFaceNormalY[i] = f.Ny;
    s.d_DiskSecondFaceOffset[i] = f.Offset;
    s.d_DiskSecondFaceFriction[i] = f.Friction;
    s.d_DiskSecondFaceModulus[i] = f.Modulus;
}

// One face on a joint's side: its disk, the face's bit, and where the face meets the joint's plane
// beneath the disk's centre (its foot), with the disk's power distance to it (offset² − r²).
struct CSideFace
{
    int32_t Disk = 0, Bit = 0;
    double FootX = 0.0, FootY = 0.0, Along = 0.0, Power = 0.0;
};

// Whether disk j lies nearer, by power distance, the foot of face e than e's own disk.
bool ShadowsFoot(const CKernelArrays& s, int32_t j, const CSideFace& e)
{
    if (j == e.Disk)
        return false;
    const double dx = s.d_DiskX[j] - e.FootX, dy = s.d_DiskY[j] - e.FootY;
    return dx * dx + dy * dy - s.d_DiskRadius[j] * s.d_DiskRadius[j] < e.Power;
}

// Marks every face that lies beyond its disk's arc and is the rock's face on its joint: of the disks
// with a face on the same side of the joint, none lies nearer (by power distance, d² − r²) the
// point of the joint's plane beneath its centre. In a packing of touching disks a disk marked
// behind the row along the joint has that row's disks under it, and only the row carries the face;
// where the joint passes through a gap of the packing, the disk beside the gap carries it.
void MarkFacesOnJointPlane(CKernelArrays& s)
{
    std::map<int32_t, std::vector<CSideFace>> sides;
    double largestRadius = 0.0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
    {
        s.d_DiskFacesOnJointPlane[i] = 0;
        largestRadius = std::max(largestRadius, s.d_DiskRadius[i]);
        CJointFace faces[2];
        const int count = DiskJointFaces(s, i, faces);
        const bool undecided = s.d_DiskJointSide[i] == kUndecidedJointSide;
        for (int m = 0; m < count; ++m)
        {
            const CJointFace& f = faces[m];
            CSideFace e;
            e.Disk = i;
            e.Bit = undecided && m == count - 1 && s.d_DiskSecondFaceSide[i] != 0 ? kSecondFaceOnPlane
                                                                                   : kMarkedFaceOnPlane;
            e.FootX = s.d_DiskX[i] + f.Offset * f.Nx;
            e.FootY = s.d_DiskY[i] + f.Offset * f.Ny;
            e.Along = f.Ny * e.FootX - f.Nx * e.FootY;
            e.Power = f.Offset * f.Offset - s.d_DiskRadius[i] * s.d_DiskRadius[i];
            sides[f.Side].push_back(e);
        }
    }
    for (auto& [side, faces] : sides)
    {
        std::sort(faces.begin(), faces.end(), [](const CSideFace& a, const CSideFace& b) { return a.Along < b.Along; });
        for (size_t m = 0; m < faces.size(); ++m)
        {
            const CSideFace& e = faces[m];
            if (!(e.Power > 0.0))
                continue;
            // A disk nearer the foot lies within √(power + r²) of it along the joint.
            const double reach = std::sqrt(e.Power + largestRadius * largestRadius);
            bool nearer = false;
            for (size_t n = m; !nearer && n-- > 0 && e.Along - faces[n].Along < reach;)
                nearer = ShadowsFoot(s, faces[n].Disk, e);
            for (size_t n = m + 1; !nearer && n < faces.size() && faces[n].Along - e.Along < reach; ++n)
                nearer = ShadowsFoot(s, faces[n].Disk, e);
            if (!nearer)
                s.d_DiskFacesOnJointPlane[e.Disk] |= e.Bit;
        }
    }
}

} // namespace

void PrepareJointFaces(CKernelArrays& s)
{
    const int32_t n = s.d_DiskCount;
    s.m_JointPlacesKnown = 0;
    if (n <= 0 || static_cast<size_t>(n) > s.d_DiskMarkedX.size() || static_cast<size_t>(n) > s.d_DiskJointSide.size())
        return;
    bool marked = false, undecided = false;
    double largestRadius = 0.0;
    for (int32_t i = 0; i < n; ++i)
    {
        s.d_DiskMarkedX[i] = s.d_DiskX[i];
        s.d_DiskMarkedY[i] = s.d_DiskY[i];
        marked = marked || s.d_DiskJointSide[i] != 0;
        undecided = undecided || s.d_DiskJointSide[i] == kUndecidedJointSide;
        largestRadius = std::max(largestRadius, s.d_DiskRadius[i]);
    }
    s.m_JointPlacesKnown = marked ? 1 : 0;
    if (!marked || static_cast<size_t>(n) > s.d_DiskFacesOnJointPlane.size())
        return;
    if (undecided)
    {
        const std::map<int32_t, CJointLine> lines = MarkedJointLines(s);
        for (int32_t i = 0; i < n; ++i)
        {
            if (s.d_DiskJointSide[i] != kUndecidedJointSide)
                continue;
            s.d_DiskFirstFaceSide[i] = 0;
            s.d_DiskSecondFaceSide[i] = 0;
            RecoverUndecidedFaces(s, i, FacesOfJoints(s, i, lines, largestRadius), largestRadius);
        }
    }
    MarkFacesOnJointPlane(s);
}

namespace
{

// The joint normal of faces a and b as they were marked, each turned back by its disk's turn
// (ti, tk); false where those do not face each other.
bool MarkedJointNormal(double ax, double ay, double ti, double bx, double by, double tk, double& mx, double& my)
{
    const double ci = std::cos(ti), si = std::sin(ti), ck = std::cos(tk), sk = std::sin(tk);
    const double a0x = ax * ci + ay * si, a0y = -ax * si + ay * ci;
    const double b0x = bx * ck + by * sk, b0y = -bx * sk + by * ck;
    if (!(a0x * b0x + a0y * b0y < kOppositeFaces))
        return false;
    const double jx = a0x - b0x, jy = a0y - b0y;
    const double jl = std::sqrt(jx * jx + jy * jy);
    mx = jx / jl;
    my = jy / jl;
    return true;
}

// (mx, my) turned by the angle `turn` (rad) into (nx, ny).
void TurnNormal(double mx, double my, double turn, double& nx, double& ny)
{
    if (turn == 0.0)
    {
        nx = mx;
        ny = my;
        return;
    }
    const double c = std::cos(turn), sn = std::sin(turn);
    nx = mx * c - my * sn;
    ny = mx * sn + my * c;
}

} // namespace

bool JointNormalOfPair(double ax, double ay, double ti, double bx, double by, double tk, double& nx, double& ny)
{
    double mx = 0.0, my = 0.0;
    if (!MarkedJointNormal(ax, ay, ti, bx, by, tk, mx, my))
        return false;
    TurnNormal(mx, my, SharedJointTurn(ti, tk), nx, ny);
    return true;
}

bool JointNormalOfFaces(const CKernelArrays& s, int32_t i, const CJointFace& fi, int32_t k, const CJointFace& fk,
                        double stepTurnI, double stepTurnK, double& nx, double& ny)
{
    // The step's turn, once in the faces and in the turns alike, leaves the faces as marked as
    // they are; it changes only the turn the two sides share.
    const double ti = DiskJointTurn(s, i), tk = DiskJointTurn(s, k);
    double mx = 0.0, my = 0.0;
    if (!MarkedJointNormal(fi.Nx, fi.Ny, ti, fk.Nx, fk.Ny, tk, mx, my))
        return false;
    TurnNormal(mx, my, SharedJointTurn(ti + stepTurnI, tk + stepTurnK), nx, ny);
    return true;
}

bool JointNormalOfDisks(const CKernelArrays& s, int32_t i, int32_t k, double stepTurnI, double stepTurnK, double& nx,
                        double& ny)
{
    CJointFace fi, fk;
    ContactJointFaces(s, i, k, fi, fk);
    return JointNormalOfFaces(s, i, fi, k, fk, stepTurnI, stepTurnK, nx, ny);
}

namespace
{

// The share of its friction by which the friction f·Fn of a later trial must differ from the one a
// joint contact the assembly closed in the step slides under before that follows the trial
// (StartFrictionOfClosedJointContact): a few passes, not one for every small change. Followed at
// every change, a pair's friction ends at the least force any trial gave it, and a block near its
// limit at 1 ms led its friction by 3.3 %; followed no more after the second trial, a jointed
// specimen's halves carried the friction of their first trials and loaded the plates by up to three
// times what sliding them asks (1.06 against 0.31 MPa at 60°).
constexpr double kPassFrictionChange = 0.05;

// The changes of its terms a joint contact the assembly closed in the step may have made (the first
// gave it its friction) for its friction to follow a trial up as well as down: the next trial after
// the one that gave it its friction, then down only (StartFrictionOfClosedJointContact). Down only
// from the first, a block near its limit at 2 ms led its friction by 34 % at 0.1 s; both ways in
// every pass, friction and the force on the faces drove each other, and a jointed specimen of 975
// disks at 1e-5 s took 17 passes in a step where it takes 5 and left contacts unsettled.
constexpr uint8_t kPassFrictionBothWays = 2;

} // namespace

void KeepFrictionOfJointPairSlidOff(CKernelArrays& s, int32_t i, int32_t k, int32_t c, int32_t p, int32_t q,
                                    const CContactGeometry& g)
{
    if (!(s.d_ContactFriction[c] >= kFrictionlessCoefficient))
        return;
    const double Fn = s.d_ContactNormalStiffness[c] * NormalSpringStretch(g, s.d_ContactReferenceDistance[c]);
    if (!(Fn < 0.0))
        return;
    WriteContactPoints(s, i, k, c, g);
    double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];
    CContactBlock b;
    AddFrictionTerms(s, c, g, Fn, sx, sy, b);
    WriteContactBlock(s, i, p, q, b);
    s.m_ContactTangentTerms[c] = Code(ETangentTerms::Friction);
    s.m_ContactPassFriction[c] = s.d_ContactFriction[c] * Fn;
    s.d_ContactSlideDirectionX[c] = sx;
    s.d_ContactSlideDirectionY[c] = sy;
}

uint8_t TermsKeptThroughPasses(const CKernelArrays& s, int32_t c, uint8_t entry)
{
    const uint8_t held = entry & kTangentTermsMask;
    return s.d_ContactJointType[c] == 1 &&
                   (held == Code(ETangentTerms::Friction) || held == Code(ETangentTerms::ShearSpring))
               ? held
               : 0;
}

bool OpenStretchedJointPair(CKernelArrays& s, int32_t i, int32_t c)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const uint8_t held = entry & kTangentTermsMask;
    const int32_t state = s.d_ContactState[c];
    const bool unlocked = state == Code(EContactState::NormalSpringOnly) || state == Code(EContactState::Sliding) ||
                          (state == Code(EContactState::ClosedThisStep) && !(entry & kClosedInPasses));
    if (!unlocked || changes >= kMaxTangentChanges)
        return false;
    const int32_t k = s.d_ContactOtherDisk[c];
    const double end = s.d_ContactNormalStiffness[c] * TrialSpringGap(s, i, k, c);
    if (!(end > 0.0) || !(s.d_ContactMinNormalForce[c] >= 0.0 || end > s.d_ContactCohesion[c]))
        return false;
    if (changes == 0 && held != Code(ETangentTerms::FrictionPending))
        NoteFrictionStart(s, c);
    const double n[3] = {s.d_ContactNormalX[c], s.d_ContactNormalY[c], 0.0};
    CPairTerms spring;
    spring.Add(RaisedNormalStiffness(s, i, k, c, n[0], n[1]), s.d_ContactNormalForce[c], n, n);
    CPairTerms change;
    change.Subtract(spring);
    const int32_t e = s.d_ContactPairSlot[c];
    AddTangentChange(s, i, e, s.d_PairMirrorSlot[e], change);
    s.d_ContactState[c] = Code(EContactState::Open);
    entry = static_cast<uint8_t>(TermsKeptThroughPasses(s, c, entry) +
                                 kTangentChangeCount * std::min<int>(changes + 1, 31));
    return true;
}

bool HoldFrictionOfOpenedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const int32_t state = s.d_ContactState[c];
    const uint8_t held = TermsKeptThroughPasses(s, c, entry);
    if ((state != Code(EContactState::Open) && state != Code(EContactState::ClosedThisStep)) || held == 0)
        return false;
    const uint8_t closedInPasses = entry & kClosedInPasses;
    const int32_t k = s.d_ContactOtherDisk[c];
    double dux = 0.0, duy = 0.0;
    const double slip = TrialSlip(s, i, k, c, dux, duy);
    if (held == Code(ETangentTerms::Friction))
    {
        if (!FrictionWouldDrive(s, c, dux, duy, slip))
            return false;
        LockOrLoadSlidingContact(s, i, k, c, held, true);
    }
    else
    {
        const double h = s.d_ContactShearDisplacement[c];
        if (level == 0 || entry / kTangentChangeCount >= kMaxTangentChanges || !ShearSpringGives(s, c, h + slip))
            return false;
        SlideLockedContact(s, i, k, c, h, h + slip);
    }
    s.d_ContactState[c] = state;
    entry = static_cast<uint8_t>(entry | closedInPasses);
    return true;
}

bool StartFrictionOfClosedJointContact(CKernelArrays& s, int32_t i, int32_t c, int32_t level)
{
    uint8_t& entry = s.m_ContactTangentTerms[static_cast<size_t>(c)];
    const uint8_t changes = static_cast<uint8_t>(entry / kTangentChangeCount);
    const uint8_t held = entry & kTangentTermsMask;
    if (s.d_ContactJointType[c] != 1 || level == 0 || changes >= kMaxTangentChanges ||
        !(s.d_ContactFriction[c] >= kFrictionlessCoefficient) ||
        static_cast<size_t>(c) >= s.m_ContactPassFriction.size())
        return false;
    if ((entry & kClosedInPasses) != 0)
        return false;
    const double given = s.m_ContactPassFriction[c];
    if (held != Code(ETangentTerms::None) && !(held == Code(ETangentTerms::Friction) && given != 0.0))
        return false;
    const int32_t k = s.d_ContactOtherDisk[c];
    const double Fn = s.d_ContactNormalStiffness[c] * TrialSpringGap(s, i, k, c);
    double dux = 0.0, duy = 0.0;
    const double slip = TrialSlip(s, i, k, c, dux, duy);
    if (!(Fn < 0.0) || slip == 0.0)
        return false;
    const double Ff = s.d_ContactFriction[c] * Fn;
    // It follows the next trial after the one that gave it either way, later ones down only, and by
    // more than kPassFrictionChange.
    if (given != 0.0 &&
        !(std::abs(Ff - given) > kPassFrictionChange * -given && (Ff > given || changes < kPassFrictionBothWays)))
        return false;
    if (changes == 0)
        NoteFrictionStart(s, c);
    s.m_ContactPassFriction[c] = Ff;
    const CContactFrame f = FrameOf(s, i, k, c);
    CPairTerms change;
    if (given != 0.0)
    {
        // Its friction follows the force the trial solution presses its faces with.
        const double sx = s.d_ContactSlideDirectionX[c], sy = s.d_ContactSlideDirectionY[c];
        change = FrictionTerms(f, Ff, sx, sy);
        change.Subtract(FrictionTerms(f, given, sx, sy));
    }
    else
    {
        // Against the slip: on disk k along -sign(slip)·t, t = (−ny, nx).
        const double sx = slip > 0.0 ? f.Ny : -f.Ny, sy = slip > 0.0 ? -f.Nx : f.Nx;
        s.d_ContactSlideDirectionX[c] = sx;
        s.d_ContactSlideDirectionY[c] = sy;
        change = FrictionTerms(f, Ff, sx, sy);
    }
    CommitTangentChange(s, i, c, change, ETangentTerms::Friction);
    return true;
}

void FollowTurnedJointNormal(CKernelArrays& s, int32_t i, int32_t j, int32_t c, double nx, double ny)
{
    double mx = 0.0, my = 0.0;
    if (!JointNormalOfDisks(s, i, j, s.d_DiskRotation[i], s.d_DiskRotation[j], mx, my))
        return;
    const double ex = (s.d_DiskX[j] + s.d_DiskDisplacementX[j]) - (s.d_DiskX[i] + s.d_DiskDisplacementX[i]);
    const double ey = (s.d_DiskY[j] + s.d_DiskDisplacementY[j]) - (s.d_DiskY[i] + s.d_DiskDisplacementY[i]);
    s.d_ContactReferenceDistance[c] += (mx * ex + my * ey) - (nx * ex + ny * ey);
}

} // namespace DiskDDASolver
