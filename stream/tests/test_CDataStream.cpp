// Byte layouts, reader failure rules, containers and CUSTOM blocks of CDataStream.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CDataStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{
// Pins the bytes CDataStream writes and how its readers behave on good, cut and mistagged input.
// The layout tests compare a stream's whole buffer, dumped as hex, with bytes laid out by hand,
// and read those same bytes back through FromBytes. In these layouts a value starts with a
// one-byte tag, and multi-byte numbers follow the byte order flag: 1 puts the lowest byte first, 0
// the highest. Later tests cover failed reads, which must leave target and position as they were,
// nested blocks, whose reader throws instead of returning false, and buffer growth.
std::vector<unsigned char> Bytes(const CDataStream& s)
{
    return {reinterpret_cast<const unsigned char*>(s.Data()), reinterpret_cast<const unsigned char*>(s.Data()) + s.Size()};
}

// Sets the byte order before loading the bytes, and hands back a stream ready to be read from
// position 0.
CDataStream FromBytes(std::vector<unsigned char> bytes, int flag = 1)
{
    CDataStream s;
    s.SetByteOrderFlag(flag);
    s.Assign(bytes.data(), bytes.size());
    return s;
}

// Turns bytes into text such as "02 05 ", so a failed comparison prints both layouts in readable
// form.
std::string Hex(const std::vector<unsigned char>& bytes)
{
    std::string out;
    // Two digits, a space and the closing NUL fill the four chars exactly.
    char buf[4];
    for (unsigned char b : bytes)
    {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

// One row of the layout table: what to write under which flag, the exact bytes expected, and a
// check that reads the value back.
struct LayoutCase
{
    const char* name;
    int flag;
    std::function<void(CDataStream&)> write;
    std::vector<unsigned char> bytes;
    std::function<bool(CDataStream&)> readBack; // reads the value and checks it
};

// Containers hold a tag, a tagged int32 count, then elements that carry their own tags. The vector
// {5, 7} under flag 1 is 07, then 02 02 00 00 00 for the count, then 02 05 00 00 00 and 02 07 00
// 00 00: 16 bytes. A string has its tag, a tagged int32 length and the raw characters. A custom
// block is the char 0x0B, a tagged int64 length and the nested bytes.
std::vector<LayoutCase> LayoutCases()
{
    // Some starting values are chosen to expose a reader that does nothing: false before reading
    // true, "x" before reading an empty string. The empty vector row starts with one element and
    // expects it to remain, because container readers add. In the last row the outer length is
    // written highest byte first, yet the nested int32 keeps 01 00 00 00, since the inner stream
    // has its own flag.
    return {
        {"bool true", 1, [](CDataStream& s) { s << true; }, {0x00, 0x01},
         [](CDataStream& s) { bool b = false; s >> b; return b; }},
        {"bool false", 1, [](CDataStream& s) { s.WriteBool(false); }, {0x00, 0x00},
         [](CDataStream& s) { bool b = true; return s.ReadBool(b) && !b; }},
        {"int32 5", 1, [](CDataStream& s) { s << 5; }, {0x02, 0x05, 0x00, 0x00, 0x00},
         [](CDataStream& s) { int v = 0; return s.ReadInt32(v) && v == 5; }},
        {"int32 5 flag 0", 0, [](CDataStream& s) { s.WriteInt32(5); }, {0x02, 0x00, 0x00, 0x00, 0x05},
         [](CDataStream& s) { int v = 0; return s.ReadInt32(v) && v == 5; }},
        {"double 1.0", 1, [](CDataStream& s) { s << 1.0; }, {0x05, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F},
         [](CDataStream& s) { double v = 0; return s.ReadDouble(v) && v == 1.0; }},
        {"double 1.0 flag 0", 0, [](CDataStream& s) { s.WriteDouble(1.0); }, {0x05, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0},
         [](CDataStream& s) { double v = 0; return s.ReadDouble(v) && v == 1.0; }},
        {"string abc", 1, [](CDataStream& s) { s.WriteString("abc"); }, {0x06, 0x02, 0x03, 0, 0, 0, 0x61, 0x62, 0x63},
         [](CDataStream& s) { std::string t; return s.ReadString(t) && t == "abc"; }},
        {"string abc flag 0", 0, [](CDataStream& s) { s.WriteString("abc"); }, {0x06, 0x02, 0, 0, 0, 0x03, 0x61, 0x62, 0x63},
         [](CDataStream& s) { std::string t; return s.ReadString(t) && t == "abc"; }},
        {"empty string", 1, [](CDataStream& s) { s.WriteString(""); }, {0x06, 0x02, 0, 0, 0, 0},
         [](CDataStream& s) { std::string t = "x"; return s.ReadString(t) && t.empty(); }},
        {"string cut at NUL", 1, [](CDataStream& s) { s.WriteString(std::string("ab\0cd", 5)); }, {0x06, 0x02, 0x02, 0, 0, 0, 0x61, 0x62},
         [](CDataStream& s) { std::string t; return s.ReadString(t) && t == "ab"; }},
        {"vector of int32", 1, [](CDataStream& s) { s << std::vector<int>{5, 7}; },
         {0x07, 0x02, 0x02, 0, 0, 0, 0x02, 0x05, 0, 0, 0, 0x02, 0x07, 0, 0, 0},
         [](CDataStream& s) { std::vector<int> v; s >> v; return v == std::vector<int>{5, 7}; }},
        {"vector of int32 flag 0", 0, [](CDataStream& s) { s << std::vector<int>{5, 7}; },
         {0x07, 0x02, 0, 0, 0, 0x02, 0x02, 0, 0, 0, 0x05, 0x02, 0, 0, 0, 0x07},
         [](CDataStream& s) { std::vector<int> v; return s.Read(v) && v == std::vector<int>{5, 7}; }},
        {"empty vector", 1, [](CDataStream& s) { s << std::vector<double>{}; }, {0x07, 0x02, 0, 0, 0, 0},
         [](CDataStream& s) { std::vector<double> v{1.0}; return s.ReadDoubleVector(v) && v.size() == 1; }},
        {"empty set", 1, [](CDataStream& s) { s << std::set<int>{}; }, {0x0A, 0x02, 0, 0, 0, 0},
         [](CDataStream& s) { std::set<int> v; return s.Read(v) && v.empty(); }},
        {"empty map", 1, [](CDataStream& s) { s << std::map<int, int>{}; }, {0x09, 0x02, 0, 0, 0, 0},
         [](CDataStream& s) { std::map<int, int> v; return s.Read(v) && v.empty(); }},
        {"map int to set of int", 1, [](CDataStream& s) { s << std::map<int, std::set<int>>{{1, {4}}}; },
         {0x09, 0x02, 0x01, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0x0A, 0x02, 0x01, 0, 0, 0, 0x02, 0x04, 0, 0, 0},
         [](CDataStream& s) { std::map<int, std::set<int>> m; return s.Read(m) && m == std::map<int, std::set<int>>{{1, {4}}}; }},
        {"map int to set of int flag 0", 0, [](CDataStream& s) { s << std::map<int, std::set<int>>{{1, {4}}}; },
         {0x09, 0x02, 0, 0, 0, 0x01, 0x02, 0, 0, 0, 0x01, 0x0A, 0x02, 0, 0, 0, 0x01, 0x02, 0, 0, 0, 0x04},
         [](CDataStream& s) { std::map<int, std::set<int>> m; return s.Read(m) && m.at(1) == std::set<int>{4}; }},
        {"custom block of empty stream", 1, [](CDataStream& s) { s << CDataStream(); },
         {0x01, 0x0B, 0x03, 0, 0, 0, 0, 0, 0, 0, 0},
         [](CDataStream& s) { CDataStream n = s.ReadCustom(); return n.Size() == 0 && n.Position() == 0 && n.ByteOrderFlag() == 1; }},
        {"custom block flag 0", 0, [](CDataStream& s) { CDataStream n; n << 1; s << n; },
         {0x01, 0x0B, 0x03, 0, 0, 0, 0, 0, 0, 0, 0x05, 0x02, 0x01, 0, 0, 0},
         [](CDataStream& s) { CDataStream n = s.ReadCustom(); int v = 0; return n.ReadInt32(v) && v == 1; }},
    };
}
} // namespace

TEST(CDataStreamLayout, WritesWorkedLayoutsAndReadsThemBack)
{
    for (const LayoutCase& c : LayoutCases())
    {
        SCOPED_TRACE(c.name);
        CDataStream s;
        s.SetByteOrderFlag(c.flag);
        c.write(s);
        EXPECT_EQ(Hex(Bytes(s)), Hex(c.bytes));
        // Reading starts from the table's bytes and not from s, so a mistake shared by writer and
        // reader cannot cancel out.
        CDataStream r = FromBytes(c.bytes, c.flag);
        EXPECT_TRUE(c.readBack(r));
        EXPECT_EQ(r.Position(), c.bytes.size()) << "reader must consume exactly the value";
    }
}

// Covers char, int64 and uint64, which the table does not write on their own. The three values
// take 2 + 9 + 9 = 20 bytes; -2 in two's complement, lowest byte first, is FE followed by seven
// FF.
TEST(CDataStreamLayout, ScalarKindsWithoutOperatorsFollowTheSameRule)
{
    CDataStream s;
    s.WriteChar('A');
    s.WriteInt64(-2);
    s.WriteUInt64(0x0102030405060708ull);
    EXPECT_EQ(Hex(Bytes(s)), Hex({0x01, 0x41, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                 0x0C, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}));
    char c = 0;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    EXPECT_TRUE(s.ReadChar(c) && s.ReadInt64(i) && s.ReadUInt64(u));
    EXPECT_EQ(c, 'A');
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x0102030405060708ull);
}

