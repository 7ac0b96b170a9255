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

// The span fields of the views below, each X(element type, name) with the name of the host array
// it views, so that whoever fills a view walks the same list (MakeProcessOutputSource).
// DiskReferenceX/Y: displacements count from here.
#define VOREX_PROCESS_DISK_FIELDS(X)                                                                                   \
    X(double, DiskX)                                                                                                   \
    X(double, DiskY)                                                                                                   \
    X(double, DiskRadius)                                                                                              \
    X(double, DiskVelocityX)                                                                                           \
    X(double, DiskVelocityY)                                                                                           \
    X(double, DiskAngularVelocity)                                                                                     \
    X(double, DiskDisplacementIncrementX)                                                                              \
    X(double, DiskDisplacementIncrementY)                                                                              \
    X(double, DiskReferenceX)                                                                                          \
    X(double, DiskReferenceY)                                                                                          \
    X(double, DiskMass)                                                                                                \
    X(double, DiskYoungModulus)                                                                                        \
    X(double, DiskFrictionalCoefficient)                                                                               \
    X(double, DiskVelocityReductionIndex)                                                                              \
    X(double, DiskAntiRollingCoefficient)                                                                              \
    X(double, DiskCohesion)                                                                                            \
    X(double, DiskJointWidth)                                                                                          \
    X(double, DiskJointFrictionFactor)                                                                                 \
    X(double, DiskJointYoungModulus)                                                                                   \
    X(double, DiskJointNormalX)                                                                                        \
    X(double, DiskJointNormalY)                                                                                        \
    X(int, DiskGroupId)                                                                                                \
    X(int, DiskSelected)                                                                                               \
    X(int, DiskJointSide)

// Bond slots: the working values are the solver's, converted at preparation (tensile limit,
// friction angle in radians, cohesion force, damping).
#define VOREX_PROCESS_BOND_SLOT_FIELDS(X)                                                                              \
    X(double, BondLength)                                                                                              \
    X(double, BondShearDeformation)                                                                                    \
    X(double, BondNormalDeformation1)                                                                                  \
    X(double, BondNormalDeformation2)                                                                                  \
    X(double, BondNormalStiffness)                                                                                     \
    X(double, BondShearStiffness)                                                                                      \
    X(double, BondTensileLimit)                                                                                        \
    X(double, BondFrictionAngle)                                                                                       \
    X(double, BondCohesionForce)                                                                                       \
    X(double, BondDamping)                                                                                             \
    X(int, BondOtherDisk)                                                                                              \
    X(int, BondType)                                                                                                   \
    X(int, BondState)
#define VOREX_PROCESS_BOND_LIST_FIELDS(X) X(int, DiskBondStart) X(int, DiskBondCount)

#define VOREX_PROCESS_CONTACT_SLOT_FIELDS(X)                                                                           \
    X(double, ContactReferenceDistance)                                                                                \
    X(double, ContactShearDisplacement)                                                                                \
    X(double, ContactSlideDirectionX)                                                                                  \
    X(double, ContactSlideDirectionY)                                                                                  \
    X(double, ContactRelativeRotation)                                                                                 \
    X(double, ContactMinNormalForce)                                                                                   \
    X(int, ContactOtherDisk)                                                                                           \
    X(int, ContactState)                                                                                               \
    X(int, ContactJointType)                                                                                           \
    X(int, ContactRollingMode)
#define VOREX_PROCESS_CONTACT_LIST_FIELDS(X) X(int, DiskContactStart) X(int, DiskContactCount)

#define VOREX_PROCESS_CRACK_SLOT_FIELDS(X)                                                                             \
    X(double, CrackX1) X(double, CrackY1) X(double, CrackX2) X(double, CrackY2) X(int, CrackType)
#define VOREX_PROCESS_CRACK_LIST_FIELDS(X) X(int, DiskCrackStart) X(int, DiskCrackCount)

// The bolt-segment field arrays in field-array order (BoltSegmentState apart: 0 or more intact,
// negative broken).
#define VOREX_PROCESS_BOLT_SEGMENT_FIELDS(X)                                                                           \
    X(double, BoltSegmentInitialLength)                                                                                \
    X(double, BoltSegmentStiffness)                                                                                    \
    X(double, BoltTotalInitialLength)                                                                                  \
    X(double, BoltSegmentYieldLength)                                                                                  \
    X(double, BoltSegmentBreakLength)                                                                                  \
    X(double, BoltSegmentElasticStiffness)                                                                             \
    X(double, BoltSegmentPlasticStiffness)                                                                             \
    X(double, BoltSegmentDamping)                                                                                      \
    X(double, BoltSegmentValueA)                                                                                       \
    X(double, BoltSegmentValueB)                                                                                       \
    X(double, BoltSegmentForce)                                                                                        \
    X(double, BoltSegmentEnd1X)                                                                                        \
    X(double, BoltSegmentEnd1Y)                                                                                        \
    X(double, BoltSegmentEnd2X)                                                                                        \
    X(double, BoltSegmentEnd2Y)                                                                                        \
    X(double, BoltSegmentPiece1X)                                                                                      \
    X(double, BoltSegmentPiece1Y)                                                                                      \
    X(double, BoltSegmentPiece2X)                                                                                      \
    X(double, BoltSegmentPiece2Y)

#define VOREX_PROCESS_SPAN(T, Name) std::span<const T> Name;

struct CProcessDiskArrays
{
    VOREX_PROCESS_DISK_FIELDS(VOREX_PROCESS_SPAN)
};

// Bond slots with the per-disk bond lists.
struct CProcessBondArrays
{
    VOREX_PROCESS_BOND_SLOT_FIELDS(VOREX_PROCESS_SPAN)
    VOREX_PROCESS_BOND_LIST_FIELDS(VOREX_PROCESS_SPAN)
};

struct CProcessContactArrays
{
    VOREX_PROCESS_CONTACT_SLOT_FIELDS(VOREX_PROCESS_SPAN)
    VOREX_PROCESS_CONTACT_LIST_FIELDS(VOREX_PROCESS_SPAN)
};

struct CProcessCrackArrays
{
    VOREX_PROCESS_CRACK_SLOT_FIELDS(VOREX_PROCESS_SPAN)
    VOREX_PROCESS_CRACK_LIST_FIELDS(VOREX_PROCESS_SPAN)
};

// The bolt-segment field arrays and the bolt-ordered list into them.
struct CProcessBoltArrays
{
    std::span<const CProcessBolt> SolverBolts;
    std::span<const int> BoltSegmentList;
    VOREX_PROCESS_BOLT_SEGMENT_FIELDS(VOREX_PROCESS_SPAN)
    std::span<const int> BoltSegmentState;

    int BoltSegmentCount() const { return static_cast<int>(BoltSegmentList.size()); }
};

#undef VOREX_PROCESS_SPAN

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
