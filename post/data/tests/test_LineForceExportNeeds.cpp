// The line-force exports of a file that did not save the contact records they sum: said in a
// box, and no file written, for the current frame and the whole run alike.
#include "LineForcesFixture.h"

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

const char* const kNoParticleContacts = "当前计算过程文件不含颗粒-颗粒接触力数据（计算时未输出“颗粒-颗粒接触力”），"
                                        "无法导出切割线受力数据，未导出文件。";
const char* const kNoBondForces =
    "当前计算过程文件不含粘结力数据（计算时未输出“粘结力”），无法导出切割线受力数据，未导出文件。";
const char* const kNoFixedLineContacts = "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），"
                                         "无法导出固定线受力数据，未导出文件。";
const char* const kNoMovableLineContacts =
    "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），"
    "无法导出可动线受力数据，未导出文件。";

using LineForceExportNeeds = LineForces;

// Two bonded disks pressed into each other, on a fixed line and under a movable line, with one
// cutting line between them: every record the exports sum is in the frame, and the file keeps
// those its quantity set names.
TEST_F(LineForceExportNeeds, AnExportWhoseContactsWereNotSavedSaysSoAndWritesNoFile)
{
    AddDisk(0, 0, 0.5);
    AddDisk(0.9, 0, 0.5);
    header.bonds.push_back({0, 1, 0, 1, {2.0, 3.0, 0, 0, 0, 0}});
    AddBond(0, 1);
    AddFixedLine(-1, -0.45, 2, -0.45);
    AddMovableLine(-1, 0.45, 2, 0.45);
    frame.particleContacts = {ProcessFileTest::ParticleContact{0, 1, 1, 0, 1.0}};
    frame.fixedLineContacts = {FixedLineContact{0, 0, 1, 0.5}, FixedLineContact{1, 0, 1, 0.5}};
    frame.movableLineContacts = {ProcessFileTest::MovableLineContact{0, 0, 0.5}};

    using Export = bool (CModelData::*)(int, const std::string&);
    const Export cutting[] = {&CModelData::ExportCuttingLineCurrentForceData,
                              &CModelData::ExportCuttingLineHistoryForceData};
    const Export fixed[] = {&CModelData::ExportFixedLineCurrentForceData, &CModelData::ExportFixedLineHistoryForceData};
    const Export movable[] = {&CModelData::ExportMovableLineCurrentForceData,
                              &CModelData::ExportMovableLineHistoryForceData};
    const struct
    {
        const char* what;
        std::set<std::string> quantities;
        const char *cutting, *fixed, *movable; // the notice of each export, nullptr: it writes
    } cases[] = {
        {"basic data only, as a settling run saves", {"BasicData"}, kNoParticleContacts, kNoFixedLineContacts,
         kNoMovableLineContacts},
        {"bonds listed without their forces, fixed-line contacts",
         {"BasicData", "ParticleBondPosition", "ParticleParticleContactForce", "ParticleFixedLineContactForce"},
         kNoBondForces, nullptr, kNoMovableLineContacts},
        {"disk contacts and movable-line contacts, no bonds listed",
         {"BasicData", "ParticleParticleContactForce", "ParticleMovableLineContactForce"}, nullptr,
         kNoFixedLineContacts, nullptr},
    };
    const fs::path folder = files.Write("marker", {}).parent_path();
    int written = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        model.CloseCalculationProcessFile();
        header.quantities = c.quantities;
        OpenAndSelectAllDisks();
        model.SelectElements(ElementKind::FixedLine, {});
        model.SelectElements(ElementKind::MovableLine, {});
        const auto cut = files.Write("c.CutL2", {});
        std::ofstream(cut) << "0.45 -1 0.45 1\n";
        ASSERT_EQ(model.ImportCuttingLines(cut.string()), 1);
        const std::pair<const Export*, const char*> kinds[] = {
            {cutting, c.cutting}, {fixed, c.fixed}, {movable, c.movable}};
        for (const auto& [exports, notice] : kinds)
            for (int k = 0; k < 2; ++k)
            {
                SCOPED_TRACE(notice != nullptr ? notice : "writes");
                ClearAll();
                const fs::path target = folder / ("force" + std::to_string(++written) + ".txt");
                const bool done = (model.*exports[k])(0, target.string());
                if (notice != nullptr)
                {
                    EXPECT_FALSE(done);
                    EXPECT_FALSE(fs::exists(target));
                    ASSERT_EQ(prompt.Records().size(), 1u) << "no bar, nothing but the box";
                    EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Information);
                    EXPECT_EQ(prompt.Records()[0].title, "提示");
                    EXPECT_EQ(prompt.Records()[0].text, notice);
                }
                else
                {
                    EXPECT_TRUE(done) << LastMessage();
                    EXPECT_TRUE(fs::exists(target));
                    EXPECT_TRUE(prompt.Messages().empty()) << LastMessage();
                }
            }
    }
}
} // namespace
