// The initial-contact store: adding, removal through either element (both lists purged), removal
// when lines are deleted, and its project section against good, short and hostile streams.
#include "CDataStream.h"
#include "CPreContactStore.h"
#include "CPreFixedLineStoreImpl.h"
#include "CPreModel.h"
#include "CPreMovableLineStoreImpl.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstddef>

namespace
{
using Log = std::vector<std::string>;

// Stand-ins for disks: distinct addresses that the contact store only compares, never follows.
class FakeDisks
{
public:
    // An id outside 0 to 7 answers null, which is how the tests name a missing disk: disks[99] is
    // null, while disks[7] is the last usable slot.
    CPreDisk* operator[](int id)
    {
        return id >= 0 && id < kCount ? reinterpret_cast<CPreDisk*>(&m_slots[id]) : nullptr;
    }
    CPreContactStore::DiskLookup Lookup()
    {
        // The lambda keeps a pointer to this object, so the FakeDisks must outlive the store that
        // holds the lookup.
        return [this](int id) { return (*this)[id]; };
    }
    static constexpr int kCount = 8;

private:
    std::array<std::max_align_t, kCount> m_slots{};
};

// A model with three fixed lines (ids 0 to 2, group F), one movable line (id 0, group M) and
// eight fake disks, and helpers that add contacts between them.
struct ContactWorld
{
    // Groups are made before their lines because AddFixedLine and AddMovableLine take the group id
    // that AddGroup returned.
    ContactWorld()
    {
        contacts.SetDiskLookup(disks.Lookup());
        fixedGroup = model.GetFixedLineStore().AddGroup("F");
        for (int i = 0; i < 3; ++i)
            model.GetFixedLineStore().AddFixedLine(0, i, 1, i, fixedGroup);
        movableGroup = model.GetMovableLineStore().AddGroup("M");
        model.GetMovableLineStore().AddMovableLine(0, 0, 0, 1, movableGroup);
    }

    // The line is looked up again on each call instead of being cached, because tests delete and
    // reload lines and an old pointer could then be stale.
    CPreFixedLine* Fixed(int id) { return model.GetContext()->fixedLines->FindElement(id); }
    CPreMovableLine* Movable(int id) { return model.GetContext()->movableLines->FindElement(id); }

    // Nothing is checked here, so that broken pairs reach the store; its answer is passed on, null
    // when it refuses the pair. The value lands in StateValue3 and, with its double, in
    // ExtraValues: 0.5 gives {0.5, 1.0}, which the round-trip test expects.
    CPreDiskDiskContact* AddDiskDisk(int a, int b, double value = 0.0)
    {
        auto c = std::make_unique<CPreDiskDiskContact>();
        c->FirstDiskId = a;
        c->SecondDiskId = b;
        c->FirstDisk = disks[a];
        c->SecondDisk = disks[b];
        c->StateValue3 = value;
        c->ExtraValues = {value, 2 * value};
        return contacts.AddDiskDiskContact(std::move(c));
    }
    // Both the id and the pointer come from the same number, so they agree. A test that needs them
    // to disagree must build its contact by hand.
    CPreDiskFixedLineContact* AddFixed(int disk, int line, double value = 0.0)
    {
        auto c = std::make_unique<CPreDiskFixedLineContact>();
        c->DiskId = disk;
        c->Disk = disks[disk];
        c->LineId = line;
        c->Line = Fixed(line);
        c->StateValue4 = value;
        return contacts.AddDiskFixedLineContact(std::move(c));
    }
    CPreDiskMovableLineContact* AddMovable(int disk, int line, double value = 0.0)
    {
        auto c = std::make_unique<CPreDiskMovableLineContact>();
        c->DiskId = disk;
        c->Disk = disks[disk];
        c->LineId = line;
        c->Line = Movable(line);
        c->Distance = value;
        return contacts.AddDiskMovableLineContact(std::move(c));
    }
    // Three disk-disk contacts, four fixed-line contacts (three on line 0) and one movable.
    void AddTypicalContacts()
    {
        AddDiskDisk(0, 1, 0.5);
        AddDiskDisk(1, 2, 0.25);
        AddDiskDisk(3, 0, 0.125);
        AddFixed(0, 0, 1.5);
        AddFixed(1, 0, 2.5);
        AddFixed(2, 0, 3.5);
        AddFixed(0, 1, 4.5);
        AddMovable(0, 0, 0.75);
    }

