// CPreTaskBuild: the stages of a solver-task export over one model, in the order they run.
//
//  1. Check       every element's material, every bond's disks and every group's material exist,
//                 and every time table holds pairs; nothing in the model changes before it passes.
//  2. ApplyMaterials   the working values of disks, lines, bonds and bolts from their materials.
//  3. ApplyConditions  each free group's conditions to its disks (one step per condition kind).
//  4. CollectContacts  found and stored contacts, each pair once, under its lower task index.
//  5. ClearInitialVelocities   for a static run (dynamic grade 1).
//  6. Write       the task layout through the record field tables, then the nested block of
//                 materials, conditions and groups.
// Each stage may be run and checked alone after the stages before it. The build holds pointers
// into the model's stores (through the context) and must not outlive a change to them.
#pragma once

#include "PreTaskRecordMap.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CBoundaryConditionBase;
enum class EConditionKind : int;
class CDataStream;
class CPreDiskDDASolverSettings;
class CStreamRecordWriter;
struct CPreDisk;
struct CPreFixedLine;
struct CPreMovableLine;
struct CPreBolt;
struct CPreModelContext;

class CPreTaskBuild
{
public:
    // The materials an export uses, in ascending id; index = position.
    struct CUsedMaterials
    {
        std::set<int> ids;
        int IndexOf(int id) const;
    };

    // The contacts one disk carries in the task, with the partners already listed.
    struct CDiskLists : CPreTaskContactLists
    {
        std::unordered_set<int> diskPartners;
        std::unordered_set<int> fixedLines;
        std::unordered_set<int> movableLines;
    };

    explicit CPreTaskBuild(const CPreModelContext& context);

    bool Check(std::string& error);
    void ApplyMaterials();
    void ApplyConditions();
    void CollectContacts();
    void ClearInitialVelocities();
    void Write(const CPreDiskDDASolverSettings& settings, CDataStream& task) const;

    // What the stages found, for the stages after them and for tests; valid after Check (the
    // lists stay empty until CollectContacts).
    const std::vector<CPreDisk*>& Disks() const { return m_disks; }
    int DiskIndex(int diskId) const { return m_diskIndex.at(diskId); }
    const CDiskLists& ListsOf(std::size_t diskIndex) const { return m_lists[diskIndex]; }
    const std::set<int>& ListedConditions() const { return m_listedConditions; }
    // Remarks for the user that do not stop the export, in the order found (ApplyConditions): a
    // joint group with joints that mark no disk of a free group.
    const std::vector<std::string>& Notices() const { return m_notices; }
    const std::map<int, std::set<int>>& TimedDisks() const { return m_timedDisks; }

private:
    bool CheckGroupMaterials(std::string& error) const;
    bool CheckTimeTables(std::string& error) const;
    void ApplyCondition(int conditionId, const CBoundaryConditionBase& condition, const std::string& groupName,
                        const std::vector<CPreDisk*>& members);
    void MarkJointGroups(const std::vector<int>& jointGroupIds, const std::string& groupName,
                         const std::vector<CPreDisk*>& members);
    void ApplyDistributedLoad(const std::vector<double>& v, const std::vector<CPreDisk*>& members) const;
    void AddFoundContacts();
    void AddStoredContacts();
    void AddDiskDiskContact(int p, int q, const CPreDiskDiskContact& contact);
    void WriteDisks(CStreamRecordWriter& out, PreTaskRecords::CScratchRecords& scratch) const;
    void WriteTimeTables(CStreamRecordWriter& out, EConditionKind kind) const;
    void WriteNestedBlock(CDataStream& nested) const;

    const CPreModelContext& m_context;
    std::vector<CPreDisk*> m_disks;
    std::unordered_map<int, int> m_diskIndex;
    std::vector<CPreFixedLine*> m_fixedLines;
    std::vector<CPreMovableLine*> m_movableLines;
    std::unordered_map<int, int> m_fixedIndex;
    std::unordered_map<int, int> m_movableIndex;
    std::vector<CPreBolt*> m_bolts;
    CUsedMaterials m_usedDisk, m_usedLine, m_usedBond, m_usedBolt;

    std::vector<char> m_inD0; // disks whose contacts are found afresh
    std::set<int> m_listedConditions;
    std::map<int, std::set<int>> m_timedDisks; // condition id -> disk indexes
    std::vector<std::pair<std::vector<CPreDisk*>, std::vector<CPreFixedLine*>>> m_fixedRequests;
    std::vector<std::pair<std::vector<CPreDisk*>, std::vector<CPreMovableLine*>>> m_movableRequests;
    std::unordered_set<const CPreDisk*> m_jointMarked;
    std::vector<std::string> m_notices;
    std::vector<CDiskLists> m_lists;
};
