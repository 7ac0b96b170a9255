// Tests of opening a calculation-process file: header values, refusals and damaged files.
#include "ModelDataFixture.h"
#include "ModelDataOpenFixture.h"

#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ProcessFileTest;

using ModelDataOpen = ModelDataFixture;

// Builds small process files in memory from a sample header and frames, changes or cuts chosen
// bytes, and passes the result to the fixture's Open. The outcome is read from three places: the
// model itself, the messages and bars kept by the scripted prompt, and recorded notifications such
// as inits, paths and layers. A refused open has to leave the model as if no file were open, with
// the reason in one message. Records pile up over several opens, so tests that open more than once
// call ClearRecords in between. ASSERT guards a count before the code indexes into that list.
TEST_F(ModelDataOpen, ReadsEveryHeaderValueAndShowsTheLastFrame)
{
    const Header h = MakeSampleHeader(4, AllQuantities());
    ASSERT_TRUE(Open(SampleFile(h, 3)));
    EXPECT_TRUE(prompt.Messages().empty());
    // The model asks for nothing: its one record is the bar its read runs behind.
    ASSERT_EQ(prompt.Records().size(), 1u);
    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Progress);
    EXPECT_EQ(prompt.Records()[0].title, "正在加载文件，请稍候...");
    EXPECT_FALSE(prompt.ProgressShown());
    EXPECT_EQ(prompt.ProgressValues().back(), 1000);

    ASSERT_EQ(inits.size(), 1u);
    // Three frames give 2 here, because the total is the number of the last frame, counted from 0.
    // The step and time are those of that frame: 2 * 1000 = 2000 steps and 2 * 0.01 = 0.02.
    EXPECT_EQ(inits[0].totalFrames, 2);
    EXPECT_EQ(inits[0].totalStep, 2000);
    EXPECT_DOUBLE_EQ(inits[0].totalTime, 0.02);
    EXPECT_DOUBLE_EQ(inits[0].saveInterval, 0.01);
    // The sample file does not fix this value, so the check just rules out a negative one.
    EXPECT_GE(inits[0].costMs, 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(updateViews, 1);
    EXPECT_EQ(layerOrder.size(), 11u);
    EXPECT_EQ(model.m_lTotalFrames, 2);
    // The open ends on the last frame, so the current frame equals the total.
    EXPECT_EQ(model.m_lCurrentFrame, 2);

    EXPECT_EQ(model.Header().OutputQuantitySet, AllQuantities());
    EXPECT_DOUBLE_EQ(model.Header().Settings.CPLIT, 0.5);
    EXPECT_EQ(model.Header().Settings.CalculationDynamicGrade, 2);
    EXPECT_DOUBLE_EQ(model.Header().Settings.ConvergenceValue, 1e-7);
    EXPECT_EQ(model.Header().Settings.ConvergenceMonitoringStep, 10);
    EXPECT_EQ(model.Header().Settings.UVI, 50);
    EXPECT_DOUBLE_EQ(model.Header().Settings.CAX1, -1);
    EXPECT_DOUBLE_EQ(model.Header().Settings.CAY2, 10);
    EXPECT_EQ(model.Header().Settings.CustomVariableValues, (std::vector<double>{1.5, -2.5}));

    ASSERT_EQ(CountOf(model.Header().FixedLines), 2);
    const CPostFixedLine& fl = model.Header().FixedLines[1]; // (0, 0) - (0, 3)
    EXPECT_EQ(fl.GroupId, 4);
    // These values follow from the end points: the length is sqrt(0 + 3 * 3) = 3 and the direction
    // is (0, 3), not scaled to length 1. The normal is scaled, giving (1, 0), and the offset is 0
    // for a line through the origin.
    EXPECT_DOUBLE_EQ(fl.Length, 3);
    EXPECT_DOUBLE_EQ(fl.NormalX, 1);
    EXPECT_DOUBLE_EQ(fl.NormalY, 0);
    EXPECT_DOUBLE_EQ(fl.LineOffset, 0);
    EXPECT_DOUBLE_EQ(fl.DirectionY, 3);
    EXPECT_DOUBLE_EQ(fl.AntiRollingCoefficient, 0.06);

    ASSERT_EQ(CountOf(model.Header().MovableLines), 1);
    EXPECT_EQ(model.Header().MovableLines[0].GroupId, 7);
    EXPECT_DOUBLE_EQ(model.Header().MovableLines[0].EndTime, 5.0);

    ASSERT_EQ(model.Header().DiskCount(), 4);
    const CPostDisk& d = model.Header().Disks[3];
    EXPECT_EQ(d.GroupId, 3);
    EXPECT_DOUBLE_EQ(d.InitialX, 0.6);
    EXPECT_DOUBLE_EQ(d.Density, 2003);
    EXPECT_EQ(d.StaticIndex, 0);
    EXPECT_DOUBLE_EQ(d.StaticValueD, 0.3);
    // Disk 3 holds 0 and disk 2 holds 2, so neither a constant nor the disk's own number would
    // pass both checks.
    EXPECT_EQ(model.Header().Disks[2].StaticIndex, 2);

    ASSERT_EQ(CountOf(model.Header().InitialBonds), 3);
    EXPECT_EQ(model.Header().InitialBonds[2].Disk1, 2);
    EXPECT_EQ(model.Header().InitialBonds[2].Disk2, 3);
    EXPECT_DOUBLE_EQ(model.Header().InitialBonds[2].BondParameters[3], 27.0);
    // Entry d is where the bonds whose first disk is d begin, and entry d + 1 is where they end.
    // Disk 2 owns the range 2 to 3, which is bond 2-3; disk 3 has the empty range 3 to 3. Four
    // disks therefore need five entries.
    const std::vector<int>& bondStart = model.Header().DiskInitialBondStart;
    EXPECT_EQ(bondStart, (std::vector<int>{0, 1, 2, 3, 3}));

    ASSERT_EQ(CountOf(model.Header().Bolts), 2);
    EXPECT_DOUBLE_EQ(model.Header().Bolts[1].SegmentParameters[9], 109);
    EXPECT_DOUBLE_EQ(model.Header().Bolts[0].BoltParameters[13], 0.14);
    // The block contains a zero byte, so both strings are built with an explicit length; a plain C
    // string would stop after "task" and lose the last two of the six bytes.
    EXPECT_EQ(std::string(model.Header().TaskDataBlock.Data(), model.Header().TaskDataBlock.Size()),
              std::string("task\0\x7f", 6));
}