// The flag is not stored with the value, so reading under the wrong one succeeds and gives another
// number. The bytes 00 00 00 05, lowest first, make 0x05000000 = 5 * 16777216 = 83886080.
TEST(CDataStreamLayout, SameBytesReadUnderTheOtherFlag)
{
    CDataStream s = FromBytes({0x02, 0x00, 0x00, 0x00, 0x05}, 1);
    int v = 0;
    ASSERT_TRUE(s.ReadInt32(v));
    EXPECT_EQ(v, 83886080);
}

// The writer produces only 00 or 01 in the layout rows, but the reader has to take 07 as true as
// well.
TEST(CDataStreamLayout, BoolReadsAnyNonZeroByteAsTrue)
{
    CDataStream s = FromBytes({0x00, 0x07});
    bool b = false;
    ASSERT_TRUE(s.ReadBool(b));
    EXPECT_TRUE(b);
}

TEST(CDataStreamLayout, SetsAndMapsAreWrittenInAscendingOrder)
{
    CDataStream s;
    s << std::set<std::string>{"b", "ab", "a"};
    std::set<std::string> read;
    ASSERT_TRUE(s.Read(read));
    // Each byte prints as three characters, so 18 characters are the first six bytes: the set tag
    // and the tagged count of 3.
    EXPECT_EQ(Hex(Bytes(s)).substr(0, 18), "0A 02 03 00 00 00 ");
    // "a" before "ab" before "b": prefix first, then byte order.
    const std::string text(s.Data(), s.Size());
    EXPECT_LT(text.find("a"), text.find("ab"));
    // After the six-byte header each string has six bytes of its own before its text, so "a" is
    // found at 12, "ab" at 19 and the last "b" at 27. Searching from 19 + 2 steps over the "b"
    // inside "ab".
    EXPECT_LT(text.find("ab"), text.find("b", text.find("ab") + 2));
}

