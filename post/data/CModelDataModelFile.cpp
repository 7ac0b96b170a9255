// CModelData: the loaded frame as a model file (.VXF2), in the layout the solver writes at the
// end of a run and the pre-processor's model-file import reads.
//
// Every record goes through the task file's field tables; every value list of that layout is
// written empty (INT32 0). A frame bond without a header
// bond of the same pair under its first disk has no strength values to write; it is left out
// and the disk's bond count counts what is written. The movable-line record carries its line
// equation computed from the frame's end points, MoveMode right after the fourteen doubles and
// the empty value list last, as the import reads it.
#include "CModelData.h"
#include "DiskRecordRange.h"

#include "CStreamCursor.h"
#include "FileBytes.h"
#include "TaskFileRecords.h"
#include "TaskFileWalk.h"
#include "TaskProcessSettings.h"

#include <QString>

#include <cmath>
#include <stdexcept>

const char* const CModelData::kModelFileNote =
    "注：\n"
    "[1]"
    "从后处理器导出的VXF2文件，外力仅包含重力，不包含其他外部荷载如恒定荷载、荷载曲线、速度曲线等数据，也不包含方向位移"
    "约束、"
    "点位移约束、首时步瞬时点荷载等数据。\n"
    "[2]求解器生成的VXF2文件比从后处理器导出的VXF2文件多包含一些数据，这些数据包括：\n"
    "(1)恒定荷载，但模型是否已受恒定荷载的充分作用取决于模拟时间是否已到达恒定荷载增长时间；\n"
    "(2)原始的荷载曲线和速度曲线数据；\n"
    "(3)结束计算时刻的方向位移约束和点位移约束的数据，这两个约束可能已迭代出约束力作用于模型。";

namespace
{
using namespace TaskFile;

// One record through its table.
template <class Record> void WriteRecord(CStreamRecordWriter& out, const Record& record) { VisitFields(out, record); }

// The disk's own values; its lists are written apart (CDiskLists).
CTaskDisk TaskDiskOf(const CPostDisk& d)
{
    return CTaskDisk{.GroupId = d.GroupId,
                     .Selected = d.Selected,
                     .X = d.X,
                     .Y = d.Y,
                     .Radius = d.Radius,
                     .Density = d.Density,
                     .YoungModulus = d.YoungModulus,
                     .FrictionalCoefficient = d.FrictionalCoefficient,
                     .VelocityReductionIndex = d.VelocityReductionIndex,
                     .AntiRollingCoefficient = d.AntiRollingCoefficient,
                     .Cohesion = d.Cohesion,
                     .InitVelocityX = d.VelocityX,
                     .InitVelocityY = d.VelocityY,
                     .InitRotationVelocity = d.AngularVelocity,
                     .GravityX = d.GravityX,
                     .GravityY = d.GravityY,
                     .InitDisplacementX = d.DisplacementX,
                     .InitDisplacementY = d.DisplacementY,
                     .WaveVelocityX = d.StaticValueA,
                     .WaveVelocityY = d.StaticValueB,
                     .JointSide = d.StaticIndex,
                     .JointWidth = d.StaticValueC,
                     .JointFrictionFactor = d.StaticValueD,
                     .JointYoungModulus = d.StaticValueE,
                     .ExtraValues = {},
                     .DiskDiskContacts = {},
                     .DiskFixedLineContacts = {},
                     .DiskMovableLineContacts = {},
                     .Bonds = {},
                     .MicroCracks = {}};
}

CTaskDiskDiskContact TaskRecordOf(const CPostParticleContact& c)
{
    return CTaskDiskDiskContact{.OtherDisk = c.Disk2,
                                .ContactState = c.ContactInts[0],
                                .JointType = c.ContactInts[1],
                                .ReferenceDistance = c.ContactValues[0],
                                .ShearDisplacement = c.ContactValues[1],
                                .SlideDirectionX = c.ContactValues[2],
                                .SlideDirectionY = c.ContactValues[3],
                                .RollingMode = c.ContactState,
                                .RelativeRotation = c.ContactValues2[0],
                                .MinNormalForce = c.ContactValues2[1],
                                .ExtraValues = {}};
}

CTaskDiskFixedLineContact TaskRecordOf(const CPostFixedLineContact& c)
{
    return CTaskDiskFixedLineContact{.Line = c.Line,
                                     .ContactState = c.ContactInt,
                                     .ReferenceDistance = c.ContactValues[0],
                                     .ShearDisplacement = c.ContactValues[1],
                                     .SlideDirectionX = c.ContactValues[2],
                                     .SlideDirectionY = c.ContactValues[3],
                                     .RollingMode = c.ContactState,
                                     .RelativeRotation = c.ContactValue2,
                                     .ExtraValues = {}};
}

CTaskDiskMovableLineContact TaskRecordOf(const CPostMovableLineContact& c)
{
    return CTaskDiskMovableLineContact{.Line = c.Line, .ReferenceDistance = c.ContactValue, .ExtraValues = {}};
}

CTaskMicroCrack TaskRecordOf(const CPostMicroCrack& c)
{
    return CTaskMicroCrack{.CrackType = c.CrackType, .X1 = c.X1, .Y1 = c.Y1, .X2 = c.X2, .Y2 = c.Y2};
}

// A frame bond with the strength values of its header bond.
CTaskBond TaskBondOf(const CPostBondState& s, const CPostBond& h)
{
    return CTaskBond{.OtherDisk = s.Disk2,
                     .BondType = h.BondFlags[0],
                     .BondLength = s.BondForce[0],
                     .NormalStiffness = h.BondParameters[0],
                     .ShearStiffness = h.BondParameters[1],
                     .BondState = h.BondFlags[1],
                     .TensileStrength = h.BondParameters[2],
                     .InternalFrictionAngle = h.BondParameters[3],
                     .Cohesion = h.BondParameters[4],
                     .VelocityReductionIndex = h.BondParameters[5],
                     .ShearDeformation = s.BondForce[1],
                     .NormalDeformation1 = s.BondForce[2],
                     .NormalDeformation2 = s.BondForce[3],
                     .ExtraValues = {}};
}

// The records of disk i in a per-disk list: a count, then each through its table.
template <class Record>
void WriteDiskList(CStreamRecordWriter& out, const std::vector<Record>& records, const std::vector<int>& start, int i)
{
    const auto [begin, end] = DiskRecordRange(start.data(), i, CountOf(records));
    out.Count(static_cast<std::size_t>(end - begin));
    for (int k = begin; k < end; ++k)
        WriteRecord(out, TaskRecordOf(records[k]));
}

// One disk's lists, in the walk's order: its contacts, its bonds (those with a header bond of the
// same pair) and its cracks.
struct CDiskLists
{
    CStreamRecordWriter& out;
    const CModelData& m;
    const CPostFrame& f;
    std::vector<std::pair<int, int>>& bonds; // (frame bond, header bond) of the disk, reused
    int i;

