// The energy audit of a disk DDA run (vorex_run_task --energy): after every step, the disks' kinetic
// and potential energy and the energy the contact springs and bonds hold.
#pragma once

#include "CTaskModel.h"
#include "CTimeStepSequence.h"
#include "DiskLineContactTerms.h"

namespace DiskDDASolver
{

// The energy (J) the contact springs and the bonds of a run hold between two steps, disk-disk and
// disk-line, as the solver's own records hold it (ContactSpringEnergy, BondSpringEnergy: the
// bonds' normal and shear springs, LineContactSpringEnergy).
double StoredContactEnergy(const CTimeStepSequence& seq);

// Audits a run's energy after every step: the disks' kinetic energy (moving and turning) against
// the kinetic energy they started with and the potential energy they released under their own
// gravity since the first step. Contacts store and dissipate energy but never make it, so a kinetic
// energy above what the run started with and released is energy from nowhere; the largest excess is
// kept with its step. The largest rise of kinetic plus potential energy in one step is kept too:
// energy stored in compressed contacts comes back as such a rise, so it is a measure of how
// violently a step moved, not a fault by itself. Adding the energy the contact springs and bonds
// hold gives a total that no step may raise beyond round-off; its largest rise is kept with its
// step and what each part added. The total is followed from the end of the first step on: the
// first step finds the contacts the task starts with, whose overlaps are the task's own energy.
// Movable lines (plates) that move do work on the disks through their contacts: in every step and
// sub-step whose solution stands, the force each acting contact exerts through the line on its disk
// at the solution — normal spring, friction, shear spring; not the spring of a contact held without
// its closing load, anchored where its disk started the step — times the line's motion at the contact
// point (MovableLineStepWork), summed over the step's sub-steps, is added to the energy released and
// taken out of the rises, so a plate that compresses or shears a specimen raises nothing by itself
// while energy made anywhere else still shows. A disk's constant point load enters the potential
// energy as its weight does.
struct CEnergyAudit
{
    const CTaskModel* Task = nullptr; // the disks' gravity, in the order of the arrays
    double StartKinetic = 0.0, StartPotential = 0.0, LastTotal = 0.0;
    double Excess = -1e300, Rise = -1e300;
    long long ExcessStep = -1, RiseStep = -1;
    // Kinetic, potential and stored energy after the last step; the largest rise of their sum in a
    // step after the first, its step and the change of each part in it.
    double LastKinetic = 0.0, LastPotential = 0.0, LastStored = 0.0;
    double TotalRise = -1e300, RiseKinetic = 0.0, RisePotential = 0.0, RiseStored = 0.0;
    long long TotalRiseStep = -1;
    // The work the movable lines did on the disks since the first step (J), and in the step of the
    // largest rise.
    double LineWork = 0.0, RiseLineWork = 0.0;
    bool MovableLines = false; // whether the run has movable lines
    // The lines' work in the sub-steps of the step under way so far.
    double StepLineWork = 0.0;

    // At the start of a step (seq.StepCount(): the steps done).
    void Watch(const CTimeStepSequence& seq);
    // Where a step's or sub-step's solution stands (ERunEvent::StepSolved): its lines' work.
    void WatchSolvedStep(const CTimeStepSequence& seq);
    // The run's probe events the audit watches (StepStarted, StepSolved).
    void Watch(ERunEvent event, const CTimeStepSequence& seq);
    // The audit's lines on standard output (none before the first step).
    void Print() const;
};

} // namespace DiskDDASolver
