// A real run whose last step is a saved frame: the post-processor's model file of that last frame
// against the solver's own final model file of the run, both read by the solver's model-file
// reader and compared field by field. Fields may differ only where the post-processor's writer
// has no source for them in the process file (the values below, each with its reason); every
// other field, list and count must be equal.
#include "CDataStream.h"
#include "CModelData.h"
#include "CTaskStreamReader.h"
#include "FileBytes.h"
#include "SolvedRunFixture.h"
#include "TaskRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace DiskDDASolver;

namespace
{
// A record's fields in file order, as numbers (an extra-values list as its count, then values).
struct CFlatten
{
    std::vector<double> values;
    void Int(int v) { values.push_back(v); }
    void Double(double v) { values.push_back(v); }
    void Bool(bool v) { values.push_back(v ? 1 : 0); }
    void Extra(const std::vector<double>& e)
    {
        values.push_back(static_cast<double>(e.size()));
        values.insert(values.end(), e.begin(), e.end());
    }
};

template <class Record> std::vector<double> Flat(const Record& r)
{
    CFlatten f;
    VisitFields(f, r);
    return f.values;
}

// Compares two records field by field; fields in `mayDiffer` (visit positions) are reported, not failed.
template <class Record>
void CompareRecords(const std::string& what, const Record& solver, const Record& post, const std::set<int>& mayDiffer,
                    std::set<std::string>& differing, bool extraValuesMayDiffer = false,
                    const std::set<int>& equalUpToRounding = {})
{
    const std::vector<double> a = Flat(solver), b = Flat(post);
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        if (a[i] == b[i])
            continue;
        if (equalUpToRounding.count(static_cast<int>(i)) != 0 &&
            std::abs(a[i] - b[i]) <= 1e-12 * std::max(1.0, std::abs(a[i])))
            continue;
        const bool documented = mayDiffer.count(static_cast<int>(i)) != 0;
        std::ostringstream where;
        where << what << " field " << i;
        if (documented)
            differing.insert(where.str());
        else
            ADD_FAILURE() << where.str() << ": solver " << a[i] << ", post-processor " << b[i];
    }
    if (a.size() != b.size() && !extraValuesMayDiffer)
        ADD_FAILURE() << what << ": " << a.size() << " fields against " << b.size();
}

CTaskModel ReadModelFile(const std::vector<char>& bytes)
{
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    CTaskModel model;
    EXPECT_EQ(ReadTaskStream(stream, ETaskLayout::ModelFile, "KELMORATH.2D-Solver V1.1", model), "Success");
    return model;
}

