// MGCrackTreeItem: the micro-crack node.
#include "MGCrackTreeItem.h"

#include "CPreModel.h"
#include "DiskTreeData.h"
#include "FileBytes.h"
#include "IPrompt.h"
#include "MGProjectWidget.h"
#include "top/MGBondManagerTreeItem.h"

#include <QFileInfo>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QVector3D>

MGCrackTreeItem::MGCrackTreeItem(MGBondManagerTreeItem* manager) : MGTreeItemBase(manager), m_manager(manager)
{
    {
        const QSignalBlocker blocker(treeWidget());
        setText(0, QStringLiteral("微裂纹"));
        if (manager != nullptr)
        {
            manager->AddChildName(QStringLiteral("微裂纹"));
            manager->takeChild(manager->indexOfChild(this));
            manager->insertChild(0, this);
        }
        setIcon(0, QIcon(QStringLiteral(":/Tree/Crack.svg")));
    }
    if (manager != nullptr)
        m_model = manager->Model();
    if (m_model != nullptr)
        m_model->GetCrackStore().AddObserver(this);
    QVariantMap& map = GetProperties();
    map.insert(QStringLiteral("GeoShowType"), 9);
    for (const char* key : {"VertData1", "VertData2", "VertData3"})
        map.insert(QString::fromLatin1(key), QVariant::fromValue(QList<float>()));
    for (const char* key : {"PrimaryCrackNum", "ShearCrackNum", "TensileCrackNum", "PrimaryCrackShow", "ShearCrackShow",
                            "TensileCrackShow"})
        map.insert(QString::fromLatin1(key), 0);
    map.insert(QStringLiteral("PrimaryCrackColor"), QVector3D(0.0f, 0.0f, 0.0f));
    map.insert(QStringLiteral("ShearCrackColor"), QVector3D(0.0f, 1.0f, 1.0f));
    map.insert(QStringLiteral("TensileCrackColor"), QVector3D(1.0f, 1.0f, 0.0f));
    for (const char* key : {"PrimaryCrackWidth", "ShearCrackWidth", "TensileCrackWidth"})
        map.insert(QString::fromLatin1(key), 3.0);
    for (const char* key : {"PrimaryCrackScale", "ShearCrackScale", "TensileCrackScale"})
        map.insert(QString::fromLatin1(key), 1.0);
    m_menu = std::make_unique<QMenu>();
    connect(m_menu->addAction(tr("导出")), &QAction::triggered, this, [this] { ExportMicroCracks(); });
    connect(m_menu->addAction(tr("清除原生裂纹")), &QAction::triggered, this, [this] { ClearPrimaryCracks(); });
}

MGCrackTreeItem::~MGCrackTreeItem() = default;

void MGCrackTreeItem::ShowContextMenu(const QPoint& globalPos) { ExecContextMenu(*m_menu, globalPos); }

void MGCrackTreeItem::Refresh()
{
    UpdateCracks();
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

void MGCrackTreeItem::ApplyProperties() { Refresh(); }

void MGCrackTreeItem::UpdateCracks()
{
    if (m_model == nullptr)
        return;
    const CPreCrackStore& store = m_model->GetCrackStore();
    const std::vector<CPreCrack> primary = store.GetPrimaryCracks();
    const std::vector<CPreCrack> shear = store.GetShearCracks();
    const std::vector<CPreCrack> tensile = store.GetTensileCracks();
    QVariantMap& map = GetProperties();
    const double primaryScale = map.value(QStringLiteral("PrimaryCrackScale")).toDouble();
    const double shearScale = map.value(QStringLiteral("ShearCrackScale")).toDouble();
    const double tensileScale = map.value(QStringLiteral("TensileCrackScale")).toDouble();
    map.insert(QStringLiteral("VertData1"), QVariant::fromValue(ScaleCrackSegments(primary, primaryScale)));
    map.insert(QStringLiteral("VertData2"), QVariant::fromValue(ScaleCrackSegments(shear, shearScale)));
    map.insert(QStringLiteral("VertData3"), QVariant::fromValue(ScaleCrackSegments(tensile, tensileScale)));
    map.insert(QStringLiteral("PrimaryCrackNum"), static_cast<int>(primary.size()));
    map.insert(QStringLiteral("ShearCrackNum"), static_cast<int>(shear.size()));
    map.insert(QStringLiteral("TensileCrackNum"), static_cast<int>(tensile.size()));
}

void MGCrackTreeItem::ClearVertData()
{
    QVariantMap& map = GetProperties();
    for (const char* key : {"VertData1", "VertData2", "VertData3"})
        map.insert(QString::fromLatin1(key), QVariant::fromValue(QList<float>()));
    if (MGProjectWidget* project = GetProjectWidget())
        project->UpdateItemInView(this);
}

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
    if (primary.empty() && shear.empty() && tensile.empty())
    {
        prompt.Critical(tr("导出失败").toStdString(), tr("无微裂纹数据").toStdString());
        return;
    }
    const std::string chosen =
        prompt.GetSaveFileName(tr("保存微裂纹数据").toStdString(), std::string(), "MicroCrack文件 (*.MicroCrack)");
    if (chosen.empty())
        return;
    const std::string text = FormatMicroCrackLines(primary, shear, tensile);
    std::string error;
    if (!WriteFileAtomically(QFileInfo(QString::fromStdString(chosen)).filesystemAbsoluteFilePath(), text.data(),
                             text.size(), error))
        prompt.Critical(tr("导出失败").toStdString(), tr("文件打开失败").toStdString());
}

void MGCrackTreeItem::OnModelReloaded()
{
    if (!IgnoresNotices())
        Refresh();
}

void MGCrackTreeItem::OnDataChanged()
{
    if (!IgnoresNotices())
        Refresh();
}
