// CPreContactStore: ownership and indexes of the initial contacts, and their project section.
#include "CPreContactStore.h"

#include "CDataStream.h"
#include "CStreamCursor.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStoreImpl.h"
#include "PreTaskRecordMap.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace
{
// The two INT32 ids every record starts with: the fewest bytes a record can take.
constexpr std::size_t kMinRecordBytes = 2 * 5;

// Adds the contact at the end of the element's list; operator[] creates that list on first use.
// Nothing here looks for duplicates, so the Add methods must reject a repeated pair before they
// call this.
template <class TContact, class TElement>
void List(std::unordered_map<const TElement*, std::vector<TContact*>>& index, const TElement* element,
          TContact* contact)
{
    index[element].push_back(contact);
}

// Takes the contact off the element's list, and drops the list when it becomes empty.
template <class TContact, class TElement>
void Unlist(std::unordered_map<const TElement*, std::vector<TContact*>>& index, const TElement* element,
            const TContact* contact)
{
    // An element without a list is accepted and nothing happens, so callers need not check first.
    const auto it = index.find(element);
    if (it == index.end())
        return;
    std::vector<TContact*>& list = it->second;
    // std::remove closes the gap and keeps the remaining contacts in the order they were added;
    // the cost grows with the length of this one list.
    list.erase(std::remove(list.begin(), list.end(), contact), list.end());
    // Dropping the entry keeps the rule that an element has an entry only while it has contacts.
    // The reference `list` dies with the entry, so nothing may use it after this.
    if (list.empty())
        index.erase(it);
}

// Removes every contact listed under the element: takes the list out of the index, takes each
// contact off the list of its other end (otherEnd(contact) names it) and destroys it.
template <class TContact, class TElement, class TOtherIndex, class TOtherEnd, class TSet>
void DetachAll(std::unordered_map<const TElement*, std::vector<TContact*>>& index, const TElement* element,
               TOtherIndex& otherIndex, TOtherEnd otherEnd, TSet& owned)
{
    const auto it = index.find(element);
    if (it == index.end())
        return;
    // The list is moved out and its entry erased before the loop. For disk-disk contacts `index`
    // and `otherIndex` are the same map, so Unlist changes that map while the loop runs; the loop
    // must walk a list that no longer belongs to it.
    const std::vector<TContact*> contacts = std::move(it->second);
    index.erase(it);
    for (TContact* contact : contacts)
    {
        // Unlisting comes before destroying, because otherEnd reads the contact's links. Example:
        // disk A touches B and C. Removing A takes A-B off B's list and destroys it, then does the
        // same for A-C with C's list; a contact B-C stays listed under both.
        Unlist(otherIndex, otherEnd(contact), contact);
        owned.erase(contact);
    }
}

// Answers a copy of the list, not a view, so adding or removing contacts does not disturb a caller
// that walks it. The contacts themselves are not copied: a pointer in the result dangles once its
// contact is removed.
template <class TContact, class TElement>
std::vector<const TContact*> ListOf(const std::unordered_map<const TElement*, std::vector<TContact*>>& index,
                                    const TElement* element)
{
    const auto it = index.find(element);
    // A null element also ends here, since the Add methods refuse null links and so nothing is
    // ever listed under null.
    if (it == index.end())
        return {};
    return {it->second.begin(), it->second.end()};
}

// The set is hashed by address, so its own order can differ from run to run; sorting by the ids is
// what makes saved sections repeatable.
template <class TContact, class TKey>
std::vector<const TContact*> SortedContacts(const std::unordered_map<const TContact*, std::unique_ptr<TContact>>& set,
                                            TKey key)
{
    std::vector<const TContact*> contacts;
    contacts.reserve(set.size());
    for (const auto& entry : set)
        contacts.push_back(entry.first);
    // The key is a pair of ids, compared first id first: (2, 9) comes before (3, 1).
    std::sort(contacts.begin(), contacts.end(),
              [&key](const TContact* a, const TContact* b) { return key(*a) < key(*b); });
    return contacts;
}

} // namespace

