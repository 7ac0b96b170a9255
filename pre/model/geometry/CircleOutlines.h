// Outlines of circle and ring items as VertData (x1, y1, x2, y2 per segment, closed loops).
#pragma once

#include <vector>

namespace Geometry2D
{

// The shape parameters shared by circles and rings; angles in degrees, lengths in model units.
struct ArcParameters
{
    double startAngle = 0.0;
    double endAngle = 0.0;
    double locationX = 0.0;
    double locationY = 0.0;
    int segmentCount = 0; // arc steps
    double rotationAngle = 0.0;
    double rotationCenterX = 0.0;
    double rotationCenterY = 0.0;
};

// More arc steps than this are refused with an empty outline (a corrupt project cannot ask for
// billions of points).
inline constexpr int kMaxArcSegments = 1000000;

// A full circle (|end - start| >= 360) as an n-gon, or a sector as centre, arc start .. arc end
// and back to the centre; rotated about the rotation centre unless the angle is 0 or ±360. A
// count of 0, a count above the cap and non-finite angles give an empty outline; a negative count
// gives an empty full circle and a sector of its centre alone (one degenerate segment).
std::vector<float> MakeCircleVertData(const ArcParameters& arc, double radius);

// A full ring as two loops (outer counter-clockwise, inner clockwise; 2n segments) or a ring
// sector as one loop (outer arc, end side, inner arc backwards, start side; 2n + 2 segments).
// A count of 0 or below, a count above the cap and non-finite angles give an empty outline.
std::vector<float> MakeRingVertData(const ArcParameters& arc, double outerRadius, double innerRadius);

} // namespace Geometry2D
