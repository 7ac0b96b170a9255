/*
 * Decides which rows of a segment table are usable, coinciding or mergeable, and converts between
 * cell texts and stored floats. Checking a table reads its cells into records and looks up, for
 * each record, the first later one it coincides with; cleaning drops unusable rows and merges the
 * rest wherever their intervals meet on one line. Both rest on the same collinearity test, which
 * compares cross products with limits scaled by segment length. No state is kept between calls,
 * and the geometry is done in doubles, narrowed to float only for the output.
 */
#include "SegmentTableChecks.h"

#include "StringCellTableModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace
{
double Length(double dx, double dy) { return std::hypot(dx, dy); }

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Parallel and the point (px, py) on the line through (ax, ay) with direction (dx, dy); the
// distance tolerance is relative to the longer of the two lengths.
bool OnOneLine(double ax, double ay, double dx, double dy, double la, double ex, double ey, double lb, double px,
               double py)
{
    const double tol = kSegmentRelativeTolerance;
    // The cross product is la * lb times the sine of the angle, so multiplying the limit by the
    // lengths tests the sine without dividing.
    if (std::abs(Cross(dx, dy, ex, ey)) > tol * la * lb)
        return false;
    const double scale = std::max(la, lb);
    // Here the cross product is la times the distance of p from the line. With lengths 1 and 10
    // the lines may lie up to 1e-5 apart.
    return std::abs(Cross(px - ax, py - ay, dx, dy)) <= tol * scale * la;
}

double CellValue(const QString& text) { return CellNumber(text).value_or(0.0); }

// The largest size_t, so a real index is smaller and the test k < first[j] also holds while
// nothing has been found.
constexpr size_t kNone = static_cast<size_t>(-1);

// For each segment the first later segment it coincides with (kNone: none). Coinciding segments
// have overlapping boxes (within a margin above the distance tolerance), so a sweep over the boxes
// sorted by their left edge compares only the pairs whose boxes meet.
std::vector<size_t> FirstCoincidingLater(const std::vector<SegmentRecord>& segments)
{
    const size_t n = segments.size();
    std::vector<size_t> first(n, kNone);
    double longest = 0;
    for (const SegmentRecord& s : segments)
        longest = std::max(longest, Length(s.x2 - s.x1, s.y2 - s.y1));
    if (!std::isfinite(longest))
    {
        // Boxes of infinite size: compare every pair.
        for (size_t j = 0; j < n; ++j)
            for (size_t k = j + 1; k < n && first[j] == kNone; ++k)
                if (SegmentsCoincide(segments[j], segments[k]))
                    first[j] = k;
        return first;
    }
    // OnOneLine accepts lines slightly apart, so bare boxes could miss a pair it would accept. For
    // a longest segment of 100 the margin is 1e-3.
    const double margin = 10 * kSegmentRelativeTolerance * longest;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    auto left = [&](size_t i) { return std::min(segments[i].x1, segments[i].x2); };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return left(a) < left(b); });
    for (size_t a = 0; a < n; ++a)
    {
        const SegmentRecord& p = segments[order[a]];
        const double right = std::max(p.x1, p.x2) + margin;
        const double bottom = std::min(p.y1, p.y2) - margin, top = std::max(p.y1, p.y2) + margin;
        for (size_t b = a + 1; b < n && left(order[b]) <= right; ++b)
        {
            const SegmentRecord& q = segments[order[b]];
            if (std::max(q.y1, q.y2) < bottom || std::min(q.y1, q.y2) > top)
                continue;
            // The sweep meets pairs in order of x, so the row order is restored here. Keeping the
            // smaller k gives the first later row whatever the order of discovery, and a k no
            // better than the known one skips the geometry test.
            const size_t j = std::min(order[a], order[b]), k = std::max(order[a], order[b]);
            if (k < first[j] && SegmentsCoincide(segments[j], segments[k]))
                first[j] = k;
        }
    }
    return first;
}
} // namespace

bool SegmentIsDegenerate(const SegmentRecord& s)
{
    const double dx = s.x1 - s.x2, dy = s.y1 - s.y2;
    return dx * dx + dy * dy <= 1e-6;
}

