// Disk exchange formats: registration, the text, binary and bonded files, the export-only files,
// and forged, cut and unreadable files that must leave the model as it was.
#include "FormatTestSupport.h"

#include "CDataStream.h"
#include "CPreDiskFileFormats.h"
#include "CPreFileIORegistry.h"

#include <cstring>

namespace
{

// Builds disk files byte by byte, imports them into the fixture's model, and checks the stores and
// the observers' messages; exports are checked the other way, by reading back the bytes written.
// The binary cases use the program's own CDataStream, in which an integer takes 5 bytes and a
// double 9, tag included, so a disk is 27 bytes and a bond 10. Offsets and cut points below are
// built from these sizes. Refused files are judged by comparing snapshots taken before and after
// the import.
std::string Stream(const std::function<void(CDataStream&)>& fill)
{
    CDataStream s;
    fill(s);
    return {s.Data(), s.Size()};
}

// n disks at (k, 2k) radius 0.5 + k, then m bond records.
std::string DiskC2(std::int32_t n, const std::vector<std::pair<int, int>>& bonds, bool withBondCount = true)
{
    // The layout is the disk count, the disks, the bond count, then index pairs counted from 0.
    // Three disks and two bonds give 5 + 81 + 5 + 20 = 111 bytes. A negative n skips the disk
    // loop, so only the count is written before the optional bond part. Without the bond count,
    // bonds should be empty, or their pairs would follow the disks directly.
    return Stream([&](CDataStream& s) {
        s.WriteInt32(n);
        for (int k = 0; k < n; ++k)
            s << double(k) << double(2 * k) << 0.5 + k;
        if (withBondCount)
            s.WriteInt32(static_cast<std::int32_t>(bonds.size()));
        for (auto [i, j] : bonds)
            s << i << j;
    });
}

} // namespace

TEST_F(FormatTest, RegistrationIsCompleteAndIdempotent)
{
    CPreFileIORegistry& registry = CPreFileIORegistry::Instance();
    // SetUp has already registered the formats. Because a map replaces the entry when a key is
    // registered again, an unchanged pointer after the second call shows that nothing was
    // registered twice.
    CPreDiskFileIOBase* disk2 = registry.diskImport.Find(".disk2");
    RegisterPreFileFormats();
    EXPECT_EQ(registry.diskImport.Find(".disk2"), disk2);
    EXPECT_NE(dynamic_cast<CPreDisk2FileIO*>(disk2), nullptr);
    EXPECT_NE(dynamic_cast<CPreDiskC2FileIO*>(registry.diskExport.Find(".diskc2")), nullptr);
    EXPECT_EQ(model.GetDiskStore().ListImportExtensions(), (std::vector<std::string>{".disk", ".disk2", ".diskc2"}));
    EXPECT_EQ(model.GetDiskStore().ListExportExtensions(),
              (std::vector<std::string>{".disk", ".disk2", ".diskc2", ".sphere", ".vtk"}));

    // A .Disk2 file has no header or count, so three tagged doubles make a whole file with one
    // disk.
    const std::string bytes = Stream([](CDataStream& s) { s << 1.0 << 2.0 << 3.0; });
    for (const char* name : {"a.Disk2", "a.DISK2", "a.disk2"})
    {
        WriteBytes(Path(name), bytes);
        model.GetDiskStore().ImportFile(Path(name));
    }
    // Each of the three spellings reached the reader and made its own group.
    EXPECT_EQ(model.GetDiskStore().ListMaterialGroups().size(), 3u);
    WriteBytes(Path("a.vtk"), bytes);
    // ".vtk" is registered for export only, so the import finds no reader and the group count
    // stays at 3.
    model.GetDiskStore().ImportFile(Path("a.vtk"));
    EXPECT_EQ(model.GetDiskStore().ListMaterialGroups().size(), 3u);
}

