// The give-and-lock rule of a contact's rolling resistance in the open-close passes, one for
// disk-disk and disk-line contacts.
#pragma once

#include "ContactCodes.h"

#include <cmath>
#include <cstdint>

namespace DiskDDASolver
{

// What the check changes of one contact's rolling terms. The moment is taken on the relative
// rotation θ, that is on the disk whose rotation counts positive in θ (the partner disk k of a
// disk-disk contact, θ = rotation of k − rotation of the row disk i; the disk of a disk-line
// contact); the row disk i of a disk-disk contact takes the opposite.
struct CRollingChange
{
    bool Changed = false;
    int32_t Mode = 0;       // the new ERollingMode code
    double Rotation = 0.0;  // the new accumulated relative rotation θ (rad)
    double Stiffness = 0.0; // +1: the rolling spring's matrix stiffness kr' enters the system, -1: it leaves
    double Moment = 0.0;    // change of the moment on the relative rotation (N·m)
};

// A rolling spring (mode Spring: kr' in the matrix, moment −kr·θ on the relative rotation) whose
// trial rotation θ + Δθ needs a moment above the friction moment M = ρr·|Fn| gives: the friction
// moment acts against that rotation in place of the spring, θ becomes θ + Δθ, and the energy the
// spring held is let go, never given back. A friction moment (mode FrictionMoment, −M·sign(θ), against
// + at θ = 0) that the trial turn Δθ does not run against, so that it would drive the turn, locks
// back to a spring from zero. `mayGive` false (a static step, or a contact at its change cap): a
// spring never gives, so the passes end. kr in N·m/rad, the moment in N·m, angles in rad.
inline CRollingChange CheckRollingAgainstTrial(int32_t mode, double theta, double turn, double kr, double moment,
                                               bool mayGive)
{
    if (mode == Code(ERollingMode::Spring))
    {
        const double trial = theta + turn;
        if (!mayGive || !(kr * std::abs(trial) > moment))
            return {};
        return {true, Code(ERollingMode::FrictionMoment), trial, -1.0, kr * theta + (trial < 0.0 ? moment : -moment)};
    }
    if (mode != Code(ERollingMode::FrictionMoment) || (theta < 0.0 ? turn < 0.0 : turn > 0.0))
        return {};
    return {true, Code(ERollingMode::Spring), 0.0, 1.0, theta < 0.0 ? -moment : moment};
}

} // namespace DiskDDASolver
