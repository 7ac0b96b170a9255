// Colour bar: labels and segment colours read back from an offscreen rendering, the size and
// strip rules against hand-computed values, border codes, cursors and dragging.
#include "ColorBarWidget.h"
#include "ColorSchemes.h"
#include "WidgetTestApp.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
// The values equal Qt::AlignLeft, AlignRight, AlignTop and AlignBottom, passed to the widget as
// plain ints.
constexpr int AlignLeft = 1, AlignRight = 2, AlignTop = 32, AlignBottom = 64;

// Sets the same sizes that MetricsOf measures, 9 for labels and 11 for the title. The tests call
// it before AdjustWidgetSize, since the expected sizes come from these fonts.
void UsePinnedFonts(ColorBarWidget& bar)
{
    bar.SetLabelFont(PinnedFont(9));
    bar.SetTitleFont(PinnedFont(11));
}

// The image has the widget's size, so widget coordinates from GetBarRect and LabelBoxes index its
// pixels directly. Leaving out DrawWindowBackground keeps the white fill wherever the widget
// paints nothing, which the unpainted-strip test relies on.
QImage Render(ColorBarWidget& bar)
{
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The text drawn alone, the way a label is drawn, on a white image of the same size.
QImage RenderText(QSize size, const QFont& font, const QRect& box, int flags, const QString& text)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(box, flags, text);
    return image;
}

// Number of pixels inside box that differ between the two images, and the dark ones in a.
std::pair<int, int> CompareBox(const QImage& a, const QImage& b, const QRect& box)
{
    int differ = 0, dark = 0;
    // Clipping to a keeps the pixel reads in range when a box reaches past the edge. The second
    // image must be at least as large as a, because only a is consulted.
    const QRect clipped = box.intersected(a.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
        {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++differ;
            // Dark pixels are counted in a alone. Two blank images would also show no difference,
            // so callers need this count to know that text was really drawn.
            if (qGray(a.pixel(x, y)) < 128)
                ++dark;
        }
    return {differ, dark};
}

// Compares red, green and blue separately and ignores alpha. The tolerance is inclusive, so 0
// demands equal channels.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

struct Metrics
{
    // In order: label height, title height, width of "-1.000E+00", width of "1.000E+01", width of
    // the title. MetricsOf fills them by position, so reordering the fields would silently swap
    // values of the same type.
    int lh, th, w0, lw, tw;
};

Metrics MetricsOf(const QString& title)
{
    const QFontMetrics label(PinnedFont(9));
    const QFontMetrics titleMetrics(PinnedFont(11));
    return {label.height(), titleMetrics.height(), label.horizontalAdvance(QStringLiteral("-1.000E+00")),
            label.horizontalAdvance(QStringLiteral("1.000E+01")), titleMetrics.horizontalAdvance(title)};
}
} // namespace

