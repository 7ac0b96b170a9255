// MGRibbonBar: the pre-processor's ribbon: an application button with an instant pop-up of its
// actions, pages as tabs, and two layouts (styles) and six colour themes.
//
// The bar is plain Qt: a QTabWidget whose top-left corner holds the application button. The
// window sets it as its menu widget.
#pragma once

#include <QWidget>

#include <vector>

class MGRibbonPage;
class QTabWidget;
class QToolButton;

class MGRibbonBar : public QWidget
{
    Q_OBJECT

public:
    // The two layouts: loose (large buttons with the text under the icon, group titles shown)
    // and compact (smaller icons with the text beside them, no group titles, lower bar).
    enum Style : int
    {
        kStyleLoose = 17,
        kStyleCompact = 18,
    };
    // Themes 0 to 5, each a style sheet of the bar.
    enum Theme : int
    {
        kThemeOffice2013 = 0,
        kThemeOffice2016Blue = 1,
        kThemeOffice2021Blue = 2,
        kThemeWindows7 = 3,
        kThemeDark = 4,
        kThemeDark2 = 5,
    };

    explicit MGRibbonBar(QWidget* parent = nullptr);

    // The application button: QWidget::addAction on it adds an entry to its pop-up menu.
    QToolButton* ApplicationButton() const { return m_applicationButton; }
    MGRibbonPage* AddPage(const QString& title);
    const std::vector<MGRibbonPage*>& Pages() const { return m_pages; }
    QTabWidget* Tabs() const { return m_tabs; }

    // Unknown values are ignored.
    void SetRibbonStyle(int style);
    int RibbonStyle() const { return m_style; }
    void SetRibbonTheme(int theme);
    int RibbonTheme() const { return m_theme; }
    // The style sheet of a theme; empty for an unknown value.
    static QString ThemeStyleSheet(int theme);

private:
    void UpdateHeight();

    QToolButton* m_applicationButton = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::vector<MGRibbonPage*> m_pages;
    int m_style = kStyleLoose;
    int m_theme = -1;
};
