// CModelData: loading one frame of the open file and the per-disk first-index tables.
//
// A frame is parsed twice over the same block: a checking pass that reads every value, checks
// every count against the bytes left and every index against the header's element counts, and
// only when that pass succeeded, the pass that writes the model. A damaged frame therefore
// changes nothing. The arrays are reused; the contact and crack arrays are reallocated only
// when their counts change, the frame bond array only when a frame holds more bonds than any before.
#include "CModelData.h"

#include "CStreamCursor.h"

#include <algorithm>
#include <limits>

namespace
{
// Encoded sizes (type bytes included) of the frame records.
constexpr std::size_t kDiskPositionBytes = 27;
constexpr std::size_t kDiskVelocityBytes = 27;
constexpr std::size_t kDiskIncrementBytes = 18;
constexpr std::size_t kBondPairBytes = 10;
constexpr std::size_t kBondForceBytes = 36;
constexpr std::size_t kParticleContactBytes = 79;
constexpr std::size_t kFixedLineContactBytes = 65;
constexpr std::size_t kMovableLineContactBytes = 19;
constexpr std::size_t kMicroCrackBytes = 46;
constexpr std::size_t kMovableLineStateBytes = 38;
constexpr std::size_t kMovableLineVelocityBytes = 59;
constexpr std::size_t kBoltStateBytes = 86;

// Gives array a new size only when the count changed (records at their defaults).
template <class Record> void ResizeRecords(std::unique_ptr<Record[]>& array, int& count, int newCount)
{
    if (newCount == count)
        return;
    array.reset(newCount > 0 ? new Record[newCount] : nullptr);
    count = newCount;
}
} // namespace

void CModelData::PlayDesignatedFrame(int lFrameIn)
{
    bool loaded;
    {
        std::lock_guard<std::mutex> lock(m_FrameMutex);
        loaded = LoadFrame(static_cast<qint64>(lFrameIn));
    }
    if (!loaded && IsFileOpen())
        emit FrameLoadFailed(lFrameIn, QString::fromStdString(m_strFrameError));
    emit CurrentStepAndTimeChanged(m_lCurrentStep, m_dCurrentTime);
    UpdateViewData("ChangeableData");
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
    if (!ParseFrame(data, size, error))
    {
        m_strFrameError = "帧 " + std::to_string(FrameIndex) + " 数据已损坏：" + error;
        return false;
    }
    m_lCurrentFrame = FrameIndex;
    return true;
}

bool CModelData::ParseFrame(const char* data, std::size_t size, std::string& error)
{
    // The frame's bytes go into a stream kept between frames, so its buffer is reused.
    m_frameStream.Assign(data, size);
    return ParseFramePass(m_frameStream, false, error) && ParseFramePass(m_frameStream, true, error);
}

bool CModelData::ParseFramePass(CDataStream& frame, bool apply, std::string& error)
{
    frame.SetPosition(0);
    CStreamCursor c(frame);
    ReadFrameDisks(c, apply);
    if (HasParticleBondPositionData())
        ReadFrameBonds(c, apply);
    ReadFrameContacts(c, apply);
    if (HasParticleMicroCrackData())
        ReadFrameMicroCracks(c, apply);
    ReadFrameMovableLines(c, apply);
    ReadFrameBolts(c, apply);
    c.ExpectEnd();
    if (!c.Ok())
        error = c.Message();
    return c.Ok();
}

// Step, time, and the per-disk blocks of positions, velocities and displacement increments.
void CModelData::ReadFrameDisks(CStreamCursor& c, bool apply)
{
    const qint64 step = c.Int64("step");
    const double time = c.Double("time");
    if (apply)
    {
        m_lCurrentStep = step;
        m_dCurrentTime = time;
        m_dMinRadius = 1e30;
        m_dMaxRadius = -1e30;
    }

    c.Expect(m_iDN, kDiskPositionBytes, "disk positions");
    for (int i = 0; i < m_iDN && c.Ok(); ++i)
    {
        const double x = c.Double("disk X"), y = c.Double("disk Y"), r = c.Double("disk Radius");
        if (apply)
        {
            CPostDisk& d = m_pDisks[i];
            d.X = x;
            d.Y = y;
            d.Radius = r;
            d.DisplacementX = x - d.InitialX;
            d.DisplacementY = y - d.InitialY;
            m_dMinRadius = std::min(m_dMinRadius, r);
            m_dMaxRadius = std::max(m_dMaxRadius, r);
        }
    }

    if (HasParticleVelocityData())
    {
        c.Expect(m_iDN, kDiskVelocityBytes, "disk velocities");
        for (int i = 0; i < m_iDN && c.Ok(); ++i)
        {
            const double vx = c.Double("disk VelocityX"), vy = c.Double("disk VelocityY");
            const double w = c.Double("disk AngularVelocity");
            if (apply)
            {
                m_pDisks[i].VelocityX = vx;
                m_pDisks[i].VelocityY = vy;
                m_pDisks[i].AngularVelocity = w;
            }
        }
    }

    if (HasParticleDisplacementIncrementData())
    {
        c.Expect(m_iDN, kDiskIncrementBytes, "disk displacement increments");
        for (int i = 0; i < m_iDN && c.Ok(); ++i)
        {
            const double dx = c.Double("disk DisplacementIncrementX"), dy = c.Double("disk DisplacementIncrementY");
            if (apply)
            {
                m_pDisks[i].DisplacementIncrementX = dx;
                m_pDisks[i].DisplacementIncrementY = dy;
            }
        }
    }
}

