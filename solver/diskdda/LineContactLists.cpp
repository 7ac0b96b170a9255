// Task line contacts, disk-fixed-line detection, collection and per-line contact counts.
#include "LineContactLists.h"

#include "KernelTolerances.h"
#include "LineContactGrid.h"
#include "SolverTolerances.h"

#include <algorithm>
#include <cmath>

namespace DiskDDASolver
{
namespace
{

// The coefficients of a fixed-line contact from its line and its disk (radius R, mass m):
// kn = 2 min(E_line, E_disk), ks = 0.4 kn, μ (none when the disk has none), the rate coefficient
// sqrt(m)·(η_line + η_disk)/2, the rolling resistance ρ·R and the rolling stiffness ks·R.
// Returns ρ, the larger rolling coefficient.
double SetFixedContactCoefficients(CDiskFixedLineContact& c, const CSolverLine& line, const CSolverArrays& a,
                                   std::int32_t d)
{
    const double radius = a.DiskRadius[d];
    // The softer partner decides: moduli of 3e7 and 1e7 give kn = 2e7 and ks = 8e6.
    c.NormalStiffness = 2.0 * std::min(line.YoungModulus, a.DiskYoungModulus[d]);
    c.ShearStiffness = 0.4 * c.NormalStiffness;
    // The disk's own coefficient only switches friction off; above the threshold its size does not
    // matter and the line's value is used.
    c.FrictionCoefficient = a.DiskFrictionalCoefficient[d] < kFrictionlessDisk ? 0.0 : line.FrictionalCoefficient;
    // A mass of 4 with indices 0.1 and 0.3 gives 2 · 0.4 · 0.5 = 0.4.
    c.Damping = std::sqrt(a.DiskMass[d]) * (a.DiskVelocityReductionIndex[d] + line.VelocityReductionIndex) * 0.5;
    const double rho = std::max(line.AntiRollingCoefficient, a.DiskAntiRollingCoefficient[d]);
    c.RollingResistance = rho * radius;
    c.RollingStiffness = c.ShearStiffness * radius;
    return rho;
}

void SetMovableContactCoefficients(CDiskMovableLineContact& c, const CSolverMovableLine& line, const CSolverArrays& a,
                                   std::int32_t d)
{
    // The moduli are added here, not taken as twice the smaller one: 3e7 and 1e7 give 4e7, where a
    // fixed line would give 2e7.
    c.NormalStiffness = line.YoungModulus + a.DiskYoungModulus[d];
    c.FrictionCoefficient = a.DiskFrictionalCoefficient[d] < kFrictionlessDisk ? 0.0 : line.FrictionalCoefficient;
    c.Damping = std::sqrt(a.DiskMass[d]) * (line.VelocityReductionIndex + a.DiskVelocityReductionIndex[d]) * 0.5;
}

bool SameLineEquation(const CSolverLine& p, const CSolverLine& q)
{
    // Negating all three coefficients describes the same line, so (0, 1, −2) and (0, −1, 2) must
    // match too; the second test finds that pair because its sums are zero. The tolerance is
    // absolute and applies to each coefficient by itself.
    const bool same = std::abs(p.NormalX - q.NormalX) < kSameLineEquation &&
                      std::abs(p.NormalY - q.NormalY) < kSameLineEquation &&
                      std::abs(p.Offset - q.Offset) < kSameLineEquation;
    const bool opposite = std::abs(p.NormalX + q.NormalX) < kSameLineEquation &&
                          std::abs(p.NormalY + q.NormalY) < kSameLineEquation &&
                          std::abs(p.Offset + q.Offset) < kSameLineEquation;
    return same || opposite;
}

// A new record for disk d against fixed line k. Collinear lines share the contact radius, so a
// disk sliding from one segment onto the next keeps its penetration.
CDiskFixedLineContact NewFixedContact(const CSolverArrays& a, std::int32_t d, std::int32_t k,
                                      const std::vector<CDiskFixedLineContact>& list)
{
    const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(k)];
    CDiskFixedLineContact c;
    c.ShearDisplacement = 0;
    c.SlideDirectionX = -1.0, c.SlideDirectionY = 0;
    c.LineIndex = k;
    // Not yet acting. Prune leaves −1 untouched, so a record made by a detection survives the
    // collection that follows it.
    c.ContactState = -1;
    c.RollingMode = 0;
    c.ReferenceRadius = a.DiskRadius[d];
    // The overlap is the reference radius minus the distance. If the old segment's record holds
    // 0.48 for a disk of radius 0.5, a distance of 0.47 keeps the overlap at 0.01; starting from
    // the disk's radius would make it jump to 0.03. If several records match, the last in the list
    // wins.
    for (const CDiskFixedLineContact& other : list)
        if (SameLineEquation(line, a.SolverLines[static_cast<std::size_t>(other.LineIndex)]))
            c.ReferenceRadius = other.ReferenceRadius;
    const double rho = SetFixedContactCoefficients(c, line, a, d);
    c.RollingMode = rho > kNoRollingArm ? 2 : 0;
    return c;
}

} // namespace

