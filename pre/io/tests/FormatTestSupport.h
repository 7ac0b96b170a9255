// Helpers of the exchange-format tests: a scratch directory, whole-file bytes, a model with the
// formats registered, a recording observer and a snapshot of the disk and bond stores.
#pragma once

#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModel.h"
#include "RegisterPreFileFormats.h"
#include "VOREXPreObserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

// Records what the stores tell their observers as plain text lines, and flattens a model's disks
// and bonds into values that compare with ==. FormatTest ties these together: SetUp registers the
// file formats, makes an empty directory for the running test and attaches four recorders to the
// fixture's model; TearDown deletes the directory. A test writes bytes there, imports them, then
// reads the recorders' logs or compares snapshots taken before and after. Logs grow until a test
// clears them.
class LogObserver : public VOREXPreObserver
{
public:
    void OnError(int code, const std::string& text) override
    {
        log.push_back("Error " + std::to_string(code) + " " + text);
    }
    void OnGroupCreated(int groupId) override { log.push_back("GroupCreated " + std::to_string(groupId)); }
    void OnNotice(const std::string& text) override { log.push_back("Notice " + text); }
    std::vector<std::string> log;
};

// One disk as the tests compare them: x, y, r and material group.
using DiskRow = std::tuple<double, double, double, int>;

struct ModelSnapshot
{
    std::vector<DiskRow> disks;
    CPreGroupList diskGroups;
    std::vector<std::tuple<int, int, int>> bonds;
    CPreGroupList bondGroups;
    // Compares group ids and names as well as coordinates, with exact double equality and no
    // tolerance.
    bool operator==(const ModelSnapshot&) const = default;
};

// Rows are appended in the order of the store's own containers, so equality depends on order, and
// tests find rows by position, such as back() for the disk imported last.
inline ModelSnapshot Snapshot(const CPreModel& model)
{
    ModelSnapshot s;
    const CPreDiskStoreImpl& disks = *model.GetContext()->disks;
    for (const auto& [id, disk] : disks.GetDisks())
        s.disks.emplace_back(disk->Current.X, disk->Current.Y, disk->Current.Radius, disk->Current.MaterialGroupId);
    s.diskGroups = disks.ListMaterialGroups();
    const CPreBondStoreImpl& bonds = *model.GetContext()->bonds;
    for (const auto& [key, bond] : bonds.GetBonds())
        s.bonds.emplace_back(bond->FirstDiskId, bond->SecondDiskId, bond->GroupId);
    s.bondGroups = bonds.ListGroups();
    return s;
}

class FormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPreFileFormats();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain '/', which would otherwise split the directory name
        // into nested ones.
        for (char& c : name)
            if (c == '/')
                c = '_';
        // The process id keeps test processes that run at the same time out of each other's
        // directories.
        dir = std::filesystem::temp_directory_path() / ("vorex_formats_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        model.GetDiskStore().AddObserver(&diskGroupsObserver);
        model.GetDiskStore().AddObserver(&freeGroupsObserver);
        model.GetBondStore().AddObserver(&bondObserverA);
        model.GetBondStore().AddObserver(&bondObserverB);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path Path(const std::string& name) const { return dir / name; }

    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        // Binary mode keeps "\r\n" and tagged bytes as given. The stream closes on return, so the
        // file is complete before an import opens it.
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path dir;
    CPreModel model;
    LogObserver diskGroupsObserver;
    LogObserver freeGroupsObserver;
    LogObserver bondObserverA;
    LogObserver bondObserverB;
};
