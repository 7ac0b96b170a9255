// The view layers: element layouts and counts, the lock, and the floats an observer receives.
#include "CViewDataExporter.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver::Testing
{
namespace
{

using Layer = CViewDataExporter::Layer;

// Keeps a copy of every layer it is sent, in arrival order.
class CRecordingObserver : public VOREXInterface::CVOREXObserverBase
{
public:
    // Copies the floats during the call, so later checks do not depend on the exporter's buffers.
    // A count of zero stores an empty layer without touching the pointer. A layer sent again
    // replaces its floats and count, while Names gains another entry.
    void SendViewData(const std::string& name, int count, const float* floats) override
    {
        Names.push_back(name);
        Layers[name] = count > 0 ? std::vector<float>(floats, floats + count) : std::vector<float>();
        Counts[name] = count;
    }
    std::vector<std::string> Names;
    std::map<std::string, std::vector<float>> Layers;
    std::map<std::string, int> Counts;
};

TEST(ViewDataExport, RunningLayersHaveTheLayoutCountsWithoutAnEarlierLoadedExport)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    f.MovableLines[0].StartTime = 0.5;
    f.CurrentTime = 0.25; // before the line's window: drawn at the calculation area's upper right
    CViewDataExporter exporter;
    CRecordingObserver a, b;
    VOREXInterface::CVOREXObserverBase* observers[] = {&a, &b};
    // Counts the calls of the fetch callback, which has to run once per export and not once per
    // observer.
    int fetches = 0;
    ASSERT_TRUE(exporter.ExportViewData(
        f.Source(), [&] { ++fetches; }, observers));
    EXPECT_EQ(fetches, 1);
    // The calculation area and the fixed lines are absent here; they are sent only by the export
    // of a loaded task.
    const std::vector<std::string> order = {
        "ColorBarAutoNumericalRange", "Disk", "MovableLine", "Bond", "MicroCrack", "Bolt"};
    EXPECT_EQ(a.Names, order);
    EXPECT_EQ(b.Names, order);
    EXPECT_EQ(a.Counts["ColorBarAutoNumericalRange"], 12);
    // Counts are numbers of floats, not of items: nine per disk for four disks gives 36. The other
    // layers follow the same pattern with their own item size.
    EXPECT_EQ(a.Counts["Disk"], 9 * 4);
    EXPECT_EQ(a.Counts["MovableLine"], 6);
    EXPECT_EQ(a.Counts["Bond"], 12 * 2);
    EXPECT_EQ(a.Counts["MicroCrack"], 5 * 3);
    EXPECT_EQ(a.Counts["Bolt"], 6 * (2 + 2)); // two intact segments, one broken in two pieces

    const std::vector<float>& disk = a.Layers["Disk"];
    // Item i of a layer starts at i times the item size, so disk 2 starts at float 18 and its x
    // displacement is float 23.
    EXPECT_EQ(disk[9 * 2 + 0], static_cast<float>(f.DiskX[2]));
    EXPECT_EQ(disk[9 * 2 + 5], static_cast<float>(f.DiskX[2] - f.DiskReferenceX[2]));
    EXPECT_EQ(disk[9 * 2 + 7], 12.0f);
    EXPECT_EQ(disk[9 * 2 + 8], 1.0f);
    const std::vector<float>& bond = a.Layers["Bond"];
    EXPECT_EQ(bond[12 + 3], static_cast<float>(f.DiskX[2])); // bond 1-2: partner centre
    EXPECT_EQ(bond[12 + 10], 11.0f);                         // owner's group
    // Only the four end coordinates are compared. Outside its time window both ends collapse onto
    // the corner (10, 10).
    const std::vector<float> line(a.Layers["MovableLine"].begin(), a.Layers["MovableLine"].begin() + 4);
    EXPECT_EQ(line, (std::vector<float>{10, 10, 10, 10}));
    const std::vector<float>& crack = a.Layers["MicroCrack"];
    EXPECT_EQ(crack[0], 2.0f);
    EXPECT_EQ(crack[5 + 1], 3.0f); // disk 1's second crack comes before disk 3's

    // The ranges are pairs of minimum and maximum. Disk 0 has the smallest x velocity and disk 3
    // the largest, while disk 3 has the smallest y velocity.
    const std::vector<float>& range = a.Layers["ColorBarAutoNumericalRange"];
    EXPECT_EQ(range[0], static_cast<float>(f.DiskVelocityX[0]));
    EXPECT_EQ(range[1], static_cast<float>(f.DiskVelocityX[3]));
    EXPECT_EQ(range[2], static_cast<float>(f.DiskVelocityY[3]));
    // Index 5 is the largest speed. It is a computed value, not a copied one, hence the comparison
    // that tolerates a few units in the last place.
    EXPECT_FLOAT_EQ(range[5], static_cast<float>(std::hypot(f.DiskVelocityX[3], f.DiskVelocityY[3])));
}

TEST(ViewDataExport, AMovableLineIsActiveFromItsStartTimeUpToButNotAtItsEndTime)
{
    struct Case
    {
        double time;
        bool active;
    };
    // The cases sit on and just beside both limits: 0.5 is inside the window and 100.0 is outside.
    for (const Case c : {Case{0.49, false}, Case{0.5, true}, Case{99.9, true}, Case{100.0, false}})
    {
        CProcessSourceFixture f;
        f.AddDisk(0, 0, 1);
        f.AddMovableLine();
        f.MovableLines[0].StartTime = 0.5;
        f.MovableLines[0].EndTime = 100.0;
        f.CurrentTime = c.time;
        CViewDataExporter exporter;
        CRecordingObserver o;
        VOREXInterface::CVOREXObserverBase* observers[] = {&o};
        ASSERT_TRUE(exporter.ExportViewData(f.Source(), {}, observers));
        // The first float is the x of the line's first end: -2 where the fixture put the line, 10
        // when it is parked at the area's corner.
        EXPECT_EQ(o.Layers["MovableLine"][0], c.active ? -2.0f : 10.0f) << c.time;
    }
}

TEST(ViewDataExport, AnExportWhileTheWindowHoldsTheLockDoesNothing)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    CViewDataExporter exporter;
    CRecordingObserver o;
    VOREXInterface::CVOREXObserverBase* observers[] = {&o};
    ASSERT_TRUE(exporter.TryLock());
    int fetches = 0;
    // The export must refuse at once instead of waiting, since the lock is held by this same
    // thread and a wait would never end.
    EXPECT_FALSE(exporter.ExportViewData(
        f.Source(), [&] { ++fetches; }, observers));
    exporter.Unlock();
    // Refusal comes before any work: neither the fetch callback nor an observer is called.
    EXPECT_EQ(fetches, 0);
    EXPECT_TRUE(o.Names.empty());
}

