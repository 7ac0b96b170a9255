// CPreLineElementStoreImpl: the shared line-element operations, compiled once for each record kind.
#include "CPreLineElementStoreImpl.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreBolt.h"
#include "CPreFixedLine.h"
#include "CPreJoint.h"
#include "CPreMovableLine.h"
#include "IsPointInPolygon.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

// The context and the material flag are fixed here for the store's lifetime. The flag decides
// whether groups get entries in groupMaterials, whether new elements take a material from their
// group, and whether the section on file contains a materials map. A section therefore has to be
// read with the same flag it was written with.
template <class TElement>
CPreLineElementStoreImpl<TElement>::CPreLineElementStoreImpl(CPreModelContext* context, bool groupsCarryMaterial)
    : m_context(context), m_groupsCarryMaterial(groupsCarryMaterial)
{
}

template <class TElement> CPreLineElementStoreImpl<TElement>::~CPreLineElementStoreImpl() = default;

// --- elements -------------------------------------------------------------------------------

template <class TElement>
TElement* CPreLineElementStoreImpl<TElement>::NewElement(double x1, double y1, double x2, double y2, int groupId)
{
    // Callers must have checked the group, the segment and the id counter already; nothing is
    // validated from here on.
    auto element = std::make_unique<TElement>();
    element->GroupId = groupId;
    element->Selected = 0;
    element->X1 = x1;
    element->Y1 = y1;
    element->X2 = x2;
    element->Y2 = y2;
    // Needs the four coordinates set above. SelectByPoint relies on the normal, offset and length
    // being in step with the end points.
    element->UpdateLineEquation();
    // With the counter at 5 the element gets id 5 and the counter moves on to 6, so deleting
    // element 5 later does not free its number.
    element->Id = m_data.nextElementId++;
    element->MaterialId = m_groupsCarryMaterial ? GetGroupMaterialEntry(groupId) : -1;
    // Taken before ownership moves into the map. The object stays at the same heap address, so
    // this pointer remains good until the element is erased.
    TElement* raw = element.get();
    m_data.groupMembers[groupId].insert(raw->Id);
    m_data.elements[raw->Id] = std::move(element);
    return raw;
}

template <class TElement>
int CPreLineElementStoreImpl<TElement>::AddToGroup(double x1, double y1, double x2, double y2, int groupId)
{
    // Stopping at INT_MAX keeps the increment in NewElement from overflowing.
    if (!HasGroup(groupId) || !CPreLineSegment::IsValidSegment(x1, y1, x2, y2) || m_data.nextElementId == INT_MAX)
        return -1;
    return NewElement(x1, y1, x2, y2, groupId)->Id;
}

template <class TElement>
int CPreLineElementStoreImpl<TElement>::AddWithDefaultGroup(double x1, double y1, double x2, double y2, int groupId)
{
    // Check the segment first so that a refused element leaves no default group behind.
    if (!CPreLineSegment::IsValidSegment(x1, y1, x2, y2))
        return -1;
    if (!HasGroup(groupId))
        groupId = GetOrAddGroup(kDefaultGroupName);
    // If no default group could be created, groupId is -1 here, and AddToGroup refuses it through
    // its own group check.
    return AddToGroup(x1, y1, x2, y2, groupId);
}

// Takes the element out of its group first, then calls the kind's hook, then destroys it. The hook
// thus sees a complete element that its group no longer lists.
template <class TElement> void CPreLineElementStoreImpl<TElement>::EraseElement(int id)
{
    const auto it = m_data.elements.find(id);
    if (it == m_data.elements.end())
        return;
    TElement& element = *it->second;
    const auto members = m_data.groupMembers.find(element.GroupId);
    if (members != m_data.groupMembers.end())
        members->second.erase(id);
    BeforeErase(element);
    m_data.elements.erase(it);
}

template <class TElement> void CPreLineElementStoreImpl<TElement>::DeleteElements(const std::vector<int>& ids)
{
    // The set removes duplicates and makes the deletion run in ascending id, whatever order the
    // caller used.
    const std::set<int> unique(ids.begin(), ids.end());
    // Must stay in scope until the loop ends, so that observers hear of the deletion once, after
    // the last element is gone.
    CPreBulkChange change{this};
    for (int id : unique)
        EraseElement(id);
}

