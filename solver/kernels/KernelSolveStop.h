// The stopping rule of the solve: its bounds, the work of the residual force over the solution, and
// the exits that take it.
#pragma once

#include "KernelSolveTeam.h"

#include <cmath>

namespace DiskDDASolver::SolveDetail
{

// What a check on the residual itself finds: x·g (g = Kx - F), x·F and the round-off scale
// Σ|x|·(|Kx| + |F|) over the components.
struct CWorkCheck
{
    double Work = 0.0, LoadWork = 0.0, Scale = 0.0;
    // x·Kx, and whether the sums are finite with x·Kx > 0 (the solution can be scaled to do no work).
    double Stiffness() const { return Work + LoadWork; }
    bool Scalable() const
    {
        return std::isfinite(Work) && std::isfinite(LoadWork) && std::isfinite(Scale) && Stiffness() > 0.0;
    }
};

// The stopping bounds of a solve from its first residual products. The residual product is
// measured against the system's own scale. The allowed error is the fraction of the first g·z
// still left, so a light disk and a heavy one, a long step and a short one are solved to the same
// accuracy (the start is the last solution, so the first g·z is the part of the step the start does
// not already hold, such as gravity on a thrown disk). A later open-close pass of the step is solved
// to the same fraction of the step's first g·z. Below d_SolveRelativeTolerance·max(F·D^-1·F, first
// g·z) round-off decides, and the solve ends there (the diagonal blocks give the load's scale as
// well as M does, for a fraction of the work).
//
// g·z says how far the solution is from the system's, not what its error does to the motion. The
// step's velocity update, v1 = 2x/Δt - v0, turns the work of the residual force over the step's
// displacement, x·g, into kinetic energy no force did: that work is what the error makes in the
// step, whatever the stiffness, step length or setting. It is first order in the error (for the
// iterates of the conjugate gradients x·g = x0·K·(x - x*) in exact arithmetic, 0 from a start at
// rest), so a g·z within its bound leaves it large where the start holds much motion and the
// matrix is stiff: a pile at 1e11 N/m whose open-close pass starts from the last solution gained
// 0.12 J in a step, one whose rate factor raises its contacts' stiffness 500-fold far more. So the
// solve also goes on until that work is within kSolveErrorWorkFraction of the step's motion,
// x0·K_m·x0 of the step's first start (four times its kinetic energy; the first solve's drops where
// it started at rest). Work the error takes out of the motion is not bounded: it slows, it never
// throws. Round-off alone ends a solve before: where g·z reaches its floor, x·g is as near as the
// residual can tell. A static step (no inertia) has no velocities to update: g·z alone decides.
//
// Where g·z allows a stop, the work is taken on the residual Kx - F itself (a product over the
// rows, which also lays down (D + U) x); where it is still too large the iterations go on keeping it
// from their own vectors, x·g = -((D + U) x)·r with g = -(D + L) r, at one more vector an
// iteration, and a stop on the kept value is checked on the residual again: kept by recurrences its
// round-off grows with the start's (in a pass that started 1.5e7 J of work away it was off by
// 0.04 J). A solve whose work is within its budget when g·z first allows costs one product more.
// Where a check finds the work above its budget by at most kSolveWorkScaleReach, and scaling the
// solution keeps g·z within the task's bound, the solve meets the budget by that scaling instead of
// iterating on. The budget never falls below the round-off floor of x·g (kSolveWorkRoundOff).
struct CSolveBounds
{
    double RoundOff = 0.0;    // the round-off floor
    double Bound = 0.0;       // the g·z the step's solution must reach (the task's tolerance)
    double Stop = 0.0;        // where this solve stops: a pass the caller solves again may stop looser
    double StepEnergy = 0.0;  // d_SolveStepEnergyReference
    double StartEnergy = 0.0; // x0·K_m·x0 of this solve's start
    bool Dynamic = false;     // a step with inertia, whose velocities the solution updates
    // A pass the caller solves again or goes on from (d_SolvePassTolerance set, no tighter than the
    // task's): only g·z decides where it stops, even where its bound is the task's own.
    bool Pass = false;
    CSolveBounds(const CKernelArrays& s, double rho, double fmf, double startEnergy)
    {
        const double scale = std::max(std::abs(fmf), std::abs(rho));
        const double reference = std::max(std::abs(rho), s.d_SolveStepReference);
        const double tolerance = s.d_SolveTolerance;
        RoundOff = s.d_SolveRelativeTolerance * scale;
        Bound = std::max(tolerance * reference, RoundOff);
        Stop = std::max(std::max(s.d_SolvePassTolerance, tolerance) * reference, RoundOff);
        StepEnergy = s.d_SolveStepEnergyReference;
        StartEnergy = std::abs(startEnergy);
        Dynamic = s.d_TimeStep > 0.0;
        Pass = s.d_SolvePassTolerance > 0.0 && s.d_SolvePassTolerance >= tolerance;
    }
    // The largest work of the residual force the solution may keep: its share of the step's motion,
    // and never less than what double precision can tell of x·g at the last check.
    double WorkBudget(const CSolveEnergyDrops& drops) const
    {
        const double motion = StepEnergy > 0.0 ? StepEnergy : StartEnergy > 0.0 ? StartEnergy : drops.Total;
        return std::max(kSolveErrorWorkFraction * motion, kSolveWorkRoundOff * drops.RoundOffScale);
    }
    // g·z below zero beyond round-off means a diagonal block is not positive definite.
    bool Indefinite(double value) const { return value < 0.0 && -value > Bound; }
    bool Within(double rho, const CSolveEnergyDrops& drops, double bound) const
    {
        if (rho <= RoundOff)
            return true;
        return rho <= bound && (!Dynamic || (drops.Tracking && drops.Work <= WorkBudget(drops)));
    }
    // Where this solve may stop (a pass solved again only decides which contacts close: g·z alone),
    // and where it meets the task's tolerance.
    bool Stops(double rho, const CSolveEnergyDrops& drops) const
    {
        return Pass ? rho <= Stop : Within(rho, drops, Stop);
    }
    bool Meets(double rho, const CSolveEnergyDrops& drops) const { return Within(rho, drops, Bound); }
    // Whether a stop at rho rests on the kept work of the residual force.
    bool StopsOnWork(double rho) const { return Dynamic && !Pass && rho > RoundOff; }
    // Whether a check that found the work above its budget (g·z within Stop) may meet it by scaling
    // the solution: near the budget, and with the change of the residual keeping g·z within Bound.
    bool ScalesNearBudget(double rho, const CSolveEnergyDrops& drops, const CWorkCheck& check) const
    {
        if (!check.Scalable() || !(check.Work <= kSolveWorkScaleReach * WorkBudget(drops)))
            return false;
        const double room = std::sqrt(Bound) - std::sqrt(std::max(0.0, rho));
        return room > 0.0 && check.Work * check.Work <= check.Stiffness() * room * room;
    }
};

// x := factor·x over the thread's domains, run by every thread of the team.
void ScaleSolution(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, double factor);

// Takes the work of the residual force on the residual itself (ResidualWork) into drops.
CWorkCheck CheckWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, CSolveEnergyDrops& drops,
                     CSolveReport& report);

// Scales the solution by x·F/x·Kx (at most 1, at least 0), after which the residual force does no
// work over it: s·x·(s·Kx - F) = s·(s·x·Kx - x·F) = 0. The work left is what round-off leaves.
void ScaleToNoWork(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CWorkCheck& check,
                   CSolveEnergyDrops& drops);

// Every exit of a dynamic step's solve the caller may keep, run by every thread of the team after
// Iterate: unless a check on the residual at this iteration already found the work within its
// budget (or scaled to it), the work is taken on the residual; a solution whose work is above its
// budget, or that broke down after its first iteration, is scaled to do no work (a breakdown whose
// sums are not finite, or whose x·Kx is not positive, stays an error).
void CheckExit(CKernelArrays& s, const CDomainShare& share, CTeamBarrier& barrier, const CSolveBounds& bounds,
               ESolveStatus status, double rho, CSolveEnergyDrops& drops, CSolveReport& report);

} // namespace DiskDDASolver::SolveDetail
