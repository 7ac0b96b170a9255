// Forces of the loaded frame on cutting lines, fixed lines and movable lines.
#include "LineForces.h"
#include "ParallelTeam.h"
#include "PostTolerances.h"

#include "DiskRecordRange.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace
{
// Guards against second-disk numbers, list entries and caller arguments outside 0 to DiskCount() -
// 1; with no disks loaded every index is rejected.
bool ValidDisk(const CPostValues& m, int i) { return i >= 0 && i < m.Header().DiskCount(); }


// The selected disks that exist, in list order.
std::vector<int> SelectedDisks(const CPostValues& m)
{
    std::vector<int> disks;
    for (int i : m.Selection().SelectedDisks)
        if (ValidDisk(m, i))
            disks.push_back(i);
    return disks;
}

// Whether the centre segment of a disk pair crosses the cutting line; u is the unit vector from
// Pi to Pj, and oriented becomes u turned to the side of the line's normal.
bool Crosses(double xi, double yi, double xj, double yj, double ux, double uy, const CPostSelectionLine& l, double& ox,
             double& oy)
{
    // Cheap rejection by bounding boxes. Boxes that only touch count as apart because of >=, so a
    // pair that ends exactly on a vertical or horizontal line does not cross it.
    if (std::min(xi, xj) >= std::max(l.X1, l.X2) || std::min(l.X1, l.X2) >= std::max(xi, xj) ||
        std::min(yi, yj) >= std::max(l.Y1, l.Y2) || std::min(l.Y1, l.Y2) >= std::max(yi, yj))
        return false;
    // Signed distances of the two centres from the line. A positive product means both lie on the
    // same side; a centre exactly on the line gives 0 and passes.
    const double si = (xi - l.X1) * l.NormalX + (yi - l.Y1) * l.NormalY;
    const double sj = (xj - l.X1) * l.NormalX + (yj - l.Y1) * l.NormalY;
    if (si * sj > 0)
        return false;
    // Positions of the feet of both centres along the line, 0 at point 1 and 1 at point 2. This
    // needs a unit normal equal to the line direction turned a quarter clockwise: a line from
    // (0,0) to (0,2) has normal (1,0), and a centre at y = 1 gives 0.5. One foot between the ends
    // is enough.
    const double ti = ((yi - l.Y1) * l.NormalX - (xi - l.X1) * l.NormalY) / l.Length;
    const double tj = ((yj - l.Y1) * l.NormalX - (xj - l.X1) * l.NormalY) / l.Length;
    if (!((ti >= 0 && ti <= 1) || (tj >= 0 && tj <= 1)))
        return false;
    const double un = ux * l.NormalX + uy * l.NormalY;
    // A pair running along the line has no side to turn to, so the sign of un would be rounding
    // noise.
    if (std::fabs(un) < PostTolerance::kZeroDirection)
        return false;
    ox = un > 0 ? ux : -ux;
    oy = un > 0 ? uy : -uy;
    return true;
}

// Share of disk i, from the bond and contact records listed under it as first disk; a pair is
// therefore reached from its Disk1 and not from its Disk2. Each cutting line the pair crosses adds
// the pair's force again, so the result is a sum over all cutting lines.
CuttingLineForce DiskCuttingForce(const CPostValues& m, int i)
{
    CuttingLineForce f;
    const CPostDisk& a = m.Header().Disks[i];
    const CPostSelectionLine* lines = m.Selection().CuttingLines.data();
    const auto [bBegin, bEnd] = DiskRecordRange(m.Frame().DiskBondStart.data(), i, CountOf(m.Frame().Bonds));
    for (int k = bBegin; k < bEnd; ++k)
    {
        const CPostBondState& bond = m.Frame().Bonds[k];
        const int j = bond.Disk2;
        // Both disks of a pair must be selected; i comes from the selected list, so only the
        // second one is tested here.
        if (!ValidDisk(m, j) || m.Header().Disks[j].Selected != 1)
            continue;
        // The frame record holds the bond's state, the header bond its parameters. The two lists
        // are indexed separately, so the bond is looked up by its pair, with i as first disk.
        const int h = m.FindHeaderBond(i, j);
        if (h < 0)
            continue;
        const CPostDisk& b = m.Header().Disks[j];
        const double d = std::hypot(b.X - a.X, b.Y - a.Y);
        // Coincident centres give no direction. Written as a negation so that a NaN distance is
        // skipped too.
        if (!(d > 0))
            continue;
        const double ux = (b.X - a.X) / d, uy = (b.Y - a.Y) / d;
        const auto& p = m.Header().InitialBonds[h].BondParameters;
        const double normal = (bond.BondForce[2] + bond.BondForce[3]) * p[0], shear = bond.BondForce[1] * p[1];
        for (int c = 0; c < CountOf(m.Selection().CuttingLines); ++c)
        {
            double ox, oy;
            if (!Crosses(a.X, a.Y, b.X, b.Y, ux, uy, lines[c], ox, oy))
                continue;
            // The normal part acts along o, the shear part along o turned a quarter
            // counter-clockwise, (-oy, ox). Taking both from o keeps the sum independent of which
            // disk of the pair is listed first.
            f.Fx += normal * ox - shear * oy;
            f.Fy += normal * oy + shear * ox;
        }
    }
    const auto [cBegin, cEnd] = DiskRecordRange(m.Frame().DiskPPContactStart.data(), i, CountOf(m.Frame().PPContacts));
    for (int k = cBegin; k < cEnd; ++k)
    {
        const CPostParticleContact& contact = m.Frame().PPContacts[k];
        const int j = contact.Disk2;
        if (!ValidDisk(m, j) || m.Header().Disks[j].Selected != 1)
            continue;
        const CPostDisk& b = m.Header().Disks[j];
        const double d = std::hypot(b.X - a.X, b.Y - a.Y);
        if (!(d > 0))
            continue;
        const double ux = (b.X - a.X) / d, uy = (b.Y - a.Y) / d;
        const double rr = std::sqrt(a.Radius * b.Radius);
        // Radii 1 and 1 with moduli 100 and 200 give rr = 1, kn = 2 * 100 * 1 / 2 = 100 and ks =
        // 40.
        const double kn = 2 * std::min(a.YoungModulus, b.YoungModulus) * rr / (a.Radius + b.Radius);
        const double ks = 0.4 * kn;
        // Negative in compression: with kn = 100, a distance of 1.9 and a reference distance of 2
        // give fc = -10.
        const double fc = kn * (d - contact.ContactValues[0]);
        const auto& cv = contact.ContactValues;
        for (int c = 0; c < CountOf(m.Selection().CuttingLines); ++c)
        {
            double ox, oy;
            if (!Crosses(a.X, a.Y, b.X, b.Y, ux, uy, lines[c], ox, oy))
                continue;
            // At or beyond the reference distance only cohesion can act, while the second value of
            // ContactValues2 is 0 and the pull is within the cohesive limit. Such a contact
            // carries no shear, hence the continue before the mode tests.
            if (fc >= 0)
            {
                if (contact.ContactValues2[1] == 0 && fc <= (a.Cohesion + b.Cohesion) * rr)
                {
                    f.Fx += fc * ox;
                    f.Fy += fc * oy;
                }
                continue;
            }
            // Mode 2 takes the shear force from the stored shear value times ks, mode 3 from
            // friction times the normal force; any other mode adds the normal force alone.
            if (contact.ContactInts[0] == 2)
            {
                const double fs = ks * cv[1];
                f.Fx -= fs * oy;
                f.Fy += fs * ox;
            }
            else if (contact.ContactInts[0] == 3)
            {
                // Negative, because fc is below 0 here. The direction w below is built from u and
                // not from o, so the sign is turned when u points against the line's normal.
                double fs = std::sqrt(a.FrictionalCoefficient * b.FrictionalCoefficient) * fc;
                if (ux * lines[c].NormalX + uy * lines[c].NormalY < 0)
                    fs = -fs;
                double wx = -uy, wy = ux;
                // The sign of cv[1] picks the direction; when it is nearly zero, the side of the
                // vector (cv[2], cv[3]) relative to u decides. For cv[1] > 0 the reversed w times
                // the negative fs points along (-oy, ox), the same way as in mode 2.
                if ((std::fabs(cv[1]) < PostTolerance::kZeroLength && ux * cv[3] - uy * cv[2] <= 0) ||
                    (std::fabs(cv[1]) >= PostTolerance::kZeroLength && cv[1] > 0))
                    wx = uy, wy = -ux;
                f.Fx += fs * wx;
                f.Fy += fs * wy;
            }
            f.Fx += fc * ox;
            f.Fy += fc * oy;
        }
    }
    return f;
}

// One touching line of a disk. Geometry fills the geometric fields, the per-disk function adds the
// material and record values, and Resolve then decides which candidates carry force.
struct Candidate
{
    int mode = 0;
    std::array<double, 4> values{}; // fixed lines: the record's ContactValues
    double reference = 0;           // reference distance
    // Unit normal from the line towards the disk, and the contact point on the line.
    double nx = 0, ny = 0, px = 0, py = 0;
    // True when the contact lies within the segment, false when it is at an end point.
    bool interior = false;
    // Overlap depth, stiffnesses and friction coefficient; ks stays 0 for movable lines.
    double delta = 0, kn = 0, ks = 0, mu = 0;
    double vcx = 0, vcy = 0; // movable lines: line velocity at the contact point
};

// The contact geometry of a disk (x, y, r) against a segment; false when they do not touch.
bool Geometry(double x, double y, double r, double x1, double y1, double x2, double y2, Candidate& c, double& t)
{
    // Tests the infinite line first, then the nearer end point if the foot of the centre falls
    // outside the segment. For a segment (0,0) to (4,0) and a disk at (1, 0.9) with radius 1,
    // delta is 0.1, t is 0.25, the contact point (1,0) and the normal (0,1). t is left unset on
    // the early returns, so callers use it only after true.
    const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
    if (!(len > 0) || !std::isfinite(len))
        return false;
    const double a = dy / len, b = -dx / len, off = (x2 * y1 - y2 * x1) / len;
    c.delta = r - std::fabs(a * x + b * y + off);
    if (!(c.delta > 0))
        return false;
    t = ((y - y1) * a - (x - x1) * b) / len;
    if (t >= 0 && t <= 1)
    {
        c.interior = true;
        const bool facing = (x - x1) * a + (y - y1) * b > 0;
        c.nx = facing ? a : -a;
        c.ny = facing ? b : -b;
        c.px = x1 + t * dx;
        c.py = y1 + t * dy;
        return true;
    }
    // The overlap has to be measured again from the end point: a disk can reach the infinite line
    // without reaching the segment.
    const double ex = t > 1 ? x2 : x1, ey = t > 1 ? y2 : y1;
    const double dist = std::hypot(x - ex, y - ey);
    c.delta = r - dist;
    if (!(c.delta > 0))
        return false;
    c.interior = false;
    // A centre on the end point itself has no direction; (0,1) stands in and avoids a division by
    // zero.
    c.nx = dist > PostTolerance::kZeroLength ? (x - ex) / dist : 0;
    c.ny = dist > PostTolerance::kZeroLength ? (y - ey) / dist : 1;
    c.px = ex;
    c.py = ey;
    return true;
}

// Duplicates (same normal) and end points behind an interior contact are removed; interior
// candidates first.
std::vector<Candidate> Resolve(std::vector<Candidate>& c)
{
    const std::size_t n = c.size();
    std::vector<bool> alive(n, true);
    for (std::size_t a = 0; a < n; ++a)
    {
        if (!alive[a])
            continue;
        // Among candidates with the same normal the deeper one stays. At equal depth an interior
        // contact wins over an end point, otherwise the earlier one stays. The loop ends as soon
        // as a itself is removed.
        for (std::size_t b = a + 1; b < n && alive[a]; ++b)
        {
            if (!alive[b] ||
                std::fabs(c[a].nx - c[b].nx) + std::fabs(c[a].ny - c[b].ny) >= PostTolerance::kZeroDirection)
                continue;
            if (std::fabs(c[a].delta - c[b].delta) < PostTolerance::kZeroLength)
            {
                if (c[b].interior)
                    alive[a] = false;
                else
                    alive[b] = false;
            }
            else if (c[a].delta > c[b].delta)
                alive[b] = false;
            else
                alive[a] = false;
        }
    }
    std::vector<Candidate> result;
    for (std::size_t k = 0; k < n; ++k)
        if (alive[k] && c[k].interior)
            result.push_back(c[k]);
    // Fixed before end points are appended, so that end points are compared with interior contacts
    // and not with each other.
    const std::size_t interiorCount = result.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        if (!alive[k] || c[k].interior)
            continue;
        bool behind = false;
        // An end point on or below the surface of an interior contact adds no support of its own.
        // Where two collinear segments meet, the joint has distance 0 along the normal and is
        // dropped, so the wall does not push twice.
        for (std::size_t i = 0; i < interiorCount && !behind; ++i)
            behind = (c[k].px - result[i].px) * result[i].nx + (c[k].py - result[i].py) * result[i].ny <
                     PostTolerance::kZeroLength;
        if (!behind)
            result.push_back(c[k]);
    }
    return result;
}