namespace
{
// A Qt message handler is a plain function and cannot capture, so this pointer leads it to the
// vector of the running test. While it is null, lines are dropped.
std::vector<std::string>* g_debugLines = nullptr;
// Keeps debug messages and swallows the other kinds, since nothing is passed on to the previous
// handler.
void KeepDebugLine(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg && g_debugLines)
        g_debugLines->push_back(text.toStdString());
}
} // namespace

// The open names the disk count on the debug output in the program's own words.
TEST_F(ModelDataOpen, NamesTheDiskCountOnTheDebugOutput)
{
    std::vector<std::string> lines;
    g_debugLines = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(KeepDebugLine);
    const bool opened = Open(SampleFile(MakeSampleHeader(4, AllQuantities()), 1));
    // The handler and the pointer are put back before the first ASSERT. A failing ASSERT returns
    // from the test at once, and the pointer would then outlive the local vector it refers to.
    qInstallMessageHandler(previous);
    g_debugLines = nullptr;
    ASSERT_TRUE(opened);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "m_iDN== 4"), lines.end());
}

// The lists hold element indices, not flags: two selected fixed lines give {0, 1}, and of the two
// bolts the second alone gives {1}.
TEST_F(ModelDataOpen, SelectionListsFollowTheFlagsAfterOpen)
{
    ASSERT_TRUE(Open(SampleFile(MakeSampleHeader(3, {"BasicData"}), 1)));
    EXPECT_TRUE(model.Selection().SelectedDisks.empty());
    EXPECT_EQ(model.Selection().SelectedFixedLines, (std::vector<int>{0, 1}));
    EXPECT_EQ(model.Selection().SelectedMovableLines, (std::vector<int>{0}));
    EXPECT_EQ(model.Selection().SelectedBolts, (std::vector<int>{1})) << "only the bolt whose header flag is 1";
}