// The bond list; the bond forces follow it in the same frame and exist only with it.
void CModelData::ReadFrameBonds(CStreamCursor& c, bool apply)
{
    const int n = c.Count(kBondPairBytes, "bonds");
    if (n > std::numeric_limits<int>::max() / 12) // the packed bond layer must stay countable
        c.Fail("bonds", "数量超出范围");
    if (apply)
    {
        if (n > m_iBondCapacity)
        {
            m_pBonds.reset(new CPostBondState[n]);
            m_iBondCapacity = n;
        }
        m_iBondNum = n;
    }
    for (int k = 0; k < n && c.Ok(); ++k)
    {
        const int d1 = c.Index(m_iDN, "bond Disk1"), d2 = c.Index(m_iDN, "bond Disk2");
        if (apply)
        {
            m_pBonds[k].Disk1 = d1;
            m_pBonds[k].Disk2 = d2;
        }
    }
    if (HasParticleBondForceData())
    {
        c.Expect(n, kBondForceBytes, "bond forces");
        for (int k = 0; k < n && c.Ok(); ++k)
        {
            std::array<double, 4> force;
            for (double& f : force)
                f = c.Double("bond force");
            if (apply)
                m_pBonds[k].BondForce = force;
        }
    }
}

void CModelData::ReadFrameContacts(CStreamCursor& c, bool apply)
{
    if (HasParticleParticleContactForceData())
    {
        const int n = c.Count(kParticleContactBytes, "particle contacts");
        if (apply)
            ResizeRecords(m_pPPContacts, m_iPPContactNum, n);
        for (int k = 0; k < n && c.Ok(); ++k)
        {
            CPostParticleContact r;
            r.Disk1 = c.Index(m_iDN, "contact Disk1");
            r.Disk2 = c.Index(m_iDN, "contact Disk2");
            r.ContactInts[0] = c.Int32("contact ints");
            r.ContactInts[1] = c.Int32("contact ints");
            for (double& v : r.ContactValues)
                v = c.Double("contact values");
            r.ContactState = c.Int32("contact state");
            for (double& v : r.ContactValues2)
                v = c.Double("contact values");
            if (apply)
                m_pPPContacts[k] = r;
        }
    }

    if (HasParticleFixedLineContactForceData())
    {
        const int n = c.Count(kFixedLineContactBytes, "fixed-line contacts");
        if (apply)
            ResizeRecords(m_pPFLContacts, m_iPFLContactNum, n);
        for (int k = 0; k < n && c.Ok(); ++k)
        {
            CPostFixedLineContact r;
            r.Disk = c.Index(m_iDN, "fixed-line contact Disk");
            r.Line = c.Index(m_iFixedLineNum, "fixed-line contact Line");
            r.ContactInt = c.Int32("fixed-line contact int");
            for (double& v : r.ContactValues)
                v = c.Double("fixed-line contact values");
            r.ContactState = c.Int32("fixed-line contact state");
            r.ContactValue2 = c.Double("fixed-line contact value");
            if (apply)
                m_pPFLContacts[k] = r;
        }
    }

    if (HasParticleMovableLineContactForceData())
    {
        const int n = c.Count(kMovableLineContactBytes, "movable-line contacts");
        if (apply)
            ResizeRecords(m_pPMLContacts, m_iPMLContactNum, n);
        for (int k = 0; k < n && c.Ok(); ++k)
        {
            CPostMovableLineContact r;
            r.Disk = c.Index(m_iDN, "movable-line contact Disk");
            r.Line = c.Index(m_iMovableLineNum, "movable-line contact Line");
            r.ContactValue = c.Double("movable-line contact value");
            if (apply)
                m_pPMLContacts[k] = r;
        }
    }
}

void CModelData::ReadFrameMicroCracks(CStreamCursor& c, bool apply)
{
    const int n = c.Count(kMicroCrackBytes, "micro-cracks");
    if (apply)
        ResizeRecords(m_pMicroCracks, m_iMicroCrackNum, n);
    for (int k = 0; k < n && c.Ok(); ++k)
    {
        CPostMicroCrack r;
        r.Disk = c.Index(m_iDN, "micro-crack Disk");
        r.CrackType = c.Int32("micro-crack CrackType");
        r.X1 = c.Double("micro-crack X1");
        r.Y1 = c.Double("micro-crack Y1");
        r.X2 = c.Double("micro-crack X2");
        r.Y2 = c.Double("micro-crack Y2");
        if (apply)
            m_pMicroCracks[k] = r;
    }
}

