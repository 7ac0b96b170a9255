// Damaged and hostile task files: every one is refused with its text, none crashes or allocates
// from an unchecked count.
#include "TaskTestFixture.h"

#include "TaskLoadMessages.h"

#include <cstring>
#include <limits>

using namespace DiskDDASolver;
using namespace TaskTest;

namespace
{

// Bytes of the export up to (not including) the settings block.
std::size_t SettingsOffset(const TaskTestWriter::CExportTask& task)
{
    // The offset is counted back from the end of the file, because the records in front vary in
    // length while the size of what follows can be worked out. Each INT32 takes 5 bytes with its
    // type tag and each DOUBLE takes 9, so the settings need 35 + 72 = 107 bytes plus 9 for each
    // custom variable.
    const CDataStream full = TaskTestWriter::Write(task);
    // Seven INT32 (grade, mode, monitoring step, UVI, output, special, custom count), eight DOUBLE.
    const std::size_t settingsBytes = 7 * 5 + 8 * 9 + 9 * task.settings.customVariables.size();
    // Behind the settings come three single bytes, an 8-byte length and the nested block itself.
    // ExactTextsOfDamagedFiles subtracts the same tail to find the start of that block.
    return full.Size() - settingsBytes - (1 + 1 + 1 + 8 + TaskTestWriter::EmptyNestedBlock().Size());
}

// Cuts the file at each length from 0 to one byte short of complete, so each field boundary and
// each position inside a field is tried as the end of the data.
TEST(TaskHostileInput, EveryTruncationIsRefused)
{
    const CDataStream full = TaskTestWriter::Write(RichTask());
    for (std::size_t size = 0; size < full.Size(); ++size)
    {
        CDataStream cut;
        cut.Assign(full.Data(), size);
        EXPECT_NE(Parse(cut), "Success") << "length " << size;
    }
    // The uncut bytes must load, which shows that the refusals above come from the cut alone.
    EXPECT_EQ(Parse(full), "Success");
}

// Each damage is aimed at one known offset, and the expected text contains that offset. A change
// to the export layout therefore has to be followed in the offsets computed here and in
// SettingsOffset.
TEST(TaskHostileInput, ExactTextsOfDamagedFiles)
{
    const TaskTestWriter::CExportTask task = RichTask();
    const CDataStream full = TaskTestWriter::Write(task);
    const std::size_t settings = SettingsOffset(task);
    const std::size_t custom = full.Size() - (1 + 1 + 1 + 8 + TaskTestWriter::EmptyNestedBlock().Size());

    // The data stops exactly on the boundary in front of the settings, so the blocks before it are
    // complete and the settings are the first to fail.
    CDataStream endsAfterHistories;
    endsAfterHistories.Assign(full.Data(), settings);
    EXPECT_EQ(Parse(endsAfterHistories), TaskLoadMessages::Damaged("计算设置", settings));

    CDataStream noCustom;
    noCustom.Assign(full.Data(), custom);
    EXPECT_EQ(Parse(noCustom), TaskLoadMessages::BadNestedBlock(kCustomMissingText, custom));

    CDataStream longCustom;
    longCustom.Assign(full.Data(), full.Size());
    const std::int64_t tooLong = 1000;
    // Skips the three single bytes in front of the length and overwrites its eight bytes; memcpy
    // is used because the field may start at an unaligned address. The reported position is the
    // start of the block, not that of the length.
    std::memcpy(const_cast<char*>(longCustom.Data()) + custom + 3, &tooLong, sizeof tooLong);
    EXPECT_EQ(Parse(longCustom), TaskLoadMessages::BadNestedBlock(kCustomLengthText, custom));

    // A DOUBLE where the first disk's group id belongs.
    CDataStream wrongType;
    wrongType.Assign(full.Data(), full.Size());
    // Writing the same leading fields again gives the offset of the first disk without a fixed
    // number: two version texts, the output names and the disk count. The byte at that offset is
    // the type tag of the group id.
    CDataStream head;
    head.WriteString(task.solverVersion);
    head.WriteString(task.preVersion);
    head << task.outputNames;
    head.WriteInt32(3);
    const_cast<char*>(wrongType.Data())[head.Size()] = CDataStream::DOUBLE;
    EXPECT_EQ(Parse(wrongType), TaskLoadMessages::Damaged("颗粒 第 1 条", head.Size()));
}

// The texts themselves: Chinese, naming the block or record, keeping the byte.
TEST(TaskHostileInput, TextsNameTheBlockAndKeepTheByte)
{
    EXPECT_EQ(TaskLoadMessages::Damaged("计算设置", 120), "文件读取失败：计算设置：数据不完整或已损坏（字节位置 120）。");
    EXPECT_EQ(TaskLoadMessages::BadCount("颗粒", 1000, 57), "文件读取失败：颗粒：数量 1000 超出文件剩余数据（字节位置 57）。");
    EXPECT_EQ(TaskLoadMessages::BadNestedBlock(kCustomLengthText, 590270),
              "文件读取失败：任务数据块：长度无效或超出文件剩余数据（字节位置 590270）。");
}

// A count is compared with the data that is left and not merely with zero: 1000 is a plausible
// number, but the 100 integers that follow fill just 500 bytes. The count directly follows the
// version texts, as the output set may be absent.
TEST(TaskHostileInput, HugeAndNegativeCountsAreRefusedBeforeAllocation)
{
    for (int count : {2147483647, 1000, -1})
    {
        CDataStream bytes;
        bytes.WriteString("KELMORATH.2D-Solver V1.1");
        bytes.WriteString("KELMORATH.2D-Pre V1.1");
        // Position of the count's type tag, which is the byte that the message names.
        const std::size_t at = bytes.Size();
        bytes.WriteInt32(count);
        for (int i = 0; i < 100; ++i)
            bytes.WriteInt32(0);
        EXPECT_EQ(Parse(bytes), TaskLoadMessages::BadCount("颗粒", count, at)) << count;
    }
    // The same inside a record: a disk claiming two billion extra values.
    TaskTestWriter::CExportTask task;
    task.disks.resize(1);
    task.disks[0].customValues = {1.0};
    CDataStream bytes = TaskTestWriter::Write(task);
    CDataStream head;
    head.WriteString(task.solverVersion);
    head.WriteString(task.preVersion);
    head << task.outputNames;
    head.WriteInt32(1);
    const std::size_t at = head.Size() + 321; // the disk's values up to JointYoungModulus
    const int huge = 0x7fffffff;
    // The extra 1 steps over the type tag, so only the four bytes of the count change and the
    // field still reads as an INT32.
    std::memcpy(const_cast<char*>(bytes.Data()) + at + 1, &huge, 4);
    EXPECT_EQ(Parse(bytes), TaskLoadMessages::BadCount("颗粒 第 1 条", huge, at));
}

// Indices count from 0, and the task has two disks, one fixed line and no movable line. So 2, 1
// and 0 are the first invalid index of each kind, which catches a bound that is off by one.
TEST(TaskHostileInput, ReferencesOutsideTheirSequencesAreRefused)
{
    using namespace TaskTestWriter;
    using TaskLoadMessages::BadReference;
    // For contacts and bonds, the first number in the expected text is the disk that holds the
    // record and the second is the index it refers to.
    struct CCase
    {
        const char* name;
        void (*damage)(CExportTask&);
        std::string expected;
    };
    const CCase cases[] = {
        {"contact partner", [](CExportTask& t) { t.disks[1].contacts = {Contact(2)}; },
         BadReference("圆盘接触引用了不存在的圆盘", 1, 2)},
        {"negative partner", [](CExportTask& t) { t.disks[0].contacts = {Contact(-1)}; },
         BadReference("圆盘接触引用了不存在的圆盘", 0, -1)},
        {"self contact", [](CExportTask& t) { t.disks[1].contacts = {Contact(1)}; },
         BadReference("圆盘与自身接触", 1, 1)},
        {"bond partner", [](CExportTask& t) { t.disks[0].bonds = {Bond(5)}; },
         BadReference("粘结引用了不存在的圆盘", 0, 5)},
        {"self bond", [](CExportTask& t) { t.disks[0].bonds = {Bond(0)}; }, BadReference("圆盘与自身粘结", 0, 0)},
        {"fixed line", [](CExportTask& t) { t.disks[0].fixedLineContacts = {LineContact(1)}; },
         BadReference("固定线接触引用了不存在的固定线", 0, 1)},
        {"movable line", [](CExportTask& t) { t.disks[1].movableLineContacts = {MovableContact(0)}; },
         BadReference("移动线接触引用了不存在的移动线", 1, 0)},
        {"history disk",
         [](CExportTask& t) {
             // Disk 0 exists and disk 2 does not, so checking only the first id of the list would
             // miss the error.
             t.timeVelocities = {TimeEntry({0, 2}, 1, 0, {0, 1})};
         },
         BadReference("时变条件引用了不存在的圆盘", 0, 2)},
    };
    for (const CCase& c : cases)
    {
        // A fresh task for each case, so that only one reference is wrong and the message is
        // determined by it alone.
        CExportTask task;
        task.disks.resize(2);
        task.fixedLines.resize(1);
        c.damage(task);
        EXPECT_EQ(Parse(Write(task)), c.expected) << c.name;
    }
}

// Three numbers cannot be split into times with a value each. Both halves of the test use the same
// entry and differ only in the writer's flag, so the flag alone decides between refusal and
// success.
TEST(TaskHostileInput, OddTimeTableWithEveryNumberIsRefusedNotMisread)
{
    TaskTestWriter::CExportTask task;
    task.disks.resize(1);
    task.timeLoads = {TaskTestWriter::TimeEntry({0}, 0, 1, {0, 1, 2})};
    task.oddTableWritesEveryNumber = true;
    EXPECT_NE(Parse(TaskTestWriter::Write(task)), "Success");
    task.oddTableWritesEveryNumber = false;
    EXPECT_EQ(Parse(TaskTestWriter::Write(task)), "Success");
}

// An autosaved model comes from the same solver, yet must not load as a task. It is tried once
// with the content of a full task and once from an empty solver, since an empty model has fewer
// records that could give it away.
TEST(TaskHostileInput, ModelFileIsNotATask)
{
    CDataStream task = TaskTestWriter::Write(RichTask());
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(task), "Success");
    CDataStream model;
    solver.SerializeAutosaveModel(model);
    EXPECT_NE(Parse(model), "Success");
    // Also without bolts of any kind.
    CDataStream emptyModel;
    CDiskDDA().SerializeAutosaveModel(emptyModel);
    EXPECT_NE(Parse(emptyModel), "Success");
}

