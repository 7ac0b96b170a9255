// The bounded cursor: values, counts, indexes and blocks, the sticky failure with its kind and
// position, and the field-table visitors reading back what the writer wrote.
#include "CStreamCursor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// Records and their read-back copies are compared with the defaulted operator==, which includes
// Extra and compares doubles exactly, so a value that lost a bit on the way would fail the test.
struct CPoint
{
    int Id = 0;
    double X = 0, Y = 0;
    bool Fixed = false;
    std::vector<double> Extra;
    bool operator==(const CPoint&) const = default;
};

// One field table serves both directions: V is the writer or the cursor, and R becomes const when
// a const record is written. It stands in CPoint's own namespace so that the stream templates,
// included above, find it by argument-dependent lookup.
template <class V, class R> void VisitFields(V& v, R& p)
{
    // The comma operator runs these calls from left to right, and that order is the layout of the
    // record. Moving a field moves it for writing and reading alike, so the round trip would still
    // pass while bytes stored earlier would no longer match.
    v.Int(p.Id), v.Double(p.X), v.Double(p.Y), v.Bool(p.Fixed), v.Extra(p.Extra);
}
// The least a record can take: Id, Fixed and the count of Extra as three INT32 values, plus X and
// Y. An empty Extra adds nothing more, so this is a lower bound that lets the cursor test a record
// count against the bytes left.
constexpr std::size_t kPointBytes = 3 * CStreamCursor::kInt32Bytes + 2 * CStreamCursor::kDoubleBytes;

// Rewinds after writing, so that a cursor starts at the first value and the expected byte
// positions count from 0.
CDataStream Written(const std::function<void(CDataStream&)>& write)
{
    CDataStream s;
    write(s);
    s.SetPosition(0);
    return s;
}

TEST(StreamCursor, FieldTablesReadWhatTheWriterWrote)
{
    // One point has an empty Extra and sits exactly at the minimum size; the other carries two
    // values and is longer.
    const std::vector<CPoint> points{{1, 0.5, -2.0, true, {}}, {7, 1e300, 3.0, false, {1.0, 2.0}}};
    CDataStream s;
    CStreamRecordWriter writer(s);
    writer.Records(points);
    writer.String("尾");
    CStreamCursor in(s);
    std::vector<CPoint> read;
    in.Records(read, kPointBytes);
    std::string tail;
    in.String(tail);
    // Shows that the records and the string used up all bytes; a field skipped by the reader would
    // leave some over.
    in.ExpectEnd();
    EXPECT_TRUE(in.Ok()) << in.Message();
    EXPECT_EQ(read, points);
    EXPECT_EQ(tail, "尾");
}