// Checks the untouched defaults: ten segments, hence eleven labels. It first compares the strings,
// then the boxes, then the pixels, so a failure shows which stage went wrong.
TEST(ColorBarWidget, InitialLabelsReadZeroToOneBottomToTopRightOfTheStrip)
{
    TestApp();
    ColorBarWidget bar;
    UsePinnedFonts(bar);
    bar.AdjustWidgetSize();
    const QImage image = Render(bar);

    const QRect strip = bar.GetBarRect();
    const QFontMetrics metrics(PinnedFont(9));
    const int lh = metrics.height();
    const QStringList expected = {"0.000E+00", "1.000E-01", "2.000E-01", "3.000E-01", "4.000E-01", "5.000E-01",
                                  "6.000E-01", "7.000E-01", "8.000E-01", "9.000E-01", "1.000E+00"};
    EXPECT_EQ(bar.LabelTexts(), expected);
    // All boxes share the width of the widest label, so this maximum is needed before any single
    // box can be computed.
    int wmax = 0;
    for (const QString& text : expected)
        wmax = std::max(wmax, metrics.horizontalAdvance(text));
    // Label 0 belongs to the bottom of the strip and label 10 to the top. With strip height 201,
    // strip top 10 and lh 15, k = 5 gives trunc(100.5) = 100, then 100 + 10 - 7.5 = 102.5, so the
    // box starts at row 102. Both truncations matter for an exact match.
    for (int k = 0; k <= 10; ++k)
    {
        SCOPED_TRACE(expected[k].toStdString());
        // Hand rule: a box wmax x lh, 5 pixels right of the strip, centred on the k-th tick.
        const int top =
            static_cast<int>(std::trunc(std::trunc(strip.height() * (1 - k / 10.0)) + strip.top() - lh / 2.0));
        // QRect::right() is the last column inside the strip, so four free columns lie between the
        // strip and the box.
        const QRect box(strip.right() + 5, top, wmax, lh);
        EXPECT_EQ(bar.LabelBoxes()[k], box);
        const QImage alone =
            RenderText(image.size(), PinnedFont(9), box, Qt::AlignLeft | Qt::AlignVCenter, expected[k]);
        // An exact match is possible because PinnedFont turns antialiasing off and the reference
        // is drawn with the same font, box and flags. Anything else painted inside the box would
        // count as a difference.
        const auto [differ, dark] = CompareBox(image, alone, box);
        EXPECT_EQ(differ, 0) << "the label reads its text at its place";
        EXPECT_GT(dark, 10) << "the label is drawn";
    }
    // Bottom label below the top one: values rise upward.
    EXPECT_GT(bar.LabelBoxes()[0].top(), bar.LabelBoxes()[10].top());
}

