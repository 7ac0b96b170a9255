// CModelData: loading one frame of the open file and building its per-disk first-index tables.
//
// A frame is parsed twice over the same block: a checking pass that reads every value, checks
// every count against the bytes left and every index against the header's element counts, and
// only when that pass succeeded, the pass that writes the model. A damaged frame therefore
// changes nothing. The arrays are reused; the contact and crack arrays are reallocated only
// when their counts change, the frame bond array only when a frame holds more bonds than any before.
#include "CModelData.h"

#include "ParallelTeam.h"
#include "ProcessFileVisitors.h"

#include <algorithm>
#include <limits>

namespace
{
using namespace ProcessFile;

// Gives the list a new size only when the count changed, every record then at its defaults.
template <class Record> void ResizeRecords(std::vector<Record>& records, int newCount)
{
    if (newCount != CountOf(records))
        records.assign(static_cast<std::size_t>(newCount), Record{});
}

// One pass over a frame's blocks: with apply it writes the model's header and frame records,
// without it reads every value into scratch records and only checks.
class CFrameReader
{
public:
    CFrameReader(CFieldReader& r, CPostHeader& header, CPostFrame& frame, bool apply)
        : m_r(r), m_header(header), m_frame(frame), m_apply(apply)
    {
    }

    void operator()(FrameBlock::Time b)
    {
        CFrameTime time;
        m_r.SetRecord(b.Name);
        m_r.Read<FrameTime>(time);
        if (m_apply)
        {
            m_frame.CurrentStep = time.Step;
            m_frame.CurrentTime = time.Time;
        }
    }

    // Positions, with the displacements from the start and the radius range of the frame.
    void operator()(FrameBlock::DiskPositions b)
    {
        PerElement<FrameDiskPosition>(b.Name, m_header.Disks.data(), m_header.DiskCount());
        if (!m_apply || !m_r.Cursor().Ok())
            return;
        m_frame.MinRadius = 1e30;
        m_frame.MaxRadius = -1e30;
        for (CPostDisk& d : m_header.Disks)
        {
            d.DisplacementX = d.X - d.InitialX;
            d.DisplacementY = d.Y - d.InitialY;
            m_frame.MinRadius = std::min(m_frame.MinRadius, d.Radius);
            m_frame.MaxRadius = std::max(m_frame.MaxRadius, d.Radius);
        }
    }

    void operator()(FrameBlock::DiskVelocities b)
    {
        PerElement<FrameDiskVelocity>(b.Name, m_header.Disks.data(), m_header.DiskCount());
    }

    void operator()(FrameBlock::DiskIncrements b)
    {
        PerElement<FrameDiskIncrement>(b.Name, m_header.Disks.data(), m_header.DiskCount());
    }

    // The bond list; the bond forces follow it in the same frame and exist only with it.
    void operator()(FrameBlock::BondPairs b)
    {
        const int n = m_r.Count<FrameBondPair>(b.Name);
        if (n > std::numeric_limits<int>::max() / 12) // the packed bond layer must stay countable
            m_r.Cursor().Fail(b.Name, "数量超出范围");
        m_bondCount = n;
        // The list keeps its capacity, so a frame with no more bonds than any before reuses it.
        if (m_apply && m_r.Cursor().Ok())
            m_frame.Bonds.resize(static_cast<std::size_t>(n));
        CPostBondState scratch;
        for (int k = 0; k < n && m_r.Cursor().Ok(); ++k)
        {
            m_r.Cursor().SetRecord(b.Name, k);
            m_r.Read<FrameBondPair>(m_apply ? m_frame.Bonds[k] : scratch);
        }
        m_r.Cursor().ClearRecord();
    }

    void operator()(FrameBlock::BondForces b) { PerElement<FrameBondForce>(b.Name, m_frame.Bonds.data(), m_bondCount); }
    void operator()(FrameBlock::ParticleContacts b) { List<FrameParticleContact>(b.Name, m_frame.PPContacts); }
    void operator()(FrameBlock::FixedLineContacts b) { List<FrameFixedLineContact>(b.Name, m_frame.PFLContacts); }
    void operator()(FrameBlock::MovableLineContacts b) { List<FrameMovableLineContact>(b.Name, m_frame.PMLContacts); }
    void operator()(FrameBlock::MicroCracks b) { List<FrameMicroCrack>(b.Name, m_frame.MicroCracks); }

    void operator()(FrameBlock::MovableLineStates b)
    {
        PerElement<FrameMovableLineState>(b.Name, m_header.MovableLines.data(), CountOf(m_header.MovableLines));
    }

    void operator()(FrameBlock::MovableLineVelocities b)
    {
        const int count = CountOf(m_header.MovableLines);
        m_r.Expect<FrameMovableLineVelocity>(count, b.Name);
        CPostMovableLineVelocity scratch;
        for (int i = 0; i < count && m_r.Cursor().Ok(); ++i)
        {
            m_r.Cursor().SetRecord(b.Name, i);
            m_r.Read<FrameMovableLineVelocity>(m_apply ? m_header.MovableLines[i].VelocityValues : scratch);
        }
        m_r.Cursor().ClearRecord();
    }

