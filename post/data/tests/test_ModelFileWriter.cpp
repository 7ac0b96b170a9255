// The loaded frame as a model file: an independent walk of the model-file layout over what
// the writer produced.
#include "SelectionFixture.h"
#include "ModelFileWriterFixture.h"

#include <fstream>

namespace
{
// Strict reads of tagged values; any mismatch fails the test at the value's name.
class Walker
{
public:
    // Holds the stream by reference, so reads made here and reads made directly on the stream
    // advance one shared position.
    explicit Walker(CDataStream& s) : m_s(s) {}
    // A failed read records a test failure but does not stop the walk; the caller still gets a
    // number back, and the name in the message shows where the layout first broke.
    int Int(const char* what)
    {
        std::int32_t v = 0;
        EXPECT_TRUE(m_s.ReadInt32(v)) << what;
        return v;
    }
    double Dbl(const char* what)
    {
        double v = 0;
        EXPECT_TRUE(m_s.ReadDouble(v)) << what;
        return v;
    }
    std::vector<double> Dbls(int n, const char* what)
    {
        // The vector has its full length before the first read, so callers may index it, as in
        // v[19] of 29, even after a failed read.
        std::vector<double> v(static_cast<std::size_t>(n));
        for (double& x : v)
            x = Dbl(what);
        return v;
    }
    bool Bool(const char* what)
    {
        bool v = false;
        EXPECT_TRUE(m_s.ReadBool(v)) << what;
        return v;
    }
    CDataStream& Stream() { return m_s; }

private:
    CDataStream& m_s;
};

// One disk of the model file's disk list with its five lists, as the frame of OpenRun holds it.
void WalkDisk(Walker& w, int i)
{
    // Expected list lengths by disk index, for indices 0 to 2 only. Disk 0 has a contact, a fixed
    // contact, a bond and a crack; disk 2 has just a movable contact.
    const int contacts[] = {1, 1, 0}, fixedContacts[] = {1, 0, 0}, movableContacts[] = {0, 0, 1};
    const int bonds[] = {1, 1, 0}, cracks[] = {1, 1, 0};
    EXPECT_EQ(w.Int("group"), 3 + i);
    // Only disk 1 carries the flag, because the test sets it there before writing.
    EXPECT_EQ(w.Int("selected"), i == 1 ? 1 : 0);
    const std::vector<double> v = w.Dbls(29, "disk values");
    EXPECT_EQ(v[0], i);
    EXPECT_DOUBLE_EQ(v[2], 0.1 * (i + 1));
    EXPECT_EQ(v[19], 1.0);
    // Fields without an expectation are still read, since skipping one would shift all reads after
    // it.
    w.Int("joint side");
    w.Dbls(5, "joint values");
    EXPECT_EQ(w.Int("disk value list"), 0);
    // The count is asserted because it drives the loop below. A mismatch leaves this function
    // only; the caller goes on with the next disk from a position that no longer fits.
    ASSERT_EQ(w.Int("contact count"), contacts[i]);
    for (int k = 0; k < contacts[i]; ++k)
    {
        EXPECT_EQ(w.Int("contact Disk2"), i + 1);
        // The comma operator evaluates left to right, so the two reads happen in file order.
        w.Int("contact int"), w.Int("contact int");
        w.Dbls(4, "contact values");
        w.Int("contact state");
        w.Dbls(2, "contact values 2");
        EXPECT_EQ(w.Int("contact value list"), 0);
    }
    ASSERT_EQ(w.Int("fixed contact count"), fixedContacts[i]);
    for (int k = 0; k < fixedContacts[i]; ++k)
    {
        EXPECT_EQ(w.Int("fixed contact line"), 0);
        w.Int("fixed contact int");
        w.Dbls(4, "fixed contact values");
        w.Int("fixed contact state");
        w.Dbl("fixed contact value 2");
        EXPECT_EQ(w.Int("fixed contact value list"), 0);
    }
    ASSERT_EQ(w.Int("movable contact count"), movableContacts[i]);
    for (int k = 0; k < movableContacts[i]; ++k)
    {
        EXPECT_EQ(w.Int("movable contact line"), 0);
        EXPECT_EQ(w.Dbl("movable contact value"), 0.15);
        EXPECT_EQ(w.Int("movable contact value list"), 0);
    }
    ASSERT_EQ(w.Int("bond count"), bonds[i]);
    for (int k = 0; k < bonds[i]; ++k)
    {
        EXPECT_EQ(w.Int("bond Disk2"), i + 1);
        EXPECT_EQ(w.Int("bond flag 0"), i == 0 ? 3 : 5);
        EXPECT_EQ(w.Dbl("bond force 0"), i == 0 ? 0.1 : 0.9);
        // The ten doubles of a bond are split 1, 2 and 7 by the two integer flags, so they cannot
        // be read as one run. For disk 0 the checked ones are 0.1, 1, then 6 and 0.4 after the
        // second flag.
        const std::vector<double> p01 = w.Dbls(2, "bond parameters");
        EXPECT_EQ(p01[0], i == 0 ? 1 : 7);
        EXPECT_EQ(w.Int("bond flag 1"), i == 0 ? 4 : 6);
        const std::vector<double> rest = w.Dbls(7, "bond parameters and forces");
        EXPECT_EQ(rest[3], i == 0 ? 6 : 12);
        EXPECT_EQ(rest[6], i == 0 ? 0.4 : 1.2);
        EXPECT_EQ(w.Int("bond value list"), 0);
    }
    ASSERT_EQ(w.Int("crack count"), cracks[i]);
    for (int k = 0; k < cracks[i]; ++k)
    {
        EXPECT_EQ(w.Int("crack type"), 2);
        w.Dbls(4, "crack ends");
    }
}

// The fixed and movable lines and the bolts after the disks.
void WalkLinesAndBolts(Walker& w)
{
    ASSERT_EQ(w.Int("fixed line count"), 1);
    EXPECT_EQ(w.Int("fixed group"), 8);
    w.Int("fixed selected");
    const std::vector<double> fixedValues = w.Dbls(14, "fixed line values");
    EXPECT_EQ(fixedValues[0], -1);
    EXPECT_EQ(fixedValues[7], 4); // length
    EXPECT_EQ(w.Int("fixed value list"), 0);

    // The movable line: line equation from the frame's end points, MoveMode after the 14
    // doubles, the value list last.
    ASSERT_EQ(w.Int("movable line count"), 1);
    EXPECT_EQ(w.Int("movable group"), 9);
    w.Int("movable selected");
    const std::vector<double> m = w.Dbls(14, "movable line values");
    // The ends (0, 2) and (4, 2) come first; the next three numbers, 0, -1 and 2, are the line
    // equation 0x - y + 2 = 0, which holds on y = 2. The eighth is the length 4.
    EXPECT_EQ(std::vector<double>(m.begin(), m.begin() + 10), (std::vector<double>{0, 2, 4, 2, 0, -1, 2, 4, 4, 0}));
    EXPECT_EQ(w.Int("MoveMode"), 1);
    w.Dbls(3, "mode parameters");
    w.Bool("active");
    w.Dbls(3, "mode parameters");
    w.Int("mode flag");
    w.Dbls(8, "velocities and times");
    EXPECT_EQ(w.Int("movable value list"), 0);

    ASSERT_EQ(w.Int("bolt count"), 2);
    for (int b = 0; b < 2; ++b)
    {
        w.Int("bolt group"), w.Int("bolt selected"), w.Int("bolt type");
        w.Dbls(14, "bolt parameters");
        // Only the second bolt has a negative state, and only that one has its state values
        // compared below.
        EXPECT_EQ(w.Int("bolt state") < 0, b == 1);
        const std::vector<double> s = w.Dbls(19, "bolt state values");
        if (b == 1)
        {
            EXPECT_EQ(s[1], 12.5);
            EXPECT_EQ(std::vector<double>(s.begin() + 3, s.begin() + 11),
                      (std::vector<double>{0, 3, 1, 3, 0.4, 3, 0.6, 3}));
        }
    }
}

// The settings and the task block that end the file.
void WalkSettings(Walker& w, CDataStream& out, const ProcessFileTest::Header& header)
{
    EXPECT_EQ(w.Dbl("CPLIT"), header.cplit);
    // Both curve counts are 0, so no curve data follows and the next integer is already the
    // dynamic grade.
    EXPECT_EQ(w.Int("load curves"), 0);
    EXPECT_EQ(w.Int("velocity curves"), 0);
    EXPECT_EQ(w.Int("dynamic grade"), header.dynamicGrade);
    w.Int("span mode"), w.Dbl("convergence"), w.Int("monitoring step");
    EXPECT_EQ(w.Dbl("time step"), header.timeStep);
    w.Dbl("save interval"), w.Int("UVI");
    EXPECT_EQ(w.Dbls(4, "calculation area"), (std::vector<double>{-1, -1, 10, 10}));
    w.Dbl("solver error");
    EXPECT_EQ(w.Int("FileOutput"), 1);
    w.Int("special setting");
    ASSERT_EQ(w.Int("custom value count"), 2);
    EXPECT_EQ(w.Dbls(2, "custom values"), header.customValues);
    // Read from the stream itself: the walker has left the position exactly at the start of this
    // block.
    const CDataStream block = out.ReadCustom();
    EXPECT_EQ(std::vector<char>(block.Data(), block.Data() + block.Size()), header.customData);
    // Fails if the writer produced anything beyond the fields walked here.
    EXPECT_TRUE(out.AtEnd());
}


TEST_F(ModelFileWriter, AnIndependentWalkOfTheLayoutReadsTheFrame)
{
    OpenRun();
    model.Header().Disks[1].Selected = 1;
    // The flag above was set directly on the frame, so the list of selected disks has to be
    // rebuilt to match it.
    model.RebuildSelectedDiskList();
    CDataStream out;
    // Set before writing, so the flag is in force for the writing and the reading alike.
    out.SetByteOrderFlag(1);
    model.WriteModelFile(out);
    // Writing leaves the position behind the last field; the walk has to start from the first.
    out.SetPosition(0);
    Walker w(out);
    std::string version;
    ASSERT_TRUE(out.ReadString(version));
    EXPECT_EQ(version, "KELMORATH.2D-Solver V1.1");
    ASSERT_TRUE(out.ReadString(version));
    EXPECT_EQ(version, "KELMORATH.2D-Pre V1.1");
    std::set<std::string> quantities;
    ASSERT_TRUE(out.Read(quantities));
    EXPECT_EQ(quantities, header.quantities);

    // The loop and the expected arrays in WalkDisk rely on exactly three disks.
    ASSERT_EQ(w.Int("disk count"), 3);
    for (int i = 0; i < 3; ++i)
        WalkDisk(w, i);
    WalkLinesAndBolts(w);
    WalkSettings(w, out, header);
}

} // namespace
