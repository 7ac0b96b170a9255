// CPreMovableLine: end-point velocities of the five movement modes and the handle accessors.
#include "CPreMovableLine.h"

#include <cmath>

namespace
{
// Pi / 180. Mode 3 stores its angular speed in degrees per second, while the cross product needs
// radians.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// A load component below this is no load.
constexpr double kLoadEpsilon = 1e-8;
} // namespace

// The end-point velocities are a cache of the mode data. Whoever changes MoveMode, ModeParameter,
// ModeFlag or, in mode 3, an end point must call this again, or the old velocities stay in place.
bool CPreMovableLine::UpdateVelocities()
{
    const std::array<double, 6>& p = ModeParameter;
    switch (MoveMode)
    {
    case 1:
        // Pure translation: both end points share one velocity. The length of the direction scales
        // it, so speed 2 along (3, 4) gives (6, 8).
        EndVelocity1X = EndVelocity2X = p[0] * p[1];
        EndVelocity1Y = EndVelocity2Y = p[0] * p[2];
        return true;
    case 2: {
        // The negated comparison also refuses a NaN interval, which `p[0] <= 0.0` would let
        // through to the division.
        if (!(p[0] > 0.0))
            return false;
        // With an interval of 0.5 and a displacement of 0.1 in x, a true flag gives -0.1 / 0.5 =
        // -0.2 and a false one 0.2.
        const double sign = ModeFlag ? -1.0 : 1.0;
        EndVelocity1X = EndVelocity2X = sign * p[1] / p[0];
        EndVelocity1Y = EndVelocity2Y = sign * p[2] / p[0];
        return true;
    }
    case 3: {
        // Centre velocity plus the rotation w about the centre (p4, p5): v = vc + w x (r - c).
        const double w = p[3] * kRadiansPerDegree;
        // The two ends differ because each uses its own offset from the centre. With the centre at
        // rest, 90 deg/s and an end point 2 to the right of it, w is about 1.571 and the velocity
        // about (0, 3.14): counter-clockwise.
        EndVelocity1X = p[0] * p[1] - (Y1 - p[5]) * w;
        EndVelocity1Y = p[0] * p[2] + (X1 - p[4]) * w;
        EndVelocity2X = p[0] * p[1] - (Y2 - p[5]) * w;
        EndVelocity2Y = p[0] * p[2] + (X2 - p[4]) * w;
        return true;
    }
    case 4:
        // The slots already hold velocities. The first end point reads the later pair (4, 5) and
        // the second the earlier pair (1, 2).
        EndVelocity1X = p[4];
        EndVelocity1Y = p[5];
        EndVelocity2X = p[1];
        EndVelocity2Y = p[2];
        return true;
    case 5: {
        const double f = ModeFlag ? 1.0 : 0.001;
        EndVelocity1X = EndVelocity2X = p[0] * p[1] * f;
        EndVelocity1Y = EndVelocity2Y = p[0] * p[2] * f;
        return true;
    }
    default: return false;
    }
}

bool CPreMovableLine::SetMode4Times(double start, double end)
{
    // The negated comparisons refuse NaN as well. An infinite start fails too, since it cannot be
    // below a finite end.
    if (MoveMode != 4 || !(start >= 0.0) || !(start < end) || !std::isfinite(end))
        return false;
    const double oldDuration = ModeParameter[3] - ModeParameter[0];
    if (!(oldDuration > 0.0) || !std::isfinite(oldDuration))
        return false;
    // Each end point keeps its displacement (duration times velocity), spread over the new window.
    const double scale = oldDuration / (end - start);
    // Slots 0 and 3 are times and are left out. Going from the window [0, 2] to [1, 5] gives a
    // scale of 2 / 4 = 0.5, so a velocity of 3 becomes 1.5 and the displacement stays 6.
    for (int slot : {1, 2, 4, 5})
        ModeParameter[slot] *= scale;
    ModeParameter[0] = start;
    ModeParameter[3] = end;
    return UpdateVelocities();
}

void CPreMovableLine::GetTimeRange(const CPreMovableLine* line, double& start, double& end)
{
    // With no return value to test, a caller that may pass null has to set both outputs
    // beforehand.
    if (!line)
        return;
    start = line->StartTime;
    end = line->EndTime;
}

bool CPreMovableLine::HasModeLoad(const CPreMovableLine* line)
{
    // One component of sufficient size is enough, in either direction: (0, -5) is a load, (1e-9,
    // 0) is not.
    return line && line->UseModeLoad != 0 &&
           (std::fabs(line->ModeLoadVx) >= kLoadEpsilon || std::fabs(line->ModeLoadVy) >= kLoadEpsilon);
}

void CPreMovableLine::GetModeLoad(const CPreMovableLine* line, double& vx, double& vy)
{
    // Both outputs are written in either branch, so null, a cleared switch and a negligible load
    // all read as (0, 0).
    if (HasModeLoad(line))
    {
        vx = line->ModeLoadVx;
        vy = line->ModeLoadVy;
    }
    else
    {
        vx = 0.0;
        vy = 0.0;
    }
}

bool CPreMovableLine::GetMode1Parameters(const CPreMovableLine* line, double& speed, double& directionX,
                                         double& directionY)
{
    if (!line || line->MoveMode != 1)
        return false;
    speed = line->ModeParameter[0];
    directionX = line->ModeParameter[1];
    directionY = line->ModeParameter[2];
    return true;
}

bool CPreMovableLine::GetMode2Parameters(const CPreMovableLine* line, double& interval, double& displacementX,
                                         double& displacementY)
{
    if (!line || line->MoveMode != 2)
        return false;
    interval = line->ModeParameter[0];
    displacementX = line->ModeParameter[1];
    displacementY = line->ModeParameter[2];
    return true;
}

bool CPreMovableLine::GetMode3Parameters(const CPreMovableLine* line, double& centreX, double& centreY,
                                         double& angularSpeed, double& centreSpeed, double& centreDirectionX,
                                         double& centreDirectionY)
{
    if (!line || line->MoveMode != 3)
        return false;
    // The outputs follow the parameter list, not the slot order: the centre sits in slots 4 and 5,
    // behind the motion of the centre.
    centreX = line->ModeParameter[4];
    centreY = line->ModeParameter[5];
    angularSpeed = line->ModeParameter[3];
    centreSpeed = line->ModeParameter[0];
    centreDirectionX = line->ModeParameter[1];
    centreDirectionY = line->ModeParameter[2];
    return true;
}

bool CPreMovableLine::GetMode4Parameters(const CPreMovableLine* line, double& startTime, double& endTime)
{
    if (!line || line->MoveMode != 4)
        return false;
    startTime = line->ModeParameter[0];
    endTime = line->ModeParameter[3];
    return true;
}

bool CPreMovableLine::GetMode5Parameters(const CPreMovableLine* line, double& speed, double& directionX,
                                         double& directionY, double& normalForce)
{
    if (!line || line->MoveMode != 5)
        return false;
    speed = line->ModeParameter[0];
    directionX = line->ModeParameter[1];
    directionY = line->ModeParameter[2];
    normalForce = line->ModeParameter[3];
    return true;
}