template <class TElement> TElement* CPreLineElementStoreImpl<TElement>::FindElement(int id) const
{
    const auto it = m_data.elements.find(id);
    return it == m_data.elements.end() ? nullptr : it->second.get();
}

template <class TElement> std::vector<TElement*> CPreLineElementStoreImpl<TElement>::GetAllElements() const
{
    std::vector<TElement*> all;
    all.reserve(m_data.elements.size());
    for (const auto& entry : m_data.elements)
        all.push_back(entry.second.get());
    return all;
}

// Returns a separate list of pointers, not a view of the member set. MergeGroups depends on this,
// because it edits the set while walking the result.
template <class TElement> std::vector<TElement*> CPreLineElementStoreImpl<TElement>::GetGroupMembers(int groupId) const
{
    std::vector<TElement*> members;
    const auto it = m_data.groupMembers.find(groupId);
    if (it == m_data.groupMembers.end())
        return members;
    members.reserve(it->second.size());
    for (int id : it->second)
        if (TElement* element = FindElement(id))
            members.push_back(element);
    return members;
}

template <class TElement> int CPreLineElementStoreImpl<TElement>::GetGroupElementCount(int groupId) const
{
    const auto it = m_data.groupMembers.find(groupId);
    return it == m_data.groupMembers.end() ? 0 : static_cast<int>(it->second.size());
}

// Any non-zero flag counts as selected. The ids come out ascending because the members do.
template <class TElement> std::vector<int> CPreLineElementStoreImpl<TElement>::GetSelectedIds(int groupId) const
{
    std::vector<int> ids;
    for (const TElement* element : GetGroupMembers(groupId))
        if (element->Selected != 0)
            ids.push_back(element->Id);
    return ids;
}

// --- groups ---------------------------------------------------------------------------------

template <class TElement> int CPreLineElementStoreImpl<TElement>::GetOrAddGroup(const std::string& name)
{
    const auto known = m_data.groupIds.find(name);
    if (known != m_data.groupIds.end())
        return known->second;
    if (m_data.nextGroupId == INT_MAX)
        return -1;
    const int id = m_data.nextGroupId++;
    m_data.groupNames[id] = name;
    m_data.groupIds[name] = id;
    // Indexing creates the empty member set. HasGroup looks only at this table, so without the
    // entry a new group would count as unknown.
    m_data.groupMembers[id];
    if (m_groupsCarryMaterial)
        m_data.groupMaterials[id] = -1;
    return id;
}

template <class TElement> int CPreLineElementStoreImpl<TElement>::GetGroupId(const std::string& name) const
{
    const auto it = m_data.groupIds.find(name);
    return it == m_data.groupIds.end() ? -1 : it->second;
}

template <class TElement>
std::vector<std::pair<int, std::string>> CPreLineElementStoreImpl<TElement>::ListGroups() const
{
    // Copies the id-to-name map, whose key order gives the ascending group ids.
    return {m_data.groupNames.begin(), m_data.groupNames.end()};
}

template <class TElement> bool CPreLineElementStoreImpl<TElement>::RenameGroup(int groupId, const std::string& newName)
{
    const auto named = m_data.groupNames.find(groupId);
    if (named == m_data.groupNames.end())
        return false;
    const auto holder = m_data.groupIds.find(newName);
    // The name is taken. If group 2 holds "A", renaming group 2 to "A" answers true, while
    // renaming group 3 to "A" answers false; neither changes a table.
    if (holder != m_data.groupIds.end())
        return holder->second == groupId;
    // The old name is the key to remove, so this has to happen before the next line overwrites it.
    m_data.groupIds.erase(named->second);
    named->second = newName;
    m_data.groupIds[newName] = groupId;
    return true;
}

