// ColorBarWidget: size rule, strip layout, painting and the drag/resize interaction.
#include "ColorBarWidget.h"

#include "ColorSchemes.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// Sample values standing for a typical label: the size rule measures the first, the strip
// layout the second.
constexpr double SizeSampleValue = 9.9999999999;
// With three digits in scientific format this prints as -1.000E+00, one character longer than the
// size sample's 1.000E+01, so the label column has room for a sign. As a fixed sample is measured,
// the strip does not shift when the value range changes.
constexpr double BarSampleValue = -0.999999999;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

Qt::CursorShape CursorOf(int code)
{
    switch (code)
    {
    case ColorBarWidget::Inside: return Qt::OpenHandCursor;
    case ColorBarWidget::LeftEdge:
    case ColorBarWidget::RightEdge: return Qt::SizeHorCursor;
    case ColorBarWidget::TopEdge:
    case ColorBarWidget::BottomEdge: return Qt::SizeVerCursor;
    case ColorBarWidget::TopLeftCorner:
    case ColorBarWidget::BottomRightCorner: return Qt::SizeFDiagCursor;
    // Serves the top-right and bottom-left corners. NoBorder would land here too, so
    // mouseMoveEvent handles it before calling.
    default: return Qt::SizeBDiagCursor;
    }
}
} // namespace

ColorBarWidget::ColorBarWidget(QWidget* parent, int labelColumnMargin)
    : QWidget(parent), m_labelColumnMargin(labelColumnMargin)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // Moves must arrive with no button held, or the cursor shape could not follow the borders on
    // hover.
    setMouseTracking(true);
}

ColorBarWidget::~ColorBarWidget() = default;

// The order of the two values is not checked; a minimum above the maximum gives labels that fall
// along the strip.
void ColorBarWidget::SetValueRange(double min, double max)
{
    m_valueMin = min;
    m_valueMax = max;
    update();
}

// Any count is stored as given, and the layout methods treat one below 1 as no strip. The widget
// keeps its size; AdjustWidgetSize() fits it to the new count.
void ColorBarWidget::SetSegmentNum(int count)
{
    m_segmentCount = count;
    update();
}

void ColorBarWidget::SetSegmentMode(bool discrete)
{
    m_segmentMode = discrete ? 1 : 0;
    update();
}

// Only stores the format. It shows with the next repaint, which the setters that call update()
// request.
void ColorBarWidget::SetScientificNotation(bool on) { m_numberFormat = on ? 'E' : 'f'; }

void ColorBarWidget::SetSignificantFigure(int digits)
{
    m_precision = digits;
    update();
}

void ColorBarWidget::SetColorScheme(int code) { m_schemeCode = code; }

void ColorBarWidget::SetHorizontalLayout(bool horizontal)
{
    // Resizing only on a real change keeps a size the user has dragged when the same settings are
    // applied again. The new flag is stored first because SizeByRule() reads it.
    if (horizontal != m_horizontal)
    {
        m_horizontal = horizontal;
        resize(SizeByRule());
    }
    update();
}

// The layout compares this value for equality with single alignment flags, so a combination such
// as AlignLeft | AlignVCenter reserves no room for labels.
void ColorBarWidget::SetLabelAlignment(int flags)
{
    m_labelAlignment = flags;
    update();
}

void ColorBarWidget::SetTitleAlignment(int flags)
{
    m_titleAlignment = flags;
    update();
}

void ColorBarWidget::SetTitleContent(const QString& title)
{
    m_title = title;
    update();
}

void ColorBarWidget::SetTitleFont(QFont font)
{
    m_titleFont = font;
    update();
}

void ColorBarWidget::SetLabelFont(QFont font)
{
    m_labelFont = font;
    update();
}

void ColorBarWidget::SetTitleColor(QColor colour)
{
    m_titleColor = colour;
    update();
}

void ColorBarWidget::SetLabelColor(QColor colour)
{
    m_labelColor = colour;
    update();
}

