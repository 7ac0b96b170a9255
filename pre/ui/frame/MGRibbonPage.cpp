// MGRibbonPage: one tab of the ribbon bar, a row of titled groups.
#include "MGRibbonPage.h"

#include "MGRibbonGroup.h"

#include <QFrame>
#include <QHBoxLayout>

MGRibbonPage::MGRibbonPage(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(2, 2, 2, 2);
    m_row->setSpacing(2);
    m_row->addStretch(1);
}

MGRibbonGroup* MGRibbonPage::AddGroup(const QString& title)
{
    auto* group = new MGRibbonGroup(title, this);
    // Groups sit before the trailing stretch, each followed by a thin divider.
    const int at = m_row->count() - 1;
    m_row->insertWidget(at, group);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    m_row->insertWidget(at + 1, divider);
    m_groups.push_back(group);
    return group;
}

void MGRibbonPage::SetCompact(bool compact)
{
    for (MGRibbonGroup* group : m_groups)
        group->SetCompact(compact);
}
