// The solver-task export: the material application of each element, the ".Sol2" layout written
// through the record field tables, and the export's entry points. The stages before the writing
// are in CPreTaskBuild.cpp.
#include "CPreTaskExport.h"

#include "CDataStream.h"
#include "CPreModelContext.h"
#include "CPreTaskBuild.h"
#include "CStreamCursor.h"
#include "PreTaskRecordMap.h"
#include "TaskFileWalk.h"
#include "CPreBoltStoreImpl.h"
#include "CPreBondStoreImpl.h"
#include "CPreBoundaryConditionStoreImpl.h"
#include "CPreContactDetection.h"
#include "CPreCrackStoreImpl.h"
#include "CPreDiskStoreImpl.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreJointStoreImpl.h"
#include "CPreMaterialStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "FileBytes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace PreTaskExport
{
namespace
{

// Flattens a name-to-value container into its values in iteration order. The names are dropped, so
// a value is identified afterwards only by its position, and material, settings and record code
// that share this helper depend on that order staying the same.
template <class TMap> std::vector<double> ValuesOf(const TMap& variables)
{
    std::vector<double> values;
    values.reserve(variables.size());
    for (const auto& entry : variables)
        values.push_back(entry.second);
    return values;
}

// Fields 6 to 37 of a disk block, in record order.
template <class F> void ForWorkingFields(CPreDiskData& a, CPreDiskData& b, F f)
{
    // Each call hands f the same field of both blocks, first a's and then b's. Resetting and
    // storing both go through this one list, so a field added here takes part in both, and one
    // left out keeps whatever the current block held before. The comma operator runs the calls
    // from left to right.
    f(a.Density, b.Density), f(a.YoungModulus, b.YoungModulus), f(a.FrictionalCoefficient, b.FrictionalCoefficient);
    f(a.VelocityReductionIndex, b.VelocityReductionIndex), f(a.AntiRollingCoefficient, b.AntiRollingCoefficient);
    f(a.Cohesion, b.Cohesion), f(a.InitVelocityX, b.InitVelocityX), f(a.InitVelocityY, b.InitVelocityY);
    f(a.InitRotationalVelocity, b.InitRotationalVelocity), f(a.GravityX, b.GravityX), f(a.GravityY, b.GravityY);
    f(a.InitDisplacementX, b.InitDisplacementX), f(a.InitDisplacementY, b.InitDisplacementY);
    f(a.InitPointLoadX, b.InitPointLoadX), f(a.InitPointLoadY, b.InitPointLoadY);
    f(a.ConstraintDirectionX, b.ConstraintDirectionX), f(a.ConstraintDirectionY, b.ConstraintDirectionY);
    f(a.ConstraintDisplacement, b.ConstraintDisplacement), f(a.ConstraintStiffness, b.ConstraintStiffness);
    f(a.PointConstraintX, b.PointConstraintX), f(a.PointConstraintY, b.PointConstraintY);
    f(a.PointConstraintStiffness, b.PointConstraintStiffness), f(a.WaveVelocityX, b.WaveVelocityX);
    f(a.WaveVelocityY, b.WaveVelocityY), f(a.ConstantLoadX, b.ConstantLoadX), f(a.ConstantLoadY, b.ConstantLoadY);
    f(a.JointNormalX, b.JointNormalX), f(a.JointNormalY, b.JointNormalY), f(a.JointOffset, b.JointOffset);
    f(a.JointFrictionFactor, b.JointFrictionFactor), f(a.JointYoungModulus, b.JointYoungModulus);
}

} // namespace

// Goes through the shared field list with a visitor that only writes to the current side. It has
// to run before a material or a condition is applied to the disk, because it would overwrite their
// results with the stored values.
void ResetWorkingValues(CPreDisk& disk)
{
    ForWorkingFields(disk.Current, disk.Stored, [](double& current, double& stored) { current = stored; });
    // The side code is not in the shared field list, whose visitors take doubles, so it is copied
    // by hand here and in StoreWorkingValues.
    disk.Current.JointSideCode = disk.Stored.JointSideCode;
}

// After this call ResetWorkingValues gives back the same numbers. A density of 2500 in the current
// block moves to the stored block and leaves 0 behind, and the next reset copies 2500 back.
void StoreWorkingValues(CPreDisk& disk)
{
    ForWorkingFields(disk.Current, disk.Stored, [](double& current, double& stored) {
        // The copy must come before the zeroing, or the imported value would be lost.
        stored = current;
        current = 0.0;
    });
    disk.Stored.JointSideCode = disk.Current.JointSideCode;
    disk.Current.JointSideCode = 0;
}

// Overrides six of the fields that ResetWorkingValues fills and leaves the others, such as
// gravity, loads and initial velocities, at what they were. The custom values are replaced as a
// whole, so none from a previously applied material remain.
void ApplyMaterial(CPreDisk& disk, const CPreDiskMaterial& m)
{
    CPreDiskData& d = disk.Current;
    d.CustomValues = ValuesOf(m.CustomVariables);
    d.Density = m.Density;
    d.YoungModulus = m.YoungModulus;
    d.FrictionalCoefficient = m.FrictionalCoefficient;
    d.VelocityReductionIndex = m.VelocityReductionIndex;
    d.AntiRollingCoefficient = m.AntiRollingCoefficient;
    d.Cohesion = m.Cohesion;
}

// One body serves both line types, which only need to share the member names CustomValues and
// LineParameters. The public overloads below forward to it, so a change here affects fixed and
// movable lines alike.
template <class TLine> static void ApplyLineMaterial(TLine& line, const CPreLineMaterial& m)
{
    line.CustomValues = ValuesOf(m.CustomVariables);
    // Slots 0 and 1 are not touched by the material, and LineParameters must already have at least
    // six slots.
    line.LineParameters[2] = m.YoungModulus;
    line.LineParameters[3] = m.FrictionalCoefficient;
    line.LineParameters[4] = m.VelocityReductionIndex;
    line.LineParameters[5] = m.AntiRollingCoefficient;
}

void ApplyMaterial(CPreFixedLine& line, const CPreLineMaterial& m) { ApplyLineMaterial(line, m); }
void ApplyMaterial(CPreMovableLine& line, const CPreLineMaterial& m) { ApplyLineMaterial(line, m); }

// The scale is the geometric mean of the two radii divided by the bond length, so Length must be
// set and non-zero before the call. With radii 4 and 9 and length 10, f is 6 / 10 = 0.6, and a
// material stiffness of 100 gives a normal stiffness of 60.
void ApplyMaterial(CPreBond& bond, const CPreBondMaterial& m, double r1, double r2)
{
    const double f = std::sqrt(r1 * r2) / bond.Length;
    bond.BondType = m.BondType;
    bond.NormalStiffness = f * m.Stiffness;
    // Type 0 derives the shear stiffness from Poisson's ratio, while other types take a fixed 0.8
    // of the normal stiffness. With a normal stiffness of 60 and a ratio of 0.5, type 0 gives 60 /
    // 1.5 = 40 and the others give 48. The second case reads bond.NormalStiffness, so the line
    // above must run first.
    bond.ShearStiffness = m.BondType == 0 ? f * m.Stiffness / (m.PoissonRatio + 1.0) : bond.NormalStiffness * 0.8;
    bond.BondCBB = m.BondCBB;
    bond.TensileStrength = m.TensileStrength;
    bond.InternalFrictionAngle = m.InternalFrictionAngle;
    bond.Cohesion = m.Cohesion;
    bond.VelocityReductionIndex = m.VelocityReductionIndex;
    bond.CustomValues = ValuesOf(m.CustomVariables);
}

// Unlike a bond, a bolt takes its material values unscaled, so applying the same material again
// gives the same result.
void ApplyMaterial(CPreBolt& bolt, const CPreBoltMaterial& m)
{
    bolt.CustomValues = ValuesOf(m.CustomVariables);
    bolt.BoltType = m.BoltType;
    bolt.Diameter = m.Diameter;
    bolt.YoungModulus = m.YoungModulus;
    bolt.PoissonRatio = m.PoissonRatio;
    bolt.YieldStrength = m.YieldStrength;
    bolt.TensileStrength = m.TensileStrength;
    bolt.UltimateElongation = m.UltimateElongation;
    bolt.Prestress = m.Prestress;
    bolt.VelocityReductionIndex = m.VelocityReductionIndex;
}

} // namespace PreTaskExport

