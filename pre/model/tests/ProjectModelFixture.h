// Helpers for the project-file tests: a model with something in every store, its saved bytes,
// the offsets at which each section of the model part starts, and an observer on every store.
#pragma once

#include "CDataStream.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactStore.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskBondSections.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "RecordingObserver.h"

#include <memory>
#include <string>
#include <vector>

// Builds and inspects the data behind the project-file tests. PopulateModel fills a model,
// SavedBytes turns it into bytes, StreamOf turns bytes back into a stream to load from, and
// SectionStarts tells where each part of those bytes begins, so a test can cut or change one
// section. ObservedModel hooks into the stores of a model and gathers their notifications in one
// log. The functions share no state beyond the model passed in.
inline std::vector<char> SavedBytes(const CPreModel& model)
{
    CDataStream stream;
    model.Save(stream);
    return {stream.Data(), stream.Data() + stream.Size()};
}

inline CDataStream StreamOf(const std::vector<char>& bytes)
{
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    return stream;
}

// Offsets where sections 1 to 14 start, and the end of the model part (15 values).
inline std::vector<std::size_t> SectionStarts(const CPreModel& model)
{
    // Writes the sections again into a scratch stream and notes its size after each one. The
    // result fits the bytes from SavedBytes only while the calls below keep the order and content
    // of CPreModel::Save, so a section added there needs a write and a mark here.
    CDataStream s;
    // The leading 0 is the start of section 1, the version string. Section n therefore covers the
    // bytes from starts[n - 1] up to starts[n], and starts[14] is the end of the contacts.
    std::vector<std::size_t> starts{0};
    const auto mark = [&] { starts.push_back(s.Size()); };
    s.WriteString(CPreModel::kProjectVersion);
    mark();
    model.GetDiskMaterialStore().GetImpl()->SaveSection(s);
    mark();
    model.GetLineMaterialStore().GetImpl()->SaveSection(s);
    mark();
    model.GetBondMaterialStore().GetImpl()->SaveSection(s);
    mark();
    model.GetBoltMaterialStore().GetImpl()->SaveSection(s);
    mark();
    model.GetBoundaryConditionStore().GetImpl()->SaveSection(s);
    mark();
    model.GetJointStore().GetImpl()->SaveSection(s);
    mark();
    model.GetFixedLineStore().GetImpl()->SaveSection(s);
    mark();
    model.GetMovableLineStore().GetImpl()->SaveSection(s);
    mark();
    model.GetBoltStore().GetImpl()->SaveSection(s);
    mark();
    SaveDiskSection(*model.GetDiskStore().GetImpl(), s);
    mark();
    SaveBondSection(*model.GetBondStore().GetImpl(), s);
    mark();
    model.GetCrackStore().GetImpl()->SaveSection(s);
    mark();
    model.GetContactStore().Save(s);
    mark();
    return starts;
}

