// ColorBarWidget: the colour legend floating over a 2D view of any of the three programs.
//
// A strip of colour segments with n + 1 evenly spaced value labels and an optional title. It
// holds no model data: the view sets the properties and the value range. The user drags it
// inside its parent and resizes it by its 8-pixel borders. Every paint derives the layout from
// the current size; colour lists are recomputed on each paint. GUI thread only.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

class ColorBarWidget : public QWidget
{
    Q_OBJECT

public:
    // Border codes of HitTestBorder; 0 = outside the widget (or no drag).
    enum BorderCode
    {
        NoBorder = 0,
        Inside = 1,
        LeftEdge = 2,
        RightEdge = 3,
        TopEdge = 4,
        BottomEdge = 5,
        TopLeftCorner = 6,
        TopRightCorner = 7,
        BottomLeftCorner = 8,
        BottomRightCorner = 9,
    };
    static constexpr int BorderWidth = 8;

    // labelColumnMargin: the space right of the widest sample label kept for the label column
    // (10 in the solver, 5 in the pre- and post-processor).
    explicit ColorBarWidget(QWidget* parent = nullptr, int labelColumnMargin = 10);
    ~ColorBarWidget() override;

    void SetValueRange(double min, double max);
    void SetSegmentNum(int count);
    void SetSegmentMode(bool discrete);
    void SetScientificNotation(bool on); // no repaint
    void SetSignificantFigure(int digits);
    void SetColorScheme(int code); // no repaint
    void SetHorizontalLayout(bool horizontal);
    void SetLabelAlignment(int flags);
    void SetTitleAlignment(int flags);
    void SetTitleContent(const QString& title);
    void SetTitleFont(QFont font);
    void SetLabelFont(QFont font);
    void SetTitleColor(QColor colour);
    void SetLabelColor(QColor colour);

    // Resizes by the size rule and repaints.
    void AdjustWidgetSize();
    // The rectangle of the colour strip inside the widget.
    QRect GetBarRect() const;
    int HitTestBorder(const QPoint& pos) const;
    // count colours of the current scheme code; empty for codes beyond the seven schemes.
    QList<QColor> GetSchemeColors(int count) const;

    // The label texts, bottom (or left) first, and the box each is drawn in.
    QStringList LabelTexts() const;
    QList<QRect> LabelBoxes() const;
    // The colour strip's segments in paint order (empty when no strip is drawn).
    QList<QRect> SegmentRects() const;

    int LabelColumnMargin() const { return m_labelColumnMargin; }
    bool IsHorizontal() const { return m_horizontal; }
    double ValueMin() const { return m_valueMin; }
    double ValueMax() const { return m_valueMax; }
    int ColorSchemeCode() const { return m_schemeCode; }
    int SegmentCount() const { return m_segmentCount; }
    QColor FrameColor() const { return m_frameColor; }
    int DragBorderCode() const { return m_dragBorder; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString FormatLabel(double value) const;
    QSize SizeByRule() const;
    void DragTo(const QPoint& globalPos);

    double m_valueMin = 0.0;
    double m_valueMax = 1.0;
    int m_segmentCount = 10;
    char m_numberFormat = 'E';
    int m_segmentMode = 0;
    bool m_horizontal = false;
    int m_labelAlignment = Qt::AlignRight;
    int m_titleAlignment = Qt::AlignTop;
    int m_schemeCode = 0;
    QString m_title;
    int m_precision = 3;
    QFont m_labelFont;
    QFont m_titleFont;
    QColor m_labelColor = Qt::black;
    QColor m_titleColor = Qt::black;
    const int m_labelColumnMargin;

    int m_dragBorder = NoBorder;
    QPoint m_pressGlobalPos;
    QRect m_pressGeometry;
    QColor m_frameColor = Qt::transparent;
};
