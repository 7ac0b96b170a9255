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

// A counted list of header records, each read through its table; `parsed` follows the cursor's
// position every few thousand records. The list is reserved, not filled, before the records:
// each record's memory is first touched when it is read, so the parse reports from the list's
// first records on (filling 10^6 disks first held the bar for a second) and passes once over it.
template <class Layout, class Record>
void ReadList(CFieldReader&& r, const char* name, std::vector<Record>& records, std::atomic<std::uint64_t>* parsed)
{
    const int count = r.Count<Layout>(name);
    records.clear();
    records.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count && r.Cursor().Ok(); ++i)
    {
        r.Cursor().SetRecord(name, i);
        r.Read<Layout>(records.emplace_back());
        if (parsed != nullptr && i % 4096 == 4095)
            parsed->store(r.Cursor().Position(), std::memory_order_relaxed);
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

// The header's blocks into a fresh header; a bond's two disks must be header disks.
class CHeaderReader
{
public:
    CHeaderReader(CStreamCursor& c, CPostHeader& h, std::atomic<std::uint64_t>* parsed)
        : m_c(c), m_h(h), m_parsed(parsed)
    {
    }

    CFrameContent Content() const { return CFrameContent::Of(m_h.OutputQuantitySet); }
    void operator()(HeaderBlock::Version) {} // read and checked by OpenFile before the header
    void operator()(HeaderBlock::Quantities b) { m_c.Take(m_h.OutputQuantitySet, b.Name); }
    void operator()(HeaderBlock::RunSettings b)
    {
        CFieldReader r(m_c, 0, 0, 0);
        r.SetRecord(b.Name);
        r.Read<Settings>(m_h.Settings);
    }
    void operator()(HeaderBlock::FixedLines b)
    {
        ReadList<HeaderFixedLine>(Unreferenced(), b.Name, m_h.FixedLines, m_parsed);
    }
    void operator()(HeaderBlock::MovableLines b)
    {
        ReadList<HeaderMovableLine>(Unreferenced(), b.Name, m_h.MovableLines, m_parsed);
    }
    // A disk stands at its initial centre until a frame moves it.
    void operator()(HeaderBlock::Disks b)
    {
        ReadList<HeaderDisk>(Unreferenced(), b.Name, m_h.Disks, m_parsed);
        for (CPostDisk& d : m_h.Disks)
        {
            d.X = d.InitialX;
            d.Y = d.InitialY;
        }
    }
    void operator()(HeaderBlock::Bonds b) { ReadList<HeaderBond>(Referenced(), b.Name, m_h.InitialBonds, m_parsed); }
    void operator()(HeaderBlock::Bolts b) { ReadList<HeaderBolt>(Referenced(), b.Name, m_h.Bolts, m_parsed); }
    void operator()(HeaderBlock::Task b)
    {
        m_h.TaskDataBlock = m_c.Custom(b.Name);
        m_h.TaskDataBlock.SetByteOrderFlag(1);
    }

private:
    // Records before the element lists are complete refer to nothing; later ones are checked
    // against the header's counts.
    CFieldReader Unreferenced() const { return CFieldReader(m_c, 0, 0, 0); }
    CFieldReader Referenced() const
    {
        return CFieldReader(m_c, m_h.DiskCount(), CountOf(m_h.FixedLines), CountOf(m_h.MovableLines));
    }

    CStreamCursor& m_c;
    CPostHeader& m_h;
    std::atomic<std::uint64_t>* m_parsed;
};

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
    CDataStream bytes;
    bytes.Assign(block.Data(), block.Size());
    bytes.SetPosition(block.Position());
    CPostHeader h;
    if (!ParseHeaderInto(bytes, h, error, nullptr, 0))
        return false;
    TakeHeader(std::move(h));
    // Room for the header's bonds, so frames with no more bonds than that reuse the list (an open
    // gives the frame it read, made with that room).
    m_Frame.Bonds = std::vector<CPostBondState>();
    m_Frame.Bonds.reserve(m_Header.InitialBonds.size());
    return true;
}

bool CModelData::ParseHeaderInto(CDataStream& block, CPostHeader& h, std::string& error,
                                 std::atomic<std::uint64_t>* parsed, std::uint64_t fileOffset)
{
    CStreamCursor c(block);
    c.SetFileOffset(fileOffset);
    WalkHeader(CHeaderReader(c, h, parsed));
    CompleteFixedLines(h);
    c.ExpectEnd();
    if (!c.Ok())
    {
        error = c.Message();
        return false;
    }
    return true;
}

// Everything was read: the model takes the header.
void CModelData::TakeHeader(CPostHeader&& h)
{
    m_Header = std::move(h);
    BuildDiskInitialBondOffsets();

    // Every selection list holds exactly the elements whose flag is 1.
    m_Selection.SelectedDisks.clear();
    CollectSelected(m_Selection.SelectedFixedLines, m_Header.FixedLines);
    CollectSelected(m_Selection.SelectedMovableLines, m_Header.MovableLines);
    CollectSelected(m_Selection.SelectedBolts, m_Header.Bolts);
}
