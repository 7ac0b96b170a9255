/*
 * Holds the tables of movement modes and load fields, and turns the texts of a Save into numbers
 * or into the first error message. CheckMovableLineInput looks up the mode, reads its fields in
 * table order through Read, hands the numbers to the mode's own check and then goes on to the load
 * and the times. The mode checks address values by position, so the field order in the table and
 * the indexes in the checks must change together.
 */
#include "MovableLineModes.h"

#include <cmath>

namespace
{
using PanelParts::NumberKind;

double Length(double x, double y) { return std::sqrt(x * x + y * y); }

QString DirectionAt(const std::vector<double>& v, std::size_t first)
{
    // A vector shorter than 1e-6 counts as zero: (0, 0.0000005) is refused, (0, 0.001) passes. It
    // is only measured here, not normalised. v must hold at least first + 2 values.
    return Length(v[first], v[first + 1]) < 1e-6 ? QStringLiteral("平移方向为0") : QString();
}

// Slot 0 is the speed, so the direction starts at 1. Modes 1 and 5 share this check; the fourth
// value of mode 5 is not looked at.
QString CheckTranslation(const std::vector<double>& v) { return DirectionAt(v, 1); }

QString CheckOscillation(const std::vector<double>& v)
{
    if (v[0] < 1e-12)
        return QStringLiteral("往复间隔太小");
    return Length(v[1], v[2]) < 1e-6 ? QStringLiteral("移动位移为0") : QString();
}

// The direction sits in slots 4 and 5, after the point's X and Y, the angular speed and the speed.
QString CheckRotation(const std::vector<double>& v) { return DirectionAt(v, 4); }

QString CheckStartToEnd(const std::vector<double>& v)
{
    return v[0] >= v[1] ? QStringLiteral("开始移动时刻大于等于结束移动时刻") : QString();
}

// Reads one field: empty → "<name> 输入为空", incomplete or not finite → "<name> 输入无效".
bool Read(const QString& text, const QString& name, NumberKind kind, double& value, QString& message)
{
    const PanelParts::NumberReading reading = PanelParts::ReadNumber(text, kind);
    if (reading.state == PanelParts::NumberState::Valid)
    {
        value = reading.value;
        return true;
    }
    message = reading.state == PanelParts::NumberState::Empty ? name + QStringLiteral(" 输入为空")
                                                              : name + QStringLiteral(" 输入无效");
    return false;
}
} // namespace

const std::vector<MovableLineMode>& MovableLineModes()
{
    // Built on the first call and kept until the program ends, which is why FindMovableLineMode
    // can hand out pointers into it.
    static const std::vector<MovableLineMode> modes = {
        {1,
         "直线运动",
         {{"平移速度:", "平移速度", "m/s", NumberKind::Signed},
          {"平移方向Vx:", "平移方向Vx", "", NumberKind::Signed},
          {"平移方向Vy:", "平移方向Vy", "", NumberKind::Signed}},
         &CheckTranslation},
        {2,
         "往复运动",
         {{"往复间隔：", "往复间隔", "s", NumberKind::Unsigned},
          {"移动位移Dx:", "移动位移Dx", "m", NumberKind::Signed},
          {"移动位移Dy:", "移动位移Dy", "m", NumberKind::Signed}},
         &CheckOscillation},
        {3,
         "绕动点旋转",
         {{"初始动点坐标X:", "初始动点坐标X", "m", NumberKind::Signed},
          {"初始动点坐标Y:", "初始动点坐标Y", "m", NumberKind::Signed},
          {"绕动点角速度:", "绕动点角速度", "°/s", NumberKind::Signed},
          {"动点平移速度:", "动点平移速度", "m/s", NumberKind::Signed},
          {"动点平移方向Vx:", "动点平移方向Vx", "", NumberKind::Signed},
          {"动点平移方向Vy:", "动点平移方向Vy", "", NumberKind::Signed}},
         &CheckRotation},
        {4,
         "起点到终点",
         {{"开始移动时刻:", "开始移动时刻", "s", NumberKind::Unsigned},
          {"结束移动时刻:", "结束移动时刻", "s", NumberKind::Unsigned}},
         &CheckStartToEnd},
        {5,
         "自适应速度平移",
         {{"平移速度:", "平移速度", "m/s", NumberKind::Signed},
          {"平移方向Vx:", "平移方向Vx", "", NumberKind::Signed},
          {"平移方向Vy:", "平移方向Vy", "", NumberKind::Signed},
          {"正压力:", "正应力", "N", NumberKind::Unsigned}},
         &CheckTranslation},
    };
    return modes;
}