// Fills every store. `seed` changes names and values so two models differ everywhere.
inline void PopulateModel(CPreModel& model, int seed)
{
    const std::string tag = std::to_string(seed);
    // Seed 0 gives k = 1 and seed 1 gives k = 2. A seed of -1 would make k zero and wipe out the
    // values scaled by it.
    const double k = 1.0 + seed;

    // Materials, with per-element columns and both kinds of custom variables on some.
    auto& diskMaterials = *model.GetDiskMaterialStore().GetImpl();
    const int diskMaterial = diskMaterials.AddMaterial("花岗岩" + tag);
    diskMaterials.AddMaterial("spare" + tag);
    // The literal id 1 means the spare material only if the store was empty on entry and numbers
    // from 0, so pass in a fresh model.
    diskMaterials.RemoveMaterial(0 + 1);
    const int diskMaterial2 = diskMaterials.AddMaterial("per-disk" + tag);
    CPreDiskMaterial* dm = diskMaterials.Find(diskMaterial2);
    dm->DistributionMode = 0;
    // Four values, matching the four disks that later go into the "soft" group, which uses this
    // material.
    dm->Columns[CPreDiskMaterial::kStiffnessColumn] = {k, 2 * k, 3 * k, 4 * k};
    dm->CustomVariables = {{"alpha", k}};
    dm->ColumnCustomVariables = {{"beta", {k, k}}};
    auto& lineMaterials = *model.GetLineMaterialStore().GetImpl();
    const int lineMaterial = lineMaterials.AddMaterial("steel" + tag);
    lineMaterials.Find(lineMaterial)->FrictionalCoefficient = 0.1 * k;
    auto& bondMaterials = *model.GetBondMaterialStore().GetImpl();
    const int bondMaterial = bondMaterials.AddMaterial("cement" + tag);
    bondMaterials.Find(bondMaterial)->CustomVariables = {{"gamma", k}};
    bondMaterials.Find(bondMaterial)->BondType = 1;
    auto& boltMaterials = *model.GetBoltMaterialStore().GetImpl();
    const int boltMaterial = boltMaterials.AddMaterial("bolt" + tag);
    boltMaterials.Find(boltMaterial)->Prestress = 1000.0 * k;

    // One condition of every kind.
    auto& conditions = model.GetBoundaryConditionStore();
    for (int type = 0; type <= 14; ++type)
    {
        auto condition = CPreModel::CreateBoundaryCondition(type);
        condition->SetName("BC" + std::to_string(type) + "-" + tag);
        conditions.Add(std::move(condition));
    }

    // Lines of each kind in named groups.
    auto& fixed = *model.GetFixedLineStore().GetImpl();
    const int fixedGroup = fixed.GetOrAddGroup("floor" + tag);
    // The id is kept because the disk and fixed-line contact at the end refers to this line.
    const int fixedLine = fixed.AddToGroup(-10.0, -2.0, 10.0 + k, -2.0, fixedGroup);
    fixed.AddToGroup(-10.0, 8.0, -10.0, -2.0, fixedGroup);
    fixed.SetGroupMaterial(fixedGroup, lineMaterial);
    auto& movable = *model.GetMovableLineStore().GetImpl();
    const int movableGroup = movable.GetOrAddGroup("piston" + tag);
    const int movableLine = movable.AddToGroup(-5.0, 6.0, 5.0, 6.0 + k, movableGroup);
    movable.SetGroupMaterial(movableGroup, lineMaterial);
    movable.FindElement(movableLine)->StartTime = 0.5 * k;
    auto& joints = *model.GetJointStore().GetImpl();
    const int jointGroup = joints.GetOrAddGroup("joint" + tag);
    joints.AddToGroup(0.0, -1.0, 0.0, 5.0 + k, jointGroup);
    auto& bolts = *model.GetBoltStore().GetImpl();
    const int boltGroup = bolts.GetOrAddGroup("bolts" + tag);
    bolts.AddToGroup(1.0, 1.0, 3.0, 3.0 + k, boltGroup);
    bolts.SetGroupMaterial(boltGroup, boltMaterial);
    CPreOldBolt oldBolt;
    oldBolt.IntegerValues = {seed, 1, 2};
    bolts.AppendOldBolt(oldBolt);

    // Disks in two material groups and a free group, bonded in a row.
    auto& disks = *model.GetDiskStore().GetImpl();
    // "rock" is created first but "soft" receives the first four disks, so the order of the groups
    // differs from the order of the disks in them.
    const int rock = disks.AddMaterialGroup("rock" + tag);
    disks.SetMaterialGroupMaterial(rock, diskMaterial);
    const int soft = disks.AddMaterialGroup("soft" + tag);
    disks.SetMaterialGroupMaterial(soft, diskMaterial2);
    std::vector<int> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(disks.AddDisk(2.0 * i, k, 1.0, i < 4 ? soft : rock));
    disks.DeleteDisk(ids[5]); // leaves a gap below the next disk id
    // Keeps ids to living disks. The bond loop and the contacts below would otherwise use the
    // deleted one.
    ids.pop_back();
    disks.FindDisk(ids[0])->Stored.GravityY = -9.8 * k;
    disks.FindDisk(ids[1])->Stored.JointSideCode = 3;
    disks.FindDisk(ids[2])->Current.Selected = 1;
    const int free = disks.AddFreeGroup("free" + tag);
    disks.AddDisksToFreeGroup({ids[0], ids[2]}, free);
    // These are condition ids, not condition types, so they depend on the conditions having been
    // added above.
    disks.SetFreeGroupConditionIds(free, {4, 5});
    auto& bonds = *model.GetBondStore().GetImpl();
    const int bondGroup = bonds.AddGroup("bonds" + tag);
    bonds.SetGroupMaterial(bondGroup, bondMaterial);
    // Five remaining disks give four bonds, 0-1, 1-2, 2-3 and 3-4 by position in ids. Writing i +
    // 1 < size() rather than i < size() - 1 avoids unsigned wrap-around on an empty list.
    for (std::size_t i = 0; i + 1 < ids.size(); ++i)
        bonds.AddBond(ids[i], ids[i + 1], bondGroup);
    // The result of FindBond is dereferenced unchecked, so the bonds 0-1 and 1-2 must already
    // exist.
    bonds.FindBond(MakeBondKey(ids[0], ids[1]))->CustomValues = {k, -k};
    bonds.FindBond(MakeBondKey(ids[1], ids[2]))->TensileStrength = 2e6 * k;

    // Cracks, with a value the file does not keep.
    CPreCrack crack;
    crack.Type = CPreCrack::kTensile;
    crack.X2 = k;
    crack.ElementKey = ids[0];
    crack.Value = 7.0;
    model.GetCrackStore().GetImpl()->Append(crack);

    // One contact of each kind.
    CPreContactStore& contacts = model.GetContactStore();
    // A contact holds both the ids and the pointers of its partners. Contacts therefore come last,
    // when the disks and lines exist and no further disk is added or deleted here.
    auto dd = std::make_unique<CPreDiskDiskContact>();
    dd->FirstDiskId = ids[0];
    dd->SecondDiskId = ids[1];
    dd->FirstDisk = disks.FindDisk(ids[0]);
    dd->SecondDisk = disks.FindDisk(ids[1]);
    dd->StateValue3 = k;
    contacts.AddDiskDiskContact(std::move(dd));
    auto df = std::make_unique<CPreDiskFixedLineContact>();
    df->DiskId = ids[0];
    df->Disk = disks.FindDisk(ids[0]);
    df->LineId = fixedLine;
    df->Line = fixed.FindElement(fixedLine);
    df->Distance = 0.25 * k;
    contacts.AddDiskFixedLineContact(std::move(df));
    auto dmv = std::make_unique<CPreDiskMovableLineContact>();
    dmv->DiskId = ids[1];
    dmv->Disk = disks.FindDisk(ids[1]);
    dmv->LineId = movableLine;
    dmv->Line = movable.FindElement(movableLine);
    dmv->ExtraValues = {k};
    contacts.AddDiskMovableLineContact(std::move(dmv));
}

// One recording observer on every store of a model, named after the store.
struct ObservedModel
{
    // Names are matched to stores by position alone: stores[9] is logged as "disks". A change in
    // ReloadOrder must be repeated in the names array, and more than twelve stores would read past
    // its end.
    explicit ObservedModel(CPreModel& model)
    {
        const char* names[] = {"diskMaterials", "lineMaterials", "bondMaterials", "boltMaterials",
                               "conditions",    "joints",        "fixedLines",    "movableLines",
                               "bolts",         "disks",         "bonds",         "cracks"};
        const std::vector<CPreStoreImplBase*> stores = model.ReloadOrder();
        for (std::size_t i = 0; i < stores.size(); ++i)
        {
            observers.push_back(std::make_unique<RecordingObserver>(names[i], log));
            // The store gets a raw pointer while this object keeps ownership, so it must stay
            // alive for as long as the model can still notify.
            stores[i]->AddObserver(observers.back().get());
        }
    }

    // Shared by the observers, so its entries, such as "disks:Reloaded", show the order of
    // notifications across stores. The observers hold a reference to this member: do not move the
    // object, and keep log declared before observers so that it is destroyed after them.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<RecordingObserver>> observers;
};
