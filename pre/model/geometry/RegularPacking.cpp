// Regular disk packing.
#include "RegularPacking.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Geometry2D
{

namespace
{

const double kSqrt2 = std::sqrt(2.0);
const double kSqrt3 = std::sqrt(3.0);

bool RadiusOk(double r) { return std::isfinite(r) && r > 0; }

// Rows bottom to top, each left to right: x0 + dx*i, y0 + dy*j (+ odd-row shift); a row ends at
// the first point past the right limit, the lattice at the first row past the top limit. margin
// is the part of the disk that must stay within the bounds (r, or 0 for centres only).
void Lattice(std::vector<double>& out, double x0, double y0, double dx, double dy, double oddShift, double xmax,
             double ymax, double margin, double r)
{
    for (long long j = 0;; ++j)
    {
        const double y = y0 + dy * j;
        if (!(y + margin <= ymax))
            break;
        const double shift = (j % 2 == 1) ? oddShift : 0.0;
        for (long long i = 0;; ++i)
        {
            const double x = x0 + shift + dx * i;
            if (!(x + margin <= xmax))
                break;
            out.insert(out.end(), {x, y, r});
        }
    }
}

// Candidates of a lattice with the given steps over the box, estimated before anything is built.
bool WithinCap(double w, double h, double dx, double dy, int subLattices)
{
    const double count = (std::max(w, 0.0) / dx + 2) * (std::max(h, 0.0) / dy + 2) * subLattices;
    return std::isfinite(count) && count <= kMaxPackingCandidates;
}

// Loops of the outline: a new loop starts where a segment does not start at the previous end.
std::vector<std::pair<size_t, size_t>> Loops(const std::vector<double>& o)
{
    std::vector<std::pair<size_t, size_t>> loops;
    const size_t n = o.size() / 4;
    size_t first = 0;
    for (size_t k = 1; k <= n; ++k)
    {
        bool breaks = k == n;
        if (!breaks)
        {
            const double ex = o[4 * (k - 1) + 2], ey = o[4 * (k - 1) + 3], sx = o[4 * k], sy = o[4 * k + 1];
            const double tol = 1e-9 * (1 + std::max(std::fabs(ex), std::fabs(ey)));
            breaks = !(std::fabs(ex - sx) <= tol && std::fabs(ey - sy) <= tol);
        }
        if (breaks)
        {
            loops.push_back({first, k});
            first = k;
        }
    }
    return loops;
}

// Keeps the candidates inside the outline. For one height every candidate meets the same edge
// crossings, so they are formed once per row and counted by binary search: the parity equals
// that of the edge-by-edge crossing rule.
std::vector<double> KeepInside(const std::vector<double>& cand, const std::vector<double>& o)
{
    const auto loops = Loops(o);
    std::vector<double> result;
    std::vector<std::vector<double>> crossings(loops.size());
    double rowY = NAN;
    for (size_t c = 0; c + 2 < cand.size(); c += 3)
    {
        const double px = cand[c], py = cand[c + 1];
        if (!(py == rowY))
        {
            rowY = py;
            for (size_t l = 0; l < loops.size(); ++l)
            {
                auto& xs = crossings[l];
                xs.clear();
                const auto [first, end] = loops[l];
                for (size_t k = first; k < end; ++k)
                {
                    const size_t next = k + 1 < end ? k + 1 : first;
                    const double xk = o[4 * k], yk = o[4 * k + 1], xn = o[4 * next], yn = o[4 * next + 1];
                    if ((yk > py) != (yn > py))
                        xs.push_back((xn - xk) * (py - yk) / (yn - yk) + xk);
                }
                std::sort(xs.begin(), xs.end());
            }
        }
        bool inside = false;
        for (const auto& xs : crossings)
        {
            const size_t right = static_cast<size_t>(xs.end() - std::upper_bound(xs.begin(), xs.end(), px));
            if (right % 2 == 1)
                inside = !inside;
        }
        if (inside)
            result.insert(result.end(), {px, py, cand[c + 2]});
    }
    return result;
}

} // namespace

std::vector<double> GenerateRhombicLattice(double xmin, double ymin, double xmax, double ymax, double r)
{
    const double p = 2 * kSqrt2 * r;
    if (!RadiusOk(r) || !WithinCap(xmax - xmin, ymax - ymin, p, p, 2))
        return {};
    std::vector<double> out;
    Lattice(out, xmin + r, ymin + r, p, p, 0.0, xmax, ymax, r, r);
    Lattice(out, xmin + r + kSqrt2 * r, ymin + r + kSqrt2 * r, p, p, 0.0, xmax, ymax, r, r);
    return out;
}

std::vector<double> GenerateHexRowLattice(double xmin, double ymin, double xmax, double ymax, double r)
{
    const double q = 2 * kSqrt3 * r;
    if (!RadiusOk(r) || !WithinCap(xmax - xmin, ymax - ymin, 2 * r, q, 2))
        return {};
    std::vector<double> out;
    Lattice(out, xmin + r, ymin + r, 2 * r, q, 0.0, xmax, ymax, r, r);
    Lattice(out, xmin + 2 * r, ymin + r + kSqrt3 * r, 2 * r, q, 0.0, xmax, ymax, r, r);
    return out;
}

std::vector<double> GenerateHexColumnLattice(double xmin, double ymin, double xmax, double ymax, double r)
{
    const double q = 2 * kSqrt3 * r;
    if (!RadiusOk(r) || !WithinCap(xmax - xmin, ymax - ymin, q, 2 * r, 2))
        return {};
    std::vector<double> out;
    Lattice(out, xmin + r, ymin + r, q, 2 * r, 0.0, xmax, ymax, r, r);
    // The column-wise mirror of the row lattice: sub-lattice B shifted by (sqrt(3) r, r).
    Lattice(out, xmin + r + kSqrt3 * r, ymin + 2 * r, q, 2 * r, 0.0, xmax, ymax, r, r);
    return out;
}

std::vector<double> GenerateRegularPacking(const std::vector<double>& outline, double r, int mode, bool* overCap)
{
    if (overCap != nullptr)
        *overCap = false;
    if (!RadiusOk(r) || outline.size() < 12 || outline.size() % 4 != 0)
        return {};
    double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
    for (size_t k = 0; k < outline.size(); k += 4)
    {
        xmin = std::min(xmin, outline[k]);
        xmax = std::max(xmax, outline[k]);
        ymin = std::min(ymin, outline[k + 1]);
        ymax = std::max(ymax, outline[k + 1]);
    }
    if (!(std::isfinite(xmin) && std::isfinite(xmax) && std::isfinite(ymin) && std::isfinite(ymax)))
        return {};
    // The steps and sub-lattices of each mode's lattice, checked against the cap before any is built.
    const double side = 2 * r, rhomb = 2 * kSqrt2 * r, hex = 2 * kSqrt3 * r;
    const struct
    {
        double dx, dy;
        int subLattices;
    } steps[] = {{side, side, 1}, {rhomb, rhomb, 2}, {side, kSqrt3 * r, 1}, {side, hex, 2}, {hex, side, 2}};
    if (mode < 1 || mode > 5)
        return {};
    const auto& step = steps[mode - 1];
    if (!WithinCap(xmax - xmin, ymax - ymin, step.dx, step.dy, step.subLattices))
    {
        if (overCap != nullptr)
            *overCap = true;
        return {};
    }
    std::vector<double> cand;
    switch (mode)
    {
    case 1: Lattice(cand, xmin + r, ymin + r, 2 * r, 2 * r, 0.0, xmax, ymax, r, r); break;
    case 2: cand = GenerateRhombicLattice(xmin, ymin, xmax, ymax, r); break;
    case 3: Lattice(cand, xmin, ymin, 2 * r, kSqrt3 * r, r, xmax, ymax, 0.0, r); break;
    case 4: cand = GenerateHexRowLattice(xmin, ymin, xmax, ymax, r); break;
    case 5: cand = GenerateHexColumnLattice(xmin, ymin, xmax, ymax, r); break;
    default: return {};
    }
    return KeepInside(cand, outline);
}

} // namespace Geometry2D