// Collects the contacts of disk i that still touch by geometry, resolves them, then adds up the
// forces. An empty lineSelected means every line; otherwise it needs one entry per fixed line.
// Lines are filtered before Resolve, so an unselected line cannot displace a selected one.
LineForce DiskFixedLineForce(const CPostValues& m, int i, const std::vector<unsigned char>& lineSelected)
{
    const CPostDisk& d = m.Header().Disks[i];
    std::vector<Candidate> candidates;
    const auto [begin, end] = DiskRecordRange(m.Frame().DiskPFLContactStart.data(), i, CountOf(m.Frame().PFLContacts));
    for (int k = begin; k < end; ++k)
    {
        const CPostFixedLineContact& contact = m.Frame().PFLContacts[k];
        if (contact.Line < 0 || contact.Line >= CountOf(m.Header().FixedLines) ||
            (!lineSelected.empty() && !lineSelected[contact.Line]))
            continue;
        const CPostFixedLine& l = m.Header().FixedLines[contact.Line];
        Candidate c;
        double t = 0;
        if (!Geometry(d.X, d.Y, d.Radius, l.X1, l.Y1, l.X2, l.Y2, c, t))
            continue;
        c.mode = contact.ContactInt;
        c.values = contact.ContactValues;
        c.reference = contact.ContactValues[0];
        c.kn = 2 * std::min(l.YoungModulus, d.YoungModulus);
        c.ks = 0.4 * c.kn;
        c.mu = std::sqrt(l.FrictionalCoefficient * d.FrictionalCoefficient);
        candidates.push_back(c);
    }
    LineForce f;
    for (const Candidate& c : Resolve(candidates))
    {
        // Since delta is the radius minus the distance, this is kn times (reference - distance):
        // reference 1, radius 1 and delta 0.1 give 0.1 * kn. Contacts without compression are
        // skipped, friction included.
        const double force = c.kn * (c.reference + c.delta - d.Radius);
        if (!(force > 0))
            continue;
        // Minus, because the normal points to the disk and the force wanted is the one on the
        // line.
        f.Nx -= force * c.nx;
        f.Ny -= force * c.ny;
        if (c.mode == 2)
        {
            f.Tx += c.ks * c.values[1] * -c.ny;
            f.Ty += c.ks * c.values[1] * c.nx;
        }
        else if (c.mode == 3)
        {
            f.Tx -= c.mu * force * c.values[2];
            f.Ty -= c.mu * force * c.values[3];
        }
    }
    return f;
}

