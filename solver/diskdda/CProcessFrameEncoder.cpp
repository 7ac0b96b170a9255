// CProcessFrameEncoder: sizes, pair lists and the parallel encoding of a frame.
#include "CProcessFrameEncoder.h"

#include "CDataStream.h"

#include <cassert>

namespace DiskDDASolver
{
namespace
{

using namespace ProcessFile;

constexpr std::size_t kCount = kInt32Bytes;
constexpr std::size_t kFrameTime = EncodedBytes<FrameTime>();
constexpr std::size_t kDiskPosition = EncodedBytes<FrameDiskPosition>();
constexpr std::size_t kDiskVelocity = EncodedBytes<FrameDiskVelocity>();
constexpr std::size_t kDiskIncrement = EncodedBytes<FrameDiskIncrement>();
constexpr std::size_t kBondPair = EncodedBytes<FrameBondPair>(), kBondForce = EncodedBytes<FrameBondForce>();
constexpr std::size_t kContact = EncodedBytes<FrameParticleContact>();
constexpr std::size_t kFixedLineContact = EncodedBytes<FrameFixedLineContact>();
constexpr std::size_t kMovableLineContact = EncodedBytes<FrameMovableLineContact>();
constexpr std::size_t kCrack = EncodedBytes<FrameMicroCrack>();
constexpr std::size_t kMovableLineState = EncodedBytes<FrameMovableLineState>();
constexpr std::size_t kMovableLineVelocity = EncodedBytes<FrameMovableLineVelocity>();
constexpr std::size_t kBoltState = EncodedBytes<FrameBolt>();

char* PutCount(char* p, std::size_t n)
{
    CByteWriter w(p);
    w.Int(static_cast<std::int32_t>(n));
    return w.Position();
}

// Writes n records of one table at fixed offsets from p, record q from make(q); returns the end.
template <class Layout, class Make> char* PutRecords(char* p, long long n, Make make)
{
    constexpr std::size_t bytes = EncodedBytes<Layout>();
    for (long long q = 0; q < n; ++q)
        CByteWriter(p + q * bytes).Write<Layout>(make(q));
    return p + n * bytes;
}

} // namespace

char* CRecordBytes::Resize(std::size_t size)
{
    if (size > m_capacity)
    {
        const std::size_t capacity = std::max(size, m_capacity + m_capacity / 2);
        m_data.reset(new char[capacity]);
        m_capacity = capacity;
    }
    m_size = size;
    return m_data.get();
}

void CProcessFrameEncoder::CollectPairs(const CProcessOutputSource& src, const COutputSelection& sel,
                                        const CFrameContent& content)
{
    const std::vector<int>& disks = sel.OutputDisks();
    m_bondOwner.clear();
    m_bondSlot.clear();
    m_contactOwner.clear();
    m_contactSlot.clear();
    m_fixedLineContacts.clear();
    m_movableLineContacts.clear();
    if (content.Bonds)
    {
        const CProcessBondArrays& b = src.Bonds;
        for (std::size_t p = 0; p < disks.size(); ++p)
            for (int k = b.DiskBondStart[disks[p]], end = k + b.DiskBondCount[disks[p]]; k < end; ++k)
                if (sel.DiskPosition(b.BondOtherDisk[k]) >= 0)
                {
                    m_bondOwner.push_back(static_cast<int>(p));
                    m_bondSlot.push_back(k);
                }
    }
    if (content.ParticleContacts)
    {
        const CProcessContactArrays& c = src.Contacts;
        for (std::size_t p = 0; p < disks.size(); ++p)
            for (int k = c.DiskContactStart[disks[p]], end = k + c.DiskContactCount[disks[p]]; k < end; ++k)
                if (sel.DiskPosition(c.ContactOtherDisk[k]) >= 0)
                {
                    m_contactOwner.push_back(static_cast<int>(p));
                    m_contactSlot.push_back(k);
                }
    }
    if (content.FixedLineContacts)
        for (std::size_t e = 0; e < src.FixedLineContacts.size(); ++e)
        {
            const CProcessFixedLineContact& c = src.FixedLineContacts[e];
            if (sel.DiskPosition(c.Disk) >= 0 && sel.FixedLinePosition(c.Line) >= 0)
                m_fixedLineContacts.push_back(static_cast<int>(e));
        }
    if (content.MovableLineContacts)
        for (std::size_t e = 0; e < src.MovableLineContacts.size(); ++e)
        {
            const CProcessMovableLineContact& c = src.MovableLineContacts[e];
            if (sel.DiskPosition(c.Disk) >= 0 && sel.MovableLinePosition(c.Line) >= 0)
                m_movableLineContacts.push_back(static_cast<int>(e));
        }
    m_crackStart.assign(disks.size() + 1, 0);
    if (content.MicroCracks)
        for (std::size_t p = 0; p < disks.size(); ++p)
            m_crackStart[p + 1] = m_crackStart[p] + static_cast<std::size_t>(src.Cracks.DiskCrackCount[disks[p]]);
}

std::size_t CProcessFrameEncoder::FrameBytes(const CProcessOutputSource& src, const COutputSelection& sel,
                                             const CFrameContent& f) const
{
    const std::size_t nd = sel.OutputDisks().size(), nl = sel.OutputMovableLines().size();
    const std::size_t nb = m_bondSlot.size(), nc = m_contactSlot.size();
    std::size_t segments = 0;
    for (const CProcessBolt& bolt : src.Bolts.SolverBolts)
        segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);
    return kFrameTime + nd * kDiskPosition + (f.Velocity ? nd * kDiskVelocity : 0) +
           (f.Increment ? nd * kDiskIncrement : 0) + (f.Bonds ? kCount + nb * kBondPair : 0) +
           (f.BondForces ? nb * kBondForce : 0) + (f.ParticleContacts ? kCount + nc * kContact : 0) +
           (f.FixedLineContacts ? kCount + m_fixedLineContacts.size() * kFixedLineContact : 0) +
           (f.MovableLineContacts ? kCount + m_movableLineContacts.size() * kMovableLineContact : 0) +
           (f.MicroCracks ? kCount + m_crackStart.back() * kCrack : 0) + nl * kMovableLineState +
           (f.LineVelocities ? nl * kMovableLineVelocity : 0) + segments * kBoltState;
}

