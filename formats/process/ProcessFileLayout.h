// The calculation-process file (.VXFP2): one field table per header and frame record, and the
// blocks a quantity set switches on. The solver's writer, the post-processor's reader and subset
// export, and the tests' writer and decoder all walk these tables, so they agree on the order
// and kind of every value; every encoded record size derives from them.
//
// File: an 8-byte little-endian length and a CDataStream block (byte-order flag 1) for the
// header, then the same for each saved frame. The order of the blocks of a header and of a
// frame is declared once in ProcessFileWalk.h (WalkHeader, WalkFrame).
//
// A new field of the file is declared here, in its record's Visit, and nowhere else.
//
// A table is a static Visit(v, r) over a record with the member names used here (the
// post-processor's records in PostRecords.h have them; a writer may pass its own). Visitor v
// has Int, Int64, Double, Bool, Ref (an INT32 element reference with what it refers to) and,
// for the settings, Extra (an INT32 count and that many DOUBLEs). With a const record the
// visitor receives values (writing); with a mutable one, references (reading).
#pragma once

#include "PostRecords.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ProcessFile
{

// What an element reference points to: a position in the header's list of that kind.
enum class ERef
{
    Disk,
    FixedLine,
    MovableLine
};

// Encoded size of one value, type byte included.
inline constexpr std::size_t kInt32Bytes = 5, kInt64Bytes = 9, kDoubleBytes = 9, kBoolBytes = 2;

// The run settings of the header, after the quantity set.
struct CSettings
{
    double CPLIT = 0;
    int CalculationDynamicGrade = 0, CalSpanContMode = 0;
    double ConvergenceValue = 0;
    int ConvergenceMonitoringStep = 0;
    double TimeStep = 0, SaveInterval = 0; // s
    int UVI = 0;                           // view-update interval (steps)
    double CAX1 = 0, CAY1 = 0, CAX2 = 0, CAY2 = 0;
    double SolverError = 0;
    int SpecialSetting = 0;
    std::vector<double> CustomVariableValues;
};

// The step and time that open a frame.
struct CFrameTime
{
    std::int64_t Step = 0;
    double Time = 0; // s
};

template <class V, class A> constexpr void VisitDoubles(V& v, A& values)
{
    for (auto& x : values)
        v.Double(x);
}

// --- header records ---------------------------------------------------------------------------

struct Settings
{
    using Record = CSettings;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.CPLIT), v.Int(r.CalculationDynamicGrade), v.Int(r.CalSpanContMode);
        v.Double(r.ConvergenceValue), v.Int(r.ConvergenceMonitoringStep);
        v.Double(r.TimeStep), v.Double(r.SaveInterval), v.Int(r.UVI);
        v.Double(r.CAX1), v.Double(r.CAY1), v.Double(r.CAX2), v.Double(r.CAY2), v.Double(r.SolverError);
        v.Int(r.SpecialSetting);
        v.Extra(r.CustomVariableValues);
    }
};

struct HeaderFixedLine
{
    using Record = CPostFixedLine;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Int(r.GroupId);
        v.Double(r.X1), v.Double(r.Y1), v.Double(r.X2), v.Double(r.Y2);
        v.Double(r.YoungModulus), v.Double(r.FrictionalCoefficient);
        v.Double(r.VelocityReductionIndex), v.Double(r.AntiRollingCoefficient);
    }
};

struct HeaderMovableLine
{
    using Record = CPostMovableLine;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Int(r.GroupId);
        v.Double(r.YoungModulus), v.Double(r.FrictionalCoefficient);
        v.Double(r.VelocityReductionIndex), v.Double(r.AntiRollingCoefficient);
        v.Int(r.MoveMode);
        VisitDoubles(v, r.ModeParameters);
        v.Int(r.ModeFlag);
        v.Double(r.StartTime), v.Double(r.EndTime);
    }
};

// StaticValueA/B are the wave velocities, StaticIndex the joint side, StaticValueC/D/E the
// joint width, friction factor and Young's modulus.
struct HeaderDisk
{
    using Record = CPostDisk;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Int(r.GroupId);
        v.Double(r.InitialX), v.Double(r.InitialY), v.Double(r.GravityX), v.Double(r.GravityY);
        v.Double(r.Density), v.Double(r.YoungModulus), v.Double(r.StaticValueA), v.Double(r.StaticValueB);
        v.Double(r.FrictionalCoefficient), v.Double(r.VelocityReductionIndex);
        v.Double(r.AntiRollingCoefficient), v.Double(r.Cohesion);
        v.Int(r.StaticIndex);
        v.Double(r.StaticValueC), v.Double(r.StaticValueD), v.Double(r.StaticValueE);
    }
};

// BondFlags: bond type and state; BondParameters as in CPostBond.
struct HeaderBond
{
    using Record = CPostBond;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk1, ERef::Disk), v.Ref(r.Disk2, ERef::Disk);
        v.Int(r.BondFlags[0]), v.Int(r.BondFlags[1]);
        VisitDoubles(v, r.BondParameters);
    }
};

// One entry per segment of every bolt, in bolt order.
struct HeaderBolt
{
    using Record = CPostBolt;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Int(r.GroupId), v.Int(r.Selected), v.Int(r.BoltType);
        VisitDoubles(v, r.BoltParameters);
        VisitDoubles(v, r.SegmentParameters);
    }
};

// --- frame records ----------------------------------------------------------------------------

struct FrameTime
{
    using Record = CFrameTime;
    template <class V, class R> static constexpr void Visit(V& v, R& r) { v.Int64(r.Step), v.Double(r.Time); }
};

