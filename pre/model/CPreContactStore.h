// CPreContactStore: the initial contacts of a model imported from a model file, kept so that the
// next solver task can hand them back to the solver.
//
// Three kinds: disk-disk, disk-fixed-line and disk-movable-line. The store owns every contact;
// a contact exists exactly while it is in its kind's set, and then it is listed under each of its
// elements (both disks, or the disk and the line). Removing a contact through one element also
// takes it off the other element's list, so no list ever names a destroyed contact. The state
// values are the solver's; the pre-processor keeps them without interpreting them.
//
// Links are non-owning pointers into the disk, fixed-line and movable-line stores. The id fields
// of a stored contact always hold its elements' ids (disk ids cannot be read from a CPreDisk
// here, so the id fields are what the section writes for disks). Pointers to stored contacts stay
// valid until the contact is removed. The model owns the store as one of its stores (its section
// is the last of the project file); it sends no notifications and is not in the tree. GUI thread
// only.
#pragma once

#include "CPreStoreBase.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class CDataStream;
struct CPreDisk;
struct CPreFixedLine;
struct CPreMovableLine;
struct CPreModelContext;

struct CPreDiskDiskContact
{
    int SecondDiskId = 0;
    CPreDisk* FirstDisk = nullptr;
    CPreDisk* SecondDisk = nullptr;
    int StateCode = -1;
    // 1 when the contact lies across a joint.
    int JointFlag = 0;
    double Distance = 1.0;
    double StateValue1 = 0.0;
    double StateValue2 = -1.0;
    double StateValue3 = 0.0;
    int StateInt = 0;
    double StateValue4 = 0.0;
    double StateValue5 = 888888.8;
    std::vector<double> ExtraValues;
    int FirstDiskId = 0;
};

struct CPreDiskFixedLineContact
{
    int LineId = 0;
    int StateCode = -1;
    double Distance = 1.0;
    double StateValue1 = 0.0;
    double StateValue2 = -1.0;
    double StateValue3 = 0.0;
    int StateInt = 0;
    double StateValue4 = 0.0;
    std::vector<double> ExtraValues;
    CPreFixedLine* Line = nullptr;
    CPreDisk* Disk = nullptr;
    int DiskId = 0;
};

struct CPreDiskMovableLineContact
{
    int LineId = 0;
    double Distance = 1.0;
    std::vector<double> ExtraValues;
    CPreMovableLine* Line = nullptr;
    int DiskId = 0;
    CPreDisk* Disk = nullptr;
};

class CPreContactStore : public CPreStoreImplBase
{
public:
    // Finds a disk by id while a section loads; null when there is none.
    using DiskLookup = std::function<CPreDisk*(int diskId)>;

    explicit CPreContactStore(CPreModelContext* context = nullptr);
    CPreContactStore(const CPreContactStore&) = delete;
    CPreContactStore& operator=(const CPreContactStore&) = delete;
    ~CPreContactStore() override;

    void SetContext(CPreModelContext* context) { m_context = context; }
    // Set by whoever owns the disks; without a lookup no disk is found and no contact loads.
    void SetDiskLookup(DiskLookup lookup) { m_findDisk = std::move(lookup); }

    // Destroys every contact and empties every list.
    void Clear() override;

    // Take ownership of a contact and list it under its elements; answer the stored contact, or
    // null (and the contact is destroyed) when a link is missing, the two disks are the same,
    // the pair already has a contact of that kind, or an id field disagrees with the linked
    // element. The model-file import and Load add contacts through these.
    CPreDiskDiskContact* AddDiskDiskContact(std::unique_ptr<CPreDiskDiskContact> contact);
    CPreDiskFixedLineContact* AddDiskFixedLineContact(std::unique_ptr<CPreDiskFixedLineContact> contact);
    CPreDiskMovableLineContact* AddDiskMovableLineContact(std::unique_ptr<CPreDiskMovableLineContact> contact);

    // Destroy every contact of the element (all three kinds for a disk); nothing when it has none.
    void RemoveDiskContacts(const CPreDisk* disk);
    void RemoveFixedLineContacts(const CPreFixedLine* line);
    void RemoveMovableLineContacts(const CPreMovableLine* line);