    // Member order matters: disks is built before the model and destroyed after it, as the model's
    // store holds a lookup into disks, and contacts can only be bound once model exists.
    FakeDisks disks;
    CPreModel model;
    CPreContactStore& contacts = model.GetContactStore();
    int fixedGroup = -1;
    int movableGroup = -1;
};

class Contacts : public ::testing::Test, public ContactWorld
{
};

TEST_F(Contacts, AddingRefusesBrokenSelfAndRepeatedPairs)
{
    // This contact has to be accepted and stay, since the reversed pair on the next line is
    // refused because of it.
    EXPECT_NE(AddDiskDisk(0, 1), nullptr);
    EXPECT_EQ(AddDiskDisk(1, 0), nullptr) << "the same pair in the other order";
    EXPECT_EQ(AddDiskDisk(2, 2), nullptr) << "a disk with itself";
    EXPECT_EQ(AddDiskDisk(0, 99), nullptr) << "a missing disk";
    EXPECT_NE(AddFixed(0, 0), nullptr);
    EXPECT_EQ(AddFixed(0, 0), nullptr);
    EXPECT_EQ(AddFixed(0, 42), nullptr) << "a missing line";
    auto wrongId = std::make_unique<CPreDiskFixedLineContact>();
    wrongId->Disk = disks[1];
    wrongId->DiskId = 1;
    wrongId->Line = Fixed(1);
    wrongId->LineId = 2;
    EXPECT_EQ(contacts.AddDiskFixedLineContact(std::move(wrongId)), nullptr) << "an id that is not the line's";
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 1u);
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 1u);
}

TEST_F(Contacts, DeletingAFixedLineRemovesExactlyItsContacts)
{
    AddTypicalContacts();
    Log log;
    RecordingObserver tree("tree", log);
    model.GetFixedLineStore().AddObserver(&tree);

    // The address is taken before the deletion, because the store is asked about the same line
    // again afterwards, when Fixed(0) can no longer find it.
    CPreFixedLine* line0 = Fixed(0);
    ASSERT_EQ(contacts.GetContactsOfFixedLine(line0).size(), 3u);
    model.GetFixedLineStore().DeleteFixedLines({0});
    // Three contacts went with the line, yet the observer hears of the deletion once.
    EXPECT_EQ(log, (Log{"tree:DataChanged"}));
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 1u);
    EXPECT_TRUE(contacts.GetContactsOfFixedLine(line0).empty());
    // The disks' own lists no longer name the removed contacts; their other contacts stay.
    ASSERT_EQ(contacts.GetFixedLineContactsOfDisk(disks[0]).size(), 1u);
    EXPECT_EQ(contacts.GetFixedLineContactsOfDisk(disks[0])[0]->Line, Fixed(1));
    EXPECT_TRUE(contacts.GetFixedLineContactsOfDisk(disks[1]).empty());
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 3u);
    EXPECT_EQ(contacts.GetDiskMovableLineContactCount(), 1u);
    // The pairs 0-1 and 3-0 are untouched: losing a line contact must not disturb a disk's other
    // lists.
    EXPECT_EQ(contacts.GetDiskDiskContactsOf(disks[0]).size(), 2u);

    log.clear();
    EXPECT_TRUE(model.GetFixedLineStore().DeleteGroup(fixedGroup));
    EXPECT_TRUE(log.empty()) << "deleting a group sends nothing";
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 0u);
    EXPECT_TRUE(contacts.GetFixedLineContactsOfDisk(disks[0]).empty());
}

TEST_F(Contacts, DeletingAMovableLineRemovesItsContacts)
{
    AddTypicalContacts();
    model.GetMovableLineStore().DeleteMovableLines({0});
    EXPECT_EQ(contacts.GetDiskMovableLineContactCount(), 0u);
    EXPECT_TRUE(contacts.GetMovableLineContactsOfDisk(disks[0]).empty());
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 4u);
}

