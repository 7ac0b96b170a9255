// Line exchange formats over the four kinds: registration rows, GeoLine and DXF imports into one
// new group, exports byte for byte, round trips, refused and unreadable files, failed writes.
#include "FormatTestSupport.h"
#include "LineKinds.h"

#include "CPreLineFileFormats.h"
#include "CPreLineMLFileFormats.h"
#include "SegmentImport.h"

#include <cmath>

namespace
{

// Keeps every overridden callback as one string in call order. Tests compare the whole list, so a
// surplus, missing or reordered event fails them just as a wrong text does.
class Log : public VOREXPreObserver
{
public:
    void OnError(int code, const std::string& text) override
    {
        // Code and text form one string, so an expected entry reads "Error -1 " followed by the
        // message.
        log.push_back("Error " + std::to_string(code) + " " + text);
    }
    void OnGroupCreated(int groupId) override { log.push_back("GroupCreated " + std::to_string(groupId)); }
    // No expected list contains this entry, so an import that raised it would fail the log
    // comparisons.
    void OnDataChanged() override { log.push_back("DataChanged"); }
    void OnNotice(const std::string& text) override { log.push_back("Notice " + text); }
    std::vector<std::string> log;
};

// Maps a kind's kName to the base of the name an import gives its new group; the tests append the
// running number. Whatever is not matched falls through to "JointGroup", so a further kind needs
// its own branch here.
const char* GroupBase(const char* kindName)
{
    // Copied into a std::string so that == compares characters and not pointers.
    const std::string name = kindName;
    if (name == "fixed lines")
        return "FixedLineGroup";
    if (name == "movable lines")
        return "MovableLineGroup";
    if (name == "bolts")
        return "BoltGroup";
    return "JointGroup";
}

} // namespace

// Fixture run once per line kind. TKind supplies the store type and the static helpers (Of,
// ImplOf, Members, Add, Count, kName), so one test body serves all four stores. The base depends
// on TKind, which is why the bodies reach members through this->.
template <class TKind> class LineFormatTest : public FormatTest
{
protected:
    void SetUp() override
    {
        FormatTest::SetUp();
        // Attached after the base set-up, so the log starts with the test's own events.
        TKind::Of(model).AddObserver(&observer);
    }
    typename TKind::Store& Store() { return TKind::Of(model); }
    typename TKind::Store::Impl& Impl() { return *TKind::ImplOf(model.GetContext()); }
    // x1, y1, x2, y2 of the group's members in id order.
    std::vector<double> Coordinates(int groupId)
    {
        // Flat list, four values per line, so a single vector comparison checks count, order and
        // exact values.
        std::vector<double> out;
        for (const auto* e : TKind::Members(Store(), groupId))
            out.insert(out.end(), {e->X1, e->Y1, e->X2, e->Y2});
        return out;
    }
    // Takes the last entry of ListGroups as the newest group, and -1 when there is none; the tests
    // assert g >= 0 before they use a first import's id.
    int NewestGroup()
    {
        const auto groups = Impl().ListGroups();
        return groups.empty() ? -1 : groups.back().first;
    }
    Log observer;
};

using LineKindTypes = ::testing::Types<FixedLineKind, MovableLineKind, BoltKind, JointKind>;
TYPED_TEST_SUITE(LineFormatTest, LineKindTypes);

