// The model object: its context, observers, reload notifications and solver settings list.
#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFileIORegistry.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

namespace
{
using Log = std::vector<std::string>;

// Checks how a model ties its stores together and who hears when their content is reloaded. The
// model keeps its stores behind fixed handles, and its context gives raw pointers to their
// implementations. Two separate routes carry reload news: NotifyModelObserversReloaded reaches
// observers added to the model, NotifyStoresReloaded reaches observers of the single stores. The
// tests record these calls as text in a shared log, such as "conditions:Reloaded", and compare
// whole logs, so an extra, lost or reordered call fails.
TEST(PreModel, TheContextPointsToTheStoresAndStartsOtherwiseEmpty)
{
    CPreModel model;
    const CPreModelContext* context = model.GetContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->boundaryConditions, model.GetBoundaryConditionStore().GetImpl());
    EXPECT_EQ(context->movableLines, model.GetMovableLineStore().GetImpl());
    EXPECT_EQ(context->fixedLines, model.GetFixedLineStore().GetImpl());
    EXPECT_EQ(context->joints, model.GetJointStore().GetImpl());
    EXPECT_EQ(context->bolts, model.GetBoltStore().GetImpl());
    EXPECT_EQ(context->cracks, model.GetCrackStore().GetImpl());
    EXPECT_EQ(context->diskMaterials, model.GetDiskMaterialStore().GetImpl());
    EXPECT_EQ(context->lineMaterials, model.GetLineMaterialStore().GetImpl());
    EXPECT_EQ(context->bondMaterials, model.GetBondMaterialStore().GetImpl());
    EXPECT_EQ(context->boltMaterials, model.GetBoltMaterialStore().GetImpl());
    // Unlike the entries above, this one points at the store itself and not at what GetImpl
    // returns.
    ASSERT_NE(context->initialContacts, nullptr);
    EXPECT_EQ(context->initialContacts, &model.GetContactStore());
    EXPECT_EQ(model.GetContactStore().GetDiskDiskContactCount(), 0u);
    EXPECT_EQ(context->modelObservers.Size(), 0u);
}

TEST(PreModel, ANewModelHoldsOnlyTheReservedConditions)
{
    CPreModel model;
    EXPECT_EQ(model.GetBoundaryConditionStore().GetAllIds(), (std::vector<int>{-2, -1}));
    EXPECT_TRUE(model.GetSolverSettingsList().empty());
}

TEST(PreModel, CreateBoundaryConditionCoversTheFifteenKinds)
{
    for (int typeId = 0; typeId < 15; ++typeId)
    {
        const auto c = CPreModel::CreateBoundaryCondition(typeId);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetTypeId(), typeId);
    }
    EXPECT_EQ(CPreModel::CreateBoundaryCondition(15), nullptr);
    EXPECT_EQ(CPreModel::CreateBoundaryCondition(-1), nullptr);
}

TEST(PreModel, TheSettingsListIsHandedOutAsCopies)
{
    CPreModel model;
    CPreDiskDDASolverSettings imported;
    imported.SetTimeStep(2e-6);
    model.SetSolverSettingsList({imported});

    auto copy = model.GetSolverSettingsList();
    ASSERT_EQ(copy.size(), 1u);
    // Changes both a plain value and a container in the copy; if the list shared its elements, the
    // model would show 1.0 and one variable below.
    copy[0].SetTimeStep(1.0);
    copy[0].SetCustomVariables({{"x", 1}});
    const auto again = model.GetSolverSettingsList();
    EXPECT_EQ(again[0].GetTimeStep(), 2e-6);
    EXPECT_TRUE(again[0].GetCustomVariables().empty());
}

