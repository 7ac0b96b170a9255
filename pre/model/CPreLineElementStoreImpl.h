// CPreLineElementStoreImpl: what the bolt, fixed-line, movable-line and joint stores share.
//
// The four stores hold straight segments (records that begin with CPreLineSegment) in named
// groups. This class holds their tables and does every operation that is the same for all four:
// adding, deleting, groups and their names, merging, moving, materials, the geometric
// selections, export collection and the project-file section. A store derives from it with its
// record type and adds only what is its own through the virtual hooks below.
//
// Invariants: an element's GroupId names a group whose member set holds the element's id; the two
// name maps are inverse to each other (a name belongs to at most one group); every group of a
// kind with materials has a material entry (-1 for none). Ids come from counters that only grow,
// so an element or group id is never handed out twice. Walks over a group go in ascending
// element id. Element handles (TElement pointers) stay valid until their element is deleted.
//
// Unknown ids are never an error: operations on them do nothing and answer -1, 0, false or an
// empty list. GUI thread only; no locks.
#pragma once

#include "CPreStoreBase.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CDataStream;
struct CPreModelContext;

template <class TElement> class CPreLineElementStoreImpl : public CPreStoreImplBase
{
public:
    // Tolerances of the selection tests, in metres.
    static constexpr double kPointTolerance = 0.1;
    static constexpr double kPolygonTolerance = 0.001;
    // The group that AddWithDefaultGroup falls back to.
    static constexpr const char* kDefaultGroupName = "默认分组";

    // Everything that makes up the store's content. A section load fills a fresh set of tables
    // and swaps it in only when the whole section read.
    struct Tables
    {
        std::map<int, std::unique_ptr<TElement>> elements;
        std::map<int, std::string> groupNames;
        std::map<std::string, int> groupIds;
        std::map<int, std::set<int>> groupMembers;
        // Empty for a kind whose groups carry no material.
        std::map<int, int> groupMaterials;
        int nextElementId = 0;
        int nextGroupId = 0;
    };

    CPreLineElementStoreImpl(CPreModelContext* context, bool groupsCarryMaterial);
    ~CPreLineElementStoreImpl() override;

    CPreModelContext* GetContext() const { return m_context; }
    bool GroupsCarryMaterial() const { return m_groupsCarryMaterial; }

    // --- elements ------------------------------------------------------------------------
    // Adds a segment to an existing group: the kind's defaults, the group's material, Selected 0,
    // the line equation. Answers the new id, or -1 for a group without a member set, a segment
    // whose end points coincide or are not finite, or an exhausted id counter. Sends nothing.
    int AddToGroup(double x1, double y1, double x2, double y2, int groupId);
    // As AddToGroup, but an unknown group id puts the element into the group "默认分组", found
    // by name or created.
    int AddWithDefaultGroup(double x1, double y1, double x2, double y2, int groupId);
    // Deletes the listed elements (duplicates and unknown ids ignored) as one bulk change: one
    // OnDataChanged per observer afterwards, also when nothing was deleted.
    void DeleteElements(const std::vector<int>& ids);
    int GetElementCount() const { return static_cast<int>(m_data.elements.size()); }
    TElement* FindElement(int id) const;
    // Every element in ascending id.
    std::vector<TElement*> GetAllElements() const;
    std::vector<TElement*> GetGroupMembers(int groupId) const;
    int GetGroupElementCount(int groupId) const;
    std::vector<int> GetSelectedIds(int groupId) const;

    // --- groups ---------------------------------------------------------------------------
    // The id of the group with that name, created (empty, material -1) when there is none; -1
    // when the group counter is exhausted. Sends nothing.
    int GetOrAddGroup(const std::string& name);
    int GetGroupId(const std::string& name) const;
    bool HasGroup(int groupId) const { return m_data.groupMembers.count(groupId) > 0; }
    std::vector<std::pair<int, std::string>> ListGroups() const;
    // False for an unknown group and for a name that another group holds (the name maps must
    // stay inverse); renaming a group to its own name succeeds and changes nothing.
    bool RenameGroup(int groupId, const std::string& newName);
    // Destroys the group's elements and removes its tables. Sends nothing. False when unknown.
    bool DeleteGroup(int groupId);
    // Moves every member of the source into the target and removes the source group. False
    // (nothing changes) when the ids are equal or either group is unknown. Kinds with their own
    // rules override it.
    virtual bool MergeGroups(int sourceGroupId, int targetGroupId);
    // Moves the listed elements into the target group and then lets the kind make the group
    // uniform (UnifyAfterMove). Unknown ids are skipped; an element already in the target stays.
    // False when the target is unknown or nothing moved.
    bool MoveElementsToGroup(const std::vector<int>& ids, int targetGroupId);
    // Sets the material of every member and the group's entry. False for an unknown group or a
    // kind without materials.
    bool SetGroupMaterial(int groupId, int materialId);
    // The group's material entry; -1 for none or an unknown group.
    int GetGroupMaterialEntry(int groupId) const;
    // The MaterialId of the group's first member (lowest id); -1 for an empty or unknown group.
    int GetFirstMemberMaterialId(int groupId) const;

    // --- selection: an unknown group selects nothing --------------------------------------
    void SelectAll(int groupId);
    void ClearSelection(int groupId);
    void InvertSelection(int groupId);
    // Sets the flag of the first member (ascending id) within kPointTolerance of (x, y): close to
    // its line and to the segment itself. Changes at most one element.
    void SelectByPoint(int groupId, double x, double y, bool value);
    // Members with an end point at most `radius` from the centre; nothing for a negative radius.
    void SelectByCircle(int groupId, double centreX, double centreY, double radius, bool value);
    // Members with an end point inside the polygon (IsPointInPolygon, kPolygonTolerance); the
    // edge list holds four values per edge, and fewer than four values select nothing.
    void SelectByPolygon(int groupId, const std::vector<double>& edges, bool value);
    // Members with an end point in the rectangle of the two corners (given in any order):
    // xmin <= x <= xmax and ymin <= y < ymax (the upper y bound is exclusive).
    void SelectByRectangle(int groupId, double xa, double ya, double xb, double yb, bool value);

    // --- files ----------------------------------------------------------------------------
    // Hands the path to the registry's import for this kind; an unknown extension does nothing.
    virtual void ImportFile(const std::filesystem::path& path) = 0;
    // Collects the members of the listed groups (list order, members ascending, unknown groups
    // skipped) and, when there is at least one, hands them to the registry's export.
    void ExportGroups(const std::filesystem::path& path, const std::vector<int>& groupIds);
    virtual std::vector<std::string> ListImportExtensions() const = 0;
    virtual std::vector<std::string> ListExportExtensions() const = 0;

    // --- project-file section -------------------------------------------------------------
    // INT32 n; n records in ascending id; MAP group names; MAP name to id; MAP members; (MAP
    // materials, for kinds with materials); INT32 next element id; INT32 next group id.
    void SaveSection(CDataStream& stream) const override;
    // Reads a section written by SaveSection and, only when all of it reads, replaces the
    // content. On failure the store and the stream position are unchanged and false is
    // returned. Sends no notification. See ReadTables for what is checked.
    bool LoadSection(CDataStream& stream) override;
    // Destroys every element and group and sets both counters to 0. Sends nothing.
    void Clear() override;
    // Exchanges the content (elements, groups, counters) with a store of another model; observers
    // and hold flags stay with their stores.
    void SwapContent(CPreLineElementStoreImpl& other);
    int GetNextElementId() const { return m_data.nextElementId; }
    int GetNextGroupId() const { return m_data.nextGroupId; }

protected:
    // One record's stored fields, in file order.
    virtual void SaveRecord(CDataStream& stream, const TElement& element) const = 0;
    // Reads one record's stored fields over the kind's defaults; false when a field is missing.
    virtual bool LoadRecord(CDataStream& stream, TElement& element) const = 0;
    // The fewest bytes one record can take, to bound a count by the bytes left.
    virtual std::size_t MinRecordBytes() const = 0;
    // Hands collected elements to the registry's export for this kind.
    virtual void ExportElements(const std::filesystem::path& path, const std::vector<TElement*>& elements) = 0;
    // Called just before an element is destroyed (fixed and movable lines drop their contacts).
    virtual void BeforeErase(TElement& element) { (void)element; }
    // Called after MoveElementsToGroup moved at least one element: `before` holds the target's
    // members before the move, `moved` the moved elements in list order.
    virtual void UnifyAfterMove(int targetGroupId, const std::vector<TElement*>& before,
                                const std::vector<TElement*>& moved) = 0;

    // The material rule of bolts and fixed lines after a move: the material of the target's first
    // member before the move, or when it had none (or the target was empty) the first moved
    // element's that has one, else -1; applied to the whole group.
    void UnifyMaterialAfterMove(int targetGroupId, const std::vector<TElement*>& before,
                                const std::vector<TElement*>& moved);
    // Moves one element into the target's member set (the target must exist).
    void MoveMember(TElement& element, int targetGroupId);
    // Removes a group's member set, names and material entry (not its elements).
    void EraseGroupTables(int groupId);

    // Reads a section into fresh tables. Fails on a missing or out-of-range count, a missing
    // field, a negative id, a record whose group has no name, or two groups with one name.
    // Records with a zero-length or non-finite segment are dropped; a later record with the same
    // id replaces an earlier one. The member sets are rebuilt from the records and the material
    // entries kept only for named groups, so the tables agree with the records whatever the file
    // says; each counter becomes at least one more than the largest id read.
    bool ReadTables(CDataStream& stream, Tables& tables) const;
    // Swaps read tables in, destroying the old elements (through BeforeErase).
    void CommitTables(Tables&& tables);

    Tables m_data;

private:
    TElement* NewElement(double x1, double y1, double x2, double y2, int groupId);
    void EraseElement(int id);

    CPreModelContext* m_context;
    bool m_groupsCarryMaterial;
};
