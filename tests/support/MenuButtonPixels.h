// The arrow part of a menu tool button as drawn: how many of its pixels are dark. An arrow is a
// few pixels; a part filled with the text colour is most of them.
#pragma once

#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>

#include <memory>

struct CMenuArrowPixels
{
    int dark = 0; // opaque pixels darker than grey 96
    int area = 0;
};

// The right `width` columns of the button, drawn with its own sheet over Fusion (the style the
// programs get on a Linux desktop), whatever the test application's style is.
inline CMenuArrowPixels MenuArrowPixels(QToolButton& button, int width = 20)
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    button.setStyle(fusion.get());
    button.resize(button.sizeHint());
    const QImage image = button.grab().toImage();
    button.setStyle(nullptr);
    CMenuArrowPixels pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = std::max(0, image.width() - width); x < image.width(); ++x)
        {
            const QRgb rgb = image.pixel(x, y);
            ++pixels.area;
            if (qAlpha(rgb) > 128 && qGray(rgb) < 96)
                ++pixels.dark;
        }
    return pixels;
}