    void operator()(DiskList::DiskDiskContacts) { WriteDiskList(out, f.PPContacts, f.DiskPPContactStart, i); }
    void operator()(DiskList::FixedLineContacts) { WriteDiskList(out, f.PFLContacts, f.DiskPFLContactStart, i); }
    void operator()(DiskList::MovableLineContacts) { WriteDiskList(out, f.PMLContacts, f.DiskPMLContactStart, i); }
    void operator()(DiskList::Bonds)
    {
        bonds.clear();
        const auto [bBegin, bEnd] = DiskRecordRange(f.DiskBondStart.data(), i, CountOf(f.Bonds));
        for (int b = bBegin; b < bEnd; ++b)
            if (const int h = m.FindHeaderBond(i, f.Bonds[b].Disk2); h >= 0)
                bonds.emplace_back(b, h);
        out.Count(bonds.size());
        for (const auto& [b, h] : bonds)
            WriteRecord(out, TaskBondOf(f.Bonds[b], m.Header().InitialBonds[h]));
    }
    void operator()(DiskList::MicroCracks) { WriteDiskList(out, f.MicroCracks, f.DiskMicroCrackStart, i); }
};

CTaskFixedLine TaskFixedLineOf(const CPostFixedLine& l)
{
    return CTaskFixedLine{.GroupId = l.GroupId,
                          .Selected = l.Selected,
                          .X1 = l.X1,
                          .Y1 = l.Y1,
                          .X2 = l.X2,
                          .Y2 = l.Y2,
                          .NormalX = l.NormalX,
                          .NormalY = l.NormalY,
                          .Offset = l.LineOffset,
                          .Length = l.Length,
                          .DX = l.DirectionX,
                          .DY = l.DirectionY,
                          .YoungModulus = l.YoungModulus,
                          .FrictionalCoefficient = l.FrictionalCoefficient,
                          .VelocityReductionIndex = l.VelocityReductionIndex,
                          .AntiRollingCoefficient = l.AntiRollingCoefficient,
                          .ExtraValues = {}};
}

// The line equation from the frame's end points.
CTaskMovableLine TaskMovableLineOf(const CPostMovableLine& l)
{
    const double dx = l.X2 - l.X1, dy = l.Y2 - l.Y1, length = std::hypot(dx, dy);
    const bool line = length > 0 && std::isfinite(length);
    CTaskMovableLine t;
    static_cast<CTaskFixedLine&>(t) = CTaskFixedLine{.GroupId = l.GroupId,
                                                     .Selected = l.Selected,
                                                     .X1 = l.X1,
                                                     .Y1 = l.Y1,
                                                     .X2 = l.X2,
                                                     .Y2 = l.Y2,
                                                     .NormalX = line ? dy / length : 0,
                                                     .NormalY = line ? -dx / length : 0,
                                                     .Offset = line ? (l.X2 * l.Y1 - l.X1 * l.Y2) / length : 0,
                                                     .Length = length,
                                                     .DX = dx,
                                                     .DY = dy,
                                                     .YoungModulus = l.YoungModulus,
                                                     .FrictionalCoefficient = l.FrictionalCoefficient,
                                                     .VelocityReductionIndex = l.VelocityReductionIndex,
                                                     .AntiRollingCoefficient = l.AntiRollingCoefficient,
                                                     .ExtraValues = {}};
    t.MoveMode = l.MoveMode;
    t.ModeParameter = l.ModeParameters;
    t.MovePhase = l.Active;
    t.UseModeLoad = l.ModeFlag;
    const CPostMovableLineVelocity& v = l.VelocityValues;
    t.ModeLoadVx = v.ModeLoadVelocityX, t.ModeLoadVy = v.ModeLoadVelocityY;
    t.End1VelocityX = v.End1VelocityX, t.End1VelocityY = v.End1VelocityY;
    t.End2VelocityX = v.End2VelocityX, t.End2VelocityY = v.End2VelocityY;
    t.StartTime = l.StartTime, t.EndTime = l.EndTime;
    return t;
}

// A bolt entry as a carried-over segment: its bolt's values, its state and its segment values.
CTaskOldBolt TaskOldBoltOf(const CPostBolt& b)
{
    const auto& s = b.SegmentParameters;
    return CTaskOldBolt{.GroupId = b.GroupId,
                        .Selected = b.Selected,
                        .BoltType = b.BoltType,
                        .BoltValues = b.BoltParameters,
                        .BoltCode = b.State,
                        .SegmentValues = {s[0], b.AxialForce, s[1], b.X1, b.Y1, b.X2, b.Y2, b.BreakX1, b.BreakY1,
                                          b.BreakX2, b.BreakY2, s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9]}};
}

