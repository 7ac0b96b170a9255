// MaterialKinds: the table behind the material branch of the model tree. One record per kind
// (disk, line, bond, bar element, LBM fluid) gives its store operations, its keys with the store
// operation that serves each, and its texts and icons; the manager and item classes are thin
// over it.
//
// Keys are read from the store's record by field name (GetMaterial) and written through the
// store operation that serves that field. The stores name their operations by position, not by
// field (see CPreMaterialStores.h): the line's YoungModulus is written by SetDensity, and so on.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CPreModel;
class CPreStoreHandle;

enum class EMaterialKind
{
    Disk,
    Line,
    Bond,
    Bolt, // the bar element ("杆单元"); its type names say 锚杆
    LBM,  // fluid materials: records of the bolt store under their own managers
};

// A material constant of the item's property map.
struct CMaterialKey
{
    const char* name;
    // The record's field as the map holds it: a number text, or an int for the integer keys.
    // An invalid value when the store has no record of the id.
    QVariant (*read)(CPreModel& model, int id);
    // Writes the map's value into the field; null for a key written by the kind's own code
    // (the bond's stiffness).
    void (*write)(CPreModel& model, int id, const QVariant& value);
};

// The operations every material store offers, over the model that holds the store.
struct CMaterialStoreOps
{
    int (*add)(CPreModel& model, const std::string& name);
    int (*copy)(CPreModel& model, int id, const std::string& newName);
    bool (*rename)(CPreModel& model, int id, const std::string& name);
    bool (*remove)(CPreModel& model, int id);
    std::vector<std::pair<int, std::string>> (*list)(CPreModel& model);
    bool (*setCustomVariables)(CPreModel& model, int id, const std::map<std::string, double>& variables);
    // The record's custom variables; null for an absent id.
    const std::map<std::string, double>* (*customVariables)(CPreModel& model, int id);
    CPreStoreHandle& (*handle)(CPreModel& model);
};

struct CMaterialKind
{
    EMaterialKind kind;
    const char* managerText;     // "颗粒材料分组"
    const char* managerIcon;     // ":/Tree/Material/DiskMaterial.png"
    const char* managerTypeName; // "圆盘材料分组"
    const char* itemTypeName;    // "圆盘材料"
    const char* createText;      // the manager's create entry, "创建颗粒材料"
    const char* importText;      // the manager's import entry (no handler)
    const char* nameBase;        // new items: nameBase + 1, 2, …
    const char* deleteAllLog;    // "已删除所有颗粒材料节点"
    // The manager's "删除所有材料" asks about the node (" 节点吗？") instead of its children.
    bool deleteAllAsksAboutNode;
    CMaterialStoreOps store;
    // In the order items write and apply them.
    std::span<const CMaterialKey> keys;
};

const CMaterialKind& MaterialKind(EMaterialKind kind);

// How material items show a store value: the shortest text that reads back to the same double
// ("2200", "1e+10", "0.23", "1e+06"), so a panel save never rounds a loaded value.
QString MaterialNumberText(double value);
// A map value as a number: its text converted to double; an unreadable text counts as 0.
double MaterialNumber(const QVariant& value);

// The "CustomVariable" list (name, value, name, value, …) as a map: a later name replaces an
// earlier one, a last unpaired entry is ignored.
std::map<std::string, double> ParseCustomVariables(const QStringList& entries);
QStringList FormatCustomVariables(const std::map<std::string, double>& variables);