QString ColorBarWidget::FormatLabel(double value) const { return QString::number(value, m_numberFormat, m_precision); }

QSize ColorBarWidget::SizeByRule() const
{
    const QFontMetrics labelMetrics(m_labelFont);
    const QFontMetrics titleMetrics(m_titleFont);
    const int lw = labelMetrics.horizontalAdvance(FormatLabel(SizeSampleValue));
    const int tw = titleMetrics.horizontalAdvance(m_title);
    const int lh = labelMetrics.height();
    const int th = titleMetrics.height();
    // A count below 1 draws no strip; it sizes like an empty bar rather than a negative one.
    const int n = std::max(m_segmentCount, 0);
    // With a label 60 pixels wide and 10 segments, a horizontal bar is 60 * 1.4 * 10 + 5 = 845
    // wide. Upright, with label height 16 and title height 20, it is 20 + 105 + 2 * 10 * 16 = 445
    // high.
    if (m_horizontal)
        return QSize(Trunc(lw * 1.4 * n + 5), 120);
    return QSize(2 * std::max(lw, tw), th + 105 + 2 * n * lh);
}

// The setters for title, fonts, digits and segment count leave the size alone, so this is called
// after them when the widget should fit its new content.
void ColorBarWidget::AdjustWidgetSize()
{
    resize(SizeByRule());
    update();
}

// Starts from the whole widget and cuts away room for labels and title; segments and label boxes
// are both placed from the result, which keeps them aligned. An empty title takes no band.
QRect ColorBarWidget::GetBarRect() const
{
    QRect bar = rect();
    const QFontMetrics labelMetrics(m_labelFont);
    const int lh = labelMetrics.height();
    const int w0 = labelMetrics.horizontalAdvance(FormatLabel(BarSampleValue));
    const int labelColumn = w0 + m_labelColumnMargin;
    const int labelRow = lh + 5;
    const int titleBand = m_title.isEmpty() ? 0 : lh + QFontMetrics(m_titleFont).height();

    if (!m_horizontal)
    {
        // Half a label height stays free at the end away from the title, since the outermost label
        // is centred on the strip's end. With label height 16, title height 20 and a title on top,
        // the strip of a 445 pixel widget loses 36 + 10 above and 8 below, leaving 391.
        if (m_titleAlignment == Qt::AlignTop)
            bar.adjust(0, titleBand + 10, 0, -(lh / 2));
        else if (m_titleAlignment == Qt::AlignBottom)
            bar.adjust(0, lh / 2, 0, -(10 + titleBand));
        if (m_labelAlignment == Qt::AlignLeft)
            bar.adjust(labelColumn, 0, 0, 0);
        else if (m_labelAlignment == Qt::AlignRight)
            bar.adjust(0, 0, -labelColumn, 0);
        return bar;
    }

    const int h = w0 / 2;
    // The label and title insets add up. With a sample label 70 wide, each block takes 35 from
    // both sides, 70 a side when both apply, and labels and title on the same side stack their
    // heights.
    if (m_labelAlignment == Qt::AlignTop)
        bar.adjust(h, labelRow, -h, 0);
    else if (m_labelAlignment == Qt::AlignBottom)
        bar.adjust(h, 0, -h, -labelRow);
    if (m_titleAlignment == Qt::AlignTop)
        bar.adjust(h, titleBand, -h, 0);
    else if (m_titleAlignment == Qt::AlignBottom)
        bar.adjust(h, 0, -h, -titleBand);
    return bar;
}

int ColorBarWidget::HitTestBorder(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return NoBorder;
    const bool left = pos.x() < BorderWidth;
    const bool right = pos.x() > width() - BorderWidth;
    const bool top = pos.y() < BorderWidth;
    const bool bottom = pos.y() > height() - BorderWidth;
    // Corners are tested before edges, because a point in a corner also satisfies both edge tests
    // and would otherwise resize in one direction only.
    if (top && left)
        return TopLeftCorner;
    if (top && right)
        return TopRightCorner;
    if (bottom && left)
        return BottomLeftCorner;
    if (bottom && right)
        return BottomRightCorner;
    if (left)
        return LeftEdge;
    if (right)
        return RightEdge;
    if (top)
        return TopEdge;
    if (bottom)
        return BottomEdge;
    return Inside;
}