TEST(PreModel, ModelObserversRegisterOnceAndHearOnlyModelReloads)
{
    Log log;
    RecordingObserver manager("solvers", log);
    CPreModel model;
    EXPECT_TRUE(model.AddObserver(&manager));
    EXPECT_FALSE(model.AddObserver(&manager));
    model.NotifyStoresReloaded();
    EXPECT_TRUE(log.empty()) << "a project load does not tell the model's observers";
    model.NotifyModelObserversReloaded();
    EXPECT_EQ(log, (Log{"solvers:Reloaded"}));
    EXPECT_TRUE(model.RemoveObserver(&manager));
    EXPECT_FALSE(model.RemoveObserver(&manager));
}

TEST(PreModel, StoresAreToldOfAReloadStoreByStoreUnlessHeld)
{
    Log log;
    RecordingObserver top("conditions", log), other("other", log);
    CPreModel model;
    CPreBoundaryConditionStore& conditions = model.GetBoundaryConditionStore();
    EXPECT_TRUE(conditions.AddObserver(&top));
    EXPECT_FALSE(conditions.AddObserver(&top));
    conditions.AddObserver(&other);

    // Pins the order exactly: the four material stores first, then conditions, joints, lines,
    // bolts, disks, bonds and cracks. A store added to the reload order has to be entered here as
    // well.
    EXPECT_EQ(
        model.ReloadOrder(),
        (std::vector<CPreStoreImplBase*>{
            &model.GetDiskMaterialStore().ImplBase(), &model.GetLineMaterialStore().ImplBase(),
            &model.GetBondMaterialStore().ImplBase(), &model.GetBoltMaterialStore().ImplBase(), &conditions.ImplBase(),
            &model.GetJointStore().ImplBase(), &model.GetFixedLineStore().ImplBase(),
            &model.GetMovableLineStore().ImplBase(), &model.GetBoltStore().ImplBase(), &model.GetDiskStore().ImplBase(),
            &model.GetBondStore().ImplBase(), &model.GetCrackStore().ImplBase()}));
    model.NotifyStoresReloaded();
    EXPECT_EQ(log, (Log{"conditions:Reloaded", "other:Reloaded"}));

    log.clear();
    {
        // While this object lives, notifications of the store it names are held. The reload is not
        // queued; leaving the scope sends each observer one DataChanged instead, even though no
        // condition was edited. Without the inner braces the log would be compared before the
        // release.
        CPreBulkChange change({&conditions.ImplBase()});
        model.NotifyStoresReloaded();
    }
    EXPECT_EQ(log, (Log{"conditions:DataChanged", "other:DataChanged"})) << "the reload was dropped while held";
}

TEST(PreModel, RefillingAStoreKeepsItsHandleAndObservers)
{
    Log log;
    RecordingObserver top("conditions", log);
    CPreModel source;
    // The source holds gravity at 0 and velocity at 1, the target just a load at 0, so finding
    // velocity at 1 later shows that the section arrived.
    source.GetBoundaryConditionStore().Add(std::make_unique<CBCGravityField>());
    source.GetBoundaryConditionStore().Add(std::make_unique<CBCInitVelocity>());
    CDataStream section;
    source.GetBoundaryConditionStore().GetImpl()->SaveSection(section);

    CPreModel model;
    CPreBoundaryConditionStore* handle = &model.GetBoundaryConditionStore();
    handle->AddObserver(&top);
    handle->Add(std::make_unique<CBCInitLoad>());
    // Neither the Add above nor this load writes to the log; the observer hears of the new content
    // once NotifyStoresReloaded is called.
    ASSERT_TRUE(model.GetContext()->boundaryConditions->LoadSection(section));
    model.NotifyStoresReloaded();

    // Code that holds the store's address keeps a valid one, because loading refills the object in
    // place and does not make a new one.
    EXPECT_EQ(&model.GetBoundaryConditionStore(), handle);
    EXPECT_EQ(model.GetContext()->boundaryConditions, handle->GetImpl());
    EXPECT_NE(handle->GetAs<CBCInitVelocity>(1), nullptr);
    EXPECT_EQ(log, (Log{"conditions:Reloaded"}));
}

