// The model as the window and its controller see it: the header, frame and selection values are
// read-only, no per-disk table builder is offered, and the per-disk tables describe the frame
// loaded last, whichever way it was loaded (the open, a replay step, a direct load).
#include "ModelDataFixture.h"
#include "ProcessFileTestWriter.h"

#include <type_traits>
#include <utility>

using namespace ProcessFileTest;

namespace
{
template <class Value> constexpr bool kReadOnly = std::is_const_v<std::remove_reference_t<Value>>;
static_assert(kReadOnly<decltype(std::declval<CModelData&>().Header())>);
static_assert(kReadOnly<decltype(std::declval<CModelData&>().Frame())>);
static_assert(kReadOnly<decltype(std::declval<CModelData&>().Selection())>);

template <class Model>
concept OffersTableBuilders = requires(Model& m) {
    m.BuildDiskBondOffsets();
} || requires(Model& m) { m.BuildDiskParticleContactOffsets(); } || requires(Model& m) {
    m.BuildDiskMicroCrackOffsets();
};
static_assert(!OffersTableBuilders<CModelData>);

// Entry d is the number of records of disks before d: the table of records in ascending disk order.
template <class Record, class DiskOf> std::vector<int> Starts(const std::vector<Record>& records, int disks, DiskOf of)
{
    std::vector<int> table(static_cast<std::size_t>(disks) + 1, 0);
    for (int d = 0; d <= disks; ++d)
        for (const Record& r : records)
            table[static_cast<std::size_t>(d)] += of(r) < d ? 1 : 0;
    return table;
}

class ModelDocument : public ModelDataFixture
{
protected:
    static constexpr int kDisks = 6;
    static constexpr int kFrames = 4;

    void OpenSample()
    {
        header = MakeSampleHeader(kDisks, AllQuantities());
        for (int k = 0; k < kFrames; ++k)
            frames.push_back(MakeSampleFrame(header, k));
        ASSERT_TRUE(Open(WriteFile(header, frames)));
    }

    // Every table of the loaded frame against the frame's own lists.
    void ExpectTablesOfLoadedFrame(const std::string& how)
    {
        const CPostFrame& f = model.Frame();
        const int n = model.Header().DiskCount();
        ASSERT_EQ(n, kDisks);
        EXPECT_EQ(f.DiskBondStart, Starts(f.Bonds, n, [](const CPostBondState& b) { return b.Disk1; })) << how;
        EXPECT_EQ(f.DiskPPContactStart, Starts(f.PPContacts, n, [](const CPostParticleContact& c) { return c.Disk1; }))
            << how;
        EXPECT_EQ(f.DiskPFLContactStart, Starts(f.PFLContacts, n, [](const CPostFixedLineContact& c) { return c.Disk; }))
            << how;
        EXPECT_EQ(f.DiskPMLContactStart,
                  Starts(f.PMLContacts, n, [](const CPostMovableLineContact& c) { return c.Disk; }))
            << how;
        EXPECT_EQ(f.DiskMicroCrackStart, Starts(f.MicroCracks, n, [](const CPostMicroCrack& c) { return c.Disk; }))
            << how;
        EXPECT_EQ(model.Header().DiskInitialBondStart,
                  Starts(model.Header().InitialBonds, n, [](const CPostBond& b) { return b.Disk1; }))
            << how;
    }

    Header header;
    std::vector<Frame> frames;
};

TEST_F(ModelDocument, EveryLoadBuildsTheTablesOfItsFrame)
{
    OpenSample();
    ExpectTablesOfLoadedFrame("the open");
    EXPECT_EQ(model.m_lCurrentFrame, kFrames - 1);

    // The frames differ in their bonds, so a table left from the frame before would show.
    for (int k : {1, 3, 0, 2})
    {
        model.PlayDesignatedFrame(k);
        ASSERT_EQ(model.m_lCurrentFrame, k);
        ExpectTablesOfLoadedFrame("replayed frame " + std::to_string(k));
    }
    for (int k : {3, 0})
    {
        ASSERT_TRUE(model.LoadFrame(k));
        ExpectTablesOfLoadedFrame("loaded frame " + std::to_string(k));
    }
}
} // namespace
