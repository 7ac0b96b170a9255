// ConfigureColorBarFromSettings: sets a view's colour bar up from the colour-bar keys of its
// display settings (visibility, title, fonts, colours, alignments, scheme, segments, labels,
// layout, range), in the order the views of the programs apply them.
#pragma once

#include <QVariantMap>

class ColorBarWidget;

// The caller passes the scheme code and the label alignment it derived from the settings (the
// views share those numbers with their drawing objects). Absent fonts keep the bar's fonts.
void ConfigureColorBarFromSettings(ColorBarWidget& bar, const QVariantMap& settings, int scheme, int labelAlignment);
