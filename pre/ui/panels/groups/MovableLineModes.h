// MovableLineModes: the movement modes of a movable-line group as one table (value, combo text,
// fields in parameter order with their names, units and validators, the mode check), and the
// plain check of a Save that the movable-line panel runs on its field texts.
#pragma once

#include "PanelParts.h"

#include <QString>
#include <QStringList>

#include <vector>

struct MovableLineField
{
    const char* label; // the form's label
    const char* name;  // object name of the line edit and the name in messages
    const char* unit;  // empty: no unit label
    PanelParts::NumberKind kind;
};

struct MovableLineMode
{
    int value;        // "MoveMode"
    const char* text; // the mode combo's text
    std::vector<MovableLineField> fields;
    // The mode's own check on the field values in parameter order; empty: accepted.
    QString (*check)(const std::vector<double>& values);
};

inline constexpr int kStartToEndMode = 4;

// Modes 1 to 5 in ascending order.
const std::vector<MovableLineMode>& MovableLineModes();
// Null for a value outside 1 to 5.
const MovableLineMode* FindMovableLineMode(int value);
// The three load fields: magnitude, direction X, direction Y.
const std::vector<MovableLineField>& MovableLineLoadFields();

struct MovableLineInput
{
    int mode = 1;
    QStringList modeTexts; // the mode's fields in parameter order
    bool useLoad = false;
    QStringList loadTexts; // magnitude, direction X, direction Y
    QString startTime;
    QString endTime;
};

struct MovableLineValues
{
    QString message;                // the first failing check; empty: all passed
    std::vector<double> parameters; // the mode's values followed by four zeros
    double load = 0.0;
    double loadVx = 0.0;
    double loadVy = 1.0;
    double startTime = 0.0;
    double endTime = 0.0;
};

// Checks the texts in the order of Save: the mode's fields, the mode check, the load (only when
// used), the time span. An incomplete number ("-", ".") is refused with the "输入无效" form.
MovableLineValues CheckMovableLineInput(const MovableLineInput& input);