// Bond forces alone do not bring bonds into the model: without the positions, the bond lists of
// both the header and the frame stay empty.
TEST_F(ModelDataOpen, WithoutBondPositionsThereAreNoBonds)
{
    ASSERT_TRUE(Open(SampleFile(MakeSampleHeader(3, {"BasicData", "ParticleBondForce"}), 2)));
    EXPECT_EQ(CountOf(model.Header().InitialBonds), 0);
    EXPECT_EQ(CountOf(model.Frame().Bonds), 0);
    // The loop runs to 3 for three disks because the array has one entry more than there are
    // disks. Zeros throughout make the bond range of each disk empty, so code that walks the
    // ranges needs no special case.
    for (int d = 0; d <= 3; ++d)
        EXPECT_EQ(model.Header().DiskInitialBondStart[d], 0);
}

TEST_F(ModelDataOpen, WrongVersionLeavesNoFileOpenAndTheNextOpenProceeds)
{
    Header h = MakeSampleHeader(3, AllQuantities());
    h.version = "KELMORATH.2D-Post V1.2";
    EXPECT_FALSE(Open(SampleFile(h, 2)));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kBadVersion}));
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
    // A refused open still sends one init, with 0 frames, so whoever listens drops the figures of
    // an earlier file.
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].totalFrames, 0);
    EXPECT_EQ(model.Header().DiskCount(), 0);
    EXPECT_TRUE(model.Header().OutputQuantitySet.empty());
    EXPECT_TRUE(layers.at("Disk").empty());
    // This layer keeps its fixed size of 12 floats and is zeroed, whereas the disk layer, whose
    // size follows the data, becomes empty.
    EXPECT_EQ(layers.at("ColorBarAutoNumericalRange"), std::vector<float>(12, 0.0f));

    ClearRecords();
    h.version = "anything else V1.1";
    EXPECT_TRUE(Open(SampleFile(h, 2))) << "only the text after the last V counts";
    EXPECT_TRUE(prompt.Messages().empty());
}

TEST_F(ModelDataOpen, DamagedHeadersFailTheOpenWithoutAHalfOpenModel)
{
    struct Case
    {
        const char* name;
        void (*damage)(Header&);
    };
    // The sample has disks 0 to 3, so a bond to disk 4 is the first index out of range and a count
    // of 5 is one more than the block holds. 2147483647 is the largest 32-bit int; a byte size
    // worked out from it in 32 bits would overflow.
    const Case cases[] = {
        {"negative disk count", [](Header& h) { h.diskCountOverride = -1; }},
        {"disk count beyond the block", [](Header& h) { h.diskCountOverride = 2147483647; }},
        {"one disk more than written", [](Header& h) { h.diskCountOverride = 5; }},
        {"negative bond count", [](Header& h) { h.bondCountOverride = -3; }},
        {"bond of a disk that does not exist", [](Header& h) { h.bonds.back().j = 4; }},
        {"negative bond disk", [](Header& h) { h.bonds.front().i = -1; }},
        {"huge bolt count", [](Header& h) { h.boltCountOverride = 100000000; }},
        {"task block with a wrong marker", [](Header& h) { h.customBlock = Header::CustomBlock::WrongMarker; }},
        {"task block of negative length", [](Header& h) { h.customBlock = Header::CustomBlock::NegativeLength; }},
        {"task block past the end", [](Header& h) { h.customBlock = Header::CustomBlock::LengthPastEnd; }},
        {"no task block", [](Header& h) { h.customBlock = Header::CustomBlock::Missing; }},
    };
    // The same model serves all cases, so each open also starts from the state the refusal before
    // it left behind.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearRecords();
        Header h = MakeSampleHeader(4, AllQuantities());
        c.damage(h);
        // Frames follow the sound header so that only the header is damaged.
        const Header sound = MakeSampleHeader(4, AllQuantities());
        std::vector<char> bytes;
        AppendRecord(bytes, WriteHeader(h));
        AppendRecord(bytes, WriteFrame(sound, MakeSampleFrame(sound, 0)));
        EXPECT_FALSE(Open(bytes));
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_TRUE(StartsWith(prompt.Messages()[0].text, kBadHeader)) << prompt.Messages()[0].text;
        EXPECT_FALSE(model.IsFileOpen());
        EXPECT_EQ(model.Header().DiskCount(), 0);
        EXPECT_EQ(CountOf(model.Header().Bolts), 0);
        EXPECT_TRUE(model.Header().Disks.empty());
        ASSERT_EQ(inits.size(), 1u);
        EXPECT_EQ(inits[0].totalFrames, 0);
    }
}