template <class TElement> void CPreLineElementStoreImpl<TElement>::EraseGroupTables(int groupId)
{
    const auto named = m_data.groupNames.find(groupId);
    if (named != m_data.groupNames.end())
    {
        // The name is needed as the key into groupIds, so that entry goes before the groupNames
        // entry that supplies it.
        m_data.groupIds.erase(named->second);
        m_data.groupNames.erase(named);
    }
    m_data.groupMembers.erase(groupId);
    m_data.groupMaterials.erase(groupId);
}

template <class TElement> bool CPreLineElementStoreImpl<TElement>::DeleteGroup(int groupId)
{
    const auto members = m_data.groupMembers.find(groupId);
    if (members == m_data.groupMembers.end())
        return false;
    // Copy the ids: erasing an element edits the member set being walked.
    const std::vector<int> ids(members->second.begin(), members->second.end());
    for (int id : ids)
        EraseElement(id);
    // Runs after the elements are gone, since EraseElement still looks up the group's member set.
    EraseGroupTables(groupId);
    return true;
}

// Keeps the element's GroupId and the member sets in step. The old GroupId locates the set to
// leave, so it is overwritten only after the removal.
template <class TElement> void CPreLineElementStoreImpl<TElement>::MoveMember(TElement& element, int targetGroupId)
{
    const auto from = m_data.groupMembers.find(element.GroupId);
    if (from != m_data.groupMembers.end())
        from->second.erase(element.Id);
    element.GroupId = targetGroupId;
    // Indexing would create a member set for an unknown id, and HasGroup would then accept it as a
    // group. Callers therefore check the target first.
    m_data.groupMembers[targetGroupId].insert(element.Id);
}

template <class TElement> bool CPreLineElementStoreImpl<TElement>::MergeGroups(int sourceGroupId, int targetGroupId)
{
    if (sourceGroupId == targetGroupId || !HasGroup(sourceGroupId) || !HasGroup(targetGroupId))
        return false;
    // Only membership changes in this version: the moved elements keep their ids, their selection
    // and their MaterialId.
    for (TElement* element : GetGroupMembers(sourceGroupId))
        MoveMember(*element, targetGroupId);
    EraseGroupTables(sourceGroupId);
    return true;
}

template <class TElement>
bool CPreLineElementStoreImpl<TElement>::MoveElementsToGroup(const std::vector<int>& ids, int targetGroupId)
{
    if (!HasGroup(targetGroupId))
        return false;
    // Must be captured before the first move; afterwards old and new members can't be told apart
    // in the target's set.
    const std::vector<TElement*> before = GetGroupMembers(targetGroupId);
    std::vector<TElement*> moved;
    for (int id : ids)
    {
        TElement* element = FindElement(id);
        // This also handles an id listed twice: after its first move the element is already in the
        // target, so it enters `moved` only once.
        if (!element || element->GroupId == targetGroupId)
            continue;
        MoveMember(*element, targetGroupId);
        moved.push_back(element);
    }
    if (moved.empty())
        return false;
    UnifyAfterMove(targetGroupId, before, moved);
    return true;
}

template <class TElement>
void CPreLineElementStoreImpl<TElement>::UnifyMaterialAfterMove(int targetGroupId, const std::vector<TElement*>& before,
                                                                const std::vector<TElement*>& moved)
{
    // Only the first earlier member is consulted. If it has material 3, the result is 3. If it has
    // -1 and the moved elements have -1, 7 and 9, the loop stops with 7.
    int material = before.empty() ? -1 : before.front()->MaterialId;
    for (const TElement* element : moved)
    {
        if (material != -1)
            break;
        material = element->MaterialId;
    }
    // Overwrites the material of old and moved members alike and updates the group's entry. For a
    // kind without materials it does nothing.
    SetGroupMaterial(targetGroupId, material);
}

template <class TElement> bool CPreLineElementStoreImpl<TElement>::SetGroupMaterial(int groupId, int materialId)
{
    if (!m_groupsCarryMaterial || !HasGroup(groupId))
        return false;
    for (TElement* element : GetGroupMembers(groupId))
        element->MaterialId = materialId;
    // The entry is what NewElement reads, so elements added later take the same material as the
    // present members.
    m_data.groupMaterials[groupId] = materialId;
    return true;
}