// Each case states its strip as insets from the widget's edges, so one subtraction gives the
// expected rectangle. The label boxes are then derived from that strip, not from the widget's own
// answers.
TEST(ColorBarWidget, SizeStripAndLabelBoxesFollowTheLayoutRules)
{
    TestApp();
    // Expected strip insets (left, top, right, bottom) from the metrics and the label column L.
    using Insets = std::function<QMargins(const Metrics&, int L)>;
    struct Case
    {
        const char* name;
        bool horizontal;
        int labels;
        int title;
        const char* titleText;
        int margin;
        // L is the width of the label column, w0 plus the case's margin. Horizontal cases ignore
        // it, so there the margin has no influence on the expected strip.
        Insets insets;
    };
    // With lh 15 and th 18, a title above a vertical strip takes 15 + 18 + 10 = 43 pixels, while
    // an empty one leaves 10. The end without a title keeps lh / 2, room for half of the outermost
    // label. In the horizontal cases w0 / 2 * 2 is integer arithmetic that drops an odd pixel: 71
    // becomes 70.
    const Case cases[] = {
        {"vertical, labels right, no title", false, AlignRight, AlignTop, "", 10,
         [](const Metrics& m, int L) { return QMargins(0, 10, L, m.lh / 2); }},
        {"vertical, labels left, title top", false, AlignLeft, AlignTop, "速度(m/s)", 5,
         [](const Metrics& m, int L) { return QMargins(L, m.lh + m.th + 10, 0, m.lh / 2); }},
        {"vertical, labels right, title bottom", false, AlignRight, AlignBottom, "位移(m)", 10,
         [](const Metrics& m, int L) { return QMargins(0, m.lh / 2, L, 10 + m.lh + m.th); }},
        {"vertical, labels left, no title at the bottom", false, AlignLeft, AlignBottom, "", 5,
         [](const Metrics& m, int L) { return QMargins(L, m.lh / 2, 0, 10); }},
        {"vertical, labels right, title top, margin 5", false, AlignRight, AlignTop, "速度X(m/s)", 5,
         [](const Metrics& m, int L) { return QMargins(0, m.lh + m.th + 10, L, m.lh / 2); }},
        {"horizontal, labels bottom, title top", true, AlignBottom, AlignTop, "速度(m/s)", 10,
         [](const Metrics& m, int) { return QMargins(m.w0 / 2 * 2, m.lh + m.th, m.w0 / 2 * 2, m.lh + 5); }},
        {"horizontal, labels top, no title at the bottom", true, AlignTop, AlignBottom, "", 5,
         [](const Metrics& m, int) { return QMargins(m.w0 / 2 * 2, m.lh + 5, m.w0 / 2 * 2, 0); }},
        {"horizontal, labels top, title top", true, AlignTop, AlignTop, "位移Y(m)", 10,
         [](const Metrics& m, int) { return QMargins(m.w0 / 2 * 2, m.lh + 5 + m.lh + m.th, m.w0 / 2 * 2, 0); }},
        {"horizontal, labels bottom, title bottom", true, AlignBottom, AlignBottom, "位移Y(m)", 5,
         [](const Metrics& m, int) { return QMargins(m.w0 / 2 * 2, 0, m.w0 / 2 * 2, m.lh + 5 + m.lh + m.th); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ColorBarWidget bar(nullptr, c.margin);
        UsePinnedFonts(bar);
        const QString title = QString::fromUtf8(c.titleText);
        bar.SetTitleContent(title);
        bar.SetHorizontalLayout(c.horizontal);
        bar.SetLabelAlignment(c.labels);
        bar.SetTitleAlignment(c.title);
        bar.AdjustWidgetSize();

        const Metrics m = MetricsOf(title);
        // Horizontal, lw 50 gives 50 * 1.4 * 10 + 5 = 705 by 120. Vertical, lw 60, tw 80, lh 15
        // and th 18 give 2 * 80 = 160 by 18 + 105 + 300 = 423. An empty title has tw 0, so the
        // label width decides.
        const QSize expectedSize = c.horizontal ? QSize(static_cast<int>(m.lw * 1.4 * 10 + 5), 120)
                                                : QSize(2 * std::max(m.lw, m.tw), m.th + 105 + 2 * 10 * m.lh);
        EXPECT_EQ(bar.size(), expectedSize);

        const QRect strip = QRect(QPoint(0, 0), expectedSize).marginsRemoved(c.insets(m, m.w0 + c.margin));
        EXPECT_EQ(bar.GetBarRect(), strip);

        const QFontMetrics metrics(PinnedFont(9));
        // One default label stands for the widest of them here, which assumes that the pinned font
        // gives its digits equal widths.
        const int wmax = metrics.horizontalAdvance(QStringLiteral("0.000E+00"));
        const QList<QRect> boxes = bar.LabelBoxes();
        ASSERT_EQ(boxes.size(), 11);
        QRect first, last;
        if (c.horizontal)
        {
            // Below the strip the box starts 5 rows after the last strip row. Above it the box
            // touches the strip, and the 5 extra pixels of the inset lie on the far side of the
            // labels.
            const int top = c.labels == AlignBottom ? strip.bottom() + 5 : strip.top() - m.lh;
            // Both end labels are centred on the strip's edges, so half of each hangs over. The
            // right edge is left + width, one past QRect::right(); using right() would move the
            // last box by a pixel.
            first = QRect(static_cast<int>(std::trunc(strip.left() - wmax / 2.0)), top, wmax, m.lh);
            last = QRect(static_cast<int>(std::trunc(strip.left() + strip.width() - wmax / 2.0)), top, wmax, m.lh);
        }
        else
        {
            // On the left the box width is subtracted too, so the labels end 5 pixels before the
            // strip whatever their width.
            const int left = c.labels == AlignRight ? strip.right() + 5 : strip.left() - 5 - wmax;
            // The first label is the lowest one. With strip top 10, height 300 and lh 15 it starts
            // at trunc(310 - 7.5) = 302, and the last one at trunc(10 - 7.5) = 2.
            first = QRect(left, static_cast<int>(std::trunc(strip.top() + strip.height() - m.lh / 2.0)), wmax, m.lh);
            last = QRect(left, static_cast<int>(std::trunc(strip.top() - m.lh / 2.0)), wmax, m.lh);
        }
        EXPECT_EQ(boxes.first(), first);
        EXPECT_EQ(boxes.last(), last);
    }
}

// Finds the title by colour instead of by position: every red pixel is sorted into a top band, a
// bottom band or the rest, and only the expected band may hold some.
TEST(ColorBarWidget, TheTitleIsDrawnInItsBand)
{
    TestApp();
    struct Case
    {
        bool horizontal;
        int title;
        int labels;
        bool expectTop;
    };
    for (const Case& c : {Case{false, AlignTop, AlignRight, true}, Case{false, AlignBottom, AlignLeft, false},
                          Case{true, AlignTop, AlignBottom, true}, Case{true, AlignBottom, AlignTop, false}})
    {
        SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " title " << c.title);
        ColorBarWidget bar;
        UsePinnedFonts(bar);
        bar.SetTitleContent(QStringLiteral("速度(m/s)"));
        bar.SetTitleColor(QColor(255, 0, 0));
        bar.SetColorScheme(6); // gray strip, so red pixels can only be the title
        bar.SetHorizontalLayout(c.horizontal);
        bar.SetLabelAlignment(c.labels);
        bar.SetTitleAlignment(c.title);
        bar.AdjustWidgetSize();
        const QImage image = Render(bar);
        const int th = QFontMetrics(PinnedFont(11)).height();
        int top = 0, bottom = 0, elsewhere = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor p = image.pixelColor(x, y);
                // Grey has equal red and green, so it cannot pass both limits. White fails on
                // green and black label text fails on red, which leaves the title's pixels.
                if (p.red() < 150 || p.green() > 100)
                    continue;
                if (y <= th + 10) // the baseline is at th + 5 at most; descenders go below it
                    ++top;
                else if (y >= image.height() - th - 10)
                    ++bottom;
                else
                    ++elsewhere;
            }
        EXPECT_GT(c.expectTop ? top : bottom, 10);
        // The opposite band and the middle must be empty, so a title drawn twice or spilling out
        // of its band fails as well.
        EXPECT_EQ(c.expectTop ? bottom : top, 0);
        EXPECT_EQ(elsewhere, 0);
    }
}

