// The ML format of movable and fixed lines: header, mode-line checks and their messages, mode
// values, round trips of every mode, cross reads, warnings, hostile numbers, thread independence.
#include "FormatTestSupport.h"

#include "CPreFixedLineStoreImpl.h"
#include "CPreLineMLFileFormats.h"
#include "CPreMovableLineStoreImpl.h"
#include "ScopedThreadCount.h"

#include <sstream>

namespace
{

// Feeds ML text to the movable and fixed line stores and judges the outcome from three sides: the
// records stored, the messages sent to observers and the text on stderr. A test writes its text to
// a file, imports it through a store and then looks at the newest group; round trips export those
// records and import them again. The observer turns its callbacks into strings in one list, so a
// single comparison checks kind, code, wording and order together. That list grows through a whole
// test, so tests that compare it after several imports clear it first.
class Log : public VOREXPreObserver
{
public:
    void OnError(int code, const std::string& text) override
    {
        log.push_back("Error " + std::to_string(code) + " " + text);
    }
    void OnNotice(const std::string& text) override { log.push_back("Notice " + text); }
    void OnGroupCreated(int groupId) override { log.push_back("GroupCreated " + std::to_string(groupId)); }
    std::vector<std::string> log;
};

} // namespace

class MLFormatTest : public FormatTest
{
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        // Each store gets its own log, so messages about fixed lines do not mix into the
        // expectations for movable ones.
        model.GetMovableLineStore().AddObserver(&movableLog);
        model.GetFixedLineStore().AddObserver(&fixedLog);
    }
    CPreMovableLineStoreImpl& Movable() { return *model.GetContext()->movableLines; }
    CPreFixedLineStoreImpl& Fixed() { return *model.GetContext()->fixedLines; }
    // Repeated calls reuse one path, which is why expected messages can name a.ML throughout. The
    // store keeps the groups of earlier imports; a successful call adds another one.
    void ImportMovable(const std::string& text, const std::string& name = "a.ML")
    {
        WriteBytes(Path(name), text);
        model.GetMovableLineStore().ImportFile(Path(name));
    }
    // Takes the last listed group as the newest. A refused import adds no group, so after an
    // earlier success this still returns the older members; tests of refusals check the log or the
    // group list instead.
    std::vector<CPreMovableLine*> NewestMovable()
    {
        const auto groups = Movable().ListGroups();
        return groups.empty() ? std::vector<CPreMovableLine*>{} : Movable().GetGroupMembers(groups.back().first);
    }
    Log movableLog;
    Log fixedLog;
};

TEST_F(MLFormatTest, ModeLineChecksAndMessages)
{
    // One valid segment, so that a refusal can only come from the mode line. It is also needed for
    // any message at all, as the last import of this test shows.
    const std::string seg = "(0,0),(1,0)\n";
    // Mode 1 takes three values after its number, so "1,2,3" is one short. "2,0,1,1" has the right
    // count but a zero first value. Mode 4 refuses equal times and a negative start time. 1e300
    // and -3e9 are valid doubles outside the range of a 32-bit int and count as a wrong mode,
    // while 1e999 does not even fit a double and counts as missing data.
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"# only comments\n;\n" + seg, ""}, // ";" is the mode line: no number
        {"1,2,3\n" + seg, "可动线模式1参数设置错误:"},
        {"2,0,1,1\n" + seg, "可动线模式2参数设置错误:"},
        {"2,1,1\n" + seg, "可动线模式2参数设置错误:"},
        {"3,1,1,1,1,1\n" + seg, "可动线模式3参数设置错误:"},
        {"4,2,2\n" + seg + seg, "可动线模式4参数设置错误"},
        {"4,-1,2\n" + seg + seg, "可动线模式4参数设置错误"},
        {"4,2,1\n" + seg, "可动线模式4参数设置错误"}, // times checked before the odd count
        {"4,1,2\n" + seg + seg + seg, "可动线模式4设置错误,可动线数目不是偶数，数据文件无效。"},
        {"5,1,0,1\n" + seg, "可动线模式5参数设置错误。"},
        {"5,1,0,1,-1\n" + seg, "可动线模式5参数设置错误。"},
        {"6,1,1,1\n" + seg, "可动线模式错误:"},
        {"0\n" + seg, "可动线模式错误:"},
        {"1e300,1,1,1\n" + seg, "可动线模式错误:"},
        {"-3e9,1,1,1\n" + seg, "可动线模式错误:"},
        {"1e999,1,1,1\n" + seg, "可动线模式数据缺失:"},
        {"1,1e999,1,1\n" + seg, "可动线模式数据缺失:"},
    };
    for (const auto& c : cases)
    {
        movableLog.log.clear();
        ImportMovable(c.text);
        EXPECT_TRUE(Movable().ListGroups().empty()) << c.text;
        const std::string expected = c.message.empty() ? "可动线模式数据缺失:" : c.message;
        // Comparing the whole log proves that the error came alone, with no group creation or
        // notice beside it.
        EXPECT_EQ(movableLog.log, (std::vector<std::string>{"Error -1 " + expected + Path("a.ML").string()})) << c.text;
    }
    // No segment: nothing, whatever the mode line holds.
    movableLog.log.clear();
    ImportMovable("9,9\n;\n");
    EXPECT_TRUE(movableLog.log.empty());
}