template <class TElement> int CPreLineElementStoreImpl<TElement>::GetGroupMaterialEntry(int groupId) const
{
    const auto it = m_data.groupMaterials.find(groupId);
    return it == m_data.groupMaterials.end() ? -1 : it->second;
}

// Reads the element itself and not the group's entry. The set is ordered, so its first id is the
// lowest.
template <class TElement> int CPreLineElementStoreImpl<TElement>::GetFirstMemberMaterialId(int groupId) const
{
    const auto members = m_data.groupMembers.find(groupId);
    if (members == m_data.groupMembers.end() || members->second.empty())
        return -1;
    const TElement* first = FindElement(*members->second.begin());
    return first ? first->MaterialId : -1;
}

// --- selection ------------------------------------------------------------------------------

template <class TElement> void CPreLineElementStoreImpl<TElement>::SelectAll(int groupId)
{
    for (TElement* element : GetGroupMembers(groupId))
        element->Selected = 1;
}

template <class TElement> void CPreLineElementStoreImpl<TElement>::ClearSelection(int groupId)
{
    for (TElement* element : GetGroupMembers(groupId))
        element->Selected = 0;
}

template <class TElement> void CPreLineElementStoreImpl<TElement>::InvertSelection(int groupId)
{
    for (TElement* element : GetGroupMembers(groupId))
        element->Selected = element->Selected != 0 ? 0 : 1;
}

template <class TElement>
void CPreLineElementStoreImpl<TElement>::SelectByPoint(int groupId, double x, double y, bool value)
{
    for (TElement* e : GetGroupMembers(groupId))
    {
        // First test: the distance to the infinite line through the segment. It rejects most
        // members cheaply, but still passes points far beyond either end.
        if (std::abs(e->NormalX * x + e->NormalY * y + e->Offset) > kPointTolerance)
            continue;
        // Position of the point's projection along the segment, 0 at the first end, 1 at the second.
        const double dx = e->X2 - e->X1;
        const double dy = e->Y2 - e->Y1;
        // For a segment from (0,0) to (10,0), the point (10.05,0) gives t = 100.5 / 100 = 1.005
        // and lies 0.05 past the end, which is a hit. The point (12,0) gives t = 1.2 and a
        // distance of 2, a miss. Length is not zero, because both adding and loading refuse
        // segments whose ends coincide.
        const double t = (dx * (x - e->X1) + dy * (y - e->Y1)) / (e->Length * e->Length);
        // Stays 0 when the projection falls between the ends, since the line test above has
        // already settled that case.
        double distance = 0.0;
        if (t < 0.0)
            distance = std::hypot(x - e->X1, y - e->Y1);
        else if (t > 1.0)
            distance = std::hypot(x - e->X2, y - e->Y2);
        if (distance > kPointTolerance)
            continue;
        e->Selected = value ? 1 : 0;
        // Stops at the first hit even if its flag already had the wanted value, so a second
        // segment lying on top is not reached by clicking again.
        return;
    }
}

template <class TElement>
void CPreLineElementStoreImpl<TElement>::SelectByCircle(int groupId, double centreX, double centreY, double radius,
                                                        bool value)
{
    // Written as a negation so that a NaN radius is refused along with negative ones.
    if (!(radius >= 0.0))
        return;
    const int flag = value ? 1 : 0;
    const double radiusSquared = radius * radius;
    // Tests end points only. With radius 1 around (0,0), a segment from (-5,0) to (5,0) crosses
    // the circle but is not chosen.
    const auto within = [&](double x, double y) {
        return (x - centreX) * (x - centreX) + (y - centreY) * (y - centreY) <= radiusSquared;
    };
    for (TElement* e : GetGroupMembers(groupId))
        if (e->Selected != flag && (within(e->X1, e->Y1) || within(e->X2, e->Y2)))
            e->Selected = flag;
}