    // Every contact of a kind, ordered by (first id, second id) so that output is reproducible.
    std::vector<const CPreDiskDiskContact*> GetDiskDiskContacts() const;
    std::vector<const CPreDiskFixedLineContact*> GetDiskFixedLineContacts() const;
    std::vector<const CPreDiskMovableLineContact*> GetDiskMovableLineContacts() const;
    std::size_t GetDiskDiskContactCount() const { return m_diskDisk.size(); }
    std::size_t GetDiskFixedLineContactCount() const { return m_diskFixedLine.size(); }
    std::size_t GetDiskMovableLineContactCount() const { return m_diskMovableLine.size(); }

    // The contacts listed under one element.
    std::vector<const CPreDiskDiskContact*> GetDiskDiskContactsOf(const CPreDisk* disk) const;
    std::vector<const CPreDiskFixedLineContact*> GetFixedLineContactsOfDisk(const CPreDisk* disk) const;
    std::vector<const CPreDiskMovableLineContact*> GetMovableLineContactsOfDisk(const CPreDisk* disk) const;
    std::vector<const CPreDiskFixedLineContact*> GetContactsOfFixedLine(const CPreFixedLine* line) const;
    std::vector<const CPreDiskMovableLineContact*> GetContactsOfMovableLine(const CPreMovableLine* line) const;

    // The contact section of the project file:
    //  INT32 n; per disk-disk contact INT32 first disk id, INT32 second disk id, INT32 StateCode,
    //    INT32 JointFlag, DOUBLE Distance, StateValue1 to 3, INT32 StateInt, DOUBLE StateValue4,
    //    StateValue5, VECTOR of DOUBLE ExtraValues;
    //  INT32 n; per disk-fixed-line contact INT32 disk id, INT32 line id, INT32 StateCode, DOUBLE
    //    Distance, StateValue1 to 3, INT32 StateInt, DOUBLE StateValue4, VECTOR ExtraValues;
    //  INT32 n; per disk-movable-line contact INT32 disk id, INT32 line id, DOUBLE Distance,
    //    VECTOR ExtraValues.
    void Save(CDataStream& stream) const;
    // Replaces the content by a section written by Save. The two ids of a record must be there;
    // a state value of another kind keeps its default (older writers left some out). A contact
    // whose elements are not in the model, that pairs a disk with itself or that repeats a pair
    // is dropped; the others load. False, with the store and the stream position unchanged, when
    // a count or an id is missing or a count cannot fit in the bytes left. Lines are found
    // through the context's line stores, disks through the disk lookup.
    bool Load(CDataStream& stream);
    // The same, as a store of the model.
    void SaveSection(CDataStream& stream) const override { Save(stream); }
    bool LoadSection(CDataStream& stream) override { return Load(stream); }

private:
    template <class TContact, class TElement>
    using ContactIndex = std::unordered_map<const TElement*, std::vector<TContact*>>;
    template <class TContact> using ContactSet = std::unordered_map<const TContact*, std::unique_ptr<TContact>>;

    bool ReadSection(CDataStream& stream);
    void Swap(CPreContactStore& other);

    CPreModelContext* m_context = nullptr;
    DiskLookup m_findDisk;
    ContactSet<CPreDiskDiskContact> m_diskDisk;
    ContactSet<CPreDiskFixedLineContact> m_diskFixedLine;
    ContactSet<CPreDiskMovableLineContact> m_diskMovableLine;
    ContactIndex<CPreDiskDiskContact, CPreDisk> m_diskDiskOfDisk;
    ContactIndex<CPreDiskFixedLineContact, CPreDisk> m_fixedLineContactsOfDisk;
    ContactIndex<CPreDiskMovableLineContact, CPreDisk> m_movableLineContactsOfDisk;
    ContactIndex<CPreDiskFixedLineContact, CPreFixedLine> m_contactsOfFixedLine;
    ContactIndex<CPreDiskMovableLineContact, CPreMovableLine> m_contactsOfMovableLine;
};