TEST_F(MLFormatTest, ModeValues)
{
    // The direction (3, 4) has length 5 and is stored as (3/5, 4/5) = (0.6, 0.8); the speed 2
    // stays as written. The segment line holds six numbers, of which the first four make the line.
    ImportMovable("1, 2, 3, 4\n(0,0),(1,0),(1,1)\n");
    auto lines = NewestMovable();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->MoveMode, 1);
    EXPECT_DOUBLE_EQ(lines[0]->ModeParameter[0], 2);
    EXPECT_DOUBLE_EQ(lines[0]->ModeParameter[1], 0.6);
    EXPECT_DOUBLE_EQ(lines[0]->ModeParameter[2], 0.8);
    EXPECT_EQ((std::vector<double>{lines[0]->X1, lines[0]->Y1, lines[0]->X2, lines[0]->Y2}),
              (std::vector<double>{0, 0, 1, 0}));

    // A zero direction has no length to divide by, so the import stores (0, -1) in its place.
    ImportMovable("1, 2, 0, 0\n0 0 1 0\n");
    EXPECT_EQ(NewestMovable()[0]->ModeParameter[1], 0.0);
    EXPECT_EQ(NewestMovable()[0]->ModeParameter[2], -1.0);
    // The mode number is cut, not rounded: 2.9 gives mode 2.
    ImportMovable("2.9, 0.5, 1, 1\n0 0 1 0\n");
    EXPECT_EQ(NewestMovable()[0]->MoveMode, 2);

    // Mode 4: velocities from the second half over the time span.
    ImportMovable("4, 1, 3\n0 0 1 0\n5 5 6 5\n2 4 3 4\n5 9 6 11\n");
    lines = NewestMovable();
    ASSERT_EQ(lines.size(), 2u);
    const auto& m = lines[0]->ModeParameter;
    EXPECT_EQ((std::vector<double>(m.begin(), m.end())), (std::vector<double>{1, 1, 2, 3, 1, 2}));
    // This is the fourth successful import of the test, and each took the next free default name.
    EXPECT_EQ(Movable().ListGroups().back().second, "MovableLineGroup4");
}

