// MGExportDialog: the batch-export picker of the group managers.
#include "MGExportDialog.h"
#include "SaveFileNames.h"

#include "DialogStyleSheet.h"
#include "IPrompt.h"
#include "TreeDialogParts.h"
#include "QtFilePath.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace TreeDialogParts;

// Collects ticked names and an output file, and accepts only when both are present. The caller
// sets the filter and the items first; ChoosePath then writes the file name into the path field,
// which is the only place the choice is stored. CheckAndAccept reads the list and that field, and
// the getters return the same data after the dialog closes.
MGExportDialog::MGExportDialog(QWidget* parent)
    : TreeDialogBase(parent, "MGExportDialog", kStandardDialogStyleSheet, BoxParent::None)
{
    setWindowTitle(QStringLiteral("Dialog"));

    auto* column = new QVBoxLayout(this);
    auto* group = new QGroupBox(tr("选泽导出项"), this);
    group->setObjectName(QStringLiteral("groupBox"));
    auto* groupColumn = new QVBoxLayout(group);
    m_list = new QListWidget(group);
    m_list->setObjectName(QStringLiteral("listWidget"));
    groupColumn->addWidget(m_list);
    auto* tickRow = new QHBoxLayout;
    QPushButton* tickAll = MakeButton(group, "pushButtonAddAll", tr("全选"));
    QPushButton* untickAll = MakeButton(group, "pushButtonRemovAll", tr("全部未选"));
    tickRow->addWidget(tickAll);
    tickRow->addWidget(untickAll);
    tickRow->addStretch(1);
    groupColumn->addLayout(tickRow);
    column->addWidget(group);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(MakeLabel(this, "label", tr("导出路径：")));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("lineEditPath"));
    // Disabled so that the path cannot be typed: it comes from ChoosePath alone and has been
    // through WithFilterSuffix.
    m_path->setEnabled(false);
    pathRow->addWidget(m_path, 1);
    QPushButton* browse = MakeButton(this, "pushButtonOpenPath", tr("选择路径"));
    pathRow->addWidget(browse);
    column->addLayout(pathRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* ok = MakeButton(this, "PushButtonOK", tr("确定"));
    QPushButton* cancel = MakeButton(this, "PushButtonCancel", tr("取消"));
    AddOkCancel(buttons, ok, cancel);
    column->addLayout(buttons);

    connect(tickAll, &QPushButton::clicked, this, [this] { SetAllChecked(m_list, true); });
    connect(untickAll, &QPushButton::clicked, this, [this] { SetAllChecked(m_list, false); });
    connect(browse, &QPushButton::clicked, this, &MGExportDialog::ChoosePath);
    connect(ok, &QPushButton::clicked, this, &MGExportDialog::CheckAndAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(600, 400);
}

// Does not clear the list first, so a second call adds its names below the earlier ones.
void MGExportDialog::SetItems(const QStringList& names) { AppendCheckableItems(m_list, names); }

QStringList MGExportDialog::GetCheckedItems() const { return CheckedListTexts(m_list); }

// Meant for an accepted dialog, where CheckAndAccept has ensured that the field is not empty.
std::filesystem::path MGExportDialog::GetFilePath() const { return ToAbsoluteFileSystemPath(m_path->text()); }

void MGExportDialog::ChoosePath()
{
    // Filled in by the call below; the suffix is then derived from the filter the user picked
    // there.
    std::string selectedFilter;
    const std::string chosen = AskSaveFileName(Prompt(), windowTitle().toStdString(), std::string(),
                                                        m_fileFilter.toStdString(), selectedFilter);
    // An empty answer keeps the path of an earlier choice. The std::string round trip uses UTF-8
    // both ways, so non-ASCII file names survive it.
    if (!chosen.empty())
        m_path->setText(WithFilterSuffix(QString::fromStdString(chosen), QString::fromStdString(selectedFilter)));
}

void MGExportDialog::CheckAndAccept()
{
    // The two checks run in turn, so with both inputs missing only the message about the items
    // appears.
    if (GetCheckedItems().isEmpty())
    {
        Refuse(tr("保存项数量为0"));
        return;
    }
    if (m_path->text().isEmpty())
    {
        Refuse(tr("保存文件路径为空"));
        return;
    }
    accept();
}