bool SegmentsCoincide(const SegmentRecord& j, const SegmentRecord& k)
{
    const double djx = j.x2 - j.x1, djy = j.y2 - j.y1, dkx = k.x2 - k.x1, dky = k.y2 - k.y1;
    const double lj = Length(djx, djy), lk = Length(dkx, dky);
    if (lj == 0 || lk == 0)
        return false;
    if (!OnOneLine(j.x1, j.y1, djx, djy, lj, dkx, dky, lk, k.x1, k.y1))
        return false;
    // Projects both ends of k onto j, which itself spans 0 to lj; min and max allow for k running
    // the other way. With lj 10, a k from 12 to 8 gives 8 < 10 and 12 > 0, so they coincide, while
    // one from 10 to 15 only touches.
    const double ux = djx / lj, uy = djy / lj;
    const double t1 = (k.x1 - j.x1) * ux + (k.y1 - j.y1) * uy;
    const double t2 = (k.x2 - j.x1) * ux + (k.y2 - j.y1) * uy;
    const double eps = kSegmentTouchTolerance * std::max(lj, lk);
    return std::min(t1, t2) + eps < lj && eps < std::max(t1, t2);
}

std::vector<SegmentRecord> MergeCollinearSegments(const std::vector<SegmentRecord>& segments)
{
    std::vector<SegmentRecord> out;
    std::vector<char> taken(segments.size(), 0);
    std::vector<std::pair<double, double>> intervals;
    // A row not yet taken starts a group as its reference. Later rows are compared with the
    // reference alone, not with other members, so small deviations cannot add up along a chain.
    for (size_t b = 0; b < segments.size(); ++b)
    {
        if (taken[b])
            continue;
        taken[b] = 1;
        const SegmentRecord& r = segments[b];
        const double dbx = r.x2 - r.x1, dby = r.y2 - r.y1, lb = Length(dbx, dby);
        if (!(lb > 0)) // a point has no direction: kept as it is
        {
            out.push_back(r);
            continue;
        }
        const double ux = dbx / lb, uy = dby / lb;
        intervals.clear();
        auto interval = [&](const SegmentRecord& g) {
            const double t1 = (g.x1 - r.x1) * ux + (g.y1 - r.y1) * uy;
            const double t2 = (g.x2 - r.x1) * ux + (g.y2 - r.y1) * uy;
            intervals.emplace_back(std::min(t1, t2), std::max(t1, t2));
        };
        // The reference itself spans 0 to lb, so intervals is not empty when front() is read.
        interval(r);
        double groupLength = lb;
        for (size_t i = b + 1; i < segments.size(); ++i)
        {
            if (taken[i])
                continue;
            const SegmentRecord& s = segments[i];
            const double dix = s.x2 - s.x1, diy = s.y2 - s.y1, li = Length(dix, diy);
            if (!(li > 0) || !OnOneLine(s.x1, s.y1, dix, diy, li, dbx, dby, lb, r.x1, r.y1))
                continue;
            taken[i] = 1;
            groupLength = std::max(groupLength, li);
            interval(s);
        }
        std::sort(intervals.begin(), intervals.end());
        const double eps = kSegmentTouchTolerance * groupLength;
        // Turns positions along the reference back into coordinates, so a merged segment runs in
        // the reference's direction even when its members ran the other way.
        auto output = [&](double s, double e) {
            out.push_back({r.x1 + s * ux, r.y1 + s * uy, r.x1 + e * ux, r.y1 + e * uy});
        };
        // Sorted by start, an interval either extends the open run or begins a new one: 0-4, 3-7
        // and 9-10 give 0-7 and 9-10. The larger end is kept so that a short interval inside a
        // long one does not shorten the run.
        double cs = intervals.front().first, ce = intervals.front().second;
        for (size_t n = 1; n < intervals.size(); ++n)
        {
            if (intervals[n].first <= ce + eps)
                ce = std::max(ce, intervals[n].second);
            else
            {
                output(cs, ce);
                cs = intervals[n].first;
                ce = intervals[n].second;
            }
        }
        output(cs, ce);
    }
    return out;
}