TEST_F(FormatTest, DiskTextImport)
{
    // Covers the loose syntax: brackets and commas separate numbers, "\r" is tolerated, and a
    // fourth number such as 99 is ignored. The "#" line is skipped without being counted as left
    // out, while "1,2" is counted.
    WriteBytes(Path("a.Disk"), "(1,2)0.5\r\n  3 4 0.25 99\n# 5,6,7\n1,2\n");
    model.GetDiskStore().ImportFile(Path("a.Disk"));
    const ModelSnapshot s = Snapshot(model);
    ASSERT_EQ(s.diskGroups.size(), 1u);
    EXPECT_EQ(s.diskGroups[0].second, "DiskRegularGroup1");
    const int g = s.diskGroups[0].first;
    EXPECT_EQ(s.disks, (std::vector<DiskRow>{{1, 2, 0.5, g}, {3, 4, 0.25, g}}));
    // Only the material-group observer hears of the new group; every observer hears of the line
    // "1,2", left out.
    const std::string leftOut = "Notice 导入" + Path("a.Disk").string() + "时略去了1行数字不足3个的数据";
    EXPECT_EQ(diskGroupsObserver.log, (std::vector<std::string>{"GroupCreated " + std::to_string(g), leftOut}));
    EXPECT_EQ(freeGroupsObserver.log, (std::vector<std::string>{leftOut}));

    // The post-processor's layout, with blanks after the commas.
    WriteBytes(Path("b.Disk"), "(0.500000000000000, -1.250000000000000), 0.010000000000000\n");
    model.GetDiskStore().ImportFile(Path("b.Disk"));
    // The second import gets a group of its own with the next id, and its disk comes last in the
    // snapshot.
    EXPECT_EQ(Snapshot(model).disks.back(), DiskRow(0.5, -1.25, 0.01, g + 1));
    EXPECT_EQ(Snapshot(model).diskGroups.back().second, "DiskRegularGroup2");

    // Lines with fewer than three numbers are left out and told once, after the group.
    diskGroupsObserver.log.clear();
    WriteBytes(Path("short.Disk"), "1 2 0.5\n3 4\n7\n5 6 0.5\n");
    model.GetDiskStore().ImportFile(Path("short.Disk"));
    // Two disks from a.Disk, one from b.Disk and two from short.Disk.
    EXPECT_EQ(Snapshot(model).disks.size(), 5u);
    ASSERT_EQ(diskGroupsObserver.log.size(), 2u);
    EXPECT_EQ(diskGroupsObserver.log[1], "Notice 导入" + Path("short.Disk").string() + "时略去了2行数字不足3个的数据");
}

TEST_F(FormatTest, DiskAndSphereExportsRoundTrip)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    model.GetDiskStore().AddDisk(0.1, 2, 0.5, g);
    const std::vector<CPreDisk*> one = model.GetContext()->disks->GetDisksOfMaterialGroup(g);
    CPreDiskFileIO().Export(Path("a.Disk"), model.GetContext(), one);
    const std::string text = ReadBytes(Path("a.Disk"));
    EXPECT_EQ(text.rfind("#Disk文件为圆盘数据文件，书写格式为", 0), 0u);
    // The 17 significant digits are what lets the text return exactly the same double. Shorter
    // output could break the equality check on 0.1 below.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "(0.10000000000000001,2)0.5\n");
    model.GetDiskStore().ImportFile(Path("a.Disk"));
    const auto disks = Snapshot(model).disks;
    // The original and the imported copy. The header written by the export begins with "#", so the
    // reader passes over it.
    ASSERT_EQ(disks.size(), 2u);
    EXPECT_EQ(std::get<0>(disks[1]), 0.1);
    EXPECT_EQ(std::get<1>(disks[1]), 2.0);
    EXPECT_EQ(std::get<2>(disks[1]), 0.5);

    const int h = model.GetDiskStore().AddMaterialGroup("sphere");
    model.GetDiskStore().AddDisk(0.5, 1.25, 0.25, h);
    CPreDiskSphereFileIO().Export(Path("a.Sphere"), model.GetContext(),
                                  model.GetContext()->disks->GetDisksOfMaterialGroup(h));
    // The sphere layout adds a z coordinate, written as 0.
    EXPECT_EQ(ReadBytes(Path("a.Sphere")),
              "#球颗粒数据文件格式：(x,y,z),r，其中x、y、z代表球心坐标，r代表圆盘半径\n(0.5,1.25,0)0.25\n");

    // An empty list writes nothing, not even over an existing file.
    CPreDiskFileIO().Export(Path("a.Sphere"), model.GetContext(), {});
    // A target that had been opened and truncated would read back empty here.
    EXPECT_EQ(ReadBytes(Path("a.Sphere")).substr(0, 1), "#");
}