// Each case writes bytes and reads them; the first failure is kept with its kind and start.
TEST(StreamCursor, FailuresKeepKindPositionAndValue)
{
    using F = CStreamCursor::EFailure;
    struct Case
    {
        const char* what;
        std::function<void(CDataStream&)> write;
        std::function<void(CStreamCursor&)> read;
        F failure;
        // Where the failing value starts, not where reading stopped. An INT32 takes 5 bytes, its
        // type byte included, so a failure at the second value is at 5.
        std::uint64_t position;
        // The count or index that was refused, or the number of records expected; 0 for kinds that
        // carry no number.
        std::int64_t value;
    };
    // Limits are exclusive: Index(4) accepts 0 to 3 and refuses 4. Counts are weighed against the
    // bytes after them: a count of 3 doubles with only two written fails at once, before any
    // element is read. Expect(2, 9) does the same for a count known beforehand, as two records of
    // 9 bytes need 18 and one double gives 9.
    const std::vector<Case> cases = {
        {"a double where an int stands", [](auto& s) { s.WriteInt32(1), s.WriteDouble(2); },
         [](auto& c) { c.Int32("a"), c.Int32("b"); }, F::MissingValue, 5, 0},
        {"nothing left", [](auto& s) { s.WriteInt32(1); }, [](auto& c) { c.Int32(), c.Double("x"); }, F::MissingValue,
         5, 0},
        {"negative count", [](auto& s) { s.WriteInt32(-1); }, [](auto& c) { c.Count(1, "n"); }, F::NegativeCount, 0,
         -1},
        {"count beyond the bytes", [](auto& s) { s.WriteInt32(3), s.WriteDouble(1), s.WriteDouble(2); },
         [](auto& c) { c.Count(CStreamCursor::kDoubleBytes, "n"); }, F::CountBeyondData, 0, 3},
        {"huge count", [](auto& s) { s.WriteInt32(2147483647); }, [](auto& c) { c.Count(1); }, F::CountBeyondData, 0,
         2147483647},
        {"index out of range", [](auto& s) { s.WriteInt32(0), s.WriteInt32(4); },
         [](auto& c) { c.Index(4), c.Index(4, "i"); }, F::IndexOutOfRange, 5, 4},
        {"negative index", [](auto& s) { s.WriteInt32(-1); }, [](auto& c) { c.Index(4); }, F::IndexOutOfRange, 0, -1},
        {"records counted elsewhere", [](auto& s) { s.WriteDouble(1); }, [](auto& c) { c.Expect(2, 9); }, F::Incomplete,
         0, 2},
        {"trailing bytes", [](auto& s) { s.WriteInt32(1), s.WriteBool(true); },
         [](auto& c) { c.Int32(), c.ExpectEnd(); }, F::TrailingData, 5, 0},
        {"extra values beyond the bytes", [](auto& s) { s.WriteInt32(2), s.WriteDouble(1); },
         [](auto& c) {
             // The count 2 is read from the stream, but one double follows it; the failure points
             // at the count, not at the missing second value.
             std::vector<double> v;
             c.Extra(v);
         },
         F::CountBeyondData, 0, 2},
        {"not a block", [](auto& s) { s.WriteChar(12); }, [](auto& c) { c.Custom("block"); }, F::Refused, 0, 0},
        {"a reader's own check", [](auto& s) { s.WriteInt32(9); }, [](auto& c) { c.Int32(), c.Fail("kind", "未知"); },
         F::Refused, 5, 0},
    };
    for (const Case& c : cases)
    {
        CDataStream s = Written(c.write);
        CStreamCursor cursor(s);
        c.read(cursor);
        EXPECT_EQ(cursor.Failure(), c.failure) << c.what;
        EXPECT_EQ(cursor.FailurePosition(), c.position) << c.what;
        EXPECT_EQ(cursor.FailureValue(), c.value) << c.what;
        EXPECT_FALSE(cursor.Message().empty()) << c.what;
    }
}

// The first read asks for an INT32 where a DOUBLE stands. Each later call must then return a zero
// or false and leave its target alone, so a reader can run to its end and check Ok() once.
TEST(StreamCursor, FailureIsStickyAndNeitherMovesNorAllocates)
{
    CDataStream s = Written([](CDataStream& w) { w.WriteDouble(1.5), w.WriteInt32(3), w.WriteInt32(4); });
    CStreamCursor c(s);
    EXPECT_EQ(c.Int32("first"), 0);
    EXPECT_EQ(c.Message(), "first：数据缺失或类型不符（字节位置 0）");
    // The double is there, but the cursor has failed: nothing more is read.
    EXPECT_EQ(c.Double(), 0.0);
    // A count of 0 after a failure keeps a loop over it from running.
    EXPECT_EQ(c.Count(1), 0);
    std::vector<int> target{5};
    EXPECT_FALSE(c.Take(target));
    EXPECT_EQ(target, std::vector<int>{5});
    EXPECT_EQ(c.Position(), 0u);
    // A later Fail does not replace the first reason, which is the one nearest to the real damage.
    c.Fail("later", "another reason");
    EXPECT_EQ(c.FailureField(), "first");
}

