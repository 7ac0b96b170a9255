// CProcessFrameEncoder: sizes, pair lists and the parallel encoding of a frame.
#include "CProcessFrameEncoder.h"

#include "CDataStream.h"

#include <cassert>

namespace DiskDDASolver
{
namespace
{

using namespace ProcessFile;

// Writes an entry count as a 32-bit integer and returns the address just after it. The narrowing
// cast relies on Encode having rejected frames above CDataStream::kMaxBytes before a writer
// reaches this point.
char* PutCount(char* p, std::size_t n)
{
    CByteWriter w(p);
    w.Int(static_cast<std::int32_t>(n));
    return w.Position();
}

// Writes n records of one table at fixed offsets from p, record q from make(q); returns the end.
template <class Layout, class Make> char* PutRecords(char* p, long long n, Make make)
{
    // The record size is a compile-time constant, so record q starts at p + q * bytes whatever the
    // records before it hold. No write position is carried from one record to the next, and n = 0
    // simply returns p.
    constexpr std::size_t bytes = EncodedBytes<Layout>();
    for (long long q = 0; q < n; ++q)
        CByteWriter(p + q * bytes).Write<Layout>(make(q));
    return p + n * bytes;
}

using CFramePairs = CProcessFrameEncoder::CFramePairs;

// The encoder's side of each frame block: how many entries it has and how they are written at
// p (after the block's count); Put returns the end of what it wrote.
class CFrameBlocks
{
public:
    // Stores references, m_disks being the selection's own list, so an instance must not outlive
    // the source, the selection or the pairs. CollectPairs has to fill the pairs before Entries or
    // Put is called, since both read them.
    CFrameBlocks(const CProcessOutputSource& src, const COutputSelection& sel, const CFramePairs& pairs)
        : m_src(src), m_sel(sel), m_pairs(pairs), m_disks(sel.OutputDisks())
    {
    }

    std::size_t Entries(FrameBlock::Time) const { return 1; }
    std::size_t Entries(FrameBlock::DiskPositions) const { return m_disks.size(); }
    std::size_t Entries(FrameBlock::DiskVelocities) const { return m_disks.size(); }
    std::size_t Entries(FrameBlock::DiskIncrements) const { return m_disks.size(); }
    std::size_t Entries(FrameBlock::BondPairs) const { return m_pairs.BondSlot.size(); }
    std::size_t Entries(FrameBlock::BondForces) const { return m_pairs.BondSlot.size(); }
    std::size_t Entries(FrameBlock::ParticleContacts) const { return m_pairs.ContactSlot.size(); }
    std::size_t Entries(FrameBlock::FixedLineContacts) const { return m_pairs.FixedLineContacts.size(); }
    std::size_t Entries(FrameBlock::MovableLineContacts) const { return m_pairs.MovableLineContacts.size(); }
    // CrackStart has one element more than there are output disks, and its last one is the total.
    // CollectPairs assigns it even when cracks are switched off, so back() is valid and gives 0
    // then.
    std::size_t Entries(FrameBlock::MicroCracks) const { return m_pairs.CrackStart.back(); }
    std::size_t Entries(FrameBlock::MovableLineStates) const { return m_sel.OutputMovableLines().size(); }
    std::size_t Entries(FrameBlock::MovableLineVelocities) const { return m_sel.OutputMovableLines().size(); }
    // Adds up the half-open segment ranges of the bolts. The sum has to match the number of
    // records the nested loop in Put writes for this block, or the bytes and the computed size
    // part ways.
    std::size_t Entries(FrameBlock::Bolts) const
    {
        std::size_t segments = 0;
        for (const CProcessBolt& bolt : m_src.Bolts.SolverBolts)
            segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);
        return segments;
    }

    char* Put(char* p, FrameBlock::Time) const
    {
        CByteWriter w(p);
        w.Write<FrameTime>(CFrameTime{m_src.StepCount, m_src.CurrentTime});
        return w.Position();
    }

    char* Put(char* p, FrameBlock::DiskPositions) const
    {
        const CProcessDiskArrays& d = m_src.Disks;
        // q is the output position and i the disk's index in the solver arrays. Records follow the
        // selection's order, so a disk keeps the same place in the position, velocity and
        // increment blocks.
        return PutRecords<FrameDiskPosition>(p, Disks(), [&](long long q) {
            const int i = m_disks[q];
            return CPostDisk{.X = d.DiskX[i], .Y = d.DiskY[i], .Radius = d.DiskRadius[i]};
        });
    }

