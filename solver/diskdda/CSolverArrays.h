// CSolverArrays: the flat host arrays and record sets a calculation runs on, built from the task
// records when a run is prepared, and the running copies of the settings.
#pragma once

#include "CTaskModel.h"
#include "KernelFields.h"

#include <array>
#include <cstdint>
#include <vector>

namespace DiskDDASolver
{

// A fixed line or an edge of the calculation area, as the contact search uses it.
struct CSolverLine
{
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double NormalX = 0, NormalY = 0;
    double Offset = 0;
    double DX = 0, DY = 0;
    double Length = 0;
    double YoungModulus = 1e9;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 1.0;
    double AntiRollingCoefficient = 0.2;
    int GroupId = -1;
    int Selected = 0;
};

// A movable line: the line values plus its motion rule, carried over from the task.
struct CSolverMovableLine : CSolverLine
{
    int MoveMode = 1;
    std::array<double, 6> ModeParameter{};
    bool MovePhase = true;
    int UseModeLoad = 0;
    double ModeLoadVx = 0, ModeLoadVy = 0;
    double End1VelocityX = 0, End1VelocityY = 0;
    double End2VelocityX = 0, End2VelocityY = 0;
    double StartTime = 0, EndTime = 0;
    int ContactDiskCount = 0;
    // How far the end points moved in this step's motion phase (0 for a line that did not move):
    // the line stood there at the start of the step.
    double StepMotionX1 = 0, StepMotionY1 = 0, StepMotionX2 = 0, StepMotionY2 = 0;
    // The turn of this step's motion (mode 3: radians, counter-clockwise) about the point the line
    // turned about at the start of the step; 0 for a line that only translated or whose ends moved
    // on their own.
    double StepTurn = 0, StepTurnCentreX = 0, StepTurnCentreY = 0;
    // Rectangle of grid cells the line can touch; -1 until the motion phase computes it.
    std::int64_t CellRowMin = -1, CellRowMax = -1, CellColumnMin = -1, CellColumnMax = -1;
};

struct CDirectionalConstraint
{
    double DirectionX = 0, DirectionY = 1.0;
    double Displacement = 0; // accumulated along the direction
    double Stiffness = 1e11;
    int Disk = 0;
};

struct CPointConstraint
{
    double DisplacementX = 0, DisplacementY = 0; // accumulated
    double Stiffness = 1e11;
    int Disk = 0;
};

// Dashpots of a non-reflecting boundary.
struct CNonReflectingDisk
{
    double DampingX = 0, DampingY = 0, DampingRotation = 0;
    int Disk = 0;
};

struct CConstantLoad
{
    double ForceX = 0, ForceY = 0;
    int Disk = 0;
};

// A time-dependent load or velocity: a piecewise-linear (time, value) table, a direction and the
// disks it acts on. The table has at least two points with strictly ascending times (checked
// before a run); CachedInterval only moves forward.
struct CTimeHistory
{
    double DirectionX = 0, DirectionY = 1.0;
    std::vector<double> Times;
    std::vector<double> Values;
    std::vector<std::int32_t> DiskIds; // each disk once
    std::int32_t CachedInterval = 0;
};

// Host arrays: one array per field and element kind. A disk's bonds, contacts and micro-cracks are
// slices [start, start + count) of the slot arrays; a pair lies in the lower-index disk's list.
struct CSolverArrays
{
    // Per disk.
    std::int32_t DiskCount = 0;
    // The fields the kernels share (KernelFields.h), then the host's own.
#define VOREX_HOST_DISK_ARRAY(T, Name) std::vector<T> Name;
    VOREX_DISK_UPLOAD_FIELDS(VOREX_HOST_DISK_ARRAY)
#undef VOREX_HOST_DISK_ARRAY
    std::vector<std::int32_t> DiskGroupId, DiskSelected;
    std::vector<double> DiskReferenceX, DiskReferenceY;
    std::vector<std::int32_t> DiskBondStart, DiskBondCount;
    std::vector<std::int32_t> DiskContactStart, DiskContactCount, DiskContactCountSaved, DiskContactCapacity;
#define VOREX_HOST_CRACK_LIST(T, Name) std::vector<T> Name;
    VOREX_CRACK_LIST_FIELDS(VOREX_HOST_CRACK_LIST)
#undef VOREX_HOST_CRACK_LIST
    // Equation terms of the disks (symmetric 3x3 block and load), filled by the term stages. A step
    // hands them to the kernels by exchanging the arrays, so after the upload they hold the step
    // before's terms until the next step clears them.
#define VOREX_HOST_TERM_ARRAY(Host, Kernel) std::vector<double> DiskTerm##Host;
    VOREX_EQUATION_TERMS(VOREX_HOST_TERM_ARRAY)
#undef VOREX_HOST_TERM_ARRAY
    std::vector<double> DiskDisplacementIncrementX, DiskDisplacementIncrementY, DiskRotationIncrement;

