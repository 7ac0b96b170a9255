// CPreLineSegment: line equation and handle accessors.
#include "CPreLineSegment.h"

#include <cmath>

// Derives a segment's length, unit normal and offset from its end points, and reads fields through
// handles that may be null. UpdateLineEquation relies on IsValidSegment to keep zero and
// non-finite lengths out of its divisions.
bool CPreLineSegment::IsValidSegment(double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double squared = dx * dx + dy * dy;
    // Finite ends can still fail: a dx of 1e200 squares to infinity and 1e-200 to zero.
    return std::isfinite(squared) && squared > 0.0;
}

double CPreLineSegment::UpdateLineEquation()
{
    const double dx = X2 - X1;
    const double dy = Y2 - Y1;
    Length = std::sqrt(dx * dx + dy * dy);
    if (!IsValidSegment(X1, Y1, X2, Y2))
    {
        NormalX = NormalY = Offset = 0.0;
        return Length;
    }
    NormalX = dy / Length;
    NormalY = -dx / Length;
    // From (0, 2) to (4, 2) the normal is (0, -1) and the offset 8 / 4 = 2.
    Offset = (Y1 * X2 - X1 * Y2) / Length;
    return Length;
}

bool CPreLineSegment::IsSelected(const CPreLineSegment* segment) { return segment && segment->Selected != 0; }

double CPreLineSegment::GetX1(const CPreLineSegment* segment) { return segment ? segment->X1 : 0.0; }

double CPreLineSegment::GetY1(const CPreLineSegment* segment) { return segment ? segment->Y1 : 0.0; }

double CPreLineSegment::GetX2(const CPreLineSegment* segment) { return segment ? segment->X2 : 0.0; }

double CPreLineSegment::GetY2(const CPreLineSegment* segment) { return segment ? segment->Y2 : 0.0; }