// Same path as the fixed lines, but these records hold just a reference distance, so friction
// follows from the sliding velocity instead of a stored mode and shear value.
LineForce DiskMovableLineForce(const CPostValues& m, int i, const std::vector<unsigned char>& lineSelected)
{
    const CPostDisk& d = m.Header().Disks[i];
    std::vector<Candidate> candidates;
    const auto [begin, end] = DiskRecordRange(m.Frame().DiskPMLContactStart.data(), i, CountOf(m.Frame().PMLContacts));
    for (int k = begin; k < end; ++k)
    {
        const CPostMovableLineContact& contact = m.Frame().PMLContacts[k];
        if (contact.Line < 0 || contact.Line >= CountOf(m.Header().MovableLines) ||
            (!lineSelected.empty() && !lineSelected[contact.Line]))
            continue;
        const CPostMovableLine& l = m.Header().MovableLines[contact.Line];
        Candidate c;
        double t = 0;
        if (!Geometry(d.X, d.Y, d.Radius, l.X1, l.Y1, l.X2, l.Y2, c, t))
            continue;
        c.reference = contact.ContactValue;
        // The sum of both moduli, where the fixed lines use twice the smaller one; the two agree
        // when the moduli are equal.
        c.kn = l.YoungModulus + d.YoungModulus;
        c.mu = std::sqrt(l.FrictionalCoefficient * d.FrictionalCoefficient);
        const CPostMovableLineVelocity& v = l.VelocityValues;
        if (c.interior)
        {
            // Line velocity at the contact point, interpolated between the ends; a contact at an
            // end point takes that end's velocity, since t lies outside 0 to 1 there.
            c.vcx = v.End1VelocityX + t * (v.End2VelocityX - v.End1VelocityX);
            c.vcy = v.End1VelocityY + t * (v.End2VelocityY - v.End1VelocityY);
        }
        else
        {
            c.vcx = t > 1 ? v.End2VelocityX : v.End1VelocityX;
            c.vcy = t > 1 ? v.End2VelocityY : v.End1VelocityY;
        }
        candidates.push_back(c);
    }
    LineForce f;
    for (const Candidate& c : Resolve(candidates))
    {
        const double force = c.kn * (c.reference + c.delta - d.Radius);
        if (!(force > 0))
            continue;
        f.Nx -= force * c.nx;
        f.Ny -= force * c.ny;
        if (c.mu > PostTolerance::kZeroFriction)
        {
            const double w = d.AngularVelocity * d.Radius;
            // Sliding speed of the disk's surface relative to the line along (-ny, nx), spin
            // included. With normal (0,1), a disk moving at +1 in x without spin over a resting
            // line gives s = -1, and Tx becomes +mu * force: the line is dragged along with the
            // disk.
            const double s = (d.VelocityX + w * c.ny - c.vcx) * -c.ny + (d.VelocityY - w * c.nx - c.vcy) * c.nx;
            // The dead band keeps rounding noise in a sticking contact from switching on full
            // friction.
            const double sign = s > 1e-6 ? 1.0 : s < -1e-6 ? -1.0 : 0.0;
            f.Tx += sign * c.mu * force * -c.ny;
            f.Ty += sign * c.mu * force * c.nx;
        }
    }
    return f;
}