TYPED_TEST(LineFormatTest, ImportsMakeOneNewGroupEach)
{
    const std::string base = GroupBase(TypeParam::kName);
    // Covers a comment line, both separators and both line endings. Of the four data lines the
    // third repeats the second and the fourth is the same segment reversed, so two segments
    // remain.
    this->WriteBytes(this->Path("a.GeoLine"), "# comment\r\n0.1,0.2,3,4\r\n5 6 7 8\n5 6 7 8\n7 8 5 6\n");
    this->Store().ImportFile(this->Path("a.GeoLine"));
    int g = this->NewestGroup();
    ASSERT_GE(g, 0);
    EXPECT_EQ(this->Impl().ListGroups().back().second, base + "1");
    EXPECT_EQ(this->Coordinates(g), (std::vector<double>{0.1, 0.2, 3, 4, 5, 6, 7, 8}));
    const auto members = TypeParam::Members(this->Store(), g);
    ASSERT_EQ(members.size(), 2u);
    // With Coordinates in id order, this shows that ids follow the order of the file.
    EXPECT_LT(members[0]->Id, members[1]->Id);
    // The two dropped duplicates raise no notice; group creation is the sole event.
    EXPECT_EQ(this->observer.log, (std::vector<std::string>{"GroupCreated " + std::to_string(g)}));

    // The same file again gives a second group with the same segments.
    this->Store().ImportFile(this->Path("a.GeoLine"));
    EXPECT_EQ(this->Impl().ListGroups().back().second, base + "2");
    EXPECT_EQ(this->Coordinates(this->NewestGroup()), this->Coordinates(g));

    // DXF in the old positional layout (no group codes) still imports.
    this->WriteBytes(this->Path("old.dxf"),
                     "0\nSECTION\n2\nENTITIES\n0\nAcDbLine\n\n1\n\n2\n\n\n\n3\n\n4\n0\nENDSEC\n0\nEOF\n");
    this->Store().ImportFile(this->Path("old.dxf"));
    EXPECT_EQ(this->Coordinates(this->NewestGroup()), (std::vector<double>{1, 2, 3, 4}));
}

