// Per-disk equation terms computed on the host: the constant terms of a run (inertia stiffness,
// gravity, constant loads, constraint and dashpot stiffness) and the terms of every step
// (constraint springs, load ramp, time-dependent loads).
//
// Nine arrays per disk: the symmetric block Kuu Kuv Kur Kvv Kvr Krr over the unknowns u, v
// (displacement increments, m) and r (rotation increment, rad), and the loads Fu Fv (N) and Fr (N·m).
// Every stage adds to the arrays, so only the clearing must come first in a step. Each record set
// holds at most one record per disk, so the parallel passes write disjoint disks.
#pragma once

#include "CSolverArrays.h"

namespace DiskDDASolver
{

// The disks' inertia terms for a step of a.TimeStepCopy: DiskMassTerm = 2m/dt and DiskInertiaTerm,
// its share for the rotation (moment of inertia m r^2 / 2).
void SetDiskInertiaTerms(CSolverArrays& arrays);

// The constant terms, written over the nine arrays: with A = 2m/dt, Kuu = Kvv = A/dt,
// Krr = A·R²/2/dt, Fu = m·gx + Px, Fv = m·gy + Py; plus the static stiffness of directional
// (c·n nᵀ) and point (k·I) constraints and the dashpot stiffness c/dt of non-reflecting disks.
// A dashpot c acts on the step's mean velocity d/dt = (v0 + v1)/2 alone, with no load: its force
// -c·d/dt does the work -c·d²/dt, never positive. (Acting on the end velocity v1 = 2d/dt - v0, a
// stiffness 2c/dt with the load c·v0, it does the work -c·v1·(v0 + v1)·dt/2, which is positive
// when the velocity turns within the step: a disk that a contact throws back is pushed on.)
void ComputeConstantDiskTerms(const CTaskModel& task, CSolverArrays& arrays);

// All nine arrays of every disk to 0.
void ClearDiskEquationTerms(CSolverArrays& arrays);

// First step only: each disk's initial point load becomes its Fu, Fv, and the task disk's initial
// point load is consumed (set to 0), so that it acts once.
void LoadInitialPointLoads(CTaskModel& task, CSolverArrays& arrays);

// Directional springs: rate-dependent stiffness s = c·|v·n|^0.125 along n and the restoring force
// -c·a·n of the accumulated displacement a.
void AddDirectionalSpringTerms(CSolverArrays& arrays);

// Point springs: restoring force -k·(ax, ay) and rate-dependent stiffness k·|v|^0.125 on u and v.
void AddPointSpringTerms(CSolverArrays& arrays);

// While 0 <= t < T (T the ramp time, at least kNoLoadRamp) the constant point loads are scaled to t/T by
// adding P·(t - T)/T.
void AddLoadRampCorrection(CSolverArrays& arrays, double t);

// Every time-dependent load whose table covers t adds value/n·direction to each of its n disks.
void AddTimeHistoryLoads(CSolverArrays& arrays, double t);

// End of a step: the constraint springs follow the step's displacement increments (u, v):
// a += u·nx + v·ny for directional springs, (ax, ay) += (u, v) for point springs.
void AdvanceConstraintDisplacements(CSolverArrays& arrays);

} // namespace DiskDDASolver
