// CPreBoundaryConditionStore and its implementation: conditions by id, the reserved pair, the section.
#include "CPreBoundaryConditionStore.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreBoundaryConditionStoreImpl.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace
{
// Owns boundary conditions in a map ordered by id, hands out ids from a growing counter, and
// writes and reads them as one section of a stream. Two negative ids are reserved for contact
// choices, which the constructor and loading put in place and Remove refuses to delete. Loading
// builds a second store first and swaps it in at the end, so a bad section leaves the present
// content alone. The public class at the end only forwards to the implementation.
constexpr int kClearContactsId = CPreBoundaryConditionStore::kClearContactsId;
constexpr int kSaveContactsId = CPreBoundaryConditionStore::kSaveContactsId;

bool IsReserved(int id) { return id == kClearContactsId || id == kSaveContactsId; }

std::unique_ptr<CBoundaryConditionBase> MakeContactChoice(bool clear)
{
    auto condition = std::make_unique<CBCInitDiskDiskContact>();
    condition->SetClearFlag(clear);
    return condition;
}

// The smallest section entry: INT32 id, INT32 type id and an empty name STRING.
constexpr std::size_t kMinEntryBytes = 5 + 5 + 6;
} // namespace

CPreBoundaryConditionStoreImpl::CPreBoundaryConditionStoreImpl() { EnsureReservedConditions(); }

// Each id is tested on its own, so a condition loaded or edited under a reserved id is kept and
// only a missing one is made.
void CPreBoundaryConditionStoreImpl::EnsureReservedConditions()
{
    if (!m_conditions.count(kClearContactsId))
        m_conditions[kClearContactsId] = MakeContactChoice(true);
    if (!m_conditions.count(kSaveContactsId))
        m_conditions[kSaveContactsId] = MakeContactChoice(false);
}

int CPreBoundaryConditionStoreImpl::Add(std::unique_ptr<CBoundaryConditionBase> condition)
{
    // Stopping at INT_MAX keeps the increment below from overflowing. A refused condition uses up
    // no id.
    if (!condition || m_nextId == INT_MAX)
        return CPreBoundaryConditionStore::kNoCondition;
    const int id = m_nextId++;
    m_conditions[id] = std::move(condition);
    return id;
}

CBoundaryConditionBase* CPreBoundaryConditionStoreImpl::Get(int id) const
{
    const auto it = m_conditions.find(id);
    return it == m_conditions.end() ? nullptr : it->second.get();
}

bool CPreBoundaryConditionStoreImpl::Remove(int id)
{
    // The reserved pair carries every disk group's contact choice; removing one would leave the
    // groups that refer to it pointing at nothing.
    if (IsReserved(id))
        return false;
    // The counter is not lowered, so the id of a removed condition is not handed out again by Add.
    return m_conditions.erase(id) > 0;
}

std::vector<CBoundaryConditionBase*> CPreBoundaryConditionStoreImpl::GetAll() const
{
    std::vector<CBoundaryConditionBase*> all;
    all.reserve(m_conditions.size());
    for (const auto& entry : m_conditions)
        all.push_back(entry.second.get());
    return all;
}

std::vector<int> CPreBoundaryConditionStoreImpl::GetAllIds() const
{
    std::vector<int> ids;
    ids.reserve(m_conditions.size());
    for (const auto& entry : m_conditions)
        ids.push_back(entry.first);
    return ids;
}

void CPreBoundaryConditionStoreImpl::Clear()
{
    // The reserved pair goes too; EnsureReservedConditions has to run before groups can refer to
    // it again.
    m_conditions.clear();
    m_nextId = 0;
}

void CPreBoundaryConditionStoreImpl::SwapContent(CPreBoundaryConditionStoreImpl& o)
{
    m_conditions.swap(o.m_conditions);
    std::swap(m_nextId, o.m_nextId);
}

