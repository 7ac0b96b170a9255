// The element records of the post-processor's model of one calculation-process file.
//
// A field read once from the file header stays fixed while the file is open; a frame field is
// rewritten by every frame load. Defaults are those a record has before any file sets it.
// Disk and line fields refer to elements by their position in the header's lists.
#pragma once

#include <array>
#include <cstdint>

struct CPostDisk
{
    std::int32_t GroupId = 0;          // header
    std::int32_t Selected = 0;         // 1 = selected
    double X = 0, Y = 0, Radius = 1.0; // frame: centre and radius (m)
    double Density = 2200.0;           // header values
    double YoungModulus = 1e10;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 1.0;
    double AntiRollingCoefficient = 0.2;
    double Cohesion = 0;
    double VelocityX = 0, VelocityY = 0, AngularVelocity = 0;      // frame, "ParticleVelocity"
    double GravityX = 0, GravityY = -9.8;                          // header (m/s²)
    double InitialX = 0, InitialY = 0;                             // header: centre at the start of the run
    double DisplacementX = 0, DisplacementY = 0;                   // X - InitialX, Y - InitialY of the loaded frame
    double DisplacementIncrementX = 0, DisplacementIncrementY = 0; // frame, "ParticleDisplacementIncrement"
    // Further header values, kept as read for the exports.
    double StaticValueA = 0, StaticValueB = 0;
    std::int32_t StaticIndex = 0;
    double StaticValueC = 0, StaticValueD = 0.3, StaticValueE = 1e9;
};

struct CPostFixedLine
{
    std::int32_t GroupId = 0;
    std::int32_t Selected = 1;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    // NormalX·x + NormalY·y + LineOffset = 0 on the line; computed at open.
    double NormalX = 0, NormalY = 0, LineOffset = 0, Length = 0;
    double DirectionX = 0, DirectionY = 0; // X2 - X1, Y2 - Y1
    double YoungModulus = 1e9, FrictionalCoefficient = 0.2, VelocityReductionIndex = 1.0, AntiRollingCoefficient = 0.2;
};

// The per-frame "MovableLineVelocity" values of a movable line, in file order.
struct CPostMovableLineVelocity
{
    double ModeLoadVelocityX = 0, ModeLoadVelocityY = 0;
    std::int32_t ContactDiskCount = 0;
    double End1VelocityX = 0, End1VelocityY = 0, End2VelocityX = 0, End2VelocityY = 0;
};

struct CPostMovableLine
{
    std::int32_t GroupId = 0;
    std::int32_t Selected = 1;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // frame
    double YoungModulus = 1e9, FrictionalCoefficient = 0.2, VelocityReductionIndex = 1.0, AntiRollingCoefficient = 0.2;
    std::int32_t MoveMode = 1;
    std::array<double, 6> ModeParameters{10.0, 0, -1.0, 0, 0, 0};
    bool Active = true;                        // frame
    std::int32_t ModeFlag = 0;                 // the solver's mode-load switch
    CPostMovableLineVelocity VelocityValues{}; // frame, "MovableLineVelocity"
    // Drawn only while StartTime <= current time < EndTime.
    double StartTime = 0, EndTime = 1e30;
};

// One segment entry of the header's bolt list.
struct CPostBolt
{
    std::int32_t GroupId = 0;
    std::int32_t Selected = 1;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // frame
    std::int32_t BoltType = 0;
    // [0] diameter, [1] Young's modulus, [2] Poisson's ratio, [3] yield strength,
    // [4] tensile strength, [5] ultimate elongation, [6] prestress, [7] velocity reduction index.
    std::array<double, 14> BoltParameters{0.018, 1e9, 0.23, 9e9, 1e10, 0.3, 0, 0, 0.01, 0, 0, 0, 0, 0};
    // Frame: the bolt's index when intact, its bitwise complement (negative) when broken.
    std::int32_t State = 0;
    double AxialForce = 0;
    // Frame: inner ends of the two pieces of a broken bolt.
    double BreakX1 = 0, BreakY1 = 0, BreakX2 = 0, BreakY2 = 0;
    std::array<double, 10> SegmentParameters{};
};

// A bond of the header, ordered by Disk1.
struct CPostBond
{
    std::int32_t Disk1 = 0, Disk2 = 0;
    std::array<std::int32_t, 2> BondFlags{0, 1};
    // Normal and shear stiffness, tensile strength, friction angle (degrees), cohesion,
    // velocity reduction index.
    std::array<double, 6> BondParameters{1e10, 1e10, 1e6, 0.0872664626, 1e6, 1e4};
};

// A bond of the loaded frame, ordered by Disk1.
struct CPostBondState
{
    std::int32_t Disk1 = 0, Disk2 = 1;             // "ParticleBondPosition"
    std::array<double, 4> BondForce{1.0, 0, 0, 0}; // "ParticleBondForce"
};

struct CPostParticleContact
{
    std::int32_t Disk1 = 0, Disk2 = 0;
    std::array<std::int32_t, 2> ContactInts{-1, 0};
    std::array<double, 4> ContactValues{1.0, 0, -1.0, 0};
    std::int32_t ContactState = 0;
    std::array<double, 2> ContactValues2{};
};

struct CPostFixedLineContact
{
    std::int32_t Disk = 0;
    std::int32_t Line = 0; // fixed-line index
    std::int32_t ContactInt = -1;
    std::array<double, 4> ContactValues{1.0, 0, -1.0, 0};
    std::int32_t ContactState = 0;
    double ContactValue2 = 0;
};

struct CPostMovableLineContact
{
    std::int32_t Disk = 0;
    std::int32_t Line = 0; // movable-line index
    double ContactValue = 1.0;
};

// Each crack is listed once for each of its two disks.
struct CPostMicroCrack
{
    std::int32_t Disk = 0, CrackType = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// A selection line or a cutting line.
struct CPostSelectionLine
{
    std::int32_t Value = 0;
    std::int32_t Selected = 1;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, NormalX = 0, NormalY = 0, LineOffset = 0, Length = 0;
};

struct CPostSelectionSquare
{
    std::int32_t Value = 0;
    std::int32_t Selected = 1;
    double XMin = 0, YMin = 0, XMax = -100.0, YMax = 100.0;
};
