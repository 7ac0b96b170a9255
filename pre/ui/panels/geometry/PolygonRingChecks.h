// PolygonRingChecks: the checks a polygon's rings pass before a save, as pure functions over the
// rings' cell texts (x1, y1, x2, y2, ... row by row; ring 0 the outer ring, then the holes).
// Each check returns whether it passed and, when not, the title and text of its one message.
#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

// The most rows a ring table may hold: a paste that would grow a ring beyond it is refused, so
// the checks (every pair of edges) stay bounded.
inline constexpr int kMaxPolygonRingRows = 10000;

struct PolygonCheckResult
{
    bool ok = true;
    QString title;
    QString text;
};

// Whether segment P1P2 crosses segment P3P4. Touching at an end point, or an end point on the
// other segment, is no crossing; collinear segments cross when they overlap by more than 1e-8.
bool SegmentsCross(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);

// "多边形外环" for ring 0, "多边形孔洞<k>" for ring k.
QString PolygonRingName(int ring);

// No edge of ring A crosses an edge of ring B; the first crossing pair fails ("提示").
PolygonCheckResult CheckRingCrossings(const QString& nameA, const QList<QPointF>& a, const QString& nameB,
                                      const QList<QPointF>& b);

// All checks of all rings, the first failure named. A polygon without rings fails like an outer
// ring with too few vertices; a hole must lie inside the outer ring itself (a vertex on an outer
// edge counts as inside).
PolygonCheckResult CheckPolygon(const QList<QStringList>& rings);
