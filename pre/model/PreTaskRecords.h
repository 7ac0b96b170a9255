// The pre-processor's records in the solver-task layout (".Sol2", and the model file that shares
// it): one field table per record, walked by the task export (CStreamRecordWriter), the model-file
// import (CStreamCursor) and, for the contact states, the contact section of the project file, so
// writers and readers always agree on the order of the values.
//
// A visitor has Int, Double, Bool, Extra (an INT32 count and that many DOUBLEs) and Derived(target,
// written): a value the writer computes (`written`) and the reader keeps in `target`. With a const
// record the visitor receives values (writing); with a mutable one, references (reading).
#pragma once

#include "CPreBolt.h"
#include "CPreBond.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreDisk.h"
#include "CPreFixedLine.h"
#include "CPreMovableLine.h"

#include <concepts>
#include <cstddef>
#include <type_traits>
#include <vector>

template <class R, class T>
concept PreRecordOf = std::same_as<std::remove_const_t<R>, T>;

// --- contact states: the values after the ids, the same in the task and in the project file ----

template <class V, PreRecordOf<CPreDiskDiskContact> R> void VisitContactState(V& v, R& c)
{
    v.Int(c.StateCode), v.Int(c.JointFlag);
    v.Double(c.Distance), v.Double(c.StateValue1), v.Double(c.StateValue2), v.Double(c.StateValue3);
    v.Int(c.StateInt), v.Double(c.StateValue4), v.Double(c.StateValue5);
}

template <class V, PreRecordOf<CPreDiskFixedLineContact> R> void VisitContactState(V& v, R& c)
{
    v.Int(c.StateCode);
    v.Double(c.Distance), v.Double(c.StateValue1), v.Double(c.StateValue2), v.Double(c.StateValue3);
    v.Int(c.StateInt), v.Double(c.StateValue4);
}

template <class V, PreRecordOf<CPreDiskMovableLineContact> R> void VisitContactState(V& v, R& c)
{
    v.Double(c.Distance);
}

// --- task records -------------------------------------------------------------------------------

// The contacts a disk carries in the task: each pair in the list of its lower-index disk.
struct CPreTaskContactLists
{
    std::vector<CPreDiskDiskContact> diskDisk;
    std::vector<CPreDiskFixedLineContact> fixedLine;
    std::vector<CPreDiskMovableLineContact> movableLine;
};

// A contact in the list of its lower-index disk: the other element's task index, the state, extras.
template <class V, PreRecordOf<CPreDiskDiskContact> R> void VisitTaskFields(V& v, R& c)
{
    v.Int(c.SecondDiskId), VisitContactState(v, c), v.Extra(c.ExtraValues);
}

template <class V, class R>
requires PreRecordOf<R, CPreDiskFixedLineContact> || PreRecordOf<R, CPreDiskMovableLineContact>
void VisitTaskFields(V& v, R& c) { v.Int(c.LineId), VisitContactState(v, c), v.Extra(c.ExtraValues); }

template <class V, PreRecordOf<CPreCrack> R> void VisitTaskFields(V& v, R& c)
{
    v.Int(c.Type), v.Double(c.X1), v.Double(c.Y1), v.Double(c.X2), v.Double(c.Y2);
}

// A bond's values after the task index of its other disk.
template <class V, PreRecordOf<CPreBond> R> void VisitBondValues(V& v, R& b)
{
    v.Int(b.BondType), v.Double(b.Length), v.Double(b.NormalStiffness), v.Double(b.ShearStiffness);
    v.Int(b.BondCBB);
    for (auto* d : {&b.TensileStrength, &b.InternalFrictionAngle, &b.Cohesion, &b.VelocityReductionIndex,
                    &b.ExtraValue1, &b.ExtraValue2, &b.ExtraValue3})
        v.Double(*d);
    v.Extra(b.CustomValues);
}

// A disk's values after its material group and selection flag; its five lists follow them.
template <class V, PreRecordOf<CPreDiskData> R> void VisitDiskValues(V& v, R& d)
{
    for (auto* x : {&d.X,
                    &d.Y,
                    &d.Radius,
                    &d.Density,
                    &d.YoungModulus,
                    &d.FrictionalCoefficient,
                    &d.VelocityReductionIndex,
                    &d.AntiRollingCoefficient,
                    &d.Cohesion,
                    &d.InitVelocityX,
                    &d.InitVelocityY,
                    &d.InitRotationalVelocity,
                    &d.GravityX,
                    &d.GravityY,
                    &d.InitDisplacementX,
                    &d.InitDisplacementY,
                    &d.InitPointLoadX,
                    &d.InitPointLoadY,
                    &d.ConstraintDirectionX,
                    &d.ConstraintDirectionY,
                    &d.ConstraintDisplacement,
                    &d.ConstraintStiffness,
                    &d.PointConstraintX,
                    &d.PointConstraintY,
                    &d.PointConstraintStiffness,
                    &d.WaveVelocityX,
                    &d.WaveVelocityY,
                    &d.ConstantLoadX,
                    &d.ConstantLoadY})
        v.Double(*x);
    v.Int(d.JointSideCode);
    for (auto* x : {&d.JointNormalX, &d.JointNormalY, &d.JointOffset, &d.JointFrictionFactor, &d.JointYoungModulus})
        v.Double(*x);
    v.Extra(d.CustomValues);
}

