// MGAddViewDialog: the name of a new saved view.
#include "MGAddViewDialog.h"

#include "DialogStyleSheet.h"


#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

// Builds a name prompt whose proposal and duplicate check both use one copy of the saved views.
// SetViewAngleMap fills that copy and the name edit, so it belongs before the dialog is shown;
// without it the edit starts empty and no name counts as taken. The OK button leads to
// CheckNameAndAccept, and after acceptance the caller reads ViewName.
MGAddViewDialog::MGAddViewDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("添加当前视角"));
    setMinimumSize(400, 100);
    ApplyFusionStyle(this);
    m_label = new QLabel(tr("视角名称："), this);
    m_nameEdit = new QLineEdit(this);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttonBox->button(QDialogButtonBox::Ok)->setText(tr("添加"));
    m_buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_nameEdit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_buttonBox);
    // Goes through the check instead of straight to accept, so a refused name leaves the dialog
    // open with its text.
    connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MGAddViewDialog::CheckNameAndAccept);
    connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

MGAddViewDialog::~MGAddViewDialog() = default;

void MGAddViewDialog::SetPrompt(IPrompt* prompt) { m_prompt.Set(prompt); }

IPrompt& MGAddViewDialog::Prompt() { return m_prompt.Get(); }

void MGAddViewDialog::SetViewAngleMap(const ViewAngleMap& views)
{
    m_views = views;
    // Ends because the map is finite, and fills gaps: with 视角1 and 视角3 saved, n stops at 2.
    for (qsizetype n = 1;; ++n)
    {
        const QString candidate = tr("视角") + QString::number(n);
        if (!m_views.contains(candidate))
        {
            m_nameEdit->setText(candidate);
            return;
        }
    }
}

QString MGAddViewDialog::ViewName() const { return m_nameEdit->text().trimmed(); }

void MGAddViewDialog::CheckNameAndAccept()
{
    const QString name = ViewName();
    if (name.isEmpty())
    {
        Prompt().Warning(tr("无效名称").toStdString(), tr("请输入视角名称！").toStdString());
        return;
    }
    // An exact, case-sensitive match on the trimmed name.
    if (m_views.contains(name))
    {
        Prompt().Warning(tr("名称重复").toStdString(), tr("该视角名称已存在，请输入其他名称！").toStdString());
        return;
    }
    accept();
}

COpenGLView2DAddViewDialog::COpenGLView2DAddViewDialog(QWidget* parent) : MGAddViewDialog(parent) {}