template <class TElement>
void CPreLineElementStoreImpl<TElement>::SelectByPolygon(int groupId, const std::vector<double>& edges, bool value)
{
    if (edges.size() < 4)
        return;
    const int flag = value ? 1 : 0;
    // Comparing the flag first skips the polygon test for members that already have the wanted
    // value.
    for (TElement* e : GetGroupMembers(groupId))
        if (e->Selected != flag && (IsPointInPolygon(e->X1, e->Y1, edges, kPolygonTolerance) ||
                                    IsPointInPolygon(e->X2, e->Y2, edges, kPolygonTolerance)))
            e->Selected = flag;
}

template <class TElement>
void CPreLineElementStoreImpl<TElement>::SelectByRectangle(int groupId, double xa, double ya, double xb, double yb,
                                                           bool value)
{
    const double xmin = std::min(xa, xb);
    const double xmax = std::max(xa, xb);
    const double ymin = std::min(ya, yb);
    const double ymax = std::max(ya, yb);
    // For corners (4,3) and (0,0), the point (4,0) is inside and (2,3) is not. Two corners with
    // equal y enclose nothing.
    const auto inside = [&](double x, double y) { return xmin <= x && x <= xmax && ymin <= y && y < ymax; };
    const int flag = value ? 1 : 0;
    for (TElement* e : GetGroupMembers(groupId))
        if (e->Selected != flag && (inside(e->X1, e->Y1) || inside(e->X2, e->Y2)))
            e->Selected = flag;
}

// --- files ----------------------------------------------------------------------------------

template <class TElement>
void CPreLineElementStoreImpl<TElement>::ExportGroups(const std::filesystem::path& path,
                                                      const std::vector<int>& groupIds)
{
    std::vector<TElement*> elements;
    for (int groupId : groupIds)
    {
        // A group listed twice contributes its members twice; the list is not made unique here.
        const std::vector<TElement*> members = GetGroupMembers(groupId);
        elements.insert(elements.end(), members.begin(), members.end());
    }
    if (!elements.empty())
        ExportElements(path, elements);
}

// --- project-file section -------------------------------------------------------------------

template <class TElement> void CPreLineElementStoreImpl<TElement>::SaveSection(CDataStream& stream) const
{
    stream.WriteInt32(static_cast<int>(m_data.elements.size()));
    for (const auto& entry : m_data.elements)
        SaveRecord(stream, *entry.second);
    // The order of these writes is the file format and has to match the reads in ReadTables. The
    // name-to-id and member maps are written too, although loading rebuilds both.
    stream << m_data.groupNames << m_data.groupIds << m_data.groupMembers;
    if (m_groupsCarryMaterial)
        stream << m_data.groupMaterials;
    stream.WriteInt32(m_data.nextElementId);
    stream.WriteInt32(m_data.nextGroupId);
}

namespace
{
// One more than `largest`, saturating, and at least `fromFile`.
int NextIdAfter(int largest, int fromFile)
{
    // A largest id of 7 with a stored counter of 3 gives 8; with a stored counter of 20 it gives
    // 20. An empty table passes -1, and with a negative stored counter the result is 0. At INT_MAX
    // it stays there, and adding is then refused.
    const int after = largest == INT_MAX ? INT_MAX : largest + 1;
    return std::max({after, fromFile, 0});
}
} // namespace

