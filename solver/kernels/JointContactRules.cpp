// The rules of a contact across a joint: type, friction, normal.
#include "JointContactRules.h"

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
    const double R = s.d_DiskRadius[a] + s.d_DiskRadius[b];
    CJointFace fa, fb;
    ContactJointFaces(s, a, b, fa, fb);
    return JointFacesMeetDistance(fa, fb, R);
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
    if (!undecided)
        return;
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

} // namespace DiskDDASolver
