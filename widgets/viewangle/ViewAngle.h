// ViewAngle: a named camera position of a 2D view (shift and zoom), the value type of every
// view's map of saved views; ViewAngleData: one row of the view-angle table.
#pragma once

#include <QMap>
#include <QString>

struct ViewAngle
{
    float MoveX = 0.0f;
    float MoveY = 0.0f;
    float Zoom = 0.0f;

    bool operator==(const ViewAngle&) const = default;
};

using ViewAngleMap = QMap<QString, ViewAngle>;

struct ViewAngleData
{
    bool marked = false;
    QString name;
    double moveX = 0.0;
    double moveY = 0.0;
    double zoom = 0.0;

    bool operator==(const ViewAngleData&) const = default;
};
