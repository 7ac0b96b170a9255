// What the two solver items of the model tree share: their node and menu, the first failure of a
// check before an export, the reading of number texts and lists from a property map, and the
// task-file suffix.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class MGTreeItemBase;
class QMenu;

// Names the solver node under parent, gives it the solver icon, ticks and expands it, shows it in
// the project's view, and returns its context menu ("导出计算文件" running exportTask, "删除",
// "重命名"); the item owns and deletes the menu.
QMenu* InitSolverItem(MGTreeItemBase* item, MGTreeItemBase* parent, const QString& name,
                      const std::function<void()>& exportTask);

// The first failed check before an export: a modal box titled `title` showing `text`, a warning
// box when `warning` is set and a critical one otherwise.
struct CSolverItemFailure
{
    bool warning = false;
    QString title;
    QString text;

    bool operator==(const CSolverItemFailure&) const = default;
};

CSolverItemFailure CriticalFailure(const QString& text);

// A number as the solver items show it: the shortest text that reads back as the same double.
QString SolverNumberText(double value);
// A number text of a property map as a double; an unreadable or non-finite text counts as 0.
double ReadSolverNumber(const QVariant& value);

// Lists of a property map, stored as typed lists or, after a round trip through a file, as
// variant lists.
std::vector<float> ReadFloatList(const QVariant& value);
std::vector<double> ReadDoubleList(const QVariant& value);
QList<int> ReadIntList(const QVariant& value);

// The file name with the suffix (".Sol2", ".RUD2") the solvers' factory recognises: a suffix that
// differs only in case is replaced, a missing one appended.
QString WithTaskSuffix(const QString& fileName, const QString& suffix);
