// The crack store: queries by kind and disk, removals and their notification, and its section.
#include "CDataStream.h"
#include "CPreCrackStoreImpl.h"
#include "CPreModel.h"
#include "RecordingObserver.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
using Log = std::vector<std::string>;

// The coordinates differ from one another, so a mix-up between them shows in the tests, and Value
// is not zero, so that its loss in the section can be seen.
CPreCrack Crack(int type, int key, int second = -1, double x1 = 0.0)
{
    CPreCrack c;
    c.Type = type;
    c.X1 = x1;
    c.Y1 = 0.5;
    c.X2 = 1.0;
    c.Y2 = 1.5;
    c.Value = 3.0;
    c.ElementKey = key;
    c.SecondKey = second;
    return c;
}

std::vector<int> KeysOf(const std::vector<CPreCrack>& cracks)
{
    std::vector<int> keys;
    for (const CPreCrack& c : cracks)
        keys.push_back(c.ElementKey);
    return keys;
}

class Cracks : public ::testing::Test
{
protected:
    // The observer is attached before the cracks are appended, yet the tests expect a single entry
    // after one removal, so Append itself must not notify.
    Cracks()
    {
        store.AddObserver(&tree);
        // In list order the element keys are 4, 5, 5, 6, 4. The second crack has 4 as its second
        // key only, which separates queries by ElementKey from queries by either key.
        for (const CPreCrack& c : {Crack(0, 4, 4), Crack(1, 5, 4), Crack(0, 5), Crack(2, 6), Crack(1, 4)})
            impl.Append(c);
    }

    CPreModel model;
    CPreCrackStore& store = model.GetCrackStore();
    CPreCrackStoreImpl& impl = *model.GetContext()->cracks;
    Log log;
    // It refers to log and so is declared after it; both are ready when the constructor body
    // registers the observer.
    RecordingObserver tree{"tree", log};
};

TEST_F(Cracks, QueriesAnswerCopiesInListOrder)
{
    EXPECT_EQ(KeysOf(store.GetPrimaryCracks()), (std::vector<int>{4, 5}));
    EXPECT_EQ(KeysOf(store.GetShearCracks()), (std::vector<int>{5, 4}));
    EXPECT_EQ(KeysOf(store.GetTensileCracks()), (std::vector<int>{6}));
    // The first and last cracks match. The crack with element key 5 and second key 4 is left out,
    // since SecondKey is not searched.
    const std::vector<CPreCrack> ofFour = store.GetCracksOfKey(4);
    ASSERT_EQ(ofFour.size(), 2u);
    EXPECT_EQ(ofFour[0].SecondKey, 4);
    EXPECT_EQ(ofFour[1].Type, 1);
    EXPECT_TRUE(store.GetCracksOfKey(99).empty());

    // A copy handed out stays good however the list grows afterwards.
    const std::vector<CPreCrack> primary = store.GetPrimaryCracks();
    // A thousand appends make the list move its storage, so pointers into it would go stale, while
    // the copies in primary must not.
    for (int i = 0; i < 1000; ++i)
        impl.Append(Crack(0, 100 + i));
    EXPECT_EQ(CPreCrack::GetType(&primary[1]), 0);
    EXPECT_EQ(primary[1].ElementKey, 5);
}

TEST_F(Cracks, AccessorsAnswerSinglePrecisionAndZeroForNull)
{
    const CPreCrack c = Crack(2, 1, -1, 0.1);
    // 0.1 has no exact binary form, so 0.1f differs from the double 0.1 and the check shows that
    // the accessor rounds to float.
    EXPECT_EQ(CPreCrack::GetX1(&c), 0.1f);
    EXPECT_EQ(CPreCrack::GetY2(&c), 1.5f);
    EXPECT_EQ(CPreCrack::GetType(&c), 2);
    EXPECT_EQ(CPreCrack::GetType(nullptr), 0);
    EXPECT_EQ(CPreCrack::GetX2(nullptr), 0.0f);
}

