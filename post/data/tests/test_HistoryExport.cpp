// Whole-run exports: every history equals its current-frame twin frame by frame, the disk
// history layouts, the table and strain histories, damaged frames, failed writes and guards.
#include "DiskFileWriters.h"
#include "SelectionFixture.h"
#include "HistoryExportFixture.h"

#include <QBuffer>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace
{

// For each index the history file must equal the current-frame exports of the successive frames
// joined together, and the export must leave the shown frame as it was.
TEST_F(HistoryExport, EveryHistoryEqualsItsCurrentFrameTwinFrameByFrame)
{
    OpenRun();
    struct Case
    {
        const char* name;
        int first, last;
        // Both members share one signature, so the loop can call either with the same index and
        // path.
        bool (CModelData::*history)(int, const std::string&);
        bool (CModelData::*twin)(int, const std::string&);
        // Handed to TwinOverFrames as its second argument: false for bolts and disks, true for the
        // other exports.
        bool addLineEnd;
    };
    // The disk indices begin at 6 because 0 to 5 are the file layouts, which DiskLayoutsOverTheRun
    // and the DiskF2 test cover.
    const Case cases[] = {
        {"bolts", 0, 7, &CModelData::ExportSelectedBoltHistoryData, &CModelData::ExportSelectedBoltCurrentData, false},
        {"disks", 6, 41, &CModelData::ExportSelectedDiskHistoryData, &CModelData::ExportSelectedDiskCurrentData, false},
        {"other", 0, 5, &CModelData::ExportOtherHistoryData, &CModelData::ExportOtherCurrentData, true},
        {"cutting", 0, 4, &CModelData::ExportCuttingLineHistoryForceData,
         &CModelData::ExportCuttingLineCurrentForceData, true},
        {"fixed", 0, 7, &CModelData::ExportFixedLineHistoryForceData, &CModelData::ExportFixedLineCurrentForceData,
         true},
        {"movable", 0, 7, &CModelData::ExportMovableLineHistoryForceData,
         &CModelData::ExportMovableLineCurrentForceData, true},
    };
    int nonZeroParts = 0;
    for (const Case& c : cases)
        for (int index = c.first; index <= c.last; ++index)
        {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(index));
            const std::string path = Target("history.txt");
            ASSERT_TRUE((model.*c.history)(index, path)) << LastMessage();
            ExpectShownFrameKept();
            const std::string history = Bytes(path);
            const std::string expected =
                TwinOverFrames([&](const std::string& p) { return (model.*c.twin)(index, p); }, c.addLineEnd);
            EXPECT_EQ(history, expected);
            // Each frame must add the same number of lines, so the total divides evenly by the
            // number of frames.
            EXPECT_EQ(Lines(history).size() % kFrames, 0u);
            // Two files of zeros would also be equal. Counting the files with a nonzero digit
            // shows that the comparison has substance: more than 40 of the 71 combinations must
            // have one.
            nonZeroParts += history.find_first_of("123456789") != std::string::npos ? 1 : 0;
            EXPECT_TRUE(prompt.Messages().empty()) << LastMessage();
        }
    EXPECT_GT(nonZeroParts, 40) << "the cases write measured values, not only zeros";
}

TEST_F(HistoryExport, ThreeSelectedBoltsOverTenFramesGiveThirtyLinesFrameZeroFirst)
{
    OpenRun(3, 10);
    // Bolt 0 is listed twice on purpose. Lines are written per list entry and not per distinct
    // bolt, so ten frames give 3 * 10 = 30.
    model.Selection().SelectedBolts = {0, 1, 0}; // three entries of the list
    const std::string path = Target("bolts.txt");
    ASSERT_TRUE(model.ExportSelectedBoltHistoryData(0, path));
    const std::vector<std::string> lines = Lines(Bytes(path));
    ASSERT_EQ(lines.size(), 30u);
    // Frame k has forces 1000 k + segment: frame 0's bolts first.
    EXPECT_EQ(lines[0], FormatFixed(model.Header().Bolts[0].AxialForce - 1000.0 * kShown, 15));
    // The header holds the bolts of the shown frame, and forces grow by 1000 per frame, so frame 9
    // lies 1000 * (9 - kShown) above them. The last line belongs to the third list entry, which is
    // bolt 0 again.
    EXPECT_EQ(lines[29], FormatFixed(model.Header().Bolts[0].AxialForce + 1000.0 * (9 - kShown), 15));
}