TEST(ColorBarWidget, OrientationChangeResizesAndAnUnchangedOneDoesNot)
{
    TestApp();
    ColorBarWidget bar;
    UsePinnedFonts(bar);
    bar.AdjustWidgetSize();
    const QSize vertical = bar.size();
    // An arbitrary size that the layout rules would not produce, so any recalculation by the next
    // call becomes visible.
    bar.resize(50, 60);
    bar.SetHorizontalLayout(false);
    EXPECT_EQ(bar.size(), QSize(50, 60)) << "the same orientation keeps the user's size";
    bar.SetHorizontalLayout(true);
    EXPECT_EQ(bar.size().height(), 120);
    bar.SetHorizontalLayout(false);
    // Switching back computes the size from the metrics again; it does not restore the 50 by 60
    // set by hand.
    EXPECT_EQ(bar.size(), vertical);
}

// Reads one pixel at the middle of each segment, away from the edges where rounding could pick the
// neighbouring colour.
TEST(ColorBarWidget, SegmentColoursReadBackAtTheirCentresInBothModes)
{
    TestApp();
    struct Case
    {
        bool horizontal;
        bool discrete;
        int code;
        int segments;
    };
    for (const Case& c : {Case{false, true, 1, 5}, Case{true, true, -3, 5}, Case{false, false, 7, 4},
                          Case{true, false, 2, 4}, Case{false, true, 6, 1}})
    {
        SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " discrete " << c.discrete << " code "
                                        << c.code << " segments " << c.segments);
        ColorBarWidget bar;
        UsePinnedFonts(bar);
        bar.SetColorScheme(c.code);
        bar.SetSegmentNum(c.segments);
        bar.SetSegmentMode(c.discrete);
        bar.SetHorizontalLayout(c.horizontal);
        bar.SetLabelAlignment(c.horizontal ? AlignBottom : AlignRight);
        bar.AdjustWidgetSize();
        const QImage image = Render(bar);
        const QRect strip = bar.GetBarRect();
        const int n = c.segments;
        // Discrete mode needs one colour per segment. The blended mode needs one per boundary, n +
        // 1 in all, because segment i runs from colour i to colour i + 1; with 4 segments, the
        // last one reads colours[4].
        const QList<QColor> colors = GenerateSchemeColors(c.code, c.discrete ? n : n + 1);
        for (int i = 0; i < n; ++i)
        {
            QPoint centre;
            if (c.horizontal)
            {
                // Both edges are truncated before the offset is added. With width 101, n = 4 and i
                // = 1 they fall at 25 and 50, so the centre is column 37 of the strip when its
                // left is 0.
                const int x0 = static_cast<int>(strip.width() * (double(i) / n)) + strip.left();
                const int x1 = static_cast<int>(strip.width() * (double(i + 1) / n)) + strip.left();
                centre = QPoint((x0 + x1) / 2, strip.center().y());
            }
            else
            {
                // Segment 0 lies at the bottom, so the fraction is turned round. With height 200,
                // top 10 and n = 4, segment 0 spans rows 160 to 210 and is read at 185.
                const int y0 = static_cast<int>(strip.height() * (1 - double(i + 1) / n)) + strip.top();
                const int y1 = static_cast<int>(strip.height() * (1 - double(i) / n)) + strip.top();
                centre = QPoint(strip.center().x(), (y0 + y1) / 2);
            }
            const QColor pixel = image.pixelColor(centre);
            QColor expected = colors[i];
            if (!c.discrete)
            {
                const QColor& a = colors[i];
                const QColor& b = colors[i + 1];
                // Halfway through a blend the colour is the mean of both ends: red 0 and 255 give
                // 127.
                expected = QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
            }
            // Flat segments must match exactly. Blended ones may differ by 8 per channel, since
            // the sampled pixel need not lie at the exact middle of the gradient.
            EXPECT_TRUE(Near(pixel, expected, c.discrete ? 0 : 8))
                << "segment " << i << " reads " << pixel.name().toStdString() << ", expected "
                << expected.name().toStdString();
        }
    }
}