const MovableLineMode* FindMovableLineMode(int value)
{
    for (const MovableLineMode& mode : MovableLineModes())
        if (mode.value == value)
            return &mode;
    return nullptr;
}

const std::vector<MovableLineField>& MovableLineLoadFields()
{
    static const std::vector<MovableLineField> fields = {
        {"荷载大小：", "移动荷载大小", "N/m", NumberKind::Unsigned},
        {"荷载方向X:", "移动荷载方向Vx", "", NumberKind::Signed},
        {"荷载方向Y:", "移动荷载方向Vy", "", NumberKind::Signed},
    };
    return fields;
}

MovableLineValues CheckMovableLineInput(const MovableLineInput& input)
{
    MovableLineValues out;
    const MovableLineMode* mode = FindMovableLineMode(input.mode);
    if (mode == nullptr)
    {
        out.message = QStringLiteral("移动模式无效");
        return out;
    }
    for (std::size_t i = 0; i < mode->fields.size(); ++i)
    {
        const MovableLineField& field = mode->fields[i];
        double value = 0.0;
        // A text missing from a list that is too short reads as an empty one and is refused as
        // such.
        const QString text = i < static_cast<std::size_t>(input.modeTexts.size()) ? input.modeTexts[int(i)] : QString();
        if (!Read(text, QString::fromUtf8(field.name), field.kind, value, out.message))
            return out;
        out.parameters.push_back(value);
    }
    // Runs only after every field was read, so the check finds each slot it indexes.
    out.message = mode->check(out.parameters);
    if (!out.message.isEmpty())
        return out;
    // The zeros follow the mode's values: mode 1 gives 3 + 4 = 7 parameters, mode 3 gives 6 + 4 =
    // 10.
    out.parameters.insert(out.parameters.end(), 4, 0.0);

    if (input.useLoad)
    {
        const auto& fields = MovableLineLoadFields();
        // One slot for each load field; a further entry in MovableLineLoadFields needs a larger
        // array.
        double values[3] = {0.0, 0.0, 0.0};
        for (std::size_t i = 0; i < fields.size(); ++i)
        {
            const QString text =
                i < static_cast<std::size_t>(input.loadTexts.size()) ? input.loadTexts[int(i)] : QString();
            if (!Read(text, QString::fromUtf8(fields[i].name), fields[i].kind, values[i], out.message))
                return out;
        }
        if (Length(values[1], values[2]) < 1e-6)
        {
            out.message = QStringLiteral("移动荷载施加方向为0");
            return out;
        }
        // Taken over only once all three fields and the direction have passed. With the load off,
        // out keeps its defaults: load 0 and direction (0, 1).
        out.load = values[0];
        out.loadVx = values[1];
        out.loadVy = values[2];
    }

    if (!Read(input.startTime, QStringLiteral("生效时刻"), NumberKind::Unsigned, out.startTime, out.message) ||
        !Read(input.endTime, QStringLiteral("失效时刻"), NumberKind::Unsigned, out.endTime, out.message))
    {
        // The time fields' messages have no blank between name and text.
        out.message.remove(QLatin1Char(' '));
        return out;
    }
    // Equal times are refused too. The numbers read so far stay in out although message is set, so
    // a caller has to look at message first.
    if (out.startTime >= out.endTime)
        out.message = QStringLiteral("生效时刻大于或等于失效时刻");
    return out;
}