    char* Put(char* p, FrameBlock::DiskVelocities) const
    {
        const CProcessDiskArrays& d = m_src.Disks;
        return PutRecords<FrameDiskVelocity>(p, Disks(), [&](long long q) {
            const int i = m_disks[q];
            return CPostDisk{.VelocityX = d.DiskVelocityX[i],
                             .VelocityY = d.DiskVelocityY[i],
                             .AngularVelocity = d.DiskAngularVelocity[i]};
        });
    }

    char* Put(char* p, FrameBlock::DiskIncrements) const
    {
        const CProcessDiskArrays& d = m_src.Disks;
        return PutRecords<FrameDiskIncrement>(p, Disks(), [&](long long q) {
            const int i = m_disks[q];
            return CPostDisk{.DisplacementIncrementX = d.DiskDisplacementIncrementX[i],
                             .DisplacementIncrementY = d.DiskDisplacementIncrementY[i]};
        });
    }

    // Partners as output positions.
    char* Put(char* p, FrameBlock::BondPairs) const
    {
        const CProcessBondArrays& b = m_src.Bonds;
        // The owner was stored as an output position, while the partner is still a solver index
        // and is mapped here. With output disks {2, 5, 7}, a bond of disk 5 to disk 7 is written
        // as 1 and 2. The lookup cannot give -1, because CollectPairs kept just those slots whose
        // partner is output.
        return PutRecords<FrameBondPair>(p, Bonds(), [&](long long e) {
            return CPostBondState{.Disk1 = m_pairs.BondOwner[e],
                                  .Disk2 = m_sel.DiskPosition(b.BondOtherDisk[m_pairs.BondSlot[e]])};
        });
    }

    char* Put(char* p, FrameBlock::BondForces) const
    {
        const CProcessBondArrays& b = m_src.Bonds;
        return PutRecords<FrameBondForce>(p, Bonds(), [&](long long e) {
            // Uses the same BondSlot list as the pair block, so force record e belongs to pair
            // record e. The two blocks must keep sharing that list.
            const int k = m_pairs.BondSlot[e];
            return CPostBondState{.BondForce = {b.BondLength[k], b.BondShearDeformation[k], b.BondNormalDeformation1[k],
                                                b.BondNormalDeformation2[k]}};
        });
    }

    char* Put(char* p, FrameBlock::ParticleContacts) const
    {
        const CProcessContactArrays& c = m_src.Contacts;
        const auto n = static_cast<long long>(m_pairs.ContactSlot.size());
        return PutRecords<FrameParticleContact>(p, n, [&](long long e) {
            // k is the slot in the contact arrays and e the place in the frame. The slot's partner
            // passed the selection test in CollectPairs, so both disks resolve to valid output
            // positions.
            const int k = m_pairs.ContactSlot[e];
            return CPostParticleContact{.Disk1 = m_pairs.ContactOwner[e],
                                        .Disk2 = m_sel.DiskPosition(c.ContactOtherDisk[k]),
                                        .ContactInts = {c.ContactState[k], c.ContactJointType[k]},
                                        .ContactValues = {c.ContactReferenceDistance[k], c.ContactShearDisplacement[k],
                                                          c.ContactSlideDirectionX[k], c.ContactSlideDirectionY[k]},
                                        .ContactState = c.ContactRollingMode[k],
                                        .ContactValues2 = {c.ContactRelativeRotation[k], c.ContactMinNormalForce[k]}};
        });
    }

    char* Put(char* p, FrameBlock::FixedLineContacts) const
    {
        const auto n = static_cast<long long>(m_pairs.FixedLineContacts.size());
        return PutRecords<FrameFixedLineContact>(p, n, [&](long long e) {
            // The pair list holds indices into the source's contact nodes. Disk and line are both
            // solver indices there and are mapped separately, each through the position map of its
            // own kind.
            const CProcessFixedLineContact& c = m_src.FixedLineContacts[m_pairs.FixedLineContacts[e]];
            return CPostFixedLineContact{
                .Disk = m_sel.DiskPosition(c.Disk),
                .Line = m_sel.FixedLinePosition(c.Line),
                .ContactInt = c.ContactState,
                .ContactValues = {c.ReferenceDistance, c.ShearDisplacement, c.SlideDirectionX, c.SlideDirectionY},
                .ContactState = c.RollingMode,
                .ContactValue2 = c.RelativeRotation};
        });
    }