// The user reads which list, which record and which value failed, why, and at which byte.
TEST(StreamCursor, MessagesNameTheRecordTheReasonAndTheByte)
{
    struct Case
    {
        const char* what;
        std::function<void(CDataStream&)> write;
        std::function<void(CStreamCursor&)> read;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"count beyond the data", [](auto& s) { s.WriteInt32(7); }, [](auto& c) { c.Count(5, "颗粒"); },
         "颗粒：数量 7 超出文件剩余数据（字节位置 0）"},
        {"negative count in a record",
         [](auto& s) { s.WriteInt32(1), s.WriteInt32(-2); },
         [](auto& c) {
             c.Int32();
             // Record numbers are given from 0 and shown from 1, so 4 reads as the fifth in the
             // message.
             c.SetRecord("颗粒", 4);
             c.Count(5, "粘结");
         },
         "颗粒 第 5 条，粘结：数量 -2 为负数（字节位置 5）"},
        {"index out of range", [](auto& s) { s.WriteInt32(9); }, [](auto& c) { c.Index(3, "分组成员"); },
         "分组成员：序号 9 超出范围（字节位置 0）"},
        {"missing value without a name", [](auto& s) { s.WriteDouble(1); }, [](auto& c) { c.Int32(); },
         "数据缺失或类型不符（字节位置 0）"},
        {"broken nested block", [](auto& s) { s.WriteChar(11), s.WriteInt64(99); },
         [](auto& c) { c.Custom("嵌套数据块"); }, std::string("嵌套数据块：") + kCustomLengthText + "（字节位置 0）"},
        {"a reader's reason, record cleared", [](auto& s) { s.WriteInt32(1); },
         [](auto& c) {
             c.SetRecord("分组", 0);
             // Without this the message would still begin with the list and record set above.
             c.ClearRecord();
             c.Int32();
             c.Fail("边界条件", "边界条件数据损坏");
         },
         "边界条件：边界条件数据损坏（字节位置 5）"},
    };
    for (const Case& c : cases)
    {
        CDataStream s = Written(c.write);
        CStreamCursor cursor(s);
        c.read(cursor);
        EXPECT_EQ(cursor.Message(), c.message) << c.what;
    }
}

TEST(StreamCursor, OptionalValuesKeepTheirDefault)
{
    CDataStream s = Written([](CDataStream& w) { w.WriteInt32(2), w.WriteDouble(0.25); });
    CStreamCursor c(s);
    double a = -1.0, b = -1.0;
    int n = 0;
    c.Optional(a); // an INT32 stands here: a keeps its default
    // The refused Optional left the position where it was, so this call finds the same INT32 and
    // takes it.
    c.Optional(n);
    c.Optional(b);
    EXPECT_TRUE(c.Ok());
    EXPECT_EQ(a, -1.0);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(b, 0.25);
    EXPECT_TRUE(c.AtEnd());
}

TEST(StreamCursor, ContainersAndBlocks)
{
    CDataStream nested;
    nested.WriteInt32(42);
    CDataStream s = Written([&](CDataStream& w) {
        w << std::set<std::string>{"a", "b"};
        w << nested;
    });
    CStreamCursor c(s);
    std::set<std::string> names;
    EXPECT_TRUE(c.Take(names, "names"));
    CDataStream block = c.Custom("block");
    c.ExpectEnd();
    // Stops here on failure, since the nested block below would not hold what was written.
    ASSERT_TRUE(c.Ok()) << c.Message();
    EXPECT_EQ(names, (std::set<std::string>{"a", "b"}));
    // The block is a stream of its own, read by a second cursor with its own position and failure
    // state.
    CStreamCursor inner(block);
    EXPECT_EQ(inner.Int32(), 42);
    inner.ExpectEnd();
    EXPECT_TRUE(inner.Ok());
}

} // namespace
