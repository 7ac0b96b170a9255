// The pre-processor's objects as the records of a solver task and model file (".Sol2", ".VXF2"):
// one pair table per record kind that names which value of the object is which value of the
// record. The task export fills a record from an object (ToTask) and writes it through the
// record's field table; the model-file import reads a record and fills an object from it
// (FromTask); the project file's contact section writes and reads a contact's state through the
// same records. The order and kinds of the values are the field tables' alone.
#pragma once

#include "CPreBolt.h"
#include "CPreBond.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreDisk.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreFixedLine.h"
#include "CPreMovableLine.h"
#include "TaskFileRecords.h"

#include <concepts>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// The contacts a disk carries in the task: each pair in the list of its lower-index disk.
struct CPreTaskContactLists
{
    std::vector<CPreDiskDiskContact> diskDisk;
    std::vector<CPreDiskFixedLineContact> fixedLine;
    std::vector<CPreDiskMovableLineContact> movableLine;
};

namespace PreTaskRecords
{

template <class P, class T>
concept ObjectOf = std::same_as<std::remove_const_t<P>, T>;

// --- pair tables: f(object's value, record's value) for every value both carry -------------------

template <class P, class T, class F>
requires ObjectOf<P, CPreDiskDiskContact>
void MapFields(P& c, T& r, F f)
{
    f(c.SecondDiskId, r.OtherDisk), f(c.StateCode, r.ContactState), f(c.JointFlag, r.JointType);
    f(c.Distance, r.ReferenceDistance), f(c.StateValue1, r.ShearDisplacement);
    f(c.StateValue2, r.SlideDirectionX), f(c.StateValue3, r.SlideDirectionY);
    f(c.StateInt, r.RollingMode), f(c.StateValue4, r.RelativeRotation), f(c.StateValue5, r.MinNormalForce);
    f(c.ExtraValues, r.ExtraValues);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreDiskFixedLineContact>
void MapFields(P& c, T& r, F f)
{
    f(c.LineId, r.Line), f(c.StateCode, r.ContactState);
    f(c.Distance, r.ReferenceDistance), f(c.StateValue1, r.ShearDisplacement);
    f(c.StateValue2, r.SlideDirectionX), f(c.StateValue3, r.SlideDirectionY);
    f(c.StateInt, r.RollingMode), f(c.StateValue4, r.RelativeRotation);
    f(c.ExtraValues, r.ExtraValues);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreDiskMovableLineContact>
void MapFields(P& c, T& r, F f)
{
    f(c.LineId, r.Line), f(c.Distance, r.ReferenceDistance), f(c.ExtraValues, r.ExtraValues);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreCrack>
void MapFields(P& c, T& r, F f) { f(c.Type, r.CrackType), f(c.X1, r.X1), f(c.Y1, r.Y1), f(c.X2, r.X2), f(c.Y2, r.Y2); }

// The bond's other disk is the model's id here; the export puts its task index in the record.
template <class P, class T, class F>
requires ObjectOf<P, CPreBond>
void MapFields(P& b, T& r, F f)
{
    f(b.SecondDiskId, r.OtherDisk), f(b.BondType, r.BondType), f(b.Length, r.BondLength);
    f(b.NormalStiffness, r.NormalStiffness), f(b.ShearStiffness, r.ShearStiffness), f(b.BondCBB, r.BondState);
    f(b.TensileStrength, r.TensileStrength), f(b.InternalFrictionAngle, r.InternalFrictionAngle);
    f(b.Cohesion, r.Cohesion), f(b.VelocityReductionIndex, r.VelocityReductionIndex);
    f(b.ExtraValue1, r.ShearDeformation), f(b.ExtraValue2, r.NormalDeformation1);
    f(b.ExtraValue3, r.NormalDeformation2), f(b.CustomValues, r.ExtraValues);
}

// A disk's values; its selection flag and its five lists are not the object's to give.
template <class P, class T, class F>
requires ObjectOf<P, CPreDiskData>
void MapFields(P& d, T& r, F f)
{
    f(d.MaterialGroupId, r.GroupId);
    f(d.X, r.X), f(d.Y, r.Y), f(d.Radius, r.Radius), f(d.Density, r.Density), f(d.YoungModulus, r.YoungModulus);
    f(d.FrictionalCoefficient, r.FrictionalCoefficient), f(d.VelocityReductionIndex, r.VelocityReductionIndex);
    f(d.AntiRollingCoefficient, r.AntiRollingCoefficient), f(d.Cohesion, r.Cohesion);
    f(d.InitVelocityX, r.InitVelocityX), f(d.InitVelocityY, r.InitVelocityY);
    f(d.InitRotationalVelocity, r.InitRotationVelocity), f(d.GravityX, r.GravityX), f(d.GravityY, r.GravityY);
    f(d.InitDisplacementX, r.InitDisplacementX), f(d.InitDisplacementY, r.InitDisplacementY);
    f(d.InitPointLoadX, r.InitPointLoadX), f(d.InitPointLoadY, r.InitPointLoadY);
    f(d.ConstraintDirectionX, r.DirectionalityConstraintX), f(d.ConstraintDirectionY, r.DirectionalityConstraintY);
    f(d.ConstraintDisplacement, r.DirectionalityConstraintDisplacement);
    f(d.ConstraintStiffness, r.DirectionalityConstraintStiffness);
    f(d.PointConstraintX, r.DisplacementConstraintX), f(d.PointConstraintY, r.DisplacementConstraintY);
    f(d.PointConstraintStiffness, r.DisplacementConstraintStiffness);
    f(d.WaveVelocityX, r.WaveVelocityX), f(d.WaveVelocityY, r.WaveVelocityY);
    f(d.ConstantLoadX, r.ConstantPointLoadX), f(d.ConstantLoadY, r.ConstantPointLoadY);
    f(d.JointSideCode, r.JointSide), f(d.JointNormalX, r.JointNormalX), f(d.JointNormalY, r.JointNormalY);
    f(d.JointOffset, r.JointWidth), f(d.JointFrictionFactor, r.JointFrictionFactor);
    f(d.JointYoungModulus, r.JointYoungModulus), f(d.CustomValues, r.ExtraValues);
}

// The values fixed and movable lines share: slots 0 and 1 of the line parameters are the
// record's DX, DY, slots 2 to 5 its material values.
template <class P, class T, class F> void MapLineFields(P& l, T& r, F f)
{
    f(l.GroupId, r.GroupId), f(l.Selected, r.Selected);
    f(l.X1, r.X1), f(l.Y1, r.Y1), f(l.X2, r.X2), f(l.Y2, r.Y2);
    f(l.NormalX, r.NormalX), f(l.NormalY, r.NormalY), f(l.Offset, r.Offset), f(l.Length, r.Length);
    f(l.LineParameters[0], r.DX), f(l.LineParameters[1], r.DY), f(l.LineParameters[2], r.YoungModulus);
    f(l.LineParameters[3], r.FrictionalCoefficient), f(l.LineParameters[4], r.VelocityReductionIndex);
    f(l.LineParameters[5], r.AntiRollingCoefficient), f(l.CustomValues, r.ExtraValues);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreFixedLine>
void MapFields(P& l, T& r, F f) { MapLineFields(l, r, f); }

template <class P, class T, class F>
requires ObjectOf<P, CPreMovableLine>
void MapFields(P& l, T& r, F f)
{
    MapLineFields(l, r, f);
    f(l.MoveMode, r.MoveMode), f(l.ModeParameter, r.ModeParameter), f(l.ModeFlag, r.MovePhase);
    f(l.UseModeLoad, r.UseModeLoad), f(l.ModeLoadVx, r.ModeLoadVx), f(l.ModeLoadVy, r.ModeLoadVy);
    f(l.EndVelocity1X, r.End1VelocityX), f(l.EndVelocity1Y, r.End1VelocityY);
    f(l.EndVelocity2X, r.End2VelocityX), f(l.EndVelocity2Y, r.End2VelocityY);
    f(l.StartTime, r.StartTime), f(l.EndTime, r.EndTime);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreBolt>
void MapFields(P& b, T& r, F f)
{
    f(b.GroupId, r.GroupId), f(b.Selected, r.Selected);
    f(b.X1, r.X1), f(b.Y1, r.Y1), f(b.X2, r.X2), f(b.Y2, r.Y2);
    f(b.NormalX, r.NormalX), f(b.NormalY, r.NormalY), f(b.Offset, r.Offset), f(b.Length, r.Length);
    f(b.BoltType, r.BoltType), f(b.Diameter, r.Diameter), f(b.YoungModulus, r.YoungModulus);
    f(b.PoissonRatio, r.PoissonRatio), f(b.YieldStrength, r.YieldStrength), f(b.TensileStrength, r.TensileStrength);
    f(b.UltimateElongation, r.UltimateElongation), f(b.Prestress, r.Prestress);
    f(b.VelocityReductionIndex, r.VelocityReductionIndex), f(b.ExtraParameters, r.ExtraParameters);
    f(b.CustomValues, r.ExtraValues);
}

template <class P, class T, class F>
requires ObjectOf<P, CPreOldBolt>
void MapFields(P& o, T& r, F f)
{
    f(o.IntegerValues[0], r.GroupId), f(o.IntegerValues[1], r.Selected), f(o.IntegerValues[2], r.BoltType);
    f(o.Parameters, r.BoltValues), f(o.PieceMarker, r.BoltCode), f(o.StateValues, r.SegmentValues);
}

// --- the record of each object kind (declarations only, for RecordOf) -------------------------

TaskFile::CTaskDiskDiskContact RecordFor(const CPreDiskDiskContact&);
TaskFile::CTaskDiskFixedLineContact RecordFor(const CPreDiskFixedLineContact&);
TaskFile::CTaskDiskMovableLineContact RecordFor(const CPreDiskMovableLineContact&);
TaskFile::CTaskMicroCrack RecordFor(const CPreCrack&);
TaskFile::CTaskBond RecordFor(const CPreBond&);
TaskFile::CTaskDisk RecordFor(const CPreDiskData&);
TaskFile::CTaskFixedLine RecordFor(const CPreFixedLine&);
TaskFile::CTaskMovableLine RecordFor(const CPreMovableLine&);
TaskFile::CTaskBolt RecordFor(const CPreBolt&);
TaskFile::CTaskOldBolt RecordFor(const CPreOldBolt&);
template <class TObject> using RecordOf = decltype(RecordFor(std::declval<const TObject&>()));

// --- the two directions ---------------------------------------------------------------------------

// The record the task carries for an object. A record used again keeps its vectors' room, so a
// writer fills one scratch record per kind without allocating. What the task computes rather than
// keeps: every disk and line is written selected, a bolt's flag as 0 or 1, and a line's DX, DY are
// its direction (X2 - X1, Y2 - Y1), with which the solver places a contact point.
template <class TObject> void ToTask(const TObject& object, RecordOf<TObject>& record)
{
    MapFields(object, record, [](const auto& mine, auto& theirs) { theirs = mine; });
    if constexpr (std::same_as<TObject, CPreDiskData>)
        record.Selected = 1;
    if constexpr (std::same_as<TObject, CPreBolt>)
        record.Selected = object.Selected ? 1 : 0;
    if constexpr (std::same_as<TObject, CPreFixedLine> || std::same_as<TObject, CPreMovableLine>)
        record.Selected = 1, record.DX = object.X2 - object.X1, record.DY = object.Y2 - object.Y1;
}

// The object's values from a record read; what the object keeps that the record lacks stays.
template <class TObject> void FromTask(const RecordOf<TObject>& record, TObject& object)
{
    MapFields(object, record, [](auto& mine, const auto& theirs) { mine = theirs; });
}

// One scratch record of each kind, for the writers and readers that go through many objects.
using CScratchRecords = std::tuple<TaskFile::CTaskDiskDiskContact, TaskFile::CTaskDiskFixedLineContact,
                                   TaskFile::CTaskDiskMovableLineContact, TaskFile::CTaskMicroCrack,
                                   TaskFile::CTaskBond, TaskFile::CTaskDisk, TaskFile::CTaskFixedLine,
                                   TaskFile::CTaskMovableLine, TaskFile::CTaskBolt, TaskFile::CTaskOldBolt>;

template <class TObject> RecordOf<TObject>& ScratchFor(CScratchRecords& scratch)
{
    return std::get<RecordOf<TObject>>(scratch);
}

// The run settings as the task carries them.
TaskFile::CTaskSettings ToTask(const CPreDiskDDASolverSettings& settings);
// Sets the settings' values from a record read, through the setters, in the record's order; the
// custom values stay the settings' own (the record does not name them).
void FromTask(const TaskFile::CTaskSettings& record, CPreDiskDDASolverSettings& settings);

} // namespace PreTaskRecords