TEST_F(FormatTest, Disk2RoundTripAndEdges)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    // Thirds and sevenths have no exact binary form, so the equality checks below would notice a
    // value that had been rounded on its way through the file.
    for (int k = 0; k < 5; ++k)
        model.GetDiskStore().AddDisk(k / 3.0, -k / 7.0, 0.1 + k, g);
    const auto disks = model.GetContext()->disks->GetDisksOfMaterialGroup(g);
    CPreDisk2FileIO().Export(Path("a.Disk2"), model.GetContext(), disks);
    const std::string bytes = ReadBytes(Path("a.Disk2"));
    // Only the disks, 135 bytes, with no count in front.
    EXPECT_EQ(bytes.size(), 27u * 5);
    model.GetDiskStore().ImportFile(Path("a.Disk2"));
    const auto s = Snapshot(model);
    ASSERT_EQ(s.disks.size(), 10u);
    // The import appends its disks after the five originals, so copy k is at 5 + k.
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(std::get<0>(s.disks[5 + k]), std::get<0>(s.disks[k]));
        EXPECT_EQ(std::get<1>(s.disks[5 + k]), std::get<1>(s.disks[k]));
        EXPECT_EQ(std::get<2>(s.disks[5 + k]), std::get<2>(s.disks[k]));
    }

    WriteBytes(Path("b.Disk2"), bytes.substr(0, 30)); // one disk and three stray bytes
    diskGroupsObserver.log.clear();
    model.GetDiskStore().ImportFile(Path("b.Disk2"));
    // The whole disk is kept, 10 + 1, and the cut tail leads to a notice instead of a refusal.
    // DiskC2 is stricter, as the cut test shows.
    EXPECT_EQ(Snapshot(model).disks.size(), 11u);
    ASSERT_EQ(diskGroupsObserver.log.size(), 2u);
    EXPECT_EQ(diskGroupsObserver.log[1], "Notice 导入" + Path("b.Disk2").string() + "时略去了1段不完整的末尾数据");
    // Taken after the imports above, so the refusal is measured against a model that already holds
    // disks.
    const ModelSnapshot before = Snapshot(model);
    std::string wrongTag = bytes;
    // Byte 0 is the tag of the first x. One wrong tag refuses the whole file, although the four
    // disks after it are intact.
    wrongTag[0] = 2;
    WriteBytes(Path("c.Disk2"), wrongTag);
    model.GetDiskStore().ImportFile(Path("c.Disk2"));
    EXPECT_EQ(Snapshot(model), before);
}

