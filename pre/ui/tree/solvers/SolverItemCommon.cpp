// What the two solver items of the model tree share.
#include "SolverItemCommon.h"

#include "MGProjectWidget.h"
#include "tree/MGTreeItemBase.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <QLocale>

#include <cmath>

// Turns loosely typed property-map values into numbers and lists, completes task-file names, and
// builds the tree node and context menu of a new solver item. The readers report no failure: a bad
// number comes back as 0 and a value of another type as an empty list, so blank or missing input
// has to be caught in the map before reading. InitSolverItem finishes the node before it hands it
// to the project's view.
CSolverItemFailure CriticalFailure(const QString& text) { return {false, QStringLiteral("错误"), text}; }

QString SolverNumberText(double value) { return QString::number(value, 'g', QLocale::FloatingPointShortest); }

double ReadSolverNumber(const QVariant& value)
{
    bool ok = false;
    const double number = value.toString().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0.0;
}

namespace
{
template <class T> std::vector<T> ReadList(const QVariant& value)
{
    // The stored type must match exactly: a QList<float> read as doubles passes neither test and
    // gives an empty result, not a converted one.
    if (value.metaType() == QMetaType::fromType<QList<T>>())
    {
        const QList<T> list = value.value<QList<T>>();
        return std::vector<T>(list.begin(), list.end());
    }
    std::vector<T> out;
    if (value.metaType() == QMetaType::fromType<QVariantList>())
        for (const QVariant& element : value.toList())
            out.push_back(element.value<T>());
    return out;
}
} // namespace

std::vector<float> ReadFloatList(const QVariant& value) { return ReadList<float>(value); }

std::vector<double> ReadDoubleList(const QVariant& value) { return ReadList<double>(value); }

QList<int> ReadIntList(const QVariant& value)
{
    const std::vector<int> list = ReadList<int>(value);
    return QList<int>(list.begin(), list.end());
}

QString WithTaskSuffix(const QString& fileName, const QString& suffix)
{
    if (fileName.endsWith(suffix, Qt::CaseSensitive))
        return fileName;
    // "run.sol2" loses its last five characters and becomes "run.Sol2".
    if (fileName.endsWith(suffix, Qt::CaseInsensitive))
        return fileName.left(fileName.size() - suffix.size()) + suffix;
    return fileName + suffix;
}

QMenu* InitSolverItem(MGTreeItemBase* item, MGTreeItemBase* parent, const QString& name,
                      const std::function<void()>& exportTask)
{
    {
        // Text, icon and check state would each make the tree emit itemChanged for a half-built
        // node. QSignalBlocker accepts null, so an item outside a tree works too.
        const QSignalBlocker blocker(item->treeWidget());
        item->setText(0, name);
        if (parent != nullptr)
            parent->AddChildName(name);
        item->setIcon(0, QIcon(QStringLiteral(":/Tree/PostSetting.png")));
        item->setCheckState(0, Qt::Checked);
    }
    item->setExpanded(true);

    auto* menu = new QMenu;
    QAction* exportAction = new QAction(QObject::tr("导出计算文件"), menu);
    QAction* rename = new QAction(QObject::tr("重命名"), menu);
    QAction* remove = new QAction(QObject::tr("删除"), menu);
    // With the item as context object, the connection ends when the item is destroyed.
    QObject::connect(exportAction, &QAction::triggered, item, exportTask);
    QObject::connect(rename, &QAction::triggered, item, &MGTreeItemBase::Rename);
    QObject::connect(remove, &QAction::triggered, item, &MGTreeItemBase::OnDelete);
    menu->addAction(exportAction);
    menu->addSeparator();
    menu->addSeparator();
    menu->addAction(remove);
    menu->addSeparator();
    menu->addAction(rename);

    if (MGProjectWidget* project = item->GetProjectWidget())
        project->AddItemToView(item);
    return menu;
}
