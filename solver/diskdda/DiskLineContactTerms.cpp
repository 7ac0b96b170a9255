// Disk-line contact terms and the host side of the open-close iteration.
#include "DiskLineContactTerms.h"

#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Of two candidates with the same normal the one with less overlap is dropped (at equal overlap
// an end-point contact before an interior one); then an end-point candidate lying on or behind
// the line of an interior candidate is dropped. drop(record) is called for each dropped record.
template <class Record, class Drop> void ResolveDuplicates(std::vector<Record>& list, Drop&& drop)
{
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        Record& first = list[i];
        if (!first.Candidate)
            continue;
        for (std::size_t j = i + 1; j < n && first.Candidate; ++j)
        {
            Record& second = list[j];
            if (!second.Candidate ||
                !(std::abs(second.NormalX - first.NormalX) + std::abs(second.NormalY - first.NormalY) < 1e-14))
                continue;
            bool dropSecond;
            if (std::abs(second.Overlap - first.Overlap) >= 1e-14)
                dropSecond = second.Overlap < first.Overlap;
            else
                dropSecond = !second.OnSegment;
            drop(dropSecond ? second : first);
        }
    }
    for (Record& end : list)
    {
        if (!end.Candidate || end.OnSegment)
            continue;
        for (const Record& interior : list)
        {
            if (!interior.Candidate || !interior.OnSegment)
                continue;
            if ((end.ContactX - interior.ContactX) * interior.NormalX + (end.ContactY - interior.ContactY) * interior.NormalY <
                1e-14)
            {
                drop(end);
                break;
            }
        }
    }
}

// Calls fn on the candidates, interior contacts first, then end-point contacts, each in list order.
template <class Record, class Fn> void ForEachActing(std::vector<Record>& list, Fn&& fn)
{
    for (Record& c : list)
        if (c.Candidate && c.OnSegment)
            fn(c);
    for (Record& c : list)
        if (c.Candidate && !c.OnSegment)
            fn(c);
}

double RateFactor(double damping, double speed, double exponent)
{
    return 1.0 + damping * std::pow(std::abs(speed), exponent);
}

void AddMovableLineContact(CDiskMovableLineContact& c, const CSolverMovableLine& line, const CDiskMotionState& disk,
                           CLineContactTerms& terms)
{
    const double nx = c.NormalX, ny = c.NormalY;
    if (line.UseModeLoad == 1)
    {
        const double share = line.ContactDiskCount > 0 ? line.Length / line.ContactDiskCount : 0.0;
        terms.LoadU += line.ModeLoadVx * share;
        terms.LoadV += line.ModeLoadVy * share;
        return;
    }
    c.Overlap -= disk.Radius - c.ReferenceRadius;
    if (!(c.Overlap > 0))
    {
        c.ContactState = 0;
        return;
    }
    c.ContactState = 1;
    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double wx = disk.VelocityX - disk.AngularVelocity * ry - c.LineVelocityX;
    const double wy = disk.VelocityY + disk.AngularVelocity * rx - c.LineVelocityY;
    const double normalForce = c.Overlap * c.NormalStiffness;
    const double kn = (1.0 + line.VelocityReductionIndex) * c.NormalStiffness;
    terms.UU += kn * nx * nx;
    terms.UV += kn * nx * ny;
    terms.VV += kn * ny * ny;
    terms.RR += line.AntiRollingCoefficient * disk.Radius * 0.4 * c.NormalStiffness;
    terms.LoadU += normalForce * nx;
    terms.LoadV += normalForce * ny;
    if (!(c.FrictionCoefficient > 1e-14))
        return;
    c.ContactState = 3;
    const double vt = wy * nx - wx * ny;
    const double friction = c.FrictionCoefficient * normalForce;
    double fx = 0, fy = 0;
    if (vt > 1e-6)
        fx = friction * ny, fy = -friction * nx;
    else if (vt < -1e-6)
        fx = -friction * ny, fy = friction * nx;
    terms.LoadU += fx;
    terms.LoadV += fy;
    terms.LoadR += rx * fy - ry * fx;
}

void AddTerms(CSolverArrays& a, std::int32_t d, const CLineContactTerms& t)
{
    a.DiskTermUU[d] += t.UU, a.DiskTermUV[d] += t.UV, a.DiskTermUR[d] += t.UR;
    a.DiskTermVV[d] += t.VV, a.DiskTermVR[d] += t.VR, a.DiskTermRR[d] += t.RR;
    a.DiskTermLoadU[d] += t.LoadU, a.DiskTermLoadV[d] += t.LoadV, a.DiskTermLoadR[d] += t.LoadR;
}

// Parameter along the segment of the perpendicular foot of (x, y): 0 at end 1, 1 at end 2.
double SegmentParameter(const CSolverLine& line, double x, double y)
{
    return ((y - line.Y1) * line.NormalX - (x - line.X1) * line.NormalY) / line.Length;
}

} // namespace

