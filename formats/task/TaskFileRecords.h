// The records of a disk DDA task and model file (".Sol2", ".VXF2": disks with their five lists,
// lines, bolts, time histories, run settings) with their defaults, and one field table per record
// that the pre-processor's task export and model-file import, the solver's task reader and
// model-file writer and the post-processor's model-file export all walk, so they always agree on
// the order of the values. Plain C++.
#pragma once

#include <array>
#include <concepts>
#include <type_traits>
#include <string>
#include <vector>

namespace TaskFile
{

// The version texts at the head of a task or model file: the writer's, then the pre-processor's.
inline constexpr const char* kSolverVersion = "KELMORATH.2D-Solver V1.1";
inline constexpr const char* kPreVersion = "KELMORATH.2D-Pre V1.1";

// A pair record (contact or bond) lives in the list of the lower-index disk of the pair.
struct CTaskDiskDiskContact
{
    int OtherDisk = 0;
    int ContactState = -1;
    int JointType = 0;              // 1 across one non-interlocking joint, -1 with an undecided disk, else 0
    double ReferenceDistance = 1.0; // centre distance at which the normal spring is unloaded
    double ShearDisplacement = 0;
    double SlideDirectionX = -1.0;
    double SlideDirectionY = 0;
    int RollingMode = 0; // 0 none, 1 rolling friction, 2 rolling spring
    double RelativeRotation = 0;
    double MinNormalForce = 888888.8; // 888888.8: no normal force reached yet
    std::vector<double> ExtraValues;
    bool operator==(const CTaskDiskDiskContact&) const = default;
};

struct CTaskDiskFixedLineContact
{
    int Line = 0;
    int ContactState = -1;
    double ReferenceDistance = 1.0;
    double ShearDisplacement = 0;
    double SlideDirectionX = -1.0;
    double SlideDirectionY = 0;
    int RollingMode = 0;
    double RelativeRotation = 0;
    std::vector<double> ExtraValues;
    bool operator==(const CTaskDiskFixedLineContact&) const = default;
};

struct CTaskDiskMovableLineContact
{
    int Line = 0;
    double ReferenceDistance = 1.0;
    std::vector<double> ExtraValues;
    bool operator==(const CTaskDiskMovableLineContact&) const = default;
};

struct CTaskBond
{
    int OtherDisk = 0;
    int BondType = 0;
    double BondLength = 1.0;
    double NormalStiffness = 5e9;
    double ShearStiffness = 4e9;
    int BondState = 1; // 0 or below never breaks, 1 to 9 intact, 11 shear break, 12 tensile break
    double TensileStrength = 1e7;
    double InternalFrictionAngle = 35.0; // degrees
    double Cohesion = 0;
    double VelocityReductionIndex = 0;
    double ShearDeformation = 0;
    double NormalDeformation1 = 0;
    double NormalDeformation2 = 0;
    std::vector<double> ExtraValues;
    bool operator==(const CTaskBond&) const = default;
};

struct CTaskMicroCrack
{
    int CrackType = 0; // 0 given with the model, 1 shear break, 2 tensile break
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    bool operator==(const CTaskMicroCrack&) const = default;
};

struct CTaskDisk
{
    int GroupId = 0;
    int Selected = 0;
    double X = 0, Y = 0;
    double Radius = 1.0;
    double Density = 2200.0;
    double YoungModulus = 1e10;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 0;
    double AntiRollingCoefficient = 0.2;
    double Cohesion = 0;
    double InitVelocityX = 0, InitVelocityY = 0;
    double InitRotationVelocity = 0;
    double GravityX = 0, GravityY = -9.8;
    double InitDisplacementX = 0, InitDisplacementY = 0;
    double InitPointLoadX = 0, InitPointLoadY = 0;
    double DirectionalityConstraintX = 0, DirectionalityConstraintY = 1.0;
    double DirectionalityConstraintDisplacement = 0;
    double DirectionalityConstraintStiffness = 0;
    double DisplacementConstraintX = 0, DisplacementConstraintY = 0;
    double DisplacementConstraintStiffness = 0;
    double WaveVelocityX = 0, WaveVelocityY = 0;
    double ConstantPointLoadX = 0, ConstantPointLoadY = 0;
    int JointSide = 0;
    double JointNormalX = 0, JointNormalY = 0;
    double JointWidth = 0;
    double JointFrictionFactor = 0;
    double JointYoungModulus = 0;
    std::vector<double> ExtraValues;
    std::vector<CTaskDiskDiskContact> DiskDiskContacts;
    std::vector<CTaskDiskFixedLineContact> DiskFixedLineContacts;
    std::vector<CTaskDiskMovableLineContact> DiskMovableLineContacts;
    std::vector<CTaskBond> Bonds;
    std::vector<CTaskMicroCrack> MicroCracks;
    bool operator==(const CTaskDisk&) const = default;
};

struct CTaskFixedLine
{
    int GroupId = 0;
    int Selected = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double NormalX = 0, NormalY = 0;
    double Offset = 0;
    double Length = 0;
    double DX = 0, DY = 0;
    double YoungModulus = 1e9;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 0;
    double AntiRollingCoefficient = 0.2;
    std::vector<double> ExtraValues;
    bool operator==(const CTaskFixedLine&) const = default;
};

struct CTaskMovableLine : CTaskFixedLine
{
    int MoveMode = 1;
    std::array<double, 6> ModeParameter{10.0, 0, -1.0, 0, 0, 0};
    bool MovePhase = true;
    int UseModeLoad = 0;
    double ModeLoadVx = 0, ModeLoadVy = 0;
    double End1VelocityX = 0, End1VelocityY = 0;
    double End2VelocityX = 0, End2VelocityY = 0;
    double StartTime = 0;
    double EndTime = 1e30;
    bool operator==(const CTaskMovableLine&) const = default;
};

struct CTaskBolt
{
    int GroupId = 0;
    int Selected = 0;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    double NormalX = 0, NormalY = 0;
    double Offset = 0;
    double Length = 0;
    int BoltType = 1;
    double Diameter = 0.018;
    double YoungModulus = 1e9;
    double PoissonRatio = 0.23;
    double YieldStrength = 9e9;
    double TensileStrength = 1e10;
    double UltimateElongation = 0.3;
    double Prestress = 0;
    double VelocityReductionIndex = 0;
    std::array<double, 6> ExtraParameters{0.01, 0, 0, 0, 0, 0};
    std::vector<double> ExtraValues;
    bool operator==(const CTaskBolt&) const = default;
};

// A bolt segment carried over from an earlier run: its bolt's values and its own state.
struct CTaskOldBolt
{
    int GroupId = 0;
    int Selected = 0;
    int BoltType = 0;
    std::array<double, 14> BoltValues{0.018, 1e9, 0.23, 9e9, 1e10, 0.3, 0, 0, 0.01, 0, 0, 0, 0, 0};
    int BoltCode = 0; // bolt number, or its bitwise complement for a broken segment
    std::array<double, 19> SegmentValues{};
    bool operator==(const CTaskOldBolt&) const = default;
};

// One time-dependent load or velocity: the disks it acts on, a direction and a (time, value) table.
struct CTaskTimeHistory
{
    std::vector<int> DiskIds;
    double DirectionX = 0;
    double DirectionY = 1.0;
    std::vector<double> Times;
    std::vector<double> Values;
    bool operator==(const CTaskTimeHistory&) const = default;
};

// The run settings, in the order the task gives them; the names are the pre-processor's keys.
struct CTaskSettings
{
    int CalculationDynamicGrade = 2; // 0 static, 1 quasi-static, 2 to 6 dynamic of rising speed
    int CalSpanContMode = 0;         // 0 total time, 1 total steps, 2 or more consecutive small steps
    double ConvergenceValue = 5e-7;
    int ConvergenceMonitoringStep = 10;
    double TimeStep = 1e-5;                        // seconds
    double SaveIntervalTime = 0.01;                // seconds between frames of the process file
    int UVI = 100;                                 // view update interval in steps
    double CAX1 = 0, CAY1 = 0, CAX2 = 0, CAY2 = 0; // calculation area corners
    double SolverError = 1e-12;
    int FileOutput = 1;
    int SpecialSetting = 0;
    std::vector<double> CustomVariableValues;
    bool operator==(const CTaskSettings&) const = default;
};

// --- field tables ---------------------------------------------------------------------------
// Visitor v has Int, Double, Bool and Extra (an INT32 count and that many DOUBLEs). With a const
// record the visitor receives values (writing); with a mutable one, references (reading).

template <class R, class T>
concept TaskRecordOf = std::same_as<std::remove_const_t<R>, T>;

// A contact's state: the values between the other element and the extra values. The
// pre-processor's project file keeps the initial contacts with these values too.
template <class V, TaskRecordOf<CTaskDiskDiskContact> R> void VisitContactState(V& v, R& r)
{
    v.Int(r.ContactState), v.Int(r.JointType);
    v.Double(r.ReferenceDistance), v.Double(r.ShearDisplacement);
    v.Double(r.SlideDirectionX), v.Double(r.SlideDirectionY);
    v.Int(r.RollingMode), v.Double(r.RelativeRotation), v.Double(r.MinNormalForce);
}

template <class V, TaskRecordOf<CTaskDiskFixedLineContact> R> void VisitContactState(V& v, R& r)
{
    v.Int(r.ContactState);
    v.Double(r.ReferenceDistance), v.Double(r.ShearDisplacement);
    v.Double(r.SlideDirectionX), v.Double(r.SlideDirectionY);
    v.Int(r.RollingMode), v.Double(r.RelativeRotation);
}

template <class V, TaskRecordOf<CTaskDiskMovableLineContact> R> void VisitContactState(V& v, R& r)
{
    v.Double(r.ReferenceDistance);
}

template <class V, TaskRecordOf<CTaskDiskDiskContact> R> void VisitFields(V& v, R& r)
{
    v.Int(r.OtherDisk), VisitContactState(v, r), v.Extra(r.ExtraValues);
}

template <class V, class R>
requires TaskRecordOf<R, CTaskDiskFixedLineContact> || TaskRecordOf<R, CTaskDiskMovableLineContact>
void VisitFields(V& v, R& r) { v.Int(r.Line), VisitContactState(v, r), v.Extra(r.ExtraValues); }

template <class V, TaskRecordOf<CTaskBond> R> void VisitFields(V& v, R& r)
{
    v.Int(r.OtherDisk), v.Int(r.BondType);
    v.Double(r.BondLength), v.Double(r.NormalStiffness), v.Double(r.ShearStiffness);
    v.Int(r.BondState);
    v.Double(r.TensileStrength), v.Double(r.InternalFrictionAngle), v.Double(r.Cohesion);
    v.Double(r.VelocityReductionIndex), v.Double(r.ShearDeformation);
    v.Double(r.NormalDeformation1), v.Double(r.NormalDeformation2);
    v.Extra(r.ExtraValues);
}

template <class V, TaskRecordOf<CTaskMicroCrack> R> void VisitFields(V& v, R& r)
{
    v.Int(r.CrackType), v.Double(r.X1), v.Double(r.Y1), v.Double(r.X2), v.Double(r.Y2);
}

// The disk's own values; its five lists follow them in the file.
template <class V, TaskRecordOf<CTaskDisk> R> void VisitFields(V& v, R& r)
{
    v.Int(r.GroupId), v.Int(r.Selected);
    for (auto* d : {&r.X,
                    &r.Y,
                    &r.Radius,
                    &r.Density,
                    &r.YoungModulus,
                    &r.FrictionalCoefficient,
                    &r.VelocityReductionIndex,
                    &r.AntiRollingCoefficient,
                    &r.Cohesion,
                    &r.InitVelocityX,
                    &r.InitVelocityY,
                    &r.InitRotationVelocity,
                    &r.GravityX,
                    &r.GravityY,
                    &r.InitDisplacementX,
                    &r.InitDisplacementY,
                    &r.InitPointLoadX,
                    &r.InitPointLoadY,
                    &r.DirectionalityConstraintX,
                    &r.DirectionalityConstraintY,
                    &r.DirectionalityConstraintDisplacement,
                    &r.DirectionalityConstraintStiffness,
                    &r.DisplacementConstraintX,
                    &r.DisplacementConstraintY,
                    &r.DisplacementConstraintStiffness,
                    &r.WaveVelocityX,
                    &r.WaveVelocityY,
                    &r.ConstantPointLoadX,
                    &r.ConstantPointLoadY})
        v.Double(*d);
    v.Int(r.JointSide);
    v.Double(r.JointNormalX), v.Double(r.JointNormalY), v.Double(r.JointWidth);
    v.Double(r.JointFrictionFactor), v.Double(r.JointYoungModulus);
    v.Extra(r.ExtraValues);
}

// The line values shared by fixed and movable lines, without the extra values.
template <class V, class R> void VisitLineValues(V& v, R& r)
{
    v.Int(r.GroupId), v.Int(r.Selected);
    for (auto* d : {&r.X1, &r.Y1, &r.X2, &r.Y2, &r.NormalX, &r.NormalY, &r.Offset, &r.Length, &r.DX, &r.DY,
                    &r.YoungModulus, &r.FrictionalCoefficient, &r.VelocityReductionIndex, &r.AntiRollingCoefficient})
        v.Double(*d);
}

template <class V, TaskRecordOf<CTaskFixedLine> R> void VisitFields(V& v, R& r)
{
    VisitLineValues(v, r);
    v.Extra(r.ExtraValues);
}

template <class V, TaskRecordOf<CTaskMovableLine> R> void VisitFields(V& v, R& r)
{
    VisitLineValues(v, r);
    v.Int(r.MoveMode);
    v.Double(r.ModeParameter[0]), v.Double(r.ModeParameter[1]), v.Double(r.ModeParameter[2]);
    v.Bool(r.MovePhase);
    v.Double(r.ModeParameter[3]), v.Double(r.ModeParameter[4]), v.Double(r.ModeParameter[5]);
    v.Int(r.UseModeLoad);
    for (auto* d : {&r.ModeLoadVx, &r.ModeLoadVy, &r.End1VelocityX, &r.End1VelocityY, &r.End2VelocityX,
                    &r.End2VelocityY, &r.StartTime, &r.EndTime})
        v.Double(*d);
    v.Extra(r.ExtraValues);
}

template <class V, TaskRecordOf<CTaskBolt> R> void VisitFields(V& v, R& r)
{
    v.Int(r.GroupId), v.Int(r.Selected);
    for (auto* d : {&r.X1, &r.Y1, &r.X2, &r.Y2, &r.NormalX, &r.NormalY, &r.Offset, &r.Length})
        v.Double(*d);
    v.Int(r.BoltType);
    for (auto* d : {&r.Diameter, &r.YoungModulus, &r.PoissonRatio, &r.YieldStrength, &r.TensileStrength,
                    &r.UltimateElongation, &r.Prestress, &r.VelocityReductionIndex})
        v.Double(*d);
    for (auto& d : r.ExtraParameters)
        v.Double(d);
    v.Extra(r.ExtraValues);
}

template <class V, TaskRecordOf<CTaskOldBolt> R> void VisitFields(V& v, R& r)
{
    v.Int(r.GroupId), v.Int(r.Selected), v.Int(r.BoltType);
    for (auto& d : r.BoltValues)
        v.Double(d);
    v.Int(r.BoltCode);
    for (auto& d : r.SegmentValues)
        v.Double(d);
}

template <class V, TaskRecordOf<CTaskSettings> R> void VisitFields(V& v, R& s)
{
    v.Int(s.CalculationDynamicGrade), v.Int(s.CalSpanContMode);
    v.Double(s.ConvergenceValue), v.Int(s.ConvergenceMonitoringStep);
    v.Double(s.TimeStep), v.Double(s.SaveIntervalTime), v.Int(s.UVI);
    v.Double(s.CAX1), v.Double(s.CAY1), v.Double(s.CAX2), v.Double(s.CAY2), v.Double(s.SolverError);
    v.Int(s.FileOutput), v.Int(s.SpecialSetting);
    v.Extra(s.CustomVariableValues);
}

// Smallest encoded size of each record (type bytes included, empty extra values and lists), used
// to refuse counts that the bytes left in a file cannot hold.
namespace RecordBytes
{
constexpr std::size_t kInt = 5, kDouble = 9, kBool = 2;
constexpr std::size_t kDisk = 3 * kInt + 34 * kDouble + kInt /*extra*/ + 5 * kInt /*lists*/;
constexpr std::size_t kDiskDiskContact = 4 * kInt + 6 * kDouble + kInt;
constexpr std::size_t kDiskFixedLineContact = 3 * kInt + 5 * kDouble + kInt;
constexpr std::size_t kDiskMovableLineContact = kInt + kDouble + kInt;
constexpr std::size_t kBond = 3 * kInt + 10 * kDouble + kInt;
constexpr std::size_t kMicroCrack = kInt + 4 * kDouble;
constexpr std::size_t kFixedLine = 2 * kInt + 14 * kDouble + kInt;
constexpr std::size_t kMovableLine = 4 * kInt + 28 * kDouble + kBool + kInt;
constexpr std::size_t kBolt = 3 * kInt + 22 * kDouble + kInt;
constexpr std::size_t kOldBolt = 4 * kInt + 33 * kDouble;
constexpr std::size_t kTimeHistory = 2 * kInt + 2 * kDouble;
static_assert(kDisk - kInt - 5 * kInt == 321 && kFixedLine - kInt == 136 && kMovableLine - kInt == 274 &&
              kOldBolt == 317);
} // namespace RecordBytes

} // namespace TaskFile