QStringList CleanSegmentCells(const QStringList& cells)
{
    std::vector<SegmentRecord> segments;
    const qsizetype rows = cells.size() / 4;
    segments.reserve(static_cast<size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r)
    {
        double v[4];
        bool ok = true;
        for (int c = 0; c < 4 && ok; ++c)
        {
            const QString& cell = cells[r * 4 + c];
            const std::optional<double> number = cell.trimmed().isEmpty() ? std::nullopt : CellNumber(cell);
            ok = number.has_value();
            if (ok)
                v[c] = *number;
        }
        if (!ok)
            continue;
        const SegmentRecord s{v[0], v[1], v[2], v[3]};
        // Dropped before merging, as MergeCollinearSegments would keep a zero-length row as a row
        // of its own.
        if (!SegmentIsDegenerate(s))
            segments.push_back(s);
    }
    QStringList out;
    if (segments.empty())
        return out;
    const std::vector<SegmentRecord> merged = MergeCollinearSegments(segments);
    out.reserve(static_cast<qsizetype>(merged.size() * 4));
    for (const SegmentRecord& s : merged)
        out << FormatStoredCoordinate(static_cast<float>(s.x1)) << FormatStoredCoordinate(static_cast<float>(s.y1))
            << FormatStoredCoordinate(static_cast<float>(s.x2)) << FormatStoredCoordinate(static_cast<float>(s.y2));
    return out;
}

SegmentCheckResult CheckSegmentCells(const QStringList& cells)
{
    const qsizetype rows = cells.size() / 4;
    // Blank cells must be ruled out first, as CellValue would read them as 0. Cell index 6 is
    // reported as row 2, column 3.
    for (qsizetype n = 0; n < rows * 4; ++n)
        if (cells[n].trimmed().isEmpty())
            return {false, true, QStringLiteral("错误"),
                    QStringLiteral("第%1行%2列值为空").arg(n / 4 + 1).arg(n % 4 + 1)};
    std::vector<SegmentRecord> segments(static_cast<size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r)
        segments[r] = {CellValue(cells[r * 4]), CellValue(cells[r * 4 + 1]), CellValue(cells[r * 4 + 2]),
                       CellValue(cells[r * 4 + 3])};
    const std::vector<size_t> partner = FirstCoincidingLater(segments);
    // The first failing row decides the message: if row 1 coincides with row 3 and row 2 has no
    // length, rows 1 and 3 are named. Within one row zero length comes before coincidence.
    for (size_t j = 0; j < segments.size(); ++j)
    {
        if (SegmentIsDegenerate(segments[j]))
            return {false, false, QStringLiteral("提示"), QStringLiteral(" %1 号线段的边长为0").arg(j + 1)};
        if (partner[j] != kNone)
            return {false, true, QStringLiteral("提示"),
                    QStringLiteral(" %1 号边与%2号边重合").arg(j + 1).arg(partner[j] + 1)};
    }
    return {};
}

QString FormatStoredCoordinate(float value)
{
    char buffer[64];
    // Without a precision argument to_chars picks the shortest form and ignores the locale: 0.1f
    // gives 0.1. It writes no terminator, so the length is taken from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

QStringList SegmentCellsFromVertData(const QVariant& stored)
{
    QStringList cells;
    if (stored.metaType() == QMetaType::fromType<QList<float>>())
    {
        const QList<float> floats = stored.value<QList<float>>();
        // Rounds down to whole rows: 10 values give 8 cells, two rows.
        const qsizetype whole = floats.size() / 4 * 4;
        cells.reserve(whole);
        for (qsizetype n = 0; n < whole; ++n)
            cells << FormatStoredCoordinate(floats[n]);
        return cells;
    }
    // A value that cannot be converted to a list gives an empty one, and so an empty table.
    const QVariantList list = stored.toList();
    const qsizetype whole = list.size() / 4 * 4;
    cells.reserve(whole);
    for (qsizetype n = 0; n < whole; ++n)
        cells << FormatStoredCoordinate(list[n].toFloat());
    return cells;
}

QList<float> SegmentVertDataFromCells(const QStringList& cells)
{
    QList<float> out;
    out.reserve(cells.size());
    // One float goes out for each cell, so the order and the grouping by four are kept.
    for (const QString& cell : cells)
        out << static_cast<float>(CellValue(cell));
    return out;
}