namespace PreTaskRecords
{

// Covers the settings that form the task's settings record. The output quantities and CPLIT are
// not among them, because Write puts those into sections of their own.
TaskFile::CTaskSettings ToTask(const CPreDiskDDASolverSettings& settings)
{
    TaskFile::CTaskSettings r;
    r.CalculationDynamicGrade = settings.GetCalculationDynamicGrade();
    r.CalSpanContMode = settings.GetCalSpanContMode();
    r.ConvergenceValue = settings.GetConvergenceValue();
    r.ConvergenceMonitoringStep = settings.GetConvergenceMonitoringStep();
    r.TimeStep = settings.GetTimeStep();
    r.SaveIntervalTime = settings.GetSaveIntervalTime();
    r.UVI = settings.GetUVI();
    r.CAX1 = settings.GetCAX1(), r.CAY1 = settings.GetCAY1(), r.CAX2 = settings.GetCAX2(), r.CAY2 = settings.GetCAY2();
    r.SolverError = settings.GetSolverError();
    r.FileOutput = settings.GetFileOutput();
    r.SpecialSetting = settings.GetSpecialSetting();
    // Only the values go into the record, without their names, in the order in which the settings
    // iterate their variables.
    r.CustomVariableValues = PreTaskExport::ValuesOf(settings.GetCustomVariables());
    return r;
}

// The mirror of ToTask except for the custom variables: the record carries their values without
// names, so they are not passed back to the settings.
void FromTask(const TaskFile::CTaskSettings& r, CPreDiskDDASolverSettings& settings)
{
    settings.SetCalculationDynamicGrade(r.CalculationDynamicGrade);
    settings.SetCalSpanContMode(r.CalSpanContMode);
    settings.SetConvergenceValue(r.ConvergenceValue);
    settings.SetConvergenceMonitoringStep(r.ConvergenceMonitoringStep);
    settings.SetTimeStep(r.TimeStep);
    settings.SetSaveIntervalTime(r.SaveIntervalTime);
    settings.SetUVI(r.UVI);
    settings.SetCAX1(r.CAX1), settings.SetCAY1(r.CAY1), settings.SetCAX2(r.CAX2), settings.SetCAY2(r.CAY2);
    settings.SetSolverError(r.SolverError);
    settings.SetFileOutput(r.FileOutput);
    settings.SetSpecialSetting(r.SpecialSetting);
}

} // namespace PreTaskRecords

