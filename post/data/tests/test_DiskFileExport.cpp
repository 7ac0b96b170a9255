// Disk file exports of the loaded frame: the six layouts from a fixed three-disk frame with
// bonds and contacts, all disks and a subset selected; write failures.
#include "DiskFileWriters.h"
#include "FailingDevice.h"
#include "SelectionFixture.h"
#include "DiskFileExportFixture.h"

#include <QBuffer>
#include <QDataStream>

#include <cstring>
#include <fstream>

namespace
{
// Copying the bit pattern out and shifting it keeps the result independent of the host's byte
// order. For i = 0 the shift is 56, which gives the top byte first; 1.0 becomes 3F F0 and six zero
// bytes.
std::string BigEndianDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<char>(bits >> (56 - 8 * i));
    return out;
}

// The cast to unsigned before the shift makes a negative value come out as its two's complement
// bytes. 5 becomes 00 00 00 05.
std::string BigEndianInt(std::int32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (24 - 8 * i));
    return out;
}

// One tag byte, 2, then the value with its lowest byte first: five bytes per integer, the unit of
// the DiskC2 size check below.
std::string TaggedInt(std::int32_t v)
{
    std::string out(1, '\x02');
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return out;
}

// One tag byte, 5, then the bit pattern with its lowest byte first. That is nine bytes, so the x,
// y and radius of a disk take 27.
std::string TaggedDouble(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    std::string out(1, '\x05');
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(bits >> (8 * i));
    return out;
}

// Runs a writer against a growing memory buffer and returns the bytes it left there. The writer's
// own result is passed on only through ok; callers that leave it null compare bytes alone.
template <class Writer> std::string InMemory(Writer writer, const CPostValues& m, bool* ok = nullptr)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool result = writer(buffer, m);
    if (ok)
        *ok = result;
    return bytes.toStdString();
}

constexpr const char* kDiskHeaderStart = "#Disk文件为圆盘数据文件，书写格式为“(x, y), r”";


// The subset's list is 2, 0, and the lines come out in that order, so the text follows the
// selection list and not the disk index.
TEST_F(DiskFileExport, DiskTextFollowsTheListWithFifteenDigits)
{
    OpenThreeDisks();
    SelectSubset();
    const std::string text = InMemory(WriteDiskText, model.Values());
    const std::size_t firstLineEnd = text.find('\n');
    // A reverse search that starts at position 0 can match only there, which makes this a prefix
    // test. The rest of the header line is not checked.
    EXPECT_EQ(text.rfind(kDiskHeaderStart, 0), 0u);
    EXPECT_EQ(text.substr(firstLineEnd + 1), "(3.000000000000000, 4.000000000000000), 0.030000000000000\n"
                                             "(0.500000000000000, -1.250000000000000), 0.010000000000000\n");
    model.SelectAllDisks();
    const std::string all = InMemory(WriteDiskText, model.Values());
    // Disk 1 has a tiny negative x that must keep its sign and its fifteenth decimal. The leading
    // line end in the pattern makes the match begin at the start of a line.
    EXPECT_NE(all.find("\n(-0.000000000000001, 2.000000000000000), 0.020000000000000\n"), std::string::npos);
}

// The writers are functions of the values alone: disks listed in a hand-made header and
// selection are written without a model or a file.
TEST(DiskFileValues, TheTextWriterNeedsOnlyTheValues)
{
    CPostHeader header;
    CPostFrame frame;
    CPostSelection selection;
    for (double x : {1.0, 2.0})
    {
        CPostDisk d;
        d.X = x, d.Y = -x, d.Radius = 0.5 * x;
        header.Disks.push_back(d);
    }
    // Only the list is filled, no Selected flag is set on the disks. Index 1 is the disk made with
    // x = 2, hence (2, -2) and radius 0.5 * 2 = 1.
    selection.SelectedDisks = {1};
    const std::string text = InMemory(WriteDiskText, CPostValues(header, frame, selection));
    EXPECT_EQ(text.rfind(kDiskHeaderStart, 0), 0u);
    EXPECT_EQ(text.substr(text.find('\n') + 1), "(2.000000000000000, -2.000000000000000), 1.000000000000000\n");
}

