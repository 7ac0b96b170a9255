// MGMergeDialog: moves groups into the merge list and names the merged group. OK needs a name
// that is not blank and at least two groups to merge.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

class MGMergeDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGMergeDialog(QWidget* parent = nullptr);

    // Replaces the available groups; the merge list keeps its items.
    void SetAvailableGroups(const QStringList& names);
    // The proposed name of the merged group.
    void SetMergedName(const QString& name);
    // Every group of the merge list, in list order.
    QStringList GetMergeGroups() const;
    // The name, trimmed.
    QString GetMergedName() const;

private:
    void AddSelectedGroups();
    void RemoveSelectedGroups();
    void AddGroupItem(QListWidgetItem* item);
    void RemoveGroupItem(QListWidgetItem* item);
    void UpdateNameStyle();
    void CheckAndAccept();

    QListWidget* m_available = nullptr;
    QListWidget* m_merge = nullptr;
    QLineEdit* m_name = nullptr;
    QString m_errorStyleSheet;
};