TEST_F(FormatTest, DiskC2BondRecords)
{
    // Three disks allow indices 0 to 2. {0, 1} is kept, {1, 0} is the same pair reversed, {1, 1}
    // joins a disk to itself, and 5 is out of range.
    WriteBytes(Path("a.DiskC2"), DiskC2(3, {{0, 1}, {1, 0}, {1, 1}, {2, 5}}));
    model.GetDiskStore().ImportFile(Path("a.DiskC2"));
    ModelSnapshot s = Snapshot(model);
    ASSERT_EQ(s.disks.size(), 3u);
    ASSERT_EQ(s.bondGroups.size(), 1u);
    EXPECT_EQ(s.bondGroups[0].second, "BondGroup1");
    const int firstId = model.GetContext()->disks->GetDisks().begin()->first;
    // Indices in the file are positions, not store ids, so 0 and 1 must come out as the ids given
    // to the first two imported disks.
    EXPECT_EQ(s.bonds, (std::vector<std::tuple<int, int, int>>{{firstId, firstId + 1, s.bondGroups[0].first}}));
    // The self-bond, the repeated pair and the one naming a sixth disk are left out and told.
    ASSERT_EQ(diskGroupsObserver.log.size(), 2u);
    EXPECT_EQ(diskGroupsObserver.log[1],
              "Notice 导入" + Path("a.DiskC2").string() + "时略去了2个颗粒序号无效的粘结、1个重复的粘结");
    EXPECT_EQ(freeGroupsObserver.log, (std::vector<std::string>{diskGroupsObserver.log[1]}));
    const std::vector<std::string> bondNotice = {"GroupCreated " + std::to_string(s.bondGroups[0].first)};
    EXPECT_EQ(bondObserverA.log, bondNotice);
    // Unlike the disk store, where only one of the two recorders hears of a new group, the bond
    // store tells both.
    EXPECT_EQ(bondObserverB.log, bondNotice);

    // The only bond is a self-bond and is dropped, yet the bond group is still made and stays
    // empty.
    WriteBytes(Path("b.DiskC2"), DiskC2(2, {{0, 0}}));
    model.GetDiskStore().ImportFile(Path("b.DiskC2"));
    s = Snapshot(model);
    ASSERT_EQ(s.bondGroups.size(), 2u);
    EXPECT_EQ(model.GetBondStore().GetGroupBondCount(s.bondGroups[1].first), 0);

    WriteBytes(Path("c.DiskC2"), DiskC2(2, {}));
    model.GetDiskStore().ImportFile(Path("c.DiskC2"));
    // A bond count of zero makes no group, so the number stays at 2. The disks add up to 3 + 2 + 2
    // = 7.
    EXPECT_EQ(Snapshot(model).bondGroups.size(), 2u);
    EXPECT_EQ(Snapshot(model).disks.size(), 7u);
}

TEST_F(FormatTest, DiskC2ExportWritesEachBondOnceAndLastPositions)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    const int a = model.GetDiskStore().AddDisk(0, 0, 1, g);
    const int b = model.GetDiskStore().AddDisk(2, 0, 1, g);
    const int c = model.GetDiskStore().AddDisk(4, 0, 1, g);
    model.GetBondStore().BondDisks({a, b, c}, "row");
    // The disks have radius 1 and stand 2 apart, so a touches b and b touches c, while a and c do
    // not touch.
    ASSERT_EQ(model.GetBondStore().GetBondCount(), 2);
    CPreDiskStoreImpl& disks = *model.GetContext()->disks;
    // c is not exported, so its bond is not written; a is listed twice.
    CPreDiskC2FileIO().Export(Path("a.DiskC2"), model.GetContext(),
                              {disks.FindDisk(a), disks.FindDisk(b), disks.FindDisk(a)});
    const std::string bytes = ReadBytes(Path("a.DiskC2"));
    // Two counts of 5 bytes, three disk rows since a is written twice, and one bond: 10 + 81 + 10
    // = 101.
    ASSERT_EQ(bytes.size(), 10u + 27 * 3 + 10 * 1);
    CDataStream s;
    s.Assign(bytes.data(), bytes.size());
    std::int32_t n = 0, m = 0, i = 0, j = 0;
    double v = 0;
    ASSERT_TRUE(s.ReadInt32(n));
    // Steps over the nine doubles of the three disks to reach the bond count.
    for (int k = 0; k < 9; ++k)
        ASSERT_TRUE(s.ReadDouble(v));
    ASSERT_TRUE(s.ReadInt32(m) && s.ReadInt32(i) && s.ReadInt32(j));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 1);
    // The positions are a = 0, b = 1, a = 2. The later entry for a wins, so the bond between a and
    // b is written as 2, 1.
    EXPECT_EQ(i, 2); // a's last position
    EXPECT_EQ(j, 1);

    // Round trip of the three disks and their bond.
    model.GetDiskStore().ImportFile(Path("a.DiskC2"));
    EXPECT_EQ(model.GetDiskStore().GetDiskCount(), 6);
    // The two bonds from the start plus the one read back, whose positions now refer to the newly
    // imported disks.
    EXPECT_EQ(model.GetBondStore().GetBondCount(), 3);
}