// The values include edge cases: negative numbers, the top bit of a uint64, an empty string, an
// empty inner set and bytes above 0x7F. A new container type needs a value here, a place in the
// write chain and the same place in the read chain.
TEST(CDataStreamLayout, EveryContainerKindRoundTrips)
{
    const std::vector<int> vi{3, -1, 2};
    const std::vector<double> vd{0.5, -1e300};
    const std::set<int> si{9, -3};
    const std::set<std::uint64_t> su{1ull << 63, 7};
    const std::set<std::string> ss{"z", std::string("\xE4\xB8\xAD", 3)};
    const std::map<int, int> mii{{1, 2}, {-5, 6}};
    const std::map<int, std::string> mis{{1, "one"}, {2, ""}};
    const std::map<int, std::set<int>> misi{{1, {2, 3}}, {4, {}}};
    const std::map<int, std::set<std::uint64_t>> misu{{0, {10, 20}}};
    const std::map<int, std::vector<int>> mivi{{7, {1, 1, 1}}};
    const std::map<std::string, int> msi{{"GroupId", 3}};
    const std::map<std::string, double> msd{{"k", 2.5}};
    const std::map<std::string, std::vector<double>> msvd{{"VertData", {1, 2, 3, 4}}};

    // Both byte orders run over the same values, so a count, key or element that ignores the flag
    // on one side only is caught.
    for (int flag : {1, 0})
    {
        SCOPED_TRACE(flag);
        CDataStream s;
        s.SetByteOrderFlag(flag);
        s << vi << vd << si << su << ss << mii << mis << misi << misu << mivi << msi << msd << msvd;
        std::vector<int> rvi;
        std::vector<double> rvd;
        std::set<int> rsi;
        std::set<std::uint64_t> rsu;
        std::set<std::string> rss;
        std::map<int, int> rmii;
        std::map<int, std::string> rmis;
        std::map<int, std::set<int>> rmisi;
        std::map<int, std::set<std::uint64_t>> rmisu;
        std::map<int, std::vector<int>> rmivi;
        std::map<std::string, int> rmsi;
        std::map<std::string, double> rmsd;
        std::map<std::string, std::vector<double>> rmsvd;
        // Reads must follow the order of the writes. The && chain stops at the first failure, and
        // the comparisons below then show which targets stayed empty.
        EXPECT_TRUE(s.Read(rvi) && s.Read(rvd) && s.Read(rsi) && s.Read(rsu) && s.Read(rss) && s.Read(rmii) &&
                    s.Read(rmis) && s.Read(rmisi) && s.Read(rmisu) && s.Read(rmivi) && s.Read(rmsi) &&
                    s.Read(rmsd) && s.Read(rmsvd));
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(rvi, vi);
        EXPECT_EQ(rvd, vd);
        EXPECT_EQ(rsi, si);
        EXPECT_EQ(rsu, su);
        EXPECT_EQ(rss, ss);
        EXPECT_EQ(rmii, mii);
        EXPECT_EQ(rmis, mis);
        EXPECT_EQ(rmisi, misi);
        EXPECT_EQ(rmisu, misu);
        EXPECT_EQ(rmivi, mivi);
        EXPECT_EQ(rmsi, msi);
        EXPECT_EQ(rmsd, msd);
        EXPECT_EQ(rmsvd, msvd);
    }
}

