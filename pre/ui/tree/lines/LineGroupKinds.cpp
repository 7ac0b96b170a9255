// LineGroupKinds: the fixed-line and joint records of the line-group design.
#include "LineGroupKinds.h"

#include "CPreModel.h"
#include "MGTreeItemBase.h"
#include "PreKeys.h"

#include <QObject>

// Supplies what the shared line-group managers need for fixed lines and joints: action texts,
// file-dialog filters, the closed geometry of the tree and one constant record per kind. Each
// record carries a table of function pointers that forward to one store of the model passed in, so
// nothing here remembers a model. A manager picks its record in its constructor and afterwards
// reaches its elements through that table. The records are filled by position, so their entries
// must follow the member order of the struct.
QStringList CLineGroupKind::ActionTexts() const
{
    // The position in this list is a contract: the manager's constructor pairs text i with icon i
    // and handler i, so moving one entry alone would put a text on the wrong action. The texts
    // also serve as keys of the manager's action map and must stay distinct. With the word 节理,
    // entry 0 is 导入节理 and entry 6 is 已选节理添加至新分组.
    const QString w = Word();
    return {QObject::tr("导入") + w,
            QObject::tr("导出") + w,
            QObject::tr("几何选择") + w,
            QObject::tr("全选") + w,
            QObject::tr("反选") + w,
            QObject::tr("清除已选") + w,
            QObject::tr("已选") + w + QObject::tr("添加至新分组"),
            QObject::tr("合并") + w,
            QObject::tr("删除已选") + w,
            QObject::tr("删除全部") + w,
            QObject::tr("显示全部") + w,
            QObject::tr("隐藏全部") + w};
}

// Serves as the refusal text of both geometric selection and export when there is nothing to work
// on.
QString CLineGroupKind::NoElementsText() const { return Word() + QObject::tr("数量为0"); }

namespace
{
// A vector of derived pointers does not convert to a vector of base pointers, so the range
// constructor converts them one by one. The elements themselves are not copied, and the result is
// only as long-lived as the store's elements. TElement must derive from CPreLineSegment for this
// to compile.
template <class TElement> std::vector<const CPreLineSegment*> AsSegments(const std::vector<TElement*>& elements)
{
    return {elements.begin(), elements.end()};
}

QString FilterEntry(const std::string& extension)
{
    // The extension must start with its dot, because mid(1) drops the first character for the
    // label: ".dxf" gives "dxf文件(*.dxf);;". The separator is put after each entry and the last one
    // is removed by WithoutTrailingSeparator.
    const QString ext = QString::fromStdString(extension);
    return ext.mid(1) + QObject::tr("文件(*") + ext + QStringLiteral(");;");
}

QString WithoutTrailingSeparator(QString filter)
{
    // Qt separates filter entries with ";;", so a separator left at the end would announce one
    // more, empty entry. An empty filter passes through unchanged.
    if (filter.endsWith(QStringLiteral(";;")))
        filter.chop(2);
    return filter;
}
} // namespace

QString LineExportFilter(const std::vector<std::string>& extensions)
{
    // With no extensions the loop adds nothing and the result stays empty, so this needs no check
    // of its own, unlike the import filter.
    QString filter;
    for (const std::string& extension : extensions)
        filter += FilterEntry(extension);
    return WithoutTrailingSeparator(filter);
}

QString LineImportFilter(const QString& word, const std::vector<std::string>& extensions)
{
    // Without this return an empty list would still produce a combined entry with no pattern
    // between its brackets.
    if (extensions.empty())
        return {};
    QStringList patterns;
    for (const std::string& extension : extensions)
        patterns << QStringLiteral("*") + QString::fromStdString(extension);
    // The patterns inside one entry are separated by a space, the entries by ";;". For the word 节理
    // with ".dxf" and ".ml" this starts the filter with "节理文件(*.dxf *.ml);;", and the loop below
    // appends the two single entries.
    QString filter = word + QObject::tr("文件(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(");;");
    for (const std::string& extension : extensions)
        filter += FilterEntry(extension);
    return WithoutTrailingSeparator(filter);
}

std::vector<CClosedGeometry> ClosedGeometryOf(const MGTreeItemBase* geoManager)
{
    // The text and the edge list are held by value, so the result stays usable without the tree
    // items it was read from.
    std::vector<CClosedGeometry> closed;
    if (geoManager == nullptr)
        return closed;
    for (int i = 0; i < geoManager->childCount(); ++i)
    {
        const MGTreeItemBase* item = geoManager->GetChildNode(i);
        if (item == nullptr)
            continue;
        const QVariantMap& map = item->GetProperties();
        const auto type = map.constFind(PreKeys::Geo::GeoShowType);
        // A missing key has to be tested apart from the value, because an absent entry would
        // convert to 0 and pass as closed geometry.
        if (type == map.constEnd() || type->toInt() != 0)
            continue;
        // An item without vertex data is still listed, with an empty edge list.
        closed.push_back({item->text(0), map.value(PreKeys::Group::VertData).value<QList<float>>()});
    }
    return closed;
}

