// Cleaning flat segment lists (x1, y1, x2, y2 per segment): canonical order with duplicates
// removed, and the fusion of collinear overlapping segments.
#pragma once

#include <vector>

namespace Geometry2D
{

// Every segment gets its ends in canonical order (smaller x first; ends whose x differ by at most
// 1e-12 by y), segments equal within tolerance in all four coordinates are dropped (the first
// one in input order stays), and the rest is returned sorted by x1, y1, x2, y2. A length that is
// not a multiple of four writes "输入数据长度不是4的倍数！" to standard error and returns nothing.
std::vector<double> NormalizeAndDeduplicateSegments(const std::vector<double>& coordinates, double tolerance);

struct MergeReport
{
    int droppedSegments = 0; // zero-length or non-finite segments removed before merging
};

// Fuses collinear segments that overlap or touch. Seeds in input order; a later segment joins a
// seed's group when the two are parallel (|ds x dq| <= 1e-8·|ds|·|dq|) and the seed's start lies
// within 1e-8 of the candidate's line. Each group's union along the seed's direction is emitted,
// pieces from low to high, groups in seed order. Zero-length and non-finite segments are dropped
// first; trailing doubles that do not make a whole segment are ignored.
// A piece that starts or ends where its seed does takes the seed's exact end point, so a segment
// that merged with nothing comes back bit for bit.
std::vector<double> MergeOverlappingSegments(const std::vector<double>& segments, MergeReport* report = nullptr);

} // namespace Geometry2D
