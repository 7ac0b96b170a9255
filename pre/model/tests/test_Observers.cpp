// Observer registration, lifetime, the hold flag and bulk changes of the shared store machinery.
#include "CPreObserverList.h"
#include "CPreStoreBase.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Log = std::vector<std::string>;

// A minimal store: a counter of elements, changed one by one like a real store's single-element
// operations, each of which notifies.
class CountingStore : public CPreStoreImplBase
{
public:
    // The count goes up before the notice is sent, so an observer that reads it from the callback
    // sees the new value.
    void AddElement()
    {
        ++count;
        NotifyDataChanged();
    }
    int count = 0;
};

// Logs the element count of a store at the moment it is told of a change.
class SnapshotObserver : public VOREXPreObserver
{
public:
    explicit SnapshotObserver(const CountingStore& store) : m_store(store) {}
    void OnDataChanged() override { seen.push_back(m_store.count); }
    // Holds one entry for each notice received, so its length tells how often the store spoke and
    // its values tell what state it was in.
    std::vector<int> seen;

private:
    // A reference and not a copy: the count has to be read at the time of the notice. The store
    // must therefore exist whenever the callback runs.
    const CountingStore& m_store;
};

TEST(ObserverList, RegisteringTwiceKeepsOneEntry)
{
    Log log;
    RecordingObserver a("a", log);
    CountingStore store;
    EXPECT_TRUE(store.AddObserver(&a));
    EXPECT_FALSE(store.AddObserver(&a));
    EXPECT_FALSE(store.AddObserver(nullptr));
    store.NotifyDataChanged();
    EXPECT_EQ(log, (Log{"a:DataChanged"}));
    EXPECT_EQ(store.Observers().Size(), 1u);
}

// The registration order b, a, c differs from both the alphabet and the order of declaration, so
// neither could produce the expected log by chance.
TEST(ObserverList, NotifiesInRegistrationOrder)
{
    Log log;
    RecordingObserver a("a", log), b("b", log), c("c", log);
    CountingStore store;
    store.AddObserver(&b);
    store.AddObserver(&a);
    store.AddObserver(&c);
    store.NotifyGroupCreated(7);
    EXPECT_EQ(log, (Log{"b:GroupCreated 7", "a:GroupCreated 7", "c:GroupCreated 7"}));
}

TEST(ObserverList, AnObserverDestroyedFirstLeavesEveryList)
{
    Log log;
    CountingStore first, second;
    RecordingObserver stays("stays", log);
    {
        RecordingObserver gone("gone", log);
        // One observer may be in several lists at once. Its destructor has to take it out of both
        // when the inner block ends.
        first.AddObserver(&gone);
        second.AddObserver(&gone);
        first.AddObserver(&stays);
    }
    EXPECT_EQ(first.Observers().Size(), 1u);
    EXPECT_EQ(second.Observers().Size(), 0u);
    first.NotifyDataChanged(); // would touch freed memory if the pointer were still held
    second.NotifyDataChanged();
    EXPECT_EQ(log, (Log{"stays:DataChanged"}));
}

TEST(ObserverList, AListDestroyedFirstIsForgottenByItsObservers)
{
    Log log;
    // Held by a pointer so that the test can choose when it dies: after the store gone, but before
    // survivor.
    auto observer = std::make_unique<RecordingObserver>("o", log);
    CountingStore survivor;
    {
        CountingStore gone;
        gone.AddObserver(observer.get());
        survivor.AddObserver(observer.get());
    }
    observer.reset(); // must not reach back into the destroyed list
    survivor.NotifyDataChanged();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(survivor.Observers().Size(), 0u);
}

TEST(ObserverList, RemovalReturnsWhetherTheObserverWasThere)
{
    Log log;
    RecordingObserver a("a", log);
    CountingStore store;
    EXPECT_FALSE(store.RemoveObserver(&a));
    store.AddObserver(&a);
    EXPECT_TRUE(store.RemoveObserver(&a));
    store.NotifyDataChanged();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(store.AddObserver(&a)) << "a removed observer can register again";
}