// Each kind's store table: the same operation names on its own store.
const CLineGroupKind& FixedLineGroupKind()
{
    // Built once, on the first call, and the same record is returned from then on. The last two
    // members are not given, so they stay null and the manager uses its shared dialog title and
    // refusal text.
    static const CLineGroupKind kind{
        "固定线",
        "固定线分组管理",
        "固定线",
        ":/Tree/FixedLine/FixedLine.svg",
        ":/Tree/FixedLine.svg",
        {":/Tree/FixedLine/FixedLineImport.png", ":/Tree/FixedLine/FixedLineExport.png",
         ":/Tree/FixedLine/GeoSelectFixedLine.png", ":/Tree/FixedLine/SelectAllFixedLine.png",
         ":/Tree/FixedLine/ToggleSelectFixedLine.png", ":/Tree/FixedLine/DeselectAllFixedLine.png",
         ":/Tree/FixedLine/CreatFixedLineGroup.png", ":/Tree/FixedLine/MergeFixedLineGroup.png",
         ":/Tree/FixedLine/ReMoveSelectFixedLine.png", ":/Tree/FixedLine/RemoveAllFixedLine.png",
         ":/Tree/FixedLine/ShowFixedLine.png", ":/Tree/FixedLine/HideFixedLine.png"},
        20,
        PreKeys::Group::FixedLineNum,
        3,
        {
            [](CPreModel& m) -> CPreStoreHandle& { return m.GetFixedLineStore(); },
            [](CPreModel& m, const std::string& n) { return m.GetFixedLineStore().AddGroup(n); },
            [](CPreModel& m, const std::string& n) { return m.GetFixedLineStore().GetGroupId(n); },
            [](CPreModel& m) { return m.GetFixedLineStore().ListGroups(); },
            [](CPreModel& m, int g, const std::string& n) { return m.GetFixedLineStore().RenameGroup(g, n); },
            [](CPreModel& m, int g) { return m.GetFixedLineStore().DeleteGroup(g); },
            [](CPreModel& m, int s, int t) { return m.GetFixedLineStore().MergeGroups(s, t); },
            [](CPreModel& m, int g) { m.GetFixedLineStore().SelectAll(g); },
            [](CPreModel& m, int g) { m.GetFixedLineStore().InvertSelection(g); },
            [](CPreModel& m, int g) { m.GetFixedLineStore().ClearSelection(g); },
            [](CPreModel& m, int g, double x, double y, bool a) { m.GetFixedLineStore().SelectByPoint(g, x, y, a); },
            [](CPreModel& m, int g, double x, double y, double r, bool a) {
                // The lambdas capture nothing, which is what lets them convert to the plain
                // function pointers of the table; the model therefore comes in as an argument on
                // every call.
                m.GetFixedLineStore().SelectByCircle(g, x, y, r, a);
            },
            [](CPreModel& m, int g, const std::vector<double>& e, bool a) {
                // From geometric selection the list arrives flat, with four numbers per edge: x1,
                // y1, x2, y2.
                m.GetFixedLineStore().SelectByPolygon(g, e, a);
            },
            [](CPreModel& m, int g, double xa, double ya, double xb, double yb, bool a) {
                m.GetFixedLineStore().SelectByRectangle(g, xa, ya, xb, yb, a);
            },
            [](CPreModel& m, const std::filesystem::path& p) { m.GetFixedLineStore().ImportFile(p); },
            [](CPreModel& m, const std::filesystem::path& p, const std::vector<int>& g) {
                // Takes several groups for one path; the entry after it does the same for a single
                // group.
                m.GetFixedLineStore().ExportGroups(p, g);
            },
            [](CPreModel& m, const std::filesystem::path& p, int g) { m.GetFixedLineStore().ExportGroup(p, g); },
            [](CPreModel& m) { return m.GetFixedLineStore().ListImportExtensions(); },
            [](CPreModel& m) { return m.GetFixedLineStore().ListExportExtensions(); },
            [](CPreModel& m) { return m.GetFixedLineStore().GetFixedLineCount(); },
            [](CPreModel& m, int g) { return m.GetFixedLineStore().GetGroupFixedLineCount(g); },
            [](CPreModel& m, int g) { return AsSegments(m.GetFixedLineStore().GetFixedLinesOfGroup(g)); },
            [](CPreModel& m, int g) { return m.GetFixedLineStore().GetSelectedFixedLineIds(g); },
            [](CPreModel& m, const std::vector<int>& ids, int g) {
                // The ids may come from several groups at once, as they do when the manager
                // gathers the selection of all participating groups.
                return m.GetFixedLineStore().MoveFixedLinesToGroup(ids, g);
            },
            [](CPreModel& m, const std::vector<int>& ids) { m.GetFixedLineStore().DeleteFixedLines(ids); },
            [](CPreModel& m, double x1, double y1, double x2, double y2, int g) {
                return m.GetFixedLineStore().AddFixedLine(x1, y1, x2, y2, g);
            },
        }};
    return kind;
}

