// The pre-processor's objects to and from the task's records: every value a record carries comes
// back through an object unchanged (a value a pair table forgets, or gives to the wrong kind of
// value, returns as the object's default or cut), and the values the task computes are computed.
#include "PreTaskRecordMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace PreTaskRecords;

// Gives every value of a record a different number, none of them a default.
struct CDistinctValues
{
    int next = 3;
    void Int(int& v) { v = next++; }
    void Double(double& v) { v = 0.5 + next++; }
    void Bool(bool& v) { v = !v; }
    void Extra(std::vector<double>& v) { v = {0.25 + next++, 0.25 + next++}; }
};

// A record with distinct values, `adjust`ed to what the task computes, through an object and back.
template <class TObject, class TAdjust> void ExpectRoundTrip(const char* kind, TAdjust adjust)
{
    SCOPED_TRACE(kind);
    RecordOf<TObject> written;
    CDistinctValues values;
    TaskFile::VisitFields(values, written);
    adjust(written);
    TObject object;
    FromTask(std::as_const(written), object);
    RecordOf<TObject> back;
    // A record used before: nothing of its earlier content may stay.
    TaskFile::VisitFields(values, back);
    ToTask(object, back);
    EXPECT_EQ(back, written);
}

TEST(TaskRecordMap, EveryValueOfEachRecordComesBackThroughItsObject)
{
    const auto none = [](auto&) {};
    const auto line = [](auto& r) { r.Selected = 1, r.DX = r.X2 - r.X1, r.DY = r.Y2 - r.Y1; };
    ExpectRoundTrip<CPreDiskDiskContact>("disk-disk contact", none);
    ExpectRoundTrip<CPreDiskFixedLineContact>("disk-fixed-line contact", none);
    ExpectRoundTrip<CPreDiskMovableLineContact>("disk-movable-line contact", none);
    ExpectRoundTrip<CPreCrack>("micro-crack", none);
    ExpectRoundTrip<CPreBond>("bond", none);
    ExpectRoundTrip<CPreDiskData>("disk", [](TaskFile::CTaskDisk& r) { r.Selected = 1; });
    ExpectRoundTrip<CPreFixedLine>("fixed line", line);
    ExpectRoundTrip<CPreMovableLine>("movable line", line);
    ExpectRoundTrip<CPreBolt>("bolt", [](TaskFile::CTaskBolt& r) { r.Selected = 1; });
    ExpectRoundTrip<CPreOldBolt>("old bolt", none);
}

TEST(TaskRecordMap, TheTaskComputesSelectionAndLineDirection)
{
    CPreMovableLine line;
    line.X1 = 1.0, line.Y1 = 2.0, line.X2 = 4.0, line.Y2 = -2.0;
    line.Selected = 0;
    line.LineParameters[0] = 7.0, line.LineParameters[1] = 8.0;
    TaskFile::CTaskMovableLine record;
    ToTask(line, record);
    EXPECT_EQ(record.Selected, 1);
    EXPECT_EQ(record.DX, 3.0);
    EXPECT_EQ(record.DY, -4.0);

    CPreBolt bolt;
    TaskFile::CTaskBolt boltRecord;
    for (const auto& [selected, written] : std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {5, 1}, {-1, 1}})
    {
        bolt.Selected = selected;
        ToTask(bolt, boltRecord);
        EXPECT_EQ(boltRecord.Selected, written) << "bolt selected " << selected;
    }

    CPreDiskData disk;
    disk.Selected = 0;
    TaskFile::CTaskDisk diskRecord;
    ToTask(disk, diskRecord);
    EXPECT_EQ(diskRecord.Selected, 1);
}

} // namespace