// Common driver of the three sums. perDisk runs on several threads at once, so it may only read
// the model and return its share.
template <class Force, class PerDisk> Force SumOverSelection(const CPostValues& m, PerDisk perDisk)
{
    const std::vector<int> disks = SelectedDisks(m);
    const int n = static_cast<int>(disks.size());
    std::vector<Force> shares(disks.size());
#pragma omp parallel num_threads(VorexParallel::TeamFor(n, VorexParallel::kMediumItemsPerThread))
    {
        VorexParallel::NoteTeamThatFormed();
#pragma omp for schedule(dynamic, 64) nowait
        // Dynamic chunks even out disks with many and few contacts. Each k writes its own slot, so
        // no lock is needed, and nowait is harmless because the parallel region still waits for
        // all threads at its end.
        for (int k = 0; k < n; ++k)
            shares[k] = perDisk(disks[k]);
    }
    Force total;
    for (const Force& s : shares)
    {
        // The two result types have different field names; a further type would take the else
        // branch and need Nx, Ny, Tx and Ty.
        if constexpr (std::is_same_v<Force, CuttingLineForce>)
        {
            total.Fx += s.Fx;
            total.Fy += s.Fy;
        }
        else
        {
            total.Nx += s.Nx;
            total.Ny += s.Ny;
            total.Tx += s.Tx;
            total.Ty += s.Ty;
        }
    }
    return total;
}