    char* Put(char* p, FrameBlock::MovableLineContacts) const
    {
        const auto n = static_cast<long long>(m_pairs.MovableLineContacts.size());
        return PutRecords<FrameMovableLineContact>(p, n, [&](long long e) {
            // As with fixed lines, the node is reached through its stored index, but the line is
            // looked up among the movable lines, whose positions are numbered independently of the
            // fixed ones.
            const CProcessMovableLineContact& c = m_src.MovableLineContacts[m_pairs.MovableLineContacts[e]];
            return CPostMovableLineContact{.Disk = m_sel.DiskPosition(c.Disk),
                                           .Line = m_sel.MovableLinePosition(c.Line),
                                           .ContactValue = c.ReferenceRadius};
        });
    }

    // Each output disk's cracks in list order, at the offsets CollectPairs counted.
    char* Put(char* p, FrameBlock::MicroCracks) const
    {
        constexpr std::size_t crackBytes = EncodedBytes<FrameMicroCrack>();
        const CProcessCrackArrays& c = m_src.Cracks;
        for (std::size_t q = 0; q < m_disks.size(); ++q)
        {
            // CrackStart counts entries, so it is scaled by the record size. Crack counts 2, 0, 3
            // give starts 0, 2, 2, 5: the third disk writes from entry 2, and the second writes
            // nothing.
            CByteWriter w(p + m_pairs.CrackStart[q] * crackBytes);
            const int i = m_disks[q];
            // end is computed from m's starting value within the same declaration. The cracks of
            // disk i occupy consecutive slots, and each record names the disk by its output
            // position q, not by i.
            for (int m = c.DiskCrackStart[i], end = m + c.DiskCrackCount[i]; m < end; ++m)
                w.Write<FrameMicroCrack>(CPostMicroCrack{.Disk = static_cast<int>(q),
                                                         .CrackType = c.CrackType[m],
                                                         .X1 = c.CrackX1[m],
                                                         .Y1 = c.CrackY1[m],
                                                         .X2 = c.CrackX2[m],
                                                         .Y2 = c.CrackY2[m]});
        }
        // The writers above belong to single disks, so the block's end is taken from the total.
        // With no output disks this is p itself.
        return p + m_pairs.CrackStart.back() * crackBytes;
    }

    char* Put(char* p, FrameBlock::MovableLineStates) const
    {
        CByteWriter w(p);
        for (int k : m_sel.OutputMovableLines())
        {
            // k indexes the source's lines. The state record takes the line's current end points
            // and stores its MovePhase in the Active field.
            const CProcessMovableLine& l = m_src.MovableLines[k];
            w.Write<FrameMovableLineState>(
                CPostMovableLine{.X1 = l.X1, .Y1 = l.Y1, .X2 = l.X2, .Y2 = l.Y2, .Active = l.MovePhase});
        }
        return w.Position();
    }

    char* Put(char* p, FrameBlock::MovableLineVelocities) const
    {
        CByteWriter w(p);
        for (int k : m_sel.OutputMovableLines())
        {
            // Walks the output lines in the same order as the state block, so record n of both
            // blocks describes the same line.
            const CProcessMovableLine& l = m_src.MovableLines[k];
            w.Write<FrameMovableLineVelocity>(CPostMovableLineVelocity{.ModeLoadVelocityX = l.ModeLoadVx,
                                                                       .ModeLoadVelocityY = l.ModeLoadVy,
                                                                       .ContactDiskCount = l.ContactDiskCount,
                                                                       .End1VelocityX = l.End1VelocityX,
                                                                       .End1VelocityY = l.End1VelocityY,
                                                                       .End2VelocityX = l.End2VelocityX,
                                                                       .End2VelocityY = l.End2VelocityY});
        }
        return w.Position();
    }

