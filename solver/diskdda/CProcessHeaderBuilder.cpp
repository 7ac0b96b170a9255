// CProcessHeaderBuilder: the header layout of the calculation-process file.
#include "CProcessHeaderBuilder.h"

#include "BondValueConversion.h"
#include "ProcessOutputNames.h"

namespace DiskDDASolver
{
namespace
{

bool Has(const CProcessOutputSource& src, const char* name) { return src.Task->OutputQuantitySet.count(name) != 0; }

void WriteCount(CDataStream& out, std::size_t n) { out.WriteInt32(static_cast<std::int32_t>(n)); }

void AppendSettings(const CTaskModel& task, CDataStream& out)
{
    const CTaskSettings& s = task.Settings;
    out.WriteInt32(s.CalculationDynamicGrade);
    out.WriteInt32(s.CalSpanContMode);
    out.WriteDouble(s.ConvergenceValue);
    out.WriteInt32(s.ConvergenceMonitoringStep);
    out.WriteDouble(s.TimeStep);
    out.WriteDouble(s.SaveIntervalTime);
    out.WriteInt32(s.UVI);
    out.WriteDouble(s.CAX1);
    out.WriteDouble(s.CAY1);
    out.WriteDouble(s.CAX2);
    out.WriteDouble(s.CAY2);
    out.WriteDouble(s.SolverError);
    out.WriteInt32(s.SpecialSetting);
    WriteCount(out, s.CustomVariableValues.size());
    for (double v : s.CustomVariableValues)
        out.WriteDouble(v);
}

void AppendHeaderLines(const CProcessOutputSource& src, const COutputSelection& sel, CDataStream& out)
{
    WriteCount(out, sel.OutputFixedLines().size());
    for (int k : sel.OutputFixedLines())
    {
        const CProcessFixedLine& l = src.FixedLines[k];
        out.WriteInt32(l.GroupId);
        for (double v : {l.X1, l.Y1, l.X2, l.Y2, l.YoungModulus, l.FrictionalCoefficient, l.VelocityReductionIndex,
                         l.AntiRollingCoefficient})
            out.WriteDouble(v);
    }
    WriteCount(out, sel.OutputMovableLines().size());
    for (int k : sel.OutputMovableLines())
    {
        const CProcessMovableLine& l = src.MovableLines[k];
        out.WriteInt32(l.GroupId);
        for (double v : {l.YoungModulus, l.FrictionalCoefficient, l.VelocityReductionIndex, l.AntiRollingCoefficient})
            out.WriteDouble(v);
        out.WriteInt32(l.MoveMode);
        for (double v : l.ModeParameter)
            out.WriteDouble(v);
        out.WriteInt32(l.UseModeLoad);
        out.WriteDouble(l.StartTime);
        out.WriteDouble(l.EndTime);
    }
}

void AppendHeaderDisks(const CProcessOutputSource& src, const COutputSelection& sel, CDataStream& out)
{
    const CProcessDiskArrays& d = src.Disks;
    WriteCount(out, sel.OutputDisks().size());
    for (int i : sel.OutputDisks())
    {
        const CTaskDisk& t = src.Task->TaskDisks[i];
        out.WriteInt32(d.DiskGroupId[i]);
        for (double v : {d.DiskReferenceX[i], d.DiskReferenceY[i], t.GravityX, t.GravityY, t.Density,
                         d.DiskYoungModulus[i], t.WaveVelocityX, t.WaveVelocityY, d.DiskFrictionalCoefficient[i],
                         d.DiskVelocityReductionIndex[i], d.DiskAntiRollingCoefficient[i], d.DiskCohesion[i]})
            out.WriteDouble(v);
        out.WriteInt32(d.DiskJointSide[i]);
        out.WriteDouble(d.DiskJointWidth[i]);
        out.WriteDouble(d.DiskJointFrictionFactor[i]);
        out.WriteDouble(d.DiskJointYoungModulus[i]);
    }
}

void AppendHeaderBolts(const CProcessOutputSource& src, CDataStream& out)
{
    const CProcessBoltArrays& b = src.Bolts;
    std::size_t segments = 0;
    for (const CProcessBolt& bolt : b.SolverBolts)
        segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);
    WriteCount(out, segments);
    for (const CProcessBolt& bolt : b.SolverBolts)
        for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
        {
            const int s = b.BoltSegmentList[e];
            out.WriteInt32(bolt.GroupId);
            out.WriteInt32(bolt.Selected);
            out.WriteInt32(bolt.BoltType);
            for (double v : bolt.BoltValues)
                out.WriteDouble(v);
            for (double v : {b.BoltSegmentInitialLength[s], b.BoltSegmentStiffness[s], b.BoltTotalInitialLength[s],
                             b.BoltSegmentYieldLength[s], b.BoltSegmentBreakLength[s], b.BoltSegmentElasticStiffness[s],
                             b.BoltSegmentPlasticStiffness[s], b.BoltSegmentDamping[s], b.BoltSegmentValueA[s],
                             b.BoltSegmentValueB[s]})
                out.WriteDouble(v);
        }
}

} // namespace

