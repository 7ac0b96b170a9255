// Golden files of the calculation-process file's writers: the solver's process file (header and
// frames, for several quantity sets and an output selection) and the post-processor's subset
// export and model-file export of such files (the task writers' are in test_WriterGoldenBytes).
#include "GoldenFiles.h"

#include "CCalculationProcessFileWriter.h"
#include "CModelData.h"
#include "CModelDataSubsetExport.h"
#include "CScriptedPrompt.h"
#include "ProcessSourceFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using DiskDDASolver::Testing::CProcessSourceFixture;

fs::path Scratch()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir =
        fs::temp_directory_path() / ("vorex_golden_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// --- the solver's process file ---------------------------------------------------------------

// Five disks (disk 4 not output when `selection`), bonds, contacts, cracks, two fixed lines (the
// second not output when `selection`), two movable lines, line contacts and two bolts, one of
// them with a broken segment; values change from frame to frame.
CProcessSourceFixture RunModel(const std::set<std::string>& names, bool selection)
{
    CProcessSourceFixture f;
    f.SetOutputNames(names);
    for (int i = 0; i < 5; ++i)
        f.AddDisk(0.5 * i, 0.1 * i, 0.25 + 0.01 * i, selection && i == 4 ? 0 : 1);
    f.AddBond(0, 1);
    f.AddBond(1, 2);
    f.AddBond(2, 3);
    f.AddBond(3, 4);
    f.AddContact(0, 2);
    f.AddContact(1, 3);
    f.AddContact(2, 4);
    f.AddCrack(1, 2);
    f.AddCrack(3, 1);
    f.AddCrack(4, 1);
    f.AddFixedLine();
    f.AddFixedLine(selection ? 0 : 1);
    f.AddMovableLine();
    f.AddMovableLine();
    f.AddFixedLineContact(0, 1);
    f.AddFixedLineContact(2, 0);
    f.AddFixedLineContact(4, 0);
    f.AddMovableLineContact(1, 0);
    f.AddMovableLineContact(3, 1);
    f.AddBolt(2, 0b10);
    f.AddBolt(1);
    return f;
}

std::string WriteProcessFile(CProcessSourceFixture& f, const fs::path& path, int frames)
{
    DiskDDASolver::CCalculationProcessFileWriter writer;
    EXPECT_TRUE(writer.WriteHeader(path, f.Source())) << writer.Error();
    for (int k = 1; k < frames; ++k)
    {
        f.StepCount = 100 * k;
        f.CurrentTime = 0.25 * k;
        for (std::size_t i = 0; i < f.DiskX.size(); ++i)
        {
            f.DiskY[i] -= 0.01 * k;
            f.DiskVelocityX[i] += 0.5 * k;
            f.DiskDisplacementIncrementY[i] = -1e-4 * k * static_cast<double>(i + 1);
        }
        for (auto& b : f.Bonds)
            b.Length += 0.001 * k;
        for (auto& c : f.Contacts)
            c.Shear += 1e-3 * k;
        if (k == 2)
            f.Contacts.pop_back();
        for (auto& c : f.Cracks)
            c.X1 += k;
        for (auto& c : f.FixedLineContacts)
            c.ShearDisplacement += 0.5 * k;
        f.MovableLines[0].X1 += 0.1 * k;
        f.MovableLines[1].MovePhase = k % 2 == 0;
        f.MovableLines[0].End2VelocityX = 3.0 * k;
        for (auto& v : f.SegmentDoubles[10]) // segment forces
            v += 7.0 * k;
        EXPECT_TRUE(writer.WriteFrame(f.Source())) << writer.Error();
    }
    EXPECT_TRUE(writer.Finish(true)) << writer.Error();
    return Bytes(path);
}

struct ProcessCase
{
    const char* golden;
    std::set<std::string> names;
    bool selection;
};

std::vector<ProcessCase> ProcessCases()
{
    return {
        {"process_all.VXFP2", CProcessSourceFixture::AllOutputNames(), false},
        {"process_basic.VXFP2", {"BasicData"}, false},
        // Bond positions without their forces, velocities without increments, cracks and
        // fixed-line contacts, the line velocities, and elements left out of the file.
        {"process_mixed_selection.VXFP2",
         {"BasicData", "ParticleVelocity", "ParticleBondPosition", "ParticleMicroCrack",
          "ParticleFixedLineContactForce", "MovableLineVelocity"},
         true},
        {"process_forces_selection.VXFP2",
         {"BasicData", "ParticleDisplacementIncrement", "ParticleBondPosition", "ParticleBondForce",
          "ParticleParticleContactForce", "ParticleMovableLineContactForce"},
         true},
    };
}

TEST(WriterGoldenFiles, SolverProcessFileHeaderAndFrames)
{
    const fs::path dir = Scratch();
    for (const ProcessCase& c : ProcessCases())
    {
        SCOPED_TRACE(c.golden);
        CProcessSourceFixture f = RunModel(c.names, c.selection);
        ExpectGolden(WriteProcessFile(f, dir / c.golden, 4), c.golden);
    }
    fs::remove_all(dir);
}

// --- the post-processor's exports of those files -----------------------------------------------

struct SubsetCase
{
    const char* source;
    const char* golden;
    int particle, fixedLine, movableLine;
    std::vector<int> quantities; // indices of SubsetExportQuantityName
    qint64 start, end;
    int interval;
};

TEST(WriterGoldenFiles, PostSubsetExport)
{
    const fs::path dir = Scratch();
    for (const ProcessCase& c : ProcessCases())
    {
        CProcessSourceFixture f = RunModel(c.names, c.selection);
        WriteProcessFile(f, dir / c.golden, 4);
    }
    const std::vector<int> every = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    const std::vector<SubsetCase> cases = {
        {"process_all.VXFP2", "subset_all.VXFP2", 0, 0, 0, every, 0, 3, 1},
        // Selected disks (a header flag the post-processor keeps as read: none are), every fixed
        // line, no movable line, some quantities, every other frame.
        {"process_all.VXFP2", "subset_some.VXFP2", 1, 0, 2, {0, 3, 4, 7, 8}, 1, 3, 2},
        {"process_mixed_selection.VXFP2", "subset_mixed.VXFP2", 0, 1, 0, every, 0, 3, 1},
        {"process_forces_selection.VXFP2", "subset_forces.VXFP2", 0, 0, 0, {4, 5, 9}, 2, 3, 1},
    };
    for (const SubsetCase& s : cases)
    {
        SCOPED_TRACE(s.golden);
        CScriptedPrompt prompt;
        CModelData model;
        model.SetPrompt(&prompt);
        ASSERT_TRUE(model.OpenFile((dir / s.source).string()));
        CalculationProcessSubsetChoices choices;
        choices.ParticleChoice = s.particle;
        choices.FixedLineChoice = s.fixedLine;
        choices.MovableLineChoice = s.movableLine;
        choices.QuantityIndices = s.quantities;
        choices.StartFrame = s.start;
        choices.EndFrame = s.end;
        choices.Interval = s.interval;
        choices.OutputPath = (dir / s.golden).string();
        ASSERT_EQ(model.ExportCalculationProcessSubset(choices), SubsetExportResult::Written);
        ExpectGolden(Bytes(dir / s.golden), s.golden);
    }
    fs::remove_all(dir);
}

TEST(WriterGoldenFiles, PostModelFileExport)
{
    const fs::path dir = Scratch();
    const std::vector<ProcessCase> sources = ProcessCases();
    const std::vector<std::pair<int, qint64>> cases = {{0, 0}, {0, 3}, {1, 2}, {2, 1}, {3, 3}};
    for (const auto& [index, frame] : cases)
    {
        const ProcessCase& c = sources[static_cast<std::size_t>(index)];
        const std::string golden = "post_model_" + std::string(c.golden).substr(0, std::string(c.golden).find('.')) +
                                   "_frame" + std::to_string(frame) + ".VXF2";
        SCOPED_TRACE(golden);
        CProcessSourceFixture f = RunModel(c.names, c.selection);
        WriteProcessFile(f, dir / c.golden, 4);
        CScriptedPrompt prompt;
        CModelData model;
        model.SetPrompt(&prompt);
        ASSERT_TRUE(model.OpenFile((dir / c.golden).string()));
        ASSERT_TRUE(model.LoadFrame(frame));
        ASSERT_TRUE(model.ExportCurrentModelFile((dir / golden).string()));
        ExpectGolden(Bytes(dir / golden), golden);
    }
    fs::remove_all(dir);
}

} // namespace
