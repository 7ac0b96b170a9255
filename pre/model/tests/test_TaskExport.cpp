// The solver-task export: the empty task byte for byte, the failure rules, and a worked model
// read back by a small independent decoder.
#include "TaskDecoder.h"
#include "TaskModelFixture.h"

#include "CDataStream.h"
#include "CPreModel.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <iterator>
#include <algorithm>

namespace
{

std::vector<char> Bytes(const CDataStream& s) { return {s.Data(), s.Data() + s.Size()}; }

std::vector<char> FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The expected stream is written by hand in the order of the layout, so a field that moves or
// changes its type on the export side fails here. The settings are taken from the getters, which
// keeps the test independent of the default values themselves.
TEST(TaskExport, EmptyModelMatchesLayoutByteForByte)
{
    CPreModel model;
    CPreDiskDDASolverSettings settings;
    settings.SetOutputQuantitySet({"Velocity"}); // no BasicData: an empty set is written
    CDataStream task;
    std::string error;
    ASSERT_TRUE(model.BuildSolverTask(settings, task, error)) << error;

    CDataStream expected;
    expected.WriteString("KELMORATH.2D-Solver V1.1");
    expected.WriteString("KELMORATH.2D-Pre V1.1");
    expected << std::set<std::string>{};
    for (int i = 0; i < 5; ++i) // disks, fixed lines, movable lines, bolts, old bolts
        expected.WriteInt32(0);
    expected.WriteDouble(settings.GetCPLIT());
    expected.WriteInt32(0), expected.WriteInt32(0);
    expected.WriteInt32(settings.GetCalculationDynamicGrade());
    expected.WriteInt32(settings.GetCalSpanContMode());
    expected.WriteDouble(settings.GetConvergenceValue());
    expected.WriteInt32(settings.GetConvergenceMonitoringStep());
    expected.WriteDouble(settings.GetTimeStep());
    expected.WriteDouble(settings.GetSaveIntervalTime());
    expected.WriteInt32(settings.GetUVI());
    expected.WriteDouble(settings.GetCAX1()), expected.WriteDouble(settings.GetCAY1());
    expected.WriteDouble(settings.GetCAX2()), expected.WriteDouble(settings.GetCAY2());
    expected.WriteDouble(settings.GetSolverError());
    expected.WriteInt32(settings.GetFileOutput());
    expected.WriteInt32(settings.GetSpecialSetting());
    expected.WriteInt32(0);
    // The last block is a stream of its own, inserted as one value into the task; with an empty
    // model it holds ten zero INT32s.
    CDataStream nested;
    for (int i = 0; i < 10; ++i)
        nested.WriteInt32(0);
    expected << nested;
    EXPECT_EQ(Bytes(task), Bytes(expected));
}

// Exports go to a folder named after the process id and the running test, so tests run in parallel
// do not touch each other's files. The observer hears the disk store, where the export reports its
// errors and notices, and writes into log, which is declared before it because its constructor
// takes it.
class TaskExportFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder =
            std::filesystem::temp_directory_path() / ("vorex_taskexport_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        m_path = m_folder / "task.Sol2";
        m_settings.SetTaskFilePath(m_path);
        model.GetDiskStore().GetImpl()->AddObserver(&observer);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::size_t Errors() const
    {
        // rfind with position 0 tests for a prefix. Notices begin with "disks:Notice" and are not
        // counted.
        return static_cast<std::size_t>(
            std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("disks:Error", 0) == 0; }));
    }

    CPreModel model;
    std::vector<std::string> log;
    RecordingObserver observer{"disks", log};
    std::filesystem::path m_folder, m_path;
    CPreDiskDDASolverSettings m_settings;
};