// Bonds of output disks whose partner is output too, owner by owner in output order.
void CProcessHeaderBuilder::CollectBonds(const CProcessOutputSource& src, const COutputSelection& sel)
{
    m_pairOwner.clear();
    m_pairSlot.clear();
    const CProcessBondArrays& b = src.Bonds;
    for (std::size_t p = 0; p < sel.OutputDisks().size(); ++p)
    {
        const int i = sel.OutputDisks()[p];
        for (int k = b.DiskBondStart[i], end = k + b.DiskBondCount[i]; k < end; ++k)
            if (sel.DiskPosition(b.BondOtherDisk[k]) >= 0)
            {
                m_pairOwner.push_back(static_cast<int>(p));
                m_pairSlot.push_back(k);
            }
    }
}

void CProcessHeaderBuilder::Append(const CProcessOutputSource& src, const COutputSelection& sel, CDataStream& out)
{
    const CTaskModel& task = *src.Task;
    out.WriteString(kPostVersion);
    out << task.OutputQuantitySet;
    out.WriteDouble(task.CPLIT);
    AppendSettings(task, out);
    AppendHeaderLines(src, sel, out);
    AppendHeaderDisks(src, sel, out);
    if (Has(src, kParticleBondPosition))
    {
        CollectBonds(src, sel);
        const CProcessBondArrays& b = src.Bonds;
        const CProcessDiskArrays& d = src.Disks;
        WriteCount(out, m_pairSlot.size());
        for (std::size_t e = 0; e < m_pairSlot.size(); ++e)
        {
            const int k = m_pairSlot[e];
            const int i = sel.OutputDisks()[m_pairOwner[e]];
            const int j = b.BondOtherDisk[k];
            out.WriteInt32(m_pairOwner[e]);
            out.WriteInt32(sel.DiskPosition(j));
            out.WriteInt32(b.BondType[k]);
            out.WriteInt32(b.BondState[k]);
            out.WriteDouble(b.BondNormalStiffness[k]);
            out.WriteDouble(b.BondShearStiffness[k]);
            const double ri = d.DiskRadius[i], rj = d.DiskRadius[j];
            out.WriteDouble(TaskBondTensileStrength(b.BondTensileLimit[k], b.BondNormalStiffness[k], ri, rj));
            out.WriteDouble(TaskBondFrictionAngleDegrees(b.BondFrictionAngle[k]));
            out.WriteDouble(TaskBondCohesion(b.BondCohesionForce[k], ri, rj));
            out.WriteDouble(TaskBondVelocityReductionIndex(b.BondDamping[k], d.DiskMass[i], d.DiskMass[j]));
        }
    }
    AppendHeaderBolts(src, out);
    out << task.CustomData;
}

} // namespace DiskDDASolver
