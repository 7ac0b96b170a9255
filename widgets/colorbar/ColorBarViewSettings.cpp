// Colour-bar keys of a 2D view: the choice, the legend and the automatic ranges.
#include "ColorBarViewSettings.h"

#include "ColorBarWidget.h"

#include <QColor>
#include <QFont>
#include <QList>

namespace ColorBarViewSettings
{
namespace
{
// A key absent from the map reads as false, because value() then returns an invalid QVariant.
bool Flag(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toBool(); }

int Whole(const QVariantMap& s, const char* key) { return s.value(QLatin1String(key)).toInt(); }
} // namespace

// insert() replaces values already in the map, so this has to run before a view puts in its own or
// stored values. No font keys are set here, which leaves the legend's own fonts in use until one
// is added.
void InsertDefaults(QVariantMap& s)
{
    s.insert(kAutoRangeKey, QVariant::fromValue(QList<float>(kAutoRangeFloats, 0.0f)));
    s.insert("ShowedPhysicalQuantity", 0);
    s.insert("TitleContent", QString());
    s.insert("ColorBarValueMin", 0);
    s.insert("ColorBarValueMax", 5);
    s.insert("AutoNumericalRange", true);
    s.insert("SignificantFigure", 3);
    s.insert("UseScientificNotation", true);
    s.insert("ColorBarMode", 0);
    s.insert("ColorSegementMode", 0);
    s.insert("ColorSegement", 10);
    s.insert("ColorInversion", false);
    s.insert("ColorBarVerticalLayout", true);
    s.insert("ColorBarTitleTopLayout", true);
    s.insert("ColorBarRelatedDisk", true);
    s.insert("ColorBarRelatedBond", false);
    s.insert("ColorBarRelatedMovableLine", false);
    s.insert("ColorBarLabelLayout", 1);
    s.insert("ColorBarTitleColor", QColor(Qt::black));
    s.insert("ColorBarLabelColor", QColor(Qt::black));
}

Choice ReadChoice(const QVariantMap& s)
{
    Choice choice;
    // The cast to 16 bits wraps larger numbers: 65538 becomes 2.
    choice.quantity = static_cast<quint16>(s.value(QStringLiteral("ShowedPhysicalQuantity")).toUInt());
    choice.minimum = s.value(QStringLiteral("ColorBarValueMin")).toFloat();
    choice.maximum = s.value(QStringLiteral("ColorBarValueMax")).toFloat();
    choice.segments = Whole(s, "ColorSegement");
    choice.segmentMode = Whole(s, "ColorSegementMode");
    // The offset of 1 lets the sign carry the inversion, which a mode of 0 could not do: mode 0
    // gives 1 or -1, mode 2 gives 3 or -3. Groups keep the scheme 0 and ignore the inversion flag.
    if (choice.quantity != 1)
    {
        choice.scheme = Whole(s, "ColorBarMode") + 1;
        if (Flag(s, "ColorInversion"))
            choice.scheme = -choice.scheme;
    }
    return choice;
}

// Quantity, scheme, segments and range come from the choice and not from the map again, so the
// legend agrees with whatever else is driven by the same choice.
void ApplyToLegend(ColorBarWidget& legend, const QVariantMap& s, const Choice& choice)
{
    static constexpr int kLabelAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignTop, Qt::AlignBottom};
    const int layout = Whole(s, "ColorBarLabelLayout");
    // The bounds check keeps a stored index outside 0..3 from reading past the table; such an
    // index puts the labels on the right, as the default index 1 does.
    const int labelAlignment = (layout >= 0 && layout < 4) ? kLabelAlignments[layout] : Qt::AlignRight;

    legend.setVisible(choice.quantity != 0);
    legend.SetTitleContent(s.value(QStringLiteral("TitleContent")).toString());
    legend.SetTitleAlignment(Flag(s, "ColorBarTitleTopLayout") ? Qt::AlignTop : Qt::AlignBottom);
    if (s.contains(QStringLiteral("ColorBarTitleFont")))
        legend.SetTitleFont(s.value(QStringLiteral("ColorBarTitleFont")).value<QFont>());
    if (s.contains(QStringLiteral("ColorBarLableFont")))
        legend.SetLabelFont(s.value(QStringLiteral("ColorBarLableFont")).value<QFont>());
    legend.SetTitleColor(s.value(QStringLiteral("ColorBarTitleColor")).value<QColor>());
    legend.SetLabelColor(s.value(QStringLiteral("ColorBarLabelColor")).value<QColor>());
    legend.SetLabelAlignment(labelAlignment);
    legend.SetColorScheme(choice.scheme);
    legend.SetSegmentMode(choice.segmentMode != 0);
    legend.SetSegmentNum(choice.segments);
    legend.SetScientificNotation(Flag(s, "UseScientificNotation"));
    legend.SetSignificantFigure(Whole(s, "SignificantFigure"));
    // If the orientation changes, the legend resizes here from the title, fonts, segment count and
    // number format, so those are set above.
    legend.SetHorizontalLayout(!Flag(s, "ColorBarVerticalLayout"));
    legend.SetValueRange(choice.minimum, choice.maximum);
}

std::pair<float, float> AutoRangeOf(int quantity, const float* ranges)
{
    // Quantity → position of its minimum: velocity, displacement, velocity x/y, displacement x/y.
    static constexpr int kFirstFloat[] = {-1, -1, 4, 10, 0, 2, 6, 8};
    // Besides a null layer, this rejects quantities 0 and 1, whose -1 entries must not become an
    // index, and those past the table's end. The highest start is 10, so the pair ends at float
    // 11, the last of the twelve.
    if (ranges == nullptr || quantity < 2 || quantity > 7)
        return {0.0f, 0.0f};
    const int first = kFirstFloat[quantity];
    return {ranges[first], ranges[first + 1]};
}
} // namespace ColorBarViewSettings
