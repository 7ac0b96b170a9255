// The test decoder of the calculation-process layout.
#include "ProcessFileDecoder.h"

#include "CDataStream.h"
#include "FileBytes.h"
#include "ProcessFileLayout.h"

#include <cstring>
#include <stdexcept>

namespace DiskDDASolver::Testing
{
namespace
{

// Reads typed values record by record through the file's tables. Throws on the first missing
// or mistyped value.
class CCursor
{
public:
    // Keeps references only, so the stream and the decoded file must outlive the cursor. Reads
    // advance the caller's stream.
    CCursor(CDataStream& s, CDecodedProcessFile& file) : m_s(s), m_file(file) {}
    int I()
    {
        std::int32_t v;
        // The value is uninitialised until the read succeeds. Throw does not return, so a failed
        // read cannot hand it out.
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
    // One record read through its table into a fresh record; every value, as a double.
    template <class Layout> std::vector<double> Entry(const char* kind)
    {
        typename Layout::Record record{};
        return Entry<Layout>(kind, record);
    }
    // The same into the given record; the values of Extra lists stay in the record only.
    template <class Layout> std::vector<double> Entry(const char* kind, typename Layout::Record& record)
    {
        // The size is the distance the stream moved, so it covers everything stored for the entry.
        // Equal sizes collapse in the set: a kind with a fixed layout ends with one size, and a
        // second size shows that entries differed.
        const std::uint64_t start = m_s.Position();
        CValues values{*this, {}};
        Layout::Visit(values, record);
        m_file.EntrySizes[kind].insert(m_s.Position() - start);
        return values.Values;
    }
    template <class Layout> std::vector<std::vector<double>> List(const char* kind, int count)
    {
        std::vector<std::vector<double>> list;
        for (int k = 0; k < count; ++k)
            list.push_back(Entry<Layout>(kind));
        return list;
    }
    std::int64_t L()
    {
        std::int64_t v;
        if (!m_s.ReadInt64(v))
            Throw("INT64");
        return v;
    }
    bool B()
    {
        bool v;
        if (!m_s.ReadBool(v))
            Throw("BOOL");
        return v;
    }
    int Count()
    {
        const int n = I();
        // The count's own bytes are already consumed here. Bounding it by what remains stops a
        // damaged count, say 1000000 with 40 bytes left, before a list or a resize is built from
        // it.
        if (n < 0 || static_cast<std::uint64_t>(n) > m_s.Remaining())
            Throw("count");
        return n;
    }
    CDataStream& Stream() { return m_s; }
    [[noreturn]] void Throw(const char* what)
    {
        // The position is within the cursor's stream, which holds a single record, so it is not an
        // offset in the file.
        throw std::runtime_error(std::string("missing ") + what + " at " + std::to_string(m_s.Position()));
    }

private:
    // The visitor of the tables: reads each value strictly and keeps it as a double.
    struct CValues
    {
        CCursor& Cursor;
        std::vector<double> Values;
        void Int(std::int32_t& v) { Values.push_back(v = Cursor.I()); }
        // A double holds whole numbers exactly up to 2^53; larger ones are rounded in the list,
        // while the record keeps the full integer.
        void Int64(std::int64_t& v) { Values.push_back(static_cast<double>(v = Cursor.L())); }
        void Double(double& v) { Values.push_back(v = Cursor.D()); }
        void Bool(bool& v) { Values.push_back((v = Cursor.B()) ? 1 : 0); }
        void Ref(std::int32_t& v, ProcessFile::ERef) { Int(v); }
        void Extra(std::vector<double>& values)
        {
            // These values are not added to Values, so their number cannot shift the places of the
            // other columns.
            values.resize(static_cast<std::size_t>(Cursor.Count()));
            for (double& v : values)
                v = Cursor.D();
        }
    };

    CDataStream& m_s;
    CDecodedProcessFile& m_file;
};

// Must run before any frame is decoded: DecodeFrame takes the output names and the numbers of
// disks, movable lines and bolts from this header.
void DecodeHeader(CDataStream& block, CDecodedProcessFile& file)
{
    CCursor c(block, file);
    CDecodedHeader& h = file.Header;
    if (!block.ReadString(h.Version) || !block.Read(h.Names))
        c.Throw("version or names");
    // The settings table starts with CPLIT and ends with the custom variable values.
    ProcessFile::CSettings settings;
    h.Settings = c.Entry<ProcessFile::Settings>("header settings", settings);
    // The first value moves to its own field and is then erased, so index 0 of Settings is the
    // value that followed it in the table.
    h.CPLIT = h.Settings.front();
    h.Settings.erase(h.Settings.begin());
    h.CustomVariables = settings.CustomVariableValues;
    // The argument is evaluated before List starts, so the count is read ahead of its entries. The
    // lists below work the same way.
    h.FixedLines = c.List<ProcessFile::HeaderFixedLine>("header fixed line", c.Count());
    h.MovableLines = c.List<ProcessFile::HeaderMovableLine>("header movable line", c.Count());
    h.Disks = c.List<ProcessFile::HeaderDisk>("header disk", c.Count());
    // Without bond output the header has no bond count either; reading one here would consume the
    // bolt count.
    if (ProcessFile::CFrameContent::Of(h.Names).Bonds)
        h.Bonds = c.List<ProcessFile::HeaderBond>("header bond", c.Count());
    h.Bolts = c.List<ProcessFile::HeaderBolt>("header bolt", c.Count());
    CDataStream custom2 = block.ReadCustom();
    h.Custom.assign(custom2.Data(), custom2.Data() + custom2.Size());
    // Bytes left over mean the tables and the written record disagree, even though every read
    // succeeded.
    if (!block.AtEnd())
        c.Throw("end of header");
}

// The vector must hold at least N values, since the index is not checked; values beyond N are
// dropped.
template <std::size_t N> std::array<double, N> Fixed(const std::vector<double>& v)
{
    std::array<double, N> a{};
    for (std::size_t i = 0; i < N; ++i)
        a[i] = v[i];
    return a;
}

void DecodeFrame(CDataStream& block, CDecodedProcessFile& file)
{
    using namespace ProcessFile;
    CCursor c(block, file);
    const CDecodedHeader& h = file.Header;
    const CFrameContent content = CFrameContent::Of(h.Names);
    // Positions, velocities and increments have no count in the frame; the header's number of
    // disks decides how many are read.
    const int disks = static_cast<int>(h.Disks.size());
    CDecodedFrame f;
    const std::vector<double> head = c.Entry<FrameTime>("frame step and time");
    f.Step = static_cast<std::int64_t>(head[0]);
    f.Time = head[1];
    for (const auto& e : c.List<FrameDiskPosition>("frame disk position", disks))
        f.Positions.push_back(Fixed<3>(e));
    if (content.Velocity)
        for (const auto& e : c.List<FrameDiskVelocity>("frame disk velocity", disks))
            f.Velocities.push_back(Fixed<3>(e));
    if (content.Increment)
        for (const auto& e : c.List<FrameDiskIncrement>("frame disk increment", disks))
            f.Increments.push_back(Fixed<2>(e));
    if (content.Bonds)
    {
        f.HasBondList = true;
        // Read once and used for both lists, because the forces follow the pairs without a count
        // of their own.
        const int n = c.Count();
        for (const auto& e : c.List<FrameBondPair>("frame bond pair", n))
            f.BondPairs.push_back({static_cast<int>(e[0]), static_cast<int>(e[1])});
        if (content.BondForces)
            for (const auto& e : c.List<FrameBondForce>("frame bond force", n))
                f.BondForces.push_back(Fixed<4>(e));
    }
    // The assignment in the condition is intended: the flag tells a list that is present but empty
    // from one the output names left out.
    if ((f.HasContacts = content.ParticleContacts))
        f.Contacts = c.List<FrameParticleContact>("frame contact", c.Count());
    if ((f.HasFixedLineContacts = content.FixedLineContacts))
        f.FixedLineContacts = c.List<FrameFixedLineContact>("frame fixed-line contact", c.Count());
    if ((f.HasMovableLineContacts = content.MovableLineContacts))
        f.MovableLineContacts = c.List<FrameMovableLineContact>("frame movable-line contact", c.Count());
    if ((f.HasCracks = content.MicroCracks))
        f.Cracks = c.List<FrameMicroCrack>("frame micro-crack", c.Count());
    const int lines = static_cast<int>(h.MovableLines.size());
    f.MovableLineStates = c.List<FrameMovableLineState>("frame movable-line state", lines);
    if (content.LineVelocities)
        f.MovableLineVelocities = c.List<FrameMovableLineVelocity>("frame movable-line velocity", lines);
    f.BoltStates = c.List<FrameBolt>("frame bolt", static_cast<int>(h.Bolts.size()));
    if (!block.AtEnd())
        c.Throw("end of frame");
    // A frame is added only after it has decoded to its last byte, so a failure leaves just the
    // complete frames before it.
    file.Frames.push_back(std::move(f));
}

} // namespace

// Decoding failures do not escape as exceptions but end up in Error, with the header and frames
// read so far still filled. Check Error before using them.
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
            // The prefix is little-endian, so the loop starts at the highest byte: bytes 5, 1, 0,
            // 0, 0, 0, 0, 0 give 1 and then 256 + 5 = 261. The cast keeps bytes above 127 from
            // being sign-extended.
            for (int b = 7; b >= 0; --b)
                length = (length << 8) | static_cast<unsigned char>(bytes[pos + b]);
            pos += 8;
            // Compared with the bytes left instead of adding to pos, since a huge length could
            // wrap the sum around.
            if (length > bytes.size() - pos)
                throw std::runtime_error("record runs past the end");
            CDataStream block;
            block.Assign(bytes.data() + pos, length);
            pos += length;
            // Counted before decoding, so an error inside the header is reported as record 0 and
            // one in the first frame as record 1.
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
