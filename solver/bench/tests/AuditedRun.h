// A solver run stepped under the energy audit's eye, and the bonds of the bonded disks it runs.
#pragma once

#include "EnergyAudit.h"
#include "LineContactRun.h"

namespace DiskDDASolver
{

// An audit of the run's task that has seen the run as it stands.
inline CEnergyAudit WatchedAudit(LineContactTest::CLineContactRun& run)
{
    CEnergyAudit audit;
    audit.Task = &run.Sequence().Task();
    audit.Watch(run.Sequence());
    return audit;
}

// Takes `steps` steps of the run, the audit watching after each and where each (sub-)step's
// solution stands.
inline void AuditedSteps(LineContactTest::CLineContactRun& run, CEnergyAudit& audit, int steps)
{
    run.Sequence().SetProbe([&audit](ERunEvent event, const CTimeStepSequence& seq) {
        if (event == ERunEvent::StepSolved)
            audit.Watch(event, seq);
    });
    for (int step = 0; step < steps; ++step)
    {
        run.Step();
        audit.Watch(run.Sequence());
    }
    run.Sequence().SetProbe({});
}

// A bond between two touching 1 cm disks (kn `stiffness` N/m, ks 0.8 of it, tensile strength
// `strength` Pa, cohesion twice it, friction angle 30°).
inline CTaskBond TouchingBond(int other, double stiffness, double strength)
{
    CTaskBond bond;
    bond.OtherDisk = other;
    bond.BondLength = 0.02;
    bond.NormalStiffness = stiffness, bond.ShearStiffness = 0.8 * stiffness;
    bond.TensileStrength = strength, bond.Cohesion = 2 * strength;
    bond.InternalFrictionAngle = 30;
    return bond;
}

// The bonds the run's disks still hold.
inline int BondCount(const CKernelArrays& k)
{
    int bonds = 0;
    for (int32_t i = 0; i < k.d_DiskCount; ++i)
        bonds += k.d_DiskBondCount[i];
    return bonds;
}

} // namespace DiskDDASolver
