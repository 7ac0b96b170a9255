// ColorSchemes: the seven colour schemes of the colour bar, as colour lists and preview strips.
//
// A scheme turns a position t in [0, 1] into an opaque colour. Codes 1 to 7 are "Jet",
// "BlueToRed", "Turbo", "HSV", "Hot", "Gray" and "ColdToHot" (code 0 draws as Jet); a negative
// code reverses the list. The formulas are the drawing library's, so a legend matches the disks
// drawn with the same code.
#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

// Colour of scheme |code| 0..7 at t (lists use double precision); invalid for other codes.
QColor ColorSchemeColorAt(int absoluteCode, double t);

// count evenly spaced colours, t = i / (count - 1); one colour takes t = 0; count < 1 gives none.
QList<QColor> GenerateJetColors(int count);
QList<QColor> GenerateBlueToRedColors(int count);
QList<QColor> GenerateTurboColors(int count);
QList<QColor> GenerateHsvColors(int count);
QList<QColor> GenerateHotColors(int count);
QList<QColor> GenerateGrayColors(int count);
QList<QColor> GenerateColdToHotColors(int count);

// The colours of a signed scheme code: |code| 0..7 picks the generator, negative reverses,
// any other code gives an empty list.
QList<QColor> GenerateSchemeColors(int code, int count);

// Preview strips: a width x height pixmap, column x painted with the colour at x / (width - 1).
QPixmap CreateJetPreview(int width, int height);
QPixmap CreateBlueToRedPreview(int width, int height);
QPixmap CreateTurboPreview(int width, int height);
QPixmap CreateHsvPreview(int width, int height);
QPixmap CreateHotPreview(int width, int height);
QPixmap CreateGrayPreview(int width, int height);
QPixmap CreateColdToHotPreview(int width, int height);

struct ColorSchemePreviewMaker
{
    QString name;
    QPixmap (*maker)(int width, int height);
};

// The schemes in scheme-index order (index k is code k + 1), with their names.
const QList<ColorSchemePreviewMaker>& ColorSchemePreviewMakers();