const CLineGroupKind& JointGroupKind()
{
    // Must keep the same entry order as the fixed-line record. Neighbours such as selectAll,
    // invertSelection and clearSelection share one signature, so swapping them would compile and
    // only show as a wrong action at run time. A new operation needs an entry in both tables.
    static const CLineGroupKind kind{
        "节理",
        "节理分组管理",
        "节理",
        ":/Tree/Joint/Joint.png",
        ":/Tree/FixedLine.svg",
        {":/Tree/Joint/JointImport.png", ":/Tree/Joint/JointExport.png", ":/Tree/Joint/GeoSelectJoint.png",
         ":/Tree/Joint/SelectAllJoint.png", ":/Tree/Joint/ToggleSelectJoint.png", ":/Tree/Joint/DeselectAllJoint.png",
         ":/Tree/Joint/JointLineGroup.png", ":/Tree/Joint/MergeJointGroup.png",
         ":/Tree/Joint/RemoveSelectFixedLine.png", ":/Tree/Joint/RemoveAllJoint.png", ":/Tree/Joint/ShowJoint.png",
         ":/Tree/Joint/HideJoint.png"},
        20,
        PreKeys::Group::JointNum,
        3,
        {
            [](CPreModel& m) -> CPreStoreHandle& { return m.GetJointStore(); },
            [](CPreModel& m, const std::string& n) { return m.GetJointStore().AddGroup(n); },
            [](CPreModel& m, const std::string& n) { return m.GetJointStore().GetGroupId(n); },
            [](CPreModel& m) { return m.GetJointStore().ListGroups(); },
            [](CPreModel& m, int g, const std::string& n) { return m.GetJointStore().RenameGroup(g, n); },
            [](CPreModel& m, int g) { return m.GetJointStore().DeleteGroup(g); },
            [](CPreModel& m, int s, int t) { return m.GetJointStore().MergeGroups(s, t); },
            [](CPreModel& m, int g) { m.GetJointStore().SelectAll(g); },
            [](CPreModel& m, int g) { m.GetJointStore().InvertSelection(g); },
            [](CPreModel& m, int g) { m.GetJointStore().ClearSelection(g); },
            [](CPreModel& m, int g, double x, double y, bool a) { m.GetJointStore().SelectByPoint(g, x, y, a); },
            [](CPreModel& m, int g, double x, double y, double r, bool a) {
                m.GetJointStore().SelectByCircle(g, x, y, r, a);
            },
            [](CPreModel& m, int g, const std::vector<double>& e, bool a) {
                m.GetJointStore().SelectByPolygon(g, e, a);
            },
            [](CPreModel& m, int g, double xa, double ya, double xb, double yb, bool a) {
                m.GetJointStore().SelectByRectangle(g, xa, ya, xb, yb, a);
            },
            [](CPreModel& m, const std::filesystem::path& p) { m.GetJointStore().ImportFile(p); },
            [](CPreModel& m, const std::filesystem::path& p, const std::vector<int>& g) {
                m.GetJointStore().ExportGroups(p, g);
            },
            [](CPreModel& m, const std::filesystem::path& p, int g) { m.GetJointStore().ExportGroup(p, g); },
            [](CPreModel& m) { return m.GetJointStore().ListImportExtensions(); },
            [](CPreModel& m) { return m.GetJointStore().ListExportExtensions(); },
            [](CPreModel& m) { return m.GetJointStore().GetJointCount(); },
            [](CPreModel& m, int g) { return m.GetJointStore().GetGroupJointCount(g); },
            [](CPreModel& m, int g) { return AsSegments(m.GetJointStore().GetJointsOfGroup(g)); },
            [](CPreModel& m, int g) { return m.GetJointStore().GetSelectedJointIds(g); },
            [](CPreModel& m, const std::vector<int>& ids, int g) {
                return m.GetJointStore().MoveJointsToGroup(ids, g);
            },
            [](CPreModel& m, const std::vector<int>& ids) { m.GetJointStore().DeleteJoints(ids); },
            [](CPreModel& m, double x1, double y1, double x2, double y2, int g) {
                // Only the end points and the group are passed; width, friction factor and modulus
                // are set separately through SetGroupProperties.
                return m.GetJointStore().AddJoint(x1, y1, x2, y2, g);
            },
        }};
    return kind;
}
