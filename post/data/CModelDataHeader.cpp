// CModelData: reading the header block of a calculation-process file.
//
// The header is parsed into a fresh ParsedHeader and moved into the model only when every value
// was read, every count fitted in the bytes left and every bond named two header disks.
#include "CModelData.h"

#include "ProcessFileVisitors.h"

#include <cmath>

namespace
{
using namespace ProcessFile;

// Everything a header holds, in file order, before the model takes it.
struct ParsedHeader
{
    std::set<std::string> quantities;
    CSettings settings;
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

// A counted list of header records, each read through its table.
template <class Layout, class Record>
void ReadList(CFieldReader& r, const char* name, int& count, std::unique_ptr<Record[]>& records)
{
    count = r.Count<Layout>(name);
    records = NewRecords<Record>(count);
    for (int i = 0; i < count && r.Cursor().Ok(); ++i)
        r.Read<Layout>(records[i]);
}

// Fixed lines with their line equation NormalX·x + NormalY·y + LineOffset = 0.
void CompleteFixedLines(ParsedHeader& h)
{
    for (int i = 0; i < h.fixedLineNum; ++i)
    {
        CPostFixedLine& l = h.fixedLines[i];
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

// The lists after the settings; a bond's two disks must be header disks.
void ReadHeaderLists(CStreamCursor& c, ParsedHeader& h)
{
    CFieldReader lines(c, 0, 0, 0);
    ReadList<HeaderFixedLine>(lines, "fixed lines", h.fixedLineNum, h.fixedLines);
    ReadList<HeaderMovableLine>(lines, "movable lines", h.movableLineNum, h.movableLines);
    ReadList<HeaderDisk>(lines, "disks", h.diskNum, h.disks);
    for (int i = 0; i < h.diskNum; ++i)
    {
        h.disks[i].X = h.disks[i].InitialX;
        h.disks[i].Y = h.disks[i].InitialY;
    }
    CFieldReader bonds(c, h.diskNum, h.fixedLineNum, h.movableLineNum);
    if (CFrameContent::Of(h.quantities).Bonds)
        ReadList<HeaderBond>(bonds, "bonds", h.bondNum, h.bonds);
    ReadList<HeaderBolt>(bonds, "bolts", h.boltNum, h.bolts);
    CompleteFixedLines(h);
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
    CFieldReader settings(c, 0, 0, 0);
    settings.SetRecord("settings");
    settings.Read<Settings>(h.settings);
    ReadHeaderLists(c, h);
    h.taskBlock = c.Custom("task data block");
    c.ExpectEnd();
    if (!c.Ok())
    {
        error = c.Message();
        return false;
    }

    // Everything was read: the model takes the header.
    m_OutputQuantitySet = std::move(h.quantities);
    const CSettings& s = h.settings;
    m_dLeadingHeaderValue = s.CPLIT;
    m_iCalculationDynamicGrade = s.CalculationDynamicGrade;
    m_iCalSpanContMode = s.CalSpanContMode;
    m_dConvergenceValue = s.ConvergenceValue;
    m_iConvergenceMonitoringStep = s.ConvergenceMonitoringStep;
    m_dTimeStep = s.TimeStep;
    m_dSaveInterval = s.SaveInterval;
    m_iUVI = s.UVI;
    m_dCAX1 = s.CAX1;
    m_dCAY1 = s.CAY1;
    m_dCAX2 = s.CAX2;
    m_dCAY2 = s.CAY2;
    m_dSolverError = s.SolverError;
    m_iSpecialSetting = s.SpecialSetting;
    m_vTaskDoubleList = std::move(h.settings.CustomVariableValues);
    m_iFixedLineNum = h.fixedLineNum;
    m_pFixedLines = std::move(h.fixedLines);
    m_iMovableLineNum = h.movableLineNum;
    m_pMovableLines = std::move(h.movableLines);
    m_iDN = h.diskNum;
    m_pDisks = std::move(h.disks);
    m_iInitialBondNum = h.bondNum;
    m_pInitialBonds = std::move(h.bonds);
    // Room for the header's bonds, so frames with no more bonds than that reuse the list.
    m_Frame.Bonds = std::vector<CPostBondState>();
    m_Frame.Bonds.reserve(static_cast<std::size_t>(h.bondNum));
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
