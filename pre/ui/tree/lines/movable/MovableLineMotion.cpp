// MovableLineMotion: the panel's movement keys to and from the movable-line store.
#include "MovableLineMotion.h"

#include "CPreMovableLine.h"
#include "CPreMovableLineStore.h"
#include "PreKeys.h"

#include <QList>

#include <cmath>

namespace
{
// Moves movement settings between the store and the panel's map, with CMovableLineMotion as the
// form in between. Reading goes through MotionOfLine and WriteMotionToMap, applying through
// MotionFromMap and ApplyMotionToGroup. The two switches over the mode must use the same slot for
// the same parameter, or a value would change on its way from a line to the panel and back. The
// load is a vector in the store, but a magnitude and a direction in the map.
const QString kMoveMode = PreKeys::Group::MoveMode;
const QString kModeParameter = PreKeys::Group::ModeParameter;
const QString kUseModeLoad = PreKeys::Group::UseModeLoad;
const QString kModeLoad = PreKeys::Group::ModeLoad;
const QString kModeLoadVx = PreKeys::Group::ModeLoadVx;
const QString kModeLoadVy = PreKeys::Group::ModeLoadVy;
const QString kStartTime = PreKeys::Group::StartTime;
const QString kEndTime = PreKeys::Group::EndTime;

// The fallback serves only for an absent key. A value that is present but not numeric becomes 0,
// so unreadable text under the end time gives 0 and not 1e30.
double Number(const QVariantMap& map, const QString& key, double fallback)
{
    const auto it = map.constFind(key);
    return it == map.constEnd() ? fallback : it->toDouble();
}
} // namespace

CMovableLineMotion MotionOfLine(const CPreMovableLine* line)
{
    CMovableLineMotion motion;
    if (line == nullptr)
        return motion;
    motion.moveMode = line->MoveMode;
    // Points into the motion's own array, which starts as zeros, so slots that a mode does not
    // fill stay zero.
    double* p = motion.parameters.data();
    switch (line->MoveMode)
    {
    case 1: CPreMovableLine::GetMode1Parameters(line, p[0], p[1], p[2]); break;
    case 2: CPreMovableLine::GetMode2Parameters(line, p[0], p[1], p[2]); break;
    case 3: CPreMovableLine::GetMode3Parameters(line, p[0], p[1], p[2], p[3], p[4], p[5]); break;
    case 4: CPreMovableLine::GetMode4Parameters(line, p[0], p[1]); break;
    case 5: CPreMovableLine::GetMode5Parameters(line, p[0], p[1], p[2], p[3]); break;
    default: break;
    }
    motion.useModeLoad = CPreMovableLine::HasModeLoad(line);
    if (motion.useModeLoad)
    {
        double lx = 0.0, ly = 0.0;
        CPreMovableLine::GetModeLoad(line, lx, ly);
        const double m = std::sqrt(lx * lx + ly * ly);
        // A load of (3, -4) gives magnitude 5 and direction (0.6, -0.8). A zero vector would
        // divide by zero, so it keeps magnitude 0 and the default direction (0, 1).
        if (m > 0.0)
        {
            motion.modeLoad = m;
            motion.modeLoadVx = lx / m;
            motion.modeLoadVy = ly / m;
        }
    }
    CPreMovableLine::GetTimeRange(line, motion.startTime, motion.endTime);
    return motion;
}

CMovableLineMotion MotionFromMap(const QVariantMap& map)
{
    CMovableLineMotion motion;
    motion.moveMode = map.value(kMoveMode, -1).toInt();
    const QVariant parameters = map.value(kModeParameter);
    // WriteMotionToMap stores a QList<double>; a generic variant list is accepted as well and
    // converted value by value.
    QList<double> values = parameters.value<QList<double>>();
    if (values.isEmpty() && parameters.canConvert<QVariantList>())
        for (const QVariant& v : parameters.toList())
            values << v.toDouble();
    // Only the values present are read; the rest stay zero.
    const qsizetype n = std::min<qsizetype>(values.size(), static_cast<qsizetype>(motion.parameters.size()));
    // Values after the eighth are ignored: a list of ten gives n = 8.
    for (qsizetype i = 0; i < n; ++i)
        motion.parameters[static_cast<std::size_t>(i)] = values[i];
    motion.useModeLoad = map.value(kUseModeLoad, false).toBool();
    motion.modeLoad = Number(map, kModeLoad, 0.0);
    motion.modeLoadVx = Number(map, kModeLoadVx, 0.0);
    // If only the x key is present, say 1, the direction becomes (1, 1), because y falls back to
    // 1.
    motion.modeLoadVy = Number(map, kModeLoadVy, 1.0);
    motion.startTime = Number(map, kStartTime, 0.0);
    motion.endTime = Number(map, kEndTime, 1e30);
    return motion;
}

void WriteMotionToMap(const CMovableLineMotion& motion, QVariantMap& map)
{
    map.insert(kMoveMode, motion.moveMode);
    map.insert(kModeParameter, QVariant::fromValue(QList<double>(motion.parameters.begin(), motion.parameters.end())));
    map.insert(kUseModeLoad, motion.useModeLoad);
    map.insert(kModeLoad, motion.modeLoad);
    map.insert(kModeLoadVx, motion.modeLoadVx);
    map.insert(kModeLoadVy, motion.modeLoadVy);
    map.insert(kStartTime, motion.startTime);
    map.insert(kEndTime, motion.endTime);
}

void ApplyMotionToGroup(CPreMovableLineStore& store, int groupId, const CMovableLineMotion& motion)
{
    const auto& p = motion.parameters;
    switch (motion.moveMode)
    {
    case 1: store.SetGroupMode1(groupId, p[0], p[1], p[2]); break;
    case 2: store.SetGroupMode2(groupId, p[0], p[1], p[2]); break;
    case 3: store.SetGroupMode3(groupId, p[0], p[1], p[2], p[3], p[4], p[5]); break;
    case 4: store.SetGroupMode4Times(groupId, p[0], p[1]); break;
    case 5: store.SetGroupMode5(groupId, p[0], p[1], p[2], p[3]); break;
    default: break;
    }
    store.SetGroupTimeRange(groupId, motion.startTime, motion.endTime);
    double lx = 0.0, ly = 0.0;
    // The direction need not have unit length: magnitude 10 along (3, 4) has n = 5 and gives (6,
    // 8). A negative magnitude flips the vector, so -5 along (0, 1) is stored as (0, -5) and reads
    // back as 5 along (0, -1).
    const double n = std::sqrt(motion.modeLoadVx * motion.modeLoadVx + motion.modeLoadVy * motion.modeLoadVy);
    if (motion.useModeLoad && n >= 1e-10)
    {
        lx = motion.modeLoad * motion.modeLoadVx / n;
        ly = motion.modeLoad * motion.modeLoadVy / n;
    }
    // Called in every case, so switching the load off writes (0, 0) over an earlier load.
    store.SetGroupModeLoad(groupId, lx, ly);
}