TEST(PreModel, AnObserverMayOutliveOrPredeceaseTheModel)
{
    Log log;
    auto survivor = std::make_unique<RecordingObserver>("survivor", log);
    {
        CPreModel model;
        model.AddObserver(survivor.get());
        model.GetBoundaryConditionStore().AddObserver(survivor.get());
        {
            RecordingObserver shortLived("short", log);
            model.AddObserver(&shortLived);
            // Both registrations have to end with this observer at the closing brace; otherwise
            // the two notifications below would call a destroyed object.
            model.GetBoundaryConditionStore().AddObserver(&shortLived);
        }
        model.NotifyModelObserversReloaded();
        model.NotifyStoresReloaded();
    }
    // The model is gone by now, so its destruction has to have dropped the survivor's
    // registrations; an observer that still tried to unregister would reach freed memory.
    survivor.reset();
    EXPECT_EQ(log, (Log{"survivor:Reloaded", "survivor:Reloaded"}));
}
} // namespace

namespace
{
// A disk format that counts the imports it is asked for.
class CountingDiskFormat final : public CPreDiskFileIOBase
{
public:
    // The registry takes ownership of the format, so the count is kept in the test's own variable
    // through a reference.
    explicit CountingDiskFormat(int& imports) : m_imports(imports) {}
    void Import(const std::filesystem::path&, CPreModelContext*) override { ++m_imports; }
    void Export(const std::filesystem::path&, CPreModelContext*, const std::vector<CPreDisk*>&) override {}

private:
    int& m_imports;
};

TEST(PreModel, StoresImportThroughTheModelsOwnFileFormats)
{
    // Declared before the model, which keeps a pointer to it, so the registry outlives the model.
    CPreFileIORegistry formats;
    int imports = 0;
    formats.diskImport.Register(".Own", std::make_unique<CountingDiskFormat>(imports));
    CPreModel model(formats);
    EXPECT_EQ(model.GetContext()->fileFormats, &formats);
    EXPECT_EQ(model.GetDiskStore().ListImportExtensions(), std::vector<std::string>{".own"});
    // The extension is registered as .Own, listed as .own and asked for as .OWN: matching ignores
    // case. The format does not open the path, so the test creates no such file.
    model.GetDiskStore().ImportFile("disks.OWN");
    EXPECT_EQ(imports, 1);
    // A model without its own registry uses the program's.
    CPreModel programModel;
    EXPECT_EQ(&FileFormatsOf(programModel.GetContext()), &CPreFileIORegistry::Instance());
    // A null context falls back to the program's registry too, so callers need not check for null
    // first.
    EXPECT_EQ(&FileFormatsOf(nullptr), &CPreFileIORegistry::Instance());
}

// Clearing goes through the store list from its end; saving from its start. A model filled,
// saved, cleared by a load of an empty model's bytes and saved again writes the empty bytes.
TEST(PreModel, OneStoreListDrivesSaveLoadAndClear)
{
    CPreModel empty;
    CDataStream emptyBytes;
    empty.Save(emptyBytes);
    CPreModel model;
    model.GetDiskStore().GetImpl()->AddDisk(0.0, 0.0, 1.0, model.GetDiskStore().GetImpl()->AddMaterialGroup("g"));
    CDataStream in;
    in.Assign(emptyBytes.Data(), emptyBytes.Size());
    ASSERT_TRUE(model.Load(in));
    EXPECT_TRUE(in.AtEnd());
    CDataStream again;
    model.Save(again);
    // The strings are built with explicit lengths, since the bytes can contain zeros at which a C
    // string would end.
    EXPECT_EQ(std::string(again.Data(), again.Size()), std::string(emptyBytes.Data(), emptyBytes.Size()));
    EXPECT_EQ(model.ReloadOrder().size(), 12u) << "the initial contacts are not in the tree";
}
} // namespace