TEST_F(TaskExportFile, FailedCheckLeavesExistingTaskAndModelUntouched)
{
    const WorkedModel worked(model);
    ASSERT_TRUE(model.ExportSolverTask(m_settings));
    const std::vector<char> good = FileBytes(m_path);
    ASSERT_FALSE(good.empty());

    struct Case
    {
        const char* name;
        std::function<void(CPreModel&)> breakIt;
    };
    // Each case breaks one thing that the check has to find. Some lambdas use ids from worked on a
    // different model; this holds because both models are filled by the same constructor and so
    // get the same ids.
    const std::vector<Case> cases = {
        {"disk without material",
         [&](CPreModel& m) { m.GetDiskStore().GetImpl()->FindDisk(worked.disks[0])->MaterialId = -1; }},
        {"line without material",
         [](CPreModel& m) { m.GetFixedLineStore().GetImpl()->GetAllElements()[0]->MaterialId = 99; }},
        {"bond group material missing",
         [&](CPreModel& m) { m.GetBondMaterialStore().GetImpl()->RemoveMaterial(worked.bondMaterial); }},
        {"odd time table",
         [&](CPreModel& m) {
             std::vector<double> table{0.0, 1.0, 2.0};
             static_cast<CBCTimeDependentLoad*>(m.GetBoundaryConditionStore().GetImpl()->Get(worked.timeLoad))
                 ->SetDirectionAndTable(0, -1, table);
         }},
    };
    for (const Case& c : cases)
    {
        // A new model for each case keeps one fault from hiding another. It exports to the path
        // that already holds the good task, so a writer that overwrote the file before checking
        // would be caught by the byte comparison.
        CPreModel broken;
        const WorkedModel again(broken);
        broken.GetDiskStore().GetImpl()->AddObserver(&observer);
        c.breakIt(broken);
        // The log keeps growing over the cases, so the test looks at the difference: one failed
        // export, one error.
        const std::size_t errorsBefore = Errors();
        // A changed density would mean that materials had been applied to the model before the
        // check refused it. The disk at index 1 is used since the first case damages the one at
        // index 0.
        const double before = broken.GetDiskStore().GetImpl()->FindDisk(again.disks[1])->Current.Density;
        EXPECT_FALSE(broken.ExportSolverTask(m_settings)) << c.name;
        EXPECT_EQ(FileBytes(m_path), good) << c.name;
        EXPECT_EQ(Errors(), errorsBefore + 1) << c.name;
        EXPECT_EQ(broken.GetDiskStore().GetImpl()->FindDisk(again.disks[1])->Current.Density, before) << c.name;
        broken.GetDiskStore().GetImpl()->RemoveObserver(&observer);
    }
    std::size_t leftovers = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder))
        leftovers += entry.path() != m_path;
    EXPECT_EQ(leftovers, 0u);
}

TEST_F(TaskExportFile, UnwritablePathReportsFailure)
{
    // The parent folder does not exist. The model is empty, which the layout test shows to be
    // exportable, so the failure comes from the path alone.
    m_settings.SetTaskFilePath(m_folder / "missing-folder" / "task.Sol2");
    EXPECT_FALSE(model.ExportSolverTask(m_settings));
    EXPECT_EQ(Errors(), 1u);
}

TEST_F(TaskExportFile, RepeatedExportsAreIdentical)
{
    const WorkedModel worked(model);
    ASSERT_TRUE(model.ExportSolverTask(m_settings));
    const std::vector<char> first = FileBytes(m_path);
    // The second run starts from the same model as the first; loads or materials left behind in it
    // could add up or alter the bytes.
    ASSERT_TRUE(model.ExportSolverTask(m_settings));
    EXPECT_EQ(FileBytes(m_path), first);
}

