// Tests of the frame index and block reads of CCalculationProcessFileReader.
#include "CCalculationProcessFileReader.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace ProcessFileTest;

namespace
{
// Builds process files in memory, opens them with the reader and compares the blocks read back,
// byte for byte, with the streams they were written from. This struct keeps both sides: bytes
// holds a header record and three frame records, and frames holds the same frame blocks without
// their 8-byte lengths. The damage tests alter a copy of bytes at offsets that follow from this
// layout. A bad header length makes Open fail, while damage further on only shortens the index.
struct ThreeFrameFile
{
    Header header = MakeSampleHeader(4, AllQuantities());
    std::vector<CDataStream> frames;
    std::vector<char> bytes;

    ThreeFrameFile()
    {
        AppendRecord(bytes, WriteHeader(header));
        for (int k = 0; k < 3; ++k)
        {
            frames.push_back(WriteFrame(header, MakeSampleFrame(header, k)));
            AppendRecord(bytes, frames.back());
        }
    }
};

std::vector<char> BlockBytes(const CDataStream& s) { return std::vector<char>(s.Data(), s.Data() + s.Size()); }
} // namespace

TEST(CalculationProcessFileReader, IndexesEveryFrameAndReadsEachBlockExactly)
{
    TempFiles files;
    ThreeFrameFile f;
    CCalculationProcessFileReader reader;
    ASSERT_TRUE(reader.Open(files.Write("a.VXFP2", f.bytes)));
    ASSERT_EQ(reader.GetFrameCount(), 3);
    EXPECT_TRUE(reader.GetWarning().empty());
    for (int k = 0; k < 3; ++k)
    {
        CDataStream block;
        ASSERT_TRUE(reader.ReadFrameBlock(k, block)) << k;
        EXPECT_EQ(BlockBytes(block), BlockBytes(f.frames[k])) << "frame " << k;
        // A block is handed over rewound, ready to be parsed from its first byte.
        EXPECT_EQ(block.Position(), 0u);
    }
    CDataStream last, header;
    ASSERT_TRUE(reader.ReadLastFrameBlock(last));
    EXPECT_EQ(BlockBytes(last), BlockBytes(f.frames[2]));
    ASSERT_TRUE(reader.ReadHeaderBlock(header));
    EXPECT_EQ(BlockBytes(header), BlockBytes(WriteHeader(f.header)));
}

TEST(CalculationProcessFileReader, HeaderOnlyFileOpensWithAnEmptyIndex)
{
    TempFiles files;
    std::vector<char> bytes;
    AppendRecord(bytes, WriteHeader(MakeSampleHeader(2, {"BasicData"})));
    CCalculationProcessFileReader reader;
    EXPECT_TRUE(reader.Open(files.Write("h.VXFP2", bytes)));
    EXPECT_EQ(reader.GetFrameCount(), 0);
    CDataStream block;
    // With no frames there is no last one, and the call fails with the same error as an index out
    // of range.
    EXPECT_FALSE(reader.ReadLastFrameBlock(block));
    EXPECT_EQ(reader.GetError(), "帧序号超出范围");
}

TEST(CalculationProcessFileReader, TruncatedLastFrameIsLeftOutWithAWarning)
{
    TempFiles files;
    ThreeFrameFile f;
    // Each cut shortens the last frame's block but leaves its 8-byte length in place, so the
    // length promises more bytes than the file has. Frames 0 and 1 stay readable, and frame 1
    // becomes the last.
    for (std::size_t cut : {1u, 7u, 8u, 9u, 100u})
    {
        std::vector<char> bytes(f.bytes.begin(), f.bytes.end() - static_cast<std::ptrdiff_t>(cut));
        CCalculationProcessFileReader reader;
        ASSERT_TRUE(reader.Open(files.Write("t.VXFP2", bytes))) << cut;
        EXPECT_EQ(reader.GetFrameCount(), 2) << "cut " << cut;
        EXPECT_EQ(reader.GetWarning(), "警告: 最后一个数据块大小异常，文件可能损坏！");
        CDataStream block;
        ASSERT_TRUE(reader.ReadLastFrameBlock(block));
        EXPECT_EQ(BlockBytes(block), BlockBytes(f.frames[1]));
    }
}

TEST(CalculationProcessFileReader, NonPositiveLengthOrShortLengthEndsTheIndexSilently)
{
    TempFiles files;
    ThreeFrameFile f;
    // This is a byte offset, not a length: past the header record and the first frame record,
    // where the length of frame 1 starts.
    const std::size_t secondFrameLength = 8 + WriteHeader(f.header).Size() + 8 + f.frames[0].Size();
    for (std::int64_t bad : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{INT64_MIN}})
    {
        std::vector<char> bytes = f.bytes;
        std::vector<char> length;
        AppendLength(length, bad);
        // Only the length is overwritten. Frame 2 is still intact further on, but without a usable
        // length for frame 1 it cannot be reached, so one frame remains.
        std::copy(length.begin(), length.end(), bytes.begin() + static_cast<std::ptrdiff_t>(secondFrameLength));
        CCalculationProcessFileReader reader;
        ASSERT_TRUE(reader.Open(files.Write("z.VXFP2", bytes)));
        EXPECT_EQ(reader.GetFrameCount(), 1) << bad;
        EXPECT_TRUE(reader.GetWarning().empty());
    }
    // Fewer than 8 bytes after the last block: ignored.
    std::vector<char> bytes = f.bytes;
    // Three bytes cannot hold a length, so they are neither a frame nor a reason to warn.
    bytes.insert(bytes.end(), {1, 2, 3});
    CCalculationProcessFileReader reader;
    ASSERT_TRUE(reader.Open(files.Write("s.VXFP2", bytes)));
    EXPECT_EQ(reader.GetFrameCount(), 3);
}

