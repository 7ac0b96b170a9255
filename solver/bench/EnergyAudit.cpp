// The energy audit of a disk DDA run.
#include "EnergyAudit.h"

#include "BondTerms.h"
#include "ContactTerms.h"
#include "DiskLineContactTerms.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace DiskDDASolver
{

double StoredContactEnergy(const CTimeStepSequence& seq)
{
    return ContactSpringEnergy(seq.Kernel) + BondSpringEnergy(seq.Kernel) +
           LineContactSpringEnergy(seq.Arrays, seq.LineContacts());
}

// Adds up over a step: it may run once for each sub-step whose solution stands, and the total
// waits in StepLineWork until the next step start collects it.
void CEnergyAudit::WatchSolvedStep(const CTimeStepSequence& seq)
{
    if (!seq.Arrays.SolverMovableLines.empty())
        StepLineWork += MovableLineStepWork(seq.Arrays, seq.LineContacts());
}

// Lets the audit hang on the run's probe directly; events other than these two are ignored.
void CEnergyAudit::Watch(ERunEvent event, const CTimeStepSequence& seq)
{
    if (event == ERunEvent::StepStarted)
        Watch(seq);
    else if (event == ERunEvent::StepSolved)
        WatchSolvedStep(seq);
}

// Runs at a step's start, so the arrays hold the state the previous step ended with, and StepCount
// is that step's number.
void CEnergyAudit::Watch(const CTimeStepSequence& seq)
{
    const CSolverArrays& a = seq.Arrays;
    double kinetic = 0.0, potential = 0.0;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        // A solid disk's moment of inertia is m·r²/2, so turning adds m·r²·ω²/4. With m = 2, r = 1
        // and ω = 2 that is 2 J.
        const double m = a.DiskMass[i], r = a.DiskRadius[i];
        kinetic += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                   0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
        const CTaskDisk& d = Task->TaskDisks[static_cast<std::size_t>(i)];
        // A constant point load acts as the disk's weight does (both are the step's load m·g + F).
        potential -= (m * d.GravityX + d.ConstantPointLoadX) * a.DiskX[i] +
                     (m * d.GravityY + d.ConstantPointLoadY) * a.DiskY[i];
    }
    const double stored = StoredContactEnergy(seq);
    const long long step = seq.StepCount();
    // The lines' work in the step: over its sub-steps, as their solutions stood.
    MovableLines = !a.SolverMovableLines.empty();
    // Taken and cleared before the early return below, so no work is counted in two steps.
    const double lineWork = StepLineWork;
    StepLineWork = 0.0;
    // No step is done yet: only the baselines are set. ExcessStep stays −1, which keeps Print
    // silent.
    if (step == 0)
    {
        StartKinetic = kinetic, StartPotential = potential;
        LastTotal = kinetic + potential;
        LastKinetic = kinetic, LastPotential = potential, LastStored = stored;
        return;
    }
    LineWork += lineWork;
    // For example, starting at rest with potential 100 and now at 60 with 5 J of line work, 45 J
    // are accounted for; a kinetic energy of 47 J is an excess of 2.
    const double excess = kinetic - (StartKinetic + StartPotential - potential + LineWork);
    if (excess > Excess)
        Excess = excess, ExcessStep = step;
    // LineWork is the sum since the start, so the difference from LastTotal removes just this
    // step's share.
    const double total = kinetic + potential - LineWork;
    if (total - LastTotal > Rise)
        Rise = total - LastTotal, RiseStep = step;
    LastTotal = total;
    // Here the differences are per step, so only this step's lineWork is subtracted, not the
    // running sum.
    const double rise = (kinetic - LastKinetic) + (potential - LastPotential) + (stored - LastStored) - lineWork;
    if (step > 1 && rise > TotalRise)
    {
        TotalRise = rise, TotalRiseStep = step;
        RiseKinetic = kinetic - LastKinetic, RisePotential = potential - LastPotential,
        RiseStored = stored - LastStored, RiseLineWork = lineWork;
    }
    // Updated after the comparisons, and in step 1 too, so that step 2 is measured from the end of
    // the first step.
    LastKinetic = kinetic, LastPotential = potential, LastStored = stored;
}

void CEnergyAudit::Print() const
{
    if (Task == nullptr || ExcessStep < 0)
        return;
    std::printf("  energy: largest excess of the kinetic energy over the kinetic energy the run started with and the "
                "potential energy released %.4g J "
                "(step %lld); largest rise of kinetic plus potential energy in a step %.4g J (step %lld)\n",
                Excess, ExcessStep, Rise, RiseStep);
    // Needs at least two finished steps; after a single one only the line above is printed.
    if (TotalRiseStep >= 0)
        std::printf("  energy: largest rise of kinetic, potential, contact spring and bond energy in a step %.4g J "
                    "(step %lld: kinetic %+.4g J, potential %+.4g J, springs %+.4g J)\n",
                    TotalRise, TotalRiseStep, RiseKinetic, RisePotential, RiseStored);
    // (The task's own records may have been handed to the run's end by then.)
    if (TotalRiseStep >= 0 && MovableLines)
        std::printf(
            "  energy: work of the movable lines on the disks %.4g J (in the step of the largest rise %+.4g J), "
            "taken out of the rises above\n",
            LineWork, RiseLineWork);
}

} // namespace DiskDDASolver
