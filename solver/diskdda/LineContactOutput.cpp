// Gathering the line and line-contact records for the outputs of a run.
#include "LineContactOutput.h"

#include <algorithm>

namespace DiskDDASolver
{
namespace
{

// Turns the solver's lines and line-contact records into flat rows for a run's outputs. The three
// gather functions only read the solver's arrays and replace whatever the caller's vectors held,
// so they can be called in any order and the vectors reused. The fields that fixed and movable
// lines share go through one template, and each movable line then adds its motion values. Contact
// rows name their disk and line by index.
template <class Out> void CopyLineMaterial(const CSolverLine& line, Out& out)
{
    out.GroupId = line.GroupId;
    out.Selected = line.Selected;
    out.X1 = line.X1, out.Y1 = line.Y1, out.X2 = line.X2, out.Y2 = line.Y2;
    out.YoungModulus = line.YoungModulus;
    out.FrictionalCoefficient = line.FrictionalCoefficient;
    out.VelocityReductionIndex = line.VelocityReductionIndex;
    out.AntiRollingCoefficient = line.AntiRollingCoefficient;
}

} // namespace

void GatherFixedLineOutput(const CSolverArrays& a, int taskFixedLineCount, std::vector<CProcessFixedLine>& out)
{
    // A negative count becomes 0 before the cast; cast directly it would wrap to a huge value and
    // select every solver line. With 7 solver lines, a count of 3 gives 3 rows, 9 gives 7 and -1
    // gives none.
    const std::size_t count = std::min(a.SolverLines.size(), static_cast<std::size_t>(std::max(taskFixedLineCount, 0)));
    out.resize(count);
    for (std::size_t k = 0; k < count; ++k)
        CopyLineMaterial(a.SolverLines[k], out[k]);
}

void GatherMovableLineOutput(const CSolverArrays& a, std::vector<CProcessMovableLine>& out)
{
    // Row k stays movable line k, so the LineIndex of a movable contact row finds its line here.
    out.resize(a.SolverMovableLines.size());
    for (std::size_t k = 0; k < out.size(); ++k)
    {
        const CSolverMovableLine& line = a.SolverMovableLines[k];
        CProcessMovableLine& o = out[k];
        CopyLineMaterial(line, o);
        o.NormalX = line.NormalX, o.NormalY = line.NormalY, o.Offset = line.Offset;
        o.Length = line.Length, o.DX = line.DX, o.DY = line.DY;
        o.MoveMode = line.MoveMode;
        o.ModeParameter = line.ModeParameter;
        o.MovePhase = line.MovePhase;
        o.UseModeLoad = line.UseModeLoad;
        o.ModeLoadVx = line.ModeLoadVx, o.ModeLoadVy = line.ModeLoadVy;
        o.ContactDiskCount = line.ContactDiskCount;
        o.End1VelocityX = line.End1VelocityX, o.End1VelocityY = line.End1VelocityY;
        o.End2VelocityX = line.End2VelocityX, o.End2VelocityY = line.End2VelocityY;
        o.StartTime = line.StartTime, o.EndTime = line.EndTime;
    }
}

void GatherLineContactOutput(const CSolverArrays& a, const CLineContactState& state,
                             std::vector<CProcessFixedLineContact>& fixed,
                             std::vector<CProcessMovableLineContact>& movable)
{
    fixed.clear();
    movable.clear();
    // Only listed disks are visited, so the list must be current: records of a disk missing from
    // it are not output.
    for (std::int32_t d : a.DisksWithLineContacts)
    {
        const std::size_t i = static_cast<std::size_t>(d);
        // Each list is bounds-checked on its own, so a disk beyond the end of one can still give
        // rows from the other. The braced values follow the member order of the row type.
        if (i < state.FixedContacts.size())
            for (const CDiskFixedLineContact& c : state.FixedContacts[i])
                fixed.push_back({d, c.LineIndex, c.ContactState, c.ReferenceRadius, c.ShearDisplacement,
                                 c.SlideDirectionX, c.SlideDirectionY, c.RollingMode, c.RelativeRotation});
        if (i < state.MovableContacts.size())
            for (const CDiskMovableLineContact& c : state.MovableContacts[i])
                if (!c.Gap)
                    movable.push_back({d, c.LineIndex, c.ReferenceRadius});
    }
}

} // namespace DiskDDASolver