// A null context is allowed; until one is set, a section's line contacts find no line and are
// dropped.
CPreContactStore::CPreContactStore(CPreModelContext* context) : m_context(context) {}

CPreContactStore::~CPreContactStore() = default;

void CPreContactStore::Clear()
{
    // The indexes hold plain pointers into the three sets, so they are emptied before the sets
    // destroy the contacts. The context and the disk lookup stay as they are.
    m_diskDiskOfDisk.clear();
    m_fixedLineContactsOfDisk.clear();
    m_movableLineContactsOfDisk.clear();
    m_contactsOfFixedLine.clear();
    m_contactsOfMovableLine.clear();
    m_diskDisk.clear();
    m_diskFixedLine.clear();
    m_diskMovableLine.clear();
}

void CPreContactStore::Swap(CPreContactStore& other)
{
    // All eight containers must change hands together, because the lists of one store point at
    // contacts owned by its own sets. The contacts live on the heap, so their addresses survive
    // the swap. The context and the lookup are not exchanged; a new container has to be added here
    // and in Clear.
    std::swap(m_diskDisk, other.m_diskDisk);
    std::swap(m_diskFixedLine, other.m_diskFixedLine);
    std::swap(m_diskMovableLine, other.m_diskMovableLine);
    std::swap(m_diskDiskOfDisk, other.m_diskDiskOfDisk);
    std::swap(m_fixedLineContactsOfDisk, other.m_fixedLineContactsOfDisk);
    std::swap(m_movableLineContactsOfDisk, other.m_movableLineContactsOfDisk);
    std::swap(m_contactsOfFixedLine, other.m_contactsOfFixedLine);
    std::swap(m_contactsOfMovableLine, other.m_contactsOfMovableLine);
}

// --- adding -------------------------------------------------------------------------------------

CPreDiskDiskContact* CPreContactStore::AddDiskDiskContact(std::unique_ptr<CPreDiskDiskContact> contact)
{
    // A disk paired with itself would be listed twice under the same disk, which breaks the
    // one-entry-per-end rule that removal relies on.
    if (!contact || !contact->FirstDisk || !contact->SecondDisk || contact->FirstDisk == contact->SecondDisk)
        return nullptr;
    // A disk's id cannot be read from the disk, so the lookup is asked whether each id leads back
    // to the linked disk. Without a lookup this check is skipped and the caller's ids are taken as
    // given.
    if (m_findDisk && (m_findDisk(contact->FirstDiskId) != contact->FirstDisk ||
                       m_findDisk(contact->SecondDiskId) != contact->SecondDisk))
        return nullptr;
    // Searching the first disk's list is enough, because a contact stands under both of its disks.
    // Both ends are compared, so a stored A-B also blocks a new B-A.
    for (const CPreDiskDiskContact* other : ListOf(m_diskDiskOfDisk, static_cast<const CPreDisk*>(contact->FirstDisk)))
        if (other->FirstDisk == contact->SecondDisk || other->SecondDisk == contact->SecondDisk)
            return nullptr;
    // The raw pointer is taken first because `contact` is null after the move; it serves as the
    // set's key, as the list entry and as the answer.
    CPreDiskDiskContact* stored = contact.get();
    m_diskDisk.emplace(stored, std::move(contact));
    List(m_diskDiskOfDisk, static_cast<const CPreDisk*>(stored->FirstDisk), stored);
    List(m_diskDiskOfDisk, static_cast<const CPreDisk*>(stored->SecondDisk), stored);
    return stored;
}