namespace
{

using namespace PreTaskExport;
using namespace PreTaskRecords;

// One object as its task record, through the scratch record of its kind.
template <class TObject> void WriteRecord(CStreamRecordWriter& out, CScratchRecords& scratch, const TObject& object)
{
    // The scratch record is shared by all objects of one kind and is not cleared here, so ToTask
    // has to set each field that differs between objects. The record must be written out before
    // the next conversion overwrites it.
    RecordOf<TObject>& record = ScratchFor<TObject>(scratch);
    ToTask(object, record);
    VisitFields(out, std::as_const(record));
}

// The overload for lists of pointers, which must not be null. It is more specialised than the one
// for lists of values below, so the compiler picks it for a vector of pointers. The count goes
// first, so an empty list is still written, as a zero.
template <class TObject>
void WriteRecords(CStreamRecordWriter& out, CScratchRecords& scratch, const std::vector<TObject*>& objects)
{
    out.Count(objects.size());
    for (const TObject* object : objects)
        WriteRecord(out, scratch, *object);
}

template <class TObject>
void WriteRecords(CStreamRecordWriter& out, CScratchRecords& scratch, const std::vector<TObject>& objects)
{
    out.Count(objects.size());
    for (const TObject& object : objects)
        WriteRecord(out, scratch, object);
}

// A material section of the nested block: the used materials in ascending id.
template <class TStore> void WriteUsedMaterials(CDataStream& nested, const TStore& store, const std::set<int>& ids)
{
    // The ascending order of the set is also the order of the positions that IndexOf gives, so the
    // material indexes written with the groups point into this section. Find's result is
    // dereferenced directly, which relies on Check having confirmed the materials.
    nested.WriteInt32(static_cast<int>(ids.size()));
    for (int id : ids)
        SaveMaterialRecord(nested, *store.Find(id));
}

} // namespace