TEST_F(FormatTest, DiskVtkExport)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    model.GetDiskStore().AddDisk(0.1, 2, 0.5, g);
    model.GetDiskStore().AddDisk(-3, 1e-5, 2, g);
    CPreDiskVTKFileIO().Export(Path("a.vtk"), model.GetContext(),
                               model.GetContext()->disks->GetDisksOfMaterialGroup(g));
    // The whole file is compared as text, so the digits, the line order and the double blank
    // before z in the vector rows are all part of the expectation.
    std::string expected = "# vtk DataFile Version 5.1\nBall info\nASCII\nDATASET POLYDATA\nPOINTS 2 double\n"
                           "0.10000000000000001 2 0\n-3 1.0000000000000001e-05 0\nPOINT_DATA 2\n";
    // Each row is a field name with the values of the two disks. Only the radius was set by the
    // test; the others are what the store gives a new disk, so changing those defaults breaks this
    // test.
    const char* scalars[][3] = {{"radius", "0.5", "2"},
                                {"Density", "2200", "2200"},
                                {"YoungModulus", "10000000000", "10000000000"},
                                {"Cohesion", "0", "0"},
                                {"ContactStabilityIndex", "0", "0"},
                                {"AntiRollingCoefficient", "0.20000000000000001", "0.20000000000000001"},
                                {"RotationalVelocity", "0", "0"}};
    for (const auto& row : scalars)
        expected +=
            std::string("SCALARS ") + row[0] + " double 1\nLOOKUP_TABLE default\n" + row[1] + "\n" + row[2] + "\n";
    expected += "VECTORS  Displacement double\n0 0  0\n0 0  0\n";
    expected += "VECTORS  TranslationalVelocity double\n0 0  0\n0 0  0\n";
    EXPECT_EQ(ReadBytes(Path("a.vtk")), expected);
}