TEST_F(DiskFileExport, DiskGTextHasItsHeaderAndColumnFormats)
{
    OpenThreeDisks();
    SelectSubset();
    const std::string text = InMemory(WriteDiskGText, model.Values());
    std::vector<std::string> lines;
    // Collects only text that is closed by a line end. The five lines expected below are three
    // header lines and two disks, and an unterminated last line would be missing from the count.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "#DiskG文件为圆盘数据文件, 一行数据对应一个圆盘, 每一行的数字依次代表：");
    // Disk 2 heads the subset's list, so its values stand in the first line after the header,
    // lines[3].
    const CPostDisk& d = model.Header().Disks[2];
    EXPECT_EQ(lines[3], "(3.000000000000000, 4.000000000000000), 0.030000000000000, " + FormatFixed(d.Density, 8) +
                            ", " + FormatFixed(d.YoungModulus, 4) + ", " + FormatFixed(d.FrictionalCoefficient, 6) +
                            ", " + FormatFixed(d.VelocityReductionIndex, 2) + ", " +
                            FormatFixed(d.AntiRollingCoefficient, 8) + ", " + FormatFixed(d.Cohesion, 4) + ", " +
                            FormatFixed(d.VelocityX, 10) + ", " + FormatFixed(d.VelocityY, 10) + ", " +
                            FormatFixed(d.AngularVelocity, 15) + ", " + FormatFixed(d.GravityX, 4) + ", " +
                            FormatFixed(d.GravityY, 4) + ", 5");
    // The long comparison above builds its expected text with FormatFixed too, so an error in that
    // function would cancel out there. These literals pin it down independently.
    EXPECT_EQ(FormatFixed(2600, 8), "2600.00000000");
    EXPECT_EQ(FormatFixed(-9.8, 4), "-9.8000");
    EXPECT_EQ(FormatFixed(1e10, 4), "10000000000.0000");
}

// Neither a count nor tags are written: for two disks the Disk2 stream is just six doubles, 48
// bytes, in list order 2, 0.
TEST_F(DiskFileExport, QtStreamsAreBigEndianWithoutFraming)
{
    OpenThreeDisks();
    SelectSubset();
    std::string expected;
    for (int i : {2, 0})
        expected += BigEndianDouble(model.Header().Disks[i].X) + BigEndianDouble(model.Header().Disks[i].Y) +
                    BigEndianDouble(model.Header().Disks[i].Radius);
    EXPECT_EQ(InMemory(WriteDisk2Stream, model.Values()), expected);

    const std::string g2 = InMemory(WriteDiskG2Stream, model.Values());
    // A record is 14 doubles and one 32-bit integer: 14 * 8 + 4 = 116 bytes. The doubles have
    // indices 0 to 13, so the group number starts at offset 112.
    ASSERT_EQ(g2.size(), 2u * 116u);
    EXPECT_EQ(g2.substr(0, 8), BigEndianDouble(3.0));
    EXPECT_EQ(g2.substr(3 * 8, 8), BigEndianDouble(model.Header().Disks[2].Density));
    EXPECT_EQ(g2.substr(13 * 8, 8), BigEndianDouble(model.Header().Disks[2].GravityY));
    EXPECT_EQ(g2.substr(112, 4), BigEndianInt(5));
    EXPECT_EQ(g2.substr(116 + 112, 4), BigEndianInt(6));
}

