// LineGroupKinds: what one kind of line element (fixed lines, joints, ...) gives the shared
// group-manager design: its texts and icons, the keys its group items show, and its store as a
// table of plain operations on the model. The managers and group items are written once over
// this record; a kind's classes add only what the record cannot say.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CPreModel;
class CPreStoreHandle;
struct CPreLineSegment;

// The store of a kind, reached through the model. Every operation has the meaning of the
// store operation of the same name.
struct CLineGroupStoreOps
{
    CPreStoreHandle& (*handle)(CPreModel&);
    int (*addGroup)(CPreModel&, const std::string& name);
    int (*getGroupId)(CPreModel&, const std::string& name);
    std::vector<std::pair<int, std::string>> (*listGroups)(CPreModel&);
    bool (*renameGroup)(CPreModel&, int groupId, const std::string& name);
    bool (*deleteGroup)(CPreModel&, int groupId);
    bool (*mergeGroups)(CPreModel&, int sourceGroupId, int targetGroupId);
    void (*selectAll)(CPreModel&, int groupId);
    void (*invertSelection)(CPreModel&, int groupId);
    void (*clearSelection)(CPreModel&, int groupId);
    void (*selectByPoint)(CPreModel&, int groupId, double x, double y, bool add);
    void (*selectByCircle)(CPreModel&, int groupId, double cx, double cy, double r, bool add);
    void (*selectByPolygon)(CPreModel&, int groupId, const std::vector<double>& edges, bool add);
    void (*selectByRectangle)(CPreModel&, int groupId, double x1, double y1, double x2, double y2, bool add);
    void (*importFile)(CPreModel&, const std::filesystem::path& path);
    void (*exportGroups)(CPreModel&, const std::filesystem::path& path, const std::vector<int>& groupIds);
    void (*exportGroup)(CPreModel&, const std::filesystem::path& path, int groupId);
    std::vector<std::string> (*importExtensions)(CPreModel&);
    std::vector<std::string> (*exportExtensions)(CPreModel&);
    // Elements of the whole store, and of one group.
    int (*elementCount)(CPreModel&);
    int (*groupElementCount)(CPreModel&, int groupId);
    // The group's elements in ascending id.
    std::vector<const CPreLineSegment*> (*groupElements)(CPreModel&, int groupId);
    std::vector<int> (*selectedIds)(CPreModel&, int groupId);
    bool (*moveToGroup)(CPreModel&, const std::vector<int>& ids, int groupId);
    void (*deleteElements)(CPreModel&, const std::vector<int>& ids);
    int (*addElement)(CPreModel&, double x1, double y1, double x2, double y2, int groupId);
};

struct CLineGroupKind
{
    // The kind's word: the manager's text, the base name of new groups, and the word of every
    // action text, caption and message.
    const char* word;
    const char* managerType;
    const char* groupType;
    const char* managerIcon;
    const char* groupIcon;
    // The manager's twelve action icons, in action order.
    const char* actionIcons[12];
    int menuIconSize;
    // The group item's key of its element count.
    const char* countKey;
    int geoShowType;
    CLineGroupStoreOps store;
    // The geometric-selection dialog's title and the refusal without closed geometry; null
    // takes the shared texts.
    const char* geoSelectTitle = nullptr;
    const char* noClosedGeometryText = nullptr;

    QString Word() const { return QString::fromUtf8(word); }
    // The twelve action texts, in action order.
    QStringList ActionTexts() const;
    // "<word>数量为0".
    QString NoElementsText() const;
};

const CLineGroupKind& FixedLineGroupKind();
const CLineGroupKind& JointGroupKind();

// The file-dialog filters built from a store's extension lists (lower case with the dot).
// Export: "dxf文件(*.dxf);;vtk文件(*.vtk)". Import: one combined entry "<word>文件(*.dxf *.ml)"
// first, then the single entries. An empty list gives an empty filter.
QString LineExportFilter(const std::vector<std::string>& extensions);
QString LineImportFilter(const QString& word, const std::vector<std::string>& extensions);

// The closed geometry of the geometry manager: its children whose "GeoShowType" is 0, in child
// order, as (text, "VertData": x1, y1, x2, y2 per edge).
struct CClosedGeometry
{
    QString text;
    QList<float> edges;
};
class MGTreeItemBase;
// The only way the line managers reach the geometry; null gives nothing.
std::vector<CClosedGeometry> ClosedGeometryOf(const MGTreeItemBase* geoManager);