// Needs SolverLines and SolverMovableLines filled, since their sizes bound the line indices
// accepted here. Copies only the history of each contact; InitializeLineContactRecords must follow
// to fill in the coefficients.
void CopyTaskLineContacts(const CTaskModel& task, CSolverArrays& a, CLineContactState& state)
{
    const std::size_t n = static_cast<std::size_t>(a.DiskCount);
    state.FixedContacts.assign(n, {});
    state.MovableContacts.assign(n, {});
    state.DiskHasLineContact.assign(n, 0);
    const std::int64_t lines = static_cast<std::int64_t>(a.SolverLines.size());
    const std::int64_t movableLines = static_cast<std::int64_t>(a.SolverMovableLines.size());
#pragma omp parallel for schedule(dynamic, 256) if (a.DiskCount > kParallelDiskMinimum)
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
    {
        const CTaskDisk& disk = task.TaskDisks[static_cast<std::size_t>(i)];
        for (const CTaskDiskFixedLineContact& t : disk.DiskFixedLineContacts)
        {
            // Later code indexes SolverLines with LineIndex unchecked, so a contact naming a line
            // that does not exist is dropped here.
            if (t.Line < 0 || t.Line >= lines)
                continue;
            CDiskFixedLineContact c;
            c.LineIndex = t.Line;
            c.ContactState = t.ContactState;
            c.ReferenceRadius = t.ReferenceDistance;
            c.ShearDisplacement = t.ShearDisplacement;
            c.SlideDirectionX = t.SlideDirectionX, c.SlideDirectionY = t.SlideDirectionY;
            c.RollingMode = t.RollingMode;
            c.RelativeRotation = t.RelativeRotation;
            state.FixedContacts[static_cast<std::size_t>(i)].push_back(c);
        }
        for (const CTaskDiskMovableLineContact& t : disk.DiskMovableLineContacts)
        {
            if (t.Line < 0 || t.Line >= movableLines)
                continue;
            CDiskMovableLineContact c;
            c.LineIndex = t.Line;
            c.ReferenceRadius = t.ReferenceDistance;
            state.MovableContacts[static_cast<std::size_t>(i)].push_back(c);
        }
    }
    a.DisksWithLineContacts.clear();
    // Serial, so that the disks are listed in ascending order whatever the threads did above.
    for (std::int32_t i = 0; i < a.DiskCount; ++i)
        if (!state.FixedContacts[static_cast<std::size_t>(i)].empty() ||
            !state.MovableContacts[static_cast<std::size_t>(i)].empty())
        {
            a.DisksWithLineContacts.push_back(i);
            state.DiskHasLineContact[static_cast<std::size_t>(i)] = 1;
        }
}

