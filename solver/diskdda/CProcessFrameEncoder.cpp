// CProcessFrameEncoder: sizes, pair lists and the parallel encoding of a frame.
#include "CProcessFrameEncoder.h"

#include "ProcessOutputNames.h"

#include "CDataStream.h"

#include <bit>
#include <cassert>
#include <cstring>

namespace DiskDDASolver
{
namespace
{

static_assert(std::endian::native == std::endian::little, "frames are encoded in memory order (flag 1)");

// Encoded sizes, type bytes included.
constexpr std::size_t kInt = 5, kLong = 9, kDouble = 9, kBool = 2;
constexpr std::size_t kDiskPosition = 3 * kDouble, kDiskVelocity = 3 * kDouble, kDiskIncrement = 2 * kDouble;
constexpr std::size_t kBondPair = 2 * kInt, kBondForce = 4 * kDouble;
constexpr std::size_t kContact = 5 * kInt + 6 * kDouble;
constexpr std::size_t kFixedLineContact = 4 * kInt + 5 * kDouble;
constexpr std::size_t kMovableLineContact = 2 * kInt + kDouble;
constexpr std::size_t kCrack = 2 * kInt + 4 * kDouble;
constexpr std::size_t kMovableLineState = 4 * kDouble + kBool;
constexpr std::size_t kMovableLineVelocityBytes = kInt + 6 * kDouble;
constexpr std::size_t kBoltState = kInt + 9 * kDouble;
static_assert(kContact == 79 && kFixedLineContact == 65 && kCrack == 46 && kBoltState == 86);

inline char* PutInt32(char* p, std::int32_t v)
{
    *p = static_cast<char>(CDataStream::INT32);
    std::memcpy(p + 1, &v, 4);
    return p + kInt;
}
inline char* PutInt64(char* p, std::int64_t v)
{
    *p = static_cast<char>(CDataStream::INT64);
    std::memcpy(p + 1, &v, 8);
    return p + kLong;
}
inline char* PutDouble(char* p, double v)
{
    *p = static_cast<char>(CDataStream::DOUBLE);
    std::memcpy(p + 1, &v, 8);
    return p + kDouble;
}
inline char* PutBool(char* p, bool v)
{
    p[0] = static_cast<char>(CDataStream::BOOL);
    p[1] = v ? 1 : 0;
    return p + kBool;
}
inline char* PutCount(char* p, std::size_t n) { return PutInt32(p, static_cast<std::int32_t>(n)); }

bool Has(const CProcessOutputSource& src, const char* name) { return src.Task->OutputQuantitySet.count(name) != 0; }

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

void CProcessFrameEncoder::CollectPairs(const CProcessOutputSource& src, const COutputSelection& sel)
{
    const std::vector<int>& disks = sel.OutputDisks();
    m_bondOwner.clear();
    m_bondSlot.clear();
    m_contactOwner.clear();
    m_contactSlot.clear();
    m_fixedLineContacts.clear();
    m_movableLineContacts.clear();
    if (Has(src, kParticleBondPosition))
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
    if (Has(src, kParticleParticleContactForce))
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
    if (Has(src, kParticleFixedLineContactForce))
        for (std::size_t e = 0; e < src.FixedLineContacts.size(); ++e)
        {
            const CProcessFixedLineContact& c = src.FixedLineContacts[e];
            if (sel.DiskPosition(c.Disk) >= 0 && sel.FixedLinePosition(c.Line) >= 0)
                m_fixedLineContacts.push_back(static_cast<int>(e));
        }
    if (Has(src, kParticleMovableLineContactForce))
        for (std::size_t e = 0; e < src.MovableLineContacts.size(); ++e)
        {
            const CProcessMovableLineContact& c = src.MovableLineContacts[e];
            if (sel.DiskPosition(c.Disk) >= 0 && sel.MovableLinePosition(c.Line) >= 0)
                m_movableLineContacts.push_back(static_cast<int>(e));
        }
    m_crackStart.assign(disks.size() + 1, 0);
    if (Has(src, kParticleMicroCrack))
        for (std::size_t p = 0; p < disks.size(); ++p)
            m_crackStart[p + 1] = m_crackStart[p] + static_cast<std::size_t>(src.Cracks.DiskCrackCount[disks[p]]);
}

bool CProcessFrameEncoder::Encode(const CProcessOutputSource& src, const COutputSelection& sel, CRecordBytes& out)
{
    CollectPairs(src, sel);
    const std::vector<int>& disks = sel.OutputDisks();
    const std::vector<int>& lines = sel.OutputMovableLines();
    const long long nd = static_cast<long long>(disks.size());
    const long long nl = static_cast<long long>(lines.size());
    const bool velocity = Has(src, kParticleVelocity), increment = Has(src, kParticleDisplacementIncrement);
    const bool bonds = Has(src, kParticleBondPosition), bondForce = bonds && Has(src, kParticleBondForce);
    const bool contacts = Has(src, kParticleParticleContactForce);
    const bool fixedContacts = Has(src, kParticleFixedLineContactForce);
    const bool movableContacts = Has(src, kParticleMovableLineContactForce);
    const bool cracks = Has(src, kParticleMicroCrack), lineVelocity = Has(src, kMovableLineVelocity);
    std::size_t segments = 0;
    for (const CProcessBolt& bolt : src.Bolts.SolverBolts)
        segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);

