// Test and benchmark scenes for the contact kernels: disks, bonds, a kernel state and a step loop.
#pragma once

#include "ContactWork.h"
#include "KernelArrays.h"

#include <cstdint>
#include <vector>

namespace DiskDDASolver::Testing
{

struct CSceneDisk
{
    double X = 0.0, Y = 0.0, R = 1.0;
    double VX = 0.0, VY = 0.0;
    bool Fixed = false;              // held in place by a stiff spring on all three unknowns
    double LoadX = 0.0, LoadY = 0.0; // constant load besides gravity
    int32_t JointSide = 0;
    double JointNormalX = 0.0, JointNormalY = 0.0, JointOffset = 0.0, JointFriction = 0.0, JointYoung = 0.0;
};

struct CSceneBond
{
    int32_t A = 0, B = 1; // A < B
    double NormalStiffness = 1e6, ShearStiffness = 4e5, TensileLimit = 1e-3;
    double FrictionAngle = 0.5, Cohesion = 1e3;
    int32_t Type = 0, State = 1;
};

struct CSceneOptions
{
    double TimeStep = 1e-4;
    double GravityY = -9.81;
    double Density = 2650.0;
    double YoungModulus = 1e8;
    double Friction = 0.5;
    double VelocityReductionIndex = 0.0;
    double AntiRolling = 0.0;
    double Cohesion = 0.0;
    int32_t DynamicLevel = 2;
    int32_t StopMode = 2;
    int32_t ContactReservePerDisk = 4; // initial contact slots per disk (the host reserve)
    double AreaMargin = 1.0;           // calculation area beyond the disks' bounding box
    double SolveTolerance = 0.0;
    double SolveRelativeTolerance = 1e-20;
};

// Allocates and fills the kernel state for the scene (as the host upload would), builds the grid
// and sizes the contact work. Returns false when the kernel state refuses the sizes.
bool BuildScene(CKernelArrays& state, CContactWork& work, const std::vector<CSceneDisk>& disks,
                const std::vector<CSceneBond>& bonds, const CSceneOptions& options);

// Two unit disks pressed 1 cm into each other on the x axis, without gravity, their one contact
// assembled once (disk 0 its row disk). Returns false when the kernel state refuses the sizes.
bool BuildPressedPair(CKernelArrays& state, CContactWork& work);

struct CStepStats
{
    bool SolvedOk = true;
    int64_t SolveIterations = 0;
    int32_t OpenClosePasses = 0; // solves in the step's open-close loop
};

// One time step: assembly with contacts, host terms (none), solve, open-close loop (capped), update.
CStepStats StepScene(CKernelArrays& state, CContactWork& work, int32_t maxPasses = 64);

// Largest speed over the free disks and largest overlap r_i + r_j - distance over all contact pairs.
double MaxSpeed(const CKernelArrays& state);
double MaxOverlap(const CKernelArrays& state);

// A rectangular box of fixed wall disks (floor and two sides) of radius wallR holding `count`
// free disks with radii in [rMin, rMax], stacked above the floor in hexagonal rows of pitch
// 2·rMax + gap, each row a further gap above its hollows. The free disks come first.
std::vector<CSceneDisk> MakePile(int32_t count, double rMin, double rMax, double wallR, uint64_t seed,
                                 double gap = 0.02);

} // namespace DiskDDASolver::Testing