TEST_F(Cracks, RemovingPrimaryCracksKeepsTheOthersInOrderAndAlwaysNotifies)
{
    store.RemovePrimaryCracks();
    EXPECT_EQ(log, (Log{"tree:DataChanged"}));
    // The two cracks of type 0 go, the first and the third, and the other three close up without
    // being sorted.
    EXPECT_EQ(KeysOf(impl.GetCracks()), (std::vector<int>{5, 6, 4}));
    log.clear();
    store.RemovePrimaryCracks();
    EXPECT_EQ(log, (Log{"tree:DataChanged"})) << "also when there was nothing to remove";
    EXPECT_EQ(store.GetCrackCount(), 3);
}

TEST_F(Cracks, RemovingTheCracksOfDisksLooksOnlyAtTheElementKey)
{
    // The repeated 4 and the unknown 77 are harmless.
    impl.RemoveCracksOfDisks({4, 4, 77});
    EXPECT_EQ(KeysOf(impl.GetCracks()), (std::vector<int>{5, 5, 6})) << "the crack whose second key is 4 stays";
    EXPECT_EQ(log, (Log{"tree:DataChanged"}));
    log.clear();
    {
        // While change is alive, notifications for this store are held back. The inner braces end
        // its life before the log is checked, when the one notification is sent.
        CPreBulkChange change{&impl};
        impl.RemoveCracksOfDisks({5});
        impl.RemoveCracksOfDisks({6});
    }
    EXPECT_EQ(log, (Log{"tree:DataChanged"})) << "one notification for a held batch";
    EXPECT_EQ(store.GetCrackCount(), 0);
}

TEST_F(Cracks, SectionRoundTripsWithoutTheValue)
{
    CDataStream stream;
    impl.SaveSection(stream);
    // The count takes 5 bytes. Each crack takes 5 for its type, 4 * 9 for the coordinates and 2 *
    // 5 for the keys, which is 51, so five cracks make 260 in all. Value has no place in that sum.
    EXPECT_EQ(stream.Size(), 5u + 5u * (5 + 4 * 9 + 2 * 5));

    CPreModel other;
    CPreCrackStoreImpl& loaded = *other.GetContext()->cracks;
    // This crack must be gone after the load, which replaces the list: five cracks are expected,
    // not six.
    loaded.Append(Crack(1, 42));
    ASSERT_TRUE(loaded.LoadSection(stream));
    EXPECT_TRUE(stream.AtEnd());
    ASSERT_EQ(loaded.GetCracks().size(), 5u);
    const CPreCrack& first = loaded.GetCracks()[0];
    EXPECT_EQ(first.Type, 0);
    EXPECT_EQ(first.Y1, 0.5);
    EXPECT_EQ(first.Y2, 1.5);
    EXPECT_EQ(first.ElementKey, 4);
    EXPECT_EQ(first.SecondKey, 4);
    EXPECT_EQ(first.Value, 0.0) << "the value is not kept by the file";
    EXPECT_EQ(KeysOf(loaded.GetCracks()), KeysOf(impl.GetCracks()));
}

TEST_F(Cracks, ShortAndHostileSectionsFailWithoutChangingTheList)
{
    CDataStream good;
    impl.SaveSection(good);
    const std::string bytes(good.Data(), good.Size());
    CPreModel other;
    CPreCrackStoreImpl& target = *other.GetContext()->cracks;
    // Key 42 does not occur in the section, so even a partly applied load would show in the final
    // check.
    target.Append(Crack(2, 42));

    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
    {
        CDataStream stream;
        stream.Assign(bytes.data(), cut);
        // Unlike the contact section, no cut is accepted here: the leading count promises five
        // cracks and a shorter stream cannot supply them.
        EXPECT_FALSE(target.LoadSection(stream)) << cut;
        EXPECT_EQ(stream.Position(), 0u);
    }
    std::string unknownKind = bytes;
    // Bytes 0 to 4 are the count and byte 5 is the tag of the type, so byte 6 is the first of its
    // payload. With 9 there, the type is outside 0 to 2.
    unknownKind[6] = 9; // the first crack's type payload
    CDataStream stream;
    stream.Assign(unknownKind.data(), unknownKind.size());
    EXPECT_FALSE(target.LoadSection(stream));
    for (int count : {INT_MAX, -3})
    {
        CDataStream huge;
        huge.WriteInt32(count);
        EXPECT_FALSE(target.LoadSection(huge));
    }
    EXPECT_EQ(KeysOf(target.GetCracks()), (std::vector<int>{42}));
}
} // namespace
