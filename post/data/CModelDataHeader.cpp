// CModelData: reading the header block of a calculation-process file.
//
// The header is parsed into a fresh ParsedHeader and moved into the model only when every value
// was read, every count fitted in the bytes left and every bond named two header disks.
#include "CModelData.h"

#include "CStreamCursor.h"

#include <cmath>

namespace
{
// Smallest encoded record sizes (type bytes included) used to bound the header counts.
constexpr std::size_t kDoubleBytes = 9;
constexpr std::size_t kFixedLineBytes = 77;
constexpr std::size_t kMovableLineBytes = 123;
constexpr std::size_t kDiskBytes = 145;
constexpr std::size_t kBondBytes = 74;
constexpr std::size_t kBoltBytes = 231;

// Everything a header holds, in file order, before the model takes it.
struct ParsedHeader
{
    std::set<std::string> quantities;
    double leading = 0;
    int dynamicGrade = 0, spanMode = 0;
    double convergence = 0;
    int monitoringStep = 0;
    double timeStep = 0, saveInterval = 0;
    int uvi = 0;
    double cax1 = 0, cay1 = 0, cax2 = 0, cay2 = 0, solverError = 0;
    int specialSetting = 0;
    std::vector<double> taskDoubles;
    int fixedLineNum = 0;
    std::unique_ptr<CPostFixedLine[]> fixedLines;
    int movableLineNum = 0;
    std::unique_ptr<CPostMovableLine[]> movableLines;
    int diskNum = 0;
    std::unique_ptr<CPostDisk[]> disks;
    int bondNum = 0;
    std::unique_ptr<CPostBond[]> bonds;
    int boltNum = 0;
    std::unique_ptr<CPostBolt[]> bolts;
    CDataStream taskBlock;
};

template <class Record> std::unique_ptr<Record[]> NewRecords(int n)
{
    return std::unique_ptr<Record[]>(n > 0 ? new Record[n] : nullptr);
}

void ReadDoubles(CStreamCursor& c, const char* field, double* out, int n)
{
    for (int i = 0; i < n; ++i)
        out[i] = c.Double(field);
}

void ReadSettings(CStreamCursor& c, ParsedHeader& h)
{
    h.leading = c.Double("CPLIT");
    h.dynamicGrade = c.Int32("CalculationDynamicGrade");
    h.spanMode = c.Int32("CalSpanContMode");
    h.convergence = c.Double("ConvergenceValue");
    h.monitoringStep = c.Int32("ConvergenceMonitoringStep");
    h.timeStep = c.Double("TimeStep");
    h.saveInterval = c.Double("SaveInterval");
    h.uvi = c.Int32("UVI");
    h.cax1 = c.Double("CAX1");
    h.cay1 = c.Double("CAY1");
    h.cax2 = c.Double("CAX2");
    h.cay2 = c.Double("CAY2");
    h.solverError = c.Double("SolverError");
    h.specialSetting = c.Int32("SpecialSetting");
    h.taskDoubles.resize(static_cast<std::size_t>(c.Count(kDoubleBytes, "custom variables")));
    for (double& v : h.taskDoubles)
        v = c.Double("custom variable");
}

// Fixed lines with their line equation NormalX·x + NormalY·y + LineOffset = 0.
void ReadFixedLines(CStreamCursor& c, ParsedHeader& h)
{
    h.fixedLineNum = c.Count(kFixedLineBytes, "fixed lines");
    h.fixedLines = NewRecords<CPostFixedLine>(h.fixedLineNum);
    for (int i = 0; i < h.fixedLineNum && c.Ok(); ++i)
    {
        CPostFixedLine& l = h.fixedLines[i];
        l.GroupId = c.Int32("fixed line GroupId");
        l.X1 = c.Double("fixed line X1");
        l.Y1 = c.Double("fixed line Y1");
        l.X2 = c.Double("fixed line X2");
        l.Y2 = c.Double("fixed line Y2");
        l.YoungModulus = c.Double("fixed line YoungModulus");
        l.FrictionalCoefficient = c.Double("fixed line FrictionalCoefficient");
        l.VelocityReductionIndex = c.Double("fixed line VelocityReductionIndex");
        l.AntiRollingCoefficient = c.Double("fixed line AntiRollingCoefficient");
        l.DirectionX = l.X2 - l.X1;
        l.DirectionY = l.Y2 - l.Y1;
        l.Length = std::hypot(l.DirectionX, l.DirectionY);
        if (l.Length > 0) // a degenerate line keeps a zero equation instead of NaNs
        {
            l.NormalX = l.DirectionY / l.Length;
            l.NormalY = -l.DirectionX / l.Length;
            l.LineOffset = (l.Y1 * l.X2 - l.X1 * l.Y2) / l.Length;
        }
    }
}

void ReadMovableLines(CStreamCursor& c, ParsedHeader& h)
{
    h.movableLineNum = c.Count(kMovableLineBytes, "movable lines");
    h.movableLines = NewRecords<CPostMovableLine>(h.movableLineNum);
    for (int i = 0; i < h.movableLineNum && c.Ok(); ++i)
    {
        CPostMovableLine& l = h.movableLines[i];
        l.GroupId = c.Int32("movable line GroupId");
        l.YoungModulus = c.Double("movable line YoungModulus");
        l.FrictionalCoefficient = c.Double("movable line FrictionalCoefficient");
        l.VelocityReductionIndex = c.Double("movable line VelocityReductionIndex");
        l.AntiRollingCoefficient = c.Double("movable line AntiRollingCoefficient");
        l.MoveMode = c.Int32("movable line MoveMode");
        ReadDoubles(c, "movable line ModeParameters", l.ModeParameters.data(), 6);
        l.ModeFlag = c.Int32("movable line ModeFlag");
        l.StartTime = c.Double("movable line StartTime");
        l.EndTime = c.Double("movable line EndTime");
    }
}

void ReadDisks(CStreamCursor& c, ParsedHeader& h)
{
    h.diskNum = c.Count(kDiskBytes, "disks");
    h.disks = NewRecords<CPostDisk>(h.diskNum);
    for (int i = 0; i < h.diskNum && c.Ok(); ++i)
    {
        CPostDisk& d = h.disks[i];
        d.GroupId = c.Int32("disk GroupId");
        d.InitialX = c.Double("disk InitialX");
        d.InitialY = c.Double("disk InitialY");
        d.GravityX = c.Double("disk GravityX");
        d.GravityY = c.Double("disk GravityY");
        d.Density = c.Double("disk Density");
        d.YoungModulus = c.Double("disk YoungModulus");
        d.StaticValueA = c.Double("disk StaticValueA");
        d.StaticValueB = c.Double("disk StaticValueB");
        d.FrictionalCoefficient = c.Double("disk FrictionalCoefficient");
        d.VelocityReductionIndex = c.Double("disk VelocityReductionIndex");
        d.AntiRollingCoefficient = c.Double("disk AntiRollingCoefficient");
        d.Cohesion = c.Double("disk Cohesion");
        d.StaticIndex = c.Int32("disk StaticIndex");
        d.StaticValueC = c.Double("disk StaticValueC");
        d.StaticValueD = c.Double("disk StaticValueD");
        d.StaticValueE = c.Double("disk StaticValueE");
        d.X = d.InitialX;
        d.Y = d.InitialY;
    }
}

// Present only with "ParticleBondPosition"; both disks must be header disks.
void ReadBonds(CStreamCursor& c, ParsedHeader& h)
{
    h.bondNum = c.Count(kBondBytes, "bonds");
    h.bonds = NewRecords<CPostBond>(h.bondNum);
    for (int i = 0; i < h.bondNum && c.Ok(); ++i)
    {
        CPostBond& b = h.bonds[i];
        b.Disk1 = c.Index(h.diskNum, "bond Disk1");
        b.Disk2 = c.Index(h.diskNum, "bond Disk2");
        b.BondFlags[0] = c.Int32("bond flags");
        b.BondFlags[1] = c.Int32("bond flags");
        ReadDoubles(c, "bond parameters", b.BondParameters.data(), 6);
    }
}

void ReadBolts(CStreamCursor& c, ParsedHeader& h)
{
    h.boltNum = c.Count(kBoltBytes, "bolts");
    h.bolts = NewRecords<CPostBolt>(h.boltNum);
    for (int i = 0; i < h.boltNum && c.Ok(); ++i)
    {
        CPostBolt& b = h.bolts[i];
        b.GroupId = c.Int32("bolt GroupId");
        b.Selected = c.Int32("bolt Selected");
        b.BoltType = c.Int32("bolt BoltType");
        ReadDoubles(c, "bolt parameters", b.BoltParameters.data(), 14);
        ReadDoubles(c, "bolt segment parameters", b.SegmentParameters.data(), 10);
    }
}

template <class Record> void CollectSelected(std::vector<int>& list, const Record* records, int count)
{
    list.clear();
    for (int i = 0; i < count; ++i)
        if (records[i].Selected == 1)
            list.push_back(i);
}
} // namespace