// Turns an index list into one flag per line. With lines present but none selected the result is
// all zeros and not empty, which matters because the per-disk functions read an empty vector as
// every line.
std::vector<unsigned char> Membership(const std::vector<int>& list, int count)
{
    std::vector<unsigned char> in(static_cast<std::size_t>(std::max(count, 0)));
    for (int i : list)
        if (i >= 0 && i < count)
            in[i] = 1;
    return in;
}

} // namespace

CuttingLineForce ComputeCuttingLineForce(const CPostValues& m)
{
    return SumOverSelection<CuttingLineForce>(m, [&m](int i) { return DiskCuttingForce(m, i); });
}

LineForce ComputeFixedLineForce(const CPostValues& m)
{
    const std::vector<unsigned char> lines =
        Membership(m.Selection().SelectedFixedLines, CountOf(m.Header().FixedLines));
    return SumOverSelection<LineForce>(m, [&](int i) { return DiskFixedLineForce(m, i, lines); });
}

LineForce ComputeMovableLineForce(const CPostValues& m)
{
    const std::vector<unsigned char> lines =
        Membership(m.Selection().SelectedMovableLines, CountOf(m.Header().MovableLines));
    return SumOverSelection<LineForce>(m, [&](int i) { return DiskMovableLineForce(m, i, lines); });
}

