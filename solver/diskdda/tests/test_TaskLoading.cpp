// Tasks laid out by the export load through the factory into the expected records.
#include "TaskTestFixture.h"

#include "CSolverPlatform.h"
#include "TaskLoadMessages.h"

using namespace DiskDDASolver;
using namespace TaskTest;

namespace
{

// The first disk of the rich task: its values, then its contacts, bonds and micro-crack.
void ExpectRichDiskValues(const CTaskDisk& d)
{
    // Exact comparison of doubles is right here: the values are stored in the file as 8-byte
    // numbers and are not converted through text, so no rounding can creep in.
    EXPECT_EQ(d.GroupId, 4);
    EXPECT_EQ(d.Selected, 1);
    EXPECT_EQ(d.Radius, 0.5);
    EXPECT_EQ(d.Density, 2500);
    EXPECT_EQ(d.YoungModulus, 5e10);
    EXPECT_EQ(d.FrictionalCoefficient, 0.5);
    EXPECT_EQ(d.VelocityReductionIndex, 0.1);
    EXPECT_EQ(d.AntiRollingCoefficient, 0.05);
    EXPECT_EQ(d.InitVelocityX, 1.5);
    EXPECT_EQ(d.InitVelocityY, -2.5);
    EXPECT_EQ(d.InitRotationVelocity, 0.3);
    EXPECT_EQ(d.GravityX, 0.1);
    EXPECT_EQ(d.GravityY, -9.81);
    EXPECT_EQ(d.InitDisplacementY, 0.02);
    EXPECT_EQ(d.InitPointLoadX, 10);
    EXPECT_EQ(d.DirectionalityConstraintX, 0.6);
    EXPECT_EQ(d.DirectionalityConstraintY, 0.8);
    EXPECT_EQ(d.DirectionalityConstraintDisplacement, 0.003);
    EXPECT_EQ(d.DirectionalityConstraintStiffness, 2e8);
    EXPECT_EQ(d.DisplacementConstraintX, 0.004);
    EXPECT_EQ(d.DisplacementConstraintY, 0.005);
    EXPECT_EQ(d.DisplacementConstraintStiffness, 4e8);
    EXPECT_EQ(d.WaveVelocityX, 300);
    EXPECT_EQ(d.ConstantPointLoadY, -6);
    EXPECT_EQ(d.JointSide, 12);
    EXPECT_EQ(d.JointNormalY, 1);
    EXPECT_EQ(d.JointWidth, 0.02);
    EXPECT_EQ(d.JointFrictionFactor, 0.4);
    EXPECT_EQ(d.JointYoungModulus, 3e9);
    EXPECT_EQ(d.ExtraValues, (std::vector<double>{7.5, -1.0}));
}

// A failed ASSERT leaves only this helper, not the test that called it; it protects the element
// access that follows, and the remaining helpers still run and report.
void ExpectRichDiskContacts(const CTaskDisk& d)
{
    ASSERT_EQ(d.DiskDiskContacts.size(), 1u);
    const CTaskDiskDiskContact& c = d.DiskDiskContacts[0];
    EXPECT_EQ(c.OtherDisk, 1);
    EXPECT_EQ(c.ContactState, -1);
    EXPECT_EQ(c.JointType, 1);
    EXPECT_EQ(c.ReferenceDistance, 1.1);
    EXPECT_EQ(c.SlideDirectionX, -1.0);
    EXPECT_EQ(c.MinNormalForce, 888888.8);
    EXPECT_EQ(c.ExtraValues, std::vector<double>{42.0});
    ASSERT_EQ(d.DiskFixedLineContacts.size(), 1u);
    EXPECT_EQ(d.DiskFixedLineContacts[0].ReferenceDistance, 0.45);
    EXPECT_EQ(d.DiskFixedLineContacts[0].ExtraValues, (std::vector<double>{1, 2, 3}));
    ASSERT_EQ(d.DiskMovableLineContacts.size(), 1u);
    EXPECT_EQ(d.DiskMovableLineContacts[0].ReferenceDistance, 0.49);
    ASSERT_EQ(d.Bonds.size(), 1u);
    // The bond leads to disk 2 and the contact to disk 1. They need different partners, because
    // loading removes a contact between two disks that are also bonded.
    const CTaskBond& b = d.Bonds[0];
    EXPECT_EQ(b.OtherDisk, 2);
    EXPECT_EQ(b.NormalStiffness, 2e9);
    EXPECT_EQ(b.ShearStiffness, 1.6e9);
    EXPECT_EQ(b.BondState, 1);
    EXPECT_EQ(b.TensileStrength, 3e6);
    EXPECT_EQ(b.InternalFrictionAngle, 30);
    EXPECT_EQ(b.Cohesion, 1e6);
    EXPECT_EQ(b.VelocityReductionIndex, 0.1);
    EXPECT_EQ(b.ExtraValues, std::vector<double>{0.5});
    ASSERT_EQ(d.MicroCracks.size(), 1u);
    EXPECT_EQ(d.MicroCracks[0].Y2, 0.4);
}

// The rich task's lines and bolts.
void ExpectRichLinesAndBolts(const CTaskModel& m)
{
    // Each list is checked for its size before its first element is used, since indexing an empty
    // vector is undefined.
    ASSERT_EQ(m.TaskFixedLineCount(), 1);
    const CTaskFixedLine& l = m.TaskFixedLines[0];
    EXPECT_EQ(l.Offset, -2);
    EXPECT_EQ(l.Length, 4);
    EXPECT_EQ(l.DX, 4);
    EXPECT_EQ(l.YoungModulus, 1e9);
    EXPECT_EQ(l.FrictionalCoefficient, 0.3);
    EXPECT_EQ(l.AntiRollingCoefficient, 0.2);
    EXPECT_EQ(l.ExtraValues, std::vector<double>{11});
    ASSERT_EQ(m.TaskMovableLineCount(), 1);
    const CTaskMovableLine& ml = m.TaskMovableLines[0];
    EXPECT_EQ(ml.GroupId, 9);
    EXPECT_EQ(ml.MoveMode, 3);
    EXPECT_EQ(ml.ModeParameter, (std::array<double, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(ml.MovePhase);
    EXPECT_EQ(ml.UseModeLoad, 1);
    EXPECT_EQ(ml.ModeLoadVy, -0.5);
    EXPECT_EQ(ml.End2VelocityY, 0.4);
    EXPECT_EQ(ml.StartTime, 0.5);
    EXPECT_EQ(ml.EndTime, 2.5);
    ASSERT_EQ(m.TaskBoltCount(), 1);
    EXPECT_EQ(m.TaskBolts[0].Diameter, 0.02);
    EXPECT_EQ(m.TaskBolts[0].ExtraParameters[0], 0.01);
    ASSERT_EQ(m.TaskOldBoltCount(), 1);
    EXPECT_EQ(m.TaskOldBolts[0].BoltCode, -1);
    EXPECT_EQ(m.TaskOldBolts[0].SegmentValues[18], 9.0);
}

// The rich task's time tables and settings.
void ExpectRichTimeTablesAndSettings(const CTaskModel& m)
{
    EXPECT_EQ(m.CPLIT, 0.2);
    ASSERT_EQ(m.TimeDependentLoads.size(), 1u);
    // The ids are already ascending and free of repeats, so the tidying done on loading leaves
    // them unchanged; PairsMoveToTheLowerDiskAndRepeatsAreMerged covers a list that does change.
    EXPECT_EQ(m.TimeDependentLoads[0].DiskIds, (std::vector<int>{0, 2}));
    EXPECT_EQ(m.TimeDependentLoads[0].DirectionY, -1);
    EXPECT_EQ(m.TimeDependentLoads[0].Times, (std::vector<double>{0, 1}));
    EXPECT_EQ(m.TimeDependentLoads[0].Values, (std::vector<double>{0, 100}));
    ASSERT_EQ(m.TimeDependentVelocities.size(), 1u);
    EXPECT_EQ(m.TimeDependentVelocities[0].Values, (std::vector<double>{0.5, 1.5}));

    const CTaskSettings& s = m.Settings;
    EXPECT_EQ(s.CalculationDynamicGrade, 3);
    EXPECT_EQ(s.CalSpanContMode, 2);
    EXPECT_EQ(s.ConvergenceValue, 180);
    EXPECT_EQ(s.ConvergenceMonitoringStep, 100);
    EXPECT_EQ(s.SaveIntervalTime, 1.0);
    EXPECT_EQ(s.CAX1, -2);
    EXPECT_EQ(s.CAY2, 2);
    EXPECT_EQ(s.SolverError, 1e-8);
    EXPECT_EQ(s.CustomVariableValues, (std::vector<double>{1.25, 2.5}));
    // Only the size of the nested block is compared, not its bytes.
    EXPECT_EQ(m.CustomData.Size(), TaskTestWriter::EmptyNestedBlock().Size());
}

// Goes the whole way through a real file and the factory, unlike the tests that hand bytes
// straight to ParseTaskFile. The extension must be spelled ".Sol2", while spaces, brackets and
// digits in the name are allowed.
TEST(TaskLoading, RichExportGivesTheExpectedRecords)
{
    CTempFolder folder;
    const auto path = folder / "model (20261213090000).Sol2";
    TaskTestWriter::WriteFile(path, TaskTestWriter::Write(RichTask()));
    std::string message;
    auto solver = Load(path, message);
    // The message is checked before the pointer, so a failed load shows its reason and the test
    // stops before using a null solver.
    ASSERT_EQ(message, "Success");
    ASSERT_NE(solver, nullptr);
    const CTaskModel& m = solver->Task();

    EXPECT_EQ(m.PreVersion, "KELMORATH.2D-Pre V1.1");
    EXPECT_EQ(m.OutputQuantitySet, (std::set<std::string>{"BasicData", "ParticleBondForce"}));
    ASSERT_EQ(m.TaskDiskCount(), 3);
    ExpectRichDiskValues(m.TaskDisks[0]);
    ExpectRichDiskContacts(m.TaskDisks[0]);
    ExpectRichLinesAndBolts(m);
    ExpectRichTimeTablesAndSettings(m);

    // These totals are not checked against fields of the export but follow from the records: the
    // extremes over the three disks' radii, and the number of bonds and cracks over all disks.
    EXPECT_EQ(m.MaxRadius, 0.7);
    EXPECT_EQ(m.MinRadius, 0.5);
    EXPECT_EQ(m.TotalBondCount, 1);
    EXPECT_EQ(m.TotalMicroCrackCount, 1);
    EXPECT_EQ(solver->GetCalculationState(), 0);
}

// Loading accepts a task without disks, although CheckTaskForCalculation refuses to run one. With
// no disk to measure, both radius extremes must come out as 0 and not as some start value of the
// search.
TEST(TaskLoading, EmptyExportLoadsWithItsSettings)
{
    TaskTestWriter::CExportTask task;
    task.outputNames = {"ParticleVelocity"}; // without "BasicData" the export writes an empty set
    CDataStream bytes = TaskTestWriter::Write(task);
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    EXPECT_TRUE(solver.Task().OutputQuantitySet.empty());
    EXPECT_EQ(solver.Task().TaskDiskCount(), 0);
    EXPECT_EQ(solver.Task().MaxRadius, 0);
    EXPECT_EQ(solver.Task().MinRadius, 0);
    EXPECT_EQ(solver.Task().Settings.ConvergenceValue, 180);
}

TEST(TaskLoading, OutputSetMayBeAbsent)
{
    TaskTestWriter::CExportTask task;
    task.outputNames.clear();
    task.disks.resize(1);
    const CDataStream full = TaskTestWriter::Write(task);
    // Cut the (empty) SET out: tag, count tag, four count bytes.
    CDataStream head;
    head.WriteString(task.solverVersion);
    head.WriteString(task.preVersion);
    // An empty set is its tag plus a count of 5 bytes, six bytes in all. They are cut out right
    // behind the two version texts, so the disk count follows directly and the reader has to
    // notice from the next tag that the set is absent.
    const std::size_t setBytes = 1 + 5;
    CDataStream bytes;
    bytes.Assign(full.Data(), head.Size());
    bytes.WriteRaw(full.Data() + head.Size() + setBytes, full.Size() - head.Size() - setBytes);
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    EXPECT_EQ(solver.Task().TaskDiskCount(), 1);
}

// The bare number and the form with "V" are accepted beside the full text, but the comparison is
// exact: one trailing space is enough for a mismatch. Texts of the sibling programs get a message
// of their own, even though they carry the same number.
TEST(TaskLoading, VersionTexts)
{
    struct CCase
    {
        const char* version;
        std::string expected;
    };
    const CCase cases[] = {
        {"KELMORATH.2D-Solver V1.1", "Success"},
        {"1.1", "Success"},
        {"V1.1", "Success"},
        {"KELMORATH.2D-Solver V1.2", TaskLoadMessages::kVersionMismatch},
        {"KELMORATH.2D-Solver V1.1 ", TaskLoadMessages::kVersionMismatch},
        {"", TaskLoadMessages::kVersionMismatch},
        {"KELMORATH.2D-Pre V1.1", TaskLoadMessages::kNotATask},
        {"KELMORATH.2D-Post V1.1", TaskLoadMessages::kNotATask},
    };
    for (const CCase& c : cases)
    {
        TaskTestWriter::CExportTask task;
        task.solverVersion = c.version;
        EXPECT_EQ(Parse(TaskTestWriter::Write(task)), c.expected) << c.version;
    }
    // The file starts with an integer instead of a text, which counts as a version mismatch and
    // not as damaged data.
    CDataStream noText;
    noText.WriteInt32(1);
    EXPECT_EQ(Parse(noText), TaskLoadMessages::kVersionMismatch);
}

// The factory adds errors of its own, for the extension and for opening the file, to those of the
// parser. Each failure must return a null pointer together with its text.
TEST(TaskLoading, FactoryErrorTexts)
{
    CTempFolder folder;
    TaskTestWriter::CExportTask task;
    task.solverVersion = "KELMORATH.2D-Solver V2.0";
    TaskTestWriter::WriteFile(folder / "old.Sol2", TaskTestWriter::Write(task));
    // The content is a valid task, so the refusal can only come from the extension, whose case
    // matters.
    TaskTestWriter::WriteFile(folder / "lower.sol2", TaskTestWriter::Write(TaskTestWriter::CExportTask{}));
    std::string message;
    EXPECT_EQ(Load(folder / "old.Sol2", message), nullptr);
    EXPECT_EQ(message, "文件读取失败：版本号不一致。");
    EXPECT_EQ(Load(folder / "lower.sol2", message), nullptr);
    EXPECT_EQ(message, "尚未支持.sol2格式文件");
    const auto missing = folder / "无此文件.Sol2";
    EXPECT_EQ(Load(missing, message), nullptr);
    // The expected path goes through the platform's own conversion, because the narrow form of a
    // name with Chinese characters depends on the system.
    EXPECT_EQ(message, "无法打开文件：" + SolverPlatform().PathToNarrow(missing));
    // A folder cannot be read as a task: the failed read fails the load.
    std::filesystem::create_directories(folder / "folder.Sol2");
    EXPECT_EQ(Load(folder / "folder.Sol2", message), nullptr);
    EXPECT_NE(message, "Success");
}

// After loading, a pair of disks is stored once, at the disk with the lower index, and a bond
// takes precedence over a contact of the same pair. The second argument of Contact is a distance
// that serves as a label here, showing which of several repeats survived.
TEST(TaskLoading, PairsMoveToTheLowerDiskAndRepeatsAreMerged)
{
    using namespace TaskTestWriter;
    CExportTask task;
    task.disks.resize(4);
    task.fixedLines.resize(2);
    // Disk 2 lists contacts with 0 (moves to disk 0) and twice with 3 (the first stays).
    task.disks[2].contacts = {Contact(0, 2.0), Contact(3, 3.0), Contact(3, 3.5)};
    // Disk 0 already has a contact with 2: the moved one is a repeat and goes.
    task.disks[0].contacts = {Contact(2, 2.5), Contact(1, 1.0)};
    // A bond from 3 to 1 moves to disk 1; disk 1's contact with 3 then goes.
    task.disks[1].contacts = {Contact(3, 1.3)};
    // The bond is listed at the higher disk, so it has to be moved before contacts are compared
    // with bonds; otherwise the contact that disk 1 has with 3 would stay.
    task.disks[3].bonds = {Bond(1)};
    // Repeated line contacts keep the first.
    task.disks[3].fixedLineContacts = {LineContact(1, 0.1), LineContact(0, 0.2), LineContact(1, 0.3)};
    // The ids 3, 1, 3 must come out as 1, 3: sorted and without the repeat.
    task.timeLoads = {TimeEntry({3, 1, 3}, 0, 1, {0, 1})};
    CDataStream bytes = Write(task);
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    const auto& disks = solver.Task().TaskDisks;
    ASSERT_EQ(disks[0].DiskDiskContacts.size(), 2u);
    // The distance 2.5 shows that the disk's own entry won over the one moved from disk 2, which
    // carried 2.0.
    EXPECT_EQ(disks[0].DiskDiskContacts[0].ReferenceDistance, 2.5);
    EXPECT_EQ(disks[0].DiskDiskContacts[1].OtherDisk, 1);
    EXPECT_TRUE(disks[1].DiskDiskContacts.empty());
    ASSERT_EQ(disks[1].Bonds.size(), 1u);
    EXPECT_EQ(disks[1].Bonds[0].OtherDisk, 3);
    ASSERT_EQ(disks[2].DiskDiskContacts.size(), 1u);
    EXPECT_EQ(disks[2].DiskDiskContacts[0].ReferenceDistance, 3.0);
    EXPECT_TRUE(disks[3].Bonds.empty());
    ASSERT_EQ(disks[3].DiskFixedLineContacts.size(), 2u);
    EXPECT_EQ(disks[3].DiskFixedLineContacts[0].ReferenceDistance, 0.1);
    EXPECT_EQ(disks[3].DiskFixedLineContacts[1].ReferenceDistance, 0.2);
    EXPECT_EQ(solver.Task().TotalBondCount, 1);
    EXPECT_EQ(solver.Task().TimeDependentLoads[0].DiskIds, (std::vector<int>{1, 3}));
}

// Both routes to a repeat are tested at size: 50000 equal contacts in the disk's own list, and
// 50000 more moved over from disk 2. Comparing each pair within one such list would take about
// 1.25 billion comparisons, so the merge must not work that way.
TEST(TaskLoading, LongRepeatListsCollapseToOneEntry)
{
    TaskTestWriter::CExportTask task;
    task.disks.resize(3);
    task.disks[0].contacts.assign(50000, TaskTestWriter::Contact(1));
    task.disks[2].contacts.assign(50000, TaskTestWriter::Contact(0));
    CDataStream bytes = TaskTestWriter::Write(task);
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    const auto& contacts = solver.Task().TaskDisks[0].DiskDiskContacts;
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].OtherDisk, 1);
    // All the contacts that disk 2 listed with disk 0 end as one entry here, its partner turned
    // round from 0 to 2.
    EXPECT_EQ(contacts[1].OtherDisk, 2);
    EXPECT_TRUE(solver.Task().TaskDisks[2].DiskDiskContacts.empty());
}

// A stored direction of (0, 0) means that none was given, so the load takes the second end minus
// the first: 4 - 1 = 3 and 6 - 2 = 4. A movable line wraps the same line record and is completed
// in the same way.
TEST(TaskLoading, LinesWithoutDirectionGetItFromTheirEnds)
{
    TaskTestWriter::CExportTask task;
    TaskTestWriter::CExportLine line;
    line.x1 = 1, line.y1 = 2, line.x2 = 4, line.y2 = 6;
    line.directionSlots = {0, 0};
    task.fixedLines = {line};
    TaskTestWriter::CExportMovableLine movable;
    movable.line = line;
    task.movableLines = {movable};
    CDataStream bytes = TaskTestWriter::Write(task);
    CDiskDDA solver;
    ASSERT_EQ(solver.ParseTaskFile(bytes), "Success");
    EXPECT_EQ(solver.Task().TaskFixedLines[0].DX, 3);
    EXPECT_EQ(solver.Task().TaskFixedLines[0].DY, 4);
    EXPECT_EQ(solver.Task().TaskMovableLines[0].DY, 4);
}

} // namespace
