// The centre distance of a held pair (bond, cohesive contact) over the step, as the step's terms
// see it.
#pragma once

#include "KernelTolerances.h"

#include <cmath>

namespace DiskDDASolver
{

// Two disks that turn about each other move along straight lines in a step, so their distance grows
// by the chord's excess over the start distance (about L·φ²/2 for a turn φ of the line of centres),
// which the stretch along the start normal n does not see. Exactly, with D = xk − xi (|D| = L) and
// Δd the step's relative centre displacement,
//   ℓ(Δd) = |D + Δd| = L + Δd·(2D + Δd)/(|D + Δd| + L).
// The step's terms take the secant of ℓ between the start and the end the disks' velocities predict,
// e = (vk − vi)·Δt, P = D + e (the motion the inertia terms start from):
//   ℓ ≈ L + a·Δd,   a = (D + P)/(L + |P|),
// which is exact at the start (Δd = 0, so a spring starts with the force it holds) and at the
// predicted end (a·e = |P| − L): a spring on it acts along the bisector of the start and the
// predicted normal, |a| = cos(φ/2), and holds the distance of disks that turn as predicted. Off the
// chord ℓ is above the secant by about u·(u − et)/(2L), u = t'·Δd, et = t'·e, t' the unit vector
// across a: beyond the predicted turn, or across it, the secant falls short of the distance. For a
// spring in tension (force N > 0) the energy N·u·(u − et)/(2L) of that excess is the geometric
// spring ½·(N/L)·(u − et/2)², less a constant: stiffness N/L, row t', start stretch Across = −et/2.
// It only stiffens the step's matrix; a spring in compression gets none (its excess only slackens it).
struct CPairChord
{
    double Ax = 0, Ay = 1;  // the secant's row a (not a unit vector: |a| = cos(φ/2))
    double Tx = -1, Ty = 0; // unit t' across a
    double Across = 0;      // −(t'·e)/2 (m)
};

// The chord of a pair with offset (dx, dy), distance L and unit normal (nx, ny) at the start of the
// step, whose partner moves by (ex, ey) against the row disk in the predicted step. Without that
// motion, or for centres that (nearly) coincide, it is the start normal.
inline CPairChord PredictedPairChord(double dx, double dy, double L, double nx, double ny, double ex, double ey)
{
    CPairChord ch;
    ch.Ax = nx, ch.Ay = ny, ch.Tx = -ny, ch.Ty = nx;
    if (ex == 0.0 && ey == 0.0)
        return ch;
    const double px = dx + ex, py = dy + ey;
    const double lp = std::sqrt(px * px + py * py);
    if (!(lp > kDirectionlessDistance) || !(L > kDirectionlessDistance))
        return ch;
    const double ax = (dx + px) / (L + lp), ay = (dy + py) / (L + lp);
    const double la = std::sqrt(ax * ax + ay * ay);
    if (!(la > kDirectionlessDistance / L))
        return ch;
    ch.Ax = ax, ch.Ay = ay;
    ch.Tx = -ay / la, ch.Ty = ax / la;
    ch.Across = -0.5 * (ch.Tx * ex + ch.Ty * ey);
    return ch;
}

// The tension (N) a pair of masses mi and mk needs to turn about each other at the relative
// tangential velocity vt (m/s) at distance L (m): the centripetal force μ·vt²/L of the reduced mass
// μ = mi·mk/(mi + mk).
inline double TurningTension(double mi, double mk, double vt, double L)
{
    return mi > 0.0 && mk > 0.0 && L > kDirectionlessDistance ? mi * mk / (mi + mk) * vt * vt / L : 0.0;
}

} // namespace DiskDDASolver