// Readers merge into the target and do not clear it. The vector gets 3 appended, the set keeps a
// single 5, and in the map the stream's value wins: key 1 goes from 99 to 10 while key 7 stays. A
// caller that wants only the stored content must pass an empty container.
TEST(CDataStreamReaders, ContainerReadersAddToWhatTheTargetHolds)
{
    CDataStream s;
    s << std::vector<int>{3} << std::set<int>{1, 5} << std::map<int, int>{{1, 10}, {2, 20}};
    std::vector<int> v{1, 2};
    std::set<int> set{5, 9};
    std::map<int, int> map{{1, 99}, {7, 70}};
    ASSERT_TRUE(s.Read(v));
    ASSERT_TRUE(s.Read(set));
    ASSERT_TRUE(s.Read(map));
    EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set, (std::set<int>{1, 5, 9}));
    EXPECT_EQ(map, (std::map<int, int>{{1, 10}, {2, 20}, {7, 70}}));
}

// Every reader at a wrong tag, at the end or on a cut payload: target and position unchanged.
TEST(CDataStreamReaders, FailuresLeaveTargetAndPositionUnchanged)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // Some rows fail late on purpose. In "vector bad element" the first int32 reads well and the
    // second element has a bool tag, so a reader that appended as it went would leave a 5 behind.
    // "vector huge count" claims 2147483647 elements with no bytes after it, and FF FF FF FF is a
    // count or length of -1.
    const std::vector<Case> inputs = {
        {"empty", {}},
        {"double where others expected", {0x05, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"cut int32 payload", {0x02, 0x05, 0x00}},
        {"bare tag", {0x0C}},
        {"string length past end", {0x06, 0x02, 0x09, 0, 0, 0, 0x61}},
        {"string negative length", {0x06, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"string missing length tag", {0x06, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"vector missing count tag", {0x07, 0x05, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"vector count past end", {0x07, 0x02, 0x10, 0, 0, 0, 0x02, 0x05, 0, 0, 0}},
        {"vector huge count", {0x07, 0x02, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"vector negative count", {0x07, 0x02, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"vector bad element", {0x07, 0x02, 0x02, 0, 0, 0, 0x02, 0x05, 0, 0, 0, 0x00, 0x01, 0x00, 0x01}},
        {"set count past end", {0x0A, 0x02, 0x03, 0, 0, 0, 0x02, 0x05, 0, 0, 0}},
        {"map value missing", {0x09, 0x02, 0x01, 0, 0, 0, 0x02, 0x01, 0, 0, 0}},
        {"map count past end", {0x09, 0x02, 0x02, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0x02, 0x01, 0, 0, 0}},
    };
    for (const Case& c : inputs)
    {
        SCOPED_TRACE(c.name);
        // Takes target and original by value and builds a new stream on each call, so no reader
        // sees what an earlier one did. The unchanged checks run only after a failure; the
        // returned result lets the caller say which outcome it expects.
        auto expectUnchanged = [&](auto&& read, auto target, auto original) {
            CDataStream s = FromBytes(c.bytes);
            const bool ok = read(s, target);
            if (!ok)
            {
                EXPECT_EQ(s.Position(), 0u);
                EXPECT_EQ(target, original);
            }
            return ok;
        };
        // The cases are built to fail every reader, except where the right kind stands.
        const bool isDouble = c.bytes.size() == 9 && c.bytes[0] == 0x05;
        // The starting values differ from zero or empty, so a reader that resets its target before
        // failing is noticed.
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, int& v) { return s.ReadInt32(v); }, 42, 42));
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, bool& v) { return s.ReadBool(v); }, true, true));
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, std::uint64_t& v) { return s.ReadUInt64(v); }, std::uint64_t{3}, std::uint64_t{3}));
        // The only reader here that may succeed, and just for the row holding a complete double.
        EXPECT_EQ(expectUnchanged([](CDataStream& s, double& v) { return s.ReadDouble(v); }, 2.0, 2.0), isDouble);
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, std::string& v) { return s.ReadString(v); }, std::string("keep"), std::string("keep")));
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, std::vector<int>& v) { return s.Read(v); }, std::vector<int>{1}, std::vector<int>{1}));
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, std::set<int>& v) { return s.Read(v); }, std::set<int>{1}, std::set<int>{1}));
        EXPECT_FALSE(expectUnchanged([](CDataStream& s, std::map<int, int>& v) { return s.Read(v); }, std::map<int, int>{{1, 2}}, std::map<int, int>{{1, 2}}));
    }
}

