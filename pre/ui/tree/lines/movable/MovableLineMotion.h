// MovableLineMotion: a movable-line group's movement settings as the property panel holds them
// (MoveMode, eight ModeParameter values, the mode load as magnitude and unit direction, the time
// window), and the two conversions between them and the store.
//
// Mode slots of ModeParameter (the panel's order):
//   1 直线运动        0 speed, 1 2 direction
//   2 往复运动        0 interval, 1 2 displacement
//   3 绕动点旋转      0 1 centre, 2 angular speed (deg/s), 3 centre speed, 4 5 centre direction
//   4 起点到终点      0 start time, 1 end time
//   5 自适应速度平移  0 speed, 1 2 direction, 3 normal pressure
// Start-to-end lines come only from files: applying mode 4 only re-times lines already in it.
#pragma once

#include <QVariantMap>

#include <array>

class CPreMovableLineStore;
struct CPreMovableLine;

struct CMovableLineMotion
{
    int moveMode = -1;
    std::array<double, 8> parameters{};
    bool useModeLoad = false;
    double modeLoad = 0.0;
    double modeLoadVx = 0.0;
    double modeLoadVy = 1.0;
    double startTime = 0.0;
    double endTime = 1e30;
};

// The settings of a line (the group's first); null gives the settings of an empty group.
CMovableLineMotion MotionOfLine(const CPreMovableLine* line);
// Reads the panel's keys. A ModeParameter list shorter than eight values counts as padded with
// zeros; missing keys keep the defaults of an empty group.
CMovableLineMotion MotionFromMap(const QVariantMap& map);
// Writes the panel's keys (ModeParameter always as eight values).
void WriteMotionToMap(const CMovableLineMotion& motion, QVariantMap& map);
// The store calls that give every line of the group the settings: the mode's parameters (mode 4
// re-times lines already in mode 4; another code sets no mode), then the time window, then the
// load (none unless asked for with a direction of length at least 1e-10). The store refuses
// invalid values and changes nothing for them.
void ApplyMotionToGroup(CPreMovableLineStore& store, int groupId, const CMovableLineMotion& motion);
