// The rules of a contact across a joint: type, friction, normal.
#include "JointContactRules.h"

#include "ContactWork.h"

#include <algorithm>
#include <cmath>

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

double JointContactFriction(const CKernelArrays& s, int32_t a, int32_t b)
{
    return std::sqrt(std::max(0.0, s.d_DiskJointFrictionFactor[a] * s.d_DiskJointFrictionFactor[b]));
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

bool JointNormalOfDisks(const CKernelArrays& s, int32_t i, int32_t k, double stepTurnI, double stepTurnK, double& nx,
                        double& ny)
{
    // The step's turn, once in the faces and in the turns alike, leaves the faces as marked as
    // they are; it changes only the turn the two sides share.
    const double ti = DiskJointTurn(s, i), tk = DiskJointTurn(s, k);
    double mx = 0.0, my = 0.0;
    if (!MarkedJointNormal(s.d_DiskJointNormalX[i], s.d_DiskJointNormalY[i], ti, s.d_DiskJointNormalX[k],
                           s.d_DiskJointNormalY[k], tk, mx, my))
        return false;
    TurnNormal(mx, my, SharedJointTurn(ti + stepTurnI, tk + stepTurnK), nx, ny);
    return true;
}

} // namespace DiskDDASolver
