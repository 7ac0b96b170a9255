// The controller's exports: the data-type dialogs, the save dialogs with their captions and
// filters, the guards before any dialog, and what a cancel leaves.
#include "ControllerFixture.h"
#include "DiskFileExportFixture.h"
#include "CurrentFrameExportFixture.h"
#include "HistoryExportFixture.h"
#include "LineForcesFixture.h"
#include "ModelFileWriterFixture.h"

namespace
{
using DiskQuantitiesDialogs = WithController<DiskQuantities>;

TEST_F(DiskQuantitiesDialogs, EntryPointsRunTheDataTypeDialogThenTheSaveDialog)
{
    OpenDisks();
    // The marker file is written just to learn which folder the fixture uses, so that the exports
    // can be given paths in it.
    const auto dir = files.Write("marker", {}).parent_path();
    // Both answers are queued before the call, because the entry point asks for them while it
    // runs: first the data type, then the file name.
    dialogs.Accept({31});
    prompt.QueueFileName((dir / "q.txt").string());
    controller.ExportSelectedDiskCurrentData();
    EXPECT_EQ(dialogs.ShownDialogs().at(0).dialog, Dialog::ExportDiskData);
    EXPECT_EQ(prompt.Records().at(0).title, "导出已选圆盘当前数据");
    EXPECT_EQ(prompt.Records().at(0).text, "记事本 文档 (*.txt);;所有文件(*.*)");
    EXPECT_EQ(ReadFile(dir / "q.txt"), Fixed(-3));
    // Index 0 hands over to the .Disk writer and its own dialog.
    ClearAll();
    // After ClearAll the records start again, so at(0) below means the first dialog of this export
    // and not of the one before.
    dialogs.Accept({0});
    prompt.QueueFileName((dir / "d.Disk").string());
    controller.ExportSelectedDiskCurrentData();
    EXPECT_EQ(prompt.Records().at(0).title, "导出圆盘数据");
    EXPECT_TRUE(std::filesystem::exists(dir / "d.Disk"));
    // Other data: time.
    ClearAll();
    dialogs.Accept({0});
    prompt.QueueFileName((dir / "t.txt").string());
    controller.ExportOtherCurrentData();
    EXPECT_EQ(prompt.Records().at(0).title, "导出其他当前数据");
    EXPECT_EQ(ReadFile(dir / "t.txt"), "0.0125");
    // Guards and cancels.
    ClearAll();
    controller.ExportSelectedBoltCurrentData();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选中锚杆。"});
    ClearAll();
    dialogs.Cancel();
    controller.ExportOtherCurrentData();
    // The data type is accepted but no file name is queued, which the scripted prompt treats as a
    // cancelled save dialog. Cancelling at either stage has to stay silent, so no message may
    // appear.
    dialogs.Accept({3});
    controller.ExportOtherCurrentData(); // save dialog cancelled
    EXPECT_TRUE(prompt.Messages().empty());
    model.DeselectAllDisks();
    ClearAll();
    // The selection is checked before the data-type dialog opens, so the user is told at once and
    // is not asked to choose something that cannot be exported.
    controller.ExportSelectedDiskCurrentData();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选中圆盘。"});
    EXPECT_TRUE(dialogs.ShownDialogs().empty());
}
} // namespace