TEST(CalculationProcessFileReader, RefusesMissingFilesAndImpossibleHeaderLengths)
{
    TempFiles files;
    CCalculationProcessFileReader reader;
    EXPECT_FALSE(reader.Open("/nonexistent/dir/x.VXFP2"));
    EXPECT_EQ(reader.GetError(), "文件无法打开");

    // Only 16 bytes follow the length, so 1000 runs past the end. INT64_MAX also covers the sum of
    // offset and length, which would not fit in 64 signed bits.
    const std::vector<std::int64_t> lengths{0, -1, 1000, INT64_MAX};
    for (std::int64_t h : lengths)
    {
        std::vector<char> bytes;
        AppendLength(bytes, h);
        bytes.insert(bytes.end(), 16, 'x');
        EXPECT_FALSE(reader.Open(files.Write("bad.VXFP2", bytes))) << h;
        EXPECT_EQ(reader.GetError(), "文件头长度无效（字节位置 0）");
        // The same reader is used for each attempt, so a failed Open must leave it closed and with
        // an empty index.
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.GetFrameCount(), 0);
    }
    EXPECT_FALSE(reader.Open(files.Write("tiny.VXFP2", {1, 2, 3})));
    EXPECT_EQ(reader.GetError(), "文件头长度无效（字节位置 0）");
}

TEST(CalculationProcessFileReader, OutOfRangeFrameLeavesTheTargetUnchanged)
{
    TempFiles files;
    ThreeFrameFile f;
    CCalculationProcessFileReader reader;
    ASSERT_TRUE(reader.Open(files.Write("a.VXFP2", f.bytes)));
    CDataStream target;
    // The integer takes 5 bytes in the stream. Position 1 is neither the start nor the end, so a
    // target that was cleared, rewound or appended to would show in the checks below.
    target.WriteInt32(42);
    target.SetPosition(1);
    // With three frames the valid indices are 0 to 2, so 3 is the first one past the end.
    for (std::int64_t i : {std::int64_t{-1}, std::int64_t{3}, INT64_MAX})
    {
        EXPECT_FALSE(reader.ReadFrameBlock(i, target)) << i;
        EXPECT_EQ(reader.GetError(), "帧序号超出范围");
        EXPECT_EQ(target.Size(), 5u);
        EXPECT_EQ(target.Position(), 1u);
    }
    reader.Reset();
    EXPECT_EQ(reader.GetFrameCount(), 0);
    EXPECT_FALSE(reader.ReadFrameBlock(0, target));
    EXPECT_EQ(reader.GetError(), "帧序号超出范围") << "Reset keeps no index";
}

TEST(CalculationProcessFileReader, IndexesFilesLargerThanItsReadWindow)
{
    // Frames of different sizes put their lengths at every kind of offset, some straddling
    // the reader's read window.
    TempFiles files;
    const Header h = MakeSampleHeader(300, {"BasicData", "ParticleParticleContactForce"});
    std::vector<char> bytes;
    AppendRecord(bytes, WriteHeader(h));
    std::vector<std::int64_t> offsets;
    std::vector<CDataStream> frames;
    for (int k = 0; k < 40; ++k)
    {
        Frame f = MakeSampleFrame(h, k);
        // The counts run 0, 7, 14 and so on, wrapping at 53: k = 8 gives 56 % 53 = 3. As 7 and 53
        // share no factor, the forty frames have forty different counts.
        f.particleContacts.resize(static_cast<std::size_t>(k * 7 % 53));
        frames.push_back(WriteFrame(h, f));
        // Taken before the record is appended: the block starts 8 bytes after the current end,
        // behind its length.
        offsets.push_back(static_cast<std::int64_t>(bytes.size()) + 8);
        AppendRecord(bytes, frames.back());
    }
    // Guards the premise of the test: the file must be larger than 262144 bytes.
    ASSERT_GT(bytes.size(), 4u * 64 * 1024);
    CCalculationProcessFileReader reader;
    ASSERT_TRUE(reader.Open(files.Write("big.VXFP2", bytes)));
    ASSERT_EQ(reader.GetFrameCount(), 40);
    for (int k = 0; k < 40; ++k)
    {
        EXPECT_EQ(reader.GetFrameOffset(k), offsets[k]);
        CDataStream block;
        ASSERT_TRUE(reader.ReadFrameBlock(k, block));
        EXPECT_EQ(BlockBytes(block), BlockBytes(frames[k])) << k;
    }
}
