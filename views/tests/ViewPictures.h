// Whole pictures of the programs' views at 10^3 disks: the layer records of one scene (a pile of
// 40 × 25 touching disks, bonds between neighbours, line layers around and across it) and the
// check of a picture against its stored golden image, pixel for pixel.
//
// The goldens live in views/tests/pictures (VOREX_VIEW_PICTURES_DIR). A missing golden fails the
// test; with VOREX_WRITE_VIEW_PICTURES=1 in the environment the test writes it instead (to make
// the goldens of a new picture; compare them by eye before adding them).
#pragma once

#include "GuiTestApp.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace ViewPictures
{

constexpr int kColumns = 40;
constexpr int kRows = 25;
constexpr float kRadius = 0.5f;

// Values that vary over the pile, so that a colour bar spreads its colours.
inline float VelocityX(int column, int row) { return 0.1f * static_cast<float>(column - row); }
inline float VelocityY(int column, int row) { return 0.05f * static_cast<float>((column * 7 + row * 3) % 11); }
inline float DisplacementX(int column, int) { return 0.01f * static_cast<float>(column); }
inline float DisplacementY(int, int row) { return 0.02f * static_cast<float>(row); }
inline bool Selected(int column, int row) { return (column * 13 + row * 5) % 7 == 0; }

// The model views' disk layer: Cx, Cy, R, Vx, Vy, Dx, Dy, Group, Select.
inline std::vector<float> Disks()
{
    std::vector<float> floats;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            floats.insert(floats.end(),
                          {static_cast<float>(column), static_cast<float>(row), kRadius, VelocityX(column, row),
                           VelocityY(column, row), DisplacementX(column, row), DisplacementY(column, row),
                           static_cast<float>(1 + (column / 8 + row / 5) % 4), Selected(column, row) ? 1.0f : 0.0f});
    return floats;
}

// Pairs of touching neighbours: to the right on even rows, upwards on every third column.
template <class Visit> void ForEachBond(Visit visit)
{
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
        {
            if (row % 2 == 0 && column + 1 < kColumns)
                visit(column, row, column + 1, row);
            if (column % 3 == 0 && row + 1 < kRows)
                visit(column, row, column, row + 1);
        }
}

// The model views' bond layer: Cx1, Cy1, R1, Cx2, Cy2, R2, Vx, Vy, Dx, Dy, Group, Select.
inline std::vector<float> Bonds()
{
    std::vector<float> floats;
    ForEachBond([&](int c1, int r1, int c2, int r2) {
        floats.insert(floats.end(), {static_cast<float>(c1), static_cast<float>(r1), kRadius, static_cast<float>(c2),
                                     static_cast<float>(r2), kRadius, VelocityX(c1, r1), VelocityY(c1, r1),
                                     DisplacementX(c1, r1), DisplacementY(c1, r1), static_cast<float>(1 + c1 % 3),
                                     Selected(c2, r2) ? 1.0f : 0.0f});
    });
    return floats;
}

// A segment layer of 6 floats per segment (x1, y1, x2, y2, value, select) from 5-float rows.
inline std::vector<float> Segments(const std::vector<std::vector<float>>& rows)
{
    std::vector<float> floats;
    for (const std::vector<float>& r : rows)
        floats.insert(floats.end(), {r[0], r[1], r[2], r[3], 0.0f, r[4]});
    return floats;
}

// The calculation area around the pile.
inline std::vector<std::vector<float>> AreaRows()
{
    return {{-2, -2, 41, -2, 0}, {41, -2, 41, 27, 0}, {41, 27, -2, 27, 0}, {-2, 27, -2, -2, 0}};
}

// Fixed, movable and bolt lines: one row selected in each.
inline std::vector<std::vector<float>> FixedRows() { return {{-1, -1, 40, -1, 0}, {-1, -1, -1, 25, 1}}; }
inline std::vector<std::vector<float>> MovableRows() { return {{0, 25.5f, 39, 25.5f, 1}, {40, 0, 40, 25, 0}}; }
inline std::vector<std::vector<float>> BoltRows() { return {{5, 3, 12, 9, 0}, {20, 4, 28, 12, 1}, {30, 20, 36, 14, 0}}; }

inline QString GoldenPath(const char* name)
{
    return QDir(QStringLiteral(VOREX_VIEW_PICTURES_DIR)).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
}

// The picture equals its golden image pixel for pixel (both as ARGB32).
inline ::testing::AssertionResult MatchesGolden(const QImage& picture, const char* name)
{
    const QString path = GoldenPath(name);
    const QImage actual = picture.convertToFormat(QImage::Format_ARGB32);
    if (!QFileInfo::exists(path))
    {
        if (qgetenv("VOREX_WRITE_VIEW_PICTURES") == "1" && actual.save(path))
            return ::testing::AssertionSuccess() << "wrote " << path.toStdString();
        return ::testing::AssertionFailure() << "no golden picture " << path.toStdString();
    }
    const QImage golden = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (golden.size() != actual.size())
        return ::testing::AssertionFailure() << "size " << actual.width() << " x " << actual.height() << ", golden "
                                             << golden.width() << " x " << golden.height();
    int differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != golden.pixel(x, y) && differing++ == 0)
                firstX = x, firstY = y;
    if (differing == 0)
        return ::testing::AssertionSuccess();
    SaveFailureImage(actual, name);
    return ::testing::AssertionFailure() << differing << " pixels differ from " << path.toStdString() << ", the first at ("
                                         << firstX << ", " << firstY << ")";
}

} // namespace ViewPictures
