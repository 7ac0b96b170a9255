// MGRibbonBar: the pre-processor's ribbon bar.
#include "MGRibbonBar.h"

#include "MGRibbonPage.h"

#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

namespace
{
// Heights of the page area in the two layouts.
constexpr int kLoosePageHeight = 110;
// Lower than the loose height because compact groups hide their title row and use smaller icons.
constexpr int kCompactPageHeight = 70;
} // namespace

// The object names given here are the selectors in ThemeStyleSheet, so renaming one drops its
// colours. No theme is applied yet: m_theme stays -1 until SetRibbonTheme accepts one.
MGRibbonBar::MGRibbonBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MGRibbonBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("MGRibbonTabs"));
    m_tabs->setDocumentMode(true);
    m_applicationButton = new QToolButton(this);
    m_applicationButton->setObjectName(QStringLiteral("MGRibbonApplicationButton"));
    m_applicationButton->setPopupMode(QToolButton::InstantPopup);
    m_applicationButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A tool button without a menu of its own pops up the actions added to it.
    m_tabs->setCornerWidget(m_applicationButton, Qt::TopLeftCorner);
    layout->addWidget(m_tabs);
    UpdateHeight();
}

// The tab widget owns the page; m_pages just keeps the pointer for later style changes. The height
// is computed again since a tab with text can change the tab bar's size hint.
MGRibbonPage* MGRibbonBar::AddPage(const QString& title)
{
    auto* page = new MGRibbonPage(title, m_tabs);
    page->SetCompact(m_style == kStyleCompact);
    m_tabs->addTab(page, title);
    m_pages.push_back(page);
    UpdateHeight();
    return page;
}

void MGRibbonBar::SetRibbonStyle(int style)
{
    if (style != kStyleLoose && style != kStyleCompact)
        return;
    // Must be set before UpdateHeight, which reads m_style and not the argument.
    m_style = style;
    const bool compact = style == kStyleCompact;
    for (MGRibbonPage* page : m_pages)
        page->SetCompact(compact);
    UpdateHeight();
}

void MGRibbonBar::UpdateHeight()
{
    const int pageHeight = m_style == kStyleCompact ? kCompactPageHeight : kLoosePageHeight;
    // The fixed height covers the pages plus the tab row: with a tab bar of 30 pixels, 140 in the
    // loose layout and 100 in the compact one.
    m_tabs->setFixedHeight(pageHeight + m_tabs->tabBar()->sizeHint().height());
}

QString MGRibbonBar::ThemeStyleSheet(int theme)
{
    // Background of the bar, of the pages, the text colour and the group titles' colour.
    struct Colours
    {
        const char* bar;
        const char* page;
        const char* text;
        const char* title;
    };
    // The row order must match the Theme enum, whose values index this array: 4 is the fifth row.
    static const std::array<Colours, 6> kThemes = {{
        {"#f3f3f3", "#ffffff", "#262626", "#666666"}, // Office 2013
        {"#2b579a", "#f3f3f3", "#262626", "#5c5c5c"}, // Office 2016 blue
        {"#dbe5f1", "#f8fafd", "#1f1f1f", "#4a6a94"}, // Office 2021 blue
        {"#dfe9f5", "#eef3fa", "#1e395b", "#3e6aaa"}, // Windows 7
        {"#2d2d30", "#3e3e42", "#f1f1f1", "#bbbbbb"}, // dark
        {"#1e1e1e", "#252526", "#e8e8e8", "#9a9a9a"}, // second dark
    }};
    // Both -1 and 6 end here; the empty string is the sign of an unknown theme that SetRibbonTheme
    // relies on.
    if (theme < 0 || theme >= static_cast<int>(kThemes.size()))
        return {};
    const Colours& c = kThemes[static_cast<std::size_t>(theme)];
    // The four colours go in with one arg call, in the order %1 bar, %2 page, %3 text, %4 title; a
    // placeholder may appear several times.
    return QStringLiteral("#MGRibbonBar { background-color: %1; }"
                          "#MGRibbonTabs QTabBar::tab { background-color: %1; color: %3; padding: 4px 12px; }"
                          "#MGRibbonTabs QTabBar::tab:selected { background-color: %2; }"
                          "MGRibbonPage, MGRibbonGroup { background-color: %2; color: %3; }"
                          "MGRibbonGroup QToolButton { color: %3; }"
                          "#MGRibbonGroupTitle { color: %4; }"
                          "#MGRibbonApplicationButton { background-color: %1; color: %3; padding: 4px 10px; }")
        .arg(QString::fromLatin1(c.bar), QString::fromLatin1(c.page), QString::fromLatin1(c.text),
             QString::fromLatin1(c.title));
}

// An unknown theme leaves both the stored number and the present colours as they were.
void MGRibbonBar::SetRibbonTheme(int theme)
{
    const QString sheet = ThemeStyleSheet(theme);
    if (sheet.isEmpty())
        return;
    m_theme = theme;
    setStyleSheet(sheet);
}
