// MGCrackTreeItem: the micro-crack node.
#include "MGCrackTreeItem.h"
#include "SaveFileNames.h"

#include "CPreModel.h"
#include "DiskTreeData.h"
#include "FileBytes.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "PreKeys.h"
#include "top/MGBondManagerTreeItem.h"
#include "QtFilePath.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QVector3D>

// Mirrors the model's crack store into the node's property map and lets the view draw from there.
// The constructor registers the node as an observer of the store and fills the map with defaults.
// Each store notice and each property edit ends in Refresh, which rebuilds the map and then tells
// the project widget. The scales live in the same map, so an edited scale takes effect on the next
// rebuild. Export reads the store directly, so the display scales do not reach the file.
MGCrackTreeItem::MGCrackTreeItem(MGBondManagerTreeItem* manager) : MGTreeItemBase(manager), m_manager(manager)
{
    {
        // Blocks the tree's signals while the text, position and icon are set, so no slot sees a
        // half-built item. The block ends with this scope.
        const QSignalBlocker blocker(treeWidget());
        setText(0, QStringLiteral("微裂纹"));
        if (manager != nullptr)
        {
            manager->AddChildName(QStringLiteral("微裂纹"));
            // insertChild ignores an item that still has a parent, so the node is taken out first
            // and then put back at index 0.
            manager->takeChild(manager->indexOfChild(this));
            manager->insertChild(0, this);
        }
        setIcon(0, QIcon(QStringLiteral(":/Tree/Crack.svg")));
    }
    // Without a manager m_model stays null; the methods that read or change the store test for
    // that and return.
    if (manager != nullptr)
        m_model = manager->Model();
    if (m_model != nullptr)
        m_model->GetCrackStore().AddObserver(this);
    QVariantMap& map = GetProperties();
    map.insert(PreKeys::Geo::GeoShowType, 9);
    // Empty lists and zero counts make the keys exist from the start. The constructor does not
    // read the store, so they stay empty until UpdateCracks runs.
    for (const char* key : {PreKeys::Group::VertData1, PreKeys::Group::VertData2, PreKeys::Group::VertData3})
        map.insert(QString::fromLatin1(key), QVariant::fromValue(QList<float>()));
    for (const char* key :
         {PreKeys::Group::PrimaryCrackNum, PreKeys::Group::ShearCrackNum, PreKeys::Group::TensileCrackNum,
          PreKeys::Group::PrimaryCrackShow, PreKeys::Group::ShearCrackShow, PreKeys::Group::TensileCrackShow})
        map.insert(QString::fromLatin1(key), 0);
    map.insert(PreKeys::Group::PrimaryCrackColor, QVector3D(0.0f, 0.0f, 0.0f));
    map.insert(PreKeys::Group::ShearCrackColor, QVector3D(0.0f, 1.0f, 1.0f));
    map.insert(PreKeys::Group::TensileCrackColor, QVector3D(1.0f, 1.0f, 0.0f));
    for (const char* key :
         {PreKeys::Group::PrimaryCrackWidth, PreKeys::Group::ShearCrackWidth, PreKeys::Group::TensileCrackWidth})
        map.insert(QString::fromLatin1(key), 3.0);
    for (const char* key :
         {PreKeys::Group::PrimaryCrackScale, PreKeys::Group::ShearCrackScale, PreKeys::Group::TensileCrackScale})
        map.insert(QString::fromLatin1(key), 1.0);
    // The menu has no parent widget; the unique_ptr owns it.
    m_menu = std::make_unique<QMenu>();
    connect(m_menu->addAction(tr("导出")), &QAction::triggered, this, [this] { ExportMicroCracks(); });
    connect(m_menu->addAction(tr("清除原生裂纹")), &QAction::triggered, this, [this] { ClearPrimaryCracks(); });
}

// Defined here because the header only forward-declares QMenu, and the unique_ptr needs the
// complete type to delete it.
MGCrackTreeItem::~MGCrackTreeItem() = default;

void MGCrackTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