TEST(ViewDataExport, FloatsAlreadySentOutliveALaterExportThatResizesTheLayer)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    CViewDataExporter exporter;
    ASSERT_TRUE(exporter.ExportViewData(f.Source(), {}, {}));
    // Keeps hold of the buffer of the first export; two bonds of twelve floats make 24.
    const auto bonds = exporter.SentLayer(Layer::Bond);
    ASSERT_EQ(bonds->size(), 24u);
    // A separate copy of the values, needed to tell whether the held buffer is written to later.
    const std::vector<float> before = *bonds;
    f.Bonds.pop_back(); // a bond broke
    ASSERT_TRUE(exporter.ExportViewData(f.Source(), {}, {}));
    EXPECT_EQ(exporter.SentLayer(Layer::Bond)->size(), 12u);
    // The later export has to fill another buffer, because shrinking or rewriting this one would
    // change floats a receiver may still be reading.
    EXPECT_EQ(*bonds, before);
    std::vector<float> current;
    ASSERT_TRUE(exporter.CopyViewLayer(Layer::Bond, current));
    EXPECT_EQ(current.size(), 12u);
    // A receiver that holds the lock reads the current floats; no export replaces them meanwhile.
    ASSERT_TRUE(exporter.TryLock());
    EXPECT_EQ(exporter.ViewLayerUnderLock(Layer::Bond), current);
    EXPECT_FALSE(exporter.ExportViewData(f.Source(), {}, {}));
    // Copying a layer needs the same lock as exporting, so it also fails while the lock is held. A
    // holder uses ViewLayerUnderLock instead.
    EXPECT_FALSE(exporter.CopyViewLayer(Layer::Bond, current));
    exporter.Unlock();
}

TEST(ViewDataExport, InconsistentListsAreNotPacked)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    CProcessOutputSource source = f.Source();
    std::vector<int> counts(source.Bonds.DiskBondCount.begin(), source.Bonds.DiskBondCount.end());
    // Disk 3 now claims 1000 bonds while the model has two. Packing by these counts would run past
    // the end of the bond list, so the export must check them before it sends anything.
    counts[3] = 1000;
    source.Bonds.DiskBondCount = counts;
    CViewDataExporter exporter;
    CRecordingObserver o;
    VOREXInterface::CVOREXObserverBase* observers[] = {&o};
    EXPECT_FALSE(exporter.ExportViewData(source, {}, observers));
    EXPECT_TRUE(o.Names.empty());
}