QList<QColor> ColorBarWidget::GetSchemeColors(int count) const { return GenerateSchemeColors(m_schemeCode, count); }

QStringList ColorBarWidget::LabelTexts() const
{
    QStringList texts;
    const int n = m_segmentCount;
    if (n < 1)
        return texts;
    // n segments have n + 1 boundaries, each with a label: for 0..5 in ten segments, label 3 reads
    // 0 + 5 * 3 / 10 = 1.5.
    for (int k = 0; k <= n; ++k)
        texts.append(FormatLabel(m_valueMin + (m_valueMax - m_valueMin) * k / n));
    return texts;
}

// Gives one box per entry of LabelTexts(), in the same order, so paintEvent can pair them by
// index. All boxes take the width of the widest text.
QList<QRect> ColorBarWidget::LabelBoxes() const
{
    QList<QRect> boxes;
    const QStringList texts = LabelTexts();
    if (texts.isEmpty())
        return boxes;
    const QFontMetrics metrics(m_labelFont);
    const int lh = metrics.height();
    int wmax = 0;
    for (const QString& text : texts)
        wmax = std::max(wmax, metrics.horizontalAdvance(text));
    const QRect bar = GetBarRect();
    const int n = m_segmentCount;
    for (int k = 0; k <= n; ++k)
    {
        const double f = static_cast<double>(k) / n;
        if (m_horizontal)
        {
            // Centres the box on the segment boundary: for a strip at 35, 400 wide, the middle
            // label with a box width of 60 starts at 200 + 35 - 30 = 205.
            const int left = Trunc(Trunc(bar.width() * f) + bar.left() - wmax / 2.0);
            const int top = m_labelAlignment == Qt::AlignBottom ? bar.bottom() + 5 : bar.top() - lh;
            boxes.append(QRect(left, top, wmax, lh));
        }
        else
        {
            // Screen y grows downwards, so 1 - f puts the minimum at the bottom. For a strip at
            // 46, 400 high, label 1 of 4 with height 16 starts at 300 + 46 - 8 = 338.
            const int top = Trunc(Trunc(bar.height() * (1 - f)) + bar.top() - lh / 2.0);
            const int left = m_labelAlignment == Qt::AlignRight ? bar.right() + 5 : bar.left() - 5 - wmax;
            boxes.append(QRect(left, top, wmax, lh));
        }
    }
    return boxes;
}

// Each edge is computed from the full strip length, not by adding up segment widths, so rounding
// does not accumulate and neighbours share an edge without gap or overlap. A width of 100 in three
// segments has edges at 0, 33, 66 and 100.
QList<QRect> ColorBarWidget::SegmentRects() const
{
    QList<QRect> segments;
    const int n = m_segmentCount;
    if (n < 1)
        return segments;
    const QRect bar = GetBarRect();
    for (int i = 0; i < n; ++i)
    {
        const double t0 = static_cast<double>(i) / n;
        const double t1 = static_cast<double>(i + 1) / n;
        if (m_horizontal)
        {
            const int x0 = Trunc(bar.width() * t0) + bar.left();
            const int x1 = Trunc(bar.width() * t1) + bar.left();
            segments.append(QRect(x0, bar.top(), x1 - x0, bar.height()));
        }
        else
        {
            // Segment 0 lies at the bottom, so its upper edge comes from t1 and its lower one from
            // t0.
            const int y0 = Trunc(bar.height() * (1 - t1)) + bar.top();
            const int y1 = Trunc(bar.height() * (1 - t0)) + bar.top();
            segments.append(QRect(bar.left(), y0, bar.width(), y1 - y0));
        }
    }
    return segments;
}

