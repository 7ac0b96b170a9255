// The centre distance of a held pair (bond, cohesive contact) over the step, as the step's terms
// see it.
#pragma once

#include "KernelArrays.h"
#include "KernelTolerances.h"

#include <array>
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
// The motion of disk j against disk i over the step: the one its start velocities predict, towards
// which the step's terms first take the secant, and the one the solution x holds, towards which the
// open-close passes take it again.
inline void PredictedPairMotion(const CKernelArrays& s, int32_t i, int32_t j, double& ex, double& ey)
{
    const double dt = s.d_TimeStep;
    ex = (s.d_DiskVelocityX[j] - s.d_DiskVelocityX[i]) * dt;
    ey = (s.d_DiskVelocityY[j] - s.d_DiskVelocityY[i]) * dt;
}

inline void SolvedPairMotion(const CKernelArrays& s, int32_t i, int32_t j, double& mx, double& my)
{
    mx = s.d_DiskDisplacementX[j] - s.d_DiskDisplacementX[i];
    my = s.d_DiskDisplacementY[j] - s.d_DiskDisplacementY[i];
}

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

// How far the secant taken over the motion the chord was built for falls short of the distance the
// pair has after the relative centre displacement (mx, my) (m): |D + Δd| − L − a·Δd. Zero where
// Δd is the motion the chord was built for (and at the start); second order in the difference.
inline double ChordShortfall(const CPairChord& ch, double dx, double dy, double L, double mx, double my)
{
    const double px = dx + mx, py = dy + my;
    return std::sqrt(px * px + py * py) - L - (ch.Ax * mx + ch.Ay * my);
}

// The terms springs between a row disk i and a column disk j add to the step's system: disk i's block
// I and disk j's block J (UU UV UR VV VR RR), their loads (U V R), and the coupling P (rows of disk
// i, columns of disk j, row-major). A spring of stiffness k, start force F (tension positive) and
// transfer rows a (disk i) and b (disk j) adds k·a·aᵀ and F·a to disk i, k·b·bᵀ and −F·b to disk j
// and −k·a·bᵀ to the coupling.
// The same layout carries a change of such terms (a contact's tangential terms, a secant taken
// again), added to the system by the open-close passes.
struct CPairTerms
{
    std::array<double, 6> I{}, J{}; // UU UV UR VV VR RR
    std::array<double, 3> LoadI{}, LoadJ{};
    std::array<double, 9> P{};

    void Add(double k, double F, const double (&a)[3], const double (&b)[3])
    {
        I[0] += k * a[0] * a[0], I[1] += k * a[0] * a[1], I[2] += k * a[0] * a[2];
        I[3] += k * a[1] * a[1], I[4] += k * a[1] * a[2], I[5] += k * a[2] * a[2];
        J[0] += k * b[0] * b[0], J[1] += k * b[0] * b[1], J[2] += k * b[0] * b[2];
        J[3] += k * b[1] * b[1], J[4] += k * b[1] * b[2], J[5] += k * b[2] * b[2];
        for (size_t r = 0; r < 3; ++r)
        {
            LoadI[r] += F * a[r];
            LoadJ[r] -= F * b[r];
            for (size_t c = 0; c < 3; ++c)
                P[r * 3 + c] -= k * a[r] * b[c];
        }
    }

    void Subtract(const CPairTerms& o)
    {
        for (size_t a = 0; a < 6; ++a)
            I[a] -= o.I[a], J[a] -= o.J[a];
        for (size_t a = 0; a < 3; ++a)
            LoadI[a] -= o.LoadI[a], LoadJ[a] -= o.LoadJ[a];
        for (size_t a = 0; a < 9; ++a)
            P[a] -= o.P[a];
    }
};

// Adds the row disk's share of pair terms t (its block and loads) to disk i.
inline void AddRowDiskTerms(CKernelArrays& s, int32_t i, const CPairTerms& t)
{
    s.d_DiagUU[i] += t.I[0];
    s.d_DiagUV[i] += t.I[1];
    s.d_DiagUR[i] += t.I[2];
    s.d_DiagVV[i] += t.I[3];
    s.d_DiagVR[i] += t.I[4];
    s.d_DiagRR[i] += t.I[5];
    s.d_LoadU[i] += t.LoadI[0];
    s.d_LoadV[i] += t.LoadI[1];
    s.d_LoadR[i] += t.LoadI[2];
}