TEST(ViewDataExport, LoadedLayersFollowTheNameAndSendTheColourBarOnlyWithDisksLinesAndBonds)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"All",
         {"ColorBarAutoNumericalRange", "Disk", "CalculationArea", "FixedLine", "MovableLine", "Bond", "MicroCrack",
          "Bolt"}},
        {"Disk", {"ColorBarAutoNumericalRange", "Disk"}},
        {"Bond", {"ColorBarAutoNumericalRange", "Bond"}},
        {"MovableLine", {"ColorBarAutoNumericalRange", "MovableLine"}},
        {"Bolt", {"Bolt"}},
        {"CalculationArea", {"CalculationArea"}},
        {"ColorBarAutoNumericalRange", {}},
        {"disk", {}},
    };
    CProcessSourceFixture f;
    BuildSmallModel(f);
    // One bond per disk gives four bonds, hence the 48 floats expected below.
    for (CTaskDisk& d : f.Task.TaskDisks)
        d.Bonds.push_back(CTaskBond{});
    f.Task.TaskDisks[0].Bonds.back().OtherDisk = 2;
    f.Task.TaskDisks[3].Bonds.back().OtherDisk = 77; // not a disk: drawn at its owner
    for (const Case& c : cases)
    {
        CViewDataExporter exporter;
        CRecordingObserver o;
        VOREXInterface::CVOREXObserverBase* observers[] = {&o};
        // The return value tells whether anything was sent. The colour bar cannot be requested by
        // its own name, and names are case-sensitive, so "disk" matches nothing.
        EXPECT_EQ(exporter.ExportViewLayer(f.Task, c.name, observers), !c.sent.empty()) << c.name;
        EXPECT_EQ(o.Names, c.sent) << c.name;
    }
    CViewDataExporter exporter;
    CRecordingObserver o;
    VOREXInterface::CVOREXObserverBase* observers[] = {&o};
    exporter.ExportViewLayer(f.Task, "All", observers);
    EXPECT_EQ(o.Counts["Disk"], 36);
    EXPECT_EQ(o.Counts["Bond"], 48);
    // Float 3 of a bond is the partner's x: disk 2 for the first bond. The fourth bond starts at
    // 36 and falls back to its owner, disk 3.
    EXPECT_EQ(o.Layers["Bond"][3], static_cast<float>(f.Task.TaskDisks[2].X));
    EXPECT_EQ(o.Layers["Bond"][36 + 3], static_cast<float>(f.Task.TaskDisks[3].X));
    // Four edges of six floats, two end points and two zeros each, in the order bottom, right,
    // top, left.
    EXPECT_EQ(o.Layers["CalculationArea"], (std::vector<float>{-10, -10, 10, -10, 0, 0, 10,  -10, 10,  10, 0, 0,
                                                               -10, 10,  10, 10,  0, 0, -10, -10, -10, 10, 0, 0}));
}

TEST(ViewDataExport, LoadedBoltsListTaskBoltsThenIntactThenBothPiecesOfBrokenSegments)
{
    CTaskModel task;
    task.TaskBolts.resize(1);
    task.TaskBolts[0].X2 = 1;
    task.TaskBolts[0].GroupId = 4;
    CTaskOldBolt intact, broken;
    intact.BoltCode = 0;
    // ~1 is -2: the negative sign marks the segment as broken, and applying ~ again gives back 1.
    broken.BoltCode = ~1;
    // Each value equals its own index, plus 100 for the broken segment, so an output float names
    // its source: 107 is value 7 of the broken one.
    for (int v = 0; v < 19; ++v)
    {
        intact.SegmentValues[v] = v;
        broken.SegmentValues[v] = 100 + v;
    }
    // The broken segment is put first on purpose, as the output must list the intact one before
    // it.
    task.TaskOldBolts = {broken, intact};
    CViewDataExporter exporter;
    CRecordingObserver o;
    VOREXInterface::CVOREXObserverBase* observers[] = {&o};
    exporter.ExportViewLayer(task, "Bolt", observers);
    const std::vector<float> expected = {0,   0,   1,   0,   4, 0,  // task bolt
                                         3,   4,   5,   6,   0, 0,  // intact: end 1 to end 2
                                         103, 104, 107, 108, 0, 0,  // broken: end 1 to piece 1
                                         105, 106, 109, 110, 0, 0}; // end 2 to piece 2
    EXPECT_EQ(o.Layers["Bolt"], expected);
}

TEST(ViewDataExport, ColourBarRangesOfNoDiskAndOfOneDisk)
{
    CTaskModel task;
    CViewDataExporter exporter;
    CRecordingObserver o;
    VOREXInterface::CVOREXObserverBase* observers[] = {&o};
    exporter.ExportViewLayer(task, "Disk", observers);
    // Without disks the ranges are zeros, not the starting extremes of a minimum and maximum
    // search.
    EXPECT_EQ(o.Layers["ColorBarAutoNumericalRange"], std::vector<float>(12, 0.0f));
    EXPECT_EQ(o.Counts["Disk"], 0);

    task.TaskDisks.resize(1);
    task.TaskDisks[0].InitVelocityX = 3;
    task.TaskDisks[0].InitVelocityY = -4;
    task.TaskDisks[0].InitDisplacementX = 0.5;
    exporter.ExportViewLayer(task, "Disk", observers);
    const std::vector<float>& r = o.Layers["ColorBarAutoNumericalRange"];
    // With one disk every minimum equals its maximum. Velocity (3, -4) gives speed 5, and
    // displacement (0.5, 0) gives length 0.5.
    EXPECT_EQ(r, (std::vector<float>{3, 3, -4, -4, 5, 5, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f}));
}

} // namespace
} // namespace DiskDDASolver::Testing