// A DXF import tells what it passed over once its group is made: kinds it does not read and
// records it dropped.
TYPED_TEST(LineFormatTest, DxfImportTellsWhatItPassedOver)
{
    // Four entities: a TEXT, a good LINE, a LINE from (5,5) to itself, and a LINE with only its
    // first x. Just the second yields a segment; the others each add one to a count in the notice.
    this->WriteBytes(this->Path("mixed.dxf"),
                     "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nnote\n"
                     "0\nLINE\n10\n1\n20\n2\n11\n3\n21\n4\n0\nLINE\n10\n5\n20\n5\n11\n5\n21\n5\n"
                     "0\nLINE\n10\n1\n0\nENDSEC\n0\nEOF\n");
    this->Store().ImportFile(this->Path("mixed.dxf"));
    const int g = this->NewestGroup();
    ASSERT_GE(g, 0);
    EXPECT_EQ(this->Coordinates(g), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(this->observer.log,
              (std::vector<std::string>{
                  "GroupCreated " + std::to_string(g),
                  "Notice " + this->Path("mixed.dxf").string() +
                      ": 未读取的图元: TEXT 1个；舍弃的记录: 缺少坐标或半径的图元 1个, 长度为零的线段 1条"}));
}

TYPED_TEST(LineFormatTest, ExportsMatchTheLayoutsAndReadBack)
{
    const int g = this->Impl().GetOrAddGroup("src");
    // 0.1 and 1e-5 have no exact binary form and need 17 significant digits to come back
    // unchanged; 1234567.25 and -2 are exact and print short.
    TypeParam::Add(this->Store(), 0.1, 1e-5, 1234567.25, -2, g);
    TypeParam::Add(this->Store(), 3, 4, 5, 6, g);
    this->Store().ExportGroup(this->Path("a.GeoLine"), g);
    EXPECT_EQ(this->ReadBytes(this->Path("a.GeoLine")),
              "#GeoLine文件为线段数据文件，书写格式为x1,y1,x2,y2 ，代表线段的两个端点坐标 "
              "用逗号或者空格隔开。每行的前4个数字有效，多写无效。\n"
              "0.10000000000000001,1.0000000000000001e-05,1234567.25,-2\n3,4,5,6\n");
    this->Store().ExportGroup(this->Path("a.dxf"), g);
    EXPECT_EQ(
        this->ReadBytes(this->Path("a.dxf")),
        "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n100\nAcDbEntity\n100\nAcDbLine\n10\n0.10000000000000001\n20\n1.0000000000000001e-05\n30\n0\n"
        "11\n1234567.25\n21\n-2\n31\n0\n"
        "0\nLINE\n8\n0\n100\nAcDbEntity\n100\nAcDbLine\n10\n3\n20\n4\n30\n0\n11\n5\n21\n6\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n");
    this->Store().ExportGroup(this->Path("a.vtk"), g);
    EXPECT_EQ(this->ReadBytes(this->Path("a.vtk")),
              "# vtk DataFile Version 3.0\nLine Data\nASCII\nDATASET POLYDATA\nPOINTS 4 double\n"
              "0.10000000000000001 1.0000000000000001e-05 0\n1234567.25 -2 0\n3 4 0\n5 6 0\nLINES 2 6\n2 0 1\n2 2 3\n");

    // GeoLine and DXF files written here come back bit for bit.
    for (const char* name : {"a.GeoLine", "a.dxf"})
    {
        this->Store().ImportFile(this->Path(name));
        EXPECT_EQ(this->Coordinates(this->NewestGroup()), this->Coordinates(g)) << name;
    }
    // An empty list leaves an existing file untouched; a vtk file is never imported.
    const std::size_t groups = this->Impl().ListGroups().size();
    // This group accounts for the + 1 in the last check; the vtk import must add none.
    const int empty = this->Impl().GetOrAddGroup("empty");
    this->Store().ExportGroup(this->Path("a.vtk"), empty);
    // 26 is the length of the header line, which would be gone had the empty export truncated the
    // file.
    EXPECT_EQ(this->ReadBytes(this->Path("a.vtk")).substr(0, 26), "# vtk DataFile Version 3.0");
    this->Store().ImportFile(this->Path("a.vtk"));
    EXPECT_EQ(this->Impl().ListGroups().size(), groups + 1);
}

// What a GeoLine import leaves out is told once, with the reasons, after the group it made.
TYPED_TEST(LineFormatTest, GeoLineImportTellsWhatItLeftOut)
{
    // "1 2 3" and "7" are the two short rows, the 2s and the 5s the two zero-length segments. The
    // ";" row holds no number and is not counted.
    this->WriteBytes(this->Path("a.GeoLine"), "0 0 1 0\n2 2 2 2\n1 2 3\n5 5 5 5\n;\n7\n0 1 1 1\n");
    this->Store().ImportFile(this->Path("a.GeoLine"));
    const int g = this->NewestGroup();
    ASSERT_GE(g, 0);
    EXPECT_EQ(this->Coordinates(g), (std::vector<double>{0, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(this->observer.log,
              (std::vector<std::string>{"GroupCreated " + std::to_string(g),
                                        "Notice 导入" + this->Path("a.GeoLine").string() +
                                            "时略去了2行数字不足4个的数据、2条两端点重合或坐标无效的线段"}));
    // A clean file tells nothing more.
    this->observer.log.clear();
    this->WriteBytes(this->Path("b.GeoLine"), "0 0 1 0\n");
    this->Store().ImportFile(this->Path("b.GeoLine"));
    EXPECT_EQ(this->observer.log.size(), 1u);
}

TYPED_TEST(LineFormatTest, RefusedAndUnreadableFilesChangeNothing)
{
    const auto groups = this->Impl().ListGroups();
    // 1e999 exceeds the range of a double. The good first row is not kept either: one bad number
    // refuses the whole file.
    this->WriteBytes(this->Path("bad.GeoLine"), "0 0 1 1\n1e999 0 1 1\n");
    // The x is the eighth line, the number the error must report.
    this->WriteBytes(this->Path("bad.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n20\n0\n30\n0\n11\n1\n21\n1\n");
    // Readable but with nothing left to import, so it gives a notice instead of an error, and no
    // group.
    this->WriteBytes(this->Path("zero.GeoLine"), "1 1 1 1\n");
    this->WriteBytes(this->Path("none.dxf"), "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n");
    for (const char* name : {"bad.GeoLine", "bad.dxf", "zero.GeoLine", "none.dxf", "missing.GeoLine"})
        this->Store().ImportFile(this->Path(name));
    EXPECT_EQ(this->Impl().ListGroups(), groups);
    EXPECT_EQ(TypeParam::Count(this->Store()), 0);
    // Entries follow the order of the loop, one per file.
    EXPECT_EQ(this->observer.log,
              (std::vector<std::string>{
                  "Error -1 文件数据错误:" + this->Path("bad.GeoLine").string() + " 第2行: 数字超出范围",
                  "Error -1 文件数据错误:" + this->Path("bad.dxf").string() + " 第8行: 数值行中没有数字",
                  "Notice 导入" + this->Path("zero.GeoLine").string() + "时略去了1条两端点重合或坐标无效的线段",
                  "Error -1 文件数据错误:" + this->Path("none.dxf").string() + ": 没有可读取的线段",
                  "Error -1 无法打开文件:" + this->Path("missing.GeoLine").string()}));

    this->observer.log.clear();
    const int g = this->Impl().GetOrAddGroup("src");
    TypeParam::Add(this->Store(), 0, 0, 1, 1, g);
    // The directory no/dir was never created, so opening fails. The log must hold this error
    // alone, so making the group and adding its line must raise no event.
    this->Store().ExportGroup(this->Path("no/dir/a.dxf"), g);
    EXPECT_EQ(this->observer.log,
              (std::vector<std::string>{"Error -1 无法打开文件:" + this->Path("no/dir/a.dxf").string()}));
}

TEST_F(FormatTest, LineRegistrationRows)
{
    CPreFileIORegistry& r = CPreFileIORegistry::Instance();
    // Keys are lower case, yet the tests import files named .GeoLine, so the lookup does not
    // depend on case.
    const std::vector<std::string> importKeys = {".dxf", ".geoline"};
    const std::vector<std::string> exportKeys = {".dxf", ".geoline", ".vtk"};
    EXPECT_EQ(r.boltImport.Keys(), importKeys);
    EXPECT_EQ(r.boltExport.Keys(), exportKeys);
    EXPECT_EQ(r.jointImport.Keys(), importKeys);
    EXPECT_EQ(r.jointExport.Keys(), exportKeys);
    const std::vector<std::string> lineImportKeys = {".dxf", ".geoline", ".ml"};
    const std::vector<std::string> lineExportKeys = {".dxf", ".geoline", ".ml", ".vtk"};
    EXPECT_EQ(model.GetFixedLineStore().ListImportExtensions(), lineImportKeys);
    EXPECT_EQ(model.GetFixedLineStore().ListExportExtensions(), lineExportKeys);
    EXPECT_EQ(model.GetMovableLineStore().ListImportExtensions(), lineImportKeys);
    EXPECT_EQ(model.GetMovableLineStore().ListExportExtensions(), lineExportKeys);
    const std::size_t rows = r.diskImport.Size() + r.diskExport.Size() + r.fixedLineImport.Size() +
                             r.fixedLineExport.Size() + r.movableLineImport.Size() + r.movableLineExport.Size() +
                             r.boltImport.Size() + r.boltExport.Size() + r.jointImport.Size() + r.jointExport.Size();
    // The lists above give 7 rows for each of the two line kinds and 5 each for bolts and joints,
    // 24 together, which leaves 8 for disks. A newly registered format changes this total.
    EXPECT_EQ(rows, 32u);
    // dynamic_cast of a null pointer gives null, so these checks fail for a missing row as well as
    // for a wrong class.
    EXPECT_NE(dynamic_cast<CPreMovableLineMLFileIO*>(r.movableLineImport.Find(".ml")), nullptr);
    EXPECT_NE(dynamic_cast<CPreFixedLineMLFileIO*>(r.fixedLineExport.Find(".ml")), nullptr);
    EXPECT_NE(dynamic_cast<CPreFixedLineGeoLineFileIO*>(r.fixedLineImport.Find(".geoline")), nullptr);
    EXPECT_NE(dynamic_cast<CPreMovableLineDXFFileIO*>(r.movableLineExport.Find(".dxf")), nullptr);
    EXPECT_NE(dynamic_cast<CPreJointVTKFileIO*>(r.jointExport.Find(".vtk")), nullptr);
    // Having no import row is what keeps a vtk file from being imported.
    EXPECT_EQ(r.fixedLineImport.Find(".vtk"), nullptr);
}