CPreDiskFixedLineContact* CPreContactStore::AddDiskFixedLineContact(std::unique_ptr<CPreDiskFixedLineContact> contact)
{
    // A line carries its own id, so that half is checked directly, with or without a lookup; the
    // disk's id still goes through the lookup below.
    if (!contact || !contact->Disk || !contact->Line || contact->Line->Id != contact->LineId)
        return nullptr;
    if (m_findDisk && m_findDisk(contact->DiskId) != contact->Disk)
        return nullptr;
    // Either end's list would show a duplicate; this one searches the line's.
    for (const CPreDiskFixedLineContact* other :
         ListOf(m_contactsOfFixedLine, static_cast<const CPreFixedLine*>(contact->Line)))
        if (other->Disk == contact->Disk)
            return nullptr;
    CPreDiskFixedLineContact* stored = contact.get();
    m_diskFixedLine.emplace(stored, std::move(contact));
    List(m_fixedLineContactsOfDisk, static_cast<const CPreDisk*>(stored->Disk), stored);
    List(m_contactsOfFixedLine, static_cast<const CPreFixedLine*>(stored->Line), stored);
    return stored;
}

CPreDiskMovableLineContact* CPreContactStore::AddDiskMovableLineContact(
    std::unique_ptr<CPreDiskMovableLineContact> contact)
{
    // Movable lines have their own set and index, so a disk may have a contact with a fixed line
    // and another with a movable line of the same id.
    if (!contact || !contact->Disk || !contact->Line || contact->Line->Id != contact->LineId)
        return nullptr;
    if (m_findDisk && m_findDisk(contact->DiskId) != contact->Disk)
        return nullptr;
    for (const CPreDiskMovableLineContact* other :
         ListOf(m_contactsOfMovableLine, static_cast<const CPreMovableLine*>(contact->Line)))
        if (other->Disk == contact->Disk)
            return nullptr;
    CPreDiskMovableLineContact* stored = contact.get();
    m_diskMovableLine.emplace(stored, std::move(contact));
    List(m_movableLineContactsOfDisk, static_cast<const CPreDisk*>(stored->Disk), stored);
    List(m_contactsOfMovableLine, static_cast<const CPreMovableLine*>(stored->Line), stored);
    return stored;
}

// --- removing -----------------------------------------------------------------------------------

void CPreContactStore::RemoveDiskContacts(const CPreDisk* disk)
{
    // Both index arguments are the same map here, and the disk may stand at either end of a
    // contact, so the lambda picks whichever end is not `disk`. The pointer is only compared and
    // used as a key, never dereferenced.
    DetachAll(
        m_diskDiskOfDisk, disk, m_diskDiskOfDisk,
        [disk](const CPreDiskDiskContact* c) { return c->FirstDisk == disk ? c->SecondDisk : c->FirstDisk; },
        m_diskDisk);
    DetachAll(
        m_fixedLineContactsOfDisk, disk, m_contactsOfFixedLine,
        [](const CPreDiskFixedLineContact* c) { return static_cast<const CPreFixedLine*>(c->Line); }, m_diskFixedLine);
    DetachAll(
        m_movableLineContactsOfDisk, disk, m_contactsOfMovableLine,
        [](const CPreDiskMovableLineContact* c) { return static_cast<const CPreMovableLine*>(c->Line); },
        m_diskMovableLine);
}

void CPreContactStore::RemoveFixedLineContacts(const CPreFixedLine* line)
{
    // Has to run before the line is destroyed: Save reads the id through the contact's Line
    // pointer.
    DetachAll(
        m_contactsOfFixedLine, line, m_fixedLineContactsOfDisk,
        [](const CPreDiskFixedLineContact* c) { return static_cast<const CPreDisk*>(c->Disk); }, m_diskFixedLine);
}

void CPreContactStore::RemoveMovableLineContacts(const CPreMovableLine* line)
{
    DetachAll(
        m_contactsOfMovableLine, line, m_movableLineContactsOfDisk,
        [](const CPreDiskMovableLineContact* c) { return static_cast<const CPreDisk*>(c->Disk); }, m_diskMovableLine);
}

// --- queries ------------------------------------------------------------------------------------

std::vector<const CPreDiskDiskContact*> CPreContactStore::GetDiskDiskContacts() const
{
    return SortedContacts(m_diskDisk,
                          [](const CPreDiskDiskContact& c) { return std::pair(c.FirstDiskId, c.SecondDiskId); });
}