TEST_F(MLFormatTest, EveryModeRoundTrips)
{
    const std::string modes[] = {"1,2,3,4", "2,0.5,0.25,-1", "3,1,0,1,45,2,3", "4,0.5,2.5", "5,1.5,3,4,100"};
    for (const std::string& mode : modes)
    {
        // Mode 4 needs an end position for each start, so it gets two more lines; the other modes
        // would read them as further segments.
        ImportMovable(mode + "\n(0.1,0.2),(3,4)\n(5,6),(7,8)\n" + (mode[0] == '4' ? "(1,1),(4,5)\n(6,6),(8,9)\n" : ""));
        const auto source = NewestMovable();
        ASSERT_FALSE(source.empty()) << mode;
        std::vector<CPreMovableLine*> list(source.begin(), source.end());
        CPreMovableLineMLFileIO().Export(Path("out.ML"), model.GetContext(), list);
        model.GetMovableLineStore().ImportFile(Path("out.ML"));
        const auto back = NewestMovable();
        ASSERT_EQ(back.size(), source.size()) << mode;
        for (std::size_t k = 0; k < back.size(); ++k)
        {
            EXPECT_EQ(back[k]->MoveMode, source[k]->MoveMode);
            // Mode 4 writes positions and the import divides their differences by the time span
            // again, so its velocities may differ in the last bits.
            for (int i = 0; i < 6; ++i)
                EXPECT_NEAR(back[k]->ModeParameter[i], source[k]->ModeParameter[i], 1e-12) << mode << " " << i;
            EXPECT_NEAR(back[k]->X1, source[k]->X1, 1e-15);
            EXPECT_NEAR(back[k]->Y2, source[k]->Y2, 1e-15);
            // The end velocities have no place in the file; equality shows that the import derives
            // them again from the mode and its values.
            EXPECT_DOUBLE_EQ(back[k]->EndVelocity1X, source[k]->EndVelocity1X);
            EXPECT_DOUBLE_EQ(back[k]->EndVelocity2Y, source[k]->EndVelocity2Y);
        }
    }
    // Each pass writes to the same path, so the file now holds the last mode, 5. Its direction (3,
    // 4) appears in the normalised form, 0.6 and 0.8 with 17 decimals.
    const std::string text = ReadBytes(Path("out.ML"));
    EXPECT_NE(text.find("\n5,1.50000000000000000,0.59999999999999998,0.80000000000000004,100.00000000000000000\n;\n"),
              std::string::npos)
        << text;
}

TEST_F(MLFormatTest, ExportLayoutsAndCrossReads)
{
    const int g = Fixed().GetOrAddGroup("f");
    // 0.1 and 1e-5 bring out the number formats: the fixed-line export writes 17 significant
    // digits and may use an exponent, while the movable-line export further down writes 17
    // decimals.
    Fixed().AddFixedLineToGroup(10, 0.1, 1e-5, 2, g);
    CPreFixedLineMLFileIO().Export(Path("fixed.ML"), model.GetContext(), Fixed().GetGroupMembers(g));
    const std::string fixedText = ReadBytes(Path("fixed.ML"));
    std::istringstream lines(fixedText);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // 21 header lines, the mode line and one record.
    ASSERT_EQ(all.size(), 23u);
    EXPECT_EQ(all[0], "#此文件第一行数据专用于定义可动线的移动模式，除此之外无其他用途；");
    EXPECT_EQ(all[3], "");
    EXPECT_EQ(all[20].rfind("#注：此文档中，每一行#号之后的字符都不会被读取", 0), 0u);
    EXPECT_EQ(all[21], "1,0,0,0;");
    EXPECT_EQ(all[22], "10,0.10000000000000001,1.0000000000000001e-05,2");

    // A fixed-line file read as movable lines: mode 1, speed 0, direction (0, -1).
    model.GetMovableLineStore().ImportFile(Path("fixed.ML"));
    auto movable = NewestMovable();
    ASSERT_EQ(movable.size(), 1u);
    EXPECT_EQ(movable[0]->MoveMode, 1);
    EXPECT_EQ((std::vector<double>(movable[0]->ModeParameter.begin(), movable[0]->ModeParameter.begin() + 3)),
              (std::vector<double>{0, 0, -1}));

    // A mode-4 movable-line file read as fixed lines gives both halves.
    movable[0]->MoveMode = 4;
    // Times 1 and 3 give a span of 2. The pair at 4, 5 moves the end written first: 0.1 + 0.25 * 2
    // = 0.6 in y. The pair at 1, 2 moves the end written second: 0.00001 + 0.5 * 2 = 1.00001 in x.
    // Swapping the pairs would keep the file readable but exchange the motions of the two ends.
    movable[0]->ModeParameter = {1, 0.5, 0, 3, 0, 0.25};
    CPreMovableLineMLFileIO().Export(Path("m4.ML"), model.GetContext(), {movable[0]});
    const std::string m4 = ReadBytes(Path("m4.ML"));
    EXPECT_NE(m4.find("\n4,1.00000000000000000,3.00000000000000000\n;\n(10.00000000000000000,0.10000000000000001), "
                      "(0.00001000000000000,2.00000000000000000)\n;\n(10.00000000000000000,0.59999999999999998), "
                      "(1.00001000000000007,2.00000000000000000)\n;\n"),
              std::string::npos)
        << m4;
    model.GetFixedLineStore().ImportFile(Path("m4.ML"));
    const auto groups = Fixed().ListGroups();
    // The group "f" made above does not have the default form, so numbering starts at 1.
    EXPECT_EQ(groups.back().second, "FixedLineGroup1");
    EXPECT_EQ(Fixed().GetGroupMembers(groups.back().first).size(), 2u);
}

