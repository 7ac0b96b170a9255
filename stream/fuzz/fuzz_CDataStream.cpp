// Feeds arbitrary bytes to every reader of CDataStream, under both byte orders.
#include "CDataStream.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Splits the input into one flag byte and a stream body, then walks the body with the readers
// until it ends or 4096 rounds have passed. Each round takes the first reader that succeeds, or
// tries ReadCustom and skips a byte when that throws. Broken position rules end in a trap, which
// the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    CDataStream s;
    // The lowest bit of the first byte picks the byte order, so one corpus covers both: 0x03 gives
    // flag 1, 0x04 gives flag 0.
    s.SetByteOrderFlag(data[0] & 1);
    s.Assign(data + 1, size - 1);
    // Try each reader in turn at each position; a reader that fails must not move.
    for (int guard = 0; guard < 4096 && !s.AtEnd(); ++guard)
    {
        const std::uint64_t before = s.Position();
        bool b;
        char c;
        std::int32_t i;
        std::int64_t l;
        std::uint64_t u;
        double d;
        std::string t;
        std::vector<int> vi;
        std::vector<double> vd;
        std::vector<char> vc;
        std::set<int> si;
        std::set<std::uint64_t> su;
        std::set<std::string> ss;
        std::map<int, int> mii;
        std::map<int, std::string> mis;
        std::map<int, std::set<int>> misi;
        std::map<int, std::set<std::uint64_t>> misu;
        std::map<int, std::vector<int>> mivi;
        std::map<std::string, int> msi;
        std::map<std::string, double> msd;
        std::map<std::string, std::vector<double>> msvd;
        // The chain stops at the first success, so at most one value is consumed in a round.
        const bool ok = s.ReadBool(b) || s.ReadChar(c) || s.ReadInt32(i) || s.ReadInt64(l) || s.ReadUInt64(u) ||
                        s.ReadDouble(d) || s.ReadString(t) || s.Read(vi) || s.Read(vd) || s.Read(vc) || s.Read(si) ||
                        s.Read(su) || s.Read(ss) || s.Read(mii) || s.Read(mis) || s.Read(misi) || s.Read(misu) ||
                        s.Read(mivi) || s.Read(msi) || s.Read(msd) || s.Read(msvd);
        if (!ok)
        {
            if (s.Position() != before)
                __builtin_trap();
            try
            {
                CDataStream nested = s.ReadCustom();
                (void)nested;
            }
            catch (const std::runtime_error&)
            {
                if (s.Position() != before)
                    __builtin_trap();
                s.SetPosition(before + 1); // skip one byte and go on
            }
        }
        else if (s.Position() <= before)
        {
            // A successful read has to consume at least its tag, otherwise the walk would stand
            // still.
            __builtin_trap();
        }
    }
    return 0;
}