TEST_F(ModelDataOpen, ATruncatedHeaderFailsTheOpen)
{
    const Header h = MakeSampleHeader(4, AllQuantities());
    const CDataStream header = WriteHeader(h);
    // AppendRecord writes a length that fits the shortened block, so the record is intact as a
    // record and the header inside it ends too early. The frame after it can still be found; the
    // refusal has to come from parsing the header.
    for (std::size_t keep : {header.Size() / 3, header.Size() - 1})
    {
        ClearRecords();
        CDataStream cut;
        cut.WriteRaw(header.Data(), keep);
        std::vector<char> bytes;
        AppendRecord(bytes, cut);
        AppendRecord(bytes, WriteFrame(h, MakeSampleFrame(h, 0)));
        EXPECT_FALSE(Open(bytes));
        ASSERT_EQ(prompt.Messages().size(), 1u);
        const std::string text = prompt.Messages()[0].text;
        EXPECT_TRUE(StartsWith(text, kBadHeader)) << keep;
        // Which block of the header, and the byte, in the user's words.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\n[^A-Za-z\n]+：[^A-Za-z\n]+（字节位置 [0-9]+）$"))
                        .match(QString::fromStdString(text))
                        .hasMatch())
            << text;
    }
}

// A file that cannot hold the header its first 8 bytes announce (cut inside its header, or a
// length below 1) is refused as a damaged header is, with the reason and the byte; a file that
// cannot be opened at all is only "文件无法打开！".
TEST_F(ModelDataOpen, AFileCutInsideItsHeaderSaysWhyAndWhere)
{
    const Header h = MakeSampleHeader(4, AllQuantities());
    const std::vector<char> sound = SampleFile(h, 2);
    // A record is an 8-byte length followed by its bytes, so the header ends 8 bytes after its own
    // size.
    const std::size_t headerEnd = 8 + WriteHeader(h).Size();
    const auto cutTo = [&sound](std::size_t keep) {
        return std::vector<char>(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(keep));
    };
    std::vector<char> zeroLength = sound;
    std::fill(zeroLength.begin(), zeroLength.begin() + 8, '\0');
    const struct
    {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"an empty file", {}},
        {"cut inside the header's length", cutTo(5)},
        {"cut inside the header", cutTo(headerEnd / 2)},
        {"cut one byte before the header's end", cutTo(headerEnd - 1)},
        {"a header length of 0", zeroLength},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearRecords();
        EXPECT_FALSE(Open(c.bytes));
        // The position is 0 in all five cases: what is refused is the length at the start of the
        // file, not the place where the file was cut.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{std::string(kBadHeader) + "\n文件头长度无效（字节位置 0）"});
        ASSERT_FALSE(prompt.Messages().empty());
        EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
        EXPECT_FALSE(model.IsFileOpen());
        EXPECT_EQ(model.Header().DiskCount(), 0);
    }
    ClearRecords();
    // The marker file is written just to learn an existing directory; the name opened there does
    // not exist.
    model.OpenFile(files.Write("marker", {}).parent_path().string() + "/missing.VXFP2");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCannotOpen});
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Information);
}

