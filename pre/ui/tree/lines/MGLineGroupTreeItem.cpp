// MGLineGroupTreeItem: the shared line-group item.
#include "MGLineGroupTreeItem.h"
#include "SaveFileNames.h"

#include "CPreModel.h"
#include "CPreLineSegment.h"
#include "IPrompt.h"
#include "MGLineGroupManagerTreeItem.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "TreeDialogParts.h"
#include "QtFilePath.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QTreeWidget>
#include <QVector3D>

#include <algorithm>

// This constructor fills only the keys that are common to the kinds and leaves the item undrawn. A
// virtual call made from here would reach the base's empty UpdateKindKeys, so the derived
// constructor has to end with FinishConstruction().
MGLineGroupTreeItem::MGLineGroupTreeItem(MGLineGroupManagerTreeItem* manager, const QString& name, int groupId)
    : MGTreeItemBase(manager), m_kind(manager->Kind()), m_manager(manager), m_model(manager->GetModel()),
      m_groupId(groupId)
{
    QTreeWidget* tree = treeWidget();
    // Setting the text and the check state makes the tree signal a change. The signals are held
    // back so that no listener meets an item whose keys are still missing. The former blocking
    // state is put back afterwards, not simply switched off, so a caller that had already blocked
    // the tree keeps it blocked.
    const bool wasBlocked = tree != nullptr && tree->blockSignals(true);
    setText(0, name);
    manager->AddChildName(name);
    setIcon(0, QIcon(QString::fromUtf8(m_kind.groupIcon)));
    setCheckState(0, Qt::Checked);
    if (tree != nullptr)
        tree->blockSignals(wasBlocked);

    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Group::GroupId, groupId);
    // -1 stands until the kind writes its own value; bolts do so in UpdateKindKeys.
    map.insert(PreKeys::Group::MatId, -1);
    map.insert(PreKeys::Geo::GeoShowType, m_kind.geoShowType);
    map.insert(PreKeys::Geo::GeoShow, true);
    map.insert(PreKeys::Group::UseCustomShow, 0);
    map.insert(PreKeys::Group::CustomLineColor, QVector3D(1.0f, 0.0f, 0.0f));
    map.insert(PreKeys::Group::CustomLineWidth, 1.0f);

    // The menu has no parent widget, so the destructor must delete it.
    m_menu = new QMenu;
    connect(m_menu->addAction(tr("重命名")), &QAction::triggered, this, &MGLineGroupTreeItem::OnRename);
    connect(m_menu->addAction(tr("导出")), &QAction::triggered, this, &MGLineGroupTreeItem::OnExport);
    m_menu->addSeparator();
    connect(m_menu->addAction(tr("删除")), &QAction::triggered, this, &MGTreeItemBase::OnDelete);
    m_menu->addSeparator();
    m_menu->addAction(tr("属性"));
}

MGLineGroupTreeItem::~MGLineGroupTreeItem()
{
    // The kind's record is held by reference and the model by plain pointer, so both must outlive
    // the item.
    if (!m_detached && m_model != nullptr)
        m_kind.store.deleteGroup(*m_model, m_groupId);
    delete m_menu;
}

void MGLineGroupTreeItem::FinishConstruction()
{
    // The keys come before the view: AddItemToView must find the vertices and ranges already
    // filled.
    UpdateGroup();
    if (MGProjectWidget* project = GetProjectWidget())
        project->AddItemToView(this);
}

void MGLineGroupTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

QString MGLineGroupTreeItem::GetTypeName() const { return QString::fromUtf8(m_kind.groupType); }

bool MGLineGroupTreeItem::TakesPartInSelections() const { return checkState(0) == Qt::Checked; }

std::vector<const CPreLineSegment*> MGLineGroupTreeItem::Elements() const
{
    // Without a model the list is empty, which WriteElementKeys turns into a count of 0 and a
    // range of zeros.
    if (m_model == nullptr)
        return {};
    return m_kind.store.groupElements(*m_model, m_groupId);
}

void MGLineGroupTreeItem::UpdateGroup()
{
    // The elements are fetched once and handed to both steps, so the statistics and the kind's own
    // keys describe the same state of the store.
    const std::vector<const CPreLineSegment*> elements = Elements();
    WriteElementKeys(elements);
    UpdateKindKeys(elements);
}

void MGLineGroupTreeItem::UpdateDrawing() { WriteElementKeys(Elements()); }