namespace
{
using DiskFileExportDialogs = WithController<DiskFileExport>;

TEST_F(DiskFileExportDialogs, EntryPointsAskForTheFileAndReportFailures)
{
    OpenThreeDisks();
    controller.WriteDiskFile();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选中圆盘。"});
    // The single record is the message itself, because records hold messages and save dialogs
    // alike.
    EXPECT_EQ(prompt.Records().size(), 1u) << "no dialog without a selection";
    model.SelectAllDisks();
    ClearAll();
    controller.WriteDiskC2File(); // cancelled
    EXPECT_TRUE(prompt.Messages().empty());

    const auto dir = std::filesystem::path(files.Write("marker", {}).parent_path());
    using Entry = void (CModelDataController::*)();
    // The six formats share one flow, so they are called through member pointers and held to the
    // same checks: silent success with a non-empty file, the same caption, and one message on
    // failure.
    const std::pair<std::string, Entry> entries[] = {
        {"a.Disk", &CModelDataController::WriteDiskFile},     {"a.Disk2", &CModelDataController::WriteDisk2File},
        {"a.DiskC2", &CModelDataController::WriteDiskC2File}, {"a.DiskG", &CModelDataController::WriteDiskGFile},
        {"a.DiskG2", &CModelDataController::WriteDiskG2File}, {"a.DiskF2", &CModelDataController::WriteDiskF2File},
    };
    for (const auto& [name, entry] : entries)
    {
        ClearAll();
        prompt.QueueFileName((dir / name).string());
        (controller.*entry)();
        EXPECT_TRUE(prompt.Messages().empty()) << name;
        EXPECT_GT(std::filesystem::file_size(dir / name), 0u) << name;
        EXPECT_EQ(prompt.Records().at(0).title, "导出圆盘数据");
        // A path that cannot be written reports it and writes nothing.
        ClearAll();
        // The folder does not exist, so the file cannot be created there. The check below also
        // makes sure that the export does not create the folder to get its way.
        prompt.QueueFileName((dir / "no such dir" / name).string());
        (controller.*entry)();
        ASSERT_EQ(prompt.Messages().size(), 1u) << name;
        EXPECT_FALSE(std::filesystem::exists(dir / "no such dir")) << name;
    }
    // The messages are still those of the last failed write in the loop. A result of 0 from rfind
    // with position 0 means that the text starts with the given words.
    EXPECT_EQ(prompt.Messages()[0].text.rfind("文件", 0), 0u);
    std::ifstream c2(dir / "a.DiskC2", std::ios::binary);
    const std::string c2Bytes((std::istreambuf_iterator<char>(c2)), std::istreambuf_iterator<char>());
    // For the three selected disks this is 5 + 81 + 5 + 30 = 121 bytes: two fixed parts of 5 bytes
    // and two parts that grow by 27 and 10 bytes per disk. The failed write went to another path,
    // so it left this file alone.
    EXPECT_EQ(c2Bytes.size(), 5u + 27u * 3 + 5u + 10u * 3);
}
} // namespace