// Two causes leave the strip blank: a scheme code that yields no colours, and a segment count of
// zero or less.
TEST(ColorBarWidget, SchemesWithoutColoursAndCountsBelowOneLeaveTheStripUnpainted)
{
    TestApp();
    struct Case
    {
        int code;
        int segments;
        bool discrete;
        int labels;
    };
    // The labels depend on the count and not on the colours: 5 segments still give 5 + 1 = 6
    // labels under a scheme without colours, while 0 and -3 give none.
    for (const Case& c : {Case{8, 5, false, 6}, Case{-9, 5, true, 6}, Case{1, 0, true, 0}, Case{1, -3, false, 0}})
    {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " segments " << c.segments);
        ColorBarWidget bar;
        UsePinnedFonts(bar);
        bar.SetColorScheme(c.code);
        bar.SetSegmentNum(c.segments);
        bar.SetSegmentMode(c.discrete);
        // A fixed size is enough here, as the strip is read back from the widget and not compared
        // with the layout rules.
        bar.resize(120, 300);
        const QImage image = Render(bar);
        const QRect strip = bar.GetBarRect();
        int painted = 0;
        for (int y = strip.top(); y <= strip.bottom(); y += 3)
            for (int x = strip.left(); x <= strip.right(); x += 3)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ++painted;
        // White is the fill colour from Render, so any other value on the sampled grid would be
        // paint from the widget.
        EXPECT_EQ(painted, 0);
        EXPECT_EQ(bar.LabelTexts().size(), c.labels);
    }
}

// A range of zero width has a step of zero, so all eleven labels repeat the same value. With
// scientific notation off, a figure count of 2 means two digits after the point: 2.5 reads "2.50".
TEST(ColorBarWidget, EqualRangeEndsGiveEqualLabels)
{
    TestApp();
    ColorBarWidget bar;
    bar.SetValueRange(2.5, 2.5);
    bar.SetScientificNotation(false);
    bar.SetSignificantFigure(2);
    const QStringList labels = bar.LabelTexts();
    ASSERT_EQ(labels.size(), 11);
    for (const QString& label : labels)
        EXPECT_EQ(label, QStringLiteral("2.50"));
}