    // The state names the bolt the segment belongs to (its complement when the segment is
    // broken). A bolt may have no segments, so the index can pass the entry count: it is kept as
    // a label and never used to index the entries.
    void operator()(FrameBlock::Bolts b)
    {
        PerElement<FrameBolt>(b.Name, m_header.Bolts.data(), CountOf(m_header.Bolts));
    }

private:
    // Reads count records of a per-element block into records[0, count) when applying, into a
    // scratch record when checking.
    template <class Layout, class Record> void PerElement(const char* name, Record* records, int count)
    {
        ReadBlock<Layout>(m_r, name, records, count, m_apply);
    }

    // One block's loop on its own, so it is compiled apart from the walk around it.
    template <class Layout, class Record>
    [[gnu::noinline]] static void ReadBlock(CFieldReader& r, const char* name, Record* records, int count, bool apply)
    {
        r.Expect<Layout>(count, name);
        Record scratch{};
        for (int i = 0; i < count && r.Cursor().Ok(); ++i)
        {
            r.Cursor().SetRecord(name, i);
            r.Read<Layout>(apply ? records[i] : scratch);
        }
        r.Cursor().ClearRecord();
    }

    // A counted list block; the array takes the new count only when applying.
    template <class Layout, class Record> void List(const char* name, std::vector<Record>& records)
    {
        const int n = m_r.Count<Layout>(name);
        if (m_apply)
            ResizeRecords(records, n);
        Record scratch{};
        for (int k = 0; k < n && m_r.Cursor().Ok(); ++k)
        {
            m_r.Cursor().SetRecord(name, k);
            m_r.Read<Layout>(m_apply ? records[k] : scratch);
        }
        m_r.Cursor().ClearRecord();
    }

    CFieldReader& m_r;
    CPostHeader& m_header;
    CPostFrame& m_frame;
    const bool m_apply;
    int m_bondCount = 0; // entries of the bond-pair block, which the force block repeats
};
} // namespace

// The counter, the step, the time and the picture all follow the frame that is loaded: the one
// asked for, or the one on show before when it cannot be read, which is then said in a box once
// the replay has stopped and shows that frame again.
void CModelData::PlayDesignatedFrame(int lFrameIn)
{
    if (m_walking)
    {
        m_frameAskedDuringWalk = lFrameIn; // shown when the walk has given the model back
        emit CurrentFrameChanged(m_walkShownFrame);
        return;
    }
    bool loaded;
    {
        std::lock_guard<std::mutex> lock(m_FrameMutex);
        loaded = LoadFrame(static_cast<qint64>(lFrameIn));
    }
    const bool refused = !loaded && IsFileOpen();
    if (refused)
        emit FrameLoadFailed(lFrameIn, QString::fromStdString(m_strFrameError));
    emit CurrentFrameChanged(m_lCurrentFrame);
    emit CurrentStepAndTimeChanged(m_Frame.CurrentStep, m_Frame.CurrentTime);
    UpdateViewData("ChangeableData");
    if (refused)
        ShowMessage(true, "无法显示第 " + std::to_string(lFrameIn) + " 帧，仍显示第 " +
                              std::to_string(m_lCurrentFrame) + " 帧。\n" + m_strFrameError);
}

bool CModelData::LoadFrame(qint64 FrameIndex)
{
    const char* data = nullptr;
    std::size_t size = 0;
    if (!m_FileReader.ReadFrameBytes(FrameIndex, data, size))
    {
        m_strFrameError = m_FileReader.GetError();
        return false;
    }
    std::string error;
    if (!ReadFrame(data, size, static_cast<std::uint64_t>(m_FileReader.GetFrameOffset(FrameIndex)), error))
    {
        m_strFrameError = "帧 " + std::to_string(FrameIndex) + " 数据已损坏：" + error;
        return false;
    }
    m_lCurrentFrame = FrameIndex;
    return true;
}

bool CModelData::ReadFrame(const char* data, std::size_t size, std::uint64_t fileOffset, std::string& error)
{
    // The frame's bytes go into a stream kept between frames, so its buffer is reused.
    if (!ParseFrameInto(data, size, fileOffset, m_frameStream, m_Header, m_Frame, error))
        return false;
    m_frameIndexed = false;
    return true;
}

bool CModelData::ParseFrameInto(const char* data, std::size_t size, std::uint64_t fileOffset, CDataStream& stream,
                                CPostHeader& header, CPostFrame& frame, std::string& error)
{
    stream.Assign(data, size);
    return ParseFramePass(stream, fileOffset, header, frame, false, error) &&
           ParseFramePass(stream, fileOffset, header, frame, true, error);
}

