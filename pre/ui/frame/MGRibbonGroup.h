// MGRibbonGroup: a titled row of tool buttons inside a ribbon page.
//
// The group builds one button per action it receives (QWidget::addAction or AddAction). The
// row proportion an action carries when it arrives decides the button: 1 (or none) a large
// button spanning the group's height, 3 a small one stacked three to a column. Buttons show
// their action through setDefaultAction, so they follow its text, icon and enabled state; the
// group also follows its visibility. Separators and owned widgets take a column of their own.
#pragma once

#include <QWidget>

#include <vector>

class QAction;
class QGridLayout;
class QLabel;
class QToolButton;

class MGRibbonGroup : public QWidget
{
    Q_OBJECT

public:
    // The dynamic property an action carries its row proportion in.
    static constexpr const char* kRowProportionProperty = "mgRowProportion";
    enum : int
    {
        kLargeRow = 1,
        kSmallRow = 3,
    };

    explicit MGRibbonGroup(const QString& title, QWidget* parent = nullptr);

    QString Title() const;
    // Sets the row proportion on the action, then adds it.
    void AddAction(QAction* action, int rowProportion);
    // A separator action with row proportion 1.
    QAction* AddSeparator();
    // The group takes ownership of the widget and shows it in a column of its own.
    void AddWidget(QWidget* widget);

    // The button shown for an action (the first one), or null.
    QToolButton* ButtonFor(const QAction* action) const;
    // Whether the action's button is a small one.
    bool IsSmall(const QAction* action) const;
    // Compact: smaller icons and no title row (the compact style of the ribbon bar).
    void SetCompact(bool compact);

protected:
    void actionEvent(QActionEvent* event) override;

private:
    struct Entry
    {
        QAction* action = nullptr; // null for a widget
        QWidget* widget = nullptr; // the button, separator line or owned widget
        bool small = false;
    };

    void Relayout();
    void ApplyButtonLook(QToolButton* button, bool small) const;

    std::vector<Entry> m_entries;
    QGridLayout* m_grid = nullptr;
    QLabel* m_title = nullptr;
    bool m_compact = false;
};