TEST(ObserverList, ObserversMayComeAndGoDuringANotification)
{
    Log log;
    CountingStore store;
    RecordingObserver a("a", log), d("d", log), late("late", log);
    // These two live on the heap so that they can be destroyed while the notification is still
    // running.
    auto b = std::make_unique<RecordingObserver>("b", log);
    auto c = std::make_unique<RecordingObserver>("c", log);
    store.AddObserver(&a);
    store.AddObserver(b.get());
    store.AddObserver(c.get());
    store.AddObserver(&d);

    // a deletes c before c's turn (as a tree rebuild deletes items) and registers a newcomer;
    // b deletes itself; d unregisters itself.
    a.onNext = [&] {
        c.reset();
        store.AddObserver(&late);
    };
    b->onNext = [&] { b.reset(); };
    d.onNext = [&] { store.RemoveObserver(&d); };
    store.NotifyModelReloaded();
    // c was removed before its turn and is passed over, while b and d had their turn before they
    // left. The walk thus copes with entries that vanish behind, at and ahead of the current
    // position.
    EXPECT_EQ(log, (Log{"a:Reloaded", "b:Reloaded", "d:Reloaded"})) << "late joins from the next call on";

    log.clear();
    store.NotifyModelReloaded();
    EXPECT_EQ(log, (Log{"a:Reloaded", "late:Reloaded"}));
    // The entries of b, c and d are really gone from the list and not just skipped: a and late
    // remain.
    EXPECT_EQ(store.Observers().Size(), 2u);
}

// An observer with plain value members, so that it can be copied and assigned.
class CountingObserver : public VOREXPreObserver
{
public:
    void OnDataChanged() override { ++changes; }
    int changes = 0;
};

TEST(ObserverList, ACopiedObserverStartsUnregistered)
{
    CountingStore store;
    CountingObserver original;
    store.AddObserver(&original);
    {
        // The copy takes the counter but not the registrations. The store knows nothing of the new
        // object, so it must not be called either.
        CountingObserver copy(original);
        store.NotifyDataChanged();
        EXPECT_EQ(copy.changes, 0) << "the copy is not registered";
        copy = original; // assignment keeps the copy's own (empty) registrations
        // The assignment also copied the counter, which was 1 by then. Setting it to 0 lets the
        // next check see just what arrives afterwards.
        copy.changes = 0;
        store.NotifyDataChanged();
        EXPECT_EQ(copy.changes, 0);
    }
    CountingObserver other;
    // Sets the original's counter back to 0 and leaves its registration in place, so the one
    // following notice brings it to exactly 1.
    original = other; // and the original's stay
    store.NotifyDataChanged();
    EXPECT_EQ(original.changes, 1) << "counted from the assigned 0";
    EXPECT_EQ(store.Observers().Size(), 1u);
}

TEST(HoldFlag, ChangeReloadAndErrorNoticesAreDroppedNotQueued)
{
    Log log;
    RecordingObserver o("o", log);
    CountingStore store;
    store.AddObserver(&o);

    // While the store is held, the three kinds of notice named in the test's title are lost for
    // good. Whoever holds a store has to send a notice of its own afterwards, as CPreBulkChange
    // does.
    store.Hold();
    EXPECT_TRUE(store.IsHeld());
    store.NotifyDataChanged();
    store.NotifyModelReloaded();
    store.NotifyError(-1, "dropped");
    store.NotifyAllRemoved();
    store.NotifyGroupCreated(3);
    store.Release();
    EXPECT_FALSE(store.IsHeld());
    EXPECT_EQ(log, (Log{"o:AllRemoved", "o:GroupCreated 3"})) << "only these two ignore the hold flag";

    log.clear();
    store.NotifyError(-1, "shown");
    EXPECT_EQ(log, (Log{"o:Error -1 shown"})) << "nothing held back is delivered late";
}

