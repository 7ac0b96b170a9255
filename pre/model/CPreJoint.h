// CPreJoint: one joint, a straight discontinuity segment that carries its own parameters.
#pragma once

#include "CPreLineSegment.h"

struct CPreJoint : CPreLineSegment
{
    double JointWidth = 0.01; // metres
    double FrictionFactor = 0.3;
    double YoungModulus = 1e9;
    int Id = 0;
    // Joints have no material; always -1, kept because the project file stores it.
    int MaterialId = -1;

    // The field, or 0.0 for a null handle.
    static double GetJointWidth(const CPreJoint* joint);
    static double GetFrictionFactor(const CPreJoint* joint);
    static double GetYoungModulus(const CPreJoint* joint);
};
