// Colour schemes: the documented list cases and agreement with the drawing's CPU reference.
#include "ColorBarWidget.h"
#include "ColorMapReference.h"
#include "ColorSchemes.h"
#include "WidgetTestApp.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// One list request with the entries worth checking. Only selected indices are compared, so a case
// can pin the ends or a sharp change without spelling out the whole list.
struct ListCase
{
    const char* name;
    int code;
    int count;
    // (index, expected colour) pairs; index -1 = last.
    std::vector<std::pair<int, QColor>> expected;
};

// Goes through a new widget on each call, so no scheme carries over from an earlier case. The sign
// of the code is passed on as it is, and the widget does the reversing.
QList<QColor> SchemeColors(int code, int count)
{
    ColorBarWidget widget;
    widget.SetColorScheme(code);
    return widget.GetSchemeColors(count);
}
} // namespace

TEST(ColorSchemes, ListsMatchTheDocumentedCases)
{
    TestApp();
    const ListCase cases[] = {
        {"Jet runs dark blue, light green, dark red",
         1,
         11,
         {{0, QColor(0, 0, 127)}, {5, QColor(127, 255, 127)}, {-1, QColor(127, 0, 0)}}},
        {"code 0 draws as Jet", 0, 11, {{0, QColor(0, 0, 127)}, {-1, QColor(127, 0, 0)}}},
        {"reversed Gray",
         -6,
         3,
         {{0, QColor(255, 255, 255)}, {1, QColor::fromRgbF(0.5f, 0.5f, 0.5f)}, {2, QColor(0, 0, 0)}}},
        {"ColdToHot stops", 7, 21, {{9, QColor(0, 0, 255)}, {10, QColor(0, 0, 128)}, {11, QColor(255, 0, 0)}}},
        {"HSV starts and ends red", 4, 11, {{0, QColor(255, 0, 0)}, {-1, QColor(255, 0, 0)}}},
        {"BlueToRed runs blue to red", 2, 5, {{0, QColor(0, 0, 255)}, {-1, QColor(255, 0, 0)}}},
        {"Hot runs black to white", 5, 4, {{0, QColor(0, 0, 0)}, {1, QColor(255, 0, 0)}, {-1, QColor(255, 255, 255)}}},
        {"one colour takes t = 0", 1, 1, {{0, QColor(0, 0, 127)}}},
        {"one reversed colour takes t = 0", -7, 1, {{0, QColor(0, 255, 255)}}},
    };
    for (const ListCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const QList<QColor> colors = SchemeColors(c.code, c.count);
        ASSERT_EQ(colors.size(), c.count);
        for (const auto& [index, colour] : c.expected)
        {
            const QColor actual = colors[index < 0 ? colors.size() - 1 : index];
            // Compares 8-bit channels, because QColor equality also sees the finer 16-bit values
            // that a colour computed from floats can carry. rgb() reports an opaque alpha whatever
            // the colour holds, hence the separate alpha check.
            EXPECT_EQ(actual.rgb(), colour.rgb()) << "entry " << index << ": " << actual.name().toStdString()
                                                  << " expected " << colour.name().toStdString();
            EXPECT_EQ(actual.alpha(), 255);
        }
    }
}

TEST(ColorSchemes, UnknownCodesAndCountsBelowOneGiveNoColours)
{
    TestApp();
    // 8 lies just past the last scheme. INT32_MIN has no positive counterpart in an int, so simply
    // negating it to find the scheme would overflow. The last two pairs combine a valid code with
    // a count of 0 and of -5.
    const std::pair<int, int> cases[] = {{8, 10}, {-9, 10}, {1000, 3}, {INT32_MIN, 3}, {1, 0}, {3, -5}};
    for (const auto& [code, count] : cases)
        EXPECT_TRUE(SchemeColors(code, count).isEmpty()) << "code " << code << " count " << count;
}

TEST(ColorSchemes, EverySchemeIsWithinOneStepOfTheDrawingReference)
{
    TestApp();
    for (int code = 1; code <= 7; ++code)
    {
        const QList<QColor> colors = SchemeColors(code, 11);
        const QList<QColor> reversed = SchemeColors(-code, 11);
        ASSERT_EQ(colors.size(), 11);
        for (int i = 0; i < 11; ++i)
        {
            // Eleven colours give ten steps, so t runs from 0 to 1 and both ends are compared.
            const float t = static_cast<float>(i) / 10.0f;
            // The reference numbers its maps one higher than the scheme codes, so code 1 is
            // compared with map 2.
            const glm::vec3 reference = VOREXTest::ReferenceColor(code + 1, t);
            const QColor& c = colors[i];
            SCOPED_TRACE(testing::Message() << "code " << code << " t " << t << " got " << c.name().toStdString());
            // One 8-bit step is 1 / 255. The extra 1e-6 absorbs float error when the difference is
            // exactly one step.
            EXPECT_NEAR(c.redF(), reference.r, 1.0 / 255 + 1e-6);
            EXPECT_NEAR(c.greenF(), reference.g, 1.0 / 255 + 1e-6);
            EXPECT_NEAR(c.blueF(), reference.b, 1.0 / 255 + 1e-6);
            EXPECT_EQ(reversed[10 - i].rgb(), c.rgb()) << "a negative code reverses the list";
        }
    }
}

TEST(ColorSchemes, PreviewStripsPaintEachColumnWithTheSchemeColour)
{
    TestApp();
    const QList<ColorSchemePreviewMaker>& makers = ColorSchemePreviewMakers();
    ASSERT_EQ(makers.size(), 7);
    const char* const names[] = {"Jet", "BlueToRed", "Turbo", "HSV", "Hot", "Gray", "ColdToHot"};
    for (int k = 0; k < 7; ++k)
    {
        EXPECT_EQ(makers[k].name, QLatin1String(names[k]));
        const QImage strip = makers[k].maker(21, 4).toImage();
        ASSERT_EQ(strip.size(), QSize(21, 4));
        // Maker k draws scheme code k + 1. Asking for as many colours as the strip has columns
        // pairs column x with entry x, and the samples are the first, middle and last columns.
        const QList<QColor> colors = GenerateSchemeColors(k + 1, 21);
        for (int x : {0, 10, 20})
        {
            const QColor pixel = strip.pixelColor(x, 2);
            EXPECT_NEAR(pixel.red(), colors[x].red(), 1) << names[k] << " column " << x;
            EXPECT_NEAR(pixel.green(), colors[x].green(), 1) << names[k] << " column " << x;
            EXPECT_NEAR(pixel.blue(), colors[x].blue(), 1) << names[k] << " column " << x;
        }
    }
}
