// QtCore entry points over property maps: outlines and meshes read the map and write only the
// mesh counts.
#include "GeometryItemMaps.h"

#include <QVariant>
#include <gtest/gtest.h>

using namespace Geometry2D;

// Checks which keys of a caller's QVariantMap each entry point may touch, by copying the map
// before a call and comparing the whole map afterwards. Numbers go in both as doubles and as text,
// since both forms are read. The mesh test uses one map for an accepted call and then a refused
// one, so its second half starts from the counts left by the first.
TEST(GeometryItemMaps, OutlinesLeaveTheMapUnchanged)
{
    QVariantMap circle{{"StartAngle", 0.0},     {"EndAngle", QStringLiteral("360")},
                       {"LocationX", 1.0},      {"LocationY", 2.0},
                       {"CircleRadius", 3.0},   {"SegmentCount", 12},
                       {"RotationAngle", 30.0}, {"RotationCenterX", 1.0},
                       {"RotationCenterY", 5.0}};
    const QVariantMap before = circle;
    EXPECT_EQ(MakeCircleVertData(circle).size(), 48);
    EXPECT_EQ(circle, before);
    QVariantMap ring = circle;
    ring.insert("OutsideCircleRadius", 3.0);
    ring.insert("InsideCircleRadius", QStringLiteral("not a number")); // reads as 0
    const QVariantMap ringBefore = ring;
    EXPECT_EQ(MakeRingVertData(ring).size(), 2 * 12 * 4);
    EXPECT_EQ(ring, ringBefore);
    EXPECT_TRUE(MakeCircleVertData(QVariantMap{}).isEmpty()); // count 0
}

TEST(GeometryItemMaps, MeshWritesOnlyItsCounts)
{
    QVariantMap mesh{{"GenMeshType", 0},
                     {"Xmin", 0.0},
                     {"Xmax", 2.0},
                     {"Ymin", 0.0},
                     {"Ymax", 1.0},
                     {"MeshL", 0.5},
                     {"MeshW", QStringLiteral("0.5")}};
    QVariantMap expected = mesh;
    EXPECT_EQ(GeneratePartitionMesh(mesh).size(), 32);
    // The 2 by 1 box in cells of 0.5 has 4 x 2 = 8 cells and 5 + 3 = 8 lines, and 8 lines of 4
    // floats give the 32 above.
    expected.insert("MeshNum", 8);
    expected.insert("LineNum", 8);
    EXPECT_EQ(mesh, expected);
    // A refused size must overwrite the 8s still in the map with 0.
    mesh.insert("MeshL", 0.0);
    EXPECT_TRUE(GeneratePartitionMesh(mesh).isEmpty());
    EXPECT_EQ(mesh.value("MeshNum").toInt(), 0);
    EXPECT_EQ(mesh.value("LineNum").toInt(), 0);
}