// Walks DisksWithLineContacts, so it runs after CopyTaskLineContacts. The coefficients are derived
// from line and disk in either grade; only a static grade also replaces the copied contact state.
void InitializeLineContactRecords(CSolverArrays& a, CLineContactState& state)
{
    const std::int64_t listed = static_cast<std::int64_t>(a.DisksWithLineContacts.size());
    const bool staticGrade = a.DynamicGradeCopy == 0;
#pragma omp parallel for schedule(dynamic, 64) if (listed > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < listed; ++e)
    {
        const std::int32_t d = a.DisksWithLineContacts[static_cast<std::size_t>(e)];
        for (CDiskFixedLineContact& c : state.FixedContacts[static_cast<std::size_t>(d)])
        {
            SetFixedContactCoefficients(c, a.SolverLines[static_cast<std::size_t>(c.LineIndex)], a, d);
            // A dynamic grade continues from the contact state, shear displacement and rolling
            // state that came with the task.
            if (!staticGrade)
                continue;
            c.ContactState = 1;
            if (c.FrictionCoefficient > 1.0)
            {
                c.ContactState = 2;
                // A locked contact's shear spring is measured from this displacement, so zero
                // starts it without load.
                c.ShearDisplacement = 0;
            }
            if (c.RollingResistance > 1.0)
            {
                c.RollingMode = 2;
                c.RelativeRotation = 0;
            }
        }
        for (CDiskMovableLineContact& c : state.MovableContacts[static_cast<std::size_t>(d)])
        {
            SetMovableContactCoefficients(c, a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)], a, d);
            c.ContactState = -1;
        }
    }
}

// Goes through the runs of linked cells and tests each disk filed in a cell against each line of
// its run, so UpdateDiskGridCells and IndexFixedLineCells must have run before. A disk is filed in
// at most one cell and a cell has one run, so a single thread changes a given disk's list and no
// lock is needed.
void DetectFixedLineContacts(const CSolverArrays& a, CLineContactState& state)
{
    std::int64_t created = 0;
    const double reach = a.LineContactDetectDistance;
    const auto detectInCell = [&](std::int64_t cell, std::int64_t first, std::int64_t end) {
        std::int64_t made = 0;
        if (static_cast<std::size_t>(cell) + 1 >= state.CellDiskStart.size())
            return made;
        for (std::int32_t k = state.CellDiskStart[static_cast<std::size_t>(cell)];
             k < state.CellDiskStart[static_cast<std::size_t>(cell) + 1]; ++k)
        {
            const std::int32_t d = state.CellDisks[static_cast<std::size_t>(k)];
            std::vector<CDiskFixedLineContact>& list = state.FixedContacts[static_cast<std::size_t>(d)];
            for (std::int64_t l = first; l < end; ++l)
            {
                const std::int32_t lineIndex = state.FixedLineCellLinks[static_cast<std::size_t>(l)].LineIndex;
                const CSolverLine& line = a.SolverLines[static_cast<std::size_t>(lineIndex)];
                // Distance to the infinite line less the radius, negative for an overlapping disk.
                // A centre 0.53 from the line with radius 0.5 has a gap of 0.03 and passes a reach
                // of 0.05. Segment ends play no part here; the contact geometry accounts for them
                // later.
                const double gap =
                    std::abs(line.NormalX * a.DiskX[d] + line.NormalY * a.DiskY[d] + line.Offset) - a.DiskRadius[d];
                // The negated form also skips a gap that is not a number.
                if (!(gap < reach))
                    continue;
                const auto found = std::find_if(
                    list.begin(), list.end(), [&](const CDiskFixedLineContact& c) { return c.LineIndex == lineIndex; });
                if (found != list.end())
                {
                    // Marks the record as found again without losing its state: 2 becomes 12, and
                    // Prune turns it back into 2. The mark happens once per detection, because a
                    // cell holds one link per line; a second detection before the collection would
                    // leave 22, which one Prune only brings down to 12.
                    found->ContactState += 10;
                    continue;
                }
                // The new record is built from the list as it stood, so it can take its reference
                // radius from a collinear neighbour before it joins the list itself.
                list.insert(list.begin(), NewFixedContact(a, d, lineIndex, list));
                // The disk may not be in DisksWithLineContacts yet; CollectLineContacts rebuilds
                // that list from these flags when the count of new records is above zero.
                state.DiskHasLineContact[static_cast<std::size_t>(d)] = 1;
                ++made;
            }
        }
        return made;
    };
    const std::int64_t runs = static_cast<std::int64_t>(state.FixedLinkRunStart.size()) - 1;
#pragma omp parallel for schedule(dynamic, 16) reduction(+ : created) if (runs > kParallelCellMinimum)
    for (std::int64_t r = 0; r < runs; ++r)
    {
        const std::int64_t first = state.FixedLinkRunStart[static_cast<std::size_t>(r)];
        created += detectInCell(state.FixedLineCellLinks[static_cast<std::size_t>(first)].Cell, first,
                                state.FixedLinkRunStart[static_cast<std::size_t>(r) + 1]);
    }
    // Added rather than assigned, so records counted earlier and not yet collected are kept in the
    // count.
    state.NewRecordCount += created;
}