TEST_F(Contacts, RemovingADiskTakesItsContactsOffEveryList)
{
    AddTypicalContacts();
    contacts.RemoveDiskContacts(disks[1]);
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 1u) << "only 3-0 is left";
    EXPECT_TRUE(contacts.GetDiskDiskContactsOf(disks[2]).empty()) << "the partner's list is purged too";
    EXPECT_EQ(contacts.GetDiskDiskContactsOf(disks[0]).size(), 1u);
    EXPECT_EQ(contacts.GetContactsOfFixedLine(Fixed(0)).size(), 2u);

    contacts.RemoveDiskContacts(disks[2]);
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 1u);
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 2u) << "disk 1's and disk 2's on line 0 are gone";

    // What is left of all three kinds belongs to disk 0, so this empties the store, and disk 3
    // must lose its entry for 3-0 too.
    contacts.RemoveDiskContacts(disks[0]);
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 0u);
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 0u);
    EXPECT_EQ(contacts.GetDiskMovableLineContactCount(), 0u);
    EXPECT_TRUE(contacts.GetDiskDiskContactsOf(disks[3]).empty());
    // A disk without contacts and a null line must be accepted as nothing to do; these two calls
    // check that they return normally.
    contacts.RemoveDiskContacts(disks[5]);
    contacts.RemoveFixedLineContacts(nullptr);
}

TEST_F(Contacts, SectionRoundTripsIntoAnotherModel)
{
    AddTypicalContacts();
    CDataStream stream;
    contacts.Save(stream);

    ContactWorld other; // the same lines and disk ids, at other addresses
    CPreContactStore& loaded = other.contacts;
    // The stream carries ids, which the load turns into addresses through the other model's own
    // lookup and line stores. The pointer checks below therefore compare with other's elements.
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_TRUE(stream.AtEnd());
    ASSERT_EQ(loaded.GetDiskDiskContactCount(), 3u);
    const auto diskDisk = loaded.GetDiskDiskContacts();
    EXPECT_EQ(diskDisk[0]->FirstDiskId, 0);
    EXPECT_EQ(diskDisk[0]->SecondDisk, other.disks[1]);
    EXPECT_EQ(diskDisk[0]->StateValue3, 0.5);
    EXPECT_EQ(diskDisk[0]->ExtraValues, (std::vector<double>{0.5, 1.0}));
    // No helper sets StateValue5, so this is the default after a trip through the stream.
    EXPECT_EQ(diskDisk[0]->StateValue5, 888888.8);
    EXPECT_EQ(diskDisk[2]->FirstDisk, other.disks[3]);
    const auto fixed = loaded.GetDiskFixedLineContacts();
    ASSERT_EQ(fixed.size(), 4u);
    EXPECT_EQ(fixed[3]->Line, other.Fixed(0));
    EXPECT_EQ(fixed[3]->StateValue4, 3.5);
    EXPECT_EQ(loaded.GetContactsOfFixedLine(other.Fixed(0)).size(), 3u);
    const auto movable = loaded.GetDiskMovableLineContacts();
    ASSERT_EQ(movable.size(), 1u);
    EXPECT_EQ(movable[0]->Line, other.Movable(0));
    EXPECT_EQ(movable[0]->Distance, 0.75);

    // Comparing the bytes of a second save covers the fields not checked one by one above, and
    // shows that loading keeps the order that saving uses.
    CDataStream again;
    loaded.Save(again);
    EXPECT_EQ(std::string(again.Data(), again.Size()), std::string(stream.Data(), stream.Size()));
}

TEST_F(Contacts, AnEmptyStoreSavesThreeZeroCounts)
{
    CDataStream stream;
    contacts.Save(stream);
    // Each count is a 32-bit integer stored as one tag byte and four payload bytes, so three
    // counts take 3 * 5 = 15 bytes.
    EXPECT_EQ(stream.Size(), 15u);
}