// A refusal names the damaged byte by its offset in the file, whether in the header or in a
// frame, a value's tag changed or the block ending before a value.
TEST_F(ModelDataOpen, ARefusalNamesTheDamagedByteByItsOffsetInTheFile)
{
    Header h = MakeSampleHeader(6, AllQuantities());
    h.disks[3].density = 1234.5678125; // each marker value stands once in the file
    std::vector<Frame> frames = {MakeSampleFrame(h, 0), MakeSampleFrame(h, 1)};
    frames[0].disks[2].x = 9876.0625;
    frames[1].disks[2].x = 8765.0625;
    const std::vector<char> sound = WriteFile(h, frames);
    // The file offset of the DOUBLE holding v (its tag byte).
    const auto offsetOf = [&sound](double v) {
        // A DOUBLE is stored as the tag 5 and the 8 bytes of the value. With the tag in the
        // pattern, a match begins at the tag, which is the byte the refusal names.
        char pattern[9] = {5};
        std::memcpy(pattern + 1, &v, sizeof v);
        const auto at = std::search(sound.begin(), sound.end(), pattern, pattern + sizeof pattern);
        // The second search starts one byte later and must find nothing, or the offset would be
        // ambiguous. It runs only after a first match, so at + 1 stays inside the range.
        EXPECT_TRUE(at != sound.end() && std::search(at + 1, sound.end(), pattern, pattern + sizeof pattern) ==
                                             sound.end());
        return static_cast<std::size_t>(at - sound.begin());
    };
    // The header record cut just before its task block (a CHAR, a tagged INT64 and its bytes).
    const CDataStream header = WriteHeader(h);
    // A CHAR takes a tag and 1 byte, an INT64 a tag and 8 bytes, then the data follows. Six bytes
    // of data make 2 + 9 + 6 = 17 bytes to leave off.
    const std::size_t taskBlockBytes = 2 + 9 + h.customData.size();
    CDataStream cutHeader;
    cutHeader.WriteRaw(header.Data(), header.Size() - taskBlockBytes);
    std::vector<char> cut;
    AppendRecord(cut, cutHeader);
    for (const Frame& f : frames)
        AppendRecord(cut, WriteFrame(h, f));

    const auto flipped = [&sound](std::size_t at) {
        std::vector<char> bytes = sound;
        bytes[at] = '\x7f'; // no value has this tag
        return bytes;
    };
    const struct
    {
        const char* what;
        std::vector<char> bytes;
        std::size_t offset; // the byte the refusal must name
        const char* start;  // the refusal's first line; nullptr: the open succeeds and frame 0 is refused
    } cases[] = {
        {"a header value's tag", flipped(offsetOf(1234.5678125)), offsetOf(1234.5678125), kBadHeader},
        {"the header cut before its task block", cut, 8 + cutHeader.Size(), kBadHeader},
        {"a last frame value's tag", flipped(offsetOf(8765.0625)), offsetOf(8765.0625),
         "无法解析文件：最后一帧数据已损坏。"},
        {"a first frame value's tag", flipped(offsetOf(9876.0625)), offsetOf(9876.0625), nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ClearRecords();
        model.CloseCalculationProcessFile();
        const bool opened = Open(c.bytes);
        std::string text;
        if (c.start != nullptr)
        {
            EXPECT_FALSE(opened);
            ASSERT_EQ(prompt.Messages().size(), 1u);
            text = prompt.Messages()[0].text;
            EXPECT_TRUE(StartsWith(text, c.start)) << text;
        }
        else
        {
            ASSERT_TRUE(opened);
            // The open decodes the last frame and not frame 0, so this damage comes to light when
            // frame 0 is loaded.
            EXPECT_FALSE(model.LoadFrame(0));
            text = model.LastFrameError();
        }
        const std::string position = "（字节位置 " + std::to_string(c.offset) + "）";
        // The size is tested first because the subtraction is unsigned: for a text shorter than
        // the position it would wrap to a huge start index, and compare would throw.
        EXPECT_TRUE(text.size() >= position.size() && text.compare(text.size() - position.size(), position.size(),
                                                                   position) == 0)
            << text << "\nexpected the end " << position;
    }
}

TEST_F(ModelDataOpen, ADamagedLastFrameFailsTheOpen)
{
    const Header h = MakeSampleHeader(4, AllQuantities());
    Frame bad = MakeSampleFrame(h, 1);
    // The bytes stay well formed and just the index is wrong, as the sample has four disks. Unlike
    // a cut last frame, which is dropped with a warning, this one fails the whole open.
    bad.particleContacts[0].j = 17; // no such disk
    std::vector<char> bytes;
    AppendRecord(bytes, WriteHeader(h));
    AppendRecord(bytes, WriteFrame(h, MakeSampleFrame(h, 0)));
    AppendRecord(bytes, WriteFrame(h, bad));
    EXPECT_FALSE(Open(bytes));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(prompt.Messages()[0].text, "无法解析文件：最后一帧数据已损坏。"));
    // The reason names the frame, the block and its record in the user's words, and the byte.
    const std::string text = prompt.Messages()[0].text;
    // Frames are counted from 0 and records from 1 in this text: the second frame is called 1, and
    // so is the contact at index 0.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\n帧 1 数据已损坏：颗粒接触 第 1 条：序号 17 超出范围（字节位置 [0-9]+）$"))
                    .match(QString::fromStdString(text))
                    .hasMatch())
        << text;
    EXPECT_FALSE(QString::fromStdString(text).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << text;
    EXPECT_FALSE(model.IsFileOpen());
    EXPECT_EQ(model.Header().DiskCount(), 0);
}

