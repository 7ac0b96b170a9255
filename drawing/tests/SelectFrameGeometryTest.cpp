// Outline and returned path of the selection frame for each select mode.
#include "CGL2DSelectFrame.h"

#include <gtest/gtest.h>

#include <cmath>

using VOREX2DView::BuildSelectOutline;
using VOREX2DView::SelectPathForMode;

namespace
{

using Path = std::vector<glm::vec2>;

TEST(SelectOutline, RectangleHasFourCornersInOrder)
{
    // The corners run from the first point to (first x, last y), the last point and (last x, first
    // y). The middle point (30, 40) plays no part.
    const Path outline = BuildSelectOutline(2, {{10, 20}, {30, 40}, {50, 80}});
    EXPECT_EQ(outline, (Path{{10, 20}, {10, 80}, {50, 80}, {50, 20}}));
}

TEST(SelectOutline, CircleHasHundredPointsOnTheRimStartingAtAngleZero)
{
    // The offset (3, 4) gives radius 5. A hundred points are 3.6 degrees apart, so index 25 is a
    // quarter turn on, at (100, 105).
    const Path outline = BuildSelectOutline(3, {{100, 100}, {103, 104}});
    ASSERT_EQ(outline.size(), 100u);
    EXPECT_FLOAT_EQ(outline[0].x, 105.0f);
    EXPECT_FLOAT_EQ(outline[0].y, 100.0f);
    EXPECT_NEAR(outline[25].x, 100.0f, 1e-4);
    EXPECT_NEAR(outline[25].y, 105.0f, 1e-4);
    for (const glm::vec2& p : outline)
        EXPECT_NEAR(std::hypot(p.x - 100.0f, p.y - 100.0f), 5.0, 1e-4);
}

// An outline does not repeat its first point at the end. Mode 9 shows that a number above 4 is
// handled as a polygon too.
TEST(SelectOutline, PolygonIsThePathItself)
{
    const Path path{{1, 1}, {9, 1}, {9, 7}, {3, 8}};
    EXPECT_EQ(BuildSelectOutline(4, path), path);
    EXPECT_EQ(BuildSelectOutline(9, path), path);
}

// Modes 0, 1 and negative numbers give no outline even for a usable path, while the dragging modes
// give none for an empty path.
TEST(SelectOutline, NoOutlineWithoutDraggingModeOrPath)
{
    EXPECT_TRUE(BuildSelectOutline(0, {{1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(BuildSelectOutline(1, {{1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(BuildSelectOutline(-3, {{1, 1}, {2, 2}}).empty());
    for (int mode : {2, 3, 4})
        EXPECT_TRUE(BuildSelectOutline(mode, {}).empty()) << mode;
}

// Rectangle and circle are reduced to first and last point, and a polygon keeps every point.
TEST(SelectPath, ModeDecidesWhichPointsAreReturned)
{
    const Path path{{10, 20}, {30, 40}, {50, 80}};
    EXPECT_EQ(SelectPathForMode(2, path), (Path{{10, 20}, {50, 80}}));
    EXPECT_EQ(SelectPathForMode(3, path), (Path{{10, 20}, {50, 80}}));
    EXPECT_EQ(SelectPathForMode(4, path), path);
    EXPECT_EQ(SelectPathForMode(1, Path{{7, 8}}), (Path{{7, 8}}));
    // Mode 0 returns a given path unchanged, although it has no outline.
    EXPECT_EQ(SelectPathForMode(0, path), path);
    // A single pressed point is both ends of a rectangle or circle.
    EXPECT_EQ(SelectPathForMode(2, Path{{5, 6}}), (Path{{5, 6}, {5, 6}}));
}

// Modes 2 and 3 need a first and a last point, which an empty path does not have, so emptiness has
// to be handled before either is read.
TEST(SelectPath, EmptyPathGivesEmptyResultInEveryMode)
{
    for (int mode : {0, 1, 2, 3, 4, 7})
        EXPECT_TRUE(SelectPathForMode(mode, {}).empty()) << mode;
}

} // namespace