namespace
{
using HistoryExportDialogs = WithController<HistoryExport>;
using TableAndStrainDialogs = WithController<TableAndStrain>;

TEST_F(HistoryExportDialogs, TheWholeRunDiskChooserIsItsOwnAndItsThirdFormatIsSphere)
{
    // The whole-run list names ".Sphere" where the current-frame list names ".DiskC2": the
    // history asks for its own list, and its choice 2 saves under the ".Sphere" filter.
    OpenRun(3, 2);
    dialogs.Accept({2});
    const std::string path = Target("history.Sphere");
    prompt.QueueFileName(path);
    controller.ExportSelectedDiskHistoryData();
    ASSERT_EQ(dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(dialogs.ShownDialogs()[0].dialog, Dialog::ExportDiskHistoryData);
    ASSERT_FALSE(prompt.Records().empty());
    EXPECT_EQ(prompt.Records()[0].text, "Sphere 文档 (*.Sphere);;所有文件(*.*)");
    EXPECT_EQ(Lines(Bytes(path)).at(0), "#球颗粒数据文件格式：(x,y,z),r，其中x、y、z代表球心坐标，r代表圆盘半径");
    // The export covers the whole run, but the user is still looking at one frame, which has to be
    // the same afterwards.
    ExpectShownFrameKept();

    // A name typed without the extension gets the chosen type's; "所有文件" takes the name as typed.
    const std::string typed = (fs::path(path).parent_path() / "hist1").string();
    dialogs.Accept({2});
    prompt.QueueFileName(typed);
    controller.ExportSelectedDiskHistoryData();
    // The bare name must not exist yet. This also prepares the third export, where the same typed
    // name is expected to appear without an extension because the all-files filter is chosen.
    EXPECT_FALSE(fs::exists(typed));
    ASSERT_TRUE(fs::exists(typed + ".Sphere"));
    EXPECT_EQ(Lines(Bytes(typed + ".Sphere")).at(0), Lines(Bytes(path)).at(0));
    dialogs.Accept({2});
    prompt.QueueFileName(typed);
    prompt.QueueSelectedFilter("所有文件(*.*)");
    controller.ExportSelectedDiskHistoryData();
    EXPECT_TRUE(fs::exists(typed));
}

TEST_F(HistoryExportDialogs, AWholeRunBoltDataFileIsRefusedWithANotice)
{
    OpenRun(3);
    dialogs.Accept({6});
    controller.ExportOtherHistoryData();
    EXPECT_EQ(prompt.Messages().size(), 1u);
    EXPECT_NE(LastMessage().find("锚杆数据"), std::string::npos);
    // The notice is a record too, so the records are searched by kind instead of being expected to
    // be empty.
    for (const auto& r : prompt.Records())
        EXPECT_NE(r.kind, CScriptedPrompt::Kind::SaveFile) << "no file asked for";
    const std::string path = Target("bolt.txt");
    fs::remove(path);
    // The model refuses choice 6 by itself and not just through the controller. The path was
    // removed first, so a file found there afterwards could only come from this call.
    EXPECT_FALSE(model.ExportOtherHistoryData(6, path));
    EXPECT_FALSE(fs::exists(path));
    ExpectShownFrameKept();
}

TEST_F(TableAndStrainDialogs, StrainExportsWithoutAFileAskForNothing)
{
    controller.ExportXStrainHistory();
    controller.ExportYStrainHistory();
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_EQ(prompt.Messages()[0].text, "无数据。");
    EXPECT_EQ(prompt.Messages()[1].text, "无数据。");
    EXPECT_EQ(prompt.Records().size(), 2u) << "no save dialog";
    // Writing and then removing the file gives a path in an existing folder with nothing at it. A
    // file found there later would mean that the export opened its output before noticing that it
    // has no data.
    const fs::path path = files.Write("x.txt", {});
    fs::remove(path);
    EXPECT_FALSE(model.ExportXStrainHistory(path.string()));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(HistoryExportDialogs, ProcessExportRunsTheDialogWithTheFileAndExportsItsChoices)
{
    OpenRun(3);
    // Rejected: nothing written.
    dialogs.Cancel();
    controller.ExportCalculationProcessData();
    ASSERT_EQ(dialogs.ProcessExportShown().size(), 1u);
    const CalculationProcessExportDialogValues& shown = dialogs.ProcessExportShown()[0];
    // Frames count from 0, so the last one is kFrames - 1. With 1000 steps and 0.01 s between
    // frames, the last step and time are those amounts times the same number.
    EXPECT_EQ(shown.LastFrame, kFrames - 1);
    EXPECT_EQ(shown.FirstStep, 0);
    EXPECT_EQ(shown.LastStep, 1000 * (kFrames - 1));
    EXPECT_DOUBLE_EQ(shown.LastTime, 0.01 * (kFrames - 1));
    EXPECT_DOUBLE_EQ(shown.TimePerFrame, model.Header().Settings.SaveInterval);
    EXPECT_DOUBLE_EQ(shown.StepsPerFrame, model.Header().Settings.SaveInterval / model.Header().Settings.TimeStep);
    EXPECT_EQ(shown.QuantityFlags, SubsetExportQuantityFlags(model));
    EXPECT_EQ(shown.DefaultPath, SubsetExportDefaultPath(model));
    // The choices arrive already filled in with the suggested path and the last frame, so the user
    // can accept the dialog without typing them.
    EXPECT_EQ(shown.Choices.OutputPath, shown.DefaultPath);
    EXPECT_EQ(shown.Choices.EndFrame, kFrames - 1);
    EXPECT_FALSE(fs::exists(shown.DefaultPath));
    EXPECT_TRUE(prompt.Messages().empty());

    // Accepted with frames 1 to 3 at interval 2 and selected disks only.
    model.DeselectAllDisks();
    model.SelectDisksByGroupRange(GroupRangeParameters{1, 2});
    // The selection is copied before the export so that the disk count of the written file can be
    // compared with it later.
    const std::vector<int> selected = model.Selection().SelectedDisks;
    ClearAll();
    CalculationProcessSubsetChoices choices;
    choices.StartFrame = 1;
    choices.EndFrame = 3;
    choices.Interval = 2;
    choices.ParticleChoice = 1;
    choices.QuantityIndices = {1};
    choices.OutputPath = Target("part.VXFP2");
    dialogs.AcceptProcessExport(choices);
    controller.ExportCalculationProcessData();
    EXPECT_EQ(LastMessage(), "导出过程数据成功！");
    ExpectShownFrameKept();
    CModelData part;
    ASSERT_TRUE(part.OpenFile(choices.OutputPath));
    // From 1 to 3 at interval 2 the export takes frames 1 and 3, hence two frames. They are
    // numbered 0 and 1 in the new file but keep their original steps, 1000 and 3000. A second
    // model reads them back, so the file itself is tested and not the data in memory.
    EXPECT_EQ(part.GetFileReader().GetFrameCount(), 2);
    EXPECT_EQ(part.Header().DiskCount(), static_cast<int>(selected.size()));
    ASSERT_TRUE(part.LoadFrame(0));
    EXPECT_EQ(part.Frame().CurrentStep, 1000);
    ASSERT_TRUE(part.LoadFrame(1));
    EXPECT_EQ(part.Frame().CurrentStep, 3000);

    // No file open: "无数据。" and no dialog.
    CModelData empty;
    CScriptedPrompt p;
    empty.SetPrompt(&p);
    CModelDataController emptyController(empty, &p, &dialogs);
    // The empty model has its own prompt but shares the scripted dialogs, so the earlier
    // process-export records have to go before the check that no dialog was shown.
    dialogs.Clear();
    emptyController.ExportCalculationProcessData();
    EXPECT_TRUE(dialogs.ProcessExportShown().empty());
    ASSERT_EQ(p.Messages().size(), 1u);
    EXPECT_EQ(p.Messages()[0].text, "无数据。");
}
} // namespace

namespace
{
using CuttingLineForcesDialogs = WithController<CuttingLineForces>;

TEST_F(CuttingLineForcesDialogs, ExportWritesOneValueWithoutLineEnd)
{
    OpenBondedPair("0.5 -1 0.5 1");
    const auto dir = files.Write("marker", {}).parent_path();
    dialogs.Accept({2});
    prompt.QueueFileName((dir / "f.txt").string());
    controller.ExportCuttingLineCurrentForceData();
    EXPECT_EQ(prompt.Records().at(0).title, "导出切割线当前受力状态数据");
    std::ifstream in(dir / "f.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is compared with the formatted number, sqrt(1000) or about 31.62, so even a
    // trailing line end would fail.
    EXPECT_EQ(text, FormatFixed(std::sqrt(1000.0), 15));
    ClearAll();
    controller.ExportFixedLineCurrentForceData();
    controller.ExportMovableLineCurrentForceData();
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"无选中固定线。", "无选中可动线。"}));
    // The cutting-line export needs selected disks as well as a line. The first export above got
    // through with the pair selected; with the selection gone it ends in a message.
    model.DeselectAllDisks();
    ClearAll();
    controller.ExportCuttingLineCurrentForceData();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无选中圆盘。"});
}

} // namespace

