// MGRibbonPage: one tab of the ribbon bar, a row of titled groups.
#pragma once

#include <QWidget>

#include <vector>

class MGRibbonGroup;
class QHBoxLayout;

class MGRibbonPage : public QWidget
{
    Q_OBJECT

public:
    explicit MGRibbonPage(const QString& title, QWidget* parent = nullptr);

    QString Title() const { return m_title; }
    // A new group at the end of the row; the page owns it.
    MGRibbonGroup* AddGroup(const QString& title);
    const std::vector<MGRibbonGroup*>& Groups() const { return m_groups; }
    void SetCompact(bool compact);

private:
    QString m_title;
    QHBoxLayout* m_row = nullptr;
    std::vector<MGRibbonGroup*> m_groups;
};