TEST_F(ModelDataOpen, ATruncatedLastFrameIsDroppedWithAWarning)
{
    const Header h = MakeSampleHeader(4, AllQuantities());
    std::vector<char> bytes = SampleFile(h, 3);
    // Ten bytes fewer shorten the third frame's record alone. Frames 0 and 1 remain, so the total
    // becomes 1 and the frame on show has step 1000.
    bytes.resize(bytes.size() - 10);
    ASSERT_TRUE(Open(bytes));
    EXPECT_EQ(model.m_lTotalFrames, 1);
    EXPECT_EQ(model.Frame().CurrentStep, 1000);
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"警告: 最后一个数据块大小异常，文件可能损坏！"}));
}

TEST_F(ModelDataOpen, CloseReturnsToTheNoFileState)
{
    model.CloseCalculationProcessFile(); // harmless on a fresh model
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].totalFrames, 0);
    EXPECT_EQ(layerOrder.size(), 11u);

    ASSERT_TRUE(Open(SampleFile(MakeSampleHeader(4, AllQuantities()), 2)));
    ClearRecords();
    model.CloseCalculationProcessFile();
    EXPECT_FALSE(model.IsFileOpen());
    EXPECT_TRUE(model.m_strFilePathName.empty());
    EXPECT_DOUBLE_EQ(model.Header().Settings.TimeStep, 1e-5);
    EXPECT_EQ(model.Header().Settings.UVI, 50);
    // The sample file holds 1e-7, so 1e-8 shows that the default came back and not a value left
    // from the file.
    EXPECT_DOUBLE_EQ(model.Header().Settings.ConvergenceValue, 1e-8);
    EXPECT_EQ(model.Header().DiskCount(), 0);
    EXPECT_EQ(CountOf(model.Frame().PPContacts), 0);
    EXPECT_TRUE(model.Selection().SelectedBolts.empty());
    EXPECT_EQ(model.m_lTotalFrames, 0);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].totalFrames, 0);
    EXPECT_DOUBLE_EQ(inits[0].saveInterval, 0.0);
    EXPECT_EQ(layers.at("CalculationArea"), std::vector<float>(24, 0.0f));
    EXPECT_TRUE(layers.at("Bolt").empty());
    EXPECT_EQ(paths, std::vector<QString>{QString()}) << "a close names no file";
}