namespace
{
using ModelFileWriterDialogs = WithController<ModelFileWriter>;

TEST_F(ModelFileWriterDialogs, ExportShowsTheNoteBeforeEverySaveDialog)
{
    controller.ExportCurrentModelFile();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"无数据。"});
    OpenRun();
    const auto path = files.Write("marker", {}).parent_path() / "frame.VXF2";
    // Run 0 has no file name queued and so is cancelled, while run 1 saves. The note must come
    // first both times, which shows that it is not remembered as already read.
    for (int run = 0; run < 2; ++run)
    {
        ClearAll();
        if (run == 1)
            prompt.QueueFileName(path.string());
        controller.ExportCurrentModelFile();
        const auto& r = prompt.Records();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].kind, CScriptedPrompt::Kind::Warning);
        EXPECT_EQ(r[0].title, "提示");
        EXPECT_EQ(r[0].text.rfind("注：\n[1]从后处理器导出的VXF2文件", 0), 0u);
        EXPECT_EQ(r[1].kind, CScriptedPrompt::Kind::SaveFile);
        EXPECT_EQ(r[1].title, "导出当前数据");
        EXPECT_EQ(r[1].text, "VXF2 文档 (*.VXF2);;所有文件(*.*)");
    }
    CDataStream expected;
    // The flag is set before the model writes, because the comparison below is byte for byte and
    // needs the same number layout as the exported file.
    expected.SetByteOrderFlag(1);
    model.WriteModelFile(expected);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The string is built from pointer and size, since binary data may contain zero bytes that
    // would end a plain C string early.
    EXPECT_EQ(bytes, std::string(expected.Data(), expected.Size()));
    EXPECT_EQ(model.m_lCurrentFrame, 0);

    // A path that cannot be written: reported with the file's name, nothing written.
    ClearAll();
    prompt.QueueFileName((path.parent_path() / "missing" / "x.VXF2").string());
    controller.ExportCurrentModelFile();
    // The first message is the note that precedes the save dialog, so the failure is the second
    // one.
    ASSERT_EQ(prompt.Messages().size(), 2u);
    EXPECT_NE(prompt.Messages()[1].text.find("x.VXF2"), std::string::npos);
    EXPECT_EQ(prompt.Messages()[1].text.rfind("文件有误！", 0), 0u);
}
} // namespace