// The second file stops halfway, after parsing has already begun. The three disks of the first
// task must still be there, so a load may replace the current task only once it has succeeded.
TEST(TaskHostileInput, FailedLoadKeepsThePreviousTask)
{
    CDataStream good = TaskTestWriter::Write(RichTask());
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(good), "Success");
    CDataStream bad;
    bad.Assign(good.Data(), good.Size() / 2);
    EXPECT_NE(solver.ParseTaskFile(bad), "Success");
    EXPECT_EQ(solver.Task().TaskDiskCount(), 3);
}

// The result of Parse is ignored on purpose: a changed byte may still give a valid file, for
// instance inside a number, or where the byte already had that value. What is tested is that each
// of these inputs is read to an answer.
TEST(TaskHostileInput, FlippedBytesNeverCrash)
{
    const CDataStream full = TaskTestWriter::Write(RichTask());
    for (std::size_t at = 0; at < full.Size(); ++at)
        for (unsigned char value : {0x00, 0x02, 0xff})
        {
            CDataStream damaged;
            damaged.Assign(full.Data(), full.Size());
            const_cast<char*>(damaged.Data())[at] = static_cast<char>(value);
            (void)Parse(damaged);
        }
}

} // namespace

TEST(TaskHostileInput, ValuesTheCalculationCannotRunAreRefusedAtLoad)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Value is handed to Spoil, because a lambda without captures can become a function pointer
    // but cannot see the local nan and inf. The run-end case ignores it and sets its own number.
    struct CCase
    {
        const char* Name;
        void (*Spoil)(TaskTestWriter::CExportTask&, double);
        double Value;
        const char* Expected;
    };
    const CCase cases[] = {
        {"run-end mode below 0", [](TaskTestWriter::CExportTask& t, double) { t.settings.calSpanContMode = -1; }, 0,
         "任务数据无效：计算终止方式 -1 未知（0 总计算时间，1 总计算步数，2 及以上连续时步位移增量）。"},
        {"time step NaN", [](TaskTestWriter::CExportTask& t, double v) { t.settings.timeStep = v; }, nan,
         "任务数据无效：计算设置含有无效数值。"},
        {"allowed error infinite", [](TaskTestWriter::CExportTask& t, double v) { t.settings.solverError = v; }, inf,
         "任务数据无效：计算设置含有无效数值。"},
        {"stop value NaN", [](TaskTestWriter::CExportTask& t, double v) { t.settings.convergenceValue = v; }, nan,
         "任务数据无效：计算终止条件的数值无效。"},
        {"disk velocity infinite", [](TaskTestWriter::CExportTask& t, double v) { t.disks[1].initialVelocity[0] = v; },
         -inf, "任务数据无效：圆盘 1 含有无效数值。"},
        {"disk gravity NaN", [](TaskTestWriter::CExportTask& t, double v) { t.disks[2].gravity[1] = v; }, nan,
         "任务数据无效：圆盘 2 含有无效数值。"},
        {"contact distance NaN", [](TaskTestWriter::CExportTask& t, double v) { t.disks[0].contacts[0].distance = v; },
         nan, "任务数据无效：圆盘 0 含有无效数值。"},
        {"fixed line modulus infinite",
         [](TaskTestWriter::CExportTask& t, double v) {
             t.fixedLines.resize(1);
             t.fixedLines[0].material[0] = v;
         },
         inf, "任务数据无效：固定线 0 含有无效数值。"},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TaskTestWriter::CExportTask task = RichTask();
        // The task must load before it is spoiled, so that the one changed value explains the
        // refusal. The layout stays intact in each case; hence the texts name a setting or record
        // and no byte position.
        ASSERT_EQ(Parse(TaskTestWriter::Write(task)), "Success");
        c.Spoil(task, c.Value);
        EXPECT_EQ(Parse(TaskTestWriter::Write(task)), c.Expected);
    }
    // The user's own extra values are not the calculation's: they may hold anything.
    TaskTestWriter::CExportTask task = RichTask();
    task.disks[1].customValues = {nan, inf};
    EXPECT_EQ(Parse(TaskTestWriter::Write(task)), "Success");
    // The known run-end modes load: total time, total steps, and consecutive steps (2 and more).
    for (int mode : {0, 1, 2, 7})
    {
        // The task still carries the NaN and infinite extra values from above, so the modes are
        // accepted with them present.
        task.settings.calSpanContMode = mode;
        EXPECT_EQ(Parse(TaskTestWriter::Write(task)), "Success") << mode;
    }
}
