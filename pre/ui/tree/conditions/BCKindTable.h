// The eleven boundary-condition kinds the model tree shows (type ids 4 to 14), as one table: the
// item class, type name, "BCType" text, creation action, name base, icon, and the property-map
// keys with their creation values; plus the conversions between a condition and a map.
//
// Map encodings: every double is a text (BCValueText), the average flags are booleans, a time
// table is a std::vector<double> (time, value pairs). The initial angular velocity is degrees per
// second in the map and radians per second in the store. Directions are unit vectors in the store;
// the map keeps a direction as the panel wrote it until the item is built again.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <vector>

class CBoundaryConditionBase;
class MGBCTopTreeItem;
class MGBCTreeItem;

// How a kind's keys map onto the condition's setters and getters.
enum class EBCShape
{
    Pair,                  // keys 0, 1: SetPair
    PointLoad,             // keys 0, 1: SetPair; key 2: SetAverage
    Triple,                // keys 0 to 2: SetTriple
    AngularTriple,         // as Triple, key 2 in degrees per second
    DistributedLoad,       // begin x, y, end x, y, begin load, end load, direction x, y
    DirectionalConstraint, // direction x, y, displacement, modulus: Set
    TimeTable,             // direction x, y, then the table key: SetDirectionAndTable
};

struct BCKindSpec
{
    int typeId;
    const char* typeName; // GetTypeName: chooses the property panel
    const char* bcType;   // the map's "BCType"
    const char* action;   // the creation action's text
    const char* nameBase; // new items are nameBase1, nameBase2, ...
    const char* icon;
    EBCShape shape;
    std::array<const char*, 8> keys; // in the order of the shape; unused entries null
    std::array<double, 8> creation;  // values of a new condition, in key order (flags 0 = false)
    MGBCTreeItem* (*make)(MGBCTopTreeItem* owner, const QString& name, int conditionId);
};

// The kinds in type-id order.
const std::array<BCKindSpec, 11>& BCKinds();
// The kind of a type id; null outside 4 to 14.
const BCKindSpec* FindBCKind(int typeId);

// The text a map holds for a store value: the shortest text that reads back to the same double.
QString BCValueText(double value);
// The table a map value holds: a std::vector<double>, or a list of numbers; anything else gives
// an empty table.
std::vector<double> BCTableOf(const QVariant& value);

// Gives a new condition of the kind the creation values of the table.
void SetBCCreationValues(const BCKindSpec& kind, CBoundaryConditionBase& condition);
// Writes every key of the kind from the condition into the map.
void FillBCMapFromCondition(const BCKindSpec& kind, const CBoundaryConditionBase& condition, QVariantMap& map);
// Writes the kind's keys of the map into the condition (unreadable numbers count as 0). A zero or
// non-finite direction changes nothing of what its setter would have set.
void ApplyBCMapToCondition(const BCKindSpec& kind, const QVariantMap& map, CBoundaryConditionBase& condition);