void UpdateFixedContactGeometry(CDiskFixedLineContact& c, const CSolverLine& line, double x, double y)
{
    if (!(line.Length > 1e-14))
    {
        c.Overlap = 0;
        return;
    }
    const double t = SegmentParameter(line, x, y);
    if (t >= 0 && t <= 1)
    {
        const bool behind = (x - line.X1) * line.NormalX + (y - line.Y1) * line.NormalY <= 0;
        c.NormalX = behind ? -line.NormalX : line.NormalX;
        c.NormalY = behind ? -line.NormalY : line.NormalY;
        c.ContactX = line.X1 + t * line.DX;
        c.ContactY = line.Y1 + t * line.DY;
        c.Overlap = c.ReferenceRadius - std::abs(line.NormalX * x + line.NormalY * y + line.Offset);
        c.OnSegment = true;
        return;
    }
    const double ex = t < 0 ? line.X1 : line.X2, ey = t < 0 ? line.Y1 : line.Y2;
    const double dx = x - ex, dy = y - ey;
    const double dist = std::sqrt(dx * dx + dy * dy);
    c.Overlap = c.ReferenceRadius - dist;
    c.ContactX = ex, c.ContactY = ey;
    if (dist > 1e-14)
        c.NormalX = dx / dist, c.NormalY = dy / dist;
    else
        c.NormalX = 0, c.NormalY = 1.0;
    c.OnSegment = false;
}

void ComputeDiskLineContactSubmatrix(CDiskFixedLineContact& c, const CDiskMotionState& disk, CLineContactTerms& terms)
{
    if (c.ContactState < 1)
        c.ContactState = 5;
    const double nx = c.NormalX, ny = c.NormalY;
    const double kn = c.NormalStiffness, ks = c.ShearStiffness;
    const double overlapForce = c.Overlap * kn;
    c.NormalForce = -overlapForce;
    const double knRate = RateFactor(c.Damping, disk.VelocityX * nx + disk.VelocityY * ny, 0.125) * kn;
    terms.UU += knRate * nx * nx;
    terms.UV += knRate * nx * ny;
    terms.VV += knRate * ny * ny;
    terms.LoadU += overlapForce * nx;
    terms.LoadV += overlapForce * ny;

    const double rx = c.ContactX - disk.X, ry = c.ContactY - disk.Y;
    const double omega = disk.AngularVelocity;
    switch (c.ContactState)
    {
    case 2:
    {
        const double vt = (disk.VelocityY + omega * rx) * nx - (disk.VelocityX - omega * ry) * ny;
        const double ksRate = RateFactor(c.Damping, vt, 0.125) * ks;
        terms.UU += ksRate * ny * ny;
        terms.UV -= ksRate * nx * ny;
        terms.VV += ksRate * nx * nx;
        terms.UR += -ksRate * ry;
        terms.VR += ksRate * rx;
        terms.RR += ksRate * (rx * rx + ry * ry);
        const double fs = ks * c.ShearDisplacement;
        terms.LoadU += ny * fs;
        terms.LoadV -= nx * fs;
        terms.LoadR += std::sqrt(rx * rx + ry * ry) * fs;
        break;
    }
    case 3:
    {
        // Keep the sense of the stored friction direction against the current normal.
        if (nx * c.SlideDirectionY - ny * c.SlideDirectionX > 0)
            c.SlideDirectionX = -ny, c.SlideDirectionY = nx;
        else
            c.SlideDirectionX = ny, c.SlideDirectionY = -nx;
        const double friction = c.FrictionCoefficient * overlapForce;
        terms.LoadU += friction * c.SlideDirectionX;
        terms.LoadV += friction * c.SlideDirectionY;
        terms.LoadR += (rx * c.SlideDirectionY - ry * c.SlideDirectionX) * friction;
        break;
    }
    case 4:
        if (c.ShearDisplacement > 0)
            c.SlideDirectionX = ny, c.SlideDirectionY = -nx;
        else
            c.SlideDirectionX = -ny, c.SlideDirectionY = nx;
        c.ShearDisplacement = 0;
        c.ContactState = 3;
        break;
    default: return; // 1 and 5: the normal spring only
    }
    if (c.RollingMode == 2)
    {
        const double krRate =
            (1.0 + c.Damping * std::pow(std::abs(omega), 0.08333) * std::sqrt(disk.Radius)) * c.RollingStiffness;
        terms.RR += krRate;
        terms.LoadR -= c.RollingStiffness * c.RelativeRotation;
    }
    else if (c.RollingMode == 1)
        terms.LoadR += c.RelativeRotation >= 0 ? c.NormalForce * c.RollingResistance : -c.NormalForce * c.RollingResistance;
}