// Positions and phase of every movable line, then their velocities when the file has them.
void CModelData::ReadFrameMovableLines(CStreamCursor& c, bool apply)
{
    c.Expect(m_iMovableLineNum, kMovableLineStateBytes, "movable lines");
    for (int i = 0; i < m_iMovableLineNum && c.Ok(); ++i)
    {
        const double x1 = c.Double("movable line X1"), y1 = c.Double("movable line Y1");
        const double x2 = c.Double("movable line X2"), y2 = c.Double("movable line Y2");
        const bool active = c.Bool("movable line Active");
        if (apply)
        {
            CPostMovableLine& l = m_pMovableLines[i];
            l.X1 = x1;
            l.Y1 = y1;
            l.X2 = x2;
            l.Y2 = y2;
            l.Active = active;
        }
    }

    if (HasMovableLineVelocityData())
    {
        c.Expect(m_iMovableLineNum, kMovableLineVelocityBytes, "movable line velocities");
        for (int i = 0; i < m_iMovableLineNum && c.Ok(); ++i)
        {
            CPostMovableLineVelocity v;
            v.ModeLoadVelocityX = c.Double("movable line velocity");
            v.ModeLoadVelocityY = c.Double("movable line velocity");
            v.ContactDiskCount = c.Int32("movable line contact count");
            v.End1VelocityX = c.Double("movable line velocity");
            v.End1VelocityY = c.Double("movable line velocity");
            v.End2VelocityX = c.Double("movable line velocity");
            v.End2VelocityY = c.Double("movable line velocity");
            if (apply)
                m_pMovableLines[i].VelocityValues = v;
        }
    }
}

void CModelData::ReadFrameBolts(CStreamCursor& c, bool apply)
{
    c.Expect(m_iBoltNum, kBoltStateBytes, "bolts");
    for (int i = 0; i < m_iBoltNum && c.Ok(); ++i)
    {
        // The state names the bolt the segment belongs to (its complement when the segment is
        // broken). A bolt may have no segments, so the index can pass the entry count: it is kept
        // as a label and never used to index the entries.
        const std::int32_t state = c.Int32("bolt State");
        double v[9];
        for (double& x : v)
            x = c.Double("bolt values");
        if (apply)
        {
            CPostBolt& b = m_pBolts[i];
            b.State = state;
            b.AxialForce = v[0];
            b.X1 = v[1];
            b.Y1 = v[2];
            b.X2 = v[3];
            b.Y2 = v[4];
            b.BreakX1 = v[5];
            b.BreakY1 = v[6];
            b.BreakX2 = v[7];
            b.BreakY2 = v[8];
        }
    }
}

// Entry d of the table is the first record of disk d, so disk d's records are
// [table[d], table[d + 1]). Records are expected in ascending disk order, as the solver writes
// them; a record out of order ends its disk's run early.
template <class Record, class DiskOf>
void CModelData::BuildOffsets(std::unique_ptr<int[]>& table, const Record* records, int count, DiskOf diskOf)
{
    const int n = m_iDN;
    if (n < 0)
        return;
    table.reset(new int[static_cast<std::size_t>(n) + 1]());
    int j = 0;
    for (int d = 0; d <= n; ++d)
    {
        table[d] = j;
        while (j < count && diskOf(records[j]) == d)
            ++j;
    }
}

void CModelData::BuildDiskInitialBondOffsets()
{
    BuildOffsets(m_pDiskInitialBondStart, m_pInitialBonds.get(), m_iInitialBondNum,
                 [](const CPostBond& r) { return r.Disk1; });
}

void CModelData::BuildDiskBondOffsets()
{
    BuildOffsets(m_pDiskBondStart, m_pBonds.get(), m_iBondNum, [](const CPostBondState& r) { return r.Disk1; });
}

void CModelData::BuildDiskParticleContactOffsets()
{
    BuildOffsets(m_pDiskPPContactStart, m_pPPContacts.get(), m_iPPContactNum,
                 [](const CPostParticleContact& r) { return r.Disk1; });
}

void CModelData::BuildDiskFixedLineContactOffsets()
{
    BuildOffsets(m_pDiskPFLContactStart, m_pPFLContacts.get(), m_iPFLContactNum,
                 [](const CPostFixedLineContact& r) { return r.Disk; });
}

void CModelData::BuildDiskMovableLineContactOffsets()
{
    BuildOffsets(m_pDiskPMLContactStart, m_pPMLContacts.get(), m_iPMLContactNum,
                 [](const CPostMovableLineContact& r) { return r.Disk; });
}

void CModelData::BuildDiskMicroCrackOffsets()
{
    BuildOffsets(m_pDiskMicroCrackStart, m_pMicroCracks.get(), m_iMicroCrackNum,
                 [](const CPostMicroCrack& r) { return r.Disk; });
}

int CModelData::FindHeaderBond(int disk1, int disk2) const
{
    if (disk1 < 0 || disk1 >= m_iDN || !m_pDiskInitialBondStart)
        return -1;
    const int begin = std::clamp(m_pDiskInitialBondStart[disk1], 0, m_iInitialBondNum);
    const int end = std::clamp(m_pDiskInitialBondStart[disk1 + 1], begin, m_iInitialBondNum);
    for (int h = begin; h < end; ++h)
        if (m_pInitialBonds[h].Disk2 == disk2)
            return h;
    return -1;
}
