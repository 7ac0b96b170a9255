// Tests of loading frames: values as written, damaged frames, replay and per-disk tables.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "ModelDataFixture.h"
#include "ProcessThreads.h"

#include <omp.h>

using namespace ProcessFileTest;

namespace
{
// Disk numbers in these tests run from 0 to 4, so kDisks itself is the first number that names no
// disk; the damaged bond below uses it that way.
constexpr int kDisks = 5;
// Frames are numbered 0 to 3. Opening a file leaves frame 3 current, and kFrames serves as the
// first number past the end.
constexpr int kFrames = 4;

// Element k is sample frame k, so a frame number can index the result directly.
std::vector<Frame> SampleFrames(const Header& h)
{
    std::vector<Frame> frames;
    for (int k = 0; k < kFrames; ++k)
        frames.push_back(MakeSampleFrame(h, k));
    return frames;
}
} // namespace

// Keeps the written header and frames beside the model that reads them back, so a test compares
// the two without reading the file itself. An open helper, or the test, must fill both members
// before ExpectFrame is called.
class ModelDataFrame : public ModelDataFixture
{
protected:
    // The quantity set goes into the header, and the header decides which blocks each frame gets.
    // The ASSERT leaves only this helper when the open fails; the calling test goes on.
    void OpenSample(const std::set<std::string>& quantities)
    {
        header = MakeSampleHeader(kDisks, quantities);
        frames = SampleFrames(header);
        ASSERT_TRUE(Open(WriteFile(header, frames)));
    }

    // Opens a file whose frame 0 is sound and whose frame 1 is the given block.
    void OpenWithSecondFrame(const CDataStream& second)
    {
        // The header promises every quantity. A block made with a smaller set therefore disagrees
        // with its own file, which is how the missing velocity case works.
        header = MakeSampleHeader(kDisks, AllQuantities());
        frames = SampleFrames(header);
        std::vector<char> bytes;
        // The records are appended one by one because the second is a finished block that may not
        // match any Frame. The file holds three frames: 0, the given block and sample frame 2. The
        // member frames still has the sound frame 1 at index 1, so ExpectFrame(1) would not
        // describe the given block.
        AppendRecord(bytes, WriteHeader(header));
        AppendRecord(bytes, WriteFrame(header, frames[0]));
        AppendRecord(bytes, second);
        AppendRecord(bytes, WriteFrame(header, frames[2]));
        ASSERT_TRUE(Open(bytes));
        // Opening leaves the last frame current, so frame 0 is loaded to give the tests a known
        // state to compare against after a failed load.
        ASSERT_TRUE(model.LoadFrame(0));
    }