// A joint that marks no disk leaves the task as if it were not there: the export says so, naming
// the joint group and the free group, and why when the joint is wider than twice the smallest
// radius (which the marking skips). A row of disks of radius 0.08 m at x = 0, 0.16, 0.32 in free
// group "A", under one joint condition that lists the joint groups of the case.
TEST_F(TaskExportFile, AJointThatMarksNoDiskIsSaidWithItsName)
{
    struct CJointGroup
    {
        std::string Name;
        double X, Width; // a vertical joint at x from y = -1 to 1 (m), of that width (m)
    };
    struct CCase
    {
        std::string Name;
        std::vector<CJointGroup> Groups;
        std::vector<std::string> Notices;
        bool Marked; // whether the disks carry joint sides
    };
    // The limit is twice the radius: 2 * 0.08 = 0.16 m, shown as 160 mm. A width of 0.2 is
    // skipped, while exactly 0.16 still marks. The joint at x = 5 is narrow enough but far from
    // the row, which ends at 0.32 + 0.08 = 0.40, so its notice gives no reason. In the last case
    // the narrow joint at 0.24 marks disks while the wide one is still reported: a notice belongs
    // to a joint group, not to the condition.
    const std::vector<CCase> cases = {
        {"a joint 200 mm wide",
         {{"节理1", 0.08, 0.2}},
         {"disks:Notice 节理组“节理1”未标记自由组“A”的任何颗粒：节理隙宽大于该自由组最小颗粒半径的两倍（160 mm）"},
         false},
        {"a joint as wide as twice the radius", {{"节理1", 0.08, 0.16}}, {}, true},
        {"a joint far from every disk",
         {{"远处", 5.0, 0.01}},
         {"disks:Notice 节理组“远处”未标记自由组“A”的任何颗粒"},
         false},
        {"one joint of two too wide",
         {{"宽", 0.08, 0.2}, {"窄", 0.24, 0.01}},
         {"disks:Notice 节理组“宽”未标记自由组“A”的任何颗粒：节理隙宽大于该自由组最小颗粒半径的两倍（160 mm）"},
         true},
    };
    for (const CCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        CPreModel m;
        const int material = m.GetDiskMaterialStore().GetImpl()->AddMaterial("m");
        auto& disks = *m.GetDiskStore().GetImpl();
        const int group = disks.AddMaterialGroup("g");
        disks.SetMaterialGroupMaterial(group, material);
        std::vector<int> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(disks.AddDisk(0.16 * i, 0.0, 0.08, group));
        auto& joints = *m.GetJointStore().GetImpl();
        std::vector<int> jointGroups;
        for (const CJointGroup& g : c.Groups)
        {
            jointGroups.push_back(joints.GetOrAddGroup(g.Name));
            joints.AddToGroup(g.X, -1.0, g.X, 1.0, jointGroups.back());
            joints.SetGroupProperties(jointGroups.back(), 1e9, 0.3, g.Width);
        }
        // The condition names the joint groups, and the free group names the condition. This chain
        // is how a joint reaches the disks, so the condition must be added first to have an id.
        auto condition = CPreModel::CreateBoundaryCondition(3);
        condition->SetGroupIds(jointGroups);
        const int conditionId = m.GetBoundaryConditionStore().Add(std::move(condition));
        const int free = disks.AddFreeGroup("A");
        disks.AddDisksToFreeGroup(ids, free);
        disks.SetFreeGroupConditionIds(free, {conditionId});
        // Messages from building the model are kept out: the log is emptied and the observer
        // attached just before the export, so the exact comparison below also rules out extra
        // messages.
        log.clear();
        disks.AddObserver(&observer);
        ASSERT_TRUE(m.ExportSolverTask(m_settings));
        disks.RemoveObserver(&observer);
        EXPECT_EQ(log, c.Notices);

        CDataStream task;
        task.Assign(FileBytes(m_path));
        const DecodedTask decoded = DecodeTask(task);
        ASSERT_TRUE(decoded.ok) << decoded.error;
        const bool marked = std::any_of(decoded.disks.begin(), decoded.disks.end(),
                                        [](const DecodedDisk& d) { return d.jointCode != 0; });
        EXPECT_EQ(marked, c.Marked);
    }
}

TEST(TaskExportDecoded, WorkedModelCarriesLoadsBinsStiffnessesAndJoints)
{
    CPreModel model;
    const WorkedModel worked(model);
    CPreDiskDDASolverSettings settings;
    settings.SetOutputQuantitySet({"BasicData", "Velocity"});
    CDataStream task;
    std::string error;
    ASSERT_TRUE(model.BuildSolverTask(settings, task, error)) << error;
    const DecodedTask decoded = DecodeTask(task);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    worked.Check(decoded);
}

