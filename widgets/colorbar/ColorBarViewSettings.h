// How a 2D view turns its colour-bar keys into the legend and the colour modes of its drawing
// objects: the choice read from the settings map after the colour-bar dialog was accepted, the
// legend set from it, and the automatic value range of a shown quantity.
#pragma once

#include <QVariantMap>

#include <utility>

class ColorBarWidget;

namespace ColorBarViewSettings
{
// Floats of the automatic range layer: six (minimum, maximum) pairs in the order velocity X,
// velocity Y, velocity magnitude, displacement X, displacement Y, displacement magnitude.
inline constexpr int kAutoRangeFloats = 12;
inline constexpr const char* kAutoRangeKey = "ColorBarAutoNumerical";

struct Choice
{
    int quantity = 0;     // ShowedPhysicalQuantity: 0 none, 1 group number, 2.. physical
    int scheme = 0;       // 0 for groups, else ColorBarMode + 1, negated when inverted
    float minimum = 0.0f; // ColorBarValueMin
    float maximum = 0.0f; // ColorBarValueMax
    int segments = 10;    // ColorSegement
    int segmentMode = 0;  // ColorSegementMode
};

// Reads the choice from the colour-bar keys of the map.
Choice ReadChoice(const QVariantMap& settings);

// Inserts the colour-bar keys with the defaults every view starts from (zero automatic
// ranges, quantity 0, range 0..5, ten segments, legend upright with black texts, disks coloured).
void InsertDefaults(QVariantMap& settings);

// Shows the legend for a quantity other than 0 (hides it for 0) and gives it the title, fonts,
// colours, alignments, scheme, segments, number format, layout and value range of the map.
void ApplyToLegend(ColorBarWidget& legend, const QVariantMap& settings, const Choice& choice);

// The (minimum, maximum) pair of a shown quantity in the automatic range layer: 2 → floats 4, 5;
// 3 → 10, 11; 4 → 0, 1; 5 → 2, 3; 6 → 6, 7; 7 → 8, 9; any other quantity (0, 0). `ranges`
// holds kAutoRangeFloats floats.
std::pair<float, float> AutoRangeOf(int quantity, const float* ranges);
} // namespace ColorBarViewSettings