bool CModelData::ParseFramePass(CDataStream& stream, std::uint64_t fileOffset, CPostHeader& header,
                                CPostFrame& frame, bool apply, std::string& error)
{
    stream.SetPosition(0);
    CStreamCursor c(stream);
    c.SetFileOffset(fileOffset);
    CFieldReader r(c, header.DiskCount(), CountOf(header.FixedLines), CountOf(header.MovableLines));
    WalkFrame(CFrameContent::Of(header.OutputQuantitySet), CFrameReader(r, header, frame, apply));
    c.ExpectEnd();
    if (!c.Ok())
        error = c.Message();
    return c.Ok();
}

// Entry d of the table is the first record of disk d, so disk d's records are
// [table[d], table[d + 1]). Records are expected in ascending disk order, as the solver writes
// them; the table covers the leading records in that order, and a record out of order ends the
// runs of its disk and of every later disk (they stay empty).
//
// Entry d is the number of covered records of disks before d: record k is the first of every
// disk after its predecessor's and up to its own, the end of the covered records the first of
// every disk after the last one's. Each entry is written once, in two parallel passes over the
// records, so the table is the same at any thread count.
template <class Record, class DiskOf>
void CModelData::BuildOffsets(std::vector<int>& table, const Record* records, int count, DiskOf diskOf)
{
    const int n = m_Header.DiskCount();
    if (n < 0)
        return;
    table.resize(static_cast<std::size_t>(n) + 1);
    int covered = count;
#pragma omp parallel reduction(min : covered) num_threads(VorexParallel::TeamFor(count))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for nowait
        for (int k = 0; k < count; ++k)
        {
            const int previous = k > 0 ? diskOf(records[k - 1]) : 0;
            if (diskOf(records[k]) < previous)
                covered = std::min(covered, k);
        }
    }
    int* const start = table.data();
#pragma omp parallel num_threads(VorexParallel::TeamFor(std::int64_t{count} + n))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 4096) nowait
        for (int k = 0; k <= covered; ++k)
        {
            const int from = k > 0 ? std::min(diskOf(records[k - 1]), n) + 1 : 0;
            const int to = k < covered ? std::min(diskOf(records[k]), n) : n;
            for (int d = from; d <= to; ++d)
                start[d] = k;
        }
    }
}

void CModelData::BuildDiskInitialBondOffsets()
{
    const std::vector<CPostBond>& r = m_Header.InitialBonds;
    BuildOffsets(m_Header.DiskInitialBondStart, r.data(), CountOf(r), [](const CPostBond& b) { return b.Disk1; });
}

// The five per-disk tables of the loaded frame. Built on their first read rather than with the
// frame: each is a pass over its records, which a replay that reads no table would pay per frame.
void CModelData::IndexFrame() const
{
    if (m_frameIndexed)
        return;
    // The model itself is never const while a frame is loaded (only a load clears the flag).
    const_cast<CModelData*>(this)->BuildDiskTables();
    m_frameIndexed = true;
}

void CModelData::BuildDiskTables()
{
    const auto& bonds = m_Frame.Bonds;
    BuildOffsets(m_Frame.DiskBondStart, bonds.data(), CountOf(bonds), [](const CPostBondState& b) { return b.Disk1; });
    const auto& pp = m_Frame.PPContacts;
    BuildOffsets(m_Frame.DiskPPContactStart, pp.data(), CountOf(pp),
                 [](const CPostParticleContact& c) { return c.Disk1; });
    const auto& pfl = m_Frame.PFLContacts;
    BuildOffsets(m_Frame.DiskPFLContactStart, pfl.data(), CountOf(pfl),
                 [](const CPostFixedLineContact& c) { return c.Disk; });
    const auto& pml = m_Frame.PMLContacts;
    BuildOffsets(m_Frame.DiskPMLContactStart, pml.data(), CountOf(pml),
                 [](const CPostMovableLineContact& c) { return c.Disk; });
    const auto& cracks = m_Frame.MicroCracks;
    BuildOffsets(m_Frame.DiskMicroCrackStart, cracks.data(), CountOf(cracks),
                 [](const CPostMicroCrack& c) { return c.Disk; });
}

int FindHeaderBond(const CPostHeader& header, int disk1, int disk2)
{
    if (disk1 < 0 || disk1 >= header.DiskCount() || header.DiskInitialBondStart.empty())
        return -1;
    const int begin = std::clamp(header.DiskInitialBondStart[disk1], 0, CountOf(header.InitialBonds));
    const int end = std::clamp(header.DiskInitialBondStart[disk1 + 1], begin, CountOf(header.InitialBonds));
    for (int h = begin; h < end; ++h)
        if (header.InitialBonds[h].Disk2 == disk2)
            return h;
    return -1;
}

int CModelData::FindHeaderBond(int disk1, int disk2) const { return ::FindHeaderBond(m_Header, disk1, disk2); }