std::vector<const CPreDiskFixedLineContact*> CPreContactStore::GetDiskFixedLineContacts() const
{
    return SortedContacts(m_diskFixedLine,
                          [](const CPreDiskFixedLineContact& c) { return std::pair(c.DiskId, c.LineId); });
}

std::vector<const CPreDiskMovableLineContact*> CPreContactStore::GetDiskMovableLineContacts() const
{
    return SortedContacts(m_diskMovableLine,
                          [](const CPreDiskMovableLineContact& c) { return std::pair(c.DiskId, c.LineId); });
}

std::vector<const CPreDiskDiskContact*> CPreContactStore::GetDiskDiskContactsOf(const CPreDisk* disk) const
{
    // The order is that of adding, not of ids, and the disk can be the first or the second of each
    // contact.
    return ListOf(m_diskDiskOfDisk, disk);
}

std::vector<const CPreDiskFixedLineContact*> CPreContactStore::GetFixedLineContactsOfDisk(const CPreDisk* disk) const
{
    return ListOf(m_fixedLineContactsOfDisk, disk);
}

std::vector<const CPreDiskMovableLineContact*> CPreContactStore::GetMovableLineContactsOfDisk(
    const CPreDisk* disk) const
{
    return ListOf(m_movableLineContactsOfDisk, disk);
}

std::vector<const CPreDiskFixedLineContact*> CPreContactStore::GetContactsOfFixedLine(const CPreFixedLine* line) const
{
    return ListOf(m_contactsOfFixedLine, line);
}

std::vector<const CPreDiskMovableLineContact*> CPreContactStore::GetContactsOfMovableLine(
    const CPreMovableLine* line) const
{
    return ListOf(m_contactsOfMovableLine, line);
}

// --- project section ----------------------------------------------------------------------------

namespace
{

// A contact's state values, written through its task record (the scratch `record`).
template <class TContact>
void WriteState(CStreamRecordWriter& out, const TContact& c, PreTaskRecords::RecordOf<TContact>& record)
{
    // The record is overwritten for each contact, so one scratch record can serve a whole loop in
    // Save.
    PreTaskRecords::ToTask(c, record);
    TaskFile::VisitContactState(out, std::as_const(record));
}

// A contact's state values as far as they stand in the section; the others keep the contact's.
template <class TContact> void ReadState(CStreamOptionalFields& in, TContact& c)
{
    PreTaskRecords::RecordOf<TContact> record;
    // The record is filled from the contact before reading. Otherwise FromTask would copy the
    // record's own initial values over the contact's for each field the section lacks; this way a
    // missing StateCode stays -1.
    PreTaskRecords::ToTask(c, record);
    TaskFile::VisitContactState(in, record);
    PreTaskRecords::FromTask(std::as_const(record), c);
}

} // namespace

void CPreContactStore::Save(CDataStream& stream) const
{
    // Each record: the two ids, the state through its field table, the extra values as a VECTOR.
    CStreamRecordWriter out(stream);
    // The three groups and the fields inside a record are written in exactly the order ReadSection
    // takes them; a change in one needs the same change in the other.
    PreTaskRecords::CScratchRecords scratch;
    const std::vector<const CPreDiskDiskContact*> diskDisk = GetDiskDiskContacts();
    out.Count(diskDisk.size());
    for (const CPreDiskDiskContact* c : diskDisk)
    {
        out.Int(c->FirstDiskId), out.Int(c->SecondDiskId);
        WriteState(out, *c, PreTaskRecords::ScratchFor<CPreDiskDiskContact>(scratch));
        stream << c->ExtraValues;
    }
    const std::vector<const CPreDiskFixedLineContact*> fixedLine = GetDiskFixedLineContacts();
    out.Count(fixedLine.size());
    for (const CPreDiskFixedLineContact* c : fixedLine)
    {
        // The line id comes from the linked line itself, while the disk id comes from the
        // contact's field.
        out.Int(c->DiskId), out.Int(c->Line->Id);
        WriteState(out, *c, PreTaskRecords::ScratchFor<CPreDiskFixedLineContact>(scratch));
        stream << c->ExtraValues;
    }
    const std::vector<const CPreDiskMovableLineContact*> movableLine = GetDiskMovableLineContacts();
    out.Count(movableLine.size());
    for (const CPreDiskMovableLineContact* c : movableLine)
    {
        out.Int(c->DiskId), out.Int(c->Line->Id);
        WriteState(out, *c, PreTaskRecords::ScratchFor<CPreDiskMovableLineContact>(scratch));
        stream << c->ExtraValues;
    }
}

