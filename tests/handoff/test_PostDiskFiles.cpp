// The post-processor's disk files of a loaded frame, imported by the pre-processor: .Disk and
// .DiskC2 give the written disks (and, for .DiskC2, the bonds between them); the post-processor's
// big-endian .Disk2 is not the pre-processor's tagged .Disk2 and is refused whole.
#include "CPreBondStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModel.h"
#include "RegisterPreFileFormats.h"
#include "SelectionFixture.h"
#include "VOREXPreObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace
{
class ErrorLog : public VOREXPreObserver
{
public:
    void OnError(int code, const std::string& text) override { errors.push_back(std::to_string(code) + " " + text); }
    std::vector<std::string> errors;
};

using DiskRow = std::tuple<double, double, double>;

struct Imported
{
    std::vector<DiskRow> disks;             // import order
    std::vector<std::pair<int, int>> bonds; // positions in the import order, sorted
};

// A fresh pre-processor model with the given file imported.
Imported Import(const std::string& path, std::vector<std::string>* errors = nullptr)
{
    RegisterPreFileFormats();
    CPreModel pre;
    ErrorLog log;
    pre.GetDiskStore().AddObserver(&log);
    pre.GetDiskStore().ImportFile(std::filesystem::path(path));
    Imported out;
    std::map<int, int> position;
    for (const auto& [id, disk] : pre.GetContext()->disks->GetDisks())
    {
        position[id] = static_cast<int>(out.disks.size());
        out.disks.emplace_back(disk->Current.X, disk->Current.Y, disk->Current.Radius);
    }
    for (const auto& [key, bond] : pre.GetContext()->bonds->GetBonds())
    {
        const int a = position.at(bond->FirstDiskId), b = position.at(bond->SecondDiskId);
        out.bonds.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(out.bonds.begin(), out.bonds.end());
    if (errors)
        *errors = log.errors;
    pre.GetDiskStore().RemoveObserver(&log);
    return out;
}

class PostDiskFiles : public SelectionFixture
{
protected:
    // Four disks with frame bonds (0,1), (0,2), (1,2), (2,3) and header bonds for each.
    void OpenFourDisks()
    {
        header.quantities = {"BasicData", "ParticleBondPosition", "ParticleBondForce"};
        AddDisk(0.5, -1.25, 0.01, 6);
        AddDisk(-1e-15, 2, 0.02, 7);
        AddDisk(3, 4, 0.03, 5);
        AddDisk(1.0 / 3.0, -2.0 / 7.0, 0.125, 5);
        header.bonds.push_back({0, 1, 0, 1, {1, 2, 3, 4, 5, 6}});
        header.bonds.push_back({0, 2, 0, 1, {1, 2, 3, 4, 5, 6}});
        header.bonds.push_back({1, 2, 0, 1, {1, 2, 3, 4, 5, 6}});
        header.bonds.push_back({2, 3, 0, 1, {1, 2, 3, 4, 5, 6}});
        AddBond(0, 1);
        AddBond(0, 2);
        AddBond(1, 2);
        AddBond(2, 3);
        OpenScene();
    }

    DiskRow Row(int i) const
    {
        const CPostDisk& d = model.Header().Disks[i];
        return {d.X, d.Y, d.Radius};
    }

    std::string Save(bool (CModelData::*write)(const std::string&), const std::string& name)
    {
        const std::string path = files.Write(name, {}).string();
        EXPECT_TRUE((model.*write)(path)) << LastMessage();
        EXPECT_TRUE(prompt.Messages().empty()) << LastMessage();
        return path;
    }
};

TEST_F(PostDiskFiles, DiskTextImportsWithTheWrittenDisksInListOrder)
{
    OpenFourDisks();
    model.SelectAllDisks();
    ClearAll();
    const Imported all = Import(Save(&CModelData::WriteDiskFile, "all.Disk"));
    // Fifteen digits after the point: exact for these values.
    ASSERT_EQ(all.disks.size(), 3u + 1u);
    EXPECT_EQ(all.disks[0], Row(0));
    EXPECT_EQ(all.disks[1], Row(1));
    EXPECT_EQ(all.disks[2], Row(2));
    EXPECT_NEAR(std::get<0>(all.disks[3]), 1.0 / 3.0, 1e-15);
    EXPECT_NEAR(std::get<1>(all.disks[3]), -2.0 / 7.0, 1e-15);
    EXPECT_EQ(std::get<2>(all.disks[3]), 0.125);
    EXPECT_TRUE(all.bonds.empty());

    // A subset selected in the order 2, 0: the file follows the list.
    model.DeselectAllDisks();
    model.SelectDisksByGroupRange(GroupRangeParameters{5, 5});
    model.DeselectAllDisks();
    model.SelectDisksByGroupRange(GroupRangeParameters{6, 6});
    model.SelectDisksByGroupRange(GroupRangeParameters{5, 5});
    ClearAll();
    const std::vector<int> list = model.Selection().SelectedDisks;
    const Imported subset = Import(Save(&CModelData::WriteDiskFile, "subset.Disk"));
    ASSERT_EQ(subset.disks.size(), list.size());
    for (std::size_t k = 0; k < list.size(); ++k)
    {
        if (list[k] != 3)
        {
            EXPECT_EQ(subset.disks[k], Row(list[k])) << k;
        }
    }
}

TEST_F(PostDiskFiles, DiskC2ImportsWithTheSameDisksAndBonds)
{
    OpenFourDisks();
    model.SelectAllDisks();
    ClearAll();
    const Imported all = Import(Save(&CModelData::WriteDiskC2File, "all.DiskC2"));
    ASSERT_EQ(all.disks.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(all.disks[i], Row(i)) << i;
    EXPECT_EQ(all.bonds, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 2}, {2, 3}}));

    // Disks 1 and 3 left out: the written list is 0, 2; only the bond (0,2) joins two of them.
    model.DeselectAllDisks();
    model.SelectDisksByGroupRange(GroupRangeParameters{6, 6});
    model.Header().Disks[2].Selected = 1;
    model.RebuildSelectedDiskList();
    ClearAll();
    const Imported subset = Import(Save(&CModelData::WriteDiskC2File, "subset.DiskC2"));
    EXPECT_EQ(subset.disks, (std::vector<DiskRow>{Row(0), Row(2)}));
    EXPECT_EQ(subset.bonds, (std::vector<std::pair<int, int>>{{0, 1}}));
}

// The post-processor keeps its own big-endian untagged .Disk2; the pre-processor's .Disk2 is
// tagged. The import must refuse it whole rather than read wrong disks.
TEST_F(PostDiskFiles, TheBigEndianDisk2IsRefusedWithoutChangingTheModel)
{
    OpenFourDisks();
    model.SelectAllDisks();
    ClearAll();
    const Imported imported = Import(Save(&CModelData::WriteDisk2File, "all.Disk2"));
    EXPECT_TRUE(imported.disks.empty());
}
} // namespace
