// CProcessHeaderBuilder: the header layout of the calculation-process file.
#include "CProcessHeaderBuilder.h"

#include "BondValueConversion.h"
#include "ProcessOutputNames.h"
#include "TaskProcessSettings.h"

namespace DiskDDASolver
{
namespace
{

using namespace ProcessFile;

// Writes the count and then one record for each selected line. The order matters beyond the
// header: a frame's fixed-line contacts name their line by its position in this sequence, so both
// must come from the same selection.
void AppendHeaderFixedLines(const CProcessOutputSource& src, const COutputSelection& sel, CStreamWriter& w)
{
    w.Count(sel.OutputFixedLines().size());
    for (int k : sel.OutputFixedLines())
    {
        const CProcessFixedLine& l = src.FixedLines[k];
        w.Write<HeaderFixedLine>(CPostFixedLine{.GroupId = l.GroupId,
                                                .X1 = l.X1,
                                                .Y1 = l.Y1,
                                                .X2 = l.X2,
                                                .Y2 = l.Y2,
                                                .YoungModulus = l.YoungModulus,
                                                .FrictionalCoefficient = l.FrictionalCoefficient,
                                                .VelocityReductionIndex = l.VelocityReductionIndex,
                                                .AntiRollingCoefficient = l.AntiRollingCoefficient});
    }
}

// Describes the movable lines by material, move mode and active time span. Their end points are
// not set here because they change during the run; the frames carry them in the movable-line state
// block, in this same order.
void AppendHeaderMovableLines(const CProcessOutputSource& src, const COutputSelection& sel, CStreamWriter& w)
{
    w.Count(sel.OutputMovableLines().size());
    for (int k : sel.OutputMovableLines())
    {
        const CProcessMovableLine& l = src.MovableLines[k];
        w.Write<HeaderMovableLine>(CPostMovableLine{.GroupId = l.GroupId,
                                                    .YoungModulus = l.YoungModulus,
                                                    .FrictionalCoefficient = l.FrictionalCoefficient,
                                                    .VelocityReductionIndex = l.VelocityReductionIndex,
                                                    .AntiRollingCoefficient = l.AntiRollingCoefficient,
                                                    .MoveMode = l.MoveMode,
                                                    .ModeParameters = l.ModeParameter,
                                                    .ModeFlag = l.UseModeLoad,
                                                    .StartTime = l.StartTime,
                                                    .EndTime = l.EndTime});
    }
}

// Combines two sources for one disk: the solver's arrays and the task's disk record. Both are
// indexed by the same i, so the task's disks must have stayed in the order of the solver arrays.
void AppendHeaderDisks(const CProcessOutputSource& src, const COutputSelection& sel, CStreamWriter& w)
{
    const CProcessDiskArrays& d = src.Disks;
    w.Count(sel.OutputDisks().size());
    for (int i : sel.OutputDisks())
    {
        const CTaskDisk& t = src.Task->TaskDisks[i];
        // The initial position is taken from the reference coordinates, not from DiskX and DiskY,
        // which the frames write as the current position.
        w.Write<HeaderDisk>(CPostDisk{.GroupId = d.DiskGroupId[i],
                                      .Density = t.Density,
                                      .YoungModulus = d.DiskYoungModulus[i],
                                      .FrictionalCoefficient = d.DiskFrictionalCoefficient[i],
                                      .VelocityReductionIndex = d.DiskVelocityReductionIndex[i],
                                      .AntiRollingCoefficient = d.DiskAntiRollingCoefficient[i],
                                      .Cohesion = d.DiskCohesion[i],
                                      .GravityX = t.GravityX,
                                      .GravityY = t.GravityY,
                                      .InitialX = d.DiskReferenceX[i],
                                      .InitialY = d.DiskReferenceY[i],
                                      .StaticValueA = t.WaveVelocityX,
                                      .StaticValueB = t.WaveVelocityY,
                                      .StaticIndex = d.DiskJointSide[i],
                                      .StaticValueC = d.DiskJointWidth[i],
                                      .StaticValueD = d.DiskJointFrictionFactor[i],
                                      .StaticValueE = d.DiskJointYoungModulus[i]});
    }
}

// Bolts do not pass through the selection: the segments of all solver bolts are written, with
// Selected stored as a plain field. The frame's bolt block runs the same nested loop, so its
// record n and record n here describe the same segment as long as the segment lists are unchanged.
void AppendHeaderBolts(const CProcessOutputSource& src, CStreamWriter& w)
{
    const CProcessBoltArrays& b = src.Bolts;
    // The count precedes the records, so the segments are totalled in a separate pass. Ranges [0,
    // 3) and [3, 5) give 5.
    std::size_t segments = 0;
    for (const CProcessBolt& bolt : b.SolverBolts)
        segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);
    w.Count(segments);
    for (const CProcessBolt& bolt : b.SolverBolts)
        for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
        {
            // The list entry, not e, indexes the segment arrays. Bolt-wide values are repeated in
            // each of the bolt's segment records.
            const int s = b.BoltSegmentList[e];
            w.Write<HeaderBolt>(
                CPostBolt{.GroupId = bolt.GroupId,
                          .Selected = bolt.Selected,
                          .BoltType = bolt.BoltType,
                          .BoltParameters = bolt.BoltValues,
                          .SegmentParameters = {b.BoltSegmentInitialLength[s], b.BoltSegmentStiffness[s],
                                                b.BoltTotalInitialLength[s], b.BoltSegmentYieldLength[s],
                                                b.BoltSegmentBreakLength[s], b.BoltSegmentElasticStiffness[s],
                                                b.BoltSegmentPlasticStiffness[s], b.BoltSegmentDamping[s],
                                                b.BoltSegmentValueA[s], b.BoltSegmentValueB[s]}});
        }
}

} // namespace

