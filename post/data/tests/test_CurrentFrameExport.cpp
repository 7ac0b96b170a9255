// Text exports of the loaded frame: bolt quantities with natural lengths from frame 0, the disk
// quantities, other values and the bolt data file; the frame on screen and the model stay as
// they were.
#include "CurrentFrameExports.h"
#include "DiskFileWriters.h"
#include "FailingDevice.h"
#include "SelectionFixture.h"
#include "CurrentFrameExportFixture.h"

#include <QBuffer>

#include <cmath>
#include <fstream>

namespace
{

// Checks exported text against strings computed from the scene's values. Some tests go through the
// model, which writes a file and, for elongations and strains, takes natural lengths from frame 0
// while frame 1 is loaded. Others call the writers directly with a device, so that a write can be
// made to fail or the exact bytes can be inspected. After a model export the loaded frame, the
// bolt states and the stored parameters must be as before.
TEST_F(CurrentFrameExport, BoltQuantitiesUseFrameZerosNaturalLengths)
{
    OpenBolts();
    // The natural length follows from the frame 0 length L and the prestress: L = L0·(1 + P/E), so
    // L0 = L·E/(E + P). The bolts are 1 and 2 long in frame 0.
    const double l0Unchanged = 1.0 * kE / (kE + kP), l0Broken = 2.0 * kE / (kE + kP);
    // A broken bolt's length is the sum of its two pieces, 2.3 here, without the gap between them.
    const double lBroken = 0.8 + 1.5;
    // Even types give one value per bolt and odd types one for the selection. Type 7 divides the
    // total elongation by the total natural length, which differs from adding or averaging the
    // strains of type 6.
    struct Case
    {
        int dataType;
        std::string text;
    } cases[] = {
        {0, Fixed(100) + Fixed(200)},
        {1, Fixed(300)},
        {2, Fixed(1) + Fixed(lBroken)},
        {3, Fixed(1 + lBroken)},
        // An unchanged bolt: L - L0 = L·P/(E + P).
        {4, Fixed(1.0 * kP / (kE + kP)) + Fixed(lBroken - l0Broken)},
        {5, Fixed((1 + lBroken) - (l0Unchanged + l0Broken))},
        {6, Fixed((1 - l0Unchanged) / l0Unchanged) + Fixed((lBroken - l0Broken) / l0Broken)},
        {7, Fixed(((1 + lBroken) - (l0Unchanged + l0Broken)) / (l0Unchanged + l0Broken))},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Export(&CModelData::ExportSelectedBoltCurrentData, c.dataType), c.text) << c.dataType;
        EXPECT_EQ(model.m_lCurrentFrame, 1) << "the frame on screen is loaded again";
        // A negative State marks the broken bolt, so this shows that frame 1's states are in place
        // after the export.
        EXPECT_LT(model.Header().Bolts[1].State, 0);
    }
    EXPECT_TRUE(prompt.Messages().empty());
    EXPECT_TRUE(Layers().empty());
}

