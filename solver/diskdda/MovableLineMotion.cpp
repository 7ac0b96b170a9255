// Movable-line motion by move mode, end velocities and the adaptive mode's force measurement.
#include "MovableLineMotion.h"

#include "KernelParallel.h"
#include "LineContactGrid.h"
#include "SolverTolerances.h"

#include <cmath>

namespace DiskDDASolver
{
namespace
{

// Shifting both ends by the same vector keeps direction, length and normal valid and makes only
// Offset stale, so the functions that call this finish with UpdateOffset.
void Translate(CSolverMovableLine& line, double dx, double dy)
{
    line.X1 += dx, line.Y1 += dy, line.X2 += dx, line.Y2 += dy;
}

// Offset is chosen so that NormalX·x + NormalY·y + Offset is zero at end 1 and the signed distance
// from the line elsewhere. With normal (0, 1) and Y1 = 2 it is −2, and a point at y = 5 gives 3.
void UpdateOffset(CSolverMovableLine& line) { line.Offset = -line.NormalX * line.X1 - line.NormalY * line.Y1; }

// Direction, normal and offset after the end points moved; the length is recomputed only when
// the ends move independently. A line that would lose its length keeps its last normal.
void UpdateLineEquation(CSolverMovableLine& line, bool recomputeLength)
{
    line.DX = line.X2 - line.X1;
    line.DY = line.Y2 - line.Y1;
    if (recomputeLength)
    {
        const double length = std::sqrt(line.DX * line.DX + line.DY * line.DY);
        // Written as a negated comparison so that a NaN length also takes this branch, which never
        // divides by the length.
        if (!(length > kZeroLength))
        {
            line.Length = length;
            UpdateOffset(line);
            return;
        }
        line.Length = length;
    }
    // Without recomputeLength the stored length may itself be too small to divide by; the old
    // normal then stays.
    if (line.Length > kZeroLength)
    {
        // The normal is the direction from end 1 to end 2 turned a quarter clockwise: a line from
        // (0, 0) to (2, 0) gets (0, -1). Swapping the ends would flip its sign and that of every
        // signed distance.
        line.NormalX = line.DY / line.Length;
        line.NormalY = -line.DX / line.Length;
    }
    UpdateOffset(line);
}

// The line shifts by the whole displacement when the phase changes and stands in between while
// p[3] adds up the time. That clock lives in the line's own ModeParameter, so it carries over from
// step to step.
void MoveReciprocating(CSolverMovableLine& line, double dt)
{
    std::array<double, 6>& p = line.ModeParameter;
    if (!line.MovePhase)
    {
        line.MovePhase = true;
        // The step that starts the phase already counts: with T = 1 and dt = 0.25, p[3] reaches 1
        // on the fourth step, which ends the phase.
        p[3] = dt;
        Translate(line, -p[1], -p[2]);
        line.End1VelocityX = line.End2VelocityX = -p[1] / p[0];
        line.End1VelocityY = line.End2VelocityY = -p[2] / p[0];
    }
    else
    {
        p[3] += dt;
        if (p[3] >= p[0])
        {
            Translate(line, p[1], p[2]);
            // The phase flag must change before the velocities are recomputed, because it decides
            // their sign.
            line.MovePhase = false;
            UpdateMovableLineVelocities(line);
        }
    }
    UpdateOffset(line);
}

void RotateAboutMovingPoint(CSolverMovableLine& line, double dt)
{
    std::array<double, 6>& p = line.ModeParameter;
    const double d = dt * p[0];
    // The centre moves first and is stored back in the parameters, so the next step turns about
    // the place reached here.
    p[4] += d * p[1];
    p[5] += d * p[2];
    const double theta = dt * p[3];
    const double c = std::cos(theta), s = std::sin(theta);
    const double cx = p[4], cy = p[5];
    const auto turn = [&](double& x, double& y) {
        // Adding the centre's shift and subtracting the new centre gives the arm from the old
        // centre, so the end point is carried along and then turned. A quarter turn takes the arm
        // (1, 0) to (0, 1).
        const double rx = x + d * p[1] - cx, ry = y + d * p[2] - cy;
        x = cx + c * rx - s * ry;
        y = cy + c * ry + s * rx;
    };
    turn(line.X1, line.Y1);
    turn(line.X2, line.Y2);
    // A rigid turn keeps the length, so only direction, normal and offset are renewed.
    UpdateLineEquation(line, false);
    // Each end has the centre's velocity plus the turning part (-w·ry, w·rx), with w = p[3] and
    // the arm taken after the move.
    line.End1VelocityX = p[0] * p[1] - p[3] * (line.Y1 - cy);
    line.End1VelocityY = p[0] * p[2] + p[3] * (line.X1 - cx);
    line.End2VelocityX = p[0] * p[1] - p[3] * (line.Y2 - cy);
    line.End2VelocityY = p[0] * p[2] + p[3] * (line.X2 - cx);
}

void MoveStartToEnd(CSolverMovableLine& line, double dt, double t)
{
    const std::array<double, 6>& p = line.ModeParameter;
    // The time tested is that of the step's start: a step starting exactly at p[0] does not move
    // the line, one starting exactly at p[3] still does.
    if (!(p[0] < t && t <= p[3]))
        return;
    line.X1 += dt * p[4], line.Y1 += dt * p[5];
    line.X2 += dt * p[1], line.Y2 += dt * p[2];
    UpdateLineEquation(line, true);
}

void MoveAdaptive(CSolverMovableLine& line, double dt, double force)
{
    const std::array<double, 6>& p = line.ModeParameter;
    // Relative error of the force: with a target of 100, a force of 150 gives 0.5 and no contact
    // gives -1.
    const double deviation = (force - p[3]) / p[3];
    if (deviation < -1e-4)
    {
        Translate(line, dt * p[0] * p[1], dt * p[0] * p[2]);
        if (!line.MovePhase)
        {
            line.MovePhase = true;
            UpdateMovableLineVelocities(line);
        }
    }
    else if (deviation > 1e-4)
    {
        // Since deviation + 1 equals force / p[3], the retreat grows with the load: 150 against a
        // target of 100 backs off at 1.5 times p[0].
        const double back = dt * p[0] * (deviation + 1.0);
        Translate(line, -back * p[1], -back * p[2]);
        if (line.MovePhase)
        {
            line.MovePhase = false;
            UpdateMovableLineVelocities(line);
        }
    }
    UpdateOffset(line);
}

} // namespace

// Mode 3 reads the end points and the centre, and modes 2 and 5 read MovePhase, so these must be
// up to date before the call. An unknown mode leaves the velocities as they are.
void UpdateMovableLineVelocities(CSolverMovableLine& line)
{
    const std::array<double, 6>& p = line.ModeParameter;
    const auto both = [&](double vx, double vy) {
        line.End1VelocityX = line.End2VelocityX = vx;
        line.End1VelocityY = line.End2VelocityY = vy;
    };
    switch (line.MoveMode)
    {
    case 1: both(p[0] * p[1], p[0] * p[2]); break;
    case 2: {
        const double sign = line.MovePhase ? -1.0 : 1.0;
        both(sign * p[1] / p[0], sign * p[2] / p[0]);
        break;
    }
    case 3:
        line.End1VelocityX = p[0] * p[1] - p[3] * (line.Y1 - p[5]);
        line.End1VelocityY = p[0] * p[2] + p[3] * (line.X1 - p[4]);
        line.End2VelocityX = p[0] * p[1] - p[3] * (line.Y2 - p[5]);
        line.End2VelocityY = p[0] * p[2] + p[3] * (line.X2 - p[4]);
        break;
    case 4:
        line.End1VelocityX = p[4], line.End1VelocityY = p[5];
        line.End2VelocityX = p[1], line.End2VelocityY = p[2];
        break;
    case 5: {
        const double scale = line.MovePhase ? 1.0 : 0.001;
        both(scale * p[0] * p[1], scale * p[0] * p[2]);
        break;
    }
    default: break;
    }
}

double MovableLineNormalForce(const CSolverArrays& a, CLineContactState& state, std::int32_t lineIndex)
{
    const CSolverMovableLine& line = a.SolverMovableLines[static_cast<std::size_t>(lineIndex)];
    // Guards the division by Length below; a line without length reports no force.
    if (!(line.Length > kZeroLength))
        return 0.0;
    const std::int64_t n = static_cast<std::int64_t>(a.DisksWithLineContacts.size());
    // The scratch block sums are kept in state and reused, which is why state is not const here.
    state.ForceBlockSums.resize(static_cast<std::size_t>(ReductionBlockCount(n)));
    return BlockSum(n, 1, state.ForceBlockSums, [&](std::int64_t e) {
        const std::int32_t d = a.DisksWithLineContacts[static_cast<std::size_t>(e)];
        const double x = a.DiskX[d], y = a.DiskY[d];
        double sum = 0.0;
        for (const CDiskMovableLineContact& c : state.MovableContacts[static_cast<std::size_t>(d)])
        {
            if (c.LineIndex != lineIndex)
                continue;
            // The absolute value makes the side of the line irrelevant: a disk presses on it from
            // either side.
            const double distance = std::abs(line.NormalX * x + line.NormalY * y + line.Offset);
            const double penetration = c.ReferenceRadius - distance;
            // Position of the perpendicular foot along the segment, 0 at end 1 and 1 at end 2. For
            // a line from (0, 0) to (2, 0) with normal (0, -1), a disk at x = 1.5 gives 0.75.
            // Disks touching only an end point fall outside this range and add nothing.
            const double s = ((y - line.Y1) * line.NormalX - (x - line.X1) * line.NormalY) / line.Length;
            if (penetration > 0 && s >= 0 && s <= 1)
                sum += penetration * c.NormalStiffness;
        }
        return sum;
    });
}

void MoveMovableLines(CSolverArrays& a, CLineContactState& state, double currentTime)
{
    const double dt = a.TimeStepCopy;
    for (std::size_t k = 0; k < a.SolverMovableLines.size(); ++k)
    {
        CSolverMovableLine& line = a.SolverMovableLines[k];
        // Cleared before the activity test, so that an inactive line does not keep the motion of
        // its last active step.
        line.StepMotionX1 = line.StepMotionY1 = line.StepMotionX2 = line.StepMotionY2 = 0;
        line.StepTurn = 0;
        if (!(line.StartTime <= currentTime && currentTime < line.EndTime))
        {
            SetEmptyCellRectangle(line);
            continue;
        }
        // The old end points are needed after the move, when the step's motion is taken as a
        // difference.
        const double x1 = line.X1, y1 = line.Y1, x2 = line.X2, y2 = line.Y2;
        switch (line.MoveMode)
        {
        case 1: {
            const double d = dt * line.ModeParameter[0];
            Translate(line, d * line.ModeParameter[1], d * line.ModeParameter[2]);
            UpdateOffset(line);
            break;
        }
        case 2: MoveReciprocating(line, dt); break;
        case 3:
            // The centre must be saved before the call, which advances p[4] and p[5];
            // StepTurnCentre is therefore the centre at the start of the step.
            line.StepTurnCentreX = line.ModeParameter[4], line.StepTurnCentreY = line.ModeParameter[5];
            line.StepTurn = dt * line.ModeParameter[3];
            RotateAboutMovingPoint(line, dt);
            break;
        case 4: MoveStartToEnd(line, dt, currentTime); break;
        // The force is measured as an argument, so it uses the line's geometry before this step's
        // move.
        case 5: MoveAdaptive(line, dt, MovableLineNormalForce(a, state, static_cast<std::int32_t>(k))); break;
        default: break;
        }
        line.StepMotionX1 = line.X1 - x1, line.StepMotionY1 = line.Y1 - y1;
        line.StepMotionX2 = line.X2 - x2, line.StepMotionY2 = line.Y2 - y2;
        // Set after the move, so the cells match the line's new position; a line that stood still
        // this step gets its rectangle too.
        SetMovableLineCellRectangle(a, line);
    }
}

} // namespace DiskDDASolver