// Positions, then velocities and displacement increments when the file has them.
char* CProcessFrameEncoder::PutDisks(char* p, const CProcessOutputSource& src, const COutputSelection& sel,
                                     const CFrameContent& f) const
{
    const std::vector<int>& disks = sel.OutputDisks();
    const CProcessDiskArrays& d = src.Disks;
    const long long nd = static_cast<long long>(disks.size());
    p = PutRecords<FrameDiskPosition>(p, nd, [&](long long q) {
        const int i = disks[q];
        return CPostDisk{.X = d.DiskX[i], .Y = d.DiskY[i], .Radius = d.DiskRadius[i]};
    });
    if (f.Velocity)
        p = PutRecords<FrameDiskVelocity>(p, nd, [&](long long q) {
            const int i = disks[q];
            return CPostDisk{.VelocityX = d.DiskVelocityX[i],
                             .VelocityY = d.DiskVelocityY[i],
                             .AngularVelocity = d.DiskAngularVelocity[i]};
        });
    if (f.Increment)
        p = PutRecords<FrameDiskIncrement>(p, nd, [&](long long q) {
            const int i = disks[q];
            return CPostDisk{.DisplacementIncrementX = d.DiskDisplacementIncrementX[i],
                             .DisplacementIncrementY = d.DiskDisplacementIncrementY[i]};
        });
    return p;
}

// The bond list with its forces, and the disk-disk contacts; partners as output positions.
char* CProcessFrameEncoder::PutPairs(char* p, const CProcessOutputSource& src, const COutputSelection& sel,
                                     const CFrameContent& f) const
{
    if (f.Bonds)
    {
        const CProcessBondArrays& b = src.Bonds;
        const long long n = static_cast<long long>(m_bondSlot.size());
        p = PutCount(p, m_bondSlot.size());
        p = PutRecords<FrameBondPair>(p, n, [&](long long e) {
            return CPostBondState{.Disk1 = m_bondOwner[e], .Disk2 = sel.DiskPosition(b.BondOtherDisk[m_bondSlot[e]])};
        });
        if (f.BondForces)
            p = PutRecords<FrameBondForce>(p, n, [&](long long e) {
                const int k = m_bondSlot[e];
                return CPostBondState{.BondForce = {b.BondLength[k], b.BondShearDeformation[k],
                                                    b.BondNormalDeformation1[k], b.BondNormalDeformation2[k]}};
            });
    }
    if (f.ParticleContacts)
    {
        const CProcessContactArrays& c = src.Contacts;
        p = PutCount(p, m_contactSlot.size());
        p = PutRecords<FrameParticleContact>(p, static_cast<long long>(m_contactSlot.size()), [&](long long e) {
            const int k = m_contactSlot[e];
            return CPostParticleContact{.Disk1 = m_contactOwner[e],
                                        .Disk2 = sel.DiskPosition(c.ContactOtherDisk[k]),
                                        .ContactInts = {c.ContactState[k], c.ContactJointType[k]},
                                        .ContactValues = {c.ContactReferenceDistance[k], c.ContactShearDisplacement[k],
                                                          c.ContactSlideDirectionX[k], c.ContactSlideDirectionY[k]},
                                        .ContactState = c.ContactRollingMode[k],
                                        .ContactValues2 = {c.ContactRelativeRotation[k], c.ContactMinNormalForce[k]}};
        });
    }
    return p;
}

