// CPreLineSegment: the leading fields of every bolt, fixed-line, movable-line and joint record.
//
// A segment carries its group, its selected flag, its two end points and the equation of its
// line: for a point (x, y), NormalX * x + NormalY * y + Offset is the signed distance from the
// line. The stores refuse segments whose end points coincide or are not finite, so every stored
// segment has a defined, unit normal.
#pragma once

struct CPreLineSegment
{
    int GroupId = 0;
    int Selected = 0;
    double X1 = 0.0;
    double Y1 = 0.0;
    double X2 = 0.0;
    double Y2 = 0.0;
    double NormalX = 0.0;
    double NormalY = 0.0;
    double Offset = 0.0;
    double Length = 0.0;

    // True when the end points are finite and far enough apart that the squared length is a
    // positive number (the selection tests divide by it).
    static bool IsValidSegment(double x1, double y1, double x2, double y2);

    // Recomputes the unit normal, the offset and the length from the end points and returns the
    // length. For an invalid segment the normal and offset become 0 (the length is still set).
    double UpdateLineEquation();

    // Handle accessors shared by every kind; a null handle answers false or 0.0.
    static bool IsSelected(const CPreLineSegment* segment);
    static double GetX1(const CPreLineSegment* segment);
    static double GetY1(const CPreLineSegment* segment);
    static double GetX2(const CPreLineSegment* segment);
    static double GetY2(const CPreLineSegment* segment);
};