// Draws frame, strip, labels and title in that order. The title comes last because the method
// returns early when there is none to draw.
void ColorBarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_frameColor, 2));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the two-pixel pen inside the widget. The frame is drawn on every paint; only
    // its colour, red during a press and transparent after release, makes it show.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));

    // The strip: n + 1 colours in gradient mode, n in segment mode. A scheme that gives fewer
    // colours than the segments need (unknown code) leaves the strip unpainted.
    const QList<QRect> segments = SegmentRects();
    const int n = static_cast<int>(segments.size());
    const bool discrete = m_segmentMode != 0;
    const QList<QColor> colors = GetSchemeColors(discrete ? n : n + 1);
    if (n > 0 && colors.size() >= (discrete ? n : n + 1))
    {
        for (int i = 0; i < n; ++i)
        {
            const QRect& segment = segments[i];
            if (discrete)
            {
                painter.fillRect(segment, colors[i]);
                continue;
            }
            QLinearGradient gradient;
            if (m_horizontal)
            {
                gradient.setStart(segment.left(), segment.top());
                gradient.setFinalStop(segment.left() + segment.width(), segment.top());
            }
            else
            {
                // Runs from bottom to top, so colour i sits at the low-value end. Colour i + 1
                // ends this segment and starts the next, which makes the strip continuous.
                gradient.setStart(segment.left(), segment.top() + segment.height());
                gradient.setFinalStop(segment.left(), segment.top());
            }
            gradient.setColorAt(0, colors[i]);
            gradient.setColorAt(1, colors[i + 1]);
            // Grows the area by one pixel to the right and below. The extra pixel takes a padded
            // end colour, and in a horizontal strip the next segment paints over the extra column.
            painter.fillRect(segment.adjusted(0, 0, 1, 1), gradient);
        }
    }

    painter.setFont(m_labelFont);
    painter.setPen(m_labelColor);
    const QStringList texts = LabelTexts();
    const QList<QRect> boxes = LabelBoxes();
    const int textFlags = m_horizontal ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignVCenter);
    for (qsizetype k = 0; k < texts.size() && k < boxes.size(); ++k)
        painter.drawText(boxes[k], textFlags, texts[k]);

    if (m_title.isEmpty())
        return;
    painter.setFont(m_titleFont);
    painter.setPen(m_titleColor);
    // Has to follow setFont(), since the painter reports the metrics of its current font.
    const QFontMetrics titleMetrics = painter.fontMetrics();
    const int tw = titleMetrics.horizontalAdvance(m_title);
    const int th = titleMetrics.height();
    // Centres the title on the widget, not on the strip. A title wider than the widget gives a
    // negative x and is cut at both ends.
    const int x = (width() - tw) / 2;
    int baseline = 0;
    if (!m_horizontal)
    {
        // drawText() with a point takes the text's baseline, so the title height is the offset
        // from the top. In an upright bar any alignment other than top goes to the bottom.
        baseline = m_titleAlignment == Qt::AlignTop ? th : height() - 5;
    }
    else if (m_titleAlignment == Qt::AlignTop)
    {
        baseline = m_labelAlignment == Qt::AlignTop ? th : th + 5;
    }
    else if (m_titleAlignment == Qt::AlignBottom)
    {
        baseline = height() - 5;
    }
    else
    {
        // A horizontal bar draws its title only for exactly top or bottom alignment.
        return;
    }
    painter.drawText(x, baseline, m_title);
}

void ColorBarWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        // Ignoring the event lets other buttons reach the parent widget.
        event->ignore();
        return;
    }
    m_dragBorder = HitTestBorder(event->position().toPoint());
    // The start is kept in global coordinates because the drag moves the widget itself, which
    // would shift local positions under a resting pointer.
    m_pressGlobalPos = event->globalPosition().toPoint();
    m_pressGeometry = geometry();
    m_frameColor = Qt::red;
    update();
    event->accept();
}