// The >> operator gives no success result in this use, so a mismatch shows only through the
// untouched variable and position. That is what lets a caller try one kind after another at the
// same place.
TEST(CDataStreamReaders, WrongKindThenRightKindAtTheSamePosition)
{
    CDataStream s;
    s << 2.5;
    int i = 7;
    s >> i;
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s.Position(), 0u);
    double d = 0;
    EXPECT_TRUE(s.ReadDouble(d));
    EXPECT_EQ(d, 2.5);
}

// SetPosition accepts 1000 on a stream of 5 bytes. Remaining has to give 0 there, as an unsigned 5
// - 1000 would wrap to a huge count and let reads run off the buffer.
TEST(CDataStreamReaders, ReadingPastTheEndAfterSetPositionIsSafe)
{
    CDataStream s;
    s << 1;
    s.SetPosition(1000);
    int v = 0;
    EXPECT_FALSE(s.ReadInt32(v));
    EXPECT_EQ(s.Remaining(), 0u);
    EXPECT_THROW(s.ReadCustom(), std::runtime_error);
}

// The bytes are built by hand because WriteString stops at the first NUL, as the layout table
// shows. The reader goes by the stored length of 3 and keeps the NUL in the middle.
TEST(CDataStreamReaders, StringKeepsNulBytesOnRead)
{
    CDataStream s = FromBytes({0x06, 0x02, 0x03, 0, 0, 0, 0x61, 0x00, 0x62});
    std::string t;
    ASSERT_TRUE(s.ReadString(t));
    EXPECT_EQ(t, std::string("a\0b", 3));
}