TEST(PostRunModelFile, LastFrameMatchesTheSolversFinalModelFileFieldByField)
{
    const CSolvedRun run;
    ASSERT_EQ(run.Error(), "");
    std::vector<char> solverBytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(run.ModelFile(), solverBytes, error)) << error;

    CModelData post;
    ASSERT_TRUE(post.OpenFile(run.ProcessFile().string()));
    ASSERT_EQ(post.m_lCurrentFrame, CSolvedRun::kFrames - 1); // the open shows the last frame
    ASSERT_EQ(post.Frame().CurrentStep, 40);
    CDataStream postStream;
    postStream.SetByteOrderFlag(1);
    post.WriteModelFile(postStream);
    const std::vector<char> postBytes(postStream.Data(), postStream.Data() + postStream.Size());
    // Not byte-identical: the fields below differ by design.
    EXPECT_NE(postBytes, solverBytes);

    const CTaskModel s = ReadModelFile(solverBytes), p = ReadModelFile(postBytes);
    EXPECT_EQ(p.PreVersion, s.PreVersion);
    EXPECT_EQ(p.OutputQuantitySet, s.OutputQuantitySet);
    EXPECT_EQ(p.CPLIT, s.CPLIT);
    EXPECT_EQ(p.CustomData.Size(), s.CustomData.Size());
    EXPECT_TRUE(std::equal(p.CustomData.Data(), p.CustomData.Data() + p.CustomData.Size(), s.CustomData.Data()));
    // The run had no time histories, so the empty lists the post-processor always writes match.
    EXPECT_TRUE(s.TimeDependentLoads.empty() && p.TimeDependentLoads.empty());
    EXPECT_TRUE(s.TimeDependentVelocities.empty() && p.TimeDependentVelocities.empty());
    EXPECT_EQ(p.Settings, s.Settings);

    std::set<std::string> differing;
    // Disk: 1 Selected (the post-processor writes its own selection); 18-19 the initial point
    // load (consumed in the first step, written 0); 20-26 directional and point constraints and
    // 29-30 the constant load, 32-33 the joint normal and 37 the extra values: the process file
    // does not carry them, so they are written as 0 and the constraints are lost.
    const std::set<int> diskMayDiffer = {1, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 32, 33, 37};
    // Bond: 1 type, 3-4 stiffnesses, 5 state and 6-9 strengths come from the header bond (the
    // values the run started with); the solver writes its working values converted back.
    const std::set<int> bondMayDiffer = {1, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_EQ(p.TaskDisks.size(), s.TaskDisks.size());
    ASSERT_EQ(s.TaskDisks.size(), static_cast<std::size_t>(CSolvedRun::kDisks));
    for (std::size_t i = 0; i < s.TaskDisks.size(); ++i)
    {
        const CTaskDisk &a = s.TaskDisks[i], &b = p.TaskDisks[i];
        const std::string disk = "disk " + std::to_string(i);
        CompareRecords(disk, a, b, diskMayDiffer, differing, true);
        ASSERT_EQ(a.Bonds.size(), b.Bonds.size()) << disk;
        for (std::size_t k = 0; k < a.Bonds.size(); ++k)
            CompareRecords(disk + " bond", a.Bonds[k], b.Bonds[k], bondMayDiffer, differing);
        ASSERT_EQ(a.DiskDiskContacts.size(), b.DiskDiskContacts.size()) << disk;
        for (std::size_t k = 0; k < a.DiskDiskContacts.size(); ++k)
            CompareRecords(disk + " contact", a.DiskDiskContacts[k], b.DiskDiskContacts[k], {}, differing);
        ASSERT_EQ(a.DiskFixedLineContacts.size(), b.DiskFixedLineContacts.size()) << disk;
        for (std::size_t k = 0; k < a.DiskFixedLineContacts.size(); ++k)
            CompareRecords(disk + " line contact", a.DiskFixedLineContacts[k], b.DiskFixedLineContacts[k], {},
                           differing);
        ASSERT_EQ(a.DiskMovableLineContacts.size(), b.DiskMovableLineContacts.size()) << disk;
        for (std::size_t k = 0; k < a.DiskMovableLineContacts.size(); ++k)
            CompareRecords(disk + " plate contact", a.DiskMovableLineContacts[k], b.DiskMovableLineContacts[k], {},
                           differing);
        ASSERT_EQ(a.MicroCracks.size(), b.MicroCracks.size()) << disk;
        for (std::size_t k = 0; k < a.MicroCracks.size(); ++k)
            CompareRecords(disk + " crack", a.MicroCracks[k], b.MicroCracks[k], {}, differing);
    }
    // The run has what the comparison is about.
    int bonds = 0, cracks = 0, fixedContacts = 0;
    for (const CTaskDisk& d : s.TaskDisks)
        bonds += static_cast<int>(d.Bonds.size()), cracks += static_cast<int>(d.MicroCracks.size()),
            fixedContacts += static_cast<int>(d.DiskFixedLineContacts.size());
    EXPECT_EQ(bonds, 5);
    EXPECT_EQ(cracks, 1);
    EXPECT_GT(fixedContacts, 0);

    // Lines: 1 Selected as above.
    ASSERT_EQ(p.TaskFixedLines.size(), s.TaskFixedLines.size());
    for (std::size_t i = 0; i < s.TaskFixedLines.size(); ++i)
        CompareRecords("fixed line", s.TaskFixedLines[i], p.TaskFixedLines[i], {1}, differing);
    ASSERT_EQ(p.TaskMovableLines.size(), 1u);
    ASSERT_EQ(s.TaskMovableLines.size(), 1u);
    // Movable line: 6-11 (normal, offset, length, direction) are computed again from the frame's end
    // points by the post-processor, so they agree up to rounding.
    CompareRecords("movable line", s.TaskMovableLines[0], p.TaskMovableLines[0], {1}, differing, false,
                   {6, 7, 8, 9, 10, 11});
    // Bolt segments: 1 Selected (the solver writes 0 in every segment).
    ASSERT_EQ(p.TaskOldBolts.size(), s.TaskOldBolts.size());
    ASSERT_FALSE(s.TaskOldBolts.empty());
    for (std::size_t i = 0; i < s.TaskOldBolts.size(); ++i)
        CompareRecords("bolt segment", s.TaskOldBolts[i], p.TaskOldBolts[i], {1}, differing);

    std::string list;
    for (const std::string& d : differing)
        list += d + "; ";
    RecordProperty("documented_differences", list);
}
} // namespace