void ColorBarWidget::mouseMoveEvent(QMouseEvent* event)
{
    const int code = HitTestBorder(event->position().toPoint());
    if (code == NoBorder)
        unsetCursor();
    else
        setCursor(CursorOf(code));
    // Hover moves arrive here too, and m_dragBorder tells them from a drag. It keeps the border
    // chosen at the press, so a drag goes on when the pointer leaves the widget. DragTo() needs a
    // parent to limit the movement.
    if (m_dragBorder != NoBorder && parentWidget())
        DragTo(event->globalPosition().toPoint());
    event->accept();
}

// Works from the geometry at the press plus the total pointer offset, not step by step, so
// clamping on the way leaves no drift when the pointer comes back.
void ColorBarWidget::DragTo(const QPoint& globalPos)
{
    const QPoint d = globalPos - m_pressGlobalPos;
    const QRect parentRect = parentWidget()->rect();
    if (m_dragBorder == Inside)
    {
        const QPoint target = m_pressGeometry.topLeft() + d;
        // The limits are kept at 0 or more because std::clamp needs its lower bound not above the
        // upper one, even if the widget is larger than its parent. A 120 wide widget in an 800
        // wide parent stops at x = 680.
        const int maxX = std::max(0, parentRect.width() - width());
        const int maxY = std::max(0, parentRect.height() - height());
        move(std::clamp(target.x(), 0, maxX), std::clamp(target.y(), 0, maxY));
        return;
    }

    // Edges as plain coordinates (right and bottom exclusive). A moved edge never passes the
    // opposite one by more than the minimum size allows, so a corner dragged across the
    // widget stops at the minimum size instead of flipping the rectangle.
    const int minWidth = std::max(minimumWidth(), 2 * BorderWidth);
    const int minHeight = std::max(minimumHeight(), 2 * BorderWidth);
    int left = m_pressGeometry.left();
    int top = m_pressGeometry.top();
    int right = left + m_pressGeometry.width();
    int bottom = top + m_pressGeometry.height();
    const bool moveLeft = m_dragBorder == LeftEdge || m_dragBorder == TopLeftCorner || m_dragBorder == BottomLeftCorner;
    const bool moveRight =
        m_dragBorder == RightEdge || m_dragBorder == TopRightCorner || m_dragBorder == BottomRightCorner;
    const bool moveTop = m_dragBorder == TopEdge || m_dragBorder == TopLeftCorner || m_dragBorder == TopRightCorner;
    const bool moveBottom =
        m_dragBorder == BottomEdge || m_dragBorder == BottomLeftCorner || m_dragBorder == BottomRightCorner;
    // With edges at 100 and 220 and a minimum width of 20, a move by 150 gives min(250, 200), so
    // the left edge stops at 200.
    if (moveLeft)
        left = std::min(left + d.x(), right - minWidth);
    if (moveRight)
        right = std::max(right + d.x(), left + minWidth);
    if (moveTop)
        top = std::min(top + d.y(), bottom - minHeight);
    if (moveBottom)
        bottom = std::max(bottom + d.y(), top + minHeight);

    // Clip to the parent, then keep the minimum size from the left and top edges.
    left = std::max(left, parentRect.left());
    top = std::max(top, parentRect.top());
    right = std::min(right, parentRect.left() + parentRect.width());
    bottom = std::min(bottom, parentRect.top() + parentRect.height());
    // Clipping can push the edges past each other, so negative extents become 0 before the minimum
    // applies. setWidth() and setHeight() move the right and bottom edges, and the top-left corner
    // stays.
    QRect r(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    if (r.width() < minWidth)
        r.setWidth(minWidth);
    if (r.height() < minHeight)
        r.setHeight(minHeight);
    setGeometry(r);
}

void ColorBarWidget::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragBorder = NoBorder;
    unsetCursor();
    // Hides the frame drawn during the press.
    m_frameColor = Qt::transparent;
    update();
    event->accept();
}