    // The bolt entries bolt by bolt.
    char* Put(char* p, FrameBlock::Bolts) const
    {
        CByteWriter w(p);
        const CProcessBoltArrays& b = m_src.Bolts;
        for (std::size_t g = 0; g < b.SolverBolts.size(); ++g)
        {
            const CProcessBolt& bolt = b.SolverBolts[g];
            // One integer carries both the bolt's index and the sign of the segment's state. A
            // negative state stores the bitwise complement: bolt 0 becomes -1 and bolt 3 becomes
            // -4. Plain negation would leave bolt 0 the same in both cases. A reader recovers the
            // index by complementing a negative value again.
            const int code = static_cast<int>(g);
            for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
            {
                // e runs through the bolt's range in BoltSegmentList, and the list entry s is what
                // indexes the segment arrays. Using e directly would pick the wrong segment
                // whenever the list is not in identity order.
                const int s = b.BoltSegmentList[e];
                w.Write<FrameBolt>(CPostBolt{.X1 = b.BoltSegmentEnd1X[s],
                                             .Y1 = b.BoltSegmentEnd1Y[s],
                                             .X2 = b.BoltSegmentEnd2X[s],
                                             .Y2 = b.BoltSegmentEnd2Y[s],
                                             .State = b.BoltSegmentState[s] < 0 ? ~code : code,
                                             .AxialForce = b.BoltSegmentForce[s],
                                             .BreakX1 = b.BoltSegmentPiece1X[s],
                                             .BreakY1 = b.BoltSegmentPiece1Y[s],
                                             .BreakX2 = b.BoltSegmentPiece2X[s],
                                             .BreakY2 = b.BoltSegmentPiece2Y[s]});
            }
        }
        return w.Position();
    }

private:
    long long Disks() const { return static_cast<long long>(m_disks.size()); }
    long long Bonds() const { return static_cast<long long>(m_pairs.BondSlot.size()); }

    const CProcessOutputSource& m_src;
    const COutputSelection& m_sel;
    const CFramePairs& m_pairs;
    const std::vector<int>& m_disks;
};

// The frame's size, block by block.
struct CFrameSizer
{
    const CFrameBlocks& blocks;
    std::size_t bytes = 0;
    // Called by WalkFrame with each block of the frame. What it adds for a block must equal what
    // CFrameWriter writes for it, since the buffer is allocated from this sum and filled without
    // further bounds checks.
    template <class B> void operator()(B block) { bytes += BlockBytes<B>(blocks.Entries(block)); }
};

// The frame's bytes, block by block, each counted block after its count.
struct CFrameWriter
{
    const CFrameBlocks& blocks;
    char* p;
    template <class B> void operator()(B block)
    {
        // Blocks that are not Counted have no count in the file. The test is made at compile time
        // from the block's type, and p moves past the count before the entries are written.
        if constexpr (B::Counted)
            p = PutCount(p, blocks.Entries(block));
        // Put returns the end of its block, which is where the next one starts, so a wrong return
        // value would shift the rest of the frame.
        p = blocks.Put(p, block);
    }
};

} // namespace

// Sets the size and returns the start of the storage. After growth the old contents are gone and
// earlier pointers from Data() dangle; without growth the old bytes are still there. Either way
// the caller has to write the whole range.
char* CRecordBytes::Resize(std::size_t size)
{
    if (size > m_capacity)
    {
        // Grows by at least half, so slowly rising frame sizes do not reallocate each time. From
        // capacity 1000, a request for 1100 allocates 1500 and one for 4000 allocates 4000.
        const std::size_t capacity = std::max(size, m_capacity + m_capacity / 2);
        // The new array is allocated before reset frees the old one, so a failed allocation leaves
        // the buffer, its size and its capacity as they were.
        m_data.reset(new char[capacity]);
        m_capacity = capacity;
    }
    m_size = size;
    return m_data.get();
}

