// The line-force exports of a file that did not save the contact records they sum: said in a
// box, and no file written, for the current frame and the whole run alike; the selected-disk
// table over the whole run says which line-pressure columns it leaves empty and writes the rest.
#include "LineForcesFixture.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
        ReopenSaving(c.quantities);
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

const char* const kFixedLineColumnEmpty =
    "当前计算过程文件不含颗粒-固定线接触力数据（计算时未输出“颗粒-固定线接触力”），"
    "无法填写“颗粒-固定线正压力”一列，该列将留空。";
const char* const kMovableLineColumnEmpty =
    "当前计算过程文件不含颗粒-可动线接触力数据（计算时未输出“颗粒-可动线接触力”），"
    "无法填写“颗粒-可动线正压力”一列，该列将留空。";

// The columns of each data line of a table (the header line left out).
std::vector<std::vector<std::string>> TableRows(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    for (std::getline(in, line); std::getline(in, line);)
    {
        std::vector<std::string>& row = rows.emplace_back();
        for (std::size_t start = 0;;)
        {
            const std::size_t end = line.find(",  ", start);
            row.push_back(line.substr(start, end - start));
            if (end == std::string::npos)
                break;
            start = end + 3;
        }
    }
    return rows;
}

// Disk 0 rests on a fixed line (the floor), a movable line presses on disk 1, disk 2 touches no
// line. The table of a file without the contacts of one kind leaves that column empty, after a
// box that says so before the save dialog, and writes the eleven other columns as the file with
// every contact does; a file with the contacts writes the force, and a true zero for a disk
// without contact.
TEST_F(LineForceExportNeeds, TheDiskTableSaysWhichLinePressuresItLacksAndLeavesThemEmpty)
{
    AddDisk(0, 0, 0.5);
    AddDisk(2, 0, 0.5);
    AddDisk(4, 0, 0.5);
    AddFixedLine(-1, -0.45, 1, -0.45);
    AddMovableLine(1, 0.45, 3, 0.45);
    frame.fixedLineContacts = {FixedLineContact{0, 0, 1, 0.5}};
    frame.movableLineContacts = {ProcessFileTest::MovableLineContact{1, 0, 0.5}};
    const std::string zero = "0.000000000000000";
    const struct
    {
        const char* what;
        std::set<std::string> quantities;
        std::string notice; // empty: none
    } cases[] = {
        {"both contact kinds saved",
         {"BasicData", "ParticleFixedLineContactForce", "ParticleMovableLineContactForce"},
         ""},
        {"basic data only, as a settling run saves",
         {"BasicData"},
         std::string(kFixedLineColumnEmpty) + "\n" + kMovableLineColumnEmpty + "\n其余各列照常导出。"},
        {"fixed-line contacts only",
         {"BasicData", "ParticleFixedLineContactForce"},
         std::string(kMovableLineColumnEmpty) + "\n其余各列照常导出。"},
        {"movable-line contacts only",
         {"BasicData", "ParticleMovableLineContactForce"},
         std::string(kFixedLineColumnEmpty) + "\n其余各列照常导出。"},
    };
    const fs::path folder = files.Write("marker", {}).parent_path();
    std::vector<std::vector<std::string>> complete;
    int written = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ReopenSaving(c.quantities);
        EXPECT_TRUE(model.CheckDiskTableGuards());
        EXPECT_EQ(prompt.Records().size(), c.notice.empty() ? 0u : 1u) << LastMessage();
        if (!c.notice.empty() && !prompt.Records().empty())
        {
            EXPECT_EQ(prompt.Records()[0].kind, CScriptedPrompt::Kind::Information);
            EXPECT_EQ(prompt.Records()[0].title, "提示");
            EXPECT_EQ(prompt.Records()[0].text, c.notice);
        }
        ClearAll();
        const fs::path target = folder / ("table" + std::to_string(++written) + ".txt");
        ASSERT_TRUE(model.ExportSelectedDiskHistoryTable(target.string())) << LastMessage();
        EXPECT_TRUE(prompt.Messages().empty()) << LastMessage();
        const std::vector<std::vector<std::string>> rows = TableRows(target);
        ASSERT_EQ(rows.size(), 3u);
        if (complete.empty())
            complete = rows;
        const bool fixed = c.quantities.count("ParticleFixedLineContactForce") != 0;
        const bool movable = c.quantities.count("ParticleMovableLineContactForce") != 0;
        for (int disk = 0; disk < 3; ++disk)
        {
            SCOPED_TRACE(disk);
            const std::vector<std::string>& row = rows[static_cast<std::size_t>(disk)];
            ASSERT_EQ(row.size(), 13u);
            EXPECT_EQ(std::vector<std::string>(row.begin(), row.begin() + 11),
                      std::vector<std::string>(complete[disk].begin(), complete[disk].begin() + 11));
            EXPECT_EQ(row[11], fixed ? complete[disk][11] : "");
            EXPECT_EQ(row[12], movable ? complete[disk][12] : "");
        }
    }
    // The complete file: the force on the disk in contact, a true zero on the others.
    EXPECT_GT(std::stod(complete[0][11]), 0.0);
    EXPECT_EQ(complete[1][11], zero);
    EXPECT_EQ(complete[2][11], zero);
    EXPECT_EQ(complete[0][12], zero);
    EXPECT_GT(std::stod(complete[1][12]), 0.0);
    EXPECT_EQ(complete[2][12], zero);
}
} // namespace
