// The calculation-process subset export, on process files written by the solver's own writer:
// every exported file is opened again through CModelData::OpenFile and compared with its
// source frame by frame and field by field.
#include "CCalculationProcessFileWriter.h"
#include "CModelData.h"
#include "CModelDataSubsetExport.h"
#include "CScriptedPrompt.h"
#include "ProcessSourceFixture.h"
#include "ProcessOutputNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <csignal>
#include <iterator>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using DiskDDASolver::Testing::CProcessSourceFixture;

// Exports parts of a small solver run and checks the results against an expectation worked out
// apart from the exporter. MapOf turns a choice of elements into old-to-new index maps; the Expect
// functions walk the source's lists, drop what the maps leave out, renumber the rest and compare
// in order. The SubsetExport fixture keeps one model open on the source with a middle frame on
// show, which an export must not disturb, while ExpectExported does its loading in separate
// models. Results, messages and bar steps come from the return value and the scripted prompt; a
// failure message is recognised by starting with the text below.
const char* const kFailure = "导出过程失败！";

// Suite, test name and process id go into the directory name, so tests run in parallel do not
// share one. Removing it first clears what an earlier process with the same id may have left. It
// must be called while a test is running, because current_test_info is null otherwise.
fs::path Scratch()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / ("vorex_subset_" + std::string(info->test_suite_name()) + "_" +
                                                info->name() + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Six frames of four disks from the solver's writer: bonds, contacts (one of them ends after
// frame 3), cracks, two fixed lines, a movable line active from t = 0.5, a bolt with one broken
// and one intact segment and an intact bolt; every value changes from frame to frame.
void WriteSolverRun(const fs::path& path, int frames = 6)
{
    CProcessSourceFixture f;
    f.SetOutputNames(CProcessSourceFixture::AllOutputNames());
    for (int i = 0; i < 4; ++i)
        f.AddDisk(0.5 * i, 0.1 * i, 0.25 + 0.01 * i);
    f.AddBond(0, 1);
    f.AddBond(1, 2);
    f.AddBond(2, 3);
    f.AddContact(0, 2);
    f.AddContact(1, 3);
    f.AddContact(2, 3);
    f.AddCrack(1, 2);
    f.AddCrack(3, 1);
    f.AddCrack(1, 1);
    f.AddFixedLine();
    f.AddFixedLine();
    f.AddMovableLine();
    f.AddFixedLineContact(0, 1);
    f.AddFixedLineContact(2, 0);
    f.AddFixedLineContact(3, 1);
    f.AddMovableLineContact(1, 0);
    f.AddMovableLineContact(2, 0);
    f.AddBolt(2, 0b10);
    f.AddBolt(1);

    DiskDDASolver::CCalculationProcessFileWriter writer;
    ASSERT_TRUE(writer.WriteHeader(path, f.Source())) << writer.Error();
    // The loop starts at 1 because the first frame is already written along with the header: with
    // frames = 6 it adds five, and the opened file has frames 0 to 5.
    for (int k = 1; k < frames; ++k)
    {
        f.StepCount = 100 * k;
        // The times are 0.25, 0.5, 0.75 and so on, so frames 0 and 1 lie before the movable line's
        // start at 0.5 and the later frames do not. The file thus covers both states of the line.
        f.CurrentTime = 0.25 * k;
        for (std::size_t i = 0; i < f.DiskX.size(); ++i)
        {
            // Changes made with += and -= add up over the frames: by frame 3 the velocity has
            // grown by 0.5 * (1 + 2 + 3) = 3. The displacement increment is set afresh each time.
            // Either way neighbouring frames differ, so an export that picks the wrong frame is
            // noticed.
            f.DiskY[i] -= 0.01 * k;
            f.DiskVelocityX[i] += 0.5 * k;
            f.DiskDisplacementIncrementY[i] = -1e-4 * k * static_cast<double>(i + 1);
        }
        for (auto& b : f.Bonds)
            b.Length += 0.001 * k;
        for (auto& c : f.Contacts)
            c.Shear += 1e-3 * k;
        // The last contact is taken away before frame 4 is written, so frame 3 is the last to hold
        // it. The number of contacts then differs between frames and has to be read from each
        // frame.
        if (k == 4)
            f.Contacts.pop_back();
        for (auto& c : f.Cracks)
            c.X1 += k;
        for (auto& c : f.FixedLineContacts)
            c.ShearDisplacement += 0.5 * k;
        f.MovableLines[0].X1 += 0.1 * k;
        // The phase alternates: true in frames 2 and 4, false in 1, 3 and 5.
        f.MovableLines[0].MovePhase = k % 2 == 0;
        f.MovableLines[0].End2VelocityX = 3.0 * k;
        for (auto& v : f.SegmentDoubles[10]) // segment forces
            v += 7.0 * k;
        ASSERT_TRUE(writer.WriteFrame(f.Source())) << writer.Error();
    }
    // A run that ended well: the working file is put in place under the target's name.
    ASSERT_TRUE(writer.Finish(true)) << writer.Error();
}

// The element maps an export should have used: new index per old index, -1 when left out.
struct Maps
{
    // Bonds, disk contacts and cracks are renumbered through the disk map; line contacts need a
    // line map as well. Bolts have no map because an export keeps them whole.
    std::vector<int> disks, fixedLines, movableLines;
};

// Choice 0 keeps every element, 1 keeps the selected ones and any other value keeps none. Kept
// elements are numbered from 0 in their old order, whatever the order of the selection: count 4
// with {1, 3} selected gives {-1, 0, -1, 1}.
std::vector<int> MapOf(int count, int choice, const std::vector<int>& selected)
{
    std::vector<int> map(static_cast<std::size_t>(count), -1);
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (choice == 0 || (choice == 1 && std::count(selected.begin(), selected.end(), i) != 0))
            map[static_cast<std::size_t>(i)] = next++;
    return map;
}

// Counts the kept elements, which is the length the exported list must have: {-1, 0, -1, 1} gives
// 2.
int Count(const std::vector<int>& map)
{
    return static_cast<int>(std::count_if(map.begin(), map.end(), [](int v) { return v >= 0; }));
}

// The header of the exported file against its source through the maps.
void ExpectHeaderMatches(const CModelData& a, const CModelData& b, const Maps& m)
{
    // Doubles are compared exactly, here and in the functions below, because an export is expected
    // to carry values over and not to work them out again.
    EXPECT_EQ(b.Header().Settings.CPLIT, a.Header().Settings.CPLIT);
    EXPECT_EQ(b.Header().Settings.CalculationDynamicGrade, a.Header().Settings.CalculationDynamicGrade);
    EXPECT_EQ(b.Header().Settings.CalSpanContMode, a.Header().Settings.CalSpanContMode);
    EXPECT_EQ(b.Header().Settings.ConvergenceValue, a.Header().Settings.ConvergenceValue);
    EXPECT_EQ(b.Header().Settings.ConvergenceMonitoringStep, a.Header().Settings.ConvergenceMonitoringStep);
    EXPECT_EQ(b.Header().Settings.TimeStep, a.Header().Settings.TimeStep);
    EXPECT_EQ(b.Header().Settings.SaveInterval, a.Header().Settings.SaveInterval)
        << "the source's save interval is kept";
    EXPECT_EQ(b.Header().Settings.UVI, a.Header().Settings.UVI);
    EXPECT_EQ(b.Header().Settings.CAX1, a.Header().Settings.CAX1);
    EXPECT_EQ(b.Header().Settings.CAY2, a.Header().Settings.CAY2);
    EXPECT_EQ(b.Header().Settings.SolverError, a.Header().Settings.SolverError);
    EXPECT_EQ(b.Header().Settings.SpecialSetting, a.Header().Settings.SpecialSetting);
    EXPECT_EQ(b.Header().Settings.CustomVariableValues, a.Header().Settings.CustomVariableValues);
    EXPECT_EQ(std::string(b.Header().TaskDataBlock.Data(), b.Header().TaskDataBlock.Size()),
              std::string(a.Header().TaskDataBlock.Data(), a.Header().TaskDataBlock.Size()));

    // The length is asserted before any access: the new indices run from 0 to Count - 1, so with
    // equal lengths each j is a valid index.
    ASSERT_EQ(CountOf(b.Header().FixedLines), Count(m.fixedLines));
    for (int i = 0; i < CountOf(a.Header().FixedLines); ++i)
    {
        const int j = m.fixedLines[static_cast<std::size_t>(i)];
        if (j < 0)
            continue;
        const CPostFixedLine &x = a.Header().FixedLines[i], &y = b.Header().FixedLines[j];
        EXPECT_EQ(y.GroupId, x.GroupId);
        EXPECT_EQ(std::tie(y.X1, y.Y1, y.X2, y.Y2, y.YoungModulus, y.FrictionalCoefficient, y.VelocityReductionIndex,
                           y.AntiRollingCoefficient),
                  std::tie(x.X1, x.Y1, x.X2, x.Y2, x.YoungModulus, x.FrictionalCoefficient, x.VelocityReductionIndex,
                           x.AntiRollingCoefficient));
    }
    ASSERT_EQ(CountOf(b.Header().MovableLines), Count(m.movableLines));
    for (int i = 0; i < CountOf(a.Header().MovableLines); ++i)
    {
        const int j = m.movableLines[static_cast<std::size_t>(i)];
        if (j < 0)
            continue;
        // The line's end points and Active also sit in this object but change with the loaded
        // frame. They are left to ExpectLinesAndBoltsMatch, since the two models need not show the
        // same frame during this comparison.
        const CPostMovableLine &x = a.Header().MovableLines[i], &y = b.Header().MovableLines[j];
        EXPECT_EQ(std::tie(y.GroupId, y.MoveMode, y.ModeParameters, y.ModeFlag, y.StartTime, y.EndTime, y.YoungModulus,
                           y.FrictionalCoefficient, y.VelocityReductionIndex, y.AntiRollingCoefficient),
                  std::tie(x.GroupId, x.MoveMode, x.ModeParameters, x.ModeFlag, x.StartTime, x.EndTime, x.YoungModulus,
                           x.FrictionalCoefficient, x.VelocityReductionIndex, x.AntiRollingCoefficient));
    }
    ASSERT_EQ(b.Header().DiskCount(), Count(m.disks));
    for (int i = 0; i < a.Header().DiskCount(); ++i)
    {
        const int j = m.disks[static_cast<std::size_t>(i)];
        if (j < 0)
            continue;
        // Position, radius, displacement and velocity are left out for the same reason;
        // ExpectDisksMatch compares them once matching frames are loaded.
        const CPostDisk &x = a.Header().Disks[i], &y = b.Header().Disks[j];
        EXPECT_EQ(std::tie(y.GroupId, y.InitialX, y.InitialY, y.GravityX, y.GravityY, y.Density, y.YoungModulus,
                           y.StaticValueA, y.StaticValueB, y.FrictionalCoefficient, y.VelocityReductionIndex,
                           y.AntiRollingCoefficient, y.Cohesion, y.StaticIndex, y.StaticValueC, y.StaticValueD,
                           y.StaticValueE),
                  std::tie(x.GroupId, x.InitialX, x.InitialY, x.GravityX, x.GravityY, x.Density, x.YoungModulus,
                           x.StaticValueA, x.StaticValueB, x.FrictionalCoefficient, x.VelocityReductionIndex,
                           x.AntiRollingCoefficient, x.Cohesion, x.StaticIndex, x.StaticValueC, x.StaticValueD,
                           x.StaticValueE));
    }
    std::vector<std::tuple<int, int, std::array<std::int32_t, 2>, std::array<double, 6>>> expectedBonds, bonds;
    // A bond survives when both of its disks do. With disks 1, 2 and 3 kept, bond 0-1 goes, 1-2
    // becomes 0-1 and 2-3 becomes 1-2. If the export has no bond positions, the expected list
    // stays empty and the exported one must be empty too.
    if (b.HasParticleBondPositionData())
        for (int k = 0; k < CountOf(a.Header().InitialBonds); ++k)
        {
            const CPostBond& x = a.Header().InitialBonds[k];
            const int d1 = m.disks[static_cast<std::size_t>(x.Disk1)], d2 = m.disks[static_cast<std::size_t>(x.Disk2)];
            if (d1 >= 0 && d2 >= 0)
                expectedBonds.emplace_back(d1, d2, x.BondFlags, x.BondParameters);
        }
    for (int k = 0; k < CountOf(b.Header().InitialBonds); ++k)
    {
        const CPostBond& y = b.Header().InitialBonds[k];
        bonds.emplace_back(y.Disk1, y.Disk2, y.BondFlags, y.BondParameters);
    }
    EXPECT_EQ(bonds, expectedBonds);
    ASSERT_EQ(CountOf(b.Header().Bolts), CountOf(a.Header().Bolts)) << "bolts are kept whole";
    for (int i = 0; i < CountOf(a.Header().Bolts); ++i)
    {
        const CPostBolt &x = a.Header().Bolts[i], &y = b.Header().Bolts[i];
        EXPECT_EQ(std::tie(y.GroupId, y.Selected, y.BoltType, y.BoltParameters, y.SegmentParameters),
                  std::tie(x.GroupId, x.Selected, x.BoltType, x.BoltParameters, x.SegmentParameters));
    }
}

// The per-disk blocks of the exported frame against the source's through the disk map.
void ExpectDisksMatch(const CModelData& a, const CModelData& b, const Maps& m)
{
    // Gives the new index of an old disk, or -1 when the export left it out.
    const auto D = [&m](int old) { return m.disks[static_cast<std::size_t>(old)]; };
    for (int i = 0; i < a.Header().DiskCount(); ++i)
    {
        if (D(i) < 0)
            continue;
        const CPostDisk &x = a.Header().Disks[i], &y = b.Header().Disks[D(i)];
        EXPECT_EQ(std::tie(y.X, y.Y, y.Radius, y.DisplacementX, y.DisplacementY),
                  std::tie(x.X, x.Y, x.Radius, x.DisplacementX, x.DisplacementY));
        // The question goes to the exported model, because the export may have been asked for
        // fewer quantities than the source holds. A quantity it lacks has nothing to compare.
        if (b.HasParticleVelocityData())
        {
            EXPECT_EQ(std::tie(y.VelocityX, y.VelocityY, y.AngularVelocity),
                      std::tie(x.VelocityX, x.VelocityY, x.AngularVelocity));
        }
        if (b.HasParticleDisplacementIncrementData())
        {
            EXPECT_EQ(std::tie(y.DisplacementIncrementX, y.DisplacementIncrementY),
                      std::tie(x.DisplacementIncrementX, x.DisplacementIncrementY));
        }
    }
}

// The bond list and the disk-disk contacts.
void ExpectPairsMatch(const CModelData& a, const CModelData& b, const Maps& m)
{
    const auto D = [&m](int old) { return m.disks[static_cast<std::size_t>(old)]; };
    if (b.HasParticleBondPositionData())
    {
        std::vector<std::tuple<int, int, std::array<double, 4>>> expected, got;
        // When the export has no bond forces, zeros stand in for them on both sides, so the
        // comparison still checks which bonds are there and in what order.
        for (int k = 0; k < CountOf(a.Frame().Bonds); ++k)
            if (D(a.Frame().Bonds[k].Disk1) >= 0 && D(a.Frame().Bonds[k].Disk2) >= 0)
                expected.emplace_back(D(a.Frame().Bonds[k].Disk1), D(a.Frame().Bonds[k].Disk2),
                                      b.HasParticleBondForceData() ? a.Frame().Bonds[k].BondForce
                                                                   : std::array<double, 4>{});
        for (int k = 0; k < CountOf(b.Frame().Bonds); ++k)
            got.emplace_back(b.Frame().Bonds[k].Disk1, b.Frame().Bonds[k].Disk2,
                             b.HasParticleBondForceData() ? b.Frame().Bonds[k].BondForce : std::array<double, 4>{});
        EXPECT_EQ(got, expected);
    }
    else
    {
        // Without bond positions the frame must hold no bonds, even if bond forces were asked for.
        EXPECT_EQ(CountOf(b.Frame().Bonds), 0);
    }
    if (b.HasParticleParticleContactForceData())
    {
        using C = std::tuple<int, int, std::array<std::int32_t, 2>, std::array<double, 4>, int, std::array<double, 2>>;
        std::vector<C> expected, got;
        for (int k = 0; k < CountOf(a.Frame().PPContacts); ++k)
        {
            const CPostParticleContact& c = a.Frame().PPContacts[k];
            if (D(c.Disk1) >= 0 && D(c.Disk2) >= 0)
                expected.emplace_back(D(c.Disk1), D(c.Disk2), c.ContactInts, c.ContactValues, c.ContactState,
                                      c.ContactValues2);
        }
        for (int k = 0; k < CountOf(b.Frame().PPContacts); ++k)
        {
            const CPostParticleContact& c = b.Frame().PPContacts[k];
            got.emplace_back(c.Disk1, c.Disk2, c.ContactInts, c.ContactValues, c.ContactState, c.ContactValues2);
        }
        // Comparing whole vectors checks the number of contacts, their order and their values at
        // once.
        EXPECT_EQ(got, expected);
    }
}

// The line contacts and the micro-cracks.
void ExpectLineContactsAndCracksMatch(const CModelData& a, const CModelData& b, const Maps& m)
{
    const auto D = [&m](int old) { return m.disks[static_cast<std::size_t>(old)]; };
    if (b.HasParticleFixedLineContactForceData())
    {
        using C = std::tuple<int, int, int, std::array<double, 4>, int, double>;
        std::vector<C> expected, got;
        for (int k = 0; k < CountOf(a.Frame().PFLContacts); ++k)
        {
            const CPostFixedLineContact& c = a.Frame().PFLContacts[k];
            const int line = m.fixedLines[static_cast<std::size_t>(c.Line)];
            if (D(c.Disk) >= 0 && line >= 0)
                expected.emplace_back(D(c.Disk), line, c.ContactInt, c.ContactValues, c.ContactState, c.ContactValue2);
        }
        for (int k = 0; k < CountOf(b.Frame().PFLContacts); ++k)
        {
            const CPostFixedLineContact& c = b.Frame().PFLContacts[k];
            got.emplace_back(c.Disk, c.Line, c.ContactInt, c.ContactValues, c.ContactState, c.ContactValue2);
        }
        EXPECT_EQ(got, expected);
    }
    if (b.HasParticleMovableLineContactForceData())
    {
        std::vector<std::tuple<int, int, double>> expected, got;
        for (int k = 0; k < CountOf(a.Frame().PMLContacts); ++k)
        {
            const CPostMovableLineContact& c = a.Frame().PMLContacts[k];
            const int line = m.movableLines[static_cast<std::size_t>(c.Line)];
            // With no movable line kept, the map holds -1 throughout, so the expected list is
            // empty and the exported one must be too.
            if (D(c.Disk) >= 0 && line >= 0)
                expected.emplace_back(D(c.Disk), line, c.ContactValue);
        }
        for (int k = 0; k < CountOf(b.Frame().PMLContacts); ++k)
            got.emplace_back(b.Frame().PMLContacts[k].Disk, b.Frame().PMLContacts[k].Line,
                             b.Frame().PMLContacts[k].ContactValue);
        EXPECT_EQ(got, expected);
    }
    if (b.HasParticleMicroCrackData())
    {
        std::vector<std::tuple<int, int, double, double, double, double>> expected, got;
        for (int k = 0; k < CountOf(a.Frame().MicroCracks); ++k)
        {
            const CPostMicroCrack& c = a.Frame().MicroCracks[k];
            // A crack belongs to one disk and goes with it; its end points are coordinates and
            // need no renumbering.
            if (D(c.Disk) >= 0)
                expected.emplace_back(D(c.Disk), c.CrackType, c.X1, c.Y1, c.X2, c.Y2);
        }
        for (int k = 0; k < CountOf(b.Frame().MicroCracks); ++k)
        {
            const CPostMicroCrack& c = b.Frame().MicroCracks[k];
            got.emplace_back(c.Disk, c.CrackType, c.X1, c.Y1, c.X2, c.Y2);
        }
        EXPECT_EQ(got, expected);
    }
}

// The movable lines through their map, and the bolts, which are kept whole.
void ExpectLinesAndBoltsMatch(const CModelData& a, const CModelData& b, const Maps& m)
{
    for (int i = 0; i < CountOf(a.Header().MovableLines); ++i)
    {
        const int j = m.movableLines[static_cast<std::size_t>(i)];
        if (j < 0)
            continue;
        const CPostMovableLine &x = a.Header().MovableLines[i], &y = b.Header().MovableLines[j];
        EXPECT_EQ(std::tie(y.X1, y.Y1, y.X2, y.Y2, y.Active), std::tie(x.X1, x.Y1, x.X2, x.Y2, x.Active));
        if (b.HasMovableLineVelocityData())
        {
            const CPostMovableLineVelocity &u = x.VelocityValues, &v = y.VelocityValues;
            EXPECT_EQ(std::tie(v.ModeLoadVelocityX, v.ModeLoadVelocityY, v.ContactDiskCount, v.End1VelocityX,
                               v.End1VelocityY, v.End2VelocityX, v.End2VelocityY),
                      std::tie(u.ModeLoadVelocityX, u.ModeLoadVelocityY, u.ContactDiskCount, u.End1VelocityX,
                               u.End1VelocityY, u.End2VelocityX, u.End2VelocityY));
        }
    }
    // Bolts are not renumbered, so index i means the same bolt on both sides.
    for (int i = 0; i < CountOf(a.Header().Bolts); ++i)
    {
        const CPostBolt &x = a.Header().Bolts[i], &y = b.Header().Bolts[i];
        EXPECT_EQ(std::tie(y.State, y.AxialForce, y.X1, y.Y1, y.X2, y.Y2, y.BreakX1, y.BreakY1, y.BreakX2, y.BreakY2),
                  std::tie(x.State, x.AxialForce, x.X1, x.Y1, x.X2, x.Y2, x.BreakX1, x.BreakY1, x.BreakX2, x.BreakY2));
    }
}

// The loaded frame of the exported file against the loaded source frame through the maps.
void ExpectFrameMatches(const CModelData& a, const CModelData& b, const Maps& m)
{
    EXPECT_EQ(b.Frame().CurrentStep, a.Frame().CurrentStep);
    EXPECT_EQ(b.Frame().CurrentTime, a.Frame().CurrentTime);
    ExpectDisksMatch(a, b, m);
    ExpectPairsMatch(a, b, m);
    ExpectLineContactsAndCracksMatch(a, b, m);
    ExpectLinesAndBoltsMatch(a, b, m);
}

// SetUp gives each test its own source file, open in the model with frame 2 loaded. The counters
// and records start clean after that, so whatever a test sees comes from its own calls.
class SubsetExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = Scratch();
        source = dir / "run (20260101120000).VXFP2";
        WriteSolverRun(source);
        model.SetPrompt(&prompt);
        ASSERT_TRUE(model.OpenFile(source.string()));
        // Six frames are numbered 0 to 5, so the total reads 5.
        ASSERT_EQ(model.m_lTotalFrames, 5);
        // The frame on screen is a middle one; every export must leave it so.
        ASSERT_TRUE(model.LoadFrame(shownFrame));
        shownStep = model.Frame().CurrentStep;
        // The counters are connected after the open and the load, so signals sent by those two do
        // not count. From here on, 0 means that an export sent neither signal.
        QObject::connect(&model, &CModelData::DataChanged, [this] { ++viewSignals; });
        QObject::connect(&model, &CModelData::CurrentStepAndTimeChanged, [this] { ++viewSignals; });
        // Drops the records of the open, among them its bar. Tests can then take the first record
        // as the export's own.
        prompt.ClearRecords();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Asks for frames 0 to the last, inclusive, and for all the quantities. The element choices
    // and the interval keep their defaults, which EverythingReopensEqualToItsSourceFrameByFrame
    // expects to mean all elements and every frame.
    CalculationProcessSubsetChoices AllOf(const fs::path& target) const
    {
        CalculationProcessSubsetChoices c;
        c.StartFrame = 0;
        c.EndFrame = model.m_lTotalFrames;
        for (int i = 0; i < kSubsetExportQuantityCount; ++i)
            c.QuantityIndices.push_back(i);
        c.OutputPath = target.string();
        return c;
    }

    // Checked after successful, cancelled, refused and failed exports alike: the frame number and
    // its data stay, the view gets no signal and no bar is left open.
    void ExpectShownFrameKept()
    {
        EXPECT_EQ(model.m_lCurrentFrame, shownFrame);
        EXPECT_EQ(model.Frame().CurrentStep, shownStep);
        EXPECT_EQ(viewSignals, 0) << "an export neither repacks nor repaints the view";
        EXPECT_FALSE(prompt.ProgressShown());
    }

    // Gives an empty string when there was no message, because back() on an empty list is
    // undefined.
    std::string LastMessage() const
    {
        const auto messages = prompt.Messages();
        return messages.empty() ? std::string() : messages.back().text;
    }

    // Opens the exported file and compares each of its frames with the given source frames.
    void ExpectExported(const fs::path& target, const std::vector<qint64>& sourceFrames, const Maps& maps)
    {
        CModelData out;
        ASSERT_TRUE(out.OpenFile(target.string())) << target;
        // The total is the last frame's number, so one is added to get the number of frames.
        ASSERT_EQ(out.m_lTotalFrames + 1, static_cast<qint64>(sourceFrames.size()));
        // At this point the model shows frame 2 and the exported file its last frame, so this
        // comparison may cover just the values that do not change from frame to frame.
        ExpectHeaderMatches(model, out, maps);
        CModelData reference; // a second view of the source, so the model under test stays untouched
        ASSERT_TRUE(reference.OpenFile(source.string()));
        // The position j is the frame number in the export and sourceFrames[j] the one in the
        // source: with {1, 3, 5}, exported frame 1 is compared with source frame 3.
        for (std::size_t j = 0; j < sourceFrames.size(); ++j)
        {
            SCOPED_TRACE("exported frame " + std::to_string(j));
            ASSERT_TRUE(reference.LoadFrame(sourceFrames[j]));
            ASSERT_TRUE(out.LoadFrame(static_cast<qint64>(j)));
            ExpectFrameMatches(reference, out, maps);
        }
    }

    // Choice 0 keeps everything, so each map sends an index to itself and the empty selections are
    // not looked at.
    Maps AllMaps() const
    {
        return {MapOf(model.Header().DiskCount(), 0, {}), MapOf(CountOf(model.Header().FixedLines), 0, {}),
                MapOf(CountOf(model.Header().MovableLines), 0, {})};
    }

    fs::path dir, source;
    // The model is given a pointer to this prompt. Members are destroyed in reverse order, so with
    // the prompt declared first the model goes before the prompt it points to.
    CScriptedPrompt prompt;
    CModelData model;
    const qint64 shownFrame = 2;
    qint64 shownStep = 0;
    int viewSignals = 0;
};

