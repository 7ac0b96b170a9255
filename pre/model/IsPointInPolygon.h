// IsPointInPolygon: the inside test behind every selection by polygon.
#pragma once

#include <vector>

// True when (x, y) lies inside the closed polygon or within `tolerance` of one of its edges.
// The polygon is an edge list of four doubles per edge (x1, y1, x2, y2), the closing edge
// included, as the view builds it; a trailing remainder of fewer than four values is ignored.
// Inside is decided by the even-odd rule on a ray towards +x.
bool IsPointInPolygon(double x, double y, const std::vector<double>& edges, double tolerance);
