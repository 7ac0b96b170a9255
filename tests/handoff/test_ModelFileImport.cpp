// The pre-processor's import of model files the solver writes: a good file replaces the model, a
// wrong version, a damaged file or one whose indexes name nothing leaves the model as it was.
#include "RecordingObserver.h"
#include "TaskModelFixture.h"

#include "CDiskDDA.h"
#include "CModelFileWriter.h"
#include "CPreModel.h"
#include "CPreModelFileContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The model's whole saved form, used as a fingerprint: two models count as equal when these bytes
// are equal, so whatever Save leaves out is not compared.
std::vector<char> Saved(const CPreModel& model)
{
    CDataStream s;
    model.Save(s);
    return {s.Data(), s.Data() + s.Size()};
}

// The solver's task model of the worked model, parsed from the real export.
DiskDDASolver::CTaskModel WorkedTask()
{
    CPreModel model;
    // Not used again by name; building it on the model is what gives the export its content.
    const WorkedModel worked(model);
    CDataStream task;
    std::string error;
    EXPECT_TRUE(model.BuildSolverTask(CPreDiskDDASolverSettings{}, task, error)) << error;
    DiskDDASolver::CDiskDDA solver;
    EXPECT_EQ(solver.ParseTaskFile(task), "Success");
    // Returned by value, so the task outlives the local solver and each caller may damage its own
    // copy.
    return solver.Task();
}

// Writes a task in the model file layout. The default version is one the import accepts, so a test
// that passes none fails only through the content it changed.
std::vector<char> ModelFile(const DiskDDASolver::CTaskModel& task,
                            const std::string& version = "KELMORATH.2D-Solver V1.1")
{
    CDataStream s;
    DiskDDASolver::WriteTaskModel(task, DiskDDASolver::ETaskLayout::ModelFile, version, task.TaskOldBolts, s);
    return {s.Data(), s.Data() + s.Size()};
}

// Holds a filled model, an observer on its disk store and the model's saved bytes. Tests call
// ExpectRefused as often as they need, because a refused import must leave the same starting state
// for the next.
class ModelFileImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The model is filled before the observer is attached and the bytes are saved, so filling
        // it leaves no entries in the log and belongs to the state to be kept.
        m_worked = std::make_unique<WorkedModel>(model);
        model.GetDiskStore().GetImpl()->AddObserver(&observer);
        before = Saved(model);
    }
    // Imports the bytes and checks that the model stayed as it was with one error reported.
    void ExpectRefused(const std::vector<char>& bytes, const std::string& what)
    {
        // The log grows over repeated refusals in one test, so one new entry is counted from here
        // rather than from an empty log.
        const std::size_t logBefore = log.size();
        EXPECT_FALSE(model.ImportModelFileBytes(bytes.data(), bytes.size(), "bad.VXF2")) << what;
        EXPECT_EQ(Saved(model), before) << what;
        // Asserted, because the next line reads log.back(), which is undefined on an empty log.
        ASSERT_EQ(log.size(), logBefore + 1) << what;
        // rfind with start 0 can match only at the beginning, which makes this a test of the
        // prefix.
        EXPECT_EQ(log.back().rfind("disks:Error -1 ", 0), 0u) << what;
    }

    CPreModel model;
    std::unique_ptr<WorkedModel> m_worked;
    std::vector<std::string> log;
    // Built on log, which therefore has to be declared before it.
    RecordingObserver observer{"disks", log};
    std::vector<char> before;
};

