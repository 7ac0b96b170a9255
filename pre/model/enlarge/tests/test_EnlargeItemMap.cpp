// The enlargement solver item's generation over its property map: keys read and written, and a
// refusal that leaves the map as it was.
#include "EnlargeItemMap.h"

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

namespace
{

// The keys of a new item that the generation reads or writes, with a 10 x 10 square chosen.
QVariantMap NewItemWithSquare()
{
    QVariantMap m;
    // The area starts at -1, a value no outline can have, so the later checks for 100, 96 and 0
    // each prove that the generation wrote this key.
    m.insert("PolygonArea", -1.0);
    // Four floats a side (x1, y1, x2, y2), each side starting where the last one ended. The terms
    // x1*y2 - x2*y1 are 0, 100, 100 and 0, and half their sum is the area of 100.
    m.insert("PolygonVertData",
             QVariant::fromValue(QList<float>{0, 0, 10, 0, 10, 0, 10, 10, 10, 10, 0, 10, 0, 10, 0, 0}));
    m.insert("FractureVertData", QVariant::fromValue(QList<float>{}));
    m.insert("Disk", QVariant::fromValue(QList<double>{}));
    m.insert("DiskNum", 0);
    m.insert("DiskREnlarge", 1.0);
    m.insert("Compactness", QString("0.92"));
    m.insert("FractureWidth", 0.0);
    m.insert("FractureWidthType", 0);
    m.insert("DiskDistributionType", QString("0"));
    m.insert("DiskDistributionTypeRmin", QString("0.5"));
    m.insert("DiskDistributionTypeRmax", QString("1"));
    m.insert("DiskDistributionTypeRMean", QString("0.75"));
    m.insert("DiskDistributionTypeStandardDeviation", QString("0.1"));
    m.insert("DiskDistributionTypePower", QString("1.1"));
    m.insert("CustomRModel", QStringList{});
    m.insert("TimeStep", QString("1e-3"));
    m.insert("VertData", QVariant::fromValue(QList<float>{}));
    return m;
}

} // namespace