// --- 6. the layout --------------------------------------------------------------------------------

void CPreTaskBuild::Write(const CPreDiskDDASolverSettings& settings, CDataStream& task) const
{
    // The task's sections in the file's order, from the stages' findings and the model.
    struct CSections
    {
        // The walker picks a section by passing its tag type, so the order in the file comes from
        // WalkTaskBody and not from the order of the overloads here. The writer is initialised
        // from task, so task must stay declared before it.
        const CPreTaskBuild& build;
        const CPreDiskDDASolverSettings& settings;
        CDataStream& task;
        CStreamRecordWriter out{task};
        CScratchRecords scratch{};

        void operator()(TaskFile::TaskSection::Quantities)
        {
            const std::set<std::string>& names = settings.GetOutputQuantitySet();
            // When HasBasicDataOutput does not accept the chosen names, an empty set is written
            // instead, so the section is present either way.
            task << (CPreModel::HasBasicDataOutput(names) ? names : std::set<std::string>{});
        }
        void operator()(TaskFile::TaskSection::Disks) { build.WriteDisks(out, scratch); }
        void operator()(TaskFile::TaskSection::FixedLines) { WriteRecords(out, scratch, build.m_fixedLines); }
        void operator()(TaskFile::TaskSection::MovableLines) { WriteRecords(out, scratch, build.m_movableLines); }
        void operator()(TaskFile::TaskSection::Bolts) { WriteRecords(out, scratch, build.m_bolts); }
        void operator()(TaskFile::TaskSection::OldBolts)
        {
            // Old bolts come straight from the bolt store, while the section before takes the
            // bolts collected in the build.
            WriteRecords(out, scratch, build.m_context.bolts->GetOldBolts());
        }
        void operator()(TaskFile::TaskSection::Cplit) { out.Double(settings.GetCPLIT()); }
        void operator()(TaskFile::TaskSection::TimeDependentLoads)
        {
            build.WriteTimeTables(out, EConditionKind::TimeDependentLoad);
        }
        void operator()(TaskFile::TaskSection::TimeDependentVelocities)
        {
            build.WriteTimeTables(out, EConditionKind::TimeDependentVelocity);
        }
        void operator()(TaskFile::TaskSection::Settings)
        {
            const TaskFile::CTaskSettings record = ToTask(settings);
            VisitFields(out, record);
        }
        void operator()(TaskFile::TaskSection::Custom)
        {
            // The block is assembled in a stream of its own and then put into the task as one
            // value.
            CDataStream nested;
            build.WriteNestedBlock(nested);
            task << nested;
        }
    };
    // The two version strings precede the body and are written here, outside the walker.
    task.WriteString(TaskFile::kSolverVersion);
    task.WriteString(TaskFile::kPreVersion);
    TaskFile::WalkTaskBody(CSections{*this, settings, task}, true);
}