TEST_F(MLFormatTest, WarningsAndHostileNumbers)
{
    ::testing::internal::CaptureStderr();
    // A number out of range drops its line even in fifth place, unlike in the GeoLine parser. The
    // ";" line passes without a warning. Coincident ends are counted and reported once at the end.
    // A "#" after a tab does not make a comment, so the last line is read as a segment.
    ImportMovable("1,1,0,1\n1 2 3\n;\n1e999 0 1 1\n0 0 1 1 1e999\n3 3 3 3\n4 4 4 4\n0 0 2 0\n\t# 5 6 7 8\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "警告: 行中数字数量不足4个: 1 2 3\n警告: 数字超出范围: 1e999\n警告: 数字超出范围: 1e999\n"
                   "警告: 忽略了2条两端点重合的线段\n");
    const auto lines = NewestMovable();
    ASSERT_EQ(lines.size(), 2u); // (0,0)-(2,0) and the tab line's (5,6)-(7,8)
    EXPECT_EQ(lines[1]->X1, 5);

    // The fixed-line import drops the bad line and is silent about short ones.
    WriteBytes(Path("f.ML"), "x\n1 2 3\n1e999 0 1 1\n0 0 1 1\n");
    ::testing::internal::CaptureStderr();
    model.GetFixedLineStore().ImportFile(Path("f.ML"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Fixed().GetElementCount(), 1);

    // A 10 MB segment line.
    ImportMovable("1,1,0,1\n0 0 1 1" + std::string(10'000'000, ' ') + "\n");
    // The previous successful import left two members, so a count of one also shows that a new
    // group was made.
    EXPECT_EQ(NewestMovable().size(), 1u);
}

TEST_F(MLFormatTest, IdsFollowFileOrderAtAnyThreadCount)
{
    std::string text = "3,1,0,1,45,2,3\n";
    for (int k = 0; k < 500; ++k)
        text += std::to_string(k) + " 0 " + std::to_string(k) + " 1\n";
    std::vector<std::vector<double>> results;
    for (int threads : {1, 8})
    {
        // A fresh model per thread count lets ids start from the same value, so the two runs can
        // be compared number by number.
        CPreModel fresh;
        WriteBytes(Path("t.ML"), text);
        const int team = VorexParallel::Testing::LargestTeamAt(
            threads, [&] { fresh.GetMovableLineStore().ImportFile(Path("t.ML")); });
        // Without this check an import that ran on one thread both times would pass the comparison
        // and prove nothing.
        EXPECT_EQ(team, threads) << "the import's team did not form";
        std::vector<double> out;
        // Three numbers per line: id, X1 and one mode value, hence 1500 for 500 lines. X1 of line
        // k stands at 3 * k + 1 and equals k by the way the text was built.
        for (const CPreMovableLine* line : fresh.GetContext()->movableLines->GetAllElements())
            out.insert(out.end(), {double(line->Id), line->X1, line->ModeParameter[3]});
        results.push_back(out);
    }
    ASSERT_EQ(results[0].size(), 1500u);
    EXPECT_EQ(results[0], results[1]);
    for (int k = 0; k < 500; ++k)
        EXPECT_EQ(results[0][3 * k + 1], k);
}

TEST_F(MLFormatTest, PreparedRecordsAreAddedAllOrNothing)
{
    const int g = Movable().GetOrAddGroup("m");
    CPreMovableLine good;
    good.X2 = 1;
    good.MoveMode = 2;
    good.ModeParameter = {0.5, 1, 0, 0, 0, 0};
    // Moving X2 back to 0 makes both ends coincide, which the store refuses.
    CPreMovableLine degenerate = good;
    degenerate.X2 = 0;
    EXPECT_FALSE(Movable().AddMovableLinesToGroup({good, degenerate}, g));
    EXPECT_FALSE(Movable().AddMovableLinesToGroup({good}, g + 1));
    // The valid record that came with the degenerate one must not stay behind, nor the one sent to
    // a group id that does not exist.
    EXPECT_EQ(Movable().GetElementCount(), 0);
    // Read after the refused calls, so this fixes only that a batch takes consecutive ids from the
    // next one on, not whether a refusal uses any up.
    const int nextId = Movable().GetNextElementId();
    ASSERT_TRUE(Movable().AddMovableLinesToGroup({good, good}, g));
    const auto members = Movable().GetGroupMembers(g);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->Id, nextId);
    EXPECT_EQ(members[1]->Id, nextId + 1);
    EXPECT_EQ(members[1]->MoveMode, 2);
    EXPECT_EQ(members[1]->GroupId, g);
    // Derived velocities: mode 2 moves against the displacement first, (1, 0) / 0.5.
    EXPECT_DOUBLE_EQ(std::abs(members[1]->EndVelocity1X), 2.0);
}