TEST_F(HistoryExport, DiskLayoutsOverTheRun)
{
    OpenRun(3);
    // Builds the expected body by loading each frame in turn and appending what part gives for it.
    // It moves the model away from the shown frame and must load that one again at the end, since
    // the next case checks that its export kept it.
    const auto frames = [&](const std::function<std::string()>& part) {
        std::string all;
        for (qint64 f = 0; f < kFrames; ++f)
        {
            EXPECT_TRUE(model.LoadFrame(f));
            all += part();
        }
        EXPECT_TRUE(model.LoadFrame(shown));
        return all;
    };
    struct Case
    {
        int index;
        std::string head;
        // Evaluated after each LoadFrame and reads the model at that moment, so the same function
        // gives different text for each frame.
        std::function<std::string()> part;
    };
    // The heads are written once per file and are empty for the two binary layouts. The parts must
    // therefore hold disk data only.
    const Case cases[] = {
        {0, "#圆盘数据文件格式：(x,y),r，其中x、y代表圆心坐标，r代表圆盘半径\n",
         [&] {
             std::string s;
             for (int i : model.Selection().SelectedDisks)
                 s += "(" + FormatFixed(model.Header().Disks[i].X, 15) + "," +
                      FormatFixed(model.Header().Disks[i].Y, 15) + ")," +
                      FormatFixed(model.Header().Disks[i].Radius, 15) + "\n";
             return s;
         }},
        {1, "", [&] { return InMemory([&](QIODevice& d) { return WriteDisk2Stream(d, model.Values()); }); }},
        {2, "#球颗粒数据文件格式：(x,y,z),r，其中x、y、z代表球心坐标，r代表圆盘半径\n",
         [&] {
             // The sphere layout differs from index 0 by a constant third coordinate, written as a
             // bare 0 without decimals.
             std::string s;
             for (int i : model.Selection().SelectedDisks)
                 s += "(" + FormatFixed(model.Header().Disks[i].X, 15) + "," +
                      FormatFixed(model.Header().Disks[i].Y, 15) + ",0)," +
                      FormatFixed(model.Header().Disks[i].Radius, 15) + "\n";
             return s;
         }},
        {3, InMemory([](QIODevice& d) { return WriteDiskGHeader(d); }),
         [&] {
             // WriteDiskGText puts its header before the disks of each call. Cutting off as many
             // bytes as WriteDiskGHeader produces leaves the disk lines alone.
             const std::string whole = InMemory([&](QIODevice& d) { return WriteDiskGText(d, model.Values()); });
             return whole.substr(InMemory([](QIODevice& d) { return WriteDiskGHeader(d); }).size());
         }},
        {4, "", [&] { return InMemory([&](QIODevice& d) { return WriteDiskG2Stream(d, model.Values()); }); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.index);
        const std::string path = Target("disks.bin");
        ASSERT_TRUE(model.ExportSelectedDiskHistoryData(c.index, path)) << LastMessage();
        // The head stands once at the start and the frames follow without a separator. The file
        // must be read into the comparison as one piece, because a repeated header would show only
        // between frames.
        EXPECT_EQ(Bytes(path), c.head + frames(c.part));
        ExpectShownFrameKept();
    }
}

// One header line and 2 * 3 disk lines make seven.
TEST_F(HistoryExport, TwoFramesOfThreeDisksGiveAHeaderAndSixDiskLines)
{
    OpenRun(3, 2);
    const std::string path = Target("two.Disk");
    ASSERT_TRUE(model.ExportSelectedDiskHistoryData(0, path));
    EXPECT_EQ(Lines(Bytes(path)).size(), 7u);
}

// The file has one block count for the whole run, not one per frame, so positions in later frames
// are shifted by the disks already written.
TEST_F(HistoryExport, DiskF2HistoryCountsEveryBlockAndShiftsPositionsPerFrame)
{
    OpenRun(2, 2);
    const std::string path = Target("run.DiskF2");
    ASSERT_TRUE(model.ExportSelectedDiskHistoryData(5, path));
    const std::string bytes = Bytes(path);
    ASSERT_GE(bytes.size(), 4u);
    // The explicit length is needed because the text contains zero bytes, at which a plain literal
    // would end. Two disks in two frames give 4 blocks.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\0\0\0\4", 4));
    std::string expected = bytes.substr(0, 4);
    std::size_t frameOneStart = 0;
    for (qint64 f = 0; f < 2; ++f)
    {
        ASSERT_TRUE(model.LoadFrame(f));
        if (f == 1)
            frameOneStart = expected.size();
        // The last argument shifts the positions: 0 for frame 0 and 2 for frame 1, the number of
        // disks in the frames before.
        expected +=
            InMemory([&](QIODevice& d) { return WriteDiskF2Blocks(d, model.Values(), static_cast<qint32>(2 * f)); });
    }
    ASSERT_TRUE(model.LoadFrame(shown));
    EXPECT_EQ(bytes, expected);
    // Frame 1's first block (disk 0): 16 doubles, group, contact count 1, bond count; then the
    // contact names disk 1 at position 3 of the concatenated list.
    const auto int32At = [&](std::size_t at) {
        // Going through unsigned char prevents sign extension, which would let a byte of 0x80 or
        // more overwrite the higher ones.
        return static_cast<int>(
            static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
            static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    };
    // The last read below takes bytes 140 to 143 of the block, so the file must reach beyond them
    // before int32At indexes into it.
    ASSERT_GT(bytes.size(), frameOneStart + 144);
    // The block's 16 doubles take 128 bytes. The group follows at 128, the contact count at 132,
    // the bond count at 136 and the first contact's position at 140.
    EXPECT_EQ(int32At(frameOneStart + 132), 1);
    EXPECT_EQ(int32At(frameOneStart + 140), 3);
}

// 2147483647 blocks are the most that fit; 2 * 1073741824 is one more and is refused. In the last
// case the product exceeds even 64 bits, so the check must hold without relying on a wrapped
// multiplication.
TEST(DiskF2HistoryLimit, BlockCountsBeyondInt32AreRefused)
{
    EXPECT_TRUE(DiskF2HistoryFits(2, 2));
    EXPECT_TRUE(DiskF2HistoryFits(1, 2147483647));
    EXPECT_FALSE(DiskF2HistoryFits(2, 1073741824));
    EXPECT_FALSE(DiskF2HistoryFits(10000, 1000000));
    EXPECT_FALSE(DiskF2HistoryFits(std::numeric_limits<qint64>::max() / 2, 3));
}

TEST_F(HistoryExport, ADamagedMiddleFrameEndsEveryWalkAfterTheFramesBeforeIt)
{
    Header h = MakeSampleHeader(3, AllQuantities());
    std::vector<char> bytes;
    AppendRecord(bytes, WriteHeader(h));
    for (int k = 0; k < 4; ++k)
    {
        Frame f = MakeSampleFrame(h, k);
        // The negative contact count makes frame 2 fail to load. Frame 3 is intact, yet nothing of
        // it may appear in the exports, because the walk ends at the first bad frame.
        if (k == 2)
            f.particleContactCountOverride = -1;
        AppendRecord(bytes, WriteFrame(h, f));
    }
    ASSERT_TRUE(model.OpenFile(files.Write("damaged.VXFP2", bytes).string()));
    model.SelectAllDisks();
    model.SelectElements(ElementKind::Bolt, {});
    // The shown frame is neither the first nor the damaged one, so returning to it after the
    // failed walk can be told from staying where the walk stopped.
    ASSERT_TRUE(model.LoadFrame(1));
    const double x1 = model.Header().Disks[1].X;
    ClearAll();

    // Checks what each stopped export leaves behind: a single message naming frame 2, the partial
    // file, and the model back on frame 1 with its old coordinates. It clears the records at the
    // end so that the next export again starts from none.
    const auto expectStopAtFrameTwo = [&](const std::string& path) {
        EXPECT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages().back().title, "提示");
        EXPECT_NE(LastMessage().find("第 2 帧"), std::string::npos) << LastMessage();
        EXPECT_TRUE(fs::exists(path));
        EXPECT_EQ(model.m_lCurrentFrame, 1);
        EXPECT_EQ(model.Header().Disks[1].X, x1);
        ClearAll();
    };
    std::string path = Target("steps.txt");
    EXPECT_FALSE(model.ExportOtherHistoryData(1, path));
    EXPECT_EQ(Bytes(path), "0\n1000\n") << "frames 0 and 1, none repeated";
    expectStopAtFrameTwo(path);

    path = Target("bolts.txt");
    EXPECT_FALSE(model.ExportSelectedBoltHistoryData(0, path));
    EXPECT_EQ(Lines(Bytes(path)).size(), 2 * model.Selection().SelectedBolts.size());
    expectStopAtFrameTwo(path);

    // The .DiskF2 count names the blocks of the two frames written.
    path = Target("run.DiskF2");
    EXPECT_FALSE(model.ExportSelectedDiskHistoryData(5, path));
    // Two written frames of three disks give 6. A count fixed beforehand for four frames would say
    // 12 and promise blocks the file does not hold.
    EXPECT_EQ(Bytes(path).substr(0, 4), std::string("\0\0\0\6", 4));
    expectStopAtFrameTwo(path);

    path = Target("x.txt");
    EXPECT_FALSE(model.ExportXStrainHistory(path));
    EXPECT_EQ(Lines(Bytes(path)).size(), 2u);
    expectStopAtFrameTwo(path);
}

TEST_F(HistoryExport, AFailedWriteKeepsThePreviousFileAndNamesIt)
{
    OpenRun(5, kFrames);
    const fs::path target = Target("table.txt");
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the size limit applies.
    std::ofstream(target, std::ios::binary) << "good";
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the export can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 300; // the header line and part of the first frame fit
    // The table history, and a current-frame export whose few bytes only reach the file when
    // the save file is committed.
    const std::function<bool()> exports[] = {
        [&] { return model.ExportSelectedDiskHistoryTable(target.string()); },
        [&] { return model.ExportSelectedDiskCurrentData(6, target.string()); },
    };
    for (std::size_t k = 0; k < std::size(exports); ++k)
    {
        const auto& run = exports[k];
        limited.rlim_cur = k == 0 ? 300 : 20;
        prompt.ClearRecords();
        // Only the soft limit is lowered, so it can be raised again without privileges. It is
        // restored straight after the export and before the checks, so their output is not cut off
        // too.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool written = run();
        ::setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(written);
        EXPECT_NE(LastMessage().find("文件写入失败"), std::string::npos) << LastMessage();
        EXPECT_NE(LastMessage().find(target.string()), std::string::npos) << "names the file";
        // The earlier content must survive in full, neither truncated nor mixed with the part of
        // the new output that fitted.
        EXPECT_EQ(Bytes(target), "good");
        ExpectShownFrameKept();
    }
    std::signal(SIGXFSZ, previousHandler);
}


TEST_F(TableAndStrain, StrainsMatchHandComputedValues)
{
    OpenStretch(3);
    const std::string x = files.Write("x.txt", {}).string(), y = files.Write("y.txt", {}).string();
    ASSERT_TRUE(model.ExportXStrainHistory(x));
    // W = 2.1 - (-0.1); left group disk 0 (x < 0.1), right group disk 2 (x > 1.9).
    const double w = (2.0 + 0.1) - (0.0 - 0.1);
    // Disk 2 sits at 2 * (1 + 0.01 k) and disk 0 stays at 0. Frame 1 thus gives 0.02 / 2.2, about
    // 0.00909; the width is that of frame 0 throughout.
    std::string expected;
    for (int k = 0; k < 3; ++k)
        expected += FormatFixed(((2 * (1 + 0.01 * k) - 2) - 0.0) / w, 15) + "\n";
    EXPECT_EQ(Bytes(x), expected);
    EXPECT_EQ(Lines(Bytes(x))[0], "0.000000000000000");
    // Across the middle band only disk 1 lies; it joins the bottom group and the top stays empty.
    model.SelectAllDisks();
    ASSERT_TRUE(model.ExportYStrainHistory(y));
    // An empty group leaves no strain to compute, so each of the three frames writes nan while the
    // export still reports success.
    EXPECT_EQ(Bytes(y), "nan\nnan\nnan\n");
}

TEST_F(TableAndStrain, TableHoldsTheDiskStateAndTheLineNormalForces)
{
    OpenStretch(2);
    model.SelectDisksByGroupRange(GroupRangeParameters{0, 0});
    ASSERT_EQ(model.Selection().SelectedDisks.size(), 3u);
    // The force counts whether the line is selected or not.
    model.SelectElements(ElementKind::FixedLine, {ElementSelectionMode::Clear, {}, {}, 0});
    ASSERT_TRUE(model.Selection().SelectedFixedLines.empty());
    const qint64 shownFrame = model.m_lCurrentFrame;
    const std::string path = files.Write("table.txt", {}).string();
    ASSERT_TRUE(model.ExportSelectedDiskHistoryTable(path));
    const std::vector<std::string> lines = Lines(Bytes(path));
    ASSERT_EQ(lines.size(), 1u + 2 * 3);
    EXPECT_EQ(lines[0],
              "#每一行数据：时间,  颗粒编号,  颗粒组号,  x坐标,  y坐标,  半径,  x向位移,  y向位移,  x向速度,  "
              "y向速度,  转角,  颗粒-固定线正压力,  颗粒-可动线正压力");
    // Splits at a comma and two spaces, three characters in all, hence the step of 3. In the last
    // column find returns npos, and the oversized length makes substr take the rest of the line.
    const auto columns = [](const std::string& line) {
        std::vector<std::string> out;
        for (std::size_t start = 0;;)
        {
            const std::size_t end = line.find(",  ", start);
            out.push_back(line.substr(start, end - start));
            if (end == std::string::npos)
                return out;
            start = end + 3;
        }
    };
    const std::vector<std::string> disk0 = columns(lines[1]);
    ASSERT_EQ(disk0.size(), 13u);
    EXPECT_EQ(disk0[0], "0");
    EXPECT_EQ(disk0[1], "0");
    EXPECT_EQ(disk0[11], "0.000000000000000");
    EXPECT_EQ(disk0[12], "0.000000000000000");
    const std::vector<std::string> disk1 = columns(lines[5]); // frame 1, disk 1
    ASSERT_EQ(disk1.size(), 13u);
    EXPECT_EQ(disk1[0], "0.25");
    EXPECT_EQ(disk1[1], "1");
    EXPECT_EQ(disk1[3], FormatFixed(1.01, 15));
    // Written as a difference of doubles and not as 0.01, so that the expected text carries the
    // same rounding in its last digits.
    EXPECT_EQ(disk1[6], FormatFixed(1.01 - 1.0, 15));
    // kn = 2 min(E) = 2e9 (line 1e9, disk 1e10); overlap 0.01 with the reference equal to the radius.
    EXPECT_NEAR(std::stod(disk1[11]), 2e9 * 0.01, 1e-3);
    EXPECT_EQ(disk1[12], "0.000000000000000");
    EXPECT_EQ(model.m_lCurrentFrame, shownFrame);
}

} // namespace
