// The enlargement task file's bytes against bytes built by hand, its refusals and its atomic write.
#include "CPreEnlargeTaskExport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <unistd.h>

namespace
{

// Tagged values spelled out byte by byte (little-endian), independent of the stream class.
std::string Int32(std::int32_t v)
{
    // Byte 0x02 tags a 32-bit integer, so each one takes 5 bytes: Int32(1) gives 02 01 00 00 00.
    std::string s(1, '\x02');
    // The cast to unsigned keeps the shift well defined for negative values, and taking the low
    // byte first gives the same output on a host of either byte order.
    for (int i = 0; i < 4; ++i)
        s += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}
std::string Double(double v)
{
    // The bit pattern is copied with memcpy because reading a double through an integer pointer is
    // undefined behaviour.
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    // Byte 0x05 tags a double, so each one takes 9 bytes: Double(1.0) gives 05, six zero bytes,
    // then F0 3F.
    std::string s(1, '\x05');
    for (int i = 0; i < 8; ++i)
        s += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}
// Every value gets its own tag and there is no count in front, so n values take 9 * n bytes.
std::string Doubles(std::initializer_list<double> values)
{
    std::string s;
    for (double v : values)
        s += Double(v);
    return s;
}
// The explicit length 6 is needed because the prefix holds zero bytes, which would end a plain C
// string early. 0x0A is the length of the ten-character text that follows, giving 16 bytes in all.
const std::string kVersionRecord = std::string("\x06\x02\x0A\x00\x00\x00", 6) + "RUD2D V1.1";

// The settings tail after the bounds, for the values of BaseTask.
std::string SettingsTail() { return Doubles({2.5, 0.75, 1e-6}) + Int32(100) + Double(1e-12) + Int32(1) + Int32(1); }

// Gives a task that builds without error and has no disks or segments; each test adds its own
// geometry. SettingsTail and the expected area of 100.0 repeat these values, so change them
// together.
CPreEnlargeTask BaseTask()
{
    CPreEnlargeTask task;
    task.PolygonArea = 100.0;
    task.DiskREnlarge = 2.5;
    task.TimeStep = 0.75;
    task.ConvergenceValue = 1e-6;
    task.ConvergenceMonitoringStep = 100;
    task.SolveError = 1e-12;
    task.SavePostFileType = 1;
    task.SpecialSetting = 1;
    return task;
}

// Goes through the iterators so that zero bytes inside the file are kept in the comparison.
std::string AsString(const CPreEnlargeTaskBytes& built) { return std::string(built.bytes.begin(), built.bytes.end()); }

TEST(EnlargeTaskBytes, FileMatchesHandBuiltBytes)
{
    // One disk, one horizontal segment (0, 0)-(2, 0): a 0, b -1, c 0, L 2.
    CPreEnlargeTask task = BaseTask();
    task.DiskNum = 1;
    task.Disk = {1.0, 0.5, 0.25};
    task.PolygonVertData = {0.0f, 0.0f, 2.0f, 0.0f};
    const CPreEnlargeTaskBytes built = BuildEnlargeTaskBytes(task);
    ASSERT_TRUE(built.error.empty()) << built.error;
    // The order is version, disk count, three doubles per disk, segment count, eight doubles per
    // segment, area, bounds as minimum x and y then maximum x and y, and the settings.
    const std::string expected = kVersionRecord + Int32(1) + Doubles({1.0, 0.5, 0.25}) + Int32(1) +
                                 Doubles({0.0, 0.0, 2.0, 0.0, 0.0, -1.0, 0.0, 2.0}) + Double(100.0) +
                                 Doubles({0.0, 0.0, 2.0, 0.0}) + SettingsTail();
    EXPECT_EQ(AsString(built), expected);
    // The fixed part is 122 bytes: 16 for the version, 5 + 5 for the two counts, 9 for the area,
    // 36 for the bounds and 51 for the settings. A disk adds 3 * 9 = 27 and a segment 8 * 9 = 72.
    EXPECT_EQ(built.bytes.size(), 122u + 27u + 72u);
    EXPECT_EQ(kVersionRecord.size(), 16u);

    // No segments at all: N = 0 and the empty bounds.
    CPreEnlargeTask empty = BaseTask();
    // With no segment to narrow them, the bounds stay inverted, the minimum at 1e30 and the
    // maximum at -1e30.
    EXPECT_EQ(AsString(BuildEnlargeTaskBytes(empty)), kVersionRecord + Int32(0) + Int32(0) + Double(100.0) +
                                                          Doubles({1e30, 1e30, -1e30, -1e30}) + SettingsTail());
}

TEST(EnlargeTaskBytes, SegmentChoiceFollowsTheFractureKind)
{
    // Four floats make one segment, x1 y1 x2 y2, so this closed square is four segments with each
    // corner stored twice.
    const std::vector<float> polygon{0, 0, 4, 0, 4, 0, 4, 4, 4, 4, 0, 4, 0, 4, 0, 0};
    const std::vector<float> lines{1, 1, 3, 3};
    const std::vector<float> strips{1, 1, 2, 1, 2, 1, 2, 2, 2, 2, 1, 2, 1, 2, 1, 1};
    struct Case
    {
        const char* name;
        int widthType;
        bool hasStrips;
        std::vector<float> fractures;
    };
    // Strips are expected only when the width type is 1 and strips exist; otherwise the plain
    // lines are written, so fractures are not lost when no strips were made.
    const Case cases[] = {
        {"plain lines", 0, true, lines}, // strips of an earlier run are ignored
        {"strips", 1, true, strips},
        {"strips wanted, none made", 1, false, lines},
    };
    for (const Case& c : cases)
    {
        CPreEnlargeTask task = BaseTask();
        task.PolygonVertData = polygon;
        task.FractureVertData = lines;
        if (c.hasStrips)
            task.FractureBondVertData = strips;
        task.FractureWidthType = c.widthType;
        const CPreEnlargeTaskBytes built = BuildEnlargeTaskBytes(task);
        ASSERT_TRUE(built.error.empty()) << c.name;
        // The square gives 16 floats: with the one line n is 20 / 4 = 5, with the four strip
        // segments 32 / 4 = 8.
        const int n = static_cast<int>((polygon.size() + c.fractures.size()) / 4);
        EXPECT_EQ(built.segmentCount, n) << c.name;
        EXPECT_EQ(built.bytes.size(), 122u + 72u * n) << c.name;
        // The records: the polygon's segments first, then the chosen fractures.
        std::vector<float> joined = polygon;
        joined.insert(joined.end(), c.fractures.begin(), c.fractures.end());
        std::string records;
        for (std::size_t i = 0; i < joined.size(); i += 4)
        {
            const double x1 = joined[i], y1 = joined[i + 1], x2 = joined[i + 2], y2 = joined[i + 3];
            const double l = std::hypot(x2 - x1, y2 - y1);
            // The line is a*x + b*y + c = 0 with a unit normal. For (4, 0)-(4, 4), L is 4, a is 1
            // and c is (4 * 0 - 4 * 4) / 4 = -4. There b comes out as negative zero, and since
            // bytes are compared its sign counts, so keep the form of these expressions.
            records += Doubles({x1, y1, x2, y2, (y2 - y1) / l, -(x2 - x1) / l, (x2 * y1 - y2 * x1) / l, l});
        }
        // Skips the 16-byte version and the 5-byte disk count, then compares the segment count
        // together with all its records.
        EXPECT_EQ(AsString(built).substr(16 + 5, 5 + records.size()), Int32(n) + records) << c.name;
    }
}

TEST(EnlargeTaskBytes, HostileRecordsAreRefused)
{
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer; each spoils one thing
        // in an otherwise valid task, so a refusal can be traced to it.
        void (*change)(CPreEnlargeTask&);
    };
    const Case cases[] = {
        {"count above the list", [](CPreEnlargeTask& t) { t.DiskNum = 2; }},
        {"count below the list", [](CPreEnlargeTask& t) { t.Disk.push_back(1.0); }},
        {"negative count", [](CPreEnlargeTask& t) { t.DiskNum = -1; }},
        {"huge count", [](CPreEnlargeTask& t) { t.DiskNum = std::numeric_limits<int>::max(); }},
        {"NaN radius", [](CPreEnlargeTask& t) { t.Disk[2] = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite x", [](CPreEnlargeTask& t) { t.Disk[0] = std::numeric_limits<double>::infinity(); }},
        {"NaN segment", [](CPreEnlargeTask& t) { t.PolygonVertData[1] = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite fracture",
         [](CPreEnlargeTask& t) {
             t.FractureVertData = {0, 0, std::numeric_limits<float>::infinity(), 1};
         }},
        {"NaN area", [](CPreEnlargeTask& t) { t.PolygonArea = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite factor", [](CPreEnlargeTask& t) { t.DiskREnlarge = std::numeric_limits<double>::infinity(); }},
        {"NaN time step", [](CPreEnlargeTask& t) { t.TimeStep = std::numeric_limits<double>::quiet_NaN(); }},
        {"NaN convergence", [](CPreEnlargeTask& t) { t.ConvergenceValue = std::numeric_limits<double>::quiet_NaN(); }},
        {"infinite error", [](CPreEnlargeTask& t) { t.SolveError = -std::numeric_limits<double>::infinity(); }},
    };
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("vorex_rud2_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "kept.RUD2";
    {
        // The temporary stream closes at the end of the statement, so the content is on file
        // before the first write is tried.
        std::ofstream(path, std::ios::binary) << "old";
    }
    for (const Case& c : cases)
    {
        CPreEnlargeTask task = BaseTask();
        task.DiskNum = 1;
        task.Disk = {1.0, 1.0, 0.5};
        task.PolygonVertData = {0, 0, 2, 0};
        // Runs after the valid disk and segment are set, since several changes index into those
        // lists.
        c.change(task);
        const CPreEnlargeTaskBytes built = BuildEnlargeTaskBytes(task);
        EXPECT_FALSE(built.error.empty()) << c.name;
        EXPECT_TRUE(built.bytes.empty()) << c.name;
        CPreEnlargeTaskBytes written;
        std::string error;
        EXPECT_FALSE(WriteEnlargeTaskFile(path, task, written, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        std::ifstream in(path, std::ios::binary);
        // A refused task must leave the earlier file untouched, so the same file serves all cases.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old") << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(EnlargeTaskBytes, SegmentsTooShortForALineAreLeftOut)
{
    struct Case
    {
        const char* name;
        std::vector<float> segments;
        int written;
        int dropped;
    };
    // A segment of zero length would divide by L = 0 and is counted as dropped, while one 0.001
    // long is still written. Two floats left over at the end are neither written nor counted.
    const Case cases[] = {
        {"a point among segments", {0, 0, 10, 0, 5, 5, 5, 5}, 1, 1},
        {"only points", {1, 1, 1, 1, 2, 2, 2, 2}, 0, 2},
        {"short but usable", {0, 0, 10, 0, 5, 5, 5, 5.001f}, 2, 0},
        {"trailing partial segment", {0, 0, 10, 0, 3, 3}, 1, 0},
    };
    for (const Case& c : cases)
    {
        CPreEnlargeTask task = BaseTask();
        task.PolygonVertData = c.segments;
        const CPreEnlargeTaskBytes built = BuildEnlargeTaskBytes(task);
        ASSERT_TRUE(built.error.empty()) << c.name;
        EXPECT_EQ(built.segmentCount, c.written) << c.name;
        EXPECT_EQ(built.droppedSegments, c.dropped) << c.name;
        EXPECT_EQ(built.bytes.size(), 122u + 72u * c.written) << c.name;
        const std::string bytes = AsString(built);
        EXPECT_EQ(bytes.substr(21, 5), Int32(c.written)) << c.name;
        // Every written double is finite.
        for (std::size_t at = 26; at + 9 <= 26 + 72u * c.written; at += 9)
        {
            double v;
            std::memcpy(&v, bytes.data() + at + 1, 8);
            EXPECT_TRUE(std::isfinite(v)) << c.name;
        }
    }
}

TEST(EnlargeTaskBytes, WriteReplacesTheFileWhole)
{
    const auto folder = std::filesystem::temp_directory_path() / ("vorex_rud2w_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "task.RUD2";
    {
        // The old content is far longer than the 122 bytes of a task without geometry, so any
        // leftover tail would show up in the comparison.
        std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
    }
    CPreEnlargeTask task = BaseTask();
    CPreEnlargeTaskBytes result;
    std::string error;
    ASSERT_TRUE(WriteEnlargeTaskFile(path, task, result, error)) << error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), AsString(result));
    // The parent folder does not exist, so the write has to fail and report an error instead of
    // creating it.
    EXPECT_FALSE(WriteEnlargeTaskFile(folder / "missing" / "task.RUD2", task, result, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
