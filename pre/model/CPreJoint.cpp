// CPreJoint: handle accessors.
#include "CPreJoint.h"

// Reads joint parameters through a possibly null handle; the 0.0 for null looks the same as a
// stored zero.
double CPreJoint::GetJointWidth(const CPreJoint* joint) { return joint ? joint->JointWidth : 0.0; }

double CPreJoint::GetFrictionFactor(const CPreJoint* joint) { return joint ? joint->FrictionFactor : 0.0; }

double CPreJoint::GetYoungModulus(const CPreJoint* joint) { return joint ? joint->YoungModulus : 0.0; }
