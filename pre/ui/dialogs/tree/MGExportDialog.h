// MGExportDialog: the batch export of a group manager: the user ticks the groups to export
// and chooses the output file. The file is chosen through the prompt's save-file dialog,
// whose caption is the title the caller gave this dialog.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

#include <filesystem>

class QLineEdit;
class QListWidget;

class MGExportDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGExportDialog(QWidget* parent = nullptr);

    // The name filter of the save-file dialog, Qt syntax ("a (*.x);;b (*.y)").
    void SetFileFilter(const QString& filter) { m_fileFilter = filter; }
    // Appends one unticked item per name, in order.
    void SetItems(const QStringList& names);
    // The texts of the ticked items, in row order.
    QStringList GetCheckedItems() const;
    // The chosen file as an absolute path.
    std::filesystem::path GetFilePath() const;

private:
    void ChoosePath();
    void CheckAndAccept();

    QListWidget* m_list = nullptr;
    QLineEdit* m_path = nullptr;
    QString m_fileFilter;
};
