// DrawerWidget: header, fold toggle and the per-program icon set.
#include "DrawerWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Keeps a drawer's button icon, content visibility and m_folded in step. The constructor starts
// with the folded look and no content, and SetContentWidget adds the content hidden, which fits
// that state. From there Fold and Unfold switch between the states, called directly or through a
// click on the button. The icon set is shared by the drawers of the process and is read each time
// an icon path is built.
DrawerWidget::IconSet g_iconSet = DrawerWidget::IconSet::Solver;

QString IconFolder()
{
    switch (g_iconSet)
    {
    case DrawerWidget::IconSet::PreProcessor: return QStringLiteral(":/Drawer/");
    case DrawerWidget::IconSet::PostProcessor: return QStringLiteral(":/images/");
    case DrawerWidget::IconSet::Solver: break;
    }
    // The Solver case breaks out to this return, which also gives the function a result for a
    // value outside the enumerators.
    return QStringLiteral(":/");
}
} // namespace

void DrawerWidget::UseIconSet(IconSet set) { g_iconSet = set; }

QString DrawerWidget::FoldedIconPath() { return IconFolder() + QStringLiteral("Unfold.svg"); }

QString DrawerWidget::UnfoldedIconPath() { return IconFolder() + QStringLiteral("Fold.svg"); }

DrawerWidget::DrawerWidget(QWidget* parent) : QWidget(parent)
{
    m_foldButton = new QToolButton(this);
    m_foldButton->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
    SetIcon(FoldedIconPath());

    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{background-color:transparent;}"));
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto* header = new QHBoxLayout;
    header->addWidget(m_foldButton);
    header->addWidget(m_titleLabel);
    header->addStretch();
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(0);

    m_line = new QFrame(this);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(0);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->addLayout(header);
    m_mainLayout->addWidget(m_line);

    connect(m_foldButton, &QToolButton::clicked, this, &DrawerWidget::HandleToolButtonFoldingOperationClicked);
}

void DrawerWidget::SetIcon(const QString& path)
{
    m_iconPath = path;
    m_foldButton->setIcon(QIcon(path));
}

void DrawerWidget::AdjustParentSize()
{
    if (QWidget* parent = parentWidget())
        parent->adjustSize();
}

void DrawerWidget::SetContentWidget(QWidget* content, const QString& title)
{
    if (!content)
        return;
    m_content = content;
    m_content->hide();
    // Adding to the layout makes the drawer the content's parent, so the content is deleted with
    // it.
    m_mainLayout->addWidget(m_content);
    m_titleLabel->setText(title);
    AdjustParentSize();
}

void DrawerWidget::Fold()
{
    if (!m_content)
        return;
    SetIcon(FoldedIconPath());
    m_content->hide();
    // Under SetMaximumSize the layout rewrites the drawer's maximum size when it is activated, so
    // the zero height set next does not stay as the upper limit once the content returns.
    m_mainLayout->setSizeConstraint(QLayout::SetMaximumSize);
    setFixedHeight(0);
    AdjustParentSize();
    // The flag changes before the signal, so a slot that asks IsFolded() gets the new state.
    m_folded = true;
    emit FoldStateChanged(true);
}

void DrawerWidget::Unfold()
{
    if (!m_content)
        return;
    SetIcon(UnfoldedIconPath());
    m_content->show();
    m_folded = false;
    emit FoldStateChanged(false);
}

void DrawerWidget::HandleToolButtonFoldingOperationClicked()
{
    if (!m_content)
        return;
    // The content's own visibility decides, so a drawer that is not on screen yet still folds.
    if (!m_content->isHidden())
        Fold();
    else
        Unfold();
}