    // Checks the model against frames[k]. Disks, movable lines and bolts are read from
    // model.Header(), since loading a frame overwrites their state there; bonds, contacts and
    // cracks are read from model.Frame(). Stored values are compared exactly, because they must
    // come back bit for bit.
    void ExpectFrame(int k)
    {
        const Frame& f = frames[k];
        EXPECT_EQ(model.m_lCurrentFrame, k);
        EXPECT_EQ(model.Frame().CurrentStep, f.step);
        EXPECT_DOUBLE_EQ(model.Frame().CurrentTime, f.time);
        for (int i = 0; i < kDisks; ++i)
        {
            const CPostDisk& d = model.Header().Disks[i];
            const DiskState& w = f.disks[i];
            EXPECT_EQ(d.X, w.x);
            EXPECT_EQ(d.Y, w.y);
            EXPECT_EQ(d.Radius, w.radius);
            EXPECT_EQ(d.VelocityX, w.vx);
            EXPECT_EQ(d.VelocityY, w.vy);
            EXPECT_EQ(d.AngularVelocity, w.angularVelocity);
            EXPECT_EQ(d.DisplacementIncrementX, w.incrementX);
            EXPECT_EQ(d.DisplacementIncrementY, w.incrementY);
            // The total displacement is the written position minus the reference position of the
            // header, not a sum of the increments. Frames can then be loaded in any order without
            // the displacement drifting.
            EXPECT_EQ(d.DisplacementX, w.x - header.disks[i].referenceX);
            EXPECT_EQ(d.DisplacementY, w.y - header.disks[i].referenceY);
        }
        // The loop runs to the model's count but also indexes the written bonds, so a wrong count
        // has to stop the check here before it reads past their end.
        ASSERT_EQ(CountOf(model.Frame().Bonds), static_cast<int>(f.bonds.size()));
        for (int b = 0; b < CountOf(model.Frame().Bonds); ++b)
        {
            EXPECT_EQ(model.Frame().Bonds[b].Disk1, f.bonds[b].first);
            EXPECT_EQ(model.Frame().Bonds[b].Disk2, f.bonds[b].second);
            EXPECT_EQ(model.Frame().Bonds[b].BondForce, f.bondForces[b]);
        }
        ASSERT_EQ(CountOf(model.Frame().PPContacts), static_cast<int>(f.particleContacts.size()));
        for (int c = 0; c < CountOf(model.Frame().PPContacts); ++c)
        {
            const CPostParticleContact& r = model.Frame().PPContacts[c];
            const ParticleContact& w = f.particleContacts[c];
            EXPECT_EQ(r.Disk1, w.i);
            EXPECT_EQ(r.Disk2, w.j);
            EXPECT_EQ(r.ContactInts, (std::array<int, 2>{w.state, w.jointType}));
            EXPECT_EQ(r.ContactValues, (std::array<double, 4>{w.reference, w.shear, w.slideX, w.slideY}));
            EXPECT_EQ(r.ContactState, w.rollingMode);
            EXPECT_EQ(r.ContactValues2, (std::array<double, 2>{w.rotation, w.minNormalForce}));
        }
        ASSERT_EQ(CountOf(model.Frame().PFLContacts), static_cast<int>(f.fixedLineContacts.size()));
        for (int c = 0; c < CountOf(model.Frame().PFLContacts); ++c)
        {
            const CPostFixedLineContact& r = model.Frame().PFLContacts[c];
            const FixedLineContact& w = f.fixedLineContacts[c];
            EXPECT_EQ(r.Disk, w.disk);
            EXPECT_EQ(r.Line, w.line);
            EXPECT_EQ(r.ContactInt, w.state);
            EXPECT_EQ(r.ContactValues, (std::array<double, 4>{w.reference, w.shear, w.slideX, w.slideY}));
            EXPECT_EQ(r.ContactState, w.rollingMode);
            EXPECT_EQ(r.ContactValue2, w.rotation);
        }
        // Only the first record is compared, so the sample frame must hold at least one
        // movable-line contact.
        ASSERT_EQ(CountOf(model.Frame().PMLContacts), static_cast<int>(f.movableLineContacts.size()));
        EXPECT_EQ(model.Frame().PMLContacts[0].Disk, f.movableLineContacts[0].disk);
        EXPECT_EQ(model.Frame().PMLContacts[0].ContactValue, f.movableLineContacts[0].referenceRadius);
        ASSERT_EQ(CountOf(model.Frame().MicroCracks), 2);
        EXPECT_EQ(model.Frame().MicroCracks[1].Disk, 1);
        EXPECT_EQ(model.Frame().MicroCracks[1].CrackType, 2);
        EXPECT_EQ(model.Frame().MicroCracks[1].Y2, f.microCracks[1].y2);

        const CPostMovableLine& l = model.Header().MovableLines[0];
        const MovableLineState& m = f.movableLines[0];
        EXPECT_EQ(l.Y1, m.y1);
        EXPECT_EQ(l.X2, m.x2);
        EXPECT_EQ(l.Active, m.movePhase);
        EXPECT_EQ(l.VelocityValues.ModeLoadVelocityY, m.modeLoadVy);
        EXPECT_EQ(l.VelocityValues.ContactDiskCount, m.contactDiskCount);
        EXPECT_EQ(l.VelocityValues.End2VelocityY, m.end2Vy);

        for (int b = 0; b < CountOf(model.Header().Bolts); ++b)
        {
            const CPostBolt& r = model.Header().Bolts[b];
            const BoltState& w = f.bolts[b];
            EXPECT_EQ(r.State, w.code);
            EXPECT_EQ(r.AxialForce, w.force);
            EXPECT_EQ(r.X1, w.end1X);
            EXPECT_EQ(r.Y2, w.end2Y);
            EXPECT_EQ(r.BreakX1, w.piece1X);
            EXPECT_EQ(r.BreakX2, w.piece2X);
        }
    }

    // The header as written; ExpectFrame takes the reference positions of the disks from it.
    Header header;
    // The frames as written, indexed by frame number.
    std::vector<Frame> frames;
};

