// The model file: its layout and a write-read round trip of a loaded task.
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"
#include "TaskTestFixture.h"

using namespace DiskDDASolver;
using namespace TaskTest;

namespace
{

// The comparison is against the records the solver holds after parsing, not against RichTask()
// itself, so a mismatch points to the model file's writer or reader and not to the first parse.
TEST(ModelFile, LoadedTaskWrittenAndReadAgainGivesEqualRecords)
{
    CDataStream bytes = TaskTestWriter::Write(RichTask());
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    CDataStream file;
    solver.SerializeAutosaveModel(file);

    CTaskModel back;
    ASSERT_EQ(ReadTaskStream(file, ETaskLayout::ModelFile, solver.GetVersion(), back), "Success");
    // Bytes left over would mean that the writer puts out more than the reader consumes, which
    // equal records alone would not reveal.
    EXPECT_TRUE(file.AtEnd());
    const CTaskModel& task = solver.Task();
    EXPECT_EQ(back.PreVersion, task.PreVersion);
    EXPECT_EQ(back.OutputQuantitySet, task.OutputQuantitySet);
    EXPECT_EQ(back.TaskDisks, task.TaskDisks); // extra values included
    EXPECT_EQ(back.TaskFixedLines, task.TaskFixedLines);
    EXPECT_EQ(back.TaskMovableLines, task.TaskMovableLines);
    EXPECT_TRUE(back.TaskBolts.empty()); // a model file holds bolts only as segments
    EXPECT_EQ(back.TaskOldBolts, task.TaskOldBolts);
    EXPECT_EQ(back.CPLIT, task.CPLIT);
    EXPECT_EQ(back.TimeDependentLoads, task.TimeDependentLoads);
    EXPECT_EQ(back.TimeDependentVelocities, task.TimeDependentVelocities);
    EXPECT_EQ(back.Settings, task.Settings);
    // The sizes must agree before the contents are compared. The strings are built with an
    // explicit length, so zero bytes inside the custom data are compared too instead of ending the
    // text.
    ASSERT_EQ(back.CustomData.Size(), task.CustomData.Size());
    EXPECT_EQ(std::string(back.CustomData.Data(), back.CustomData.Size()),
              std::string(task.CustomData.Data(), task.CustomData.Size()));

    // The same records written as a task read back unchanged too.
    CDataStream asTask;
    // The bolt segments go in as an argument of their own, beside the task. Bolts can be compared
    // in this layout, unlike in the model file read above.
    WriteTaskModel(task, ETaskLayout::SolverTask, solver.GetVersion(), task.TaskOldBolts, asTask);
    CDiskDDA again;
    ASSERT_EQ(again.ParseTaskFile(asTask), "Success");
    EXPECT_EQ(again.Task().TaskDisks, task.TaskDisks);
    EXPECT_EQ(again.Task().TaskBolts, task.TaskBolts);
}

// The expected bytes are spelled out with literal values from a solver that has loaded no task. A
// changed default, field order or field width therefore fails here, even if writer and reader
// change together and the round trip still passes.
TEST(ModelFile, EmptyModelLayout)
{
    CDiskDDA solver;
    CDataStream file;
    solver.SerializeAutosaveModel(file);
    CDataStream expected;
    expected.WriteString("KELMORATH.2D-Solver V1.1");
    expected.WriteString("KELMORATH.2D-Pre V1.1");
    expected << std::set<std::string>{};
    for (int i = 0; i < 4; ++i)
        expected.WriteInt32(0);
    expected.WriteDouble(0.0);
    expected.WriteInt32(0);
    expected.WriteInt32(0);
    expected.WriteInt32(2), expected.WriteInt32(0), expected.WriteDouble(5e-7), expected.WriteInt32(10);
    expected.WriteDouble(1e-5), expected.WriteDouble(0.01), expected.WriteInt32(100);
    for (int i = 0; i < 4; ++i)
        expected.WriteDouble(0.0);
    expected.WriteDouble(1e-12), expected.WriteInt32(1), expected.WriteInt32(0);
    expected.WriteInt32(0);
    expected.WriteChar(11);
    expected.WriteInt64(0);
    EXPECT_EQ(std::string(file.Data(), file.Size()), std::string(expected.Data(), expected.Size()));
}

TEST(ModelFile, EntrySizes)
{
    CTaskModel model;
    // One default entry per list; its inner lists are empty, so they add their counts and nothing
    // else.
    model.TaskDisks.resize(1);
    model.TaskFixedLines.resize(1);
    model.TaskMovableLines.resize(1);
    CDataStream empty, one;
    // Subtracting this stream's size cancels what both streams share, leaving the bytes of the
    // added entries: 351 + 141 + 279 + 317 = 1088.
    WriteTaskModel(CTaskModel{}, ETaskLayout::ModelFile, "V1.1", {}, empty);
    WriteTaskModel(model, ETaskLayout::ModelFile, "V1.1", {CTaskOldBolt{}}, one);
    // disk 321 + extra count + five list counts; fixed line 136 + 5; movable line 274 + 5; segment 317.
    EXPECT_EQ(one.Size() - empty.Size(), (321 + 5 + 25) + (136 + 5) + (274 + 5) + 317u);
}

} // namespace