template <class TElement> bool CPreLineElementStoreImpl<TElement>::ReadTables(CDataStream& stream, Tables& tables) const
{
    CStreamCursor in(stream);
    // The minimum record size lets the cursor reject a count that the remaining bytes could not
    // hold, before any record is allocated.
    const int count = in.Count(MinRecordBytes());
    if (in.Failed())
        return false;
    for (int i = 0; i < count; ++i)
    {
        auto element = std::make_unique<TElement>();
        if (!LoadRecord(stream, *element) || element->Id < 0 || element->GroupId < 0)
            return false;
        // The record has been read in full by now, so dropping it leaves the stream at the start
        // of the next one.
        if (!CPreLineSegment::IsValidSegment(element->X1, element->Y1, element->X2, element->Y2))
            continue;
        // Selection does not survive a load; derived line values are computed afresh from the end
        // points.
        element->Selected = 0;
        element->UpdateLineEquation();
        const int id = element->Id;
        tables.elements[id] = std::move(element);
    }

    std::map<int, std::string> names;
    // This map and membersInFile are read only to move the stream past them; their content is not
    // used afterwards.
    std::map<std::string, int> idsOfNames;
    std::map<int, std::set<int>> membersInFile;
    std::map<int, int> materials;
    if (!stream.Read(names) || !stream.Read(idsOfNames) || !stream.Read(membersInFile))
        return false;
    if (m_groupsCarryMaterial && !stream.Read(materials))
        return false;
    int nextElementId = 0;
    int nextGroupId = 0;
    if (!stream.ReadInt32(nextElementId) || !stream.ReadInt32(nextGroupId))
        return false;

    // The id-to-name map is the list of groups; the other tables are rebuilt from it and from
    // the records, so no table can point at something that is not there.
    for (const auto& [groupId, name] : names)
    {
        // A failed emplace means two groups share a name, which would break the one-to-one match
        // between the name maps.
        if (groupId < 0 || !tables.groupIds.emplace(name, groupId).second)
            return false;
        // Gives every named group a member set, including groups without elements, so that they
        // count as existing.
        tables.groupMembers[groupId];
        if (m_groupsCarryMaterial)
        {
            // Walking the names drops material entries of unnamed groups and gives -1 to a named
            // group that has none.
            const auto material = materials.find(groupId);
            tables.groupMaterials[groupId] = material == materials.end() ? -1 : material->second;
        }
    }
    // Moved only now, because the loop above still reads from `names`.
    tables.groupNames = std::move(names);
    for (const auto& [id, element] : tables.elements)
    {
        const auto members = tables.groupMembers.find(element->GroupId);
        if (members == tables.groupMembers.end())
            return false;
        members->second.insert(id);
    }

    // The map is ordered, so its last key is the largest id in use. The counter ends up above it
    // even when the file stored a smaller one.
    tables.nextElementId = NextIdAfter(tables.elements.empty() ? -1 : tables.elements.rbegin()->first, nextElementId);
    tables.nextGroupId = NextIdAfter(tables.groupNames.empty() ? -1 : tables.groupNames.rbegin()->first, nextGroupId);
    return true;
}

// The old elements are still alive while the hook runs on them, but the store already shows the
// new content. They are destroyed when the caller's Tables object goes out of scope.
template <class TElement> void CPreLineElementStoreImpl<TElement>::CommitTables(Tables&& tables)
{
    std::swap(m_data, tables);
    // `tables` now holds the old content; let the kind drop what refers to the old elements.
    for (auto& entry : tables.elements)
        BeforeErase(*entry.second);
}

template <class TElement> bool CPreLineElementStoreImpl<TElement>::LoadSection(CDataStream& stream)
{
    // Remembered so that a failed read can rewind. Everything is read into a local Tables object,
    // so the present content is untouched until the commit.
    const std::uint64_t start = stream.Position();
    Tables tables;
    if (!ReadTables(stream, tables))
    {
        stream.SetPosition(start);
        return false;
    }
    CommitTables(std::move(tables));
    return true;
}

// Commits an empty set of tables, so the old elements still pass through BeforeErase. Both
// counters restart at 0, and ids from before the call can appear again.
template <class TElement> void CPreLineElementStoreImpl<TElement>::Clear() { CommitTables(Tables{}); }

// No element is destroyed, so BeforeErase is not called. Element pointers stay valid, but their
// elements now belong to the other store.
template <class TElement> void CPreLineElementStoreImpl<TElement>::SwapContent(CPreLineElementStoreImpl& other)
{
    std::swap(m_data, other.m_data);
}

// The member definitions live in this source file, so each record type used with the template has
// to be instantiated here. A new kind needs its own line, or its store will not link.
template class CPreLineElementStoreImpl<CPreBolt>;
template class CPreLineElementStoreImpl<CPreFixedLine>;
template class CPreLineElementStoreImpl<CPreJoint>;
template class CPreLineElementStoreImpl<CPreMovableLine>;