TEST_F(ModelDataFrame, EveryFrameReloadsWithTheValuesWritten)
{
    OpenSample(AllQuantities());
    // No frame has been loaded explicitly yet: the open itself must leave the last one current.
    ExpectFrame(kFrames - 1);
    // From frame 3 the order jumps back to 0, skips ahead to 2, steps back to 1, skips to 3 and
    // returns to 0. A load that relied on the frame before it would show here.
    for (int k : {0, 2, 1, 3, 0})
    {
        SCOPED_TRACE(k);
        ASSERT_TRUE(model.LoadFrame(k)) << model.LastFrameError();
        ExpectFrame(k);
    }
    // Frame 0 is current after the loop, so these are the limits over its five disks.
    EXPECT_DOUBLE_EQ(model.Frame().MinRadius, 0.1);
    EXPECT_DOUBLE_EQ(model.Frame().MaxRadius, 0.1004);
}

TEST_F(ModelDataFrame, QuantitiesMissingFromTheSetKeepTheirDefaults)
{
    // Positions belong to the basic data and still follow each frame, while velocities and
    // increments stay at zero and the contact and bond lists stay empty.
    OpenSample({"BasicData"});
    for (int k = 0; k < kFrames; ++k)
    {
        ASSERT_TRUE(model.LoadFrame(k)) << model.LastFrameError();
        for (int i = 0; i < kDisks; ++i)
        {
            EXPECT_EQ(model.Header().Disks[i].VelocityX, 0.0);
            EXPECT_EQ(model.Header().Disks[i].DisplacementIncrementY, 0.0);
            EXPECT_EQ(model.Header().Disks[i].X, frames[k].disks[i].x);
        }
        EXPECT_EQ(CountOf(model.Frame().PPContacts), 0);
        EXPECT_EQ(CountOf(model.Frame().Bonds), 0);
        EXPECT_EQ(model.Header().MovableLines[0].VelocityValues.End1VelocityX, 0.0);
    }
}

TEST_F(ModelDataFrame, BondForcesWithoutBondPositionsAreNotRead)
{
    // The solver writes no bond values without the bond list; the reader expects none.
    OpenSample({"BasicData", "ParticleBondForce", "ParticleVelocity"});
    // A reader that looked for bond values would get out of step with the block, and a block that
    // does not fit its quantity set fails to load.
    for (int k = 0; k < kFrames; ++k)
        EXPECT_TRUE(model.LoadFrame(k)) << model.LastFrameError();
    EXPECT_EQ(CountOf(model.Frame().Bonds), 0);
}