TEST_F(Contacts, LoadingDropsContactsOfMissingElementsAndBadPairsButKeepsTheRest)
{
    // Written by a store that knows disks and lines this model lacks.
    ContactWorld writer;
    writer.AddDiskDisk(0, 1, 0.5);
    writer.AddDiskDisk(2, 3);
    writer.AddFixed(0, 2, 1.0);
    writer.AddFixed(4, 1);
    writer.AddMovable(1, 0);
    CDataStream stream;
    writer.contacts.Save(stream);

    contacts.SetDiskLookup([this](int id) { return id == 3 || id == 4 ? nullptr : disks[id]; });
    ASSERT_TRUE(contacts.Load(stream));
    ASSERT_EQ(contacts.GetDiskDiskContactCount(), 1u) << "2-3 lost its second disk";
    EXPECT_EQ(contacts.GetDiskDiskContacts()[0]->StateValue3, 0.5);
    ASSERT_EQ(contacts.GetDiskFixedLineContactCount(), 1u) << "disk 4 is missing";
    EXPECT_EQ(contacts.GetDiskFixedLineContacts()[0]->Line, Fixed(2));
    EXPECT_EQ(contacts.GetDiskMovableLineContactCount(), 1u);

    model.GetFixedLineStore().DeleteFixedLines({2});
    // The first load left the stream at its end, so it must be rewound before the same bytes can
    // be read again.
    stream.SetPosition(0);
    ASSERT_TRUE(contacts.Load(stream));
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 0u) << "line 2 is missing now";
}

// A complete disk-disk record as the section writes it.
void WriteDiskDiskRecord(CDataStream& stream, int a, int b)
{
    // The order is fixed by the section: two disk ids, StateCode and one more integer, four
    // doubles, StateInt, StateValue4, StateValue5, then ExtraValues.
    for (int v : {a, b, -1, 0})
        stream.WriteInt32(v);
    for (double v : {1.0, 0.0, -1.0, 0.0})
        stream.WriteDouble(v);
    stream.WriteInt32(0);
    stream.WriteDouble(0.0);
    stream.WriteDouble(888888.8);
    stream << std::vector<double>{};
}

TEST_F(Contacts, LoadingRefusesSelfPairsAndRepeatedPairs)
{
    CDataStream stream;
    // The count includes the records that will be refused. Each of those must still be read to its
    // end, or the next would start at the wrong byte; 0-2 comes last to show that reading went on
    // in step.
    stream.WriteInt32(4);
    WriteDiskDiskRecord(stream, 0, 1);
    WriteDiskDiskRecord(stream, 1, 0);
    WriteDiskDiskRecord(stream, 0, 0);
    WriteDiskDiskRecord(stream, 0, 2);
    // The section needs all three counts, so the fixed-line and movable-line parts follow as
    // zeros.
    stream.WriteInt32(0);
    stream.WriteInt32(0);
    ASSERT_TRUE(contacts.Load(stream));
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 2u);
    EXPECT_EQ(contacts.GetDiskDiskContactsOf(disks[0]).size(), 2u);
}

TEST_F(Contacts, ARecordWithoutItsLastDoubleKeepsTheDefault)
{
    CDataStream stream;
    stream.WriteInt32(1);
    stream.WriteInt32(0);
    stream.WriteInt32(1);
    stream.WriteInt32(5);
    stream.WriteInt32(1);
    for (double v : {2.0, 0.1, 0.2, 0.3})
        stream.WriteDouble(v);
    stream.WriteInt32(7);
    stream.WriteDouble(0.4);
    // The list follows StateValue4 directly, where a full record has StateValue5. The loader must
    // notice that no double comes next, keep 888888.8 and still read the list.
    stream << std::vector<double>{9.0};
    stream.WriteInt32(0);
    stream.WriteInt32(0);
    ASSERT_TRUE(contacts.Load(stream));
    const CPreDiskDiskContact* c = contacts.GetDiskDiskContacts().at(0);
    EXPECT_EQ(c->StateCode, 5);
    EXPECT_EQ(c->StateInt, 7);
    EXPECT_EQ(c->StateValue4, 0.4);
    EXPECT_EQ(c->StateValue5, 888888.8);
    EXPECT_EQ(c->ExtraValues, (std::vector<double>{9.0}));
}