void CPreBoundaryConditionStoreImpl::Insert(int id, std::unique_ptr<CBoundaryConditionBase> condition)
{
    if (!condition)
        return;
    m_conditions[id] = std::move(condition);
    // With the next id at 3, inserting id 7 moves it to 8, while id 1 or a reserved id leaves it
    // at 3. After INT_MAX the counter stays there, and Add then refuses.
    if (id >= m_nextId)
        m_nextId = id == INT_MAX ? INT_MAX : id + 1;
}

void CPreBoundaryConditionStoreImpl::SaveSection(CDataStream& stream) const
{
    stream.WriteInt32(static_cast<int>(m_conditions.size()));
    for (const auto& [id, condition] : m_conditions)
    {
        stream.WriteInt32(id);
        // Written ahead of the record because loading needs the type to create the object that
        // reads the rest.
        stream.WriteInt32(condition->GetTypeId());
        condition->Save(stream);
    }
}

bool CPreBoundaryConditionStoreImpl::LoadSection(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    // Puts the stream back to where the section began, so the caller finds it as it was before the
    // attempt.
    const auto fail = [&stream, start] {
        stream.SetPosition(start);
        return false;
    };

    CStreamCursor in(stream);
    // An entry takes at least 5 + 5 + 6 = 16 bytes, so a count of 10 needs 160 bytes to be left in
    // the stream.
    const int count = in.Count(kMinEntryBytes);
    if (in.Failed())
        return fail();

    CPreBoundaryConditionStoreImpl staged;
    // The constructor has already made the reserved pair; emptying the store lets the section
    // supply its own, and missing ones are added after the loop.
    staged.Clear();
    for (int i = 0; i < count; ++i)
    {
        const int id = in.Int32("id");
        const int typeId = in.Int32("kind");
        if (in.Failed())
            return fail();
        std::unique_ptr<CBoundaryConditionBase> condition = CreateBoundaryCondition(typeId);
        // An unknown kind has no record length to skip by; a reserved id must hold a contact choice.
        if (!condition || (IsReserved(id) && typeId != CBCInitDiskDiskContact::kTypeId))
            return fail();
        if (!condition->Load(stream))
            return fail();
        // If an id occurs twice in the section, the later condition replaces the earlier one.
        staged.Insert(id, std::move(condition));
    }
    staged.EnsureReservedConditions();

    // The old conditions now belong to the staged store and are destroyed on return, so pointers
    // obtained earlier from Get or GetAll must not be used after a successful load.
    m_conditions.swap(staged.m_conditions);
    // The old counter plays no part: if it stood at 12 and the largest id read is 4, the next id
    // is 5.
    m_nextId = std::max(staged.m_nextId, 0);
    return true;
}

CPreBoundaryConditionStore::CPreBoundaryConditionStore() : CPreStore(std::make_unique<CPreBoundaryConditionStoreImpl>())
{
}

// The header only forward-declares the implementation class; here its type is complete, as
// destroying it requires.
CPreBoundaryConditionStore::~CPreBoundaryConditionStore() = default;

void CPreBoundaryConditionStore::EnsureReservedConditions() { ImplRef().EnsureReservedConditions(); }

int CPreBoundaryConditionStore::Add(std::unique_ptr<CBoundaryConditionBase> condition)
{
    return ImplRef().Add(std::move(condition));
}

CBoundaryConditionBase* CPreBoundaryConditionStore::Get(int id) const { return ImplRef().Get(id); }

bool CPreBoundaryConditionStore::Remove(int id) { return ImplRef().Remove(id); }

std::vector<CBoundaryConditionBase*> CPreBoundaryConditionStore::GetAll() const { return ImplRef().GetAll(); }

std::vector<int> CPreBoundaryConditionStore::GetAllIds() const { return ImplRef().GetAllIds(); }

void CPreBoundaryConditionStore::Clear() { ImplRef().Clear(); }

int CPreBoundaryConditionStore::GetNextId() const { return ImplRef().GetNextId(); }
