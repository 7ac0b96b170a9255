// ColorSchemes: the colour formulas, list generation and preview strips.
#include "ColorSchemes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// Turns a scheme code and a position from 0 to 1 into a colour, and builds colour lists and
// preview strips from it. ColorSchemeColorAt picks the formula; GenerateColors samples it at even
// steps and CreatePreview once per pixel column. The sign of a code is handled in
// GenerateSchemeColors alone, which drops it, generates the list and then reverses it, so the
// functions it calls work with absolute codes.
enum SchemeCode
{
    Jet = 1,
    BlueToRed = 2,
    Turbo = 3,
    Hsv = 4,
    Hot = 5,
    Gray = 6,
    ColdToHot = 7,
};

template <typename Real> Real Clamp01(Real v) { return std::clamp(v, Real(0), Real(1)); }

// Jet from integer components: each channel x 255, truncated toward zero.
template <typename Real> QColor JetColor(Real t)
{
    // Each channel is a plateau around x = 3, 2 or 1 with sloping sides. At t = 0.5, x is 2, which
    // gives 0.5, 1 and 0.5, hence (127, 255, 127) after truncation.
    const Real x = 4 * t;
    const Real r = Clamp01(Real(1.5) - std::abs(x - 3));
    const Real g = Clamp01(Real(1.5) - std::abs(x - 2));
    const Real b = Clamp01(Real(1.5) - std::abs(x - 1));
    return QColor(static_cast<int>(r * 255), static_cast<int>(g * 255), static_cast<int>(b * 255));
}

// Turbo: fifth-degree polynomial fit in 0..255, rounded.
QColor TurboColor(double t)
{
    t = Clamp01(t);
    const double r = 34.61 + t * (1172.33 + t * (-10793.56 + t * (33300.12 + t * (-38394.49 + 14825.05 * t))));
    const double g = 23.31 + t * (557.33 + t * (1225.33 + t * (-3574.96 + t * (1073.77 + 707.56 * t))));
    const double b = 27.2 + t * (3211.1 + t * (-15327.97 + t * (27814.0 + t * (-22569.18 + 6838.66 * t))));
    // The fit overshoots the byte range even inside 0..1: at t = 1 blue comes to about -6.19 and
    // has to be raised to 0.
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return QColor(channel(r), channel(g), channel(b));
}

// ColdToHot: piecewise linear through five stops; a position on a stop takes the lower pair.
QColor ColdToHotColor(double t)
{
    struct Stop
    {
        double position, red, green, blue;
    };
    static constexpr Stop stops[] = {
        {0.00, 0, 1, 1}, {0.45, 0, 0, 1}, {0.50, 0, 0, 0.50196}, {0.55, 1, 0, 0}, {1.00, 1, 1, 0},
    };
    for (int j = 0; j + 1 < 5; ++j)
    {
        const Stop& a = stops[j];
        const Stop& b = stops[j + 1];
        // t = 0.475 lies between the stops 0.45 and 0.50, so f is 0.5 and blue is halfway from 1
        // to 0.50196, about 0.75. A t outside 0..1 matches no pair and ends as black.
        if (a.position <= t && t <= b.position)
        {
            const double f = (t - a.position) / (b.position - a.position);
            return QColor::fromRgbF(static_cast<float>(a.red + (b.red - a.red) * f),
                                    static_cast<float>(a.green + (b.green - a.green) * f),
                                    static_cast<float>(a.blue + (b.blue - a.blue) * f));
        }
    }
    return QColor(0, 0, 0);
}

QList<QColor> GenerateColors(int absoluteCode, int count)
{
    QList<QColor> colors;
    if (count < 1)
        return colors;
    colors.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        // Dividing by count - 1 puts the last colour at t = 1: five colours sit at 0, 0.25, 0.5,
        // 0.75 and 1. A single colour would divide by zero.
        const double t = count == 1 ? 0.0 : static_cast<double>(i) / (count - 1);
        colors.append(ColorSchemeColorAt(absoluteCode, t));
    }
    return colors;
}

