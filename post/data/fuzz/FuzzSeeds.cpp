// Seed inputs for the process-file fuzz target.
#include "FuzzSeeds.h"

#include "ProcessFileTestWriter.h"

namespace FuzzSeeds
{
namespace
{
// Reading the version text moves the position past it, so the bytes from there to the end are the
// body.
CDataStream HeaderBody(const ProcessFileTest::Header& h)
{
    CDataStream header = ProcessFileTest::WriteHeader(h);
    std::string version;
    header.ReadString(version);
    CDataStream body;
    body.Assign(header.Data() + header.Position(), header.Size() - header.Position());
    return body;
}

// Adds raw bytes without a length; a caller that needs one must write it first.
void Append(std::vector<std::uint8_t>& out, const CDataStream& s)
{
    out.insert(out.end(), s.Data(), s.Data() + s.Size());
}
} // namespace

CDataStream SampleHeaderBody()
{
    return HeaderBody(ProcessFileTest::MakeSampleHeader(4, ProcessFileTest::AllQuantities()));
}

std::vector<std::vector<std::uint8_t>> MakeSeeds()
{
    using namespace ProcessFileTest;
    std::vector<std::vector<std::uint8_t>> seeds;
    const Header full = MakeSampleHeader(4, AllQuantities());
    for (int k = 0; k < 3; ++k)
    {
        // Selector 1 has the frame parsed against SampleHeaderBody, so full must be built with the
        // same disk count and quantities.
        std::vector<std::uint8_t> s{1};
        Append(s, WriteFrame(full, MakeSampleFrame(full, k)));
        seeds.push_back(s);
    }
    for (const Header& h :
         {full, MakeSampleHeader(2, {"BasicData"}), MakeSampleHeader(0, {"BasicData", "ParticleBondPosition"})})
    {
        const CDataStream body = HeaderBody(h);
        std::vector<std::uint8_t> s{0};
        // Lowest byte first, as the target reads it: a body of 300 bytes gives 44, 1, 0, 0.
        for (int i = 0; i < 4; ++i)
            s.push_back(static_cast<std::uint8_t>((body.Size() >> (8 * i)) & 0xFF));
        Append(s, body);
        Append(s, WriteFrame(h, MakeSampleFrame(h, 1)));
        seeds.push_back(s);
    }
    std::vector<Frame> frames{MakeSampleFrame(full, 0), MakeSampleFrame(full, 1)};
    const std::vector<char> file = WriteFile(full, frames);
    // Selector 2 leaves bit 0 clear, so the target also tries the file's first four bytes as a
    // header length before it indexes the whole file.
    std::vector<std::uint8_t> s{2};
    s.insert(s.end(), file.begin(), file.end());
    seeds.push_back(s);
    return seeds;
}
} // namespace FuzzSeeds