// The layout is a disk count, three doubles per disk, a bond count and two positions per bond,
// each value with its tag.
TEST_F(DiskFileExport, DiskC2WritesPositionsInTheWrittenList)
{
    OpenThreeDisks();
    model.SelectAllDisks();
    std::string all = TaggedInt(3);
    for (int i = 0; i < 3; ++i)
        all += TaggedDouble(model.Header().Disks[i].X) + TaggedDouble(model.Header().Disks[i].Y) +
               TaggedDouble(model.Header().Disks[i].Radius);
    // Three bonds follow: (0, 1), (0, 2) and (1, 2). With all disks written, position and index
    // are the same.
    all += TaggedInt(3) + TaggedInt(0) + TaggedInt(1) + TaggedInt(0) + TaggedInt(2) + TaggedInt(1) + TaggedInt(2);
    const CDataStream bytesAll = BuildDiskC2Bytes(model.Values());
    EXPECT_EQ(std::string(bytesAll.Data(), bytesAll.Size()), all);
    EXPECT_EQ(bytesAll.Size(), 5u + 27u * 3 + 5u + 10u * 3);

    model.DeselectAllDisks();
    SelectSubset(); // disks 0 and 2 in index order; only the bond (0, 2) has both ends written
    std::string subset = TaggedInt(2);
    for (int i : {0, 2})
        subset += TaggedDouble(model.Header().Disks[i].X) + TaggedDouble(model.Header().Disks[i].Y) +
                  TaggedDouble(model.Header().Disks[i].Radius);
    // Disk 2 is the second disk written, so the bond (0, 2) is stored as positions 0 and 1.
    // Storing the index 2 would point past the two disks in the file.
    subset += TaggedInt(1) + TaggedInt(0) + TaggedInt(1);
    const CDataStream bytes = BuildDiskC2Bytes(model.Values());
    EXPECT_EQ(std::string(bytes.Data(), bytes.Size()), subset);
}

// Reads the stream back field by field. A pair is stored once, in the block of its lower disk, and
// names the other disk by its position among the written ones.
TEST_F(DiskFileExport, DiskF2WritesOnlyPairsWithBothDisksAndAHeaderBond)
{
    OpenThreeDisks();
    model.SelectAllDisks();
    QByteArray bytes = QByteArray::fromStdString(InMemory(WriteDiskF2Stream, model.Values()));
    QDataStream in(bytes);
    // A fixed stream version keeps the decoding independent of the default of the Qt library in
    // use.
    in.setVersion(QDataStream::Qt_6_0);
    qint32 n = 0;
    in >> n;
    ASSERT_EQ(n, 3);
    // Per disk: contacts and bonds with header bonds. Disk 0: contacts to 1, 2; bond (0,1) only
    // ((0,2) has no header bond). Disk 1: contact to 2, bond (1,2). Disk 2: nothing.
    const int contacts[] = {2, 1, 0}, bonds[] = {1, 1, 0};
    for (int d = 0; d < 3; ++d)
    {
        double v[16];
        for (double& x : v)
            in >> x;
        EXPECT_EQ(v[0], model.Header().Disks[d].X);
        EXPECT_EQ(v[15], model.Header().Disks[d].DisplacementY);
        qint32 group, pc, bc;
        in >> group >> pc >> bc;
        EXPECT_EQ(group, model.Header().Disks[d].GroupId);
        // Both counts drive the loops below. A wrong one would shift every later read, so the test
        // stops here instead of reporting follow-on mismatches.
        ASSERT_EQ(pc, contacts[d]);
        ASSERT_EQ(bc, bonds[d]);
        for (int k = 0; k < pc; ++k)
        {
            qint32 position, ints, state;
            double c0, c1, e0, e1;
            in >> position >> ints >> c0 >> c1 >> state >> e0 >> e1;
            EXPECT_EQ(position, d + 1 + k);
        }
        for (int k = 0; k < bc; ++k)
        {
            qint32 position, flag0, flag1;
            double force0, p0, p1, p2, p3, p4, p5, f1, f2, f3;
            in >> position >> flag0 >> force0 >> p0 >> p1 >> flag1 >> p2 >> p3 >> p4 >> p5 >> f1 >> f2 >> f3;
            EXPECT_EQ(position, d + 1);
            EXPECT_EQ(flag0, d == 0 ? 3 : 5);
            EXPECT_EQ(flag1, d == 0 ? 4 : 6);
            // The first bond carries 1 to 6 in p0 to p5 and the second 7 to 12. Checking the first
            // and last of such a run shows a shifted or missing field.
            EXPECT_EQ(p0, d == 0 ? 1 : 7);
            EXPECT_EQ(p5, d == 0 ? 6 : 12);
            EXPECT_EQ(force0, d == 0 ? 0.1 : 0.9);
            EXPECT_EQ(f3, d == 0 ? 0.4 : 1.2);
        }
    }
    // The two checks complete each other: atEnd finds surplus bytes, while the status finds a read
    // beyond the end, after which atEnd would hold as well.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.status(), QDataStream::Ok);

    model.DeselectAllDisks();
    SelectSubset();
    // Expected size: 4 for the count, 2 * 140 for the fixed parts of the blocks and 40 for the one
    // contact, 324 bytes in total.
    bytes = QByteArray::fromStdString(InMemory(WriteDiskF2Stream, model.Values()));
    // Two disk blocks: disk 0 with the contact to disk 2 (position 1) and no bond, disk 2 bare.
    EXPECT_EQ(bytes.size(), 4 + 2 * (16 * 8 + 12) + (4 + 4 + 8 + 8 + 4 + 8 + 8));
}