TEST_F(ModelFileImport, VersionIsCheckedBeforeAnythingChanges)
{
    // One task serves all versions, since only the version text differs between the files.
    const DiskDDASolver::CTaskModel task = WorkedTask();
    // The path, then what is wrong with the version and where.
    const std::pair<const char*, const char*> refused[] = {
        {"KELMORATH.2D-Solver V1.2", "版本号 1.2 不是本程序能读取的 1.1（字节位置 0）"},
        {"no version", "版本号 no version 不是本程序能读取的 1.1（字节位置 0）"},
        {"V", "文件开头的版本文字中没有版本号（字节位置 0）"},
        {"", "文件开头的版本文字中没有版本号（字节位置 0）"},
    };
    // The expected texts fit one rule: the version is what follows a capital V, or the whole text
    // if there is none. So "no version" is quoted in full, while "V" and the empty text have no
    // version to quote.
    for (const auto& [version, why] : refused)
    {
        ExpectRefused(ModelFile(task, version), version);
        EXPECT_EQ(log.back(), std::string("disks:Error -1 无法识别版本信息:bad.VXF2\n") + why);
    }
    // A separate model takes the good files, so the fixture's model is not replaced. A space after
    // the V, a line end after the number and a bare number are all accepted.
    CPreModel other;
    for (const char* version : {"KELMORATH.2D-Solver V 1.1\r\n", "1.1"})
    {
        const std::vector<char> bytes = ModelFile(task, version);
        EXPECT_TRUE(other.ImportModelFileBytes(bytes.data(), bytes.size(), "good.VXF2")) << version;
    }
}

TEST_F(ModelFileImport, TruncatedFilesLeaveTheModel)
{
    const std::vector<char> good = ModelFile(WorkedTask());
    // The step grows with the offset: up to 16 each length is tried, then 18, 20 and so on to 32,
    // then 35. The start of the file is covered closely and the rest in a bearable number of
    // imports. Cut 0 is an empty file, and the full length is never reached.
    for (std::size_t cut = 0; cut < good.size(); cut += 1 + cut / 16)
        ExpectRefused({good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)}, "cut at " + std::to_string(cut));
}

TEST_F(ModelFileImport, BrokenNestedBlockLeavesTheModel)
{
    std::vector<char> good = ModelFile(WorkedTask());
    const DiskDDASolver::CTaskModel task = WorkedTask();
    // Counted back from the end, as the nested block is the last thing in the file. Its head is 11
    // bytes: a type byte and the CHAR, then a type byte and the 8 bytes of the INT64.
    const std::size_t nestedStart = good.size() - task.CustomData.Size() - 11; // CHAR 11, INT64 length
    // These two checks stop the test if the layout has moved; otherwise the changes below would
    // damage some other bytes and could be refused for the wrong reason.
    ASSERT_EQ(good[nestedStart], 1);
    ASSERT_EQ(good[nestedStart + 1], 11);
    std::vector<char> notCustom = good;
    // The type byte stays valid, so a CHAR is still read; only its value no longer marks a nested
    // block.
    notCustom[nestedStart + 1] = 12;
    ExpectRefused(notCustom, "not a nested block");
    std::vector<char> tooLong = good;
    // Offset 2 is the type byte of the INT64, so 3 is the first byte of the length itself.
    tooLong[nestedStart + 3] = static_cast<char>(0x7f); // length far beyond the bytes
    ExpectRefused(tooLong, "nested length");
}

TEST_F(ModelFileImport, IndexesThatNameNothingAreRefused)
{
    // Each case spoils one thing in a task whose disks are numbered 0 to 7, so 99 and -3 name no
    // disk. The files stay well formed as streams and must be refused for their meaning. The last
    // case drops a disk record while the nested block still describes eight.
    const std::vector<std::pair<const char*, std::function<void(DiskDDASolver::CTaskModel&)>>> cases = {
        {"contact to a missing disk", [](auto& t) { t.TaskDisks[1].DiskDiskContacts[0].OtherDisk = 99; }},
        {"contact of a disk with itself", [](auto& t) { t.TaskDisks[1].DiskDiskContacts[0].OtherDisk = 1; }},
        {"bond to a missing disk", [](auto& t) { t.TaskDisks[0].Bonds[0].OtherDisk = -3; }},
        {"fixed-line contact to a missing line", [](auto& t) { t.TaskDisks[0].DiskFixedLineContacts[0].Line = 4; }},
        {"movable-line contact to a missing line", [](auto& t) { t.TaskDisks[4].DiskMovableLineContacts[0].Line = 1; }},
        {"disk of zero radius", [](auto& t) { t.TaskDisks[3].Radius = 0.0; }},
        {"unknown crack kind", [](auto& t) { t.TaskDisks[2].MicroCracks[0].CrackType = 7; }},
        {"nested block of a disk count that does not match", [](auto& t) { t.TaskDisks.pop_back(); }},
    };
    for (const auto& [what, breakIt] : cases)
    {
        // A fresh task for each case keeps one damage from hiding the next.
        DiskDDASolver::CTaskModel task = WorkedTask();
        breakIt(task);
        ExpectRefused(ModelFile(task), what);
    }
}