char* CProcessFrameEncoder::PutLineContacts(char* p, const CProcessOutputSource& src, const COutputSelection& sel,
                                            const CFrameContent& f) const
{
    if (f.FixedLineContacts)
    {
        p = PutCount(p, m_fixedLineContacts.size());
        const long long n = static_cast<long long>(m_fixedLineContacts.size());
        p = PutRecords<FrameFixedLineContact>(p, n, [&](long long e) {
            const CProcessFixedLineContact& c = src.FixedLineContacts[m_fixedLineContacts[e]];
            return CPostFixedLineContact{
                .Disk = sel.DiskPosition(c.Disk),
                .Line = sel.FixedLinePosition(c.Line),
                .ContactInt = c.ContactState,
                .ContactValues = {c.ReferenceDistance, c.ShearDisplacement, c.SlideDirectionX, c.SlideDirectionY},
                .ContactState = c.RollingMode,
                .ContactValue2 = c.RelativeRotation};
        });
    }
    if (f.MovableLineContacts)
    {
        p = PutCount(p, m_movableLineContacts.size());
        const long long n = static_cast<long long>(m_movableLineContacts.size());
        p = PutRecords<FrameMovableLineContact>(p, n, [&](long long e) {
            const CProcessMovableLineContact& c = src.MovableLineContacts[m_movableLineContacts[e]];
            return CPostMovableLineContact{.Disk = sel.DiskPosition(c.Disk),
                                           .Line = sel.MovableLinePosition(c.Line),
                                           .ContactValue = c.ReferenceRadius};
        });
    }
    return p;
}

// Each output disk's cracks in list order, at the offsets CollectPairs counted.
char* CProcessFrameEncoder::PutCracks(char* p, const CProcessOutputSource& src, const COutputSelection& sel,
                                      const CFrameContent& f) const
{
    if (!f.MicroCracks)
        return p;
    const std::vector<int>& disks = sel.OutputDisks();
    const CProcessCrackArrays& c = src.Cracks;
    p = PutCount(p, m_crackStart.back());
    for (std::size_t q = 0; q < disks.size(); ++q)
    {
        CByteWriter w(p + m_crackStart[q] * kCrack);
        const int i = disks[q];
        for (int m = c.DiskCrackStart[i], end = m + c.DiskCrackCount[i]; m < end; ++m)
            w.Write<FrameMicroCrack>(CPostMicroCrack{.Disk = static_cast<int>(q),
                                                     .CrackType = c.CrackType[m],
                                                     .X1 = c.CrackX1[m],
                                                     .Y1 = c.CrackY1[m],
                                                     .X2 = c.CrackX2[m],
                                                     .Y2 = c.CrackY2[m]});
    }
    return p + m_crackStart.back() * kCrack;
}

// Movable-line states and velocities, then the bolt entries bolt by bolt.
char* CProcessFrameEncoder::PutLinesAndBolts(char* p, const CProcessOutputSource& src, const COutputSelection& sel,
                                             const CFrameContent& f) const
{
    CByteWriter w(p);
    for (int k : sel.OutputMovableLines())
    {
        const CProcessMovableLine& l = src.MovableLines[k];
        w.Write<FrameMovableLineState>(
            CPostMovableLine{.X1 = l.X1, .Y1 = l.Y1, .X2 = l.X2, .Y2 = l.Y2, .Active = l.MovePhase});
    }
    if (f.LineVelocities)
        for (int k : sel.OutputMovableLines())
        {
            const CProcessMovableLine& l = src.MovableLines[k];
            w.Write<FrameMovableLineVelocity>(CPostMovableLineVelocity{.ModeLoadVelocityX = l.ModeLoadVx,
                                                                       .ModeLoadVelocityY = l.ModeLoadVy,
                                                                       .ContactDiskCount = l.ContactDiskCount,
                                                                       .End1VelocityX = l.End1VelocityX,
                                                                       .End1VelocityY = l.End1VelocityY,
                                                                       .End2VelocityX = l.End2VelocityX,
                                                                       .End2VelocityY = l.End2VelocityY});
        }
    const CProcessBoltArrays& b = src.Bolts;
    for (std::size_t g = 0; g < b.SolverBolts.size(); ++g)
    {
        const CProcessBolt& bolt = b.SolverBolts[g];
        const int code = static_cast<int>(g);
        for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
        {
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

bool CProcessFrameEncoder::Encode(const CProcessOutputSource& src, const COutputSelection& sel, CRecordBytes& out)
{
    const CFrameContent content = CFrameContent::Of(src.Task->OutputQuantitySet);
    CollectPairs(src, sel, content);
    const std::size_t size = FrameBytes(src, sel, content);
    if (size > CDataStream::kMaxBytes)
        return false;
    char* p = out.Resize(size);
    CByteWriter(p).Write<FrameTime>(CFrameTime{src.StepCount, src.CurrentTime});
    p = PutDisks(p + kFrameTime, src, sel, content);
    p = PutPairs(p, src, sel, content);
    p = PutLineContacts(p, src, sel, content);
    p = PutCracks(p, src, sel, content);
    p = PutLinesAndBolts(p, src, sel, content);
    assert(p == out.Data() + size);
    (void)p;
    return true;
}

} // namespace DiskDDASolver
