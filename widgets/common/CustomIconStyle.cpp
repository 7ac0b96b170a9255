// CustomIconStyle: the small-icon metric.
#include "CustomIconStyle.h"

// Answers PM_SmallIconSize with the stored size, 24 until SetIconSize changes it, and takes other
// metrics from QCommonStyle, bypassing the proxied style.
CustomIconStyle::CustomIconStyle() : QProxyStyle() {}

void CustomIconStyle::SetIconSize(int size) { m_iconSize = size; }

int CustomIconStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return m_iconSize;
    return QCommonStyle::pixelMetric(metric, option, widget);
}