TEST_F(Contacts, ShortAndHostileSectionsFailWithoutChangingTheStore)
{
    AddTypicalContacts();
    CDataStream good;
    contacts.Save(good);
    const std::string bytes(good.Data(), good.Size());

    // Every cut either fails cleanly or loads a subset; nothing crashes or reads past the end.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CDataStream stream;
        stream.Assign(bytes.data(), cut);
        const bool loaded = contacts.Load(stream);
        if (!loaded)
        {
            EXPECT_EQ(stream.Position(), 0u) << cut;
            // Seven is the three pairs plus the four fixed-line contacts from before the load, so
            // a failed load must not have touched the store.
            EXPECT_EQ(contacts.GetDiskDiskContactCount() + contacts.GetDiskFixedLineContactCount(), 7u) << cut;
        }
        // A cut that did load has replaced the contacts with a subset, so the full set is put back
        // before the next cut; good is then rewound for its next use.
        ASSERT_TRUE(contacts.Load(good)) << "restore";
        good.SetPosition(0);
    }

    // INT_MAX promises far more records than the stream holds and -1 is no count, so both must be
    // refused.
    for (int hugeCount : {INT_MAX, -1})
    {
        CDataStream stream;
        stream.WriteInt32(hugeCount);
        stream.WriteInt32(0);
        EXPECT_FALSE(contacts.Load(stream));
    }
    CDataStream wrongTag;
    // A double stands where the first count should be, and its tag gives it away.
    wrongTag.WriteDouble(1.0);
    EXPECT_FALSE(contacts.Load(wrongTag));
    EXPECT_EQ(contacts.GetDiskDiskContactCount(), 3u);
}

TEST_F(Contacts, CorruptedBytesLoadOnlyWellLinkedContacts)
{
    AddTypicalContacts();
    CDataStream good;
    contacts.Save(good);
    const std::string bytes(good.Data(), good.Size());
    for (std::size_t at = 0; at < bytes.size(); ++at)
    {
        // Each byte is replaced in turn by four values, so tags, counts, ids and numbers all get
        // hit. A refused load is fine; an accepted one must hold consistent links.
        for (unsigned char value : {0x00, 0x05, 0x7f, 0xff})
        {
            std::string corrupt = bytes;
            corrupt[at] = static_cast<char>(value);
            CDataStream stream;
            stream.Assign(corrupt.data(), corrupt.size());
            if (!contacts.Load(stream))
                continue;
            for (const CPreDiskDiskContact* c : contacts.GetDiskDiskContacts())
            {
                ASSERT_NE(c->FirstDisk, c->SecondDisk) << at;
                // Lookup by id and stored pointer must agree. For an id out of range disks answers
                // null, so a contact with such an id and a real pointer would be caught.
                ASSERT_EQ(c->FirstDisk, disks[c->FirstDiskId]) << at;
            }
            for (const CPreDiskFixedLineContact* c : contacts.GetDiskFixedLineContacts())
                ASSERT_EQ(c->Line, Fixed(c->LineId)) << at;
            // There is nothing to compare here. Saving walks over what was loaded, so odd but
            // accepted values must be writable too.
            CDataStream again;
            contacts.Save(again);
        }
    }
}

TEST_F(Contacts, ReplacingTheLinesDropsTheirContacts)
{
    AddTypicalContacts();
    CPreModel empty;
    CDataStream section;
    // A model without lines gives a valid section with no lines in it. Loading that destroys the
    // present lines, and their contacts must go first or at the same time.
    empty.GetContext()->fixedLines->SaveSection(section);
    ASSERT_TRUE(model.GetContext()->fixedLines->LoadSection(section));
    EXPECT_EQ(contacts.GetDiskFixedLineContactCount(), 0u) << "no contact may point at a destroyed line";
    EXPECT_TRUE(contacts.GetFixedLineContactsOfDisk(disks[0]).empty());
    model.GetContext()->movableLines->Clear();
    EXPECT_EQ(contacts.GetDiskMovableLineContactCount(), 0u);
}
} // namespace