TEST_F(ModelDataFrame, DamagedFramesFailAndChangeNothing)
{
    struct Case
    {
        const char* name;
        // Takes a sound header and frame and returns the damaged block. The lambdas capture
        // nothing, so they convert to this plain function pointer.
        CDataStream (*make)(const Header&, const Frame&);
    };
    // Each case breaks one thing in an otherwise sound frame 1. The cases cover numbers outside
    // their list, counts that disagree with the records, and blocks that are too short or too
    // long. The count of 1 << 30 has to be refused against the size of the block, not met with an
    // array of that size.
    const Case cases[] = {
        {"bond of a disk that does not exist",
         [](const Header& h, const Frame& f) { Frame g = f; g.bonds[0].second = kDisks; return WriteFrame(h, g); }},
        {"contact with a negative disk",
         [](const Header& h, const Frame& f) { Frame g = f; g.particleContacts[1].i = -2; return WriteFrame(h, g); }},
        {"fixed-line contact on a line that does not exist",
         [](const Header& h, const Frame& f) { Frame g = f; g.fixedLineContacts[0].line = 2; return WriteFrame(h, g); }},
        {"movable-line contact on a line that does not exist",
         [](const Header& h, const Frame& f) { Frame g = f; g.movableLineContacts[0].line = 1; return WriteFrame(h, g); }},
        {"crack of a disk that does not exist",
         [](const Header& h, const Frame& f) { Frame g = f; g.microCracks[0].disk = 99; return WriteFrame(h, g); }},
        {"negative contact count",
         [](const Header& h, const Frame& f) { Frame g = f; g.particleContactCountOverride = -1; return WriteFrame(h, g); }},
        {"contact count beyond the block",
         [](const Header& h, const Frame& f) { Frame g = f; g.particleContactCountOverride = 1 << 30; return WriteFrame(h, g); }},
        {"one contact more than written",
         [](const Header& h, const Frame& f) { Frame g = f; g.particleContactCountOverride = static_cast<int>(f.particleContacts.size()) + 1; return WriteFrame(h, g); }},
        {"missing velocity block",
         [](const Header& h, const Frame& f) { Header w = h; w.quantities.erase("ParticleVelocity"); return WriteFrame(w, f); }},
        {"missing bolt block",
         [](const Header& h, const Frame& f) { Frame g = f; g.bolts.pop_back(); return WriteFrame(h, g); }},
        {"cut short",
         [](const Header& h, const Frame& f) {
             // Three bytes are fewer than one Int32 takes, so the block reads like the sound one
             // until its very end. The failure comes late, when a reader that stored values as it
             // went would already have changed the model.
             const CDataStream whole = WriteFrame(h, f);
             CDataStream cut;
             cut.WriteRaw(whole.Data(), whole.Size() - 3);
             return cut;
         }},
        {"trailing value",
         [](const Header& h, const Frame& f) { CDataStream s = WriteFrame(h, f); s.WriteInt32(0); return s; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearRecords();
        // The block is built before OpenWithSecondFrame sets the member header, so it needs its
        // own, made from the same arguments.
        const Header h = MakeSampleHeader(kDisks, AllQuantities());
        OpenWithSecondFrame(c.make(h, MakeSampleFrame(h, 1)));
        // The address is kept because equal values alone would not show whether the failed load
        // had replaced the array.
        const CPostParticleContact* contacts = model.Frame().PPContacts.data();
        EXPECT_FALSE(model.LoadFrame(1));
        EXPECT_FALSE(model.LastFrameError().empty());
        ExpectFrame(0);
        EXPECT_EQ(model.Frame().PPContacts.data(), contacts);
        // The damaged block still takes up frame number 1, so sample frame 2 keeps its number.
        EXPECT_TRUE(model.LoadFrame(2)) << "later frames still load";
        model.CloseCalculationProcessFile();
    }
}

TEST_F(ModelDataFrame, BoltStatesNameBoltsNotEntries)
{
    // Bolts without segments leave no entries, so a segment of bolt 7 can be the first entry.
    const Header h = MakeSampleHeader(kDisks, AllQuantities());
    // Codes 7 and ~9, which is -10, lie far from the entry positions 0 and 1. Unlike disk and line
    // numbers, they must not be checked against the number of entries, and the negative form must
    // come through unchanged.
    Frame g = MakeSampleFrame(h, 1);
    g.bolts[0].code = 7;
    g.bolts[1].code = ~9;
    OpenWithSecondFrame(WriteFrame(h, g));
    ASSERT_TRUE(model.LoadFrame(1)) << model.LastFrameError();
    EXPECT_EQ(model.Header().Bolts[0].State, 7);
    EXPECT_EQ(model.Header().Bolts[1].State, ~9);
}

TEST_F(ModelDataFrame, AFrameWithMoreBondsThanTheHeaderGrowsTheBondArray)
{
    const Header h = MakeSampleHeader(kDisks, AllQuantities());
    Frame more = MakeSampleFrame(h, 1);
    for (int extra = 0; extra < 6; ++extra)
    {
        // Adds (4,0), (4,1), (4,2), (4,3), (4,4) and (4,0) again. With the three bonds of frame 1
        // that makes nine, the last with second disk 5 % 5 = 0 and first force value 5.0.
        more.bonds.emplace_back(kDisks - 1, extra % kDisks);
        // Forces are matched to bonds by position, so each added bond needs its own entry.
        more.bondForces.push_back({1.0 * extra, 0, 0, 0});
    }
    OpenWithSecondFrame(WriteFrame(h, more));
    ASSERT_TRUE(model.LoadFrame(1)) << model.LastFrameError();
    ASSERT_EQ(CountOf(model.Frame().Bonds), static_cast<int>(more.bonds.size()));
    EXPECT_EQ(model.Frame().Bonds[CountOf(model.Frame().Bonds) - 1].Disk2, 0);
    EXPECT_EQ(model.Frame().Bonds[CountOf(model.Frame().Bonds) - 1].BondForce[0], 5.0);
    model.UpdateViewData("Bond");
    // The layer holds twelve values a bond, here 12 · 9 = 108, so the added bonds reach the view
    // as well.
    EXPECT_EQ(layers.at("Bond").size(), 12u * more.bonds.size());
}

TEST_F(ModelDataFrame, PlayingAFrameOutsideTheFileResendsTheCurrentOne)
{
    OpenSample(AllQuantities());
    model.PlayDesignatedFrame(1);
    ExpectFrame(1);
    // These are the numbers just outside either end of the valid range 0 to 3.
    for (int bad : {-1, kFrames})
    {
        // Drops what the previous call sent, so the counts below belong to a single call.
        ClearRecords();
        model.PlayDesignatedFrame(bad);
        ExpectFrame(1);
        ASSERT_EQ(stepTimes.size(), 1u);
        // The step sent is that of frame 1, which stayed current; the refused number is reported
        // separately in failedFrames.
        EXPECT_EQ(stepTimes[0].first, 1000);
        EXPECT_EQ(failedFrames, (std::vector<qlonglong>{bad}));
        EXPECT_EQ(layerOrder, (std::vector<std::string>{"ColorBarAutoNumericalRange", "Disk", "MovableLine", "Bond",
                                                         "MicroCrack", "Bolt"}));
    }
}

TEST_F(ModelDataFrame, ContactArraysAreReusedWhileTheirCountsStay)
{
    OpenSample(AllQuantities());
    // Both addresses are taken while frame 3, which the open loaded, is current.
    const CPostParticleContact* contacts = model.Frame().PPContacts.data();
    const CPostBondState* bonds = model.Frame().Bonds.data();
    for (int k = 0; k < kFrames; ++k)
    {
        ASSERT_TRUE(model.LoadFrame(k));
        EXPECT_EQ(model.Frame().PPContacts.data(), contacts);
        // Frame 3 has one bond and frame 1 has three, so the array must keep its room when the
        // count drops and comes back.
        EXPECT_EQ(model.Frame().Bonds.data(), bonds) << "fewer bonds than the header reuse the array";
    }
}

TEST_F(ModelDataFrame, PerDiskTablesDescribeTheFrameTheyWereBuiltFor)
{
    OpenSample(AllQuantities());
    ASSERT_TRUE(model.LoadFrame(1)); // bonds (1,2) (2,3) (3,4)
    // Entries i and i + 1 bound the records of disk i, so five disks need six entries. Disk 1 has
    // the range 0 to 1, its bond (1,2). Disk 4 has the empty range 3 to 3 although it is in (3,4),
    // because a bond is listed under its first disk only.
    EXPECT_EQ(model.Frame().DiskBondStart, (std::vector<int>{0, 0, 1, 2, 3, 3}));
    EXPECT_EQ(model.Frame().DiskPPContactStart, (std::vector<int>{0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(model.Frame().DiskPFLContactStart, (std::vector<int>{0, 1, 1, 1, 1, 2}));
    EXPECT_EQ(model.Frame().DiskPMLContactStart, (std::vector<int>{0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(model.Frame().DiskMicroCrackStart, (std::vector<int>{0, 1, 2, 2, 2, 2}));

    ASSERT_TRUE(model.LoadFrame(3)); // bonds (3,4) only
    // Disks 0 to 2 now have empty ranges and disk 3 has 0 to 1; starts left over from frame 1
    // would point past the single bond.
    EXPECT_EQ(model.Frame().DiskBondStart, (std::vector<int>{0, 0, 0, 0, 1, 1}));
}

// A small run forms no OpenMP team: its open (the header's tables, the last frame and every
// layer), a frame's load with its per-disk tables and repack, and a selection over its disks run
// on the calling thread alone, a team's start and barriers costing more than such loops (and a
// hundred times more beside other work). The open's own thread has ended when it returns.
TEST_F(ModelDataFrame, ASmallRunsReplayStartsNoThread)
{
    header = MakeSampleHeader(1000, AllQuantities());
    frames = {MakeSampleFrame(header, 0), MakeSampleFrame(header, 1)};
    const std::vector<char> file = WriteFile(header, frames);
    const int threads = omp_get_max_threads();
    // Eight threads are allowed, so a team that did form would show up as new threads. With a
    // limit of one the test would pass whatever the loops did.
    omp_set_num_threads(8);
    // The snapshot comes before the open, so threads started by the open, the replay or the
    // selection would be counted.
    const std::set<std::string> before = ProcessThreadIds();
    ASSERT_TRUE(Open(file));
    model.PlayDesignatedFrame(0);
    // 1000 disks give 1001 starts, which shows that the tables were built and not skipped.
    EXPECT_EQ(model.Frame().DiskBondStart.size(), 1001u);
    model.SelectDisksByBondCount(1);
    EXPECT_EQ(ThreadsStartedSince(before).size(), 0u);
    // Puts the earlier limit back, since the setting outlives this test.
    omp_set_num_threads(threads);
}

TEST_F(ModelDataFrame, OneDiskGivesEqualRadiusLimits)
{
    header = MakeSampleHeader(1, AllQuantities());
    // The single frame is also the last one, so the open loads it and no LoadFrame is needed.
    frames = {MakeSampleFrame(header, 0)};
    ASSERT_TRUE(Open(WriteFile(header, frames)));
    // With one disk both limits must come from the same radius, so neither may keep a starting
    // value.
    EXPECT_EQ(model.Frame().MinRadius, frames[0].disks[0].radius);
    EXPECT_EQ(model.Frame().MaxRadius, frames[0].disks[0].radius);
}