template <class Record, class Convert>
void WriteList(CStreamRecordWriter& out, const std::vector<Record>& records, Convert convert)
{
    out.Count(records.size());
    for (const Record& r : records)
        WriteRecord(out, convert(r));
}

} // namespace

void CModelData::WriteModelFile(CDataStream& out)
{
    // The file's sections in its order, from the header and the loaded frame. The time histories
    // are not in a process file: both lists are written empty.
    struct CSections
    {
        const CModelData& m;
        CDataStream& out;
        CStreamRecordWriter w{out};
        std::vector<std::pair<int, int>> bonds{}; // (frame bond, header bond) of one disk, reused

        void operator()(TaskSection::Quantities) { out << m.Header().OutputQuantitySet; }
        void operator()(TaskSection::Disks)
        {
            const CPostFrame& f = m.Frame();
            w.Count(m.Header().Disks.size());
            for (int i = 0; i < m.Header().DiskCount(); ++i)
            {
                WriteRecord(w, TaskDiskOf(m.Header().Disks[i]));
                WalkDiskLists(CDiskLists{w, m, f, bonds, i});
            }
        }
        void operator()(TaskSection::FixedLines) { WriteList(w, m.Header().FixedLines, TaskFixedLineOf); }
        void operator()(TaskSection::MovableLines) { WriteList(w, m.Header().MovableLines, TaskMovableLineOf); }
        // A model file carries no bolt definitions: the walk of one never asks for them.
        void operator()(TaskSection::Bolts) {}
        void operator()(TaskSection::OldBolts) { WriteList(w, m.Header().Bolts, TaskOldBoltOf); }
        void operator()(TaskSection::Cplit) { w.Double(m.Header().Settings.CPLIT); }
        void operator()(TaskSection::TimeDependentLoads) { w.Count(0); }
        void operator()(TaskSection::TimeDependentVelocities) { w.Count(0); }
        void operator()(TaskSection::Settings) { WriteRecord(w, TaskSettingsOf(m.Header().Settings)); }
        void operator()(TaskSection::Custom) { out << m.Header().TaskDataBlock; }
    };
    out.WriteString(m_strSolverVersion);
    out.WriteString(m_strPreVersion);
    WalkTaskBody(CSections{*this, out}, false);
}

bool CModelData::ExportCurrentModelFile(const std::string& path)
{
    if (!Require(Requirement::DiskData))
        return false;
    CDataStream bytes;
    bytes.SetByteOrderFlag(1);
    std::string error;
    bool written = false;
    try
    {
        WriteModelFile(bytes);
        written = WriteFileAtomically(std::filesystem::path(std::u8string(path.begin(), path.end())), bytes.Data(),
                                      bytes.Size(), error);
    }
    catch (const std::exception& e)
    {
        error = ExceptionText(e);
    }
    if (!written)
    {
        const QString text = QString::fromUtf8("文件有误！\n文件写入失败：%1\n%2")
                                 .arg(QString::fromStdString(path), QString::fromStdString(error));
        ShowMessage(false, text.toStdString());
    }
    return written;
}