TEST_F(SubsetExport, EverythingReopensEqualToItsSourceFrameByFrame)
{
    const fs::path target = dir / "all.VXFP2";
    EXPECT_EQ(model.ExportCalculationProcessSubset(AllOf(target)), SubsetExportResult::Written);
    EXPECT_EQ(LastMessage(), "导出过程数据成功！");
    EXPECT_EQ(prompt.Messages().back().kind, CScriptedPrompt::Kind::Information);
    ASSERT_EQ(prompt.Records().front().kind, CScriptedPrompt::Kind::Progress);
    EXPECT_EQ(prompt.Records().front().title, "正在导出计算过程文件，请稍候...");
    EXPECT_EQ(prompt.Records().front().text, "0..5");
    // The bar gets one step for each exported frame, from 0 to 5.
    EXPECT_EQ(prompt.ProgressValues(), (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5}));
    ExpectShownFrameKept();
    ExpectExported(target, {0, 1, 2, 3, 4, 5}, AllMaps());

    // The quantity set: the source's, less the quantities without data, with "BasicData".
    CModelData out;
    ASSERT_TRUE(out.OpenFile(target.string()));
    std::set<std::string> expected = model.Header().OutputQuantitySet;
    expected.erase("ParticleTemperature");
    EXPECT_EQ(out.Header().OutputQuantitySet, expected);
    EXPECT_TRUE(model.Header().OutputQuantitySet.count("ParticleTemperature")) << "the source does name it";
    // The directory must hold two entries, the source and the export.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
}