// Bonds of output disks whose partner is output too, owner by owner in output order.
void CProcessHeaderBuilder::CollectBonds(const CProcessOutputSource& src, const COutputSelection& sel)
{
    // The two lists are members and keep the entries of an earlier call, so they are emptied
    // first. They stay parallel: element e of both describes one bond.
    m_pairOwner.clear();
    m_pairSlot.clear();
    const CProcessBondArrays& b = src.Bonds;
    for (std::size_t p = 0; p < sel.OutputDisks().size(); ++p)
    {
        const int i = sel.OutputDisks()[p];
        // The test and the order match those of CProcessFrameEncoder::CollectPairs. Bond n of the
        // header is therefore bond n of a frame while the selection, the bond ranges and the
        // partners stay the same.
        for (int k = b.DiskBondStart[i], end = k + b.DiskBondCount[i]; k < end; ++k)
            if (sel.DiskPosition(b.BondOtherDisk[k]) >= 0)
            {
                m_pairOwner.push_back(static_cast<int>(p));
                m_pairSlot.push_back(k);
            }
    }
}

// The task's bond values as the task file holds them (the solver converted them at preparation).
void CProcessHeaderBuilder::AppendHeaderBonds(const CProcessOutputSource& src, const COutputSelection& sel,
                                              CStreamWriter& w)
{
    // Has to run before the count is written, because the count is the size of the list it fills.
    CollectBonds(src, sel);
    const CProcessBondArrays& b = src.Bonds;
    const CProcessDiskArrays& d = src.Disks;
    w.Count(m_pairSlot.size());
    for (std::size_t e = 0; e < m_pairSlot.size(); ++e)
    {
        const int k = m_pairSlot[e];
        // The stored owner is an output position and is turned back into the solver index i. Radii
        // and masses are read with the solver indices i and j, whereas the record names the disks
        // by output position. With output disks {2, 5}, owner 1 means i = 5.
        const int i = sel.OutputDisks()[m_pairOwner[e]];
        const int j = b.BondOtherDisk[k];
        const double ri = d.DiskRadius[i], rj = d.DiskRadius[j];
        // Both stiffnesses go out as the solver holds them. The other four values pass through
        // conversions: tensile strength needs the normal stiffness and both radii, cohesion the
        // radii, the velocity reduction index both masses, and the friction angle nothing further.
        w.Write<HeaderBond>(CPostBond{
            .Disk1 = m_pairOwner[e],
            .Disk2 = sel.DiskPosition(j),
            .BondFlags = {b.BondType[k], b.BondState[k]},
            .BondParameters = {b.BondNormalStiffness[k], b.BondShearStiffness[k],
                               TaskBondTensileStrength(b.BondTensileLimit[k], b.BondNormalStiffness[k], ri, rj),
                               TaskBondFrictionAngleDegrees(b.BondFrictionAngle[k]),
                               TaskBondCohesion(b.BondCohesionForce[k], ri, rj),
                               TaskBondVelocityReductionIndex(b.BondDamping[k], d.DiskMass[i], d.DiskMass[j])}});
    }
}

// Appends to whatever out already holds. The task must be present, since the output names, the
// settings, the disks' task values and the custom block are read through src.Task.
void CProcessHeaderBuilder::Append(const CProcessOutputSource& src, const COutputSelection& sel, CDataStream& out)
{
    // The header's blocks in the file's order, each from the source's arrays.
    struct CHeaderBlocks
    {
        // A local class has the access rights of the member function around it, so it can call the
        // builder's own methods.
        CProcessHeaderBuilder& builder;
        const CProcessOutputSource& src;
        const COutputSelection& sel;
        CDataStream& out;
        // Initialised from the member out, so it must stay declared after it: members are
        // initialised in declaration order. The braces in the WalkHeader call leave it to this
        // default.
        CStreamWriter w{out};

        CFrameContent Content() const { return CFrameContent::Of(src.Task->OutputQuantitySet); }
        void operator()(HeaderBlock::Version) { out.WriteString(kPostVersion); }
        void operator()(HeaderBlock::Quantities) { out << src.Task->OutputQuantitySet; }
        void operator()(HeaderBlock::RunSettings)
        {
            // CPLIT is stored apart from the task's settings, so it is passed along to form the
            // single settings record.
            w.Write<Settings>(TaskFile::ProcessSettingsOf(src.Task->Settings, src.Task->CPLIT));
        }
        void operator()(HeaderBlock::FixedLines) { AppendHeaderFixedLines(src, sel, w); }
        void operator()(HeaderBlock::MovableLines) { AppendHeaderMovableLines(src, sel, w); }
        void operator()(HeaderBlock::Disks) { AppendHeaderDisks(src, sel, w); }
        void operator()(HeaderBlock::Bonds) { builder.AppendHeaderBonds(src, sel, w); }
        void operator()(HeaderBlock::Bolts) { AppendHeaderBolts(src, w); }
        void operator()(HeaderBlock::Task) { out << src.Task->CustomData; }
    };
    // WalkHeader decides the order of the blocks; the order of the operators above has no effect
    // on the file.
    WalkHeader(CHeaderBlocks{*this, src, sel, out});
}

} // namespace DiskDDASolver