// Mode 4 pairs start and end positions by their place in the file, and its velocities are
// position differences over the time span: a line left out, or a span that makes them overflow,
// would store a motion the file does not describe. Such files are refused and change nothing.
TEST_F(MLFormatTest, Mode4RefusesFilesItWouldMisread)
{
    const std::string path = Path("a.ML").string();
    const std::string pairing = "（移动模式4的起止位置按顺序成对，此行无法略去）";
    // A move of 1e10 in 1e-300 gives 1e310, beyond the largest double of about 1.8e308; from
    // -1e308 to 1e308 the difference itself overflows. In the last two files four good lines
    // remain beside the bad one, so the check for an odd count would not catch them. Messages
    // count lines from 1 with the mode line included.
    const struct
    {
        std::string text;
        std::string message;
    } cases[] = {
        {"4,0,1e-300\n0 0 1 0\n1e10 0 1.1e10 0\n", "Error -1 可动线模式4参数设置错误" + path},
        {"4,0,1\n-1e308 0 1 0\n1e308 0 1 0\n", "Error -1 可动线模式4参数设置错误" + path},
        {"4,1,3\n0 0 1 0\n1 2 3\n5 5 6 5\n2 4 3 4\n5 9 6 11\n",
         "Error -1 文件数据错误:" + path + " 第3行: 行中数字数量不足4个" + pairing},
        {"4,1,3\n0 0 1 0\n5 5 6 5\n(1e999,0),(1,1)\n2 4 3 4\n5 9 6 11\n",
         "Error -1 文件数据错误:" + path + " 第4行: 数字超出范围" + pairing},
    };
    for (const auto& c : cases)
    {
        movableLog.log.clear();
        ::testing::internal::CaptureStderr();
        // The import may also warn on stderr; that text is captured and thrown away because only
        // the log is judged here.
        ImportMovable(c.text);
        ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(Movable().ListGroups().empty()) << c.text;
        EXPECT_EQ(movableLog.log, (std::vector<std::string>{c.message})) << c.text;
    }
}

