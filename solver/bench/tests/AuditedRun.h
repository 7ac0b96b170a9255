// A solver run stepped under the energy audit's eye.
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

// Takes `steps` steps of the run, the audit watching after each.
inline void AuditedSteps(LineContactTest::CLineContactRun& run, CEnergyAudit& audit, int steps)
{
    for (int step = 0; step < steps; ++step)
    {
        run.Step();
        audit.Watch(run.Sequence());
    }
}

} // namespace DiskDDASolver