// Each disk: its record (material group, selected, values), then its lists: its contacts of the
// three kinds, the bonds it is the first disk of (the other disk by task index) and its cracks.
void CPreTaskBuild::WriteDisks(CStreamRecordWriter& out, PreTaskRecords::CScratchRecords& scratch) const
{
    // Groups the cracks by disk in one pass, so that each disk needs a lookup and not a scan of
    // all cracks. The store's order is kept within a disk. A crack whose key matches no exported
    // disk is not written.
    std::unordered_map<int, std::vector<const CPreCrack*>> cracksOfDisk;
    for (const CPreCrack& crack : m_context.cracks->GetCracks())
        cracksOfDisk[crack.ElementKey].push_back(&crack);
    // The visitor for one disk's lists. Its index and disk pointer must be set together before
    // each walk, because the contact lists are found by index while the bonds and cracks are found
    // by disk id.
    struct CLists
    {
        const CPreTaskBuild& build;
        const std::unordered_map<int, std::vector<const CPreCrack*>>& cracksOfDisk;
        CStreamRecordWriter& out;
        CScratchRecords& scratch;
        const std::vector<const CPreCrack*> noCracks{};
        std::vector<const CPreBond*> bonds{}; // of one disk, reused
        std::size_t i = 0;
        const CPreDisk* disk = nullptr;

        void operator()(TaskFile::DiskList::DiskDiskContacts) { WriteRecords(out, scratch, build.m_lists[i].diskDisk); }
        void operator()(TaskFile::DiskList::FixedLineContacts)
        {
            WriteRecords(out, scratch, build.m_lists[i].fixedLine);
        }
        void operator()(TaskFile::DiskList::MovableLineContacts)
        {
            WriteRecords(out, scratch, build.m_lists[i].movableLine);
        }
        void operator()(TaskFile::DiskList::Bonds)
        {
            bonds.clear();
            // Keeping only the bonds that start at this disk writes each one once. A bond from
            // disk 7 to disk 3 appears under disk 7, with disk 3 as the other end, and is skipped
            // under disk 3.
            for (const CPreBond* bond : build.m_context.bonds->GetBondsOfDisk(disk->Id))
                if (bond->FirstDiskId == disk->Id)
                    bonds.push_back(bond);
            TaskFile::CTaskBond& record = ScratchFor<CPreBond>(scratch);
            out.Count(bonds.size());
            for (const CPreBond* b : bonds)
            {
                ToTask(*b, record);
                // Set after the conversion and before the write, so that the record holds the task
                // index of the second disk. The lookup throws when that disk is not among the
                // collected ones.
                record.OtherDisk = build.DiskIndex(b->SecondDiskId);
                VisitFields(out, std::as_const(record));
            }
        }
        void operator()(TaskFile::DiskList::MicroCracks)
        {
            const auto cracks = cracksOfDisk.find(disk->Id);
            // Both branches are const vectors that outlive the call, so neither is copied.
            WriteRecords(out, scratch, cracks == cracksOfDisk.end() ? noCracks : cracks->second);
        }
    };
    CLists lists{*this, cracksOfDisk, out, scratch};
    out.Count(m_disks.size());
    for (std::size_t i = 0; i < m_disks.size(); ++i)
    {
        lists.i = i, lists.disk = m_disks[i];
        // Only the current block is written, which is why materials and conditions must have been
        // applied to it before. The lists follow directly after their own disk's record, and
        // m_lists needs an entry for each disk, so CollectContacts has to run first.
        WriteRecord(out, scratch, lists.disk->Current);
        TaskFile::WalkDiskLists(lists);
    }
}

