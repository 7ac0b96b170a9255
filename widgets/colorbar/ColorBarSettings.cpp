// ConfigureColorBarFromSettings: the colour-bar keys of a display-settings map onto the bar.
#include "ColorBarSettings.h"

#include "ColorBarWidget.h"

#include <QColor>
#include <QFont>

// Copies display settings onto the bar one key at a time, in an order that matters for the bar's
// size. A key that is not in the map reads as zero, false or an empty value, so a missing
// vertical-layout key gives a horizontal bar; only the fonts are tested for presence first.
void ConfigureColorBarFromSettings(ColorBarWidget& bar, const QVariantMap& s, int scheme, int labelAlignment)
{
    const int quantity = s.value(QStringLiteral("ShowedPhysicalQuantity")).toInt();
    bar.setVisible(quantity != 0);
    bar.SetTitleContent(s.value(QStringLiteral("TitleContent")).toString());
    bar.SetTitleAlignment(s.value(QStringLiteral("ColorBarTitleTopLayout")).toBool() ? Qt::AlignTop : Qt::AlignBottom);
    if (s.contains(QStringLiteral("ColorBarTitleFont")))
        bar.SetTitleFont(s.value(QStringLiteral("ColorBarTitleFont")).value<QFont>());
    if (s.contains(QStringLiteral("ColorBarLableFont")))
        bar.SetLabelFont(s.value(QStringLiteral("ColorBarLableFont")).value<QFont>());
    bar.SetTitleColor(s.value(QStringLiteral("ColorBarTitleColor")).value<QColor>());
    bar.SetLabelColor(s.value(QStringLiteral("ColorBarLabelColor")).value<QColor>());
    bar.SetLabelAlignment(labelAlignment);
    bar.SetColorScheme(scheme);
    bar.SetSegmentMode(s.value(QStringLiteral("ColorSegementMode")).toInt() != 0);
    bar.SetSegmentNum(s.value(QStringLiteral("ColorSegement")).toInt());
    bar.SetScientificNotation(s.value(QStringLiteral("UseScientificNotation")).toBool());
    bar.SetSignificantFigure(s.value(QStringLiteral("SignificantFigure")).toInt());
    // A change of orientation resizes the bar at once from its title, fonts, segment count and
    // number format, so this call has to follow theirs. The value range plays no part in that
    // size.
    bar.SetHorizontalLayout(!s.value(QStringLiteral("ColorBarVerticalLayout")).toBool());
    bar.SetValueRange(s.value(QStringLiteral("ColorBarValueMin")).toFloat(),
                      s.value(QStringLiteral("ColorBarValueMax")).toFloat());
}
