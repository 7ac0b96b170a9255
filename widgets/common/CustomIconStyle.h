// CustomIconStyle: a proxy style around the application's style that fixes the small-icon size
// (context menus of the model tree use it so their icons have the size the node chooses).
#pragma once

#include <QProxyStyle>

class CustomIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    CustomIconStyle();

    void SetIconSize(int size);
    int IconSize() const { return m_iconSize; }

    // PM_SmallIconSize answers the icon size; every other metric is QCommonStyle's value.
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

private:
    int m_iconSize = 24;
};