// A held pair's secant is taken again from the solution of a pass where the distance it leaves out
// there (ChordShortfall) would change the energy of the pair's normal springs by more than
// kHeldPairChordWorkShare of the step's motion (x0·K_m·x0 of the step's start, the share the solve
// leaves its own error), and by more than round-off of the distance (kHeldPairChordRoundOff of it).
// The secants stand, and each pair whose secant still misses counts as unsettled (its update keeps
// the shortfall out of its springs), on the step's last allowed pass and once
// kMaxHeldPairChordPasses passes in a row have changed the secants and nothing else. A pass that
// changes a contact (disk-disk or disk-line) starts the count again, so a secant never stands while
// a contact's change moves the solution away from it (a secant that stands while contacts still
// close lets the step make energy). Past kSettlingOpenClosePasses, where each contact changes only
// a few times more, kSettlingHeldPairChordPasses such passes in a row suffice.
inline constexpr double kHeldPairChordWorkShare = 1e-9;
inline constexpr double kHeldPairChordRoundOff = 1e-13;
inline constexpr int32_t kMaxHeldPairChordPasses = 16;

// What bounds a step's passes besides each contact's own change cap: contacts coupled through a
// stiff pile hand their changes on to one another (one closes from its gap and stretches its
// neighbour, which opens and lets the first overlap ...), each within its own cap, so that a step
// of a thousand contacts ran hundreds of passes. After kSettlingOpenClosePasses passes every
// contact of the step is held as one at its change cap: it closes where its disks overlap and
// locks where its friction would drive the slip, and nothing else; one closed from a gap that ends
// stretched keeps its spring without the closing load (it only pushes, from where the disks stood
// at the start of the step, and counts as unsettled). Each contact then changes at most twice more
// (closes, loses its closing load; or locks), and the held pairs' secants stand after
// kSettlingHeldPairChordPasses passes in a row that changed nothing else, so the passes end within
// a few dozen more. The passes before leave frictional piles whose friction settles late in a
// step as they were (a pile at 1e11 N/m and 1 ms steps comes to rest with 4 unsettled steps
// against 2).
inline constexpr int32_t kSettlingOpenClosePasses = 24;
inline constexpr int32_t kSettlingHeldPairChordPasses = 4;

// Whether the pass being checked holds every contact as one at its change cap.
inline bool PassesOnlyLock(const CKernelArrays& s) { return s.m_OpenClosePass > kSettlingOpenClosePasses; }

// Whether the pass being checked may still take the held pairs' secants again.
inline bool HeldPairChordsFollow(const CKernelArrays& s)
{
    return s.m_LastOpenClosePass == 0 &&
           s.m_ChordOnlyPasses < (PassesOnlyLock(s) ? kSettlingHeldPairChordPasses : kMaxHeldPairChordPasses);
}

// Whether a shortfall `miss` (m) of a pair at distance L whose normal springs end the solution with
// forces of magnitude `force` (N, summed) and stiffness `stiffness` (N/m, summed) is worth taking
// the secant again for, against the energy budget (J).
inline bool ChordMissMatters(double miss, double L, double force, double stiffness, double budget)
{
    const double m = std::abs(miss);
    return m > kHeldPairChordRoundOff * L && m * (force + stiffness * m) > budget;
}

// The tension (N) a pair of masses mi and mk needs to turn about each other at the relative
// tangential velocity vt (m/s) at distance L (m): the centripetal force μ·vt²/L of the reduced mass
// μ = mi·mk/(mi + mk).
inline double TurningTension(double mi, double mk, double vt, double L)
{
    return mi > 0.0 && mk > 0.0 && L > kDirectionlessDistance ? mi * mk / (mi + mk) * vt * vt / L : 0.0;
}

} // namespace DiskDDASolver
