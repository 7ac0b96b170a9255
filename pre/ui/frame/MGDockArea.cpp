// MGDockArea: the main window's working area with named layouts.
#include "MGDockArea.h"

#include "MGDock.h"

// Holds docks in a QMainWindow that is itself a child widget, and stores its arrangement under
// names. A stored layout pairs Qt's own state bytes with a visibility flag per dock. Both identify
// docks by object name, so each dock needs a unique one before SavePerspective runs.
MGDockArea::MGDockArea(QWidget* parent) : QMainWindow(parent)
{
    // QMainWindow makes itself a top-level window; this flag lets it sit inside its parent
    // instead.
    setWindowFlags(Qt::Widget);
    setDockNestingEnabled(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    // The bottom docks lie under the centre only; the side docks take the full height.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
}

void MGDockArea::SetCentralDock(MGDock* dock)
{
    m_central = dock;
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    setCentralWidget(dock);
}

void MGDockArea::AddDock(MGDock* dock, Qt::DockWidgetArea area) { addDockWidget(area, dock); }

void MGDockArea::SplitDock(MGDock* first, MGDock* second, Qt::Orientation orientation)
{
    splitDockWidget(first, second, orientation);
}

void MGDockArea::SavePerspective(const QString& name)
{
    Perspective perspective;
    perspective.state = saveState();
    // isHidden asks whether the dock itself was hidden, so the answer holds even while the whole
    // window is not on screen yet.
    for (MGDock* dock : findChildren<MGDock*>())
        if (dock != m_central)
            perspective.visible.insert(dock->objectName(), !dock->isHidden());
    m_perspectives.insert(name, perspective);
}

bool MGDockArea::OpenPerspective(const QString& name)
{
    auto it = m_perspectives.constFind(name);
    if (it == m_perspectives.constEnd())
        return false;
    for (MGDock* dock : findChildren<MGDock*>())
    {
        // A dock without an entry, such as one created after the save, is left out of this loop.
        if (dock == m_central || !it->visible.contains(dock->objectName()))
            continue;
        dock->setFloating(false);
        dock->setVisible(it->visible.value(dock->objectName()));
    }
    restoreState(it->state);
    return true;
}
