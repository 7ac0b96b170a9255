// Dispatch by lower-cased extension, key order, unknown extensions and first use of the registry.
#include "CPreFileIORegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <thread>

namespace
{
// What one format call saw.
struct Call
{
    // The name given to the RecordingFormat that was called, which tells apart two formats
    // registered under the same extension.
    std::string format;
    std::string direction;
    std::filesystem::path path;
    CPreModelContext* context = nullptr;
    // Stays 0 for imports; exports store the size of the vector they were handed.
    std::size_t elementCount = 0;
};

// The log is one static list for the whole process, because the formats are owned by the
// registry's maps and a test has no other way to see their calls. Entries outlive a test, so a
// test that reads the log must clear it first.
std::vector<Call>& Log()
{
    static std::vector<Call> log;
    return log;
}

// A format that records each call under its name.
template <class TBase> class RecordingFormat final : public TBase
{
public:
    explicit RecordingFormat(std::string name) : m_name(std::move(name)) {}

    void Import(const std::filesystem::path& path, CPreModelContext* context) override
    {
        Log().push_back({m_name, "import", path, context, 0});
    }
    void Export(const std::filesystem::path& path, CPreModelContext* context,
                const std::vector<typename TBase::Element*>& elements) override
    {
        // Only the size of the vector is read, never an element, which is why the tests may pass
        // null pointers.
        Log().push_back({m_name, "export", path, context, elements.size()});
    }

private:
    std::string m_name;
};

// The literal goes to Register with its capitals, so lowering the key is left to the map under
// test.
template <class TBase> void Add(CPreFileFormatMap<TBase>& map, const char* literal, const std::string& name)
{
    map.Register(literal, std::make_unique<RecordingFormat<TBase>>(name));
}

// The program's registration table, with recording formats named after the real classes.
void RegisterAll(CPreFileIORegistry& r)
{
    // The table holds 32 entries: 3 + 5 for disks, 3 + 4 each for fixed and movable lines, 2 + 3
    // each for bolts and joints. RegistryListing checks that sum, so a row added or dropped here
    // must be matched there.
    Add(r.diskImport, ".Disk", "Disk");
    Add(r.diskImport, ".Disk2", "Disk2");
    Add(r.diskImport, ".DiskC2", "DiskC2");
    Add(r.diskExport, ".Disk", "Disk");
    Add(r.diskExport, ".Disk2", "Disk2");
    Add(r.diskExport, ".DiskC2", "DiskC2");
    Add(r.diskExport, ".Sphere", "DiskSphere");
    Add(r.diskExport, ".vtk", "DiskVTK");
    Add(r.fixedLineImport, ".dxf", "FixedLineDXF");
    Add(r.fixedLineImport, ".GeoLine", "FixedLineGeoLine");
    Add(r.fixedLineImport, ".ML", "FixedLineML");
    Add(r.fixedLineExport, ".dxf", "FixedLineDXF");
    Add(r.fixedLineExport, ".GeoLine", "FixedLineGeoLine");
    Add(r.fixedLineExport, ".ML", "FixedLineML");
    Add(r.fixedLineExport, ".vtk", "FixedLineVTK");
    Add(r.movableLineImport, ".dxf", "MovableLineDXF");
    Add(r.movableLineImport, ".GeoLine", "MovableLineGeoLine");
    Add(r.movableLineImport, ".ML", "MovableLineML");
    Add(r.movableLineExport, ".dxf", "MovableLineDXF");
    Add(r.movableLineExport, ".GeoLine", "MovableLineGeoLine");
    Add(r.movableLineExport, ".ML", "MovableLineML");
    Add(r.movableLineExport, ".vtk", "MovableLineVTK");
    Add(r.boltImport, ".dxf", "BoltDXF");
    Add(r.boltImport, ".GeoLine", "BoltGeoLine");
    Add(r.boltExport, ".dxf", "BoltDXF");
    Add(r.boltExport, ".GeoLine", "BoltGeoLine");
    Add(r.boltExport, ".vtk", "BoltVTK");
    Add(r.jointImport, ".dxf", "JointDXF");
    Add(r.jointImport, ".GeoLine", "JointGeoLine");
    Add(r.jointExport, ".dxf", "JointDXF");
    Add(r.jointExport, ".GeoLine", "JointGeoLine");
    Add(r.jointExport, ".vtk", "JointVTK");
}

using Dispatch = std::function<void(const CPreFileIORegistry&, const std::filesystem::path&, CPreModelContext*)>;

// One row of the parameterised test. The registry method is carried as a callable, so a single
// test body covers the ten import and export entry points.
struct DispatchCase
{
    const char* what;
    Dispatch dispatch;
    const char* fileName;
    const char* expectedFormat; // empty: nothing may be called
};

// Exports hand over two null element pointers: formats only see the vector here.
template <class T> std::vector<T*> TwoElements() { return {nullptr, nullptr}; }

const Dispatch kImportDisks = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ImportDisks(p, c);
};
const Dispatch kExportDisks = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    // Two elements give the export a count that differs from the 0 recorded for imports.
    r.ExportDisks(p, c, TwoElements<CPreDisk>());
};
const Dispatch kImportFixed = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ImportFixedLines(p, c);
};
const Dispatch kExportFixed = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ExportFixedLines(p, c, TwoElements<CPreFixedLine>());
};
const Dispatch kImportMovable = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ImportMovableLines(p, c);
};
const Dispatch kExportMovable = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ExportMovableLines(p, c, TwoElements<CPreMovableLine>());
};
const Dispatch kImportBolts = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ImportBolts(p, c);
};
const Dispatch kExportBolts = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ExportBolts(p, c, TwoElements<CPreBolt>());
};
const Dispatch kImportJoints = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ImportJoints(p, c);
};
const Dispatch kExportJoints = [](const CPreFileIORegistry& r, const std::filesystem::path& p, CPreModelContext* c) {
    r.ExportJoints(p, c, TwoElements<CPreJoint>());
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// DispatchCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.what << " (" << c.fileName << ")"; }

class RegistryDispatch : public ::testing::TestWithParam<DispatchCase>
{
protected:
    void SetUp() override
    {
        // The log still holds the calls of the case before; the registry needs no clearing, since
        // each case gets a new fixture object.
        Log().clear();
        RegisterAll(m_registry);
    }
    CPreFileIORegistry m_registry;
};

TEST_P(RegistryDispatch, ReachesTheFormatOfTheLowerCasedExtensionOrNothing)
{
    const DispatchCase& c = GetParam();
    // A made-up address that is compared but never dereferenced. Being non-null, it shows whether
    // the registry passes the pointer on or drops it.
    auto* context = reinterpret_cast<CPreModelContext*>(0x1000);
    // The dots in the directory name check that the extension comes from the file name alone:
    // "Disk" in this directory has none, although the whole path contains several dots.
    const std::filesystem::path path = std::filesystem::path("/data/Dir.With.Dots") / c.fileName;
    c.dispatch(m_registry, path, context);

    // A case that expects no call must leave here, because the checks below index the first log
    // entry.
    if (std::string(c.expectedFormat).empty())
    {
        EXPECT_TRUE(Log().empty()) << c.what;
        return;
    }
    // ASSERT stops the test when nothing was recorded, since Log()[0] would then read past the
    // end. It also catches a call made twice.
    ASSERT_EQ(Log().size(), 1u) << c.what;
    EXPECT_EQ(Log()[0].format, c.expectedFormat);
    EXPECT_EQ(Log()[0].path, path) << "the format gets the caller's path unchanged";
    EXPECT_EQ(Log()[0].context, context);
    if (Log()[0].direction == "export")
    {
        EXPECT_EQ(Log()[0].elementCount, 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryDispatch,
    ::testing::Values(DispatchCase{"mixed case", kImportDisks, "a.Disk2", "Disk2"},
                      DispatchCase{"upper case", kImportDisks, "a.DISK2", "Disk2"},
                      DispatchCase{"lower case", kImportDisks, "a.disk2", "Disk2"},
                      DispatchCase{"diskc2 any case", kImportDisks, "model.dISKc2", "DiskC2"},
                      DispatchCase{"export-only vtk as disk import", kImportDisks, "a.vtk", ""},
                      DispatchCase{"export-only sphere as disk import", kImportDisks, "a.sphere", ""},
                      DispatchCase{"disk file as fixed lines", kImportFixed, "a.disk", ""},
                      DispatchCase{"no dot", kImportDisks, "Disk", ""},
                      DispatchCase{"trailing dot", kImportDisks, "a.", ""},
                      DispatchCase{"last extension counts", kImportDisks, "a.Disk.bak", ""},
                      DispatchCase{"hidden-file name", kImportDisks, ".disk", ""},
                      DispatchCase{"non-ASCII extension", kImportDisks, "a.D\xC4\xB0SK", ""},
                      DispatchCase{"disk export sphere", kExportDisks, "out.SPHERE", "DiskSphere"},
                      DispatchCase{"disk export unknown", kExportDisks, "out.txt", ""},
                      DispatchCase{"fixed import dxf", kImportFixed, "lines.DXF", "FixedLineDXF"},
                      DispatchCase{"fixed export vtk", kExportFixed, "lines.Vtk", "FixedLineVTK"},
                      DispatchCase{"movable import ml", kImportMovable, "walls.Ml", "MovableLineML"},
                      DispatchCase{"movable export geoline", kExportMovable, "walls.GEOLINE", "MovableLineGeoLine"},
                      DispatchCase{"bolts have no ml import", kImportBolts, "b.ML", ""},
                      DispatchCase{"bolt export vtk", kExportBolts, "b.vtk", "BoltVTK"},
                      DispatchCase{"joint import geoline", kImportJoints, "j.GeoLine", "JointGeoLine"},
                      DispatchCase{"joint export dxf", kExportJoints, "j.dxf", "JointDXF"}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return "Case" + std::to_string(info.index); });

TEST(RegistryListing, KeysAreLowerCaseInAscendingByteOrder)
{
    CPreFileIORegistry r;
    RegisterAll(r);
    using Keys = std::vector<std::string>;
    // A key that is a prefix of another comes first, and '2' (0x32) sorts before 'c' (0x63), hence
    // ".disk", ".disk2", ".diskc2".
    EXPECT_EQ(r.diskImport.Keys(), (Keys{".disk", ".disk2", ".diskc2"}));
    EXPECT_EQ(r.diskExport.Keys(), (Keys{".disk", ".disk2", ".diskc2", ".sphere", ".vtk"}));
    EXPECT_EQ(r.fixedLineImport.Keys(), (Keys{".dxf", ".geoline", ".ml"}));
    EXPECT_EQ(r.fixedLineExport.Keys(), (Keys{".dxf", ".geoline", ".ml", ".vtk"}));
    EXPECT_EQ(r.movableLineExport.Keys(), (Keys{".dxf", ".geoline", ".ml", ".vtk"}));
    EXPECT_EQ(r.boltImport.Keys(), (Keys{".dxf", ".geoline"}));
    EXPECT_EQ(r.jointExport.Keys(), (Keys{".dxf", ".geoline", ".vtk"}));

    // The movable line import, bolt export and joint import keys are not listed above, so this
    // total is what covers their number: 8 + 7 + 7 + 5 + 5 = 32.
    const std::size_t total = r.diskImport.Size() + r.diskExport.Size() + r.fixedLineImport.Size() +
                              r.fixedLineExport.Size() + r.movableLineImport.Size() + r.movableLineExport.Size() +
                              r.boltImport.Size() + r.boltExport.Size() + r.jointImport.Size() + r.jointExport.Size();
    EXPECT_EQ(total, 32u);
}

TEST(RegistryListing, OrderIsByteOrderNotRegistrationOrder)
{
    CPreFileFormatMap<CPreDiskFileIOBase> map;
    Add(map, ".vtk", "v");
    Add(map, ".Sphere", "s");
    Add(map, ".DiskC2", "c");
    Add(map, ".Disk", "d");
    Add(map, ".Disk2", "2");
    // An upper-case letter would sort before '.'-free lower-case keys; all keys are lowered first.
    Add(map, ".ZZZ", "z");
    // Lowered, ".zzz" comes last. Left as ".ZZZ" it would come first, since 'Z' (0x5A) is below
    // 'd' (0x64).
    EXPECT_EQ(map.Keys(), (std::vector<std::string>{".disk", ".disk2", ".diskc2", ".sphere", ".vtk", ".zzz"}));
}

// ".Disk" and ".DISK" lower to the same key, so the map keeps one entry and the later format wins.
// The null registration that follows must neither remove that format nor replace it, which the
// dispatch at the end proves.
TEST(RegistryRegistration, ASecondRegistrationUnderTheSameKeyReplacesTheFirst)
{
    Log().clear();
    CPreFileIORegistry r;
    Add(r.diskImport, ".Disk", "first");
    Add(r.diskImport, ".DISK", "second");
    r.diskImport.Register(".disk", nullptr); // ignored
    EXPECT_EQ(r.diskImport.Size(), 1u);
    // A null context is fine here because the recording format only stores the pointer.
    r.ImportDisks("x.disk", nullptr);
    ASSERT_EQ(Log().size(), 1u);
    EXPECT_EQ(Log()[0].format, "second");
}

// With no format under the key, a dispatch is a silent no-op: no call, no exception. The registry
// is const, so this also shows that dispatching needs no write access to it.
TEST(RegistryRegistration, AnEmptyRegistryIgnoresEveryDispatch)
{
    Log().clear();
    const CPreFileIORegistry r;
    r.ImportDisks("a.disk", nullptr);
    r.ExportJoints("a.vtk", nullptr, {});
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(r.diskExport.Keys().empty());
}

// The other tests here build registries of their own, so these threads can be the ones that
// trigger the creation of the shared instance.
TEST(RegistryInstance, ConcurrentFirstCallsSeeOneRegistry)
{
    constexpr int kThreads = 8;
    // Sized before the threads start and never resized, so each thread writes its own slot without
    // a lock.
    std::vector<const CPreFileIORegistry*> seen(kThreads, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop changes i while the threads are running.
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, i] { seen[i] = &CPreFileIORegistry::Instance(); });
    // Joining comes before the reads below, which makes the threads' writes visible to this one.
    for (auto& t : threads)
        t.join();
    const std::set<const CPreFileIORegistry*> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), 1u);
    EXPECT_EQ(*distinct.begin(), &CPreFileIORegistry::Instance());
}

// Four edges: a normal name, a dot that belongs to the directory, a trailing dot that yields "."
// alone, and bytes outside ASCII. The two bytes of the UTF-8 letter must pass unchanged, as must
// the digit and the underscore.
TEST(RegistryKeys, ExtensionKeyLowersOnlyAsciiLetters)
{
    EXPECT_EQ(CPreFileIORegistry::ExtensionKey("dir/a.GeoLine"), ".geoline");
    EXPECT_EQ(CPreFileIORegistry::ExtensionKey("dir.x/noext"), "");
    EXPECT_EQ(CPreFileIORegistry::ExtensionKey("a."), ".");
    EXPECT_EQ(CPreFileIORegistry::LowerAscii("\xC3\x84.DXF_1"), "\xC3\x84.dxf_1");
}
} // namespace
