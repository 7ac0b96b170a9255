// The energy audit of a disk DDA run.
#include "EnergyAudit.h"

#include "BondTerms.h"
#include "ContactTerms.h"
#include "DiskLineContactTerms.h"

#include <cstdint>
#include <cstdio>

namespace DiskDDASolver
{

double StoredContactEnergy(const CTimeStepSequence& seq)
{
    return ContactSpringEnergy(seq.Kernel) + BondSpringEnergy(seq.Kernel) +
           LineContactSpringEnergy(seq.Arrays, seq.LineContacts());
}

void CEnergyAudit::Watch(const CTimeStepSequence& seq)
{
    const CSolverArrays& a = seq.Arrays;
    double kinetic = 0.0, potential = 0.0;
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const double m = a.DiskMass[i], r = a.DiskRadius[i];
        kinetic += 0.5 * m * (a.DiskVelocityX[i] * a.DiskVelocityX[i] + a.DiskVelocityY[i] * a.DiskVelocityY[i]) +
                   0.25 * m * r * r * a.DiskAngularVelocity[i] * a.DiskAngularVelocity[i];
        const CTaskDisk& d = Task->TaskDisks[static_cast<std::size_t>(i)];
        potential -= m * (d.GravityX * a.DiskX[i] + d.GravityY * a.DiskY[i]);
    }
    const double stored = StoredContactEnergy(seq);
    const long long step = seq.StepCount();
    if (step == 0)
    {
        StartPotential = potential;
        LastTotal = kinetic + potential;
        LastKinetic = kinetic, LastPotential = potential, LastStored = stored;
        return;
    }
    const double excess = kinetic - (StartPotential - potential);
    if (excess > Excess)
        Excess = excess, ExcessStep = step;
    const double total = kinetic + potential;
    if (total - LastTotal > Rise)
        Rise = total - LastTotal, RiseStep = step;
    LastTotal = total;
    const double rise = (kinetic - LastKinetic) + (potential - LastPotential) + (stored - LastStored);
    if (step > 1 && rise > TotalRise)
    {
        TotalRise = rise, TotalRiseStep = step;
        RiseKinetic = kinetic - LastKinetic, RisePotential = potential - LastPotential,
        RiseStored = stored - LastStored;
    }
    LastKinetic = kinetic, LastPotential = potential, LastStored = stored;
}

void CEnergyAudit::Print() const
{
    if (Task == nullptr || ExcessStep < 0)
        return;
    std::printf("  energy: largest excess of the kinetic energy over the potential energy released %.4g J "
                "(step %lld); largest rise of kinetic plus potential energy in a step %.4g J (step %lld)\n",
                Excess, ExcessStep, Rise, RiseStep);
    if (TotalRiseStep >= 0)
        std::printf("  energy: largest rise of kinetic, potential, contact spring and bond energy in a step %.4g J "
                    "(step %lld: kinetic %+.4g J, potential %+.4g J, springs %+.4g J)\n",
                    TotalRise, TotalRiseStep, RiseKinetic, RisePotential, RiseStored);
}

} // namespace DiskDDASolver