TEST_F(FormatTest, ForgedDiskC2FilesChangeNothing)
{
    // A group is already present, so the snapshot is not empty and a refusal that adds, removes or
    // renames a group will show.
    model.GetDiskStore().AddMaterialGroup("DiskRegularGroup1");
    const ModelSnapshot before = Snapshot(model);
    std::string mistagged = DiskC2(2, {{0, 1}});
    // The count takes bytes 0 to 4 and the first x bytes 5 to 13, so byte 14 is the tag of y.
    mistagged[5 + 9] = 2; // the first disk's y carries the INT32 tag
    std::string badBondTag = DiskC2(2, {{0, 1}});
    // Two disks end at 5 + 54 = 59, where the tag of the bond count stands.
    badBondTag[5 + 54] = 5;
    const std::string cases[] = {
        DiskC2(-1, {}, false),
        Stream([](CDataStream& s) {
            // The largest count, with bytes for a single disk. At 27 bytes each it would claim
            // about 58 GB, so the reader has to check the count against the bytes present.
            s.WriteInt32(2147483647);
            s << 1.0 << 1.0 << 1.0;
        }),
        DiskC2(2, {}, false).substr(0, 5 + 27 * 2 - 1), // n one past the bytes
        Stream([](CDataStream& s) {
            s.WriteInt32(3);
            for (int k = 0; k < 2; ++k)
                s << 1.0 << 1.0 << 1.0;
        }),
        DiskC2(2, {}).substr(0, 5 + 54) + Stream([](CDataStream& s) { s.WriteInt32(-1); }),
        DiskC2(2, {}).substr(0, 5 + 54) + Stream([](CDataStream& s) {
            // The same check for bonds: the largest count followed by a single pair.
            s.WriteInt32(2147483647);
            s << 0 << 1;
        }),
        DiskC2(2, {}).substr(0, 5 + 54) + Stream([](CDataStream& s) {
            s.WriteInt32(2);
            s << 0 << 1;
        }),
        mistagged,
        badBondTag,
        DiskC2(2, {}).substr(0, 5 + 54) + "\x05\0\0\0\0\0\0\0\0",
        Stream([](CDataStream& s) {
            // The bytes are well formed here; the refusal comes from the value, and it must still
            // leave no group or disk behind.
            s.WriteInt32(1);
            s << 0.0 << 0.0 << -1.0;
        }), // radius the store refuses
    };
    int index = 0;
    for (const std::string& bytes : cases)
    {
        diskGroupsObserver.log.clear();
        // The index is advanced here, so a failure message showing 1 is about f0.DiskC2.
        const auto path = Path("f" + std::to_string(index++) + ".DiskC2");
        WriteBytes(path, bytes);
        model.GetDiskStore().ImportFile(path);
        EXPECT_EQ(Snapshot(model), before) << index;
        // Exactly one entry means that no GroupCreated was sent before the error; observers never
        // hear of a group that is then withdrawn.
        ASSERT_EQ(diskGroupsObserver.log.size(), 1u) << index;
        // rfind with start 0 is a prefix test, which leaves the detail after the path open.
        EXPECT_EQ(diskGroupsObserver.log[0].rfind("Error -1 文件数据错误:" + path.string(), 0), 0u)
            << diskGroupsObserver.log[0];
    }
}

// Imports each prefix of a valid 111-byte file, from 0 bytes up to the full length. Only two
// lengths may load: 86, where the disks end, and 111.
TEST_F(FormatTest, DiskC2CutAtEveryByte)
{
    const std::string full = DiskC2(3, {{0, 1}, {1, 2}});
    const std::size_t disksEnd = 5 + 27 * 3;
    for (std::size_t cut = 0; cut <= full.size(); ++cut)
    {
        // A new model for each cut keeps the counts absolute and stops an earlier import from
        // hiding a later failure.
        CPreModel fresh;
        LogObserver observer;
        fresh.GetDiskStore().AddObserver(&observer);
        const auto path = Path("cut.DiskC2");
        WriteBytes(path, full.substr(0, cut));
        fresh.GetDiskStore().ImportFile(path);
        const int disks = fresh.GetDiskStore().GetDiskCount();
        if (cut < 5)
        {
            // Too short for the disk count, so the file is treated as empty: no disks, and no
            // error either.
            EXPECT_EQ(disks, 0) << cut;
            EXPECT_TRUE(observer.log.empty()) << cut;
        }
        else if (cut == disksEnd || cut == full.size())
        {
            EXPECT_EQ(disks, 3) << cut;
            // A file that ends right after its disks is valid and has no bonds or bond group. One
            // more byte starts a bond count, which must then be complete.
            EXPECT_EQ(fresh.GetBondStore().GetBondCount(), cut == disksEnd ? 0 : 2) << cut;
            EXPECT_EQ(fresh.GetBondStore().ListGroups().size(), cut == disksEnd ? 0u : 1u) << cut;
        }
        else
        {
            // Whole disks do not help here. At 91 bytes the three disks and the bond count are
            // there, but the two bonds are missing, and nothing is kept.
            EXPECT_EQ(disks, 0) << cut;
            EXPECT_EQ(fresh.GetBondStore().ListGroups().size(), 0u) << cut;
            ASSERT_EQ(observer.log.size(), 1u) << cut;
            EXPECT_EQ(observer.log[0].rfind("Error -1 文件数据错误:", 0), 0u) << cut;
        }
    }
}

