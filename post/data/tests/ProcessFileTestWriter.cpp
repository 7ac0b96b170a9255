// The test writer of calculation-process files: header and frame records in solver order.
#include "ProcessFileTestWriter.h"

#include <fstream>
#include <stdexcept>

namespace ProcessFileTest
{
CDataStream WriteHeader(const Header& h)
{
    CDataStream s;
    s.WriteString(h.version);
    s << h.quantities;
    s.WriteDouble(h.cplit);
    s.WriteInt32(h.dynamicGrade);
    s.WriteInt32(h.spanMode);
    s.WriteDouble(h.convergence);
    s.WriteInt32(h.monitoringStep);
    s.WriteDouble(h.timeStep);
    s.WriteDouble(h.saveInterval);
    s.WriteInt32(h.uvi);
    for (double v : {h.cax1, h.cay1, h.cax2, h.cay2, h.solverError})
        s.WriteDouble(v);
    s.WriteInt32(h.specialSetting);
    s.WriteInt32(static_cast<int>(h.customValues.size()));
    for (double v : h.customValues)
        s.WriteDouble(v);

    s.WriteInt32(static_cast<int>(h.fixedLines.size()));
    for (const FixedLine& l : h.fixedLines)
    {
        s.WriteInt32(l.group);
        for (double v : {l.x1, l.y1, l.x2, l.y2, l.young, l.friction, l.velocityReduction, l.antiRolling})
            s.WriteDouble(v);
    }
    s.WriteInt32(static_cast<int>(h.movableLines.size()));
    for (const MovableLine& l : h.movableLines)
    {
        s.WriteInt32(l.group);
        for (double v : {l.young, l.friction, l.velocityReduction, l.antiRolling})
            s.WriteDouble(v);
        s.WriteInt32(l.moveMode);
        for (double v : l.modeParameters)
            s.WriteDouble(v);
        s.WriteInt32(l.useModeLoad);
        s.WriteDouble(l.startTime);
        s.WriteDouble(l.endTime);
    }
    s.WriteInt32(h.diskCountOverride.value_or(static_cast<int>(h.disks.size())));
    for (const Disk& d : h.disks)
    {
        s.WriteInt32(d.group);
        for (double v : {d.referenceX, d.referenceY, d.gravityX, d.gravityY, d.density, d.young, d.waveVelocityX,
                         d.waveVelocityY, d.friction, d.velocityReduction, d.antiRolling, d.cohesion})
            s.WriteDouble(v);
        s.WriteInt32(d.jointSide);
        for (double v : {d.jointWidth, d.jointFriction, d.jointYoung})
            s.WriteDouble(v);
    }
    if (h.Has("ParticleBondPosition"))
    {
        s.WriteInt32(h.bondCountOverride.value_or(static_cast<int>(h.bonds.size())));
        for (const Bond& b : h.bonds)
        {
            for (int v : {b.i, b.j, b.type, b.state})
                s.WriteInt32(v);
            for (double v : b.values)
                s.WriteDouble(v);
        }
    }
    s.WriteInt32(h.boltCountOverride.value_or(static_cast<int>(h.bolts.size())));
    for (const BoltSegment& b : h.bolts)
    {
        for (int v : {b.group, b.selected, b.type})
            s.WriteInt32(v);
        for (double v : b.bolt)
            s.WriteDouble(v);
        for (double v : b.segment)
            s.WriteDouble(v);
    }
    switch (h.customBlock)
    {
    case Header::CustomBlock::Sound:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(static_cast<std::int64_t>(h.customData.size()));
        s.WriteRaw(h.customData.data(), h.customData.size());
        break;
    case Header::CustomBlock::WrongMarker:
        s.WriteChar(12);
        s.WriteInt64(0);
        break;
    case Header::CustomBlock::NegativeLength:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(-1);
        break;
    case Header::CustomBlock::LengthPastEnd:
        s.WriteChar(static_cast<char>(CDataStream::CUSTOM));
        s.WriteInt64(1000);
        s.WriteRaw("abc", 3);
        break;
    case Header::CustomBlock::Missing: break;
    }
    return s;
}

CDataStream WriteFrame(const Header& h, const Frame& f)
{
    CDataStream s;
    s.WriteInt64(f.step);
    s.WriteDouble(f.time);
    for (const DiskState& d : f.disks)
        for (double v : {d.x, d.y, d.radius})
            s.WriteDouble(v);
    if (h.Has("ParticleVelocity"))
        for (const DiskState& d : f.disks)
            for (double v : {d.vx, d.vy, d.angularVelocity})
                s.WriteDouble(v);
    if (h.Has("ParticleDisplacementIncrement"))
        for (const DiskState& d : f.disks)
            for (double v : {d.incrementX, d.incrementY})
                s.WriteDouble(v);
    const bool bondList = h.Has("ParticleBondPosition");
    if (bondList)
    {
        s.WriteInt32(static_cast<int>(f.bonds.size()));
        for (const auto& [i, j] : f.bonds)
        {
            s.WriteInt32(i);
            s.WriteInt32(j);
        }
    }
    if (h.Has("ParticleBondForce") && bondList && !f.bonds.empty())
        for (std::size_t k = 0; k < f.bonds.size(); ++k)
            for (double v : f.bondForces.at(k))
                s.WriteDouble(v);
    if (h.Has("ParticleParticleContactForce"))
    {
        s.WriteInt32(f.particleContactCountOverride.value_or(static_cast<int>(f.particleContacts.size())));
        for (const ParticleContact& c : f.particleContacts)
        {
            for (int v : {c.i, c.j, c.state, c.jointType})
                s.WriteInt32(v);
            for (double v : {c.reference, c.shear, c.slideX, c.slideY})
                s.WriteDouble(v);
            s.WriteInt32(c.rollingMode);
            s.WriteDouble(c.rotation);
            s.WriteDouble(c.minNormalForce);
        }
    }
    if (h.Has("ParticleFixedLineContactForce"))
    {
        s.WriteInt32(static_cast<int>(f.fixedLineContacts.size()));
        for (const FixedLineContact& c : f.fixedLineContacts)
        {
            for (int v : {c.disk, c.line, c.state})
                s.WriteInt32(v);
            for (double v : {c.reference, c.shear, c.slideX, c.slideY})
                s.WriteDouble(v);
            s.WriteInt32(c.rollingMode);
            s.WriteDouble(c.rotation);
        }
    }
    if (h.Has("ParticleMovableLineContactForce"))
    {
        s.WriteInt32(static_cast<int>(f.movableLineContacts.size()));
        for (const MovableLineContact& c : f.movableLineContacts)
        {
            s.WriteInt32(c.disk);
            s.WriteInt32(c.line);
            s.WriteDouble(c.referenceRadius);
        }
    }
    if (h.Has("ParticleMicroCrack"))
    {
        s.WriteInt32(static_cast<int>(f.microCracks.size()));
        for (const MicroCrack& c : f.microCracks)
        {
            s.WriteInt32(c.disk);
            s.WriteInt32(c.type);
            for (double v : {c.x1, c.y1, c.x2, c.y2})
                s.WriteDouble(v);
        }
    }
    for (const MovableLineState& l : f.movableLines)
    {
        for (double v : {l.x1, l.y1, l.x2, l.y2})
            s.WriteDouble(v);
        s.WriteBool(l.movePhase);
    }
    if (h.Has("MovableLineVelocity"))
        for (const MovableLineState& l : f.movableLines)
        {
            s.WriteDouble(l.modeLoadVx);
            s.WriteDouble(l.modeLoadVy);
            s.WriteInt32(l.contactDiskCount);
            for (double v : {l.end1Vx, l.end1Vy, l.end2Vx, l.end2Vy})
                s.WriteDouble(v);
        }
    for (const BoltState& b : f.bolts)
    {
        s.WriteInt32(b.code);
        for (double v : {b.force, b.end1X, b.end1Y, b.end2X, b.end2Y, b.piece1X, b.piece1Y, b.piece2X, b.piece2Y})
            s.WriteDouble(v);
    }
    return s;
}

void AppendRecord(std::vector<char>& file, const CDataStream& record)
{
    std::uint64_t length = record.Size();
    for (int i = 0; i < 8; ++i)
        file.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
    file.insert(file.end(), record.Data(), record.Data() + record.Size());
}

std::vector<char> WriteFile(const Header& header, const std::vector<Frame>& frames)
{
    std::vector<char> file;
    AppendRecord(file, WriteHeader(header));
    for (const Frame& f : frames)
        AppendRecord(file, WriteFrame(header, f));
    return file;
}

void SaveBytes(const std::filesystem::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::set<std::string> AllQuantities()
{
    return {"BasicData",
            "ParticleVelocity",
            "ParticleDisplacementIncrement",
            "ParticleBondPosition",
            "ParticleBondForce",
            "ParticleParticleContactForce",
            "ParticleFixedLineContactForce",
            "ParticleMovableLineContactForce",
            "ParticleMicroCrack",
            "MovableLineVelocity",
            "ParticleTemperature"};
}

Header MakeSampleHeader(int diskCount, const std::set<std::string>& quantities)
{
    Header h;
    h.quantities = quantities;
    h.customValues = {1.5, -2.5};
    h.fixedLines.push_back({3, 0, 0, 4, 0, 2e9, 0.3, 0.9, 0.05});
    h.fixedLines.push_back({4, 0, 0, 0, 3, 3e9, 0.4, 0.8, 0.06});
    MovableLine ml;
    ml.group = 7;
    ml.startTime = 0;
    ml.endTime = 5.0;
    h.movableLines.push_back(ml);
    for (int i = 0; i < diskCount; ++i)
    {
        Disk d;
        d.group = i % 5;
        d.referenceX = 0.2 * i;
        d.referenceY = 0.5 + 0.001 * i;
        d.density = 2000 + i;
        d.jointSide = i % 3;
        h.disks.push_back(d);
        if (i + 1 < diskCount)
            h.bonds.push_back({i, i + 1, 1, 1, {1e10, 2e10, 3e6, 25.0 + i, 4e6, 0.25}});
    }
    for (int s = 0; s < 2; ++s)
    {
        BoltSegment b;
        b.group = 9;
        b.selected = s; // one selected, one not
        b.type = 2;
        for (int k = 0; k < 14; ++k)
            b.bolt[k] = 0.01 * (k + 1);
        for (int k = 0; k < 10; ++k)
            b.segment[k] = 100.0 * s + k;
        h.bolts.push_back(b);
    }
    h.customData = {'t', 'a', 's', 'k', '\0', '\x7f'};
    return h;
}

Frame MakeSampleFrame(const Header& h, int k)
{
    Frame f;
    f.step = 1000LL * k;
    f.time = h.saveInterval * k;
    const int n = static_cast<int>(h.disks.size());
    f.disks.resize(n);
    for (int i = 0; i < n; ++i)
    {
        DiskState& d = f.disks[i];
        d.x = h.disks[i].referenceX + 0.001 * k;
        d.y = h.disks[i].referenceY - 0.002 * k * (1 + i % 3);
        d.radius = 0.1 + 0.0001 * (i % 7);
        d.vx = 0.01 * k + 0.001 * i;
        d.vy = -0.02 * k;
        d.angularVelocity = 0.5 * i;
        d.incrementX = 1e-5 * k;
        d.incrementY = -1e-5 * i;
    }
    // Bonds break over time: frame k drops the first k bonds.
    for (int i = std::min(k, n - 1 > 0 ? n - 1 : 0); i + 1 < n; ++i)
    {
        f.bonds.emplace_back(i, i + 1);
        f.bondForces.push_back({0.2, 1e-6 * k, 2e-6 * i, 3e-6});
    }
    for (int i = 0; i + 1 < n; ++i)
        f.particleContacts.push_back({i, i + 1, 1, 0, 0.2 + 1e-4 * k, 1e-6 * i, 1, 0, 0, 0.01 * k, 5.0});
    if (n > 0)
    {
        f.fixedLineContacts.push_back({0, 1, 1, 0.1, 2e-6 * k, 0, 1, 1, 0.5});
        f.fixedLineContacts.push_back({n - 1, 0, 2, 0.1, 3e-6, 1, 0, 0, 0});
        f.movableLineContacts.push_back({n - 1, 0, 0.1 + 0.001 * k});
    }
    if (n > 1)
    {
        // One crack between disks 0 and 1, listed once for each disk.
        f.microCracks.push_back({0, 2, 0.1, 0.0, 0.1, 0.2 + k});
        f.microCracks.push_back({1, 2, 0.1, 0.0, 0.1, 0.2 + k});
    }
    for (std::size_t l = 0; l < h.movableLines.size(); ++l)
    {
        MovableLineState m;
        m.x1 = 0;
        m.y1 = 2 - 0.1 * k;
        m.x2 = 4;
        m.y2 = 2 - 0.1 * k;
        m.movePhase = k % 2 == 0;
        m.modeLoadVx = 0.1;
        m.modeLoadVy = -10.0;
        m.contactDiskCount = k;
        m.end1Vx = 1;
        m.end1Vy = 2;
        m.end2Vx = 3;
        m.end2Vy = 4;
        f.movableLines.push_back(m);
    }
    for (std::size_t b = 0; b < h.bolts.size(); ++b)
    {
        BoltState s;
        // Both segments belong to bolt 0; the second breaks from frame 2 on.
        s.code = (b == 1 && k >= 2) ? ~0 : 0;
        s.force = 1000.0 * k + b;
        s.end1X = 1.0 * b;
        s.end1Y = 1;
        s.end2X = 1.0 * b + 1;
        s.end2Y = 1;
        s.piece1X = 1.0 * b + 0.4;
        s.piece1Y = 1;
        s.piece2X = 1.0 * b + 0.6;
        s.piece2Y = 1;
        f.bolts.push_back(s);
    }
    return f;
}
} // namespace ProcessFileTest