// The values fixed and movable lines share. Every line is written selected; slots 0 and 1 carry
// the segment's direction (X2 - X1, Y2 - Y1), with which the solver places a contact point.
template <class V, class R> void VisitLineValues(V& v, R& l)
{
    v.Int(l.GroupId), v.Derived(l.Selected, 1);
    for (auto* d : {&l.X1, &l.Y1, &l.X2, &l.Y2, &l.NormalX, &l.NormalY, &l.Offset, &l.Length})
        v.Double(*d);
    v.Derived(l.LineParameters[0], l.X2 - l.X1), v.Derived(l.LineParameters[1], l.Y2 - l.Y1);
    for (std::size_t k = 2; k < l.LineParameters.size(); ++k)
        v.Double(l.LineParameters[k]);
}

template <class V, PreRecordOf<CPreFixedLine> R> void VisitTaskFields(V& v, R& l)
{
    VisitLineValues(v, l), v.Extra(l.CustomValues);
}

template <class V, PreRecordOf<CPreMovableLine> R> void VisitTaskFields(V& v, R& l)
{
    VisitLineValues(v, l);
    v.Int(l.MoveMode);
    v.Double(l.ModeParameter[0]), v.Double(l.ModeParameter[1]), v.Double(l.ModeParameter[2]);
    v.Bool(l.ModeFlag);
    v.Double(l.ModeParameter[3]), v.Double(l.ModeParameter[4]), v.Double(l.ModeParameter[5]);
    v.Int(l.UseModeLoad);
    for (auto* d : {&l.ModeLoadVx, &l.ModeLoadVy, &l.EndVelocity1X, &l.EndVelocity1Y, &l.EndVelocity2X,
                    &l.EndVelocity2Y, &l.StartTime, &l.EndTime})
        v.Double(*d);
    v.Extra(l.CustomValues);
}

template <class V, PreRecordOf<CPreBolt> R> void VisitTaskFields(V& v, R& b)
{
    v.Int(b.GroupId), v.Derived(b.Selected, b.Selected ? 1 : 0);
    for (auto* d : {&b.X1, &b.Y1, &b.X2, &b.Y2, &b.NormalX, &b.NormalY, &b.Offset, &b.Length})
        v.Double(*d);
    v.Int(b.BoltType);
    for (auto* d : {&b.Diameter, &b.YoungModulus, &b.PoissonRatio, &b.YieldStrength, &b.TensileStrength,
                    &b.UltimateElongation, &b.Prestress, &b.VelocityReductionIndex})
        v.Double(*d);
    for (auto& d : b.ExtraParameters)
        v.Double(d);
    v.Extra(b.CustomValues);
}

template <class V, PreRecordOf<CPreOldBolt> R> void VisitTaskFields(V& v, R& o)
{
    for (auto& i : o.IntegerValues)
        v.Int(i);
    for (auto& d : o.Parameters)
        v.Double(d);
    v.Int(o.PieceMarker);
    for (auto& d : o.StateValues)
        v.Double(d);
}

// --- sizes --------------------------------------------------------------------------------------

// Counts the bytes a record takes with its extra values and lists empty: the fewest a reader may
// expect per counted record.
class CPreRecordSize
{
public:
    template <class T> void Int(const T&) { m_bytes += 5; }
    template <class T> void Double(const T&) { m_bytes += 9; }
    template <class T> void Bool(const T&) { m_bytes += 2; }
    template <class T> void Extra(const T&) { m_bytes += 5; }
    template <class T> void Derived(const T&, const T&) { m_bytes += sizeof(T) == 8 ? 9 : 5; }
    std::size_t Bytes() const { return m_bytes; }

private:
    std::size_t m_bytes = 0;
};

// The fewest bytes of one record, through the given table (VisitTaskFields by default).
template <class TRecord> std::size_t MinTaskRecordBytes()
{
    CPreRecordSize size;
    const TRecord record{};
    VisitTaskFields(size, record);
    return size.Bytes();
}