    // Bond slots.
    std::int32_t BondCount = 0, BondCapacity = 0;
#define VOREX_HOST_BOND_ARRAY(T, Name) std::vector<T> Name;
    VOREX_BOND_SLOT_UPLOAD_FIELDS(VOREX_HOST_BOND_ARRAY)
#undef VOREX_HOST_BOND_ARRAY

    // Disk-disk contact slots.
    std::int32_t ContactCapacity = 0;
#define VOREX_HOST_CONTACT_ARRAY(T, Name) std::vector<T> Name;
    VOREX_CONTACT_SLOT_UPLOAD_FIELDS(VOREX_HOST_CONTACT_ARRAY)
#undef VOREX_HOST_CONTACT_ARRAY

    // Micro-crack slots.
    std::int32_t MicroCrackCount = 0, MicroCrackCapacity = 0;
#define VOREX_HOST_CRACK_ARRAY(T, Name) std::vector<T> Name;
    VOREX_CRACK_SLOT_FIELDS(VOREX_HOST_CRACK_ARRAY)
#undef VOREX_HOST_CRACK_ARRAY

    // Disks whose velocity a time-dependent velocity prescribes, ascending, each once.
    std::int32_t BoundaryDiskCount = 0;
    std::vector<std::int32_t> BoundaryDiskIndex;
    std::vector<double> BoundaryDiskVelocityX, BoundaryDiskVelocityY;

    // Uniform grid over the calculation area with one ring of outer cells.
    double GridOriginX = 0, GridOriginY = 0, GridCellSize = 0;
    std::int64_t GridRows = 0, GridColumns = 0, GridCellCount = 0;

    // Rock bolts (PrepareBolts): bolt g holds entries [BoltSegmentBegin[g], BoltSegmentEnd[g]) of
    // the bolt-ordered BoltSegmentList, whose values are positions in the segment field arrays.
    std::int32_t SolverBoltCount = 0, BoltSegmentCount = 0;
    std::vector<CTaskBolt> SolverBolts;
#define VOREX_HOST_BOLT_ARRAY(T, Name) std::vector<T> Name;
    VOREX_BOLT_FIELDS(VOREX_HOST_BOLT_ARRAY)
    VOREX_BOLT_SEGMENT_FIELDS(VOREX_HOST_BOLT_ARRAY)
#undef VOREX_HOST_BOLT_ARRAY
    // Per segment, the host's own: the two values of the segment's mode.
    std::vector<double> BoltSegmentValueA, BoltSegmentValueB;

    // Record sets.
    std::vector<CSolverLine> SolverLines; // fixed lines, then the four area edges
    std::vector<CSolverMovableLine> SolverMovableLines;
    std::vector<std::int32_t> DisksWithLineContacts;
    std::vector<CDirectionalConstraint> DirectionalConstraints;
    std::vector<CPointConstraint> PointConstraints;
    std::vector<CNonReflectingDisk> NonReflectingDisks;
    std::vector<CConstantLoad> ConstantLoads;
    std::vector<CTimeHistory> TimeLoadHistories;
    std::vector<CTimeHistory> TimeVelocityHistories;

    // Running copies of the settings.
    double SolverErrorCopy = 0, MaxRadiusCopy = 0, MinRadiusCopy = 0, TimeStepCopy = 0;
    int DynamicGradeCopy = 0, StopModeCopy = 0;
    double RunningConvergenceValue = 0;
    int RunningMonitoringStep = 0;
    int SaveIntervalSteps = 1;
    int RunningUVI = 0;
    double AreaMaxX = 0, AreaMaxY = 0;
    double CPLITCopy = 0;
    double LineContactDetectDistance = 0;
    int ThreadTuningPeriod = 1000;
};

// Turns the task records into the host arrays and record sets (replacing earlier ones) and sets
// the running copies of the settings. The task must have passed CheckTaskForCalculation; the
// thread-tuning period keeps its value for dynamic grades without a period of their own.
void BuildSolverArrays(const CTaskModel& task, CSolverArrays& arrays);

} // namespace DiskDDASolver
