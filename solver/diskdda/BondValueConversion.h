// The bond properties in the task's units, turned back from the solver's working values.
//
// The preparation of a run converts a task bond's tensile strength, friction angle, cohesion
// and velocity reduction index into working values scaled by the two disks' radii and masses;
// these functions invert that, so a bond whose working values did not change gets its task
// values back up to rounding. The process-file header and the end-of-run task update share them.
#pragma once

#include <cmath>

namespace DiskDDASolver
{

inline double TaskBondTensileStrength(double tensileLimit, double normalStiffness, double ri, double rj)
{
    return tensileLimit * normalStiffness / std::sqrt(rj * ri);
}

inline double TaskBondFrictionAngleDegrees(double frictionAngleRadians)
{
    return frictionAngleRadians * 57.29577951308232;
}

inline double TaskBondCohesion(double cohesionForce, double ri, double rj)
{
    return cohesionForce * 0.5 / std::sqrt(rj * ri);
}

// Divided by twice the geometric mean of the two disks' masses.
inline double TaskBondVelocityReductionIndex(double damping, double mi, double mj)
{
    return damping / (2.0 * std::sqrt(mj * mi));
}

} // namespace DiskDDASolver
