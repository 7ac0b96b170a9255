// MGRibbonGroup: a titled row of tool buttons inside a ribbon page.
#include "MGRibbonGroup.h"

#include <QAction>
#include <QActionEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Turns the actions of a widget into a row of buttons on a grid three rows high. Adding, changing
// or removing an action arrives in actionEvent, which updates m_entries and has Relayout rebuild
// the grid from that list. The order of m_entries is therefore the order on screen. Compact mode
// changes the look of the buttons but not their places.
MGRibbonGroup::MGRibbonGroup(const QString& title, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MGRibbonGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(1);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(2);
    column->addLayout(m_grid, 1);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("MGRibbonGroupTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
}

QString MGRibbonGroup::Title() const { return m_title->text(); }

void MGRibbonGroup::AddAction(QAction* action, int rowProportion)
{
    if (action == nullptr)
        return;
    // The property has to be there before addAction, which sends ActionAdded at once; actionEvent
    // reads the proportion at that moment and does not look at it again.
    action->setProperty(kRowProportionProperty, rowProportion);
    addAction(action);
}

QAction* MGRibbonGroup::AddSeparator()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    AddAction(separator, kLargeRow);
    return separator;
}

void MGRibbonGroup::AddWidget(QWidget* widget)
{
    if (widget == nullptr)
        return;
    widget->setParent(this);
    // The null action marks an owned widget, so SetCompact and the visibility test in Relayout
    // pass over it.
    m_entries.push_back({nullptr, widget, false});
    Relayout();
}

QToolButton* MGRibbonGroup::ButtonFor(const QAction* action) const
{
    // The cast holds because actionEvent creates a QToolButton for each action that is not a
    // separator.
    for (const Entry& entry : m_entries)
        if (entry.action == action && !action->isSeparator())
            return static_cast<QToolButton*>(entry.widget);
    return nullptr;
}

bool MGRibbonGroup::IsSmall(const QAction* action) const
{
    for (const Entry& entry : m_entries)
        if (entry.action == action)
            return entry.small;
    return false;
}

// No Relayout is needed: the grid places depend on the size class and visibility, not on the
// compact flag.
void MGRibbonGroup::SetCompact(bool compact)
{
    m_compact = compact;
    m_title->setVisible(!compact);
    for (const Entry& entry : m_entries)
        if (entry.action != nullptr && !entry.action->isSeparator())
            ApplyButtonLook(static_cast<QToolButton*>(entry.widget), entry.small);
}

void MGRibbonGroup::ApplyButtonLook(QToolButton* button, bool small) const
{
    // Small buttons look the same in both layouts; large ones drop from 32 to 20 pixel icons with
    // the text moved beside them.
    if (small)
    {
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
    }
    else
    {
        button->setToolButtonStyle(m_compact ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(m_compact ? QSize(20, 20) : QSize(32, 32));
    }
}

void MGRibbonGroup::actionEvent(QActionEvent* event)
{
    QAction* action = event->action();
    switch (event->type())
    {
    case QEvent::ActionAdded: {
        Entry entry;
        entry.action = action;
        if (action->isSeparator())
        {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            entry.widget = line;
        }
        else
        {
            // An action added through plain addAction has no such property and gets a large
            // button.
            const QVariant proportion = action->property(kRowProportionProperty);
            entry.small = proportion.isValid() && proportion.toInt() == kSmallRow;
            auto* button = new QToolButton(this);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            ApplyButtonLook(button, entry.small);
            button->setVisible(action->isVisible());
            entry.widget = button;
        }
        m_entries.push_back(entry);
        Relayout();
        break;
    }
    case QEvent::ActionChanged:
        // setDefaultAction follows text, icon and enabled state; visibility is the group's.
        for (const Entry& entry : m_entries)
            if (entry.action == action && !action->isSeparator())
                entry.widget->setVisible(action->isVisible());
        // Needed because a hidden action gives up its grid cell, and a shown one needs a cell
        // again.
        Relayout();
        break;
    case QEvent::ActionRemoved: {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [action](const Entry& entry) { return entry.action == action; });
        if (it != m_entries.end())
        {
            // The entry must leave the list before Relayout, or the deleted widget would be put
            // back into the grid. The lookup compares pointers and does not read the action.
            delete it->widget;
            m_entries.erase(it);
            Relayout();
        }
        break;
    }
    default: break;
    }
    QWidget::actionEvent(event);
}

void MGRibbonGroup::Relayout()
{
    // takeAt hands over the layout item, not the widget, so deleting it leaves the buttons alive
    // for the loop below.
    while (m_grid->count() > 0)
        delete m_grid->takeAt(0);
    int column = 0;
    int smallRow = 0; // rows used in the current column of small buttons
    for (const Entry& entry : m_entries)
    {
        const bool hidden = entry.action != nullptr && !entry.action->isSeparator() && !entry.action->isVisible();
        if (hidden)
            continue;
        // Small buttons fill a column downwards. Four small ones and a large one give rows 0 to 2
        // of column 0, row 0 of column 1, and then column 2 for the large one.
        if (entry.small)
        {
            m_grid->addWidget(entry.widget, smallRow, column);
            if (++smallRow == 3)
            {
                smallRow = 0;
                ++column;
            }
            continue;
        }
        // A partly filled small column is closed first; otherwise the tall entry would overlap it.
        if (smallRow != 0)
        {
            smallRow = 0;
            ++column;
        }
        m_grid->addWidget(entry.widget, 0, column, 3, 1);
        ++column;
    }
}