// The map is rebuilt before the view is told, otherwise the view would be updated with the old
// segments.
void MGCrackTreeItem::Refresh()
{
    UpdateCracks();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGCrackTreeItem::ApplyProperties() { Refresh(); }

// Starts from the store's cracks each time, not from the lists already in the map, so scales do
// not pile up: a scale of 2 followed by 3 is applied as 3, not 6.
void MGCrackTreeItem::UpdateCracks()
{
    if (m_model == nullptr)
        return;
    const CPreCrackStore& store = m_model->GetCrackStore();
    const std::vector<CPreCrack> primary = store.GetPrimaryCracks();
    const std::vector<CPreCrack> shear = store.GetShearCracks();
    const std::vector<CPreCrack> tensile = store.GetTensileCracks();
    QVariantMap& map = GetProperties();
    const double primaryScale = map.value(PreKeys::Group::PrimaryCrackScale).toDouble();
    const double shearScale = map.value(PreKeys::Group::ShearCrackScale).toDouble();
    const double tensileScale = map.value(PreKeys::Group::TensileCrackScale).toDouble();
    map.insert(PreKeys::Group::VertData1, QVariant::fromValue(ScaleCrackSegments(primary, primaryScale)));
    map.insert(PreKeys::Group::VertData2, QVariant::fromValue(ScaleCrackSegments(shear, shearScale)));
    map.insert(PreKeys::Group::VertData3, QVariant::fromValue(ScaleCrackSegments(tensile, tensileScale)));
    // The counts come from the same vectors as the segments, so both describe one state of the
    // store.
    map.insert(PreKeys::Group::PrimaryCrackNum, static_cast<int>(primary.size()));
    map.insert(PreKeys::Group::ShearCrackNum, static_cast<int>(shear.size()));
    map.insert(PreKeys::Group::TensileCrackNum, static_cast<int>(tensile.size()));
}

// Empties only the drawing lists. The counts and the store keep their contents, so the next
// Refresh brings the segments back.
void MGCrackTreeItem::ClearVertData()
{
    QVariantMap& map = GetProperties();
    for (const char* key : {PreKeys::Group::VertData1, PreKeys::Group::VertData2, PreKeys::Group::VertData3})
        map.insert(QString::fromLatin1(key), QVariant::fromValue(QList<float>()));
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

// Changes the store alone; the map and the view follow when a notice from the store leads to
// Refresh.
void MGCrackTreeItem::ClearPrimaryCracks()
{
    if (m_model != nullptr)
        m_model->GetCrackStore().RemovePrimaryCracks();
}

void MGCrackTreeItem::ExportMicroCracks()
{
    MGProjectWidget* project = GetProjectWidget();
    if (project == nullptr || m_model == nullptr)
        return;
    IPrompt& prompt = project->Prompt();
    const CPreCrackStore& store = m_model->GetCrackStore();
    const std::vector<CPreCrack> primary = store.GetPrimaryCracks();
    const std::vector<CPreCrack> shear = store.GetShearCracks();
    const std::vector<CPreCrack> tensile = store.GetTensileCracks();
    // Tested before the file dialog, so the user is not asked for a name when there is nothing to
    // write. One non-empty kind is enough to go on.
    if (primary.empty() && shear.empty() && tensile.empty())
    {
        prompt.Critical(tr("导出失败").toStdString(), tr("无微裂纹数据").toStdString());
        return;
    }
    const std::string chosen =
        AskSaveFileName(prompt, tr("保存微裂纹数据").toStdString(), std::string(), "MicroCrack文件 (*.MicroCrack)");
    // An empty name ends the export without a message.
    if (chosen.empty())
        return;
    const std::string text = FormatMicroCrackLines(primary, shear, tensile);
    std::string error;
    if (!WriteFileAtomically(ToAbsoluteFileSystemPath(QString::fromStdString(chosen)), text.data(), text.size(), error))
        prompt.Critical(tr("导出失败").toStdString(), tr("文件打开失败").toStdString());
}

void MGCrackTreeItem::OnModelReloaded()
{
    // While notices are ignored the map keeps its old contents, and nothing is queued: a later
    // notice or property edit has to bring it up to date.
    if (!IgnoresNotices())
        Refresh();
}

void MGCrackTreeItem::OnDataChanged()
{
    // The notice does not say what changed, so all three kinds are rebuilt.
    if (!IgnoresNotices())
        Refresh();
}