TEST_F(DiskFileExport, EveryWriterReportsADeviceThatFailsMidWrite)
{
    OpenThreeDisks();
    model.SelectAllDisks();
    using Writer = bool (*)(QIODevice&, const CPostValues&);
    const std::pair<const char*, Writer> writers[] = {{"Disk", WriteDiskText},
                                                      {"DiskG", WriteDiskGText},
                                                      {"Disk2", WriteDisk2Stream},
                                                      {"DiskG2", WriteDiskG2Stream},
                                                      {"DiskF2", WriteDiskF2Stream}};
    for (const auto& [name, writer] : writers)
    {
        bool ok = false;
        // The undisturbed run shows that the writer can succeed and gives the full length from
        // which the limits are derived.
        const std::size_t full = InMemory(writer, model.Values(), &ok).size();
        EXPECT_TRUE(ok) << name;
        // For Disk2 with three disks the full length is 72, so the limits are 0, 5, 36 and 71. The
        // last one catches a writer that ignores a failure of its final bytes.
        for (qint64 limit : {qint64(0), qint64(5), qint64(full / 2), qint64(full - 1)})
        {
            FailingDevice device(limit);
            EXPECT_FALSE(writer(device, model.Values())) << name << " limit " << limit;
        }
    }
}

} // namespace

namespace
{
// Adds nothing to the fixture; it gives the test below its own suite name.
class ModelInformation : public SelectionFixture
{
};

TEST_F(ModelInformation, EightLinesWithTwoDigitPlaceholders)
{
    header.quantities.insert("ParticleMicroCrack");
    for (int i = 0; i < 13; ++i)
        AddDisk(i, 0, i == 4 ? 0.05 : 0.125);
    for (int i = 0; i + 1 < 13; ++i)
        AddBond(i, i + 1); // twelve bonds
    // Three entries lead to a reported count of 1, so the message does not simply show the length
    // of this list.
    frame.microCracks = {{0, 1, 0, 0, 1, 1}, {1, 1, 0, 0, 1, 1}, {2, 2, 0, 0, 1, 1}};
    AddFixedLine(0, 0, 1, 0);
    // Bounds of different size show the number format of the message: 20 stays plain, while 1e7
    // appears as 1e+07.
    header.cax1 = -1.5, header.cax2 = 20, header.cay1 = -2, header.cay2 = 1e7;
    header.timeStep = 2.5e-6;
    OpenScene();
    model.ShowModelInformation();
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].title, "模型信息");
    EXPECT_EQ(prompt.Messages()[0].text, "圆盘颗粒数：13 (最大半径为0.125，最小半径为0.05)\n"
                                         "固定线数：1\n"
                                         "可动线数：0\n"
                                         "计算区域：x=-1.5~20\n"
                                         "                          y=-2~1e+07\n"
                                         "粘结单元数量：12\n"
                                         "微裂纹数量：1\n"
                                         "时间步长：2.5e-06 s");
}
} // namespace
