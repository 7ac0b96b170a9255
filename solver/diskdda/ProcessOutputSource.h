// Read-only views of the solver state that the calculation-process file, the view export and
// the end-of-run task update read: the host arrays by their names, and small line, bolt and
// line-contact records gathered by the calculation from its own records.
//
// Views only: the calculation owns the memory and keeps it unchanged while a writer reads it.
// Every per-disk span holds at least DiskCount() entries; slot arrays (bonds, contacts, cracks,
// bolt segments) hold every slot that a disk's [start, start + count) range or a bolt's
// segment list names. CheckProcessOutputSource tells whether a source keeps to that.
#pragma once

#include "CTaskModel.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace DiskDDASolver
{

// A task fixed line as the calculation holds it (the calculation-area edges are not included).
struct CProcessFixedLine
{
    int GroupId = -1;
    int Selected = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double YoungModulus = 1e9;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 1.0;
    double AntiRollingCoefficient = 0.2;
};

// A movable line: its static description and its state after the last step.
struct CProcessMovableLine
{
    int GroupId = -1;
    int Selected = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;                                   // current end points
    double NormalX = 0, NormalY = 0, Offset = 0, Length = 0, DX = 0, DY = 0; // line equation after the last move
    double YoungModulus = 1e9;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 1.0;
    double AntiRollingCoefficient = 0.2;
    int MoveMode = 1;
    std::array<double, 6> ModeParameter{10.0, 0, -1.0, 0, 0, 0};
    bool MovePhase = true;
    int UseModeLoad = 0;
    double ModeLoadVx = 0, ModeLoadVy = 0;
    int ContactDiskCount = 0; // disks touching the line in the last step
    double End1VelocityX = 0, End1VelocityY = 0, End2VelocityX = 0, End2VelocityY = 0;
    double StartTime = 0, EndTime = 1e30; // active while StartTime <= time < EndTime
};

// A bolt of the run with the range of its entries in the bolt-ordered segment list.
struct CProcessBolt
{
    int GroupId = 0;
    int Selected = 0;
    int BoltType = 0;
    std::array<double, 14> BoltValues{0.018, 1e9, 0.23, 9e9, 1e10, 0.3, 0, 0, 0.01, 0, 0, 0, 0, 0};
    int SegmentBegin = 0; // entries [SegmentBegin, SegmentEnd) of BoltSegmentList
    int SegmentEnd = 0;
};

// One node of a disk's fixed-line contact list; Line indexes the solver lines, so the
// calculation-area edges (indices at or past the task's fixed-line count) may appear.
struct CProcessFixedLineContact
{
    int Disk = 0;
    int Line = 0;
    int ContactState = -1;
    double ReferenceDistance = 1.0;
    double ShearDisplacement = 0;
    double SlideDirectionX = -1.0, SlideDirectionY = 0;
    int RollingMode = 0;
    double RelativeRotation = 0;
};

// One node of a disk's movable-line contact list.
struct CProcessMovableLineContact
{
    int Disk = 0;
    int Line = 0;
    double ReferenceRadius = 1.0; // the disk radius when the contact was made
};

struct CProcessDiskArrays
{
    std::span<const double> DiskX, DiskY, DiskRadius;
    std::span<const double> DiskVelocityX, DiskVelocityY, DiskAngularVelocity;
    std::span<const double> DiskDisplacementIncrementX, DiskDisplacementIncrementY;
    std::span<const double> DiskReferenceX, DiskReferenceY; // displacements count from here
    std::span<const double> DiskMass;
    std::span<const double> DiskYoungModulus, DiskFrictionalCoefficient, DiskVelocityReductionIndex,
        DiskAntiRollingCoefficient, DiskCohesion;
    std::span<const double> DiskJointWidth, DiskJointFrictionFactor, DiskJointYoungModulus;
    std::span<const double> DiskJointNormalX, DiskJointNormalY;
    std::span<const int> DiskGroupId, DiskSelected, DiskJointSide;
};

// Bond slots with the per-disk bond lists; the working values are the solver's, converted at
// preparation (tensile limit, friction angle in radians, cohesion force, damping).
struct CProcessBondArrays
{
    std::span<const double> BondLength, BondShearDeformation, BondNormalDeformation1, BondNormalDeformation2;
    std::span<const double> BondNormalStiffness, BondShearStiffness, BondTensileLimit, BondFrictionAngle,
        BondCohesionForce, BondDamping;
    std::span<const int> BondOtherDisk, BondType, BondState;
    std::span<const int> DiskBondStart, DiskBondCount;
};

struct CProcessContactArrays
{
    std::span<const double> ContactReferenceDistance, ContactShearDisplacement, ContactSlideDirectionX,
        ContactSlideDirectionY, ContactRelativeRotation, ContactMinNormalForce;
    std::span<const int> ContactOtherDisk, ContactState, ContactJointType, ContactRollingMode;
    std::span<const int> DiskContactStart, DiskContactCount;
};

struct CProcessCrackArrays
{
    std::span<const double> CrackX1, CrackY1, CrackX2, CrackY2;
    std::span<const int> CrackType;
    std::span<const int> DiskCrackStart, DiskCrackCount;
};

// The bolt-segment field arrays in field-array order, and the bolt-ordered list into them.
struct CProcessBoltArrays
{
    std::span<const CProcessBolt> SolverBolts;
    std::span<const int> BoltSegmentList;
    std::span<const double> BoltSegmentInitialLength, BoltSegmentStiffness, BoltTotalInitialLength,
        BoltSegmentYieldLength, BoltSegmentBreakLength, BoltSegmentElasticStiffness, BoltSegmentPlasticStiffness,
        BoltSegmentDamping, BoltSegmentValueA, BoltSegmentValueB;
    std::span<const int> BoltSegmentState; // 0 or more intact, negative broken
    std::span<const double> BoltSegmentForce, BoltSegmentEnd1X, BoltSegmentEnd1Y, BoltSegmentEnd2X, BoltSegmentEnd2Y,
        BoltSegmentPiece1X, BoltSegmentPiece1Y, BoltSegmentPiece2X, BoltSegmentPiece2Y;

    int BoltSegmentCount() const { return static_cast<int>(BoltSegmentList.size()); }
};

struct CProcessOutputSource
{
    // The loaded task: output names, settings, CPLIT, custom block and the per-disk values
    // that only the task records hold (gravity, density, wave velocities).
    const CTaskModel* Task = nullptr;
    std::int64_t StepCount = 0;
    double CurrentTime = 0;

    CProcessDiskArrays Disks;
    CProcessBondArrays Bonds;
    CProcessContactArrays Contacts;
    CProcessCrackArrays Cracks;
    CProcessBoltArrays Bolts;
    std::span<const CProcessFixedLine> FixedLines; // the task's fixed lines only
    std::span<const CProcessMovableLine> MovableLines;
    // The line-contact list nodes, disk by disk in the order of DisksWithLineContacts, each
    // disk's nodes in list order.
    std::span<const CProcessFixedLineContact> FixedLineContacts;
    std::span<const CProcessMovableLineContact> MovableLineContacts;

    int DiskCount() const { return static_cast<int>(Disks.DiskX.size()); }
};

// Empty when every view is long enough for the counts and ranges it holds and every index
// (bond and contact partners, line-contact disks and lines, bolt segment entries) names an
// element; otherwise what is wrong. Linear in the number of elements.
std::string CheckProcessOutputSource(const CProcessOutputSource& source);

// The same for what the running view export reads: the disks' positions, velocities,
// references, groups and flags, the bond and micro-crack lists, and the bolt segment arrays.
std::string CheckViewSource(const CProcessOutputSource& source);

} // namespace DiskDDASolver