bool CModelData::ParseHeader(const CDataStream& block, std::string& error)
{
    CDataStream header;
    header.Assign(block.Data() + block.Position(), block.Remaining());
    CStreamCursor c(header);
    ParsedHeader h;
    c.Take(h.quantities, "OutputQuantitySet");
    ReadSettings(c, h);
    ReadFixedLines(c, h);
    ReadMovableLines(c, h);
    ReadDisks(c, h);
    if (h.quantities.count("ParticleBondPosition") != 0)
        ReadBonds(c, h);
    ReadBolts(c, h);
    h.taskBlock = c.Custom("task data block");
    c.ExpectEnd();
    if (!c.Ok())
    {
        error = c.Message();
        return false;
    }

    // Everything was read: the model takes the header.
    m_OutputQuantitySet = std::move(h.quantities);
    m_dLeadingHeaderValue = h.leading;
    m_iCalculationDynamicGrade = h.dynamicGrade;
    m_iCalSpanContMode = h.spanMode;
    m_dConvergenceValue = h.convergence;
    m_iConvergenceMonitoringStep = h.monitoringStep;
    m_dTimeStep = h.timeStep;
    m_dSaveInterval = h.saveInterval;
    m_iUVI = h.uvi;
    m_dCAX1 = h.cax1;
    m_dCAY1 = h.cay1;
    m_dCAX2 = h.cax2;
    m_dCAY2 = h.cay2;
    m_dSolverError = h.solverError;
    m_iSpecialSetting = h.specialSetting;
    m_vTaskDoubleList = std::move(h.taskDoubles);
    m_iFixedLineNum = h.fixedLineNum;
    m_pFixedLines = std::move(h.fixedLines);
    m_iMovableLineNum = h.movableLineNum;
    m_pMovableLines = std::move(h.movableLines);
    m_iDN = h.diskNum;
    m_pDisks = std::move(h.disks);
    m_iInitialBondNum = h.bondNum;
    m_pInitialBonds = std::move(h.bonds);
    m_iBondNum = 0;
    m_iBondCapacity = h.bondNum;
    m_pBonds = NewRecords<CPostBondState>(h.bondNum);
    BuildDiskInitialBondOffsets();
    m_iBoltNum = h.boltNum;
    m_pBolts = std::move(h.bolts);
    m_TaskDataBlock = std::move(h.taskBlock);
    m_TaskDataBlock.SetByteOrderFlag(1);

    // Every selection list holds exactly the elements whose flag is 1.
    m_vSelectedDisks.clear();
    CollectSelected(m_vSelectedFixedLines, m_pFixedLines.get(), m_iFixedLineNum);
    CollectSelected(m_vSelectedMovableLines, m_pMovableLines.get(), m_iMovableLineNum);
    CollectSelected(m_vSelectedBolts, m_pBolts.get(), m_iBoltNum);
    return true;
}
