// CModelData: reading the header block of a calculation-process file.
//
// The header is parsed into a fresh header value and moved into the model only when every value
// was read, every count fitted in the bytes left and every bond named two header disks.
#include "CModelData.h"

#include "ProcessFileVisitors.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ProcessFile;

// A counted list of header records, each read through its table.
template <class Layout, class Record> void ReadList(CFieldReader& r, const char* name, std::vector<Record>& records)
{
    const int count = r.Count<Layout>(name);
    records.assign(static_cast<std::size_t>(std::max(count, 0)), Record{});
    for (int i = 0; i < count && r.Cursor().Ok(); ++i)
    {
        r.Cursor().SetRecord(name, i);
        r.Read<Layout>(records[i]);
    }
    r.Cursor().ClearRecord();
}

// Fixed lines with their line equation NormalX·x + NormalY·y + LineOffset = 0.
void CompleteFixedLines(CPostHeader& h)
{
    for (CPostFixedLine& l : h.FixedLines)
    {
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
void ReadHeaderLists(CStreamCursor& c, CPostHeader& h)
{
    CFieldReader lines(c, 0, 0, 0);
    ReadList<HeaderFixedLine>(lines, "固定线", h.FixedLines);
    ReadList<HeaderMovableLine>(lines, "可动线", h.MovableLines);
    ReadList<HeaderDisk>(lines, "颗粒", h.Disks);
    for (CPostDisk& d : h.Disks)
    {
        d.X = d.InitialX;
        d.Y = d.InitialY;
    }
    CFieldReader bonds(c, h.DiskCount(), CountOf(h.FixedLines), CountOf(h.MovableLines));
    if (CFrameContent::Of(h.OutputQuantitySet).Bonds)
        ReadList<HeaderBond>(bonds, "粘结", h.InitialBonds);
    ReadList<HeaderBolt>(bonds, "锚杆", h.Bolts);
    CompleteFixedLines(h);
}

template <class Record> void CollectSelected(std::vector<int>& list, const std::vector<Record>& records)
{
    list.clear();
    for (int i = 0; i < CountOf(records); ++i)
        if (records[i].Selected == 1)
            list.push_back(i);
}
} // namespace

bool CModelData::ReadHeader(const CDataStream& block, std::string& error)
{
    CDataStream header;
    header.Assign(block.Data() + block.Position(), block.Remaining());
    CStreamCursor c(header);
    CPostHeader h;
    c.Take(h.OutputQuantitySet, "输出量名称");
    CFieldReader settings(c, 0, 0, 0);
    settings.SetRecord("计算设置");
    settings.Read<Settings>(h.Settings);
    ReadHeaderLists(c, h);
    h.TaskDataBlock = c.Custom("任务数据块");
    h.TaskDataBlock.SetByteOrderFlag(1);
    c.ExpectEnd();
    if (!c.Ok())
    {
        error = c.Message();
        return false;
    }

    // Everything was read: the model takes the header.
    m_Header = std::move(h);
    BuildDiskInitialBondOffsets();
    // Room for the header's bonds, so frames with no more bonds than that reuse the list.
    m_Frame.Bonds = std::vector<CPostBondState>();
    m_Frame.Bonds.reserve(m_Header.InitialBonds.size());

    // Every selection list holds exactly the elements whose flag is 1.
    m_Selection.SelectedDisks.clear();
    CollectSelected(m_Selection.SelectedFixedLines, m_Header.FixedLines);
    CollectSelected(m_Selection.SelectedMovableLines, m_Header.MovableLines);
    CollectSelected(m_Selection.SelectedBolts, m_Header.Bolts);
    return true;
}
