// ".RUD2" reading: accepted versions, damaged and hostile files, defaults of missing settings.
#include "CDataStream.h"
#include "CSmoothDiskDDA.h"
#include "SmoothTaskBytes.h"
#include "SmoothTaskReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace SmoothDiskDDASolver
{
namespace
{
using SmoothTestSupport::CTaskSpec;
using SmoothTestSupport::EncodeTask;

// Encodes task specs to bytes, some of them damaged or cut short, and checks what the solver's
// parser makes of them. Most tests start from the valid spec of Good, change a few values and
// compare the returned text, which is "Success" or an error message. Where the stored task
// matters, the test keeps the solver and reads the task back through it. The last test takes the
// same format through real files on disk.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The caller supplies the solver so that it can inspect the stored task afterwards or load a
// second file into the same object.
std::string Parse(const std::vector<char>& bytes, CSmoothDiskDDA& solver)
{
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    return solver.ParseTaskFile(stream);
}

std::string Parse(const CTaskSpec& spec)
{
    CSmoothDiskDDA solver;
    return Parse(EncodeTask(spec).Bytes, solver);
}

// Nine disks, four walls and a factor of 1.3. A call builds a new spec, so a test may damage its
// copy, and a repeated call serves as the undamaged reference.
CTaskSpec Good() { return SmoothTestSupport::BoxTask(9, 1.3, 7); }

TEST(SmoothTaskReader, VersionTextAfterTheLastVMustBeOneOne)
{
    struct Case
    {
        std::string version;
        bool accepted;
    };
    // The text after the last capital V is compared as text. "other program V2 V1.1" leaves "1.1",
    // and "1.1" without a V is taken whole. "1.10" is refused although it equals 1.1 as a number.
    // A lower-case v does not separate, so "RUD2D v1.1" fails as a whole.
    const Case cases[] = {{"RUD2D V1.1", true},  {"other program V2 V1.1", true}, {"1.1", true},
                          {"RUD2D V1.2", false}, {"RUD2D V1.10", false},          {"", false},
                          {"RUD2D v1.1", false}};
    for (const Case& c : cases)
    {
        CTaskSpec spec = Good();
        spec.Version = c.version;
        const std::string result = Parse(spec);
        if (c.accepted)
            EXPECT_EQ(result, "Success") << c.version;
        else
            EXPECT_EQ(result, "文件读取失败：版本号不一致。") << c.version;
    }
}

TEST(SmoothTaskReader, TheWholeTaskIsRead)
{
    CTaskSpec spec = Good();
    // These settings differ from the reader's defaults, for example 2e-3 against 1e-4 and 7
    // against 100, so a setting that was skipped would show up below.
    spec.TimeStep = 2e-3;
    spec.Convergence = 3e-6;
    spec.ConvergenceCount = 7;
    spec.SolveError = 1e-9;
    spec.PostOutput = 2;
    spec.Special = 0;
    CSmoothDiskDDA solver;
    ASSERT_EQ(Parse(EncodeTask(spec).Bytes, solver), "Success");
    const CSmoothTask& t = solver.Task();
    ASSERT_EQ(t.DiskCount(), 9);
    EXPECT_EQ(t.DiskX[4], spec.Disks[4].x);
    EXPECT_EQ(t.DiskR[8], spec.Disks[8].r);
    ASSERT_EQ(t.Lines.size(), 4u);
    EXPECT_EQ(t.Lines[1].x1, spec.Lines[1].x1);
    EXPECT_DOUBLE_EQ(t.Lines[1].a, 1.0);
    EXPECT_EQ(t.Area, spec.Area);
    EXPECT_EQ(t.XMax, spec.XMax);
    EXPECT_EQ(t.EnlargementFactor, 1.3);
    EXPECT_EQ(t.TimeStep, 2e-3);
    EXPECT_EQ(t.ConvergenceValue, 3e-6);
    EXPECT_EQ(t.ConvergenceCount, 7);
    EXPECT_EQ(t.SolveError, 1e-9);
    EXPECT_EQ(t.PostOutputSelection, 2);
    EXPECT_EQ(t.SpecialSetting, 0);
}

TEST(SmoothTaskReader, CutFilesFailOrKeepTheDefaultsOfTheTrailingSettings)
{
    CTaskSpec spec = Good();
    spec.TimeStep = 2e-3;
    spec.ConvergenceCount = 7;
    spec.Special = 0;
    const SmoothTestSupport::CTaskBytes full = EncodeTask(spec);
    // FieldStarts has one entry more than there are fields, hence the subtraction.
    const std::size_t fields = full.FieldStarts.size() - 1;
    // Fields: version, count, 27 disk values, count, 32 line values, then 12 settings.
    const std::size_t firstSetting = 1 + 1 + 27 + 1 + 32;
    // Nine disks of three values and four lines of eight give 62 fields ahead of the settings, 74
    // in all. If the format gains a field, this stops the test before the cut positions below lose
    // their meaning.
    ASSERT_EQ(fields, firstSetting + 12);
    for (std::size_t f = 0; f < fields; ++f)
        for (std::size_t extra : {std::size_t{0}, std::size_t{3}})
        {
            const std::size_t cut = full.FieldStarts[f] + extra;
            std::vector<char> bytes(full.Bytes.begin(), full.Bytes.begin() + static_cast<std::ptrdiff_t>(cut));
            CSmoothDiskDDA solver;
            const std::string result = Parse(bytes, solver);
            // Both messages are allowed because a cut in the version text is reported as a wrong
            // version, while later cuts are reported as incomplete data.
            if (f < firstSetting)
                EXPECT_TRUE(result == "文件读取失败：数据不完整。" || result == "文件读取失败：版本号不一致。")
                    << "cut at field " << f << " +" << extra << ": " << result;
            else if (f < firstSetting + 6) // area, extent or factor missing: refused values
                EXPECT_NE(result, "Success") << "cut at field " << f;
            else
                EXPECT_EQ(result, "Success") << "cut at field " << f << " +" << extra;
        }
    // Missing trailing settings keep their defaults.
    CSmoothDiskDDA solver;
    // The file ends exactly where the time step would begin, after area, extent and factor. The
    // spec holds 2e-3, 7 and 0 for three of the lost settings, so the values checked below can
    // come from the defaults alone.
    std::vector<char> bytes(full.Bytes.begin(),
                            full.Bytes.begin() + static_cast<std::ptrdiff_t>(full.FieldStarts[firstSetting + 6]));
    ASSERT_EQ(Parse(bytes, solver), "Success");
    EXPECT_EQ(solver.Task().TimeStep, 1e-4);
    EXPECT_EQ(solver.Task().ConvergenceCount, 100);
    EXPECT_EQ(solver.Task().SpecialSetting, 1);
    EXPECT_EQ(solver.Task().SolveError, 1e-12);
}

TEST(SmoothTaskReader, BadCountsAndRefusedValuesGiveAnErrorNamingTheProblem)
{
    struct Case
    {
        const char* name;
        std::function<void(CTaskSpec&)> damage;
        const char* expected; // a part of the error text
    };
    // Messages count disks and lines from 1, so Disks[3] is reported as the fourth. The count
    // overrides change the stored count but not the data behind it. With one disk too many, the
    // reader takes the bytes that follow as a tenth disk; which check then fails depends on those
    // bytes, so just the common prefix is expected.
    const Case cases[] = {
        {"negative disk count", [](CTaskSpec& s) { s.DiskCountOverride = -1; }, "圆盘数量为负数"},
        {"huge disk count", [](CTaskSpec& s) { s.DiskCountOverride = 2147483647; }, "数据不完整"},
        {"one disk too many", [](CTaskSpec& s) { s.DiskCountOverride = 10; }, "文件读取失败"},
        {"negative line count", [](CTaskSpec& s) { s.LineCountOverride = -5; }, "固定线数量为负数"},
        {"huge line count", [](CTaskSpec& s) { s.LineCountOverride = 2000000000; }, "数据不完整"},
        {"one line too many", [](CTaskSpec& s) { s.LineCountOverride = 5; }, "文件读取失败"},
        {"NaN centre", [](CTaskSpec& s) { s.Disks[3].x = kNaN; }, "第4个圆盘的数值无效"},
        {"infinite radius", [](CTaskSpec& s) { s.Disks[0].r = kInf; }, "第1个圆盘的数值无效"},
        {"zero radius", [](CTaskSpec& s) { s.Disks[2].r = 0.0; }, "第3个圆盘的半径不大于0"},
        {"negative radius", [](CTaskSpec& s) { s.Disks[2].r = -1e-3; }, "第3个圆盘的半径不大于0"},
        {"zero-length line",
         [](CTaskSpec& s) {
             // Both end points are (1, 1), so the line has no length and no direction to take a
             // normal from.
             s.Lines[1] = {1, 1, 1, 1};
         },
         "第2条固定线"},
        {"infinite line", [](CTaskSpec& s) { s.Lines[0].x2 = kInf; }, "第1条固定线的数值无效"},
        {"zero area", [](CTaskSpec& s) { s.Area = 0.0; }, "区域面积不大于0"},
        {"negative area", [](CTaskSpec& s) { s.Area = -1.0; }, "区域面积不大于0"},
        {"NaN area", [](CTaskSpec& s) { s.Area = kNaN; }, "有限数值"},
        {"zero factor", [](CTaskSpec& s) { s.Factor = 0.0; }, "放大系数不大于0"},
        {"negative factor", [](CTaskSpec& s) { s.Factor = -2.0; }, "放大系数不大于0"},
        {"zero time step", [](CTaskSpec& s) { s.TimeStep = 0.0; }, "时间步长不大于0"},
        {"negative time step", [](CTaskSpec& s) { s.TimeStep = -1e-3; }, "时间步长不大于0"},
        {"infinite threshold", [](CTaskSpec& s) { s.Convergence = kInf; }, "有限数值"},
        {"NaN solve error", [](CTaskSpec& s) { s.SolveError = kNaN; }, "有限数值"},
        {"centre outside", [](CTaskSpec& s) { s.Disks[5].x = s.XMax + 1e-3; }, "第6个圆盘的圆心在区域范围之外"},
        {"extent of a task without lines",
         [](CTaskSpec& s) {
             // The extent is inverted, with the minimum at 1e30 and the maximum at −1e30, so no
             // centre can lie inside it.
             s.Lines.clear();
             s.XMin = s.YMin = 1e30;
             s.XMax = s.YMax = -1e30;
         },
         "圆心在区域范围之外"},
        {"tiny disk in a huge extent",
         [](CTaskSpec& s) {
             // Extent and area are still finite and positive, so they pass the value checks; the
             // refusal comes from the number of cells that such small disks would need.
             s.XMax = s.YMax = 1e200;
             s.Area = 1e300;
         },
         "接触网格过大"},
    };
    for (const Case& c : cases)
    {
        CTaskSpec spec = Good();
        c.damage(spec);
        const std::string result = Parse(spec);
        EXPECT_NE(result.find(c.expected), std::string::npos) << c.name << ": " << result;
    }
}

TEST(SmoothTaskReader, AFailedLoadKeepsTheLoadedTask)
{
    CSmoothDiskDDA solver;
    ASSERT_EQ(Parse(EncodeTask(Good()).Bytes, solver), "Success");
    CTaskSpec bad = Good();
    // The bad spec differs in both disk count (8) and first radius (−1), so a load that overwrote
    // part of the stored task before failing would be caught by the checks below.
    bad.Disks.pop_back();
    bad.Disks[0].r = -1.0;
    EXPECT_NE(Parse(EncodeTask(bad).Bytes, solver), "Success");
    EXPECT_EQ(solver.Task().DiskCount(), 9);
    EXPECT_EQ(solver.Task().DiskR[0], Good().Disks[0].r);
    EXPECT_EQ(solver.GetCalculationState(), 0);
}

TEST(SmoothTaskReader, ATaskWithoutDisksBuildsNoGrid)
{
    CTaskSpec spec = Good();
    spec.Disks.clear();
    CSmoothDiskDDA solver;
    // An empty disk list is a valid task. Code that uses the grid or the schedule must therefore
    // cope with zero cells and an Rmin of 0.
    ASSERT_EQ(Parse(EncodeTask(spec).Bytes, solver), "Success");
    EXPECT_EQ(solver.Grid().Cells, 0);
    EXPECT_EQ(solver.Schedule().Rmin, 0.0);
}

TEST(SmoothTaskReader, MissingAndUnreadableFiles)
{
    CSmoothDiskDDA solver;
    EXPECT_EQ(solver.LoadTaskFile("/nonexistent/dir/任务.RUD2"), "无法打开文件：/nonexistent/dir/任务.RUD2");
    const std::string empty = SmoothTestSupport::WriteTempFile("empty.RUD2", {});
    // An empty file opens normally and fails at the version, the first field read, so it gives the
    // version message and not the one for incomplete data.
    EXPECT_EQ(solver.LoadTaskFile(empty), "文件读取失败：版本号不一致。");
    const std::string good = SmoothTestSupport::WriteTempFile("good.RUD2", EncodeTask(Good()).Bytes);
    // The same solver has refused two files by now; a failed load must not prevent a later good
    // one.
    EXPECT_EQ(solver.LoadTaskFile(good), "Success");
}

} // namespace
} // namespace SmoothDiskDDASolver
