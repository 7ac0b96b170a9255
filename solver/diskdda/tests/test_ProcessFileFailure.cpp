// The process file when its output fails: nothing after the failure is appended, the file
// ends with its last complete record, and the writer holds the error to report.
#include "CCalculationProcessFileWriter.h"
#include "CProcessRecordFile.h"
#include "FileBytes.h"
#include "ProcessFileDecoder.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace DiskDDASolver::Testing
{
namespace
{

// Limits the size of files this process writes, so a write past the limit fails part-way
// (with EFBIG instead of the default SIGXFSZ); restores the old limit on destruction.
class CFileSizeLimit
{
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool Ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

TEST(ProcessFileFailure, AFileThatCannotBeMadeIsReportedAndNoFrameFollows)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto path = ScratchFolder() / "missing folder" / "run.VXFP2";
    CCalculationProcessFileWriter writer;
    EXPECT_FALSE(writer.WriteHeader(path, f.Source()));
    EXPECT_TRUE(writer.Failed());
    EXPECT_NE(writer.Error().find(path.string()), std::string::npos) << writer.Error();
    EXPECT_FALSE(writer.WriteFrame(f.Source()));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(ProcessFileFailure, AWriteThatFailsPartWayIsCutBackToTheLastCompleteFrame)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto path = ScratchFolder() / "full.VXFP2";

    // Size of the header and one frame, from a run without a limit.
    CCalculationProcessFileWriter probe;
    ASSERT_TRUE(probe.WriteHeader(path, f.Source()));
    const std::uint64_t oneFrame = probe.LastRecordBytes() + 8;
    const std::uint64_t headerAndFirst = probe.FileBytes();
    ASSERT_TRUE(probe.Finish(true)); // the good file of an earlier run
    const auto working = CCalculationProcessFileWriter::WorkingPath(path);

    // Room for the header, the first frame, one more frame and half of a third.
    CCalculationProcessFileWriter writer;
    {
        CFileSizeLimit limit(headerAndFirst + oneFrame + oneFrame / 2);
        ASSERT_TRUE(limit.Ok());
        ASSERT_TRUE(writer.WriteHeader(path, f.Source())) << writer.Error();
        EXPECT_TRUE(writer.WriteFrame(f.Source())) << writer.Error();
        EXPECT_FALSE(writer.WriteFrame(f.Source()));
    }
    EXPECT_TRUE(writer.Failed());
    EXPECT_NE(writer.Error().find("写入输出流失败"), std::string::npos) << writer.Error();
    EXPECT_NE(writer.Error().find(path.string()), std::string::npos);
    // No later frame is appended, even with room again.
    EXPECT_FALSE(writer.WriteFrame(f.Source()));
    EXPECT_EQ(std::filesystem::file_size(working), headerAndFirst + oneFrame);

    const CDecodedProcessFile file = DecodeProcessFile(working);
    EXPECT_EQ(file.Error, "");
    EXPECT_EQ(file.Frames.size(), 2u);
    // The failed run never replaces the earlier good file; its partial file keeps the working name.
    EXPECT_TRUE(writer.Finish(true));
    EXPECT_EQ(std::filesystem::file_size(path), headerAndFirst);
    EXPECT_EQ(std::filesystem::file_size(working), headerAndFirst + oneFrame);
}

TEST(ProcessFileFailure, ADeviceWithoutSpaceFailsTheHeader)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CProcessSourceFixture f;
    BuildSmallModel(f);
    CCalculationProcessFileWriter writer;
    EXPECT_FALSE(writer.WriteHeader("/dev/full", f.Source()));
    EXPECT_TRUE(writer.Failed());
    EXPECT_NE(writer.Error().find("/dev/full"), std::string::npos);
    EXPECT_FALSE(writer.WriteFrame(f.Source()));
}

TEST(ProcessFileFailure, InconsistentSolverDataIsRefusedInsteadOfRead)
{
    struct Case
    {
        const char* name;
        void (*damage)(CProcessSourceFixture&);
    };
    const Case cases[] = {
        {"bond partner out of range", [](CProcessSourceFixture& f) { f.Bonds[0].Other = 99; }},
        {"contact partner negative", [](CProcessSourceFixture& f) { f.Contacts[0].Other = -1; }},
        {"line contact disk out of range", [](CProcessSourceFixture& f) { f.FixedLineContacts[0].Disk = 4; }},
        {"movable-line contact line out of range", [](CProcessSourceFixture& f) { f.MovableLineContacts[0].Line = 1; }},
        {"bolt list names no segment", [](CProcessSourceFixture& f) { f.BoltSegmentList[0] = 7; }},
        {"bolt range past the list", [](CProcessSourceFixture& f) { f.SolverBolts[1].SegmentEnd = 9; }},
        {"a velocity array too short", [](CProcessSourceFixture& f) { f.DiskVelocityX.pop_back(); }},
    };
    for (const Case& c : cases)
    {
        CProcessSourceFixture f;
        BuildSmallModel(f);
        c.damage(f);
        CCalculationProcessFileWriter writer;
        EXPECT_FALSE(writer.WriteHeader(ScratchFolder() / "bad.VXFP2", f.Source())) << c.name;
        EXPECT_TRUE(writer.Failed()) << c.name;
        EXPECT_FALSE(writer.Error().empty()) << c.name;
    }
}

TEST(ProcessFileFailure, AFrameOfAnotherShapeIsRefusedAndTheFileStaysReadable)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto path = ScratchFolder() / "shape.VXFP2";
    CCalculationProcessFileWriter writer;
    ASSERT_TRUE(writer.WriteHeader(path, f.Source()));
    f.AddBolt(1);
    EXPECT_FALSE(writer.WriteFrame(f.Source()));
    EXPECT_TRUE(writer.Failed());
    writer.Close();
    const CDecodedProcessFile file = DecodeProcessFile(CCalculationProcessFileWriter::WorkingPath(path));
    EXPECT_EQ(file.Error, "");
    EXPECT_EQ(file.Frames.size(), 1u);
}