QPixmap CreatePreview(int absoluteCode, int width, int height)
{
    // A pixmap with a zero side is null and cannot be painted on, so each side is at least 1. With
    // width 0 the loop does not run and the strip stays transparent.
    QPixmap pixmap(std::max(width, 1), std::max(height, 1));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    for (int x = 0; x < width; ++x)
    {
        const double t = width > 1 ? static_cast<double>(x) / (width - 1) : 0.0;
        // The strip computes Jet in single precision, as the drawing does.
        const QColor colour =
            absoluteCode == Jet ? JetColor(static_cast<float>(t)) : ColorSchemeColorAt(absoluteCode, t);
        painter.fillRect(QRect(x, 0, 1, height), colour);
    }
    return pixmap;
}
} // namespace

QColor ColorSchemeColorAt(int absoluteCode, double t)
{
    switch (absoluteCode)
    {
    case 0:
    case Jet: return JetColor(t);
    // The hue falls from 240 degrees (blue) at t = 0 to 0 (red) at t = 1. t is not clamped here,
    // so it must already be in 0..1.
    case BlueToRed: return QColor::fromHsvF(static_cast<float>((1 - t) * 240.0 / 360.0), 1.0f, 1.0f);
    case Turbo: return TurboColor(t);
    case Hsv: return QColor::fromHsvF(static_cast<float>(Clamp01(t)), 1.0f, 1.0f);
    case Hot: {
        // Red, green and blue fill one after another, each over a third of the range: t = 0.5
        // gives x = 1.5 and so (1, 0.5, 0).
        const double x = 3 * t;
        return QColor::fromRgbF(static_cast<float>(Clamp01(x)), static_cast<float>(Clamp01(x - 1)),
                                static_cast<float>(Clamp01(x - 2)));
    }
    case Gray: {
        const float v = static_cast<float>(Clamp01(t));
        return QColor::fromRgbF(v, v, v);
    }
    case ColdToHot: return ColdToHotColor(t);
    default: return QColor();
    }
}

QList<QColor> GenerateJetColors(int count) { return GenerateColors(Jet, count); }
QList<QColor> GenerateBlueToRedColors(int count) { return GenerateColors(BlueToRed, count); }
QList<QColor> GenerateTurboColors(int count) { return GenerateColors(Turbo, count); }
QList<QColor> GenerateHsvColors(int count) { return GenerateColors(Hsv, count); }
QList<QColor> GenerateHotColors(int count) { return GenerateColors(Hot, count); }
QList<QColor> GenerateGrayColors(int count) { return GenerateColors(Gray, count); }
QList<QColor> GenerateColdToHotColors(int count) { return GenerateColors(ColdToHot, count); }

QList<QColor> GenerateSchemeColors(int code, int count)
{
    // Checked before the sign is dropped, so that -code cannot overflow even for the smallest int.
    if (code < -ColdToHot || code > ColdToHot)
        return {};
    QList<QColor> colors = GenerateColors(code < 0 ? -code : code, count);
    if (code < 0)
        std::reverse(colors.begin(), colors.end());
    return colors;
}

QPixmap CreateJetPreview(int width, int height) { return CreatePreview(Jet, width, height); }
QPixmap CreateBlueToRedPreview(int width, int height) { return CreatePreview(BlueToRed, width, height); }
QPixmap CreateTurboPreview(int width, int height) { return CreatePreview(Turbo, width, height); }
QPixmap CreateHsvPreview(int width, int height) { return CreatePreview(Hsv, width, height); }
QPixmap CreateHotPreview(int width, int height) { return CreatePreview(Hot, width, height); }
QPixmap CreateGrayPreview(int width, int height) { return CreatePreview(Gray, width, height); }
QPixmap CreateColdToHotPreview(int width, int height) { return CreatePreview(ColdToHot, width, height); }

// The table is built on the first call and shared afterwards. Its order must follow SchemeCode,
// because the settings dialog fills its combo box in this order and stores the item index.
const QList<ColorSchemePreviewMaker>& ColorSchemePreviewMakers()
{
    static const QList<ColorSchemePreviewMaker> makers = {
        {QStringLiteral("Jet"), &CreateJetPreview},
        {QStringLiteral("BlueToRed"), &CreateBlueToRedPreview},
        {QStringLiteral("Turbo"), &CreateTurboPreview},
        {QStringLiteral("HSV"), &CreateHsvPreview},
        {QStringLiteral("Hot"), &CreateHotPreview},
        {QStringLiteral("Gray"), &CreateGrayPreview},
        {QStringLiteral("ColdToHot"), &CreateColdToHotPreview},
    };
    return makers;
}