namespace
{
// sendEvent delivers the event directly, so its effects can be checked as soon as this returns,
// with no event loop and no visible window. Local and global positions are passed separately, and
// the caller must move both by the same amount.
void SendMouse(QWidget* w, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button)
{
    // A release reports no button as held. A move with NoButton is plain hovering, while a move
    // with a real button is a drag.
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// The parent owns the bar and deletes it, so the raw pointer needs no cleanup. The bar at (100,
// 80), 120 by 150, inside 400 by 300, has 100 pixels free on the left, 80 above, 180 on the right
// and 70 below.
struct DragFixture
{
    QWidget parent;
    ColorBarWidget* bar;
    DragFixture()
    {
        parent.resize(400, 300);
        bar = new ColorBarWidget(&parent);
        bar->setGeometry(100, 80, 120, 150);
    }
};
} // namespace

TEST(ColorBarWidget, BorderCodesAndCursorsFollowThePointer)
{
    TestApp();
    DragFixture f;
    // These must equal the bar's size in DragFixture, as the positions near the right and bottom
    // edges are counted from them.
    const int W = 120, H = 150;
    struct Case
    {
        QPoint pos;
        int code;
        Qt::CursorShape cursor;
    };
    // Code 1 is the interior, 2 to 5 are left, right, top and bottom, and 6 to 9 are the corners
    // top-left, top-right, bottom-left and bottom-right. The side zones are pinned at their
    // limits: x = 7 is still the left edge and x = 8 is not; on the right, 113 is the edge and 112
    // is not. Opposite corners share a diagonal cursor.
    const Case cases[] = {
        {{W / 2, H / 2}, 1, Qt::OpenHandCursor},  {{2, H / 2}, 2, Qt::SizeHorCursor},
        {{7, H / 2}, 2, Qt::SizeHorCursor},       {{8, H / 2}, 1, Qt::OpenHandCursor},
        {{W - 2, H / 2}, 3, Qt::SizeHorCursor},   {{W - 7, H / 2}, 3, Qt::SizeHorCursor},
        {{W - 8, H / 2}, 1, Qt::OpenHandCursor},  {{W / 2, 2}, 4, Qt::SizeVerCursor},
        {{W / 2, H - 2}, 5, Qt::SizeVerCursor},   {{2, 2}, 6, Qt::SizeFDiagCursor},
        {{W - 2, 2}, 7, Qt::SizeBDiagCursor},     {{2, H - 2}, 8, Qt::SizeBDiagCursor},
        {{W - 2, H - 2}, 9, Qt::SizeFDiagCursor},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "at " << c.pos.x() << "," << c.pos.y());
        EXPECT_EQ(f.bar->HitTestBorder(c.pos), c.code);
        SendMouse(f.bar, QEvent::MouseMove, c.pos, c.pos, Qt::NoButton);
        // Qt sets this attribute in setCursor and clears it in unsetCursor, so it tells an
        // explicit cursor from an inherited one.
        EXPECT_TRUE(f.bar->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(f.bar->cursor().shape(), c.cursor);
    }
    EXPECT_EQ(f.bar->HitTestBorder(QPoint(-3, 10)), 0);
    // The last case left a diagonal cursor set, so this move has something to remove.
    SendMouse(f.bar, QEvent::MouseMove, QPoint(-3, 10), QPoint(-3, 10), Qt::NoButton);
    EXPECT_FALSE(f.bar->testAttribute(Qt::WA_SetCursor)) << "outside every zone the cursor is unset";
}

TEST(ColorBarWidget, DragsStayInsideTheParentAndResizesStopAtTheMinimumSize)
{
    TestApp();
    struct Case
    {
        const char* name;
        QPoint press;   // widget-local press position
        QPoint delta;   // cursor movement
        QSize minimum;  // minimum size set on the widget
        QRect expected; // geometry after the move
    };
    // An arbitrary screen point; the expected rectangles depend only on how far the cursor moves
    // from it.
    const QPoint globalPress(500, 500);
    // A move keeps the size and stops at the parent: 400 - 120 = 280 and 300 - 150 = 150. A resize
    // keeps the opposite edge fixed: the right edge stops at 400, giving width 400 - 100 = 300,
    // and the top edge at 0, giving height 150 + 80 = 230. Dragging the top-left corner inward
    // stops at the minimum, with the far corner still at (220, 230), so the position is 220 - 40 =
    // 180 and 230 - 30 = 200.
    const Case cases[] = {
        {"move inside", {60, 75}, {30, 40}, {0, 0}, {130, 120, 120, 150}},
        {"move past the top-left", {60, 75}, {-500, -500}, {0, 0}, {0, 0, 120, 150}},
        {"move past the bottom-right", {60, 75}, {1000, 1000}, {0, 0}, {280, 150, 120, 150}},
        {"right edge past the parent", {118, 75}, {1000, 0}, {0, 0}, {100, 80, 300, 150}},
        {"top edge past the parent", {60, 1}, {0, -1000}, {0, 0}, {100, 0, 120, 230}},
        {"bottom-right corner past the top-left one", {118, 148}, {-1000, -1000}, {40, 30}, {100, 80, 40, 30}},
        {"top-left corner past the bottom-right one", {1, 1}, {1000, 1000}, {40, 30}, {180, 200, 40, 30}},
        {"left edge widens", {1, 75}, {-50, 0}, {0, 0}, {50, 80, 170, 150}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DragFixture f;
        // Set before the press so that the whole drag runs under it. A size of 0 by 0 sets no
        // lower limit.
        f.bar->setMinimumSize(c.minimum);
        SendMouse(f.bar, QEvent::MouseButtonPress, c.press, globalPress, Qt::LeftButton);
        EXPECT_EQ(f.bar->FrameColor(), QColor(Qt::red));
        // The full distance arrives in a single move event, so the limits must hold for one large
        // jump and not only for small steps.
        SendMouse(f.bar, QEvent::MouseMove, c.press + c.delta, globalPress + c.delta, Qt::LeftButton);
        EXPECT_EQ(f.bar->geometry(), c.expected);
        // Release must end the drag completely: frame transparent again, border code 0 and no
        // explicit cursor left.
        SendMouse(f.bar, QEvent::MouseButtonRelease, c.press + c.delta, globalPress + c.delta, Qt::LeftButton);
        EXPECT_EQ(f.bar->FrameColor(), QColor(Qt::transparent));
        EXPECT_EQ(f.bar->DragBorderCode(), 0);
        EXPECT_FALSE(f.bar->testAttribute(Qt::WA_SetCursor));
    }
}

TEST(ColorBarWidget, TheRightButtonNeitherDragsNorTurnsTheFrameRed)
{
    TestApp();
    DragFixture f;
    const QRect before = f.bar->geometry();
    // The point is in the interior, where a left press would start a move, so the button is the
    // only difference from the drag cases.
    SendMouse(f.bar, QEvent::MouseButtonPress, QPoint(60, 75), QPoint(500, 500), Qt::RightButton);
    EXPECT_EQ(f.bar->FrameColor(), QColor(Qt::transparent));
    EXPECT_EQ(f.bar->DragBorderCode(), 0);
    SendMouse(f.bar, QEvent::MouseMove, QPoint(90, 95), QPoint(530, 520), Qt::RightButton);
    // The move of 30 by 20 would fit inside the parent, so an unchanged geometry cannot come from
    // the limits.
    EXPECT_EQ(f.bar->geometry(), before);
}

// A top-level bar has no parent rectangle to stay inside, and the expected result is that press
// and move leave its geometry alone.
TEST(ColorBarWidget, WithoutAParentADragChangesNothing)
{
    TestApp();
    ColorBarWidget bar;
    bar.setGeometry(10, 10, 100, 100);
    SendMouse(&bar, QEvent::MouseButtonPress, QPoint(50, 50), QPoint(500, 500), Qt::LeftButton);
    SendMouse(&bar, QEvent::MouseMove, QPoint(80, 80), QPoint(530, 530), Qt::LeftButton);
    EXPECT_EQ(bar.geometry(), QRect(10, 10, 100, 100));
}