// The time-dependent loads or velocities (`kind`): per condition its disks' task indexes, its
// direction and its (time, value) pairs.
void CPreTaskBuild::WriteTimeTables(CStreamRecordWriter& out, EConditionKind kind) const
{
    // The matching conditions are gathered first because their number is written ahead of them.
    // They come out in ascending condition id, and an id that the store no longer resolves is
    // skipped and not counted.
    std::vector<std::pair<const CBoundaryConditionBase*, const std::set<int>*>> entries;
    for (const auto& [conditionId, members] : m_timedDisks)
        if (const CBoundaryConditionBase* c = m_context.boundaryConditions->Get(conditionId); c && c->GetKind() == kind)
            entries.emplace_back(c, &members);
    out.Count(entries.size());
    for (const auto& [c, members] : entries)
    {
        out.Count(members->size());
        for (int index : *members)
            out.Int(index);
        const std::vector<double> v = c->GetValues();
        out.Double(v[0]), out.Double(v[1]);
        const std::vector<double>& table = *TimeTableOf(c);
        // Whole division drops an unpaired last value: a table of 7 values gives 3 pairs, so six
        // values are written and the seventh is left out.
        const std::size_t pairs = table.size() / 2;
        out.Count(pairs);
        for (std::size_t k = 0; k < 2 * pairs; ++k)
            out.Double(table[k]);
    }
}

// The used materials of the four kinds, the listed conditions that act on disk values (kind 4 and
// above), and the groups: disk material groups and free groups, bond groups by disk pairs, and the
// line groups of both kinds, each with its material's index among the used ones.
void CPreTaskBuild::WriteNestedBlock(CDataStream& nested) const
{
    WriteUsedMaterials(nested, *m_context.diskMaterials, m_usedDisk.ids);
    WriteUsedMaterials(nested, *m_context.lineMaterials, m_usedLine.ids);
    WriteUsedMaterials(nested, *m_context.bondMaterials, m_usedBond.ids);
    WriteUsedMaterials(nested, *m_context.boltMaterials, m_usedBolt.ids);
    // Filtered into a list before writing, so that the count matches what follows. Negative ids
    // and unresolved conditions are left out, and the kind test depends on the order of the
    // enumerators.
    std::vector<const CBoundaryConditionBase*> listed;
    for (int id : m_listedConditions)
        if (const CBoundaryConditionBase* c = m_context.boundaryConditions->Get(id);
            c && id >= 0 && c->GetKind() >= EConditionKind::InitDisplacement)
            listed.push_back(c);
    nested.WriteInt32(static_cast<int>(listed.size()));
    for (const CBoundaryConditionBase* c : listed)
    {
        // The type id goes ahead of the data that the condition saves for itself.
        nested.WriteInt32(c->GetTypeId());
        c->Save(nested);
    }
    const CPreDiskStoreImpl& diskStore = *m_context.disks;
    // Members are written as task indexes and not as disk ids, after their count. Material groups
    // and free groups share this form, but only the former have a material index before it.
    const auto writeMembers = [&](const std::vector<CPreDisk*>& members) {
        nested.WriteInt32(static_cast<int>(members.size()));
        for (const CPreDisk* d : members)
            nested.WriteInt32(DiskIndex(d->Id));
    };
    const CPreGroupList materialGroups = diskStore.ListMaterialGroups();
    nested.WriteInt32(static_cast<int>(materialGroups.size()));
    for (const auto& [id, name] : materialGroups)
    {
        nested.WriteString(name);
        // The index is the material's position among the used ones: with used ids 2, 5 and 9, a
        // group of material 5 gets 1.
        nested.WriteInt32(m_usedDisk.IndexOf(diskStore.GetMaterialGroupMaterialId(id)));
        writeMembers(diskStore.GetDisksOfMaterialGroup(id));
    }
    const CPreGroupList freeGroups = diskStore.ListFreeGroups();
    nested.WriteInt32(static_cast<int>(freeGroups.size()));
    for (const auto& [id, name] : freeGroups)
    {
        nested.WriteString(name);
        writeMembers(diskStore.GetDisksOfFreeGroup(id));
    }
    const CPreBondStoreImpl& bondStore = *m_context.bonds;
    const CPreGroupList bondGroups = bondStore.ListGroups();
    nested.WriteInt32(static_cast<int>(bondGroups.size()));
    for (const auto& [id, name] : bondGroups)
    {
        nested.WriteString(name);
        nested.WriteInt32(m_usedBond.IndexOf(bondStore.GetGroupMaterialId(id)));
        const std::vector<CPreBond*> members = bondStore.GetBondsOfGroup(id);
        // The count is the number of indexes, not of bonds: three bonds give 6, followed by three
        // pairs with the first disk ahead of the second.
        nested.WriteInt32(static_cast<int>(2 * members.size()));
        for (const CPreBond* b : members)
            nested.WriteInt32(DiskIndex(b->FirstDiskId)), nested.WriteInt32(DiskIndex(b->SecondDiskId));
    }
    // Generic because the two line stores are different types. Each call passes the index map of
    // its own line kind, since fixed and movable lines are numbered separately, while both kinds
    // look up their material in the same used set.
    const auto writeLineGroups = [&](const auto& store, const std::unordered_map<int, int>& index) {
        const auto groups = store.ListGroups();
        nested.WriteInt32(static_cast<int>(groups.size()));
        for (const auto& [id, name] : groups)
        {
            nested.WriteString(name);
            nested.WriteInt32(m_usedLine.IndexOf(store.GetGroupMaterialEntry(id)));
            const auto members = store.GetGroupMembers(id);
            nested.WriteInt32(static_cast<int>(members.size()));
            for (const auto* l : members)
                nested.WriteInt32(index.at(l->Id));
        }
    };
    writeLineGroups(*m_context.fixedLines, m_fixedIndex);
    writeLineGroups(*m_context.movableLines, m_movableIndex);
}

