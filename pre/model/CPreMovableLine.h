// CPreMovableLine: one movable line (moving wall, loading plate, vibrating screen, cutter).
//
// Movement modes and the ModeParameter slots (p0 to p5):
//   1 "直线运动"        p0 speed (m/s), p1 p2 direction
//   2 "往复运动"        p0 interval between two vibrations (s, > 0), p1 p2 displacement (m)
//   3 "绕动点旋转"      p0 centre speed, p1 p2 centre direction, p3 angular speed (deg/s, CCW
//                      positive), p4 p5 initial centre
//   4 "起点到终点"      p0 start time, p1 p2 second end point's velocity, p3 end time, p4 p5 first
//                      end point's velocity
//   5 "自适应速度平移"  p0 speed, p1 p2 direction, p3 normal force (N)
// Directions are used as stored, never normalised. The end-point velocities are derived from the
// mode and the slots by UpdateVelocities.
#pragma once

#include "CPreLineSegment.h"

#include <array>
#include <vector>

struct CPreMovableLine : CPreLineSegment
{
    std::array<double, 6> LineParameters{0.0, 0.0, 1e9, 0.2, 0.0, 0.2};
    std::vector<double> CustomValues;
    int MoveMode = 1;
    std::array<double, 6> ModeParameter{10.0, 0.0, -1.0, 0.0, 0.0, 0.0};
    // Mode 2: true moves against the displacement first; mode 5: false scales the speed by 0.001.
    bool ModeFlag = true;
    int UseModeLoad = 0;
    double ModeLoadVx = 0.0;
    double ModeLoadVy = 0.0;
    // Kept for the solver; nothing here changes it.
    int ReservedInt = 0;
    double EndVelocity1X = 0.0;
    double EndVelocity1Y = 0.0;
    double EndVelocity2X = 0.0;
    double EndVelocity2Y = 0.0;
    double StartTime = 0.0;
    // 1e30 means the line never stops acting.
    double EndTime = 1e30;
    int Id = 0;
    int MaterialId = -1;

    // Derives the four end-point velocities from the mode and the slots. Returns false and
    // changes nothing for an unknown mode and for mode 2 with an interval that is not positive.
    bool UpdateVelocities();
    // Moves a mode-4 line's window to [start, end], keeping each end point's displacement.
    // Returns false and changes nothing unless the line is in mode 4, 0 <= start < end and the
    // old window has a positive duration (without one the displacement is unknown).
    bool SetMode4Times(double start, double end);

    // Handle accessors; a null handle writes nothing and answers false.
    static void GetTimeRange(const CPreMovableLine* line, double& start, double& end);
    static bool HasModeLoad(const CPreMovableLine* line);
    static void GetModeLoad(const CPreMovableLine* line, double& vx, double& vy);
    // Each answers true and fills its outputs only when the line is in that mode.
    static bool GetMode1Parameters(const CPreMovableLine* line, double& speed, double& directionX, double& directionY);
    static bool GetMode2Parameters(const CPreMovableLine* line, double& interval, double& displacementX,
                                   double& displacementY);
    static bool GetMode3Parameters(const CPreMovableLine* line, double& centreX, double& centreY, double& angularSpeed,
                                   double& centreSpeed, double& centreDirectionX, double& centreDirectionY);
    static bool GetMode4Parameters(const CPreMovableLine* line, double& startTime, double& endTime);
    static bool GetMode5Parameters(const CPreMovableLine* line, double& speed, double& directionX, double& directionY,
                                   double& normalForce);
};