TEST(TaskExportDecoded, GradeOneZeroesInitialVelocities)
{
    CPreModel model;
    const WorkedModel worked(model);
    CPreDiskDDASolverSettings settings;
    // The default grade is 2; with 1 the export must write 0.0 for values 9 to 11 of each disk.
    settings.SetCalculationDynamicGrade(1);
    CDataStream task;
    std::string error;
    ASSERT_TRUE(model.BuildSolverTask(settings, task, error));
    const DecodedTask decoded = DecodeTask(task);
    ASSERT_TRUE(decoded.ok);
    for (const DecodedDisk& d : decoded.disks)
        for (int k : {9, 10, 11})
            EXPECT_EQ(d.values[k], 0.0);
}

// A row of disks of radius 0.5 at x = 0, 1, ..., n - 1 under one distributed load.
std::vector<double> DistributedLoads(int n, double bx, double ex, double q0, double q1)
{
    CPreModel model;
    const int material = model.GetDiskMaterialStore().GetImpl()->AddMaterial("m");
    auto& disks = *model.GetDiskStore().GetImpl();
    const int group = disks.AddMaterialGroup("g");
    disks.SetMaterialGroupMaterial(group, material);
    std::vector<int> ids;
    for (int i = 0; i < n; ++i)
        ids.push_back(disks.AddDisk(i, 0.0, 0.5, group));
    auto load = std::make_unique<CBCConstantDistributionLoad>();
    load->SetPair(q0, q1);
    // The load points down, so value 28 of a loaded disk comes out negative; the sign is turned
    // round below to return positive loads.
    load->SetLoadDirection(0.0, -1.0);
    load->SetBeginLocation(bx, 0.0);
    load->SetEndLocation(ex, 0.0);
    const int condition = model.GetBoundaryConditionStore().Add(std::move(load));
    const int free = disks.AddFreeGroup("f");
    disks.AddDisksToFreeGroup(ids, free);
    disks.SetFreeGroupConditionIds(free, {condition});
    CDataStream task;
    std::string error;
    EXPECT_TRUE(model.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error)) << error;
    const DecodedTask decoded = DecodeTask(task);
    std::vector<double> loads;
    for (const DecodedDisk& d : decoded.disks)
        loads.push_back(-d.values[28]);
    return loads;
}

// The length is divided by the disk diameter of 1, so 10 gives ten bins and 0.5 gives none. A line
// of 1e15 would mean about 1e15 bins for two disks, far too many to keep a table entry for each.
TEST(TaskExportDecoded, DistributedLoadBins)
{
    // Length 10 over radius 0.5: ten bins of 1; centres at 0 .. 9 plus the end point 10.
    const std::vector<double> row = DistributedLoads(11, 0.0, 10.0, 1.0, 1.0);
    ASSERT_EQ(row.size(), 11u);
    // s = 0 and s = 1 share bin 1; every other disk has its own; the end point is loaded too.
    EXPECT_DOUBLE_EQ(row[0], 0.5);
    EXPECT_DOUBLE_EQ(row[1], 0.5);
    // A disk at s = k falls into bin k, upper edge included, so s = 2 to 10 each have one of the
    // bins 2 to 10. A bin carries 1 * 1 = 1, and the sum 0.5 + 0.5 + 9 * 1 = 10 equals the load
    // times the length.
    for (int i = 2; i <= 10; ++i)
        EXPECT_DOUBLE_EQ(row[static_cast<std::size_t>(i)], 1.0) << i;
    // Shorter than one diameter: no bin, no load.
    EXPECT_EQ(DistributedLoads(2, 0.0, 0.5, 1.0, 1.0), (std::vector<double>{0.0, 0.0}));
    // An enormous load line over two disks stays cheap and finite.
    for (double f : DistributedLoads(2, 0.0, 1e15, 1.0, 1.0))
        EXPECT_TRUE(std::isfinite(f));
}

} // namespace
