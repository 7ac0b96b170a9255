// CModelData: the loaded frame as a model file (.VXF2), in the layout the solver writes at the
// end of a run and the pre-processor's model-file import reads.
//
// Every value list of that layout is written empty (INT32 0). A frame bond without a header
// bond of the same pair under its first disk has no strength values to write; it is left out
// and the disk's bond count counts what is written. The movable-line record carries its line
// equation computed from the frame's end points, MoveMode right after the fourteen doubles and
// the empty value list last, as the import reads it.
#include "CModelData.h"
#include "DiskRecordRange.h"

#include "FileBytes.h"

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

void Doubles(CDataStream& out, std::initializer_list<double> values)
{
    for (double v : values)
        out.WriteDouble(v);
}


// One disk with its contacts, bonds (those with a header bond of the same pair) and cracks.
void WriteDiskRecord(CDataStream& out, const CModelData& m, int i, std::vector<std::pair<int, int>>& bonds)
{
    const CPostDisk& d = m.Header().Disks[i];
    out.WriteInt32(d.GroupId);
    out.WriteInt32(d.Selected);
    Doubles(out, {d.X,
                  d.Y,
                  d.Radius,
                  d.Density,
                  d.YoungModulus,
                  d.FrictionalCoefficient,
                  d.VelocityReductionIndex,
                  d.AntiRollingCoefficient,
                  d.Cohesion,
                  d.VelocityX,
                  d.VelocityY,
                  d.AngularVelocity,
                  d.GravityX,
                  d.GravityY,
                  d.DisplacementX,
                  d.DisplacementY,
                  0,
                  0,
                  0,
                  1.0,
                  0,
                  0,
                  0,
                  0,
                  0,
                  d.StaticValueA,
                  d.StaticValueB,
                  0,
                  0});
    out.WriteInt32(d.StaticIndex);
    Doubles(out, {0, 0, d.StaticValueC, d.StaticValueD, d.StaticValueE});
    out.WriteInt32(0);

    const auto [pcBegin, pcEnd] =
        DiskRecordRange(m.Frame().DiskPPContactStart.data(), i, CountOf(m.Frame().PPContacts));
    out.WriteInt32(pcEnd - pcBegin);
    for (int k = pcBegin; k < pcEnd; ++k)
    {
        const CPostParticleContact& c = m.Frame().PPContacts[k];
        out.WriteInt32(c.Disk2);
        out.WriteInt32(c.ContactInts[0]);
        out.WriteInt32(c.ContactInts[1]);
        Doubles(out, {c.ContactValues[0], c.ContactValues[1], c.ContactValues[2], c.ContactValues[3]});
        out.WriteInt32(c.ContactState);
        Doubles(out, {c.ContactValues2[0], c.ContactValues2[1]});
        out.WriteInt32(0);
    }
    const auto [flBegin, flEnd] =
        DiskRecordRange(m.Frame().DiskPFLContactStart.data(), i, CountOf(m.Frame().PFLContacts));
    out.WriteInt32(flEnd - flBegin);
    for (int k = flBegin; k < flEnd; ++k)
    {
        const CPostFixedLineContact& c = m.Frame().PFLContacts[k];
        out.WriteInt32(c.Line);
        out.WriteInt32(c.ContactInt);
        Doubles(out, {c.ContactValues[0], c.ContactValues[1], c.ContactValues[2], c.ContactValues[3]});
        out.WriteInt32(c.ContactState);
        out.WriteDouble(c.ContactValue2);
        out.WriteInt32(0);
    }
    const auto [mlBegin, mlEnd] =
        DiskRecordRange(m.Frame().DiskPMLContactStart.data(), i, CountOf(m.Frame().PMLContacts));
    out.WriteInt32(mlEnd - mlBegin);
    for (int k = mlBegin; k < mlEnd; ++k)
    {
        out.WriteInt32(m.Frame().PMLContacts[k].Line);
        out.WriteDouble(m.Frame().PMLContacts[k].ContactValue);
        out.WriteInt32(0);
    }

    bonds.clear();
    const auto [bBegin, bEnd] = DiskRecordRange(m.Frame().DiskBondStart.data(), i, CountOf(m.Frame().Bonds));
    for (int b = bBegin; b < bEnd; ++b)
        if (const int h = m.FindHeaderBond(i, m.Frame().Bonds[b].Disk2); h >= 0)
            bonds.emplace_back(b, h);
    out.WriteInt32(static_cast<std::int32_t>(bonds.size()));
    for (const auto& [b, h] : bonds)
    {
        const CPostBondState& s = m.Frame().Bonds[b];
        const CPostBond& hb = m.Header().InitialBonds[h];
        out.WriteInt32(s.Disk2);
        out.WriteInt32(hb.BondFlags[0]);
        Doubles(out, {s.BondForce[0], hb.BondParameters[0], hb.BondParameters[1]});
        out.WriteInt32(hb.BondFlags[1]);
        Doubles(out, {hb.BondParameters[2], hb.BondParameters[3], hb.BondParameters[4], hb.BondParameters[5],
                      s.BondForce[1], s.BondForce[2], s.BondForce[3]});
        out.WriteInt32(0);
    }
    const auto [cBegin, cEnd] =
        DiskRecordRange(m.Frame().DiskMicroCrackStart.data(), i, CountOf(m.Frame().MicroCracks));
    out.WriteInt32(cEnd - cBegin);
    for (int k = cBegin; k < cEnd; ++k)
    {
        const CPostMicroCrack& c = m.Frame().MicroCracks[k];
        out.WriteInt32(c.CrackType);
        Doubles(out, {c.X1, c.Y1, c.X2, c.Y2});
    }
}