// Reduces bonds, contacts and line contacts to the entries whose two elements are output, as the
// frame blocks need them. Owners are visited in output order and slots in ascending order, which
// fixes the order of the records.
void CProcessFrameEncoder::CollectPairs(const CProcessOutputSource& src, const COutputSelection& sel,
                                        const CFrameContent& content)
{
    const std::vector<int>& disks = sel.OutputDisks();
    // All lists are emptied even when their block is switched off, since the members survive from
    // the previous frame and stale entries would otherwise remain. clear() keeps the capacity for
    // reuse.
    m_pairs.BondOwner.clear();
    m_pairs.BondSlot.clear();
    m_pairs.ContactOwner.clear();
    m_pairs.ContactSlot.clear();
    m_pairs.FixedLineContacts.clear();
    m_pairs.MovableLineContacts.clear();
    if (content.Bonds)
    {
        const CProcessBondArrays& b = src.Bonds;
        // p is the output position, disks[p] the solver index that selects the range. The loop's
        // end is derived from k's starting value, so a disk with count 0 adds nothing.
        for (std::size_t p = 0; p < disks.size(); ++p)
            for (int k = b.DiskBondStart[disks[p]], end = k + b.DiskBondCount[disks[p]]; k < end; ++k)
                if (sel.DiskPosition(b.BondOtherDisk[k]) >= 0)
                {
                    m_pairs.BondOwner.push_back(static_cast<int>(p));
                    m_pairs.BondSlot.push_back(k);
                }
    }
    if (content.ParticleContacts)
    {
        const CProcessContactArrays& c = src.Contacts;
        for (std::size_t p = 0; p < disks.size(); ++p)
            for (int k = c.DiskContactStart[disks[p]], end = k + c.DiskContactCount[disks[p]]; k < end; ++k)
                if (sel.DiskPosition(c.ContactOtherDisk[k]) >= 0)
                {
                    m_pairs.ContactOwner.push_back(static_cast<int>(p));
                    m_pairs.ContactSlot.push_back(k);
                }
    }
    if (content.FixedLineContacts)
        for (std::size_t e = 0; e < src.FixedLineContacts.size(); ++e)
        {
            const CProcessFixedLineContact& c = src.FixedLineContacts[e];
            // Both ends must be output: a contact of an output disk with an unselected line is
            // dropped, as is one of an unselected disk with an output line.
            if (sel.DiskPosition(c.Disk) >= 0 && sel.FixedLinePosition(c.Line) >= 0)
                m_pairs.FixedLineContacts.push_back(static_cast<int>(e));
        }
    if (content.MovableLineContacts)
        for (std::size_t e = 0; e < src.MovableLineContacts.size(); ++e)
        {
            const CProcessMovableLineContact& c = src.MovableLineContacts[e];
            if (sel.DiskPosition(c.Disk) >= 0 && sel.MovableLinePosition(c.Line) >= 0)
                m_pairs.MovableLineContacts.push_back(static_cast<int>(e));
        }
    // Assigned whether or not cracks are written, because Entries reads back(). Starting from
    // zeros also gives the running sum below its first term.
    m_pairs.CrackStart.assign(disks.size() + 1, 0);
    // Adds all cracks of each output disk; a crack has no partner to test, so the disk's count can
    // be used as it stands.
    if (content.MicroCracks)
        for (std::size_t p = 0; p < disks.size(); ++p)
            m_pairs.CrackStart[p + 1] =
                m_pairs.CrackStart[p] + static_cast<std::size_t>(src.Cracks.DiskCrackCount[disks[p]]);
}

// Walks the frame twice with the same content and blocks, first to add up the size and then to
// write. The source and the selection must not change between the two walks.
bool CProcessFrameEncoder::Encode(const CProcessOutputSource& src, const COutputSelection& sel, CRecordBytes& out)
{
    const CFrameContent content = CFrameContent::Of(src.Task->OutputQuantitySet);
    // Must come before the sizing walk, whose entry counts are read from the pair lists.
    CollectPairs(src, sel, content);
    const CFrameBlocks blocks(src, sel, m_pairs);
    CFrameSizer sizer{blocks};
    WalkFrame(content, sizer);
    // Tested before Resize, so a refused frame leaves out's bytes and size untouched. The pair
    // lists have been rebuilt by then, which is harmless since the next call clears them.
    if (sizer.bytes > CDataStream::kMaxBytes)
        return false;
    CFrameWriter writer{blocks, out.Resize(sizer.bytes)};
    WalkFrame(content, writer);
    // Checks that both walks agree to the byte. It runs after the writing and vanishes when NDEBUG
    // is defined, so it catches a mismatch in testing but does not prevent an overrun.
    assert(writer.p == out.Data() + sizer.bytes);
    return true;
}

} // namespace DiskDDASolver
