// The test decoder of the calculation-process layout.
#include "ProcessFileDecoder.h"

#include "CDataStream.h"
#include "FileBytes.h"

#include <cstring>
#include <stdexcept>

namespace DiskDDASolver::Testing
{
namespace
{

// Reads typed values in patterns: i INT32, l INT64, d DOUBLE, b BOOL. Throws on the first
// missing or mistyped value.
class CCursor
{
public:
    CCursor(CDataStream& s, CDecodedProcessFile& file) : m_s(s), m_file(file) {}
    int I()
    {
        std::int32_t v;
        if (!m_s.ReadInt32(v))
            Throw("INT32");
        return v;
    }
    double D()
    {
        double v;
        if (!m_s.ReadDouble(v))
            Throw("DOUBLE");
        return v;
    }
    std::vector<double> Entry(const char* kind, const char* pattern)
    {
        const std::uint64_t start = m_s.Position();
        std::vector<double> values;
        for (const char* p = pattern; *p; ++p)
        {
            if (*p == 'i')
                values.push_back(I());
            else if (*p == 'd')
                values.push_back(D());
            else if (*p == 'l')
            {
                std::int64_t v;
                if (!m_s.ReadInt64(v))
                    Throw("INT64");
                values.push_back(static_cast<double>(v));
            }
            else
            {
                bool v;
                if (!m_s.ReadBool(v))
                    Throw("BOOL");
                values.push_back(v ? 1 : 0);
            }
        }
        m_file.EntrySizes[kind].insert(m_s.Position() - start);
        return values;
    }
    std::vector<std::vector<double>> List(const char* kind, const char* pattern, int count)
    {
        std::vector<std::vector<double>> list;
        for (int k = 0; k < count; ++k)
            list.push_back(Entry(kind, pattern));
        return list;
    }
    int Count()
    {
        const int n = I();
        if (n < 0 || static_cast<std::uint64_t>(n) > m_s.Remaining())
            Throw("count");
        return n;
    }
    CDataStream& Stream() { return m_s; }
    [[noreturn]] void Throw(const char* what)
    {
        throw std::runtime_error(std::string("missing ") + what + " at " + std::to_string(m_s.Position()));
    }

private:
    CDataStream& m_s;
    CDecodedProcessFile& m_file;
};

void DecodeHeader(CDataStream& block, CDecodedProcessFile& file)
{
    CCursor c(block, file);
    CDecodedHeader& h = file.Header;
    if (!block.ReadString(h.Version) || !block.Read(h.Names))
        c.Throw("version or names");
    h.CPLIT = c.D();
    h.Settings = c.Entry("header settings", "iididdidddddi");
    const int custom = c.Count();
    for (int k = 0; k < custom; ++k)
        h.CustomVariables.push_back(c.D());
    h.FixedLines = c.List("header fixed line", "idddddddd", c.Count());
    h.MovableLines = c.List("header movable line", "iddddiddddddidd", c.Count());
    h.Disks = c.List("header disk", "iddddddddddddiddd", c.Count());
    if (h.Names.count("ParticleBondPosition"))
        h.Bonds = c.List("header bond", "iiiidddddd", c.Count());
    h.Bolts = c.List("header bolt", "iiidddddddddddddddddddddddd", c.Count());
    CDataStream custom2 = block.ReadCustom();
    h.Custom.assign(custom2.Data(), custom2.Data() + custom2.Size());
    if (!block.AtEnd())
        c.Throw("end of header");
}

template <std::size_t N> std::array<double, N> Fixed(const std::vector<double>& v)
{
    std::array<double, N> a{};
    for (std::size_t i = 0; i < N; ++i)
        a[i] = v[i];
    return a;
}

void DecodeFrame(CDataStream& block, CDecodedProcessFile& file)
{
    CCursor c(block, file);
    const CDecodedHeader& h = file.Header;
    const auto has = [&](const char* n) { return h.Names.count(n) != 0; };
    const int disks = static_cast<int>(h.Disks.size());
    CDecodedFrame f;
    const std::vector<double> head = c.Entry("frame step and time", "ld");
    f.Step = static_cast<std::int64_t>(head[0]);
    f.Time = head[1];
    for (const auto& e : c.List("frame disk position", "ddd", disks))
        f.Positions.push_back(Fixed<3>(e));
    if (has("ParticleVelocity"))
        for (const auto& e : c.List("frame disk velocity", "ddd", disks))
            f.Velocities.push_back(Fixed<3>(e));
    if (has("ParticleDisplacementIncrement"))
        for (const auto& e : c.List("frame disk increment", "dd", disks))
            f.Increments.push_back(Fixed<2>(e));
    if (has("ParticleBondPosition"))
    {
        f.HasBondList = true;
        const int n = c.Count();
        for (const auto& e : c.List("frame bond pair", "ii", n))
            f.BondPairs.push_back({static_cast<int>(e[0]), static_cast<int>(e[1])});
        if (has("ParticleBondForce"))
            for (const auto& e : c.List("frame bond force", "dddd", n))
                f.BondForces.push_back(Fixed<4>(e));
    }
    if ((f.HasContacts = has("ParticleParticleContactForce")))
        f.Contacts = c.List("frame contact", "iiiiddddidd", c.Count());
    if ((f.HasFixedLineContacts = has("ParticleFixedLineContactForce")))
        f.FixedLineContacts = c.List("frame fixed-line contact", "iiiddddid", c.Count());
    if ((f.HasMovableLineContacts = has("ParticleMovableLineContactForce")))
        f.MovableLineContacts = c.List("frame movable-line contact", "iid", c.Count());
    if ((f.HasCracks = has("ParticleMicroCrack")))
        f.Cracks = c.List("frame micro-crack", "iidddd", c.Count());
    const int lines = static_cast<int>(h.MovableLines.size());
    f.MovableLineStates = c.List("frame movable-line state", "ddddb", lines);
    if (has("MovableLineVelocity"))
        f.MovableLineVelocities = c.List("frame movable-line velocity", "ddidddd", lines);
    f.BoltStates = c.List("frame bolt", "iddddddddd", static_cast<int>(h.Bolts.size()));
    if (!block.AtEnd())
        c.Throw("end of frame");
    file.Frames.push_back(std::move(f));
}

} // namespace

CDecodedProcessFile DecodeProcessFile(const std::filesystem::path& path)
{
    CDecodedProcessFile file;
    std::vector<char> bytes;
    if (!ReadFileBytes(path, bytes, file.Error))
        return file;
    file.Bytes = bytes.size();
    std::size_t pos = 0;
    int record = 0;
    try
    {
        while (pos < bytes.size())
        {
            if (bytes.size() - pos < 8)
                throw std::runtime_error("cut length prefix");
            std::uint64_t length = 0;
            for (int b = 7; b >= 0; --b)
                length = (length << 8) | static_cast<unsigned char>(bytes[pos + b]);
            pos += 8;
            if (length > bytes.size() - pos)
                throw std::runtime_error("record runs past the end");
            CDataStream block;
            block.Assign(bytes.data() + pos, length);
            pos += length;
            if (record++ == 0)
                DecodeHeader(block, file);
            else
                DecodeFrame(block, file);
        }
        if (record == 0)
            throw std::runtime_error("no header");
    }
    catch (const std::exception& e)
    {
        file.Error = "record " + std::to_string(record - 1) + ": " + e.what();
    }
    return file;
}

} // namespace DiskDDASolver::Testing
