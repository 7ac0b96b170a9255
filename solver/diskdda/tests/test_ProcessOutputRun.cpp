// A small task run through the calculation with the solver's outputs: the process file walks
// completely, the view layers arrive, and the end state becomes the autosave model file.
#include "CCalculationProcessFileWriter.h"
#include "CDiskCalculation.h"
#include "CRunOutputs.h"
#include "CModelFileWriter.h"
#include "CTaskStreamReader.h"
#include "CViewDataExporter.h"
#include "FileBytes.h"
#include "ProcessFileDecoder.h"
#include "ProcessOutputAdapters.h"
#include "ProcessSourceFixture.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <mutex>

namespace DiskDDASolver::Testing
{
namespace
{

// Three falling disks: 0 and 1 bonded, 1 and 2 in contact, a crack on disk 2; a fixed and a
// movable line; every output name.
CTaskModel ThreeDiskTask()
{
    CTaskModel task;
    task.OutputQuantitySet = CProcessSourceFixture::AllOutputNames();
    for (int i = 0; i < 3; ++i)
    {
        CTaskDisk d;
        d.X = 4.8 + 0.2 * i;
        d.Y = 5.0;
        d.Radius = 0.1;
        d.Selected = 1;
        d.GroupId = i;
        task.TaskDisks.push_back(d);
    }
    CTaskBond bond;
    bond.OtherDisk = 1;
    bond.BondLength = 0.2;
    // Without cohesion a bond that is not pressed breaks at any shear, even one of round-off size;
    // this one must last the fall.
    bond.Cohesion = 1e6;
    task.TaskDisks[0].Bonds.push_back(bond);
    CTaskDiskDiskContact contact;
    contact.OtherDisk = 2;
    contact.ReferenceDistance = 0.2;
    task.TaskDisks[1].DiskDiskContacts.push_back(contact);
    task.TaskDisks[2].MicroCracks.push_back({0, 5.1, 5.0, 5.1, 5.1});
    task.TotalBondCount = 1;
    task.TotalMicroCrackCount = 1;
    CTaskFixedLine line;
    line.Selected = 1;
    line.X1 = 1, line.Y1 = 1, line.X2 = 9, line.Y2 = 1;
    task.TaskFixedLines.push_back(line);
    CTaskMovableLine plate;
    plate.Selected = 1;
    plate.X1 = 1, plate.Y1 = 9, plate.X2 = 9, plate.Y2 = 9;
    plate.MoveMode = 1;
    plate.ModeParameter = {0, 0, 0, 0, 0, 0};
    task.TaskMovableLines.push_back(plate);
    CTaskSettings& s = task.Settings;
    s.CalculationDynamicGrade = 2;
    s.TimeStep = 1e-4;
    s.SaveIntervalTime = 1e-3; // a frame every 10 steps
    s.CalSpanContMode = 1;
    s.ConvergenceValue = 30; // 30 steps
    s.UVI = 10;
    s.CAX1 = 0, s.CAY1 = 0, s.CAX2 = 10, s.CAY2 = 10;
    task.MinRadius = task.MaxRadius = 0.1;
    return task;
}

class CCountingObserver : public VOREXInterface::CVOREXObserverBase
{
public:
    void SendViewData(const std::string& name, int count, const float*) override
    {
        std::lock_guard lock(Mutex);
        LastCount[name] = count;
    }
    std::mutex Mutex;
    std::map<std::string, int> LastCount;
};

TEST(ProcessOutputRun, ASmallRunWritesAProcessFileAndTheEndStateAsModelFile)
{
    const auto dir = ScratchFolder();
    const auto path = dir / "three (20260101120000).VXFP2";
    CTaskModel task = ThreeDiskTask();
    // The outputs a solver gives its calculation, with one observer of the view layers.
    CViewDataExporter view;
    CCountingObserver observer;
    const std::vector<VOREXInterface::CVOREXObserverBase*> observers{&observer};
    CRunOutputs outputs(
        view, [&]() -> const auto& { return observers; }, "KELMORATH.2D-Solver V1.1");
    {
        CDiskCalculation calculation(task, outputs, [](const auto&) {});
        ASSERT_TRUE(calculation.StartCalculation(path));
        calculation.WaitForEnd();
        ASSERT_FALSE(calculation.Failed()) << calculation.FailureText();
    }
    ASSERT_NE(outputs.Writer(), nullptr);
    EXPECT_FALSE(outputs.Writer()->Failed()) << outputs.Writer()->Error();

    const CDecodedProcessFile file = DecodeProcessFile(path);
    ASSERT_EQ(file.Error, "");
    ASSERT_EQ(file.Frames.size(), 4u);
    std::vector<std::int64_t> steps;
    for (const CDecodedFrame& f : file.Frames)
        steps.push_back(f.Step);
    EXPECT_EQ(steps, (std::vector<std::int64_t>{0, 10, 20, 30}));
    EXPECT_EQ(file.Header.Disks.size(), 3u);
    EXPECT_EQ(file.Header.FixedLines.size(), 1u);
    EXPECT_EQ(file.Header.MovableLines.size(), 1u);
    ASSERT_EQ(file.Header.Bonds.size(), 1u);
    EXPECT_NEAR(file.Header.Bonds[0][6], CTaskBond{}.TensileStrength, 1e-6 * CTaskBond{}.TensileStrength);
    const CDecodedFrame& last = file.Frames.back();
    EXPECT_LT(last.Positions[0][1], 5.0); // the disks fell
    EXPECT_EQ(last.BondPairs.size(), 1u);
    EXPECT_EQ(last.Cracks.size(), 1u);
    EXPECT_EQ(file.EntrySizes.at("frame disk position"), std::set<std::size_t>{27});

    {
        std::lock_guard lock(observer.Mutex);
        EXPECT_EQ(observer.LastCount["Disk"], 27);
        EXPECT_EQ(observer.LastCount["Bond"], 12);
        EXPECT_EQ(observer.LastCount["MicroCrack"], 5);
    }

    // The autosave model file lies beside the process file and holds the last frame's state.
    std::filesystem::path model;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".VXF2")
            model = entry.path();
    ASSERT_FALSE(model.empty());
    EXPECT_EQ(model.filename().string().rfind("three  (Autosave_", 0), 0u) << model;
    std::vector<char> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(model, bytes, error)) << error;
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    CTaskModel read;
    ASSERT_EQ(ReadTaskStream(stream, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", read), "Success");
    ASSERT_EQ(read.TaskDisks.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(read.TaskDisks[i].X, last.Positions[i][0]);
        EXPECT_EQ(read.TaskDisks[i].Y, last.Positions[i][1]);
    }
    ASSERT_EQ(read.TaskDisks[0].Bonds.size(), 1u);
    EXPECT_NEAR(read.TaskDisks[0].Bonds[0].TensileStrength, CTaskBond{}.TensileStrength, 1e-3);
    EXPECT_NEAR(read.TaskDisks[0].Bonds[0].InternalFrictionAngle, CTaskBond{}.InternalFrictionAngle, 1e-9);
}

} // namespace
} // namespace DiskDDASolver::Testing