TEST(ProcessFileFailure, ANewHeaderStartsAFreshFileAfterAFailure)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto dir = ScratchFolder();
    CCalculationProcessFileWriter writer;
    EXPECT_FALSE(writer.WriteHeader(dir / "no such folder" / "a.VXFP2", f.Source()));
    ASSERT_TRUE(writer.WriteHeader(dir / "b.VXFP2", f.Source())) << writer.Error();
    EXPECT_FALSE(writer.Failed());
    EXPECT_TRUE(writer.WriteFrame(f.Source()));
    EXPECT_EQ(writer.FrameCount(), 2);
}

TEST(ProcessRecordFile, RecordsAreLengthPrefixedLittleEndianAndAnExistingFileIsEmptied)
{
    const auto path = ScratchFolder() / "records.bin";
    {
        CProcessRecordFile file;
        ASSERT_TRUE(file.Create(path));
        ASSERT_TRUE(file.Append("0123456789", 10));
    }
    CProcessRecordFile file;
    ASSERT_TRUE(file.Create(path));
    const std::vector<char> body(300, 'x');
    ASSERT_TRUE(file.Append(body.data(), body.size()));
    // Complete on disk before the file is closed.
    EXPECT_EQ(std::filesystem::file_size(path), 308u);
    EXPECT_EQ(file.CompleteBytes(), 308u);
    EXPECT_EQ(file.RecordCount(), 1);
    std::vector<char> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(path, bytes, error));
    EXPECT_EQ(std::vector<char>(bytes.begin(), bytes.begin() + 8), (std::vector<char>{44, 1, 0, 0, 0, 0, 0, 0}));
}

} // namespace
} // namespace DiskDDASolver::Testing