TEST(HoldFlag, ReleasingMoreThanHeldDoesNotUnderflow)
{
    CountingStore store;
    store.Release();
    EXPECT_FALSE(store.IsHeld());
    // If the extra Release had taken the counter to -1, this Hold would bring it to 0 and the
    // store would not count as held.
    store.Hold();
    EXPECT_TRUE(store.IsHeld());
}

TEST(BulkChange, SendsOneDataChangedPerStoreAfterTheLastChange)
{
    CountingStore disks, bonds, cracks;
    // onBoth listens to bonds but reads the count of disks. Its 100 shows that when bonds send
    // their notice, the changes to the other store are complete too.
    SnapshotObserver onDisks(disks), onBonds(bonds), onBoth(disks);
    disks.AddObserver(&onDisks);
    bonds.AddObserver(&onBonds);
    bonds.AddObserver(&onBoth);
    SnapshotObserver onCracks(cracks);
    cracks.AddObserver(&onCracks);
    {
        // Holds both stores for the length of this block. Its destructor releases them and sends
        // the notices, so the block's end decides when observers hear of the change.
        CPreBulkChange change({&disks, &bonds});
        for (int i = 0; i < 100; ++i)
        {
            disks.AddElement();
            bonds.AddElement();
        }
        EXPECT_TRUE(onDisks.seen.empty()) << "single-element notices are silenced while held";
    }
    EXPECT_EQ(onDisks.seen, (std::vector<int>{100}));
    EXPECT_EQ(onBonds.seen, (std::vector<int>{100}));
    EXPECT_EQ(onBoth.seen, (std::vector<int>{100}));
    EXPECT_TRUE(onCracks.seen.empty()) << "a store outside the change is not told";
    EXPECT_FALSE(disks.IsHeld());
    EXPECT_FALSE(bonds.IsHeld());
}

TEST(BulkChange, ANestedChangeLeavesTheNoticeToTheOuterOne)
{
    CountingStore disks, bonds;
    SnapshotObserver onDisks(disks), onBonds(bonds);
    disks.AddObserver(&onDisks);
    bonds.AddObserver(&onBonds);
    {
        CPreBulkChange outer({&disks});
        {
            // The doubled entry must not hold or notify bonds twice, and the null entry is passed
            // over.
            CPreBulkChange inner({&disks, &bonds, &bonds, nullptr});
            disks.AddElement();
            bonds.AddElement();
        }
        EXPECT_TRUE(onDisks.seen.empty()) << "disks are still held by the outer change";
        // No outer change holds bonds at this point, so the end of the inner one releases them and
        // sends their notice with a count of 1.
        EXPECT_EQ(onBonds.seen, (std::vector<int>{1}));
        disks.AddElement();
        // A store can join a change that is already running. From here bonds are silent again
        // until outer ends, which gives their second entry, 2.
        outer.Add(&bonds);
        bonds.AddElement();
    }
    // Two disks were added, one in each change, but a single notice arrives, after the outermost
    // hold has ended.
    EXPECT_EQ(onDisks.seen, (std::vector<int>{2}));
    EXPECT_EQ(onBonds.seen, (std::vector<int>{1, 2}));
}

// Tells whether another store is held at the moment the first store notifies.
class HoldProbe : public VOREXPreObserver
{
public:
    explicit HoldProbe(const CPreStoreImplBase& other) : m_other(other) {}
    // Records the state of the other store, not of the one that is notifying.
    void OnDataChanged() override { otherHeld.push_back(m_other.IsHeld()); }
    std::vector<bool> otherHeld;

private:
    const CPreStoreImplBase& m_other;
};

TEST(BulkChange, EveryStoreIsReleasedBeforeTheFirstNotice)
{
    CountingStore first, second;
    HoldProbe probe(second);
    first.AddObserver(&probe);
    {
        CPreBulkChange change({&first, &second});
    }
    // One entry, false: second was already released when first sent its notice. Releasing and
    // notifying store by store would be wrong here, because an observer of first that changes
    // second in response would have that store's notice dropped. The block changes no element, yet
    // the notice is still sent.
    EXPECT_EQ(probe.otherHeld, (std::vector<bool>{false}));
}
} // namespace