struct FrameDiskPosition
{
    using Record = CPostDisk;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.X), v.Double(r.Y), v.Double(r.Radius);
    }
};

struct FrameDiskVelocity
{
    using Record = CPostDisk;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.VelocityX), v.Double(r.VelocityY), v.Double(r.AngularVelocity);
    }
};

struct FrameDiskIncrement
{
    using Record = CPostDisk;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.DisplacementIncrementX), v.Double(r.DisplacementIncrementY);
    }
};

struct FrameBondPair
{
    using Record = CPostBondState;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk1, ERef::Disk), v.Ref(r.Disk2, ERef::Disk);
    }
};

// Per entry of the bond-pair block: length, shear deformation, the two normal deformations.
struct FrameBondForce
{
    using Record = CPostBondState;
    template <class V, class R> static constexpr void Visit(V& v, R& r) { VisitDoubles(v, r.BondForce); }
};

// ContactInts: state, joint type; ContactValues: reference distance, shear displacement, slide
// direction x, y; ContactState: rolling mode; ContactValues2: relative rotation, least normal force.
struct FrameParticleContact
{
    using Record = CPostParticleContact;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk1, ERef::Disk), v.Ref(r.Disk2, ERef::Disk);
        v.Int(r.ContactInts[0]), v.Int(r.ContactInts[1]);
        VisitDoubles(v, r.ContactValues);
        v.Int(r.ContactState);
        VisitDoubles(v, r.ContactValues2);
    }
};

// ContactInt: state; ContactValues as for disk contacts; ContactState: rolling mode;
// ContactValue2: relative rotation.
struct FrameFixedLineContact
{
    using Record = CPostFixedLineContact;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk, ERef::Disk), v.Ref(r.Line, ERef::FixedLine);
        v.Int(r.ContactInt);
        VisitDoubles(v, r.ContactValues);
        v.Int(r.ContactState);
        v.Double(r.ContactValue2);
    }
};

// ContactValue: the disk radius when the contact was made.
struct FrameMovableLineContact
{
    using Record = CPostMovableLineContact;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk, ERef::Disk), v.Ref(r.Line, ERef::MovableLine), v.Double(r.ContactValue);
    }
};

struct FrameMicroCrack
{
    using Record = CPostMicroCrack;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Ref(r.Disk, ERef::Disk), v.Int(r.CrackType);
        v.Double(r.X1), v.Double(r.Y1), v.Double(r.X2), v.Double(r.Y2);
    }
};

struct FrameMovableLineState
{
    using Record = CPostMovableLine;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.X1), v.Double(r.Y1), v.Double(r.X2), v.Double(r.Y2), v.Bool(r.Active);
    }
};

struct FrameMovableLineVelocity
{
    using Record = CPostMovableLineVelocity;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Double(r.ModeLoadVelocityX), v.Double(r.ModeLoadVelocityY), v.Int(r.ContactDiskCount);
        v.Double(r.End1VelocityX), v.Double(r.End1VelocityY), v.Double(r.End2VelocityX), v.Double(r.End2VelocityY);
    }
};

// State: the bolt's index, its bitwise complement when the segment is broken (a label, not a
// reference: a bolt may have no entries).
struct FrameBolt
{
    using Record = CPostBolt;
    template <class V, class R> static constexpr void Visit(V& v, R& r)
    {
        v.Int(r.State), v.Double(r.AxialForce);
        v.Double(r.X1), v.Double(r.Y1), v.Double(r.X2), v.Double(r.Y2);
        v.Double(r.BreakX1), v.Double(r.BreakY1), v.Double(r.BreakX2), v.Double(r.BreakY2);
    }
};

// --- sizes ------------------------------------------------------------------------------------

// Adds up the encoded size of the values a table visits.
struct CByteCounter
{
    std::size_t Bytes = 0;
    constexpr void Int(int) { Bytes += kInt32Bytes; }
    constexpr void Int64(std::int64_t) { Bytes += kInt64Bytes; }
    constexpr void Double(double) { Bytes += kDoubleBytes; }
    constexpr void Bool(bool) { Bytes += kBoolBytes; }
    constexpr void Ref(int, ERef) { Bytes += kInt32Bytes; }
};

// The encoded size of one record of a table, type bytes included.
template <class Layout> constexpr std::size_t EncodedBytes()
{
    CByteCounter counter;
    const typename Layout::Record record{};
    Layout::Visit(counter, record);
    return counter.Bytes;
}

// --- blocks -----------------------------------------------------------------------------------

// The optional blocks of a frame, in file order, and whether the header has its bond list.
struct CFrameContent
{
    bool Velocity = false;            // per disk, "ParticleVelocity"
    bool Increment = false;           // per disk, "ParticleDisplacementIncrement"
    bool Bonds = false;               // counted, "ParticleBondPosition" (also the header's bond list)
    bool BondForces = false;          // per bond of the bond block, "ParticleBondForce" with it
    bool ParticleContacts = false;    // counted, "ParticleParticleContactForce"
    bool FixedLineContacts = false;   // counted, "ParticleFixedLineContactForce"
    bool MovableLineContacts = false; // counted, "ParticleMovableLineContactForce"
    bool MicroCracks = false;         // counted, "ParticleMicroCrack"
    bool LineVelocities = false;      // per movable line after their states, "MovableLineVelocity"

    static CFrameContent Of(const std::set<std::string>& names);
};

} // namespace ProcessFile