TEST_F(FormatTest, HostileTextAndUnreadableFiles)
{
    const ModelSnapshot before = Snapshot(model);
    // The first line is valid and the second overflows a double. Its disk must not survive either,
    // as the file is taken whole or not at all.
    WriteBytes(Path("a.Disk"), "1 2 3\n1e999 2 3\n");
    model.GetDiskStore().ImportFile(Path("a.Disk"));
    WriteBytes(Path("b.Disk"), "1 2 0\n");
    model.GetDiskStore().ImportFile(Path("b.Disk"));
    model.GetDiskStore().ImportFile(Path("missing.Disk"));
    std::filesystem::path sparse = Path("big.Disk2");
    WriteBytes(sparse, "");
    // The cast is needed because 3 << 30 does not fit an int. The size, 3221225472 bytes, is also
    // above the largest 32-bit signed value, and a sparse file reaches it without filling the
    // disk.
    std::filesystem::resize_file(sparse, std::uintmax_t(3) << 30); // 3 GiB, sparse
    ::testing::internal::CaptureStdout();
    model.GetDiskStore().ImportFile(sparse);
    // This failure is printed to standard output as well as sent to the observers, so the output
    // has to be captured.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "读取输入流失败");
    std::filesystem::remove(sparse);
    EXPECT_EQ(Snapshot(model), before);
    EXPECT_EQ(
        diskGroupsObserver.log,
        (std::vector<std::string>{"Error -1 文件数据错误:" + Path("a.Disk").string() + " 第2行: 数字超出范围",
                                  "Error -1 文件数据错误:" + Path("b.Disk").string() + ": 第1个圆盘的坐标或半径无效",
                                  "Error -1 无法打开文件:" + Path("missing.Disk").string(),
                                  "Error -1 读取输入流失败:" + sparse.string()}));
    // Errors reach both disk observers alike, in contrast to GroupCreated.
    EXPECT_EQ(freeGroupsObserver.log, diskGroupsObserver.log);

    // A 10 MB line: three numbers first, then ten million more characters.
    WriteBytes(Path("long.Disk"), "1 2 3" + std::string(10'000'000, ',') + "\n");
    model.GetDiskStore().ImportFile(Path("long.Disk"));
    // The refused files above left nothing, so the single disk comes from the long line: its run
    // of commas adds no numbers and does not upset the reader.
    EXPECT_EQ(model.GetDiskStore().GetDiskCount(), 1);
}

TEST_F(FormatTest, FailedExportsAreReportedAndKeepExistingFiles)
{
    const int g = model.GetDiskStore().AddMaterialGroup("rock");
    model.GetDiskStore().AddDisk(0, 0, 1, g);
    const auto disks = model.GetContext()->disks->GetDisksOfMaterialGroup(g);
    // The parent directory does not exist, and the export reports that it cannot open the file
    // instead of creating the directory.
    CPreDiskFileIO().Export(Path("no/such/dir/a.Disk"), model.GetContext(), disks);
    // A target that is a directory: the bytes are written beside it, the replacement fails.
    std::filesystem::create_directories(Path("taken.Disk2") / "inner");
    ::testing::internal::CaptureStdout();
    CPreDisk2FileIO().Export(Path("taken.Disk2"), model.GetContext(), disks);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "写入输出流失败");
    // The directory and its content survive the failed replacement.
    EXPECT_TRUE(std::filesystem::is_directory(Path("taken.Disk2") / "inner"));
    EXPECT_EQ(diskGroupsObserver.log,
              (std::vector<std::string>{"Error -1 无法打开文件:" + Path("no/such/dir/a.Disk").string(),
                                        "Error -1 写入输出流失败:" + Path("taken.Disk2").string()}));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++entries;
    // Only taken.Disk2 may be there. A forgotten temporary file, or a "no" directory made by the
    // first export, would raise the count.
    EXPECT_EQ(entries, 1);
}