// Fixed lines, movable lines (line equation from the frame's end points) and bolt segments.
void WriteLineAndBoltRecords(CDataStream& out, const CModelData& m)
{
    out.WriteInt32(CountOf(m.Header().FixedLines));
    for (int i = 0; i < CountOf(m.Header().FixedLines); ++i)
    {
        const CPostFixedLine& l = m.Header().FixedLines[i];
        out.WriteInt32(l.GroupId);
        out.WriteInt32(l.Selected);
        Doubles(out, {l.X1, l.Y1, l.X2, l.Y2, l.NormalX, l.NormalY, l.LineOffset, l.Length, l.DirectionX, l.DirectionY,
                      l.YoungModulus, l.FrictionalCoefficient, l.VelocityReductionIndex, l.AntiRollingCoefficient});
        out.WriteInt32(0);
    }

    out.WriteInt32(CountOf(m.Header().MovableLines));
    for (int i = 0; i < CountOf(m.Header().MovableLines); ++i)
    {
        const CPostMovableLine& l = m.Header().MovableLines[i];
        const double dx = l.X2 - l.X1, dy = l.Y2 - l.Y1, length = std::hypot(dx, dy);
        const bool line = length > 0 && std::isfinite(length);
        out.WriteInt32(l.GroupId);
        out.WriteInt32(l.Selected);
        Doubles(out, {l.X1, l.Y1, l.X2, l.Y2, line ? dy / length : 0, line ? -dx / length : 0,
                      line ? (l.X2 * l.Y1 - l.X1 * l.Y2) / length : 0, length, dx, dy, l.YoungModulus,
                      l.FrictionalCoefficient, l.VelocityReductionIndex, l.AntiRollingCoefficient});
        out.WriteInt32(l.MoveMode);
        Doubles(out, {l.ModeParameters[0], l.ModeParameters[1], l.ModeParameters[2]});
        out.WriteBool(l.Active);
        Doubles(out, {l.ModeParameters[3], l.ModeParameters[4], l.ModeParameters[5]});
        out.WriteInt32(l.ModeFlag);
        const CPostMovableLineVelocity& v = l.VelocityValues;
        Doubles(out, {v.ModeLoadVelocityX, v.ModeLoadVelocityY, v.End1VelocityX, v.End1VelocityY, v.End2VelocityX,
                      v.End2VelocityY, l.StartTime, l.EndTime});
        out.WriteInt32(0);
    }

    out.WriteInt32(CountOf(m.Header().Bolts));
    for (int i = 0; i < CountOf(m.Header().Bolts); ++i)
    {
        const CPostBolt& b = m.Header().Bolts[i];
        out.WriteInt32(b.GroupId);
        out.WriteInt32(b.Selected);
        out.WriteInt32(b.BoltType);
        for (double p : b.BoltParameters)
            out.WriteDouble(p);
        out.WriteInt32(b.State);
        const auto& s = b.SegmentParameters;
        Doubles(out, {s[0], b.AxialForce, s[1], b.X1, b.Y1, b.X2, b.Y2, b.BreakX1, b.BreakY1, b.BreakX2, b.BreakY2});
        for (int k = 2; k < 10; ++k)
            out.WriteDouble(s[k]);
    }
}

// CPLIT, the two empty curve lists, the run settings, the custom values and the task block.
void WriteSettings(CDataStream& out, const CModelData& m)
{
    const ProcessFile::CSettings& s = m.Header().Settings;
    out.WriteDouble(s.CPLIT);
    out.WriteInt32(0); // load curves
    out.WriteInt32(0); // velocity curves
    out.WriteInt32(s.CalculationDynamicGrade);
    out.WriteInt32(s.CalSpanContMode);
    out.WriteDouble(s.ConvergenceValue);
    out.WriteInt32(s.ConvergenceMonitoringStep);
    out.WriteDouble(s.TimeStep);
    out.WriteDouble(s.SaveInterval);
    out.WriteInt32(s.UVI);
    Doubles(out, {s.CAX1, s.CAY1, s.CAX2, s.CAY2, s.SolverError});
    out.WriteInt32(1); // the solver's FileOutput setting
    out.WriteInt32(s.SpecialSetting);
    out.WriteInt32(static_cast<std::int32_t>(s.CustomVariableValues.size()));
    for (double v : s.CustomVariableValues)
        out.WriteDouble(v);
    out << m.Header().TaskDataBlock;
}

} // namespace

void CModelData::WriteModelFile(CDataStream& out)
{

    out.WriteString(m_strSolverVersion);
    out.WriteString(m_strPreVersion);
    out << m_Header.OutputQuantitySet;
    out.WriteInt32(m_Header.DiskCount());
    std::vector<std::pair<int, int>> bonds; // (frame bond, header bond) of one disk, reused
    for (int i = 0; i < m_Header.DiskCount(); ++i)
        WriteDiskRecord(out, *this, i, bonds);
    WriteLineAndBoltRecords(out, *this);
    WriteSettings(out, *this);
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
        error = e.what();
    }
    if (!written)
    {
        const QString text = QString::fromUtf8("文件有误！\n文件写入失败：%1\n%2")
                                 .arg(QString::fromStdString(path), QString::fromStdString(error));
        ShowMessage(false, text.toStdString());
    }
    return written;
}