TEST_F(ModelFileImport, GoodFileReplacesTheModelAndNotifies)
{
    // The model and its disk store are observed apart, each with its own log, so that exactly one
    // notice from the model can be checked.
    std::vector<std::string> modelLog;
    RecordingObserver modelObserver("model", modelLog);
    model.AddObserver(&modelObserver);
    const std::vector<char> bytes = ModelFile(WorkedTask());
    ASSERT_TRUE(model.ImportModelFileBytes(bytes.data(), bytes.size(), "good.VXF2"));
    EXPECT_EQ(modelLog, (std::vector<std::string>{"model:Reloaded"}));
    EXPECT_EQ(log.back(), "disks:Reloaded");
    const CPreDiskStoreImpl& disks = *model.GetDiskStore().GetImpl();
    ASSERT_EQ(disks.GetDiskCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(disks.FindDisk(i)->Current.Selected, 0);
    EXPECT_EQ(disks.FindDisk(4)->Current.Density, 0.0); // parameters wait in the stored block
    EXPECT_EQ(disks.FindDisk(4)->Stored.Density, 1800.0);
    const auto groups = disks.ListMaterialGroups();
    // Asserted before groups[0] and groups[1] are used; each entry is a pair of group id and name.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].second, "rock");
    EXPECT_EQ(disks.GetMaterialGroupDiskCount(groups[1].first), 4);
    EXPECT_EQ(model.GetBondStore().GetImpl()->GetBonds().size(), 1u);
    EXPECT_EQ(model.GetContactStore().GetDiskDiskContactCount(), 4u);
    // The bolt of the file arrives among the old bolts, not as a bolt element.
    EXPECT_EQ(model.GetBoltStore().GetImpl()->GetElementCount(), 0);
    EXPECT_EQ(model.GetBoltStore().GetImpl()->GetOldBolts().size(), 1u);
    EXPECT_EQ(model.GetSolverSettingsList().size(), 1u);
    // The conditions are in the store and listed by no group.
    for (const auto& [id, name] : disks.ListFreeGroups())
    {
        (void)name;
        EXPECT_TRUE(disks.GetFreeGroupConditionIds(id).empty());
    }
    EXPECT_NE(model.GetBoundaryConditionStore().GetImpl()->Get(10), nullptr);
}

// The file is read once, into a model of its own, whose elements then become the model's: the same
// objects, not a second reading, while the model read takes the old content away. A refusal of
// the reading names what the import found.
TEST_F(ModelFileImport, AModelReadApartIsMovedInWhole)
{
    std::vector<std::string> modelLog;
    RecordingObserver modelObserver("model", modelLog);
    model.AddObserver(&modelObserver);
    // Nine disks here against eight in the file let the counts below tell the old content from the
    // new.
    model.GetDiskStore().AddDisk(50.0, 50.0, 0.5, m_worked->rockGroup); // the old content: 9 disks
    // Drops what adding the disk reported, so that an empty log later speaks for the reading
    // alone.
    log.clear();
    const std::vector<char> bytes = ModelFile(WorkedTask());
    std::string error;
    CPreReadProgress progress;
    const std::unique_ptr<CPreModelFileRead> apart =
        ReadModelFileApart(bytes.data(), bytes.size(), "run.VXF2", error, &progress);
    ASSERT_NE(apart, nullptr) << error;
    // Owned by apart, which lives to the end of the test, so this pointer stays valid after the
    // adoption.
    CPreModel* read = apart->model.get();
    // Progress is counted in three steps for each of the eight disks, and must end at its total.
    EXPECT_EQ(progress.total.load(), 3 * 8);
    EXPECT_EQ(progress.done.load(), progress.total.load());
    EXPECT_TRUE(log.empty()) << "nothing reaches the shown model before it is adopted";
    // Taken before the adoption: finding the same address in the shown model afterwards proves
    // that the disk was moved, not copied.
    const CPreDisk* first = read->GetDiskStore().GetImpl()->FindDisk(0);
    // A direct import of the same bytes gives the state the two-step way must match.
    CPreModel reference;
    ASSERT_TRUE(reference.ImportModelFileBytes(bytes.data(), bytes.size(), "run.VXF2"));

    AdoptModelFile(model, *apart);
    EXPECT_EQ(model.GetDiskStore().GetImpl()->FindDisk(0), first);
    EXPECT_EQ(Saved(model), Saved(reference));
    // The contents change places: the model read apart now holds the nine old disks and releases
    // them when it is destroyed.
    EXPECT_EQ(read->GetDiskStore().GetDiskCount(), 9);
    EXPECT_EQ(model.GetSolverSettingsList().size(), 1u);
    EXPECT_TRUE(read->GetSolverSettingsList().empty());
    EXPECT_EQ(modelLog, (std::vector<std::string>{"model:Reloaded"}));
    EXPECT_EQ(log, (std::vector<std::string>{"disks:Reloaded"}));

    DiskDDASolver::CTaskModel extra = WorkedTask();
    // The copy becomes disk 8, but the material groups in the nested block cover only 0 to 7,
    // hence the reason expected below.
    extra.TaskDisks.push_back(extra.TaskDisks.back());
    const std::vector<char> refused = ModelFile(extra);
    EXPECT_EQ(ReadModelFileApart(refused.data(), refused.size(), "extra.VXF2", error), nullptr);
    EXPECT_EQ(error, "模型文件数据错误，无法读取，模型未改变！\n颗粒 8 不属于任何材料分组");
}

// The reading stage alone: the body of the worked model's file, as plain records, before any
// model is touched.
TEST(ModelFileContent, ReadsTheBodyIntoPlainRecords)
{
    const std::vector<char> bytes = ModelFile(WorkedTask());
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    std::string version, preVersion, error;
    // The two version texts come before the body and have to be read first, as the reading stage
    // starts at the stream's current position.
    ASSERT_TRUE(stream.ReadString(version) && stream.ReadString(preVersion));
    CPreModelFileContent content;
    ASSERT_TRUE(ReadModelFileContent(stream, content, error)) << error;
    ASSERT_EQ(content.disks.size(), 8u);
    EXPECT_EQ(content.disks[4].disk->Stored.Density, 1800.0);
    ASSERT_EQ(content.disks[0].bonds.size(), 1u);
    EXPECT_EQ(content.disks[0].bonds[0].SecondDiskId, 1);
    EXPECT_EQ(content.disks[1].contacts.diskDisk.size(), 1u);
    EXPECT_EQ(content.fixedLines.size(), 1u);
    EXPECT_EQ(content.materialGroups.size(), 2u);
    // Indexed by disk, with the position of its group in materialGroups as the value: disks 0 to 3
    // are in the first group, 4 to 7 in the second.
    EXPECT_EQ(content.materialGroupOf, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1}));
    EXPECT_EQ(content.conditions.size(), 11u);
    EXPECT_TRUE(stream.AtEnd());

    // A cut anywhere in the body is refused by the reading stage with a reason.
    for (std::size_t cut : {stream.Size() / 3, stream.Size() - 1})
    {
        CDataStream shorter;
        shorter.Assign(bytes.data(), cut);
        shorter.ReadString(version), shorter.ReadString(preVersion);
        CPreModelFileContent partial;
        // Cleared so that a text found afterwards comes from this call and not from the cut
        // before.
        error.clear();
        EXPECT_FALSE(ReadModelFileContent(shorter, partial, error)) << cut;
        EXPECT_FALSE(error.empty()) << cut;
    }
}

} // namespace