    const std::size_t nb = m_bondSlot.size(), nc = m_contactSlot.size();
    const std::size_t size = kLong + kDouble + nd * kDiskPosition + (velocity ? nd * kDiskVelocity : 0) +
                             (increment ? nd * kDiskIncrement : 0) + (bonds ? kInt + nb * kBondPair : 0) +
                             (bondForce ? nb * kBondForce : 0) + (contacts ? kInt + nc * kContact : 0) +
                             (fixedContacts ? kInt + m_fixedLineContacts.size() * kFixedLineContact : 0) +
                             (movableContacts ? kInt + m_movableLineContacts.size() * kMovableLineContact : 0) +
                             (cracks ? kInt + m_crackStart.back() * kCrack : 0) + nl * kMovableLineState +
                             (lineVelocity ? nl * kMovableLineVelocityBytes : 0) + segments * kBoltState;
    if (size > CDataStream::kMaxBytes)
        return false;
    char* p = out.Resize(size);
    const CProcessDiskArrays& d = src.Disks;

    p = PutInt64(p, src.StepCount);
    p = PutDouble(p, src.CurrentTime);
    for (long long q = 0; q < nd; ++q)
    {
        const int i = disks[q];
        char* e = p + q * kDiskPosition;
        e = PutDouble(PutDouble(e, d.DiskX[i]), d.DiskY[i]);
        PutDouble(e, d.DiskRadius[i]);
    }
    p += nd * kDiskPosition;
    if (velocity)
    {
        for (long long q = 0; q < nd; ++q)
        {
            const int i = disks[q];
            char* e = p + q * kDiskVelocity;
            e = PutDouble(PutDouble(e, d.DiskVelocityX[i]), d.DiskVelocityY[i]);
            PutDouble(e, d.DiskAngularVelocity[i]);
        }
        p += nd * kDiskVelocity;
    }
    if (increment)
    {
        for (long long q = 0; q < nd; ++q)
        {
            const int i = disks[q];
            PutDouble(PutDouble(p + q * kDiskIncrement, d.DiskDisplacementIncrementX[i]),
                      d.DiskDisplacementIncrementY[i]);
        }
        p += nd * kDiskIncrement;
    }
    if (bonds)
    {
        const CProcessBondArrays& b = src.Bonds;
        const long long n = static_cast<long long>(nb);
        p = PutCount(p, nb);
        for (long long e = 0; e < n; ++e)
            PutInt32(PutInt32(p + e * kBondPair, m_bondOwner[e]), sel.DiskPosition(b.BondOtherDisk[m_bondSlot[e]]));
        p += nb * kBondPair;
        if (bondForce)
        {
            for (long long e = 0; e < n; ++e)
            {
                const int k = m_bondSlot[e];
                char* x = p + e * kBondForce;
                x = PutDouble(PutDouble(x, b.BondLength[k]), b.BondShearDeformation[k]);
                PutDouble(PutDouble(x, b.BondNormalDeformation1[k]), b.BondNormalDeformation2[k]);
            }
            p += nb * kBondForce;
        }
    }
    if (contacts)
    {
        const CProcessContactArrays& c = src.Contacts;
        const long long n = static_cast<long long>(nc);
        p = PutCount(p, nc);
        for (long long e = 0; e < n; ++e)
        {
            const int k = m_contactSlot[e];
            char* x = p + e * kContact;
            x = PutInt32(PutInt32(x, m_contactOwner[e]), sel.DiskPosition(c.ContactOtherDisk[k]));
            x = PutInt32(PutInt32(x, c.ContactState[k]), c.ContactJointType[k]);
            x = PutDouble(PutDouble(x, c.ContactReferenceDistance[k]), c.ContactShearDisplacement[k]);
            x = PutDouble(PutDouble(x, c.ContactSlideDirectionX[k]), c.ContactSlideDirectionY[k]);
            x = PutInt32(x, c.ContactRollingMode[k]);
            PutDouble(PutDouble(x, c.ContactRelativeRotation[k]), c.ContactMinNormalForce[k]);
        }
        p += nc * kContact;
    }
    if (fixedContacts)
    {
        p = PutCount(p, m_fixedLineContacts.size());
        for (int e : m_fixedLineContacts)
        {
            const CProcessFixedLineContact& c = src.FixedLineContacts[e];
            p = PutInt32(PutInt32(p, sel.DiskPosition(c.Disk)), sel.FixedLinePosition(c.Line));
            p = PutInt32(p, c.ContactState);
            p = PutDouble(PutDouble(p, c.ReferenceDistance), c.ShearDisplacement);
            p = PutDouble(PutDouble(p, c.SlideDirectionX), c.SlideDirectionY);
            p = PutDouble(PutInt32(p, c.RollingMode), c.RelativeRotation);
        }
    }
    if (movableContacts)
    {
        p = PutCount(p, m_movableLineContacts.size());
        for (int e : m_movableLineContacts)
        {
            const CProcessMovableLineContact& c = src.MovableLineContacts[e];
            p = PutInt32(PutInt32(p, sel.DiskPosition(c.Disk)), sel.MovableLinePosition(c.Line));
            p = PutDouble(p, c.ReferenceRadius);
        }
    }
    if (cracks)
    {
        const CProcessCrackArrays& c = src.Cracks;
        p = PutCount(p, m_crackStart.back());
        for (long long q = 0; q < nd; ++q)
        {
            char* x = p + m_crackStart[q] * kCrack;
            const int i = disks[q];
            for (int m = c.DiskCrackStart[i], end = m + c.DiskCrackCount[i]; m < end; ++m)
            {
                x = PutInt32(PutInt32(x, static_cast<int>(q)), c.CrackType[m]);
                x = PutDouble(PutDouble(x, c.CrackX1[m]), c.CrackY1[m]);
                x = PutDouble(PutDouble(x, c.CrackX2[m]), c.CrackY2[m]);
            }
        }
        p += m_crackStart.back() * kCrack;
    }
    for (int k : lines)
    {
        const CProcessMovableLine& l = src.MovableLines[k];
        p = PutDouble(PutDouble(p, l.X1), l.Y1);
        p = PutDouble(PutDouble(p, l.X2), l.Y2);
        p = PutBool(p, l.MovePhase);
    }
    if (lineVelocity)
        for (int k : lines)
        {
            const CProcessMovableLine& l = src.MovableLines[k];
            p = PutInt32(PutDouble(PutDouble(p, l.ModeLoadVx), l.ModeLoadVy), l.ContactDiskCount);
            p = PutDouble(PutDouble(p, l.End1VelocityX), l.End1VelocityY);
            p = PutDouble(PutDouble(p, l.End2VelocityX), l.End2VelocityY);
        }
    const CProcessBoltArrays& b = src.Bolts;
    for (std::size_t g = 0; g < b.SolverBolts.size(); ++g)
    {
        const CProcessBolt& bolt = b.SolverBolts[g];
        for (int e = bolt.SegmentBegin; e < bolt.SegmentEnd; ++e)
        {
            const int s = b.BoltSegmentList[e];
            const int code = static_cast<int>(g);
            p = PutInt32(p, b.BoltSegmentState[s] < 0 ? ~code : code);
            for (double v : {b.BoltSegmentForce[s], b.BoltSegmentEnd1X[s], b.BoltSegmentEnd1Y[s], b.BoltSegmentEnd2X[s],
                             b.BoltSegmentEnd2Y[s], b.BoltSegmentPiece1X[s], b.BoltSegmentPiece1Y[s],
                             b.BoltSegmentPiece2X[s], b.BoltSegmentPiece2Y[s]})
                p = PutDouble(p, v);
        }
    }
    assert(p == out.Data() + size);
    return true;
}

} // namespace DiskDDASolver
