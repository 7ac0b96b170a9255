// CPreDisk: one disk (particle) of the model, with its two blocks of disk data.
//
// The current block holds the disk's material group, selected flag and geometry, and serves the
// solver-task export and the model-file import as working space for the parameters. The stored
// block holds the per-disk parameters and initial state the project file keeps. Coordinates and
// radii are metres; the other values SI units.
#pragma once

#include <set>
#include <vector>

struct CPreDiskData
{
    int MaterialGroupId = 0;
    // 1 selected, 0 not.
    int Selected = 0;
    double X = 0.0;
    double Y = 0.0;
    double Radius = 1.0;

    double Density = 2200.0;
    double YoungModulus = 1e10;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 0.0;
    double AntiRollingCoefficient = 0.2;
    double Cohesion = 0.0;

    // Initial translational (m/s) and rotational (rad/s) velocity.
    double InitVelocityX = 0.0;
    double InitVelocityY = 0.0;
    double InitRotationalVelocity = 0.0;
    // m/s².
    double GravityX = 0.0;
    double GravityY = -9.8;
    double InitDisplacementX = 0.0;
    double InitDisplacementY = 0.0;
    double InitPointLoadX = 0.0;
    double InitPointLoadY = 0.0;
    // Directional displacement constraint: unit direction, prescribed displacement along it and
    // spring modulus (twice the condition's value).
    double ConstraintDirectionX = 0.0;
    double ConstraintDirectionY = 1.0;
    double ConstraintDisplacement = 0.0;
    double ConstraintStiffness = 0.0;
    // Point displacement constraint: x, y and spring modulus (twice the condition's value).
    double PointConstraintX = 0.0;
    double PointConstraintY = 0.0;
    double PointConstraintStiffness = 0.0;
    // Non-reflecting boundary.
    double WaveVelocityX = 0.0;
    double WaveVelocityY = 0.0;
    double ConstantLoadX = 0.0;
    double ConstantLoadY = 0.0;
    // Joint next to the disk.
    int JointSideCode = 0;
    double JointNormalX = 0.0;
    double JointNormalY = 0.0;
    double JointOffset = 0.0;
    double JointFrictionFactor = 0.0;
    double JointYoungModulus = 0.0;
    // The disk material's custom-variable values, filled by the export.
    std::vector<double> CustomValues;
};

struct CPreDisk
{
    CPreDiskData Current;
    int Id = 0;
    // Disk-material id copied from the material group; -1 for none.
    int MaterialId = -1;
    // Ids of the free groups the disk belongs to.
    std::set<int> FreeGroups;
    CPreDiskData Stored;
};