// Element choices, quantity subsets and ranges; each export is reopened and compared.
TEST_F(SubsetExport, ChoicesRangesAndIntervals)
{
    // The three choices follow MapOf: 0 for all, 1 for the selected ones, 2 for none. The field
    // frames lists the source frames expected in the export, in order.
    struct Case
    {
        const char* name;
        int particle, fixedLine, movableLine;
        std::vector<int> selectedDisks, selectedFixedLines;
        std::vector<int> quantities;
        qint64 start, end;
        int interval;
        std::vector<qint64> frames;
        std::string progressRange;
    };
    const std::vector<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    // The frames run from start to end in steps of the interval: 1 to 5 by 2 gives 1, 3, 5, and 1
    // to 4 by 10 gives just 1. An end of 99 is cut to 5. When start equals end, here 3, the bar's
    // range opens one lower as "2..3", so it is not empty, while frame 3 alone is exported.
    const Case cases[] = {
        {"selected disks and lines, no movable line", 1, 1, 2, {1, 2, 3}, {1}, all, 1, 5, 2, {1, 3, 5}, "1..5"},
        {"disks 0 and 3 only: their bonds and contacts vanish",
         1,
         0,
         0,
         {0, 3},
         {},
         all,
         0,
         5,
         1,
         {0, 1, 2, 3, 4, 5},
         "0..5"},
        {"bond forces without bond positions", 0, 0, 0, {}, {}, {5}, 0, 5, 1, {0, 1, 2, 3, 4, 5}, "0..5"},
        {"temperature and user data change nothing", 0, 0, 0, {}, {}, {2, 10, 11, 12, 13}, 0, 1, 1, {0, 1}, "0..1"},
        {"start equals end", 0, 0, 0, {}, {}, all, 3, 3, 1, {3}, "2..3"},
        {"interval beyond the range", 0, 0, 0, {}, {}, all, 1, 4, 10, {1}, "1..4"},
        {"range past the end is clamped", 0, 0, 0, {}, {}, {1, 4}, 4, 99, 1, {4, 5}, "4..5"},
        {"no disks at all", 2, 2, 2, {}, {}, all, 0, 5, 5, {0, 5}, "0..5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        prompt.ClearRecords();
        // The flags of all disks are written anew for each case, to 0 as well as to 1, so no
        // selection carries over from the case before. The fixed lines are treated likewise.
        for (int i = 0; i < model.Header().DiskCount(); ++i)
            model.Header().Disks[i].Selected = std::count(c.selectedDisks.begin(), c.selectedDisks.end(), i) ? 1 : 0;
        for (int i = 0; i < CountOf(model.Header().FixedLines); ++i)
            model.Header().FixedLines[i].Selected =
                std::count(c.selectedFixedLines.begin(), c.selectedFixedLines.end(), i) ? 1 : 0;
        // The cases share one target name, so from the second on an export also has to replace an
        // existing file.
        CalculationProcessSubsetChoices choices = AllOf(dir / "part.VXFP2");
        choices.ParticleChoice = c.particle;
        choices.FixedLineChoice = c.fixedLine;
        choices.MovableLineChoice = c.movableLine;
        choices.QuantityIndices = c.quantities;
        choices.StartFrame = c.start;
        choices.EndFrame = c.end;
        choices.Interval = c.interval;
        ASSERT_EQ(model.ExportCalculationProcessSubset(choices), SubsetExportResult::Written) << LastMessage();
        EXPECT_EQ(prompt.Records().front().text, c.progressRange);
        ExpectShownFrameKept();
        // No case uses choice 1 for movable lines, so the empty selection given for them has no
        // effect.
        const Maps maps{MapOf(model.Header().DiskCount(), c.particle, c.selectedDisks),
                        MapOf(CountOf(model.Header().FixedLines), c.fixedLine, c.selectedFixedLines),
                        MapOf(CountOf(model.Header().MovableLines), c.movableLine, {})};
        ExpectExported(dir / "part.VXFP2", c.frames, maps);
    }
}

TEST_F(SubsetExport, SelectedDisksKeepTheirPhysicalNeighbours)
{
    // Disks 1 and 3 of 0..3 become 0 and 1: the contact 1-3 must name them, bond 1-2 must go.
    model.Header().Disks[1].Selected = 1;
    model.Header().Disks[3].Selected = 1;
    CalculationProcessSubsetChoices c = AllOf(dir / "sel.VXFP2");
    c.ParticleChoice = 1;
    c.StartFrame = c.EndFrame = 0;
    ASSERT_EQ(model.ExportCalculationProcessSubset(c), SubsetExportResult::Written);
    CModelData out;
    ASSERT_TRUE(out.OpenFile(c.OutputPath));
    ASSERT_EQ(out.Header().DiskCount(), 2);
    // The group ids tell the disks apart and show that the kept ones stay in their old order.
    EXPECT_EQ(out.Header().Disks[0].GroupId, model.Header().Disks[1].GroupId);
    EXPECT_EQ(out.Header().Disks[1].GroupId, model.Header().Disks[3].GroupId);
    // Of the contacts 0-2, 1-3 and 2-3, the first and the last involve a disk that was left out.
    // The three bonds join neighbours in number, so none has both ends among disks 1 and 3.
    ASSERT_EQ(CountOf(out.Frame().PPContacts), 1);
    EXPECT_EQ(out.Frame().PPContacts[0].Disk1, 0);
    EXPECT_EQ(out.Frame().PPContacts[0].Disk2, 1);
    EXPECT_EQ(CountOf(out.Frame().Bonds), 0);
    EXPECT_EQ(CountOf(out.Header().InitialBonds), 0);
}

TEST_F(SubsetExport, CancelKeepsExactlyTheFramesWritten)
{
    // Cancelling at step 2 leaves frames 0 and 1 in the file. The file must still be complete
    // enough to open, with its total matching those two frames.
    prompt.CancelProgressAtStep(2);
    const fs::path target = dir / "cancel.VXFP2";
    EXPECT_EQ(model.ExportCalculationProcessSubset(AllOf(target)), SubsetExportResult::Cancelled);
    EXPECT_EQ(LastMessage(), "导出任务已被取消！");
    EXPECT_EQ(prompt.Messages().back().kind, CScriptedPrompt::Kind::Warning);
    ExpectShownFrameKept();
    ExpectExported(target, {0, 1}, AllMaps());
}

TEST_F(SubsetExport, OpenFileAsTargetIsRefusedUnderAnyName)
{
    const std::string before = Bytes(source);
    // The link and the path through "sub/.." name the same file by other strings, so comparing
    // path texts would not catch them. The directory sub has to exist for that path to resolve.
    fs::create_symlink(source, dir / "link.VXFP2");
    fs::create_directories(dir / "sub");
    for (const fs::path& target : {source, dir / "sub" / ".." / source.filename(), dir / "link.VXFP2"})
    {
        SCOPED_TRACE(target.string());
        prompt.ClearRecords();
        EXPECT_EQ(model.ExportCalculationProcessSubset(AllOf(target)), SubsetExportResult::Refused);
        EXPECT_EQ(LastMessage(), "导出路径不能是当前打开的文件！");
        // No bar begun (the last one the prompt saw was the open's).
        for (const CScriptedPrompt::Record& r : prompt.Records())
            EXPECT_NE(r.kind, CScriptedPrompt::Kind::Progress);
        EXPECT_EQ(Bytes(source), before) << "the source stays byte-identical";
        ExpectShownFrameKept();
    }
    // Three entries are expected: the source, the link and the directory sub.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3) << "no temporary left";
}

TEST_F(SubsetExport, FailedWritesReportFailureAndLeaveNoFile)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // Two ways to fail: /dev/full can be opened but its writes end with "no space left", and the
    // second path lies in a directory that does not exist, so no file can be created there.
    for (const fs::path& target : {fs::path("/dev/full"), dir / "missing" / "out.VXFP2"})
    {
        SCOPED_TRACE(target.string());
        prompt.ClearRecords();
        EXPECT_EQ(model.ExportCalculationProcessSubset(AllOf(target)), SubsetExportResult::Failed);
        // rfind with start 0 can match at the beginning alone, so a result of 0 means the message
        // starts with the failure text; details may follow it.
        EXPECT_EQ(LastMessage().rfind(kFailure, 0), 0u) << LastMessage();
        ExpectShownFrameKept();
    }
    // Cleaning up after the failure must not delete the device or put a regular file in its place,
    // and the missing directory must not be created along the way.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

// A write that fails in the middle of the frames leaves a good file under the target name as it
// was: the file-size limit of the process makes the write of a later frame fail.
TEST_F(SubsetExport, WriteFailureMidwayKeepsTheExistingTarget)
{
    // A first export to the probe measures the size of the full file, from which the limit below
    // is taken. The probe is removed so that the count of directory entries at the end stays
    // simple.
    const fs::path probe = dir / "probe.VXFP2", target = dir / "keep.VXFP2";
    ASSERT_EQ(model.ExportCalculationProcessSubset(AllOf(probe)), SubsetExportResult::Written);
    const auto fullSize = static_cast<rlim_t>(fs::file_size(probe));
    fs::remove(probe);
    {
        std::ofstream(target, std::ios::binary) << "good";
    }
    prompt.ClearRecords();

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead and the exporter can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = fullSize - 100; // the header and some frames fit, the last frame does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is stored and judged later, because the limit applies to every file the process
    // writes. Limit and handler are restored first, so the checks and the test output run without
    // them.
    const SubsetExportResult result = model.ExportCalculationProcessSubset(AllOf(target));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, SubsetExportResult::Failed);
    EXPECT_EQ(LastMessage().rfind(kFailure, 0), 0u) << LastMessage();
    EXPECT_NE(LastMessage().find(target.filename().string()), std::string::npos) << "names the file";
    EXPECT_GE(prompt.ProgressValues().size(), 1u) << "frames were written before the failure";
    // The old content must survive whole, so the new data may not reach the target's name before
    // the export has succeeded.
    EXPECT_EQ(Bytes(target), "good");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary left";
    ExpectShownFrameKept();
}