void MGLineGroupTreeItem::WriteElementKeys(const std::vector<const CPreLineSegment*>& elements)
{
    QVariantMap& map = GetProperties();
    map.insert(QString::fromUtf8(m_kind.countKey), static_cast<int>(elements.size()));
    // The limits start inverted so that the first element replaces all four. Lines (0,0)-(3,4) and
    // (1,-2)-(2,1) end with x from 0 to 3 and y from -2 to 4.
    double xmin = 1e30, ymin = 1e30, xmax = -1e30, ymax = -1e30;
    QList<float> vertices;
    vertices.reserve(static_cast<qsizetype>(elements.size()) * 5);
    for (const CPreLineSegment* e : elements)
    {
        xmin = std::min({xmin, e->X1, e->X2});
        xmax = std::max({xmax, e->X1, e->X2});
        ymin = std::min({ymin, e->Y1, e->Y2});
        ymax = std::max({ymax, e->Y1, e->Y2});
        // Each element gives five floats: both end points, then 1 if it is selected, else 0. A
        // selected line (0,0)-(3,4) becomes 0, 0, 3, 4, 1. The reserve above counts on this five,
        // and only the vertices are narrowed to float; the ranges stay double.
        vertices << float(e->X1) << float(e->Y1) << float(e->X2) << float(e->Y2) << (e->Selected != 0 ? 1.0f : 0.0f);
    }
    // With no element the loop leaves the start values, and the range would run backwards from
    // 1e30 to -1e30.
    if (elements.empty())
        xmin = xmax = ymin = ymax = 0.0;
    map.insert(PreKeys::Group::RangeXmin, xmin);
    map.insert(PreKeys::Group::RangeXmax, xmax);
    map.insert(PreKeys::Group::RangeYmin, ymin);
    map.insert(PreKeys::Group::RangeYmax, ymax);
    map.insert(PreKeys::Group::VertData, QVariant::fromValue(vertices));
}

void MGLineGroupTreeItem::OnRename()
{
    MGTreeItemBase* parentNode = GetParentNode();
    // The old name has to be read before Rename() changes the text, because a refusal by the store
    // brings it back.
    const QString before = text(0);
    Rename();
    if (m_model == nullptr)
        return;
    if (m_kind.store.renameGroup(*m_model, m_groupId, text(0).toStdString()))
        return;
    // The store keeps another group under that name: the item keeps the store's name.
    const QString refusedName = text(0);
    // The parent's list of names must follow the item's text. If "A" was renamed to "B" and the
    // store refuses, "B" leaves the list, "A" returns to it, and the message still names "B".
    if (parentNode != nullptr)
    {
        parentNode->RemoveChildName(refusedName);
        parentNode->AddChildName(before);
    }
    setText(0, before);
    if (MGProjectWidget* project = GetProjectWidget())
        project->Prompt().Critical(tr("错误").toStdString(), (tr("分组名已存在: ") + refusedName).toStdString());
}

void MGLineGroupTreeItem::OnExport()
{
    MGProjectWidget* project = GetProjectWidget();
    if (m_model == nullptr || project == nullptr || m_manager == nullptr)
        return;
    // The count is checked before the dialog, so the user is not asked for a file name when there
    // is nothing to write.
    if (m_kind.store.groupElementCount(*m_model, m_groupId) == 0)
    {
        project->Prompt().Critical(tr("错误").toStdString(), m_kind.NoElementsText().toStdString());
        return;
    }
    const QString filter = LineExportFilter(m_kind.store.exportExtensions(*m_model));
    std::string selectedFilter;
    const std::string chosen = AskSaveFileName(project->Prompt(),
        (tr("保存") + m_kind.Word() + tr("数据")).toStdString(), std::string(), filter.toStdString(), selectedFilter);
    // An empty answer means that no file was chosen; the export ends without a message.
    if (chosen.empty())
        return;
    // The chosen filter takes part in forming the final name, so the path and the success notice
    // both use this result and not the raw answer of the dialog.
    const QString fileName =
        TreeDialogParts::WithFilterSuffix(QString::fromStdString(chosen), QString::fromStdString(selectedFilter));
    const std::filesystem::path path = ToAbsoluteFileSystemPath(fileName);
    const int groupId = m_groupId;
    CPreModel& model = *m_model;
    const CLineGroupKind& kind = m_kind;
    // The callable captures local variables by reference, so it may run only while ExportAndReport
    // is running and must not be kept for later.
    m_manager->ExportAndReport(
        path, [&] { kind.store.exportGroup(model, path, groupId); }, tr("导出成功"), tr("已成功导出至") + fileName);
}