TEST_F(CurrentFrameExport, ElongationsEndWhenFrameZeroFails)
{
    OpenBolts(true);
    // The empty marker file is written only to learn the temporary directory, where e.txt must not
    // appear.
    const auto path = files.Write("marker", {}).parent_path() / "e.txt";
    EXPECT_FALSE(model.ExportSelectedBoltCurrentData(4, path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(prompt.Messages().size(), 1u);
    // Finding the text at position 0 means the message starts with it; what follows is left open.
    EXPECT_EQ(prompt.Messages()[0].text.rfind("无法读取第0帧数据", 0), 0u);
    EXPECT_EQ(model.m_lCurrentFrame, 1);
    EXPECT_LT(model.Header().Bolts[1].State, 0);
    // Quantities that need no natural length still export.
    EXPECT_EQ(Export(&CModelData::ExportSelectedBoltCurrentData, 0), Fixed(100) + Fixed(200));
}

TEST_F(CurrentFrameExport, BoltDataFileSkipsBrokenBoltsAndLeavesThePrestress)
{
    OpenBolts();
    // Elongation depends on the stored prestress, so exporting it before and after the data file
    // would reveal a change to that value.
    const std::string before = Export(&CModelData::ExportSelectedBoltCurrentData, 4);
    const std::string data = Export(&CModelData::ExportOtherCurrentData, 6);
    const std::string header = "#锚杆数据文件每一行数字的含义依次为：";
    ASSERT_EQ(data.rfind(header, 0), 0u);
    const std::size_t lineEnd = data.find('\n');
    // Force over the round cross-section, with 0.785... being pi/4: 100 / (pi/4 · 0.02²) is about
    // 318310. It is written in the seventh place, where the model keeps the prestress kP.
    const double stress = 100.0 / (0.02 * 0.7853981633974483 * 0.02);
    std::string line = "(" + FormatFixed(0, 15) + ", " + FormatFixed(0, 15) + "), (" + FormatFixed(1, 15) + ", " +
                       FormatFixed(0, 15) + "), 0";
    for (double p : {0.02, kE, model.Header().Bolts[0].BoltParameters[2], model.Header().Bolts[0].BoltParameters[3],
                     model.Header().Bolts[0].BoltParameters[4], model.Header().Bolts[0].BoltParameters[5], stress})
        line += ", " + FormatFixed(p, 15);
    EXPECT_EQ(data.substr(lineEnd + 1), line + "\n") << "only the intact bolt";
    EXPECT_EQ(model.Header().Bolts[0].BoltParameters[6], kP);
    EXPECT_EQ(Export(&CModelData::ExportSelectedBoltCurrentData, 4), before);
}


TEST_F(DiskQuantities, TableOfQuantities)
{
    OpenDisks();
    // Disks 0 and 1 are selected. Type 16 averages the radii to 0.2, and type 19 averages 1 and -3
    // to -1. Type 31 picks its maximum by magnitude but keeps the sign, so -3 wins over 1.
    struct Case
    {
        int dataType;
        std::string text;
    } cases[] = {
        {6, Fixed(0.1) + Fixed(0.3)},
        {9, Fixed(1) + Fixed(-3)},
        {12, Fixed(1) + Fixed(3)},
        {16, Fixed((0.1 + 0.3) / 2)},
        {19, Fixed(-1)},
        {26, Fixed(0.3)},
        {27, Fixed(1.3)},
        {29, Fixed(-0.1)},
        {31, Fixed(-3)}, // "X向速度最大值" of 1.0 and -3.0
        {34, Fixed(3)},
        {38, "1\n"}, // the bond (0, 1); (1, 2) has an unselected disk
        {39, "2\n"}, // both records of the tensile crack
        {40, "1\n"}, // the shear crack's record under disk 1
        {41, "3\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quantity(c.dataType), c.text) << c.dataType;
}

TEST_F(DiskQuantities, EveryWriterReportsADeviceThatFailsMidWrite)
{
    OpenDisks();
    std::vector<std::pair<std::string, std::function<bool(QIODevice&)>>> writers;
    for (int index = 6; index <= 41; ++index)
        writers.emplace_back("disk quantity " + std::to_string(index),
                             [this, index](QIODevice& out) { return WriteDiskQuantity(out, model.Values(), index); });
    for (int index = 0; index <= 5; ++index)
        writers.emplace_back("other value " + std::to_string(index),
                             [this, index](QIODevice& out) { return WriteOtherValue(out, model.Values(), index); });
    writers.emplace_back("bolt data", [this](QIODevice& out) { return WriteBoltDataFile(out, model.Values()); });
    for (const auto& [name, writer] : writers)
    {
        FailingDevice none(0);
        EXPECT_FALSE(writer(none)) << name;
    }
}

TEST_F(CurrentFrameExport, BoltWritersReportADeviceThatFailsMidWrite)
{
    OpenBolts();
    // Passed in directly, so the writers need no frame 0 here.
    const std::vector<double> natural{1.0, 2.0};
    for (int index = 0; index <= 7; ++index)
        for (qint64 limit : {0, 10}) // every line is longer than 10 bytes
        {
            FailingDevice device(limit);
            EXPECT_FALSE(WriteBoltQuantity(device, model.Values(), index, natural)) << index << " " << limit;
        }
    // The heading alone is longer than 30 bytes in UTF-8, so the failure falls inside it, before
    // any bolt is written.
    FailingDevice device(30);
    EXPECT_FALSE(WriteBoltDataFile(device, model.Values()));
}

TEST_F(DiskQuantities, OtherValuesHaveNoLineEnd)
{
    OpenDisks();
    const std::pair<int, std::string> cases[] = {{0, "0.0125"}, {1, "1250"}, {2, "2"}, {3, "2"}, {4, "1"}, {5, "1"}};
    for (const auto& [dataType, text] : cases)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer has to be open before the writer can put bytes in it.
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteOtherValue(buffer, model.Values(), dataType));
        // The whole output is compared, so a trailing line end, as the disk quantities have, would
        // fail.
        EXPECT_EQ(bytes.toStdString(), text) << dataType;
    }
}

} // namespace