TEST(EnlargeItemMap, GenerationWritesTheDiskKeys)
{
    // The expected time step equals the smallest radius of each row: the mean itself for type 0
    // (0.75 or 1), and Rmin = 0.5 for type 1.
    const struct
    {
        const char* name;
        QString type, rmean;
        int widthType;
        double width;
        QString timeStep;
        bool bondKept;
    } cases[] = {
        {"new item", "0", "0.75", 0, 0.0, "0.75", false},
        {"equal radius 1", "0", "1", 0, 0.0, "1", false},
        {"uniform", "1", "0.75", 0, 0.0, "0.5", false},
        {"strips", "1", "0.75", 1, 0.4, "0.5", true},
        {"width 0: plain lines", "1", "0.75", 1, 0.0, "0.5", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QVariantMap m = NewItemWithSquare();
        m["DiskDistributionType"] = c.type;
        m["DiskDistributionTypeRMean"] = c.rmean;
        m["FractureWidthType"] = c.widthType;
        m["FractureWidth"] = c.width;
        // The line runs along y = 5 from x = -1 to 11, so it crosses the whole square and sticks
        // out by 1 at both ends.
        m["FractureVertData"] = QVariant::fromValue(QList<float>{-1, 5, 11, 5});
        // Four equal coordinates cannot pass for the 16 floats of a fresh result. Rows without
        // strips must remove the key, not just leave it alone.
        m["FractureBondVertData"] = QVariant::fromValue(QList<float>{9, 9, 9, 9}); // from an earlier run
        const EnlargeMapGenerationOutcome out = GenerateEnlargementDisksInMap(m, 11u);
        ASSERT_EQ(out.status, EnlargeGenerationStatus::Generated) << out.error.toStdString();
        EXPECT_TRUE(out.error.isEmpty());
        const QList<double> disks = m.value("Disk").value<QList<double>>();
        const QList<float> vert = m.value("VertData").value<QList<float>>();
        EXPECT_EQ(m.value("DiskNum").toInt(), out.diskNum);
        // Each disk takes three doubles in Disk and eight floats in VertData, so both lists must
        // grow in step with the count.
        EXPECT_EQ(disks.size(), 3 * out.diskNum);
        EXPECT_EQ(vert.size(), 8 * out.diskNum);
        EXPECT_GT(out.diskNum, 0);
        EXPECT_EQ(m.value("TimeStep").toString(), c.timeStep);
        EXPECT_GT(m.value("DiskREnlarge").toDouble(), 1.0);
        EXPECT_EQ(m.contains("FractureBondVertData"), c.bondKept);
        if (c.bondKept)
        {
            EXPECT_EQ(m.value("FractureBondVertData").value<QList<float>>().size(), 16);
            // The strip takes 10 x 0.4 = 4 from the square's 100. The tolerance is wider than for
            // the plain square because 0.4 has no exact binary form, while 0 and 10 do.
            EXPECT_NEAR(m.value("PolygonArea").toDouble(), 96.0, 1e-4);
        }
        else
        {
            EXPECT_NEAR(m.value("PolygonArea").toDouble(), 100.0, 1e-9);
        }
        for (int i = 0; i < out.diskNum; ++i)
        {
            // The double is narrowed before the comparison, since a float such as 0.1f never
            // equals the double 0.1.
            EXPECT_EQ(vert[8 * i + 2], static_cast<float>(disks[3 * i + 2]));
            EXPECT_EQ(vert[8 * i + 7], 1.0f);
        }
    }
    // The worked square: equal radius 1 gives 30 disks.
    QVariantMap m = NewItemWithSquare();
    // Only the mean changes; the type stays "0", so every disk gets radius 1.
    m["DiskDistributionTypeRMean"] = QString("1");
    EXPECT_EQ(GenerateEnlargementDisksInMap(m, 1u).diskNum, 30);
    EXPECT_EQ(m.value("DiskNum").toInt(), 30);
}

TEST(EnlargeItemMap, RefusalLeavesTheMapAsItWas)
{
    // Type "4" reads the grading list, three strings a bin: lower bound, upper bound, weight. The
    // type codes are the item's own: the power law is "3" here but 5 in CRadiusDistribution. In
    // the last row a disk of radius 1e-4 covers about 3.1e-8, so the square of 100 would take
    // thousands of millions of them.
    const struct
    {
        const char* name;
        QString type, rmean, rmin;
        QStringList grading;
        QString text;
    } cases[] = {
        {"empty grading table", "4", "0.75", "0.5", {}, kGradingWeightText},
        {"bin with equal bounds", "4", "0.75", "0.5", {"0.5", "0.5", "1"}, kGradingBinText},
        {"equal radius 0", "0", "0", "0.5", {}, kRadiusNotPositiveText},
        {"unreadable radius", "0", "abc", "0.5", {}, kRadiusNotPositiveText},
        {"power law from 0", "3", "0.75", "0", {}, kRadiusNotPositiveText},
        {"normal mean far outside", "2", "50", "0.5", {}, kNormalMassText},
        {"a thousand million disks", "0", "1e-4", "0.5", {}, kDiskLimitText},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QVariantMap m = NewItemWithSquare();
        m["DiskDistributionTypeRMean"] = QString("1");
        // A successful run comes first, so the map holds 30 real disks that a refusal could
        // damage.
        ASSERT_EQ(GenerateEnlargementDisksInMap(m, 3u).status, EnlargeGenerationStatus::Generated);
        m["DiskDistributionType"] = c.type;
        m["DiskDistributionTypeRMean"] = c.rmean;
        m["DiskDistributionTypeRmin"] = c.rmin;
        m["CustomRModel"] = c.grading;
        // Copied after the parameters are edited, so the comparison below covers the inputs as
        // well as the earlier results. Later writes to m detach it from this copy.
        const QVariantMap before = m;
        const EnlargeMapGenerationOutcome out = GenerateEnlargementDisksInMap(m, 3u);
        EXPECT_EQ(out.status, EnlargeGenerationStatus::Refused);
        EXPECT_EQ(out.error, c.text);
        EXPECT_EQ(m, before);
        EXPECT_EQ(m.value("DiskNum").toInt(), 30);
    }
}

TEST(EnlargeItemMap, NoRegionWritesNoDisksAndSaysSo)
{
    QVariantMap m = NewItemWithSquare();
    // Two sides of the square are left out. The open chain (0,0), (10,0), (10,10) encloses
    // nothing.
    m["PolygonVertData"] = QVariant::fromValue(QList<float>{0, 0, 10, 0, 10, 0, 10, 10});
    // A stale count that must become 0: unlike a refusal, this outcome does write to the map.
    m["DiskNum"] = 12;
    const EnlargeMapGenerationOutcome out = GenerateEnlargementDisksInMap(m, 3u);
    EXPECT_EQ(out.status, EnlargeGenerationStatus::NoDisks);
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_EQ(m.value("DiskNum").toInt(), 0);
    EXPECT_TRUE(m.value("Disk").value<QList<double>>().isEmpty());
    EXPECT_EQ(m.value("PolygonArea").toDouble(), 0.0);
}