void AssembleDiskLineContacts(CSolverArrays& a, CLineContactState& state)
{
    const std::int64_t listed = static_cast<std::int64_t>(a.DisksWithLineContacts.size());
#pragma omp parallel for schedule(dynamic, 16) if (listed > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < listed; ++e)
    {
        const std::int32_t d = a.DisksWithLineContacts[static_cast<std::size_t>(e)];
        const CDiskMotionState disk{a.DiskX[d], a.DiskY[d], a.DiskRadius[d],
                                    a.DiskVelocityX[d], a.DiskVelocityY[d], a.DiskAngularVelocity[d]};
        CLineContactTerms terms;
        std::vector<CDiskFixedLineContact>& fixed = state.FixedContacts[static_cast<std::size_t>(d)];
        for (CDiskFixedLineContact& c : fixed)
        {
            UpdateFixedContactGeometry(c, a.SolverLines[static_cast<std::size_t>(c.LineIndex)], disk.X, disk.Y);
            c.Candidate = c.Overlap > 0;
            if (!c.Candidate)
                c.ContactState = 0;
        }
        const auto dropFixed = [](CDiskFixedLineContact& c) {
            c.Candidate = false;
            c.ContactState = 0;
        };
        ResolveDuplicates(fixed, dropFixed);
        ForEachActing(fixed, [&](CDiskFixedLineContact& c) { ComputeDiskLineContactSubmatrix(c, disk, terms); });

        std::vector<CDiskMovableLineContact>& movable = state.MovableContacts[static_cast<std::size_t>(d)];
        for (CDiskMovableLineContact& c : movable)
            c.Candidate = true;
        ResolveDuplicates(movable, [](CDiskMovableLineContact& c) {
            c.Candidate = false;
            c.ContactState = 0;
        });
        ForEachActing(movable, [&](CDiskMovableLineContact& c) {
            AddMovableLineContact(c, a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)], disk, terms);
        });
        AddTerms(a, d, terms);
    }
}

void ClearLineContactTerms(std::span<double> stiffnessUU, std::span<double> stiffnessUV, std::span<double> stiffnessVV,
                           std::span<double> loadU, std::span<double> loadV)
{
    for (std::span<double> terms : {stiffnessUU, stiffnessUV, stiffnessVV, loadU, loadV})
        for (double& v : terms)
            v = 0;
}

bool CloseOpenLineContacts(const CSolverArrays& a, CLineContactState& state, std::span<const std::int32_t> lineContactDisk,
                           std::span<const double> displacementX, std::span<const double> displacementY,
                           std::span<double> stiffnessUU, std::span<double> stiffnessUV, std::span<double> stiffnessVV,
                           std::span<double> loadU, std::span<double> loadV)
{
    int changed = 0;
    const std::int64_t entries = static_cast<std::int64_t>(lineContactDisk.size());
#pragma omp parallel for schedule(dynamic, 16) reduction(| : changed) if (entries > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < entries; ++e)
    {
        const std::int32_t d = lineContactDisk[static_cast<std::size_t>(e)];
        const double x = a.DiskX[d] + displacementX[static_cast<std::size_t>(e)];
        const double y = a.DiskY[d] + displacementY[static_cast<std::size_t>(e)];
        std::vector<CDiskFixedLineContact>& list = state.FixedContacts[static_cast<std::size_t>(d)];
        bool any = false;
        for (CDiskFixedLineContact& c : list)
        {
            c.Candidate = false;
            if (c.ContactState != 0 || c.Overlap > 0)
                continue;
            const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(c.LineIndex)];
            if (!(line.Length > 1e-14) ||
                !(std::abs(line.NormalX * x + line.NormalY * y + line.Offset) < c.ReferenceRadius))
                continue;
            const double t = SegmentParameter(line, x, y);
            if (t < 0 || t > 1)
            {
                const double ex = t < 0 ? line.X1 : line.X2, ey = t < 0 ? line.Y1 : line.Y2;
                if (!(std::hypot(x - ex, y - ey) < c.ReferenceRadius))
                    continue;
            }
            c.Candidate = true;
            c.ContactState = -1;
            any = true;
        }
        if (!any)
            continue;
        ResolveDuplicates(list, [](CDiskFixedLineContact& c) { c.Candidate = false; });
        ForEachActing(list, [&](CDiskFixedLineContact& c) {
            c.Candidate = false;
            c.ContactState = 5;
            changed = 1;
            const double kn = c.NormalStiffness;
            stiffnessUU[static_cast<std::size_t>(e)] += kn * c.NormalX * c.NormalX;
            stiffnessUV[static_cast<std::size_t>(e)] += kn * c.NormalX * c.NormalY;
            stiffnessVV[static_cast<std::size_t>(e)] += kn * c.NormalY * c.NormalY;
            // The spring starts to push only once the gap the contact had at the start of the step
            // (the overlap then, not above 0) is closed, as a closing disk-disk contact does.
            if (c.Overlap < 0)
            {
                loadU[static_cast<std::size_t>(e)] += kn * c.Overlap * c.NormalX;
                loadV[static_cast<std::size_t>(e)] += kn * c.Overlap * c.NormalY;
            }
        });
    }
    return changed != 0;
}

} // namespace DiskDDASolver