// Every ML import tells the store's observers what it left out, after the group it made.
TEST_F(MLFormatTest, ImportsTellWhatTheyLeftOut)
{
    ::testing::internal::CaptureStderr();
    ImportMovable("1,1,0,1\n0 0 1 0\n1 2 3\n2 2 2 2\n(1e999,0),(1,1)\n");
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(NewestMovable().size(), 1u);
    // The group creation comes first and the notice second. The notice lists its counts in a fixed
    // order (out of range, too few numbers, coincident ends), whatever their order in the file,
    // and the fixed-line case below shows that a kind with no hits is left out.
    ASSERT_EQ(movableLog.log.size(), 2u);
    EXPECT_EQ(movableLog.log[1], "Notice 导入" + Path("a.ML").string() +
                                     "时略去了1行含超出范围数字的数据、1行数字不足4个的数据、1条两端点重合的线段");

    WriteBytes(Path("f.ML"), "1,0,0,0;\n0 0 1 1\n1 2\n3 3 3 3\n");
    model.GetFixedLineStore().ImportFile(Path("f.ML"));
    ASSERT_EQ(fixedLog.log.size(), 2u);
    EXPECT_EQ(fixedLog.log[1],
              "Notice 导入" + Path("f.ML").string() + "时略去了1行数字不足4个的数据、1条两端点重合的线段");
}

// One mode line serves a whole ML file: records whose modes or mode values differ are refused
// rather than written under the first record's motion.
TEST_F(MLFormatTest, ExportRefusesRecordsOfDifferentMotions)
{
    ImportMovable("1,2,0,1\n0 0 1 0\n0 1 1 1\n");
    const auto slow = NewestMovable();
    ImportMovable("1,3,0,1\n0 2 1 2\n");
    const auto fast = NewestMovable();
    ImportMovable("2,0.5,1,0\n0 3 1 3\n");
    const auto shaking = NewestMovable();
    ImportMovable("4,0,2\n0 4 1 4\n0 5 1 5\n");
    const auto moving = NewestMovable();
    ImportMovable("4,1,2\n0 6 1 6\n0 7 1 7\n");
    const auto later = NewestMovable();
    // The pairs differ in mode, in speed (2 against 3) and in start time (0 against 1). In the
    // last list the first two agree, so comparing only neighbours at the front would miss the
    // third. Mode 4 lines may still differ in velocity, since their positions carry it:
    // EveryModeRoundTrips exports two such lines together.
    const std::vector<std::vector<CPreMovableLine*>> mixed = {
        {slow[0], shaking[0]}, {slow[0], fast[0]}, {moving[0], later[0]}, {slow[0], slow[1], moving[0]}};
    for (std::size_t k = 0; k < mixed.size(); ++k)
    {
        movableLog.log.clear();
        const std::filesystem::path out = Path("mixed" + std::to_string(k) + ".ML");
        CPreMovableLineMLFileIO().Export(out, model.GetContext(), mixed[k]);
        // The refusal must come before the file is created, or an empty file would be left.
        EXPECT_FALSE(std::filesystem::exists(out)) << k;
        EXPECT_EQ(movableLog.log,
                  (std::vector<std::string>{
                      "Error -1 所选可动线的移动模式或模式参数不止一种，一个ML文件只能保存一种移动模式，"
                      "请按移动模式分组导出:" +
                      out.string()}))
            << k;
    }
    // Records of one motion still share a file.
    movableLog.log.clear();
    CPreMovableLineMLFileIO().Export(Path("same.ML"), model.GetContext(), {slow[0], slow[1]});
    EXPECT_TRUE(movableLog.log.empty());
    model.GetMovableLineStore().ImportFile(Path("same.ML"));
    EXPECT_EQ(NewestMovable().size(), 2u);
}