TEST_F(SubsetExport, DamagedMiddleFrameEndsTheExportAfterTheFramesBeforeIt)
{
    // A second copy of the run whose frame 3 has a broken tag in its disk list.
    const fs::path damaged = dir / "damaged.VXFP2";
    fs::copy_file(source, damaged);
    // The copy has the same bytes as the source, so the offset known to the open model holds for
    // it too. It points at the step's tag: the step and the time take 9 bytes each, tag included,
    // which puts the next tag at 18.
    const std::int64_t offset = model.GetFileReader().GetFrameOffset(3);
    {
        // Opening for both reading and writing keeps the content; writing alone would empty the
        // file first.
        std::fstream io(damaged, std::ios::in | std::ios::out | std::ios::binary);
        io.seekp(offset + 18); // the tag of the first disk X, after INT64 step and DOUBLE time
        io.put(static_cast<char>(0x7F));
    }
    // A model and a prompt of their own open the damaged copy, so the fixture's model stays on the
    // sound source that ExpectExported compares with.
    CModelData m;
    CScriptedPrompt p;
    m.SetPrompt(&p);
    ASSERT_TRUE(m.OpenFile(damaged.string()));
    ASSERT_TRUE(m.LoadFrame(1));

    const fs::path target = dir / "out.VXFP2";
    CalculationProcessSubsetChoices c = AllOf(target);
    EXPECT_EQ(m.ExportCalculationProcessSubset(c), SubsetExportResult::Failed);
    const std::string text = p.Messages().back().text;
    EXPECT_EQ(text.rfind(kFailure, 0), 0u) << text;
    EXPECT_NE(text.find("帧 3"), std::string::npos) << "the message names the damaged frame: " << text;
    // There is no step 3: reading frame 3 fails before its step is given to the bar.
    EXPECT_EQ(p.ProgressValues(), (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(m.m_lCurrentFrame, 1);
    // The frames before the damage stay as a readable file even though the export reports failure.
    ExpectExported(target, {0, 1, 2}, AllMaps());

    // A damaged first frame gives no file at all: a reader would refuse a file without frames.
    c.StartFrame = 3;
    // The first export left a file here; it is removed so that the check below speaks of the
    // second export.
    fs::remove(target);
    EXPECT_EQ(m.ExportCalculationProcessSubset(c), SubsetExportResult::Failed);
    EXPECT_FALSE(fs::exists(target));
}

// The result is NoData with a single message, although a usable target path is given.
TEST(SubsetExportWithoutFile, ReportsNoDataAndWritesNothing)
{
    CScriptedPrompt prompt;
    CModelData model;
    model.SetPrompt(&prompt);
    CalculationProcessSubsetChoices c;
    c.OutputPath = (fs::temp_directory_path() / "vorex_subset_never.VXFP2").string();
    EXPECT_EQ(model.ExportCalculationProcessSubset(c), SubsetExportResult::NoData);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].text, "无数据。");
    EXPECT_FALSE(fs::exists(c.OutputPath));
}

TEST_F(SubsetExport, DialogFactsOfTheOpenFile)
{
    const std::vector<int> flags = SubsetExportQuantityFlags(model);
    // The flags cover indices 0 to 13. Index 2 is flagged for this file, yet
    // SubsetExportQuantityIsWritten says below that it is not written: a flag alone does not mean
    // the export carries the quantity.
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0}));
    // The suggested name lies in the source's directory, with "_Output" placed between the
    // source's name and its extension.
    EXPECT_EQ(SubsetExportDefaultPath(model), (dir / "run (20260101120000)_Output.VXFP2").string());
    EXPECT_STREQ(SubsetExportQuantityName(5), "ParticleBondForce");
    EXPECT_FALSE(SubsetExportQuantityIsWritten(2));
    // 14 is one past the last index and must be answered with false.
    EXPECT_FALSE(SubsetExportQuantityIsWritten(14));
}
} // namespace