bool CPreContactStore::ReadSection(CDataStream& stream)
{
    // Calling an empty std::function throws, so a missing lookup is turned into "no disk found".
    // The records are then still read to their end, but each is dropped.
    const auto findDisk = [this](int id) { return m_findDisk ? m_findDisk(id) : nullptr; };
    CPreFixedLineStoreImpl* fixedLines = m_context ? m_context->fixedLines : nullptr;
    CPreMovableLineStoreImpl* movableLines = m_context ? m_context->movableLines : nullptr;

    // The two ids must be there; a state value of another kind keeps its default.
    CStreamCursor in(stream);
    // Reads through the same cursor as `in`, so ids, state values and extra values are taken from
    // one running position.
    CStreamOptionalFields state(in);
    // The count is checked against the smallest possible record: 1000 contacts need at least 10000
    // bytes left. Testing Ok on each round ends the loop at the first failed read instead of
    // running through the remaining count.
    for (int n = in.Count(kMinRecordBytes); n > 0 && in.Ok(); --n)
    {
        auto c = std::make_unique<CPreDiskDiskContact>();
        in.Int(c->FirstDiskId), in.Int(c->SecondDiskId);
        ReadState(state, *c);
        in.Optional(c->ExtraValues);
        // The links are looked up after the whole record has been read, so a contact that gets
        // dropped still leaves the cursor at the start of the next one.
        c->FirstDisk = findDisk(c->FirstDiskId);
        c->SecondDisk = findDisk(c->SecondDiskId);
        // The answer of the Add call is ignored on purpose: a refused contact is destroyed and
        // loading goes on, whereas only a failed read makes the section fail.
        if (in.Ok())
            AddDiskDiskContact(std::move(c));
    }
    for (int n = in.Count(kMinRecordBytes); n > 0 && in.Ok(); --n)
    {
        auto c = std::make_unique<CPreDiskFixedLineContact>();
        in.Int(c->DiskId), in.Int(c->LineId);
        ReadState(state, *c);
        in.Optional(c->ExtraValues);
        c->Disk = findDisk(c->DiskId);
        // An unknown line id, or a model without line stores, gives a null link, which the Add
        // call refuses.
        c->Line = fixedLines ? fixedLines->FindElement(c->LineId) : nullptr;
        if (in.Ok())
            AddDiskFixedLineContact(std::move(c));
    }
    for (int n = in.Count(kMinRecordBytes); n > 0 && in.Ok(); --n)
    {
        auto c = std::make_unique<CPreDiskMovableLineContact>();
        in.Int(c->DiskId), in.Int(c->LineId);
        ReadState(state, *c);
        in.Optional(c->ExtraValues);
        c->Disk = findDisk(c->DiskId);
        c->Line = movableLines ? movableLines->FindElement(c->LineId) : nullptr;
        if (in.Ok())
            AddDiskMovableLineContact(std::move(c));
    }
    // After a failure the contacts read so far are still in this store, which is why Load calls
    // this on a staged store and not on itself.
    return in.Ok();
}

bool CPreContactStore::Load(CDataStream& stream)
{
    const std::uint64_t start = stream.Position();
    CPreContactStore staged(m_context);
    // The constructor passes on only the context. Without the lookup the staged store would find
    // no disks, drop every contact and still report success.
    staged.m_findDisk = m_findDisk;
    if (!staged.ReadSection(stream))
    {
        stream.SetPosition(start);
        return false;
    }
    // The previous contacts move into `staged` and are destroyed when it goes out of scope, so
    // pointers to them end with a successful load; after a failed one they remain valid.
    Swap(staged);
    return true;
}