namespace
{

template <class Record> void Prune(std::vector<Record>& list)
{
    // Removal comes before the marks are taken off. States 0 to 4 are records no detection has
    // marked; in the other order a marked 12 would first become 2 and then be removed as well.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Record& c) { return c.ContactState >= 0 && c.ContactState <= 4; }),
               list.end());
    for (Record& c : list)
        if (c.ContactState >= 5)
            c.ContactState -= 10;
}

} // namespace

// Runs after the detections of a step and turns their marks into the new lists. pruneFixed belongs
// to a step in which the fixed lines were detected: without that detection no fixed record carries
// a mark, and pruning would remove those in states 0 to 4.
void CollectLineContacts(CSolverArrays& a, CLineContactState& state, bool pruneFixed,
                         std::vector<std::int32_t>& lineContactDisk)
{
    std::vector<std::int32_t>& listed = a.DisksWithLineContacts;
    const std::int64_t count = static_cast<std::int64_t>(listed.size());
#pragma omp parallel for schedule(dynamic, 64) if (count > kParallelDiskMinimum)
    for (std::int64_t e = 0; e < count; ++e)
    {
        const std::size_t d = static_cast<std::size_t>(listed[static_cast<std::size_t>(e)]);
        if (pruneFixed)
            Prune(state.FixedContacts[d]);
        Prune(state.MovableContacts[d]);
        // Only disks already listed are visited. A disk that has just got its first record keeps
        // the flag set by the detection, and its fresh records in state −1 need no pruning.
        state.DiskHasLineContact[d] = !state.FixedContacts[d].empty() || !state.MovableContacts[d].empty();
    }
    // Only a detection adds records: without new ones the list keeps its order and only shrinks.
    if (state.NewRecordCount > 0)
    {
        // A full scan in disk order, since a new disk can belong anywhere in the list. The removal
        // in the other branch keeps the order of what remains, so the list stays ascending either
        // way.
        listed.clear();
        for (std::int32_t i = 0; i < a.DiskCount; ++i)
            if (state.DiskHasLineContact[static_cast<std::size_t>(i)])
                listed.push_back(i);
    }
    else
        listed.erase(
            std::remove_if(listed.begin(), listed.end(),
                           [&](std::int32_t d) { return !state.DiskHasLineContact[static_cast<std::size_t>(d)]; }),
            listed.end());
    // Left standing, the count would force the full scan on each later collection.
    state.NewRecordCount = 0;
    // Every listed disk has a fixed-line or a movable-line record the open-close passes may close.
    lineContactDisk.assign(listed.begin(), listed.end());
}

void CountMovableLineContacts(CSolverArrays& a, const CLineContactState& state)
{
    // Counted afresh on each call, so lines that lost their disks return to zero.
    for (CSolverMovableLine& line : a.SolverMovableLines)
        line.ContactDiskCount = 0;
    const std::int32_t lines = static_cast<std::int32_t>(a.SolverMovableLines.size());
    // Serial because several disks may raise the counter of the same line. Gap records are left
    // out: their disks are near the line but do not press on it.
    for (std::int32_t d : a.DisksWithLineContacts)
        for (const CDiskMovableLineContact& c : state.MovableContacts[static_cast<std::size_t>(d)])
            if (!c.Gap && c.LineIndex >= 0 && c.LineIndex < lines)
                ++a.SolverMovableLines[static_cast<std::size_t>(c.LineIndex)].ContactDiskCount;
}

} // namespace DiskDDASolver