// The inner stream is 5 + 9 + 7 = 21 bytes, and 5 of them are already read when it is nested. Each
// block must still carry all 21, and the stream that comes back starts at position 0.
TEST(CDataStreamCustom, NestedStreamsRoundTripWholeBufferWhateverThePosition)
{
    CDataStream inner;
    inner << 1 << 2.0;
    inner.WriteString("x");
    int first = 0;
    inner >> first; // the read position does not limit what is nested
    CDataStream outer;
    outer << 9 << inner << inner;
    int nine = 0;
    outer >> nine;
    // The second round checks that ReadCustom stops exactly at the end of the first block.
    for (int k = 0; k < 2; ++k)
    {
        CDataStream back = outer.ReadCustom();
        EXPECT_EQ(back.Size(), inner.Size());
        EXPECT_EQ(0, std::memcmp(back.Data(), inner.Data(), inner.Size()));
        EXPECT_EQ(back.Position(), 0u);
    }
    EXPECT_TRUE(outer.AtEnd());
}

// Only the 5 bytes of the int32 remain: no marker, length or copy is added.
TEST(CDataStreamCustom, WritingAStreamIntoItselfDoesNothing)
{
    CDataStream s;
    s << 1;
    s << s;
    EXPECT_EQ(s.Size(), 5u);
}

// Two texts tell the failures apart: one for a missing 0x0B char, the other for a length that is
// absent, of the wrong kind, negative or beyond the data. Marker and length may already have been
// read when the fault is found, so the position has to return to 0.
TEST(CDataStreamCustom, BrokenBlocksThrowTheirTextsAndKeepThePosition)
{
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* error;
    };
    // In "length past end" 5 bytes are promised and one follows. In "huge length" the value is
    // 2^63 - 1, where adding the current position would overflow a signed 64-bit sum.
    const std::vector<Case> cases = {
        {"empty stream", {}, kCustomMissingText},
        {"other char", {0x01, 0x0A, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}, kCustomMissingText},
        {"int where char expected", {0x02, 0x0B, 0, 0, 0}, kCustomMissingText},
        {"missing length", {0x01, 0x0B}, kCustomLengthText},
        {"length of wrong kind", {0x01, 0x0B, 0x02, 0, 0, 0, 0}, kCustomLengthText},
        {"negative length", {0x01, 0x0B, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kCustomLengthText},
        {"length past end", {0x01, 0x0B, 0x03, 0x05, 0, 0, 0, 0, 0, 0, 0, 0xAA}, kCustomLengthText},
        {"huge length", {0x01, 0x0B, 0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, kCustomLengthText},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CDataStream s = FromBytes(c.bytes);
        // A try block is used in place of EXPECT_THROW because the text of the exception is
        // compared too.
        try
        {
            s.ReadCustom();
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(s.Position(), 0u);
    }
}

TEST(CDataStreamBuffer, CapacityDoublesFromOne)
{
    CDataStream s;
    const char byte = 0;
    // Capacity after each one-byte write: the third byte doubles 2 to 4, the fourth still fits,
    // and the fifth doubles 4 to 8.
    const std::vector<std::size_t> expected = {1, 2, 4, 4, 8};
    for (std::size_t expect : expected)
    {
        s.WriteRaw(&byte, 1);
        EXPECT_EQ(s.Capacity(), expect);
    }
    // Writing zero bytes must leave the size as it is.
    s.WriteRaw(&byte, 0);
    EXPECT_EQ(s.Size(), 5u);
    s.WriteRaw("0123456789", 10); // 15 bytes: 8 doubles to 16
    EXPECT_EQ(s.Capacity(), 16u);
}

TEST(CDataStreamBuffer, WritePastTheLimitFailsBeforeTouchingTheBuffer)
{
    CDataStream s;
    s << 1;
    const char small[1] = {0};
    // The size check comes before any copy, so the oversized source is never read.
    EXPECT_THROW(s.WriteRaw(small, CDataStream::kMaxBytes), std::length_error);
    // The largest size_t checks the limit against wrap-around: added to the 5 bytes held, it would
    // come out as 4 and look small enough.
    EXPECT_THROW(s.WriteRaw(small, static_cast<std::size_t>(-1)), std::length_error);
    // After both refusals the stream still holds its int32 and can be read as before.
    EXPECT_EQ(s.Size(), 5u);
    int v = 0;
    EXPECT_TRUE(s.ReadInt32(v));
}
