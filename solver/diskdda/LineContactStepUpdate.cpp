// End-of-step state transitions of the disk-line contacts.
#include "LineContactStepUpdate.h"

#include "KernelTolerances.h"

#include <cmath>

namespace DiskDDASolver
{

// Works in sequence on one record: the normal part first, then the contact state, then the rolling
// mode, with the later parts reading what the earlier ones left. A record still at -1 is
// untouched.
void UpdateFixedLineContactAfterStep(CDiskFixedLineContact& c, const CDiskStepIncrement& step, int grade)
{
    if (c.ContactState == -1)
        return;
    // Runs before the return for states 0 and 1, so open and normal-only contacts follow too. With
    // normal (0, 1) and DY = -0.01, a radius of 1.0 becomes 1.01.
    if (grade == 0)
        c.ReferenceRadius -= step.DX * c.NormalX + step.DY * c.NormalY;
    if (c.ContactState == 0 || c.ContactState == 1)
        return;
    // Motion of the contact point and its tangential part.
    const double a = step.DX - (c.ContactY - step.Y) * step.DTheta;
    const double b = step.DY + (c.ContactX - step.X) * step.DTheta;
    // Signed motion along the tangent (-NormalY, NormalX): for normal (0, 1), a point moving by a
    // = 0.002 gives w = -0.002.
    const double w = b * c.NormalX - a * c.NormalY;
    // NormalForce is negative in compression: -100 with coefficient 0.2 gives a limit of 20. A
    // tensile force makes the limit negative, and any stuck contact then slips when grade > 0.
    const double frictionLimit = -c.NormalForce * c.FrictionCoefficient;
    // The step's terms held the rolling resistance of a stuck or sliding contact only.
    const bool rollingActed = c.ContactState == 2 || c.ContactState == 3;
    if (c.ContactState == 2)
    {
        c.ShearDisplacement += w;
        if (grade > 0 && std::abs(c.ShearDisplacement) * c.ShearStiffness > frictionLimit)
            c.ContactState = 4;
    }
    else if (c.ContactState == 3)
    {
        if (std::abs(w) < kNoSlip || a * c.SlideDirectionX + b * c.SlideDirectionY > 0)
            c.ContactState = 2;
    }
    else
    {
        // Only states 4 and 5 get here; both start without stored shear or rotation.
        c.ShearDisplacement = 0;
        c.RelativeRotation = 0;
        if (c.FrictionCoefficient < kFrictionlessCoefficient)
            c.ContactState = 1;
        else if (grade == 0 || std::abs(w) < kNoSlip)
            c.ContactState = 2;
        else
        {
            // Keeps the sign of this step's slip with the record.
            c.ShearDisplacement = w;
            c.ContactState = 4;
        }
    }
    // A rolling spring that did not act in the step starts from no rotation: it holds nothing the
    // disk's motion did not store in it.
    if (c.RollingMode == 2 && rollingActed)
    {
        c.RelativeRotation += step.DTheta;
        if (grade > 0 && std::abs(c.RelativeRotation) * c.RollingStiffness > -c.NormalForce * c.RollingResistance)
        {
            // From here on this holds the last step's rotation, not a sum; its sign is what the
            // mode 1 branch compares in the next step.
            c.RelativeRotation = step.DTheta;
            c.RollingMode = 1;
        }
    }
    else if (c.RollingMode == 1)
    {
        // A stored 0.002 followed by -0.001 is a reversal and brings back the spring, from zero. A
        // stored zero counts as no reversal.
        if (std::abs(step.DTheta) >= kNoSlip && step.DTheta * c.RelativeRotation >= 0)
            c.RelativeRotation = step.DTheta;
        else
        {
            c.RelativeRotation = 0;
            c.RollingMode = 2;
        }
    }
}

void UpdateLineContactsAfterStep(const CSolverArrays& a, CLineContactState& state,
                                 std::span<const std::int32_t> lineContactDisk)
{
    const std::int64_t entries = static_cast<std::int64_t>(lineContactDisk.size());
    const int grade = a.DynamicGradeCopy;
#pragma omp parallel for schedule(dynamic, 16) if (entries > kParallelDiskMinimum)
    // Iterations share no lock, so a disk may be listed only once.
    for (std::int64_t e = 0; e < entries; ++e)
    {
        const std::int32_t d = lineContactDisk[static_cast<std::size_t>(e)];
        const CDiskStepIncrement step{a.DiskX[d], a.DiskY[d], a.DiskDisplacementIncrementX[d],
                                      a.DiskDisplacementIncrementY[d], a.DiskRotationIncrement[d]};
        for (CDiskFixedLineContact& c : state.FixedContacts[static_cast<std::size_t>(d)])
            UpdateFixedLineContactAfterStep(c, step, grade);
        // The movable lists may cover fewer disks than the fixed ones.
        if (static_cast<std::size_t>(d) >= state.MovableContacts.size())
            continue;
        for (CDiskMovableLineContact& c : state.MovableContacts[static_cast<std::size_t>(d)])
            if (c.ContactState == 5)
            {
                c.ContactState = 1;
                c.Gap = false;
            }
    }
}

} // namespace DiskDDASolver