// Runs the stages on a local build, so its pointers into the model end with the call. If Check
// fails, the function returns before anything is written to the task. Notices are appended to the
// caller's list, which may be null when they are not wanted.
bool CPreModel::BuildSolverTask(const CPreDiskDDASolverSettings& settings, CDataStream& task, std::string& error,
                                std::vector<std::string>* notices)
{
    CPreTaskBuild build(*m_context);
    if (!build.Check(error))
        return false;
    build.ApplyMaterials();
    build.ApplyConditions();
    build.CollectContacts();
    // Has to come before Write, which reads the disks' current values.
    if (settings.GetCalculationDynamicGrade() == 1)
        build.ClearInitialVelocities();
    build.Write(settings, task);
    if (notices != nullptr)
        notices->insert(notices->end(), build.Notices().begin(), build.Notices().end());
    return true;
}

// Builds the whole task in memory before touching the file, so a failed build writes no file. Each
// outcome then goes through one place: a failure reports a single error, and a success reports the
// notices.
bool CPreModel::ExportSolverTask(const CPreDiskDDASolverSettings& settings)
{
    std::string error;
    CDataStream task;
    std::vector<std::string> notices;
    bool built = false;
    try
    {
        built = BuildSolverTask(settings, task, error, &notices);
    }
    catch (const std::length_error&)
    {
        // A length_error means that a container was asked to grow past its maximum size. The
        // assignment to built has not happened then, so it stays false and the message takes the
        // ordinary error path. Other exceptions pass on to the caller.
        error = "计算任务过大，无法导出";
    }
    // The write is attempted only after a successful build, and its failure turns the result to
    // false so that the notices are not shown.
    if (built && !WriteFileAtomically(settings.GetTaskFilePath(), task.Data(), task.Size(), error))
        built = false;
    if (!built)
        ReportError(error.empty() ? "写入输出流失败" : error);
    else
        for (const std::string& notice : notices)
            ReportNotice(notice);
    return built;
}
