// The calculation-process file as written: layout, optional blocks and the output selection.
#include "CCalculationProcessFileWriter.h"
#include "ProcessFileDecoder.h"
#include "ProcessOutputNames.h"
#include "ProcessTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DiskDDASolver::Testing
{
namespace
{

// Writes process files from a hand-filled fixture and decodes them again, so that the tests
// compare what is on disk with the arrays it came from. WriteRun keeps the call order the writer
// needs: the header, which also writes the first frame, then the further frames, then Finish, and
// only then the decoding. It changes the fixture on the way, resetting its step and time and
// moving disk 0, so later comparisons see the values of the last frame. The tests vary the
// selected disks, lines and output names and check which blocks and entries result.
CDecodedProcessFile WriteRun(CProcessSourceFixture& f, const std::filesystem::path& path, int extraFrames)
{
    CCalculationProcessFileWriter writer;
    f.StepCount = 0;
    f.CurrentTime = 0;
    EXPECT_TRUE(writer.WriteHeader(path, f.Source())) << writer.Error();
    for (int k = 1; k <= extraFrames; ++k)
    {
        f.StepCount = 100 * k;
        f.CurrentTime = 0.001 * k;
        // Moving one disk by 0.5 per frame makes the frames distinguishable: with two extra frames
        // disk 0 is at 0, 0.5 and 1.0.
        f.DiskX[0] += 0.5;
        EXPECT_TRUE(writer.WriteFrame(f.Source())) << writer.Error();
    }
    EXPECT_FALSE(writer.Failed());
    EXPECT_EQ(writer.FrameCount(), 1 + extraFrames);
    // Until the run ends the records go to the working file; the end puts it in place.
    EXPECT_TRUE(std::filesystem::exists(CCalculationProcessFileWriter::WorkingPath(path)));
    EXPECT_TRUE(writer.Finish(true)) << writer.Error();
    EXPECT_FALSE(std::filesystem::exists(CCalculationProcessFileWriter::WorkingPath(path)));
    return DecodeProcessFile(path);
}

TEST(CalculationProcessFile, EveryOptionalBlockDecodesWithTheEntrySizesOfTheLayout)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    const auto path = ScratchFolder() / "run.VXFP2";
    const CDecodedProcessFile file = WriteRun(f, path, 2);
    ASSERT_EQ(file.Error, "");
    ASSERT_EQ(file.Frames.size(), 3u);
    // The decoder must account for the whole file, so stray bytes after the last frame fail here.
    EXPECT_EQ(file.Bytes, std::filesystem::file_size(path));

    // Sizes in bytes per entry. A bond pair takes 10 for two integers, five each, and a bond force
    // 36 for four doubles, nine each; a field added to or dropped from an entry shows up as a
    // changed size.
    const std::map<std::string, std::size_t> sizes = {{"header fixed line", 77},
                                                      {"header movable line", 123},
                                                      {"header disk", 145},
                                                      {"header bond", 74},
                                                      {"header bolt", 231},
                                                      {"frame step and time", 18},
                                                      {"frame disk position", 27},
                                                      {"frame disk velocity", 27},
                                                      {"frame disk increment", 18},
                                                      {"frame bond pair", 10},
                                                      {"frame bond force", 36},
                                                      {"frame contact", 79},
                                                      {"frame fixed-line contact", 65},
                                                      {"frame movable-line contact", 19},
                                                      {"frame micro-crack", 46},
                                                      {"frame movable-line state", 38},
                                                      {"frame movable-line velocity", 59},
                                                      {"frame bolt", 86}};
    for (const auto& [kind, size] : sizes)
        EXPECT_EQ(file.EntrySizes.at(kind), std::set<std::size_t>{size}) << kind;

    const CDecodedHeader& h = file.Header;
    EXPECT_EQ(h.Version, "KELMORATH.2D-Post V1.1");
    EXPECT_EQ(h.Names, CProcessSourceFixture::AllOutputNames());
    EXPECT_EQ(h.CPLIT, 0.125);
    EXPECT_EQ(h.CustomVariables, (std::vector<double>{1.25, -2.5}));
    EXPECT_EQ(h.Custom,
              std::vector<char>(f.Task.CustomData.Data(), f.Task.CustomData.Data() + f.Task.CustomData.Size()));
    ASSERT_EQ(h.Disks.size(), 4u);
    // The values stand in the order of the file, so two swapped fields are noticed. The first is
    // the disk's group, 12 for disk 2.
    const std::vector<double> disk2 = {12,
                                       f.DiskReferenceX[2],
                                       f.DiskReferenceY[2],
                                       f.Task.TaskDisks[2].GravityX,
                                       f.Task.TaskDisks[2].GravityY,
                                       f.Task.TaskDisks[2].Density,
                                       f.DiskYoungModulus[2],
                                       f.Task.TaskDisks[2].WaveVelocityX,
                                       f.Task.TaskDisks[2].WaveVelocityY,
                                       f.DiskFrictionalCoefficient[2],
                                       f.DiskVelocityReductionIndex[2],
                                       f.DiskAntiRollingCoefficient[2],
                                       f.DiskCohesion[2],
                                       1,
                                       f.DiskJointWidth[2],
                                       f.DiskJointFrictionFactor[2],
                                       f.DiskJointYoungModulus[2]};
    EXPECT_EQ(h.Disks[2], disk2);
    ASSERT_EQ(h.Bonds.size(), 2u);
    EXPECT_EQ(h.Bonds[1][0], 1);
    EXPECT_EQ(h.Bonds[1][1], 2);
    // Bolts: bolt 0 has two segments, listed through the bolt-ordered list; bolt 1 one.
    ASSERT_EQ(h.Bolts.size(), 3u);
    EXPECT_EQ(h.Bolts[0][0], 300);
    EXPECT_EQ(h.Bolts[0][1], 0);                                   // bolts of a run are never selected
    // The fixture gives segment n the length 100 * (n + 1), so the value reveals which segment was
    // written first. Going through the list shows that the bolt order is used and not the storage
    // order.
    EXPECT_EQ(h.Bolts[0][17], 100.0 * (f.BoltSegmentList[0] + 1)); // initial length of the listed segment
    EXPECT_EQ(h.Bolts[2][0], 301);

    // This frame was written together with the header at step 0, before the first move of disk 0.
    const CDecodedFrame& first = file.Frames[0];
    EXPECT_EQ(first.Step, 0);
    EXPECT_EQ(file.Frames[2].Step, 200);
    EXPECT_DOUBLE_EQ(file.Frames[2].Time, 0.002);
    EXPECT_EQ(first.Positions[0][0], 0.0);
    EXPECT_EQ(file.Frames[2].Positions[0][0], 1.0);
    EXPECT_EQ(first.Velocities[3][2], f.DiskAngularVelocity[3]);
    EXPECT_EQ(first.Increments[1][1], f.DiskDisplacementIncrementY[1]);
    EXPECT_EQ(first.BondPairs, (std::vector<std::array<int, 2>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(first.BondForces[1],
              (std::array<double, 4>{f.Bonds[1].Length, f.Bonds[1].Shear, f.Bonds[1].Normal1, f.Bonds[1].Normal2}));
    ASSERT_EQ(first.Contacts.size(), 2u);
    EXPECT_EQ(first.Contacts[1][0], 2);
    EXPECT_EQ(first.Contacts[1][1], 3);
    EXPECT_EQ(first.Contacts[1][10], f.Contacts[1].MinNormalForce);
    // The contact with the calculation-area edge (line 2) is not listed.
    ASSERT_EQ(first.FixedLineContacts.size(), 2u);
    // The disk comes first and the line second, both as positions among the written ones.
    EXPECT_EQ(first.FixedLineContacts[1][0], 3);
    EXPECT_EQ(first.FixedLineContacts[1][1], 0);
    ASSERT_EQ(first.MovableLineContacts.size(), 1u);
    EXPECT_EQ(first.MovableLineContacts[0], (std::vector<double>{2, 0, f.MovableLineContacts[0].ReferenceRadius}));
    // Cracks follow the output disks and, per disk, its range.
    ASSERT_EQ(first.Cracks.size(), 3u);
    EXPECT_EQ(first.Cracks[0][0], 1);
    EXPECT_EQ(first.Cracks[0][1], 2);
    EXPECT_EQ(first.Cracks[1][0], 1);
    EXPECT_EQ(first.Cracks[1][2], 3.0); // the third crack added, the second of disk 1
    EXPECT_EQ(first.Cracks[2][0], 3);
    ASSERT_EQ(first.MovableLineStates.size(), 1u);
    EXPECT_EQ(first.MovableLineStates[0][4], 1.0);
    EXPECT_EQ(first.MovableLineVelocities[0][2], 3);
    // Bolt codes: the bolt index, complemented for the broken segment.
    ASSERT_EQ(first.BoltStates.size(), 3u);
    // A complement, unlike a minus sign, can mark a broken segment of bolt 0: ~0 is -1, whereas -0
    // would equal the intact code 0.
    std::vector<double> codes;
    for (const auto& b : first.BoltStates)
        codes.push_back(b[0]);
    // Which of bolt 0's two segments comes first depends on the list, so the expected codes are
    // looked up through it. The sum checked last makes sure that the fixture really holds one
    // broken and one intact segment.
    const int listedFirst = f.BoltSegmentList[0];
    const double code0 = f.BoltSegmentState[listedFirst] < 0 ? -1 : 0;
    const double code1 = f.BoltSegmentState[f.BoltSegmentList[1]] < 0 ? -1 : 0;
    EXPECT_EQ(codes, (std::vector<double>{code0, code1, 1}));
    EXPECT_EQ(code0 + code1, -1); // exactly one of bolt 0's segments is broken
}

TEST(CalculationProcessFile, ASubsetOfDisksIsReferredToByOutputPosition)
{
    CProcessSourceFixture f;
    f.SetOutputNames(CProcessSourceFixture::AllOutputNames());
    // Disks 0, 5 and 6 are selected and get the output positions 0, 1 and 2. Each disk lies at x =
    // i with radius 0.1 + 0.05 * i, so a mix-up of index and position changes the decoded values.
    for (int i = 0; i < 7; ++i)
        f.AddDisk(i, 0, 0.1 + 0.05 * i, i == 0 || i == 5 || i == 6 ? 1 : 0);
    f.AddBond(0, 5);
    f.AddBond(1, 2); // neither disk output
    f.AddBond(5, 3); // partner not output
    f.AddContact(5, 6);
    f.AddContact(0, 4); // partner not output
    // Added in the reverse of the disk order on purpose: the file must sort cracks by output disk,
    // not by the order in which they arose.
    f.AddCrack(6, 1);
    f.AddCrack(5, 2);
    f.AddFixedLine(0);
    f.AddFixedLine(1);
    f.AddFixedLineContact(6, 1);
    f.AddFixedLineContact(6, 0); // line not output
    f.AddFixedLineContact(3, 1); // disk not output
    const CDecodedProcessFile file = WriteRun(f, ScratchFolder() / "subset.VXFP2", 0);
    ASSERT_EQ(file.Error, "");
    const CDecodedHeader& h = file.Header;
    ASSERT_EQ(h.Disks.size(), 3u);
    EXPECT_EQ(h.Disks[1][0], 15); // group of disk 5
    ASSERT_EQ(h.FixedLines.size(), 1u);
    EXPECT_EQ(h.FixedLines[0][0], 101);
    ASSERT_EQ(h.Bonds.size(), 1u);
    // The bond between disks 0 and 5 is written as 0 and 1, since a reader knows only the disks in
    // the file.
    EXPECT_EQ(h.Bonds[0][0], 0);
    EXPECT_EQ(h.Bonds[0][1], 1);
    // The derived properties come from the radii and masses of disks 0 and 5.
    const CFixtureBond& b = f.Bonds[0];
    // The geometric mean of the radii 0.1 and 0.35, about 0.187. The solver's bond holds scaled
    // quantities, and the header must turn them back into properties using the radii and masses of
    // the original disks, not of the disks at the output positions.
    const double rr = std::sqrt(f.DiskRadius[0] * f.DiskRadius[5]);
    EXPECT_DOUBLE_EQ(h.Bonds[0][6], b.TensileLimit * b.NormalStiffness / rr);
    // The factor is 180 / pi: the solver keeps the angle in radians, the file gives degrees.
    EXPECT_DOUBLE_EQ(h.Bonds[0][7], b.FrictionAngle * 57.29577951308232);
    EXPECT_DOUBLE_EQ(h.Bonds[0][8], b.CohesionForce * 0.5 / rr);
    EXPECT_DOUBLE_EQ(h.Bonds[0][9], b.Damping / (2 * std::sqrt(f.DiskMass[0] * f.DiskMass[5])));

    const CDecodedFrame& fr = file.Frames.at(0);
    EXPECT_EQ(fr.Positions.size(), 3u);
    EXPECT_EQ(fr.Positions[2][0], 6.0);
    EXPECT_EQ(fr.BondPairs, (std::vector<std::array<int, 2>>{{0, 1}}));
    ASSERT_EQ(fr.Contacts.size(), 1u);
    // Disks 5 and 6 become 1 and 2. The contact between 0 and 4 is dropped because a pair needs
    // both of its disks in the file.
    EXPECT_EQ(fr.Contacts[0][0], 1);
    EXPECT_EQ(fr.Contacts[0][1], 2);
    ASSERT_EQ(fr.Cracks.size(), 2u);
    EXPECT_EQ(fr.Cracks[0][0], 1); // disk 5 comes before disk 6
    EXPECT_EQ(fr.Cracks[1][0], 2);
    ASSERT_EQ(fr.FixedLineContacts.size(), 1u);
    // Disk 6 is at output position 2 and the only written line at 0.
    EXPECT_EQ(fr.FixedLineContacts[0][0], 2);
    EXPECT_EQ(fr.FixedLineContacts[0][1], 0);
}

TEST(CalculationProcessFile, ASelectedValueOtherThanOneCountsForPairsToo)
{
    CProcessSourceFixture f;
    f.SetOutputNames({kBasicData, kParticleBondPosition, kParticleParticleContactForce});
    f.AddDisk(0, 0, 0.5, 1);
    // The selection value is 2. A comparison with 1 would lose this disk, or keep the disk but
    // lose its bond and contact.
    f.AddDisk(1, 0, 0.5, 2);
    f.AddBond(0, 1);
    f.AddContact(0, 1);
    const CDecodedProcessFile file = WriteRun(f, ScratchFolder() / "two.VXFP2", 0);
    ASSERT_EQ(file.Error, "");
    EXPECT_EQ(file.Header.Disks.size(), 2u);
    EXPECT_EQ(file.Header.Bonds.size(), 1u);
    EXPECT_EQ(file.Frames.at(0).BondPairs.size(), 1u);
    EXPECT_EQ(file.Frames.at(0).Contacts.size(), 1u);
}

TEST(CalculationProcessFile, WithoutBasicDataNoFileIsMade)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    f.SetOutputNames({kParticleVelocity, kParticleBondPosition});
    const auto path = ScratchFolder() / "none.VXFP2";
    CCalculationProcessFileWriter writer;
    // Both calls report success although nothing is written, so a caller need not treat this case
    // apart. Enabled() tells a switched-off writer from a failed one.
    EXPECT_TRUE(writer.WriteHeader(path, f.Source()));
    EXPECT_TRUE(writer.WriteFrame(f.Source()));
    EXPECT_FALSE(writer.Enabled());
    EXPECT_FALSE(writer.Failed());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CalculationProcessFile, BondForcesWithoutTheBondListAreNotWritten)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    // A force entry holds four values and no disk positions, so without the bond list a reader
    // could not tell which bond it belongs to. The forces are therefore left out although they
    // were selected.
    f.SetOutputNames({kBasicData, kParticleBondForce});
    const CDecodedProcessFile file = WriteRun(f, ScratchFolder() / "forces.VXFP2", 1);
    ASSERT_EQ(file.Error, "");
    EXPECT_TRUE(file.Header.Bonds.empty());
    for (const CDecodedFrame& fr : file.Frames)
    {
        EXPECT_FALSE(fr.HasBondList);
        EXPECT_TRUE(fr.BondForces.empty());
    }
}

TEST(CalculationProcessFile, WithNoDiskSelectedFramesHoldEmptyListsAndTheLinesAndBolts)
{
    CProcessSourceFixture f;
    BuildSmallModel(f);
    // Only the disks are deselected; all output names stay on, so the blocks themselves must still
    // appear.
    std::fill(f.DiskSelected.begin(), f.DiskSelected.end(), 0);
    const CDecodedProcessFile file = WriteRun(f, ScratchFolder() / "empty.VXFP2", 1);
    ASSERT_EQ(file.Error, "");
    EXPECT_TRUE(file.Header.Disks.empty());
    EXPECT_TRUE(file.Header.Bonds.empty());
    for (const CDecodedFrame& fr : file.Frames)
    {
        EXPECT_TRUE(fr.Positions.empty());
        // The flag and the empty list are checked together: a block with zero entries is different
        // from a block that is absent, and the decoder tells them apart.
        EXPECT_TRUE(fr.HasBondList && fr.BondPairs.empty());
        EXPECT_TRUE(fr.HasContacts && fr.Contacts.empty());
        EXPECT_TRUE(fr.HasFixedLineContacts && fr.FixedLineContacts.empty());
        EXPECT_TRUE(fr.HasMovableLineContacts && fr.MovableLineContacts.empty());
        EXPECT_TRUE(fr.HasCracks && fr.Cracks.empty());
        // Movable lines and bolts do not depend on the selection of disks and keep their full
        // counts.
        EXPECT_EQ(fr.MovableLineStates.size(), 1u);
        EXPECT_EQ(fr.BoltStates.size(), 3u);
    }
}

TEST(CalculationProcessFile, ATaskWithoutBoltsHasAZeroBoltCountAndNoBoltBlock)
{
    CProcessSourceFixture f;
    f.SetOutputNames({kBasicData});
    f.AddDisk(0, 0, 1);
    const CDecodedProcessFile file = WriteRun(f, ScratchFolder() / "nobolts.VXFP2", 1);
    ASSERT_EQ(file.Error, "");
    EXPECT_TRUE(file.Header.Bolts.empty());
    EXPECT_TRUE(file.Frames.at(1).BoltStates.empty());
    // count() is used because at() would throw for a kind that never occurred, which is the
    // expected result here.
    EXPECT_EQ(file.EntrySizes.count("frame bolt"), 0u);
}

} // namespace
} // namespace DiskDDASolver::Testing