double CuttingLineForceValue(const CPostValues& m, const CuttingLineForce& f, int dataType)
{
    // Without a cutting line the normal is (0,0), so types 0 and 1 give 0.
    const double nx = CountOf(m.Selection().CuttingLines) > 0
                          ? m.Selection().CuttingLines[CountOf(m.Selection().CuttingLines) - 1].NormalX
                          : 0;
    const double ny = CountOf(m.Selection().CuttingLines) > 0
                          ? m.Selection().CuttingLines[CountOf(m.Selection().CuttingLines) - 1].NormalY
                          : 0;
    switch (dataType)
    {
    // For F = (3,4) and normal (0,1), type 0 gives 4, type 1 gives -3 along the tangent (-1,0),
    // and type 2 gives 5.
    case 0: return f.Fx * nx + f.Fy * ny;
    case 1: return f.Fy * nx - f.Fx * ny;
    case 2: return std::sqrt(f.Fx * f.Fx + f.Fy * f.Fy);
    case 3: return f.Fx;
    case 4: return f.Fy;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

double LineForceValue(const LineForce& f, int dataType)
{
    switch (dataType)
    {
    // Types 6 and 7 add normal and friction parts by component: N = (0,-10) and T = (3,0) give 3
    // and -10, while type 0 gives 10.
    case 0: return std::sqrt(f.Nx * f.Nx + f.Ny * f.Ny);
    case 1: return f.Nx;
    case 2: return f.Ny;
    case 3: return std::sqrt(f.Tx * f.Tx + f.Ty * f.Ty);
    case 4: return f.Tx;
    case 5: return f.Ty;
    case 6: return f.Nx + f.Tx;
    case 7: return f.Ny + f.Ty;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

double DiskFixedLineNormalForce(const CPostValues& m, int disk)
{
    if (!ValidDisk(m, disk))
        return 0;
    // The empty list lets every line through. The length is taken of the vector sum, so equal
    // pushes from two opposite walls cancel to 0.
    const LineForce f = DiskFixedLineForce(m, disk, {});
    return std::hypot(f.Nx, f.Ny);
}

double DiskMovableLineNormalForce(const CPostValues& m, int disk)
{
    if (!ValidDisk(m, disk))
        return 0;
    const LineForce f = DiskMovableLineForce(m, disk, {});
    return std::hypot(f.Nx, f.Ny);
}
