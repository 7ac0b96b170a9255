// MGDockArea: the main window's working area: a nested QMainWindow with one dock in its centre
// and the other docks around it, with named layouts (perspectives) to return to.
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QMap>

class MGDock;

class MGDockArea : public QMainWindow
{
    Q_OBJECT

public:
    explicit MGDockArea(QWidget* parent = nullptr);

    // The dock in the centre; its title bar stays, it cannot float, move or close.
    void SetCentralDock(MGDock* dock);
    MGDock* CentralDock() const { return m_central; }
    // Adds the dock to a side of the centre.
    void AddDock(MGDock* dock, Qt::DockWidgetArea area);
    // Puts `second` beside `first` in first's area, split in the orientation.
    void SplitDock(MGDock* first, MGDock* second, Qt::Orientation orientation);

    // Stores the current layout under the name (replacing one of that name).
    void SavePerspective(const QString& name);
    // Returns to a stored layout: docks are shown, docked and sized as they were. False for
    // an unknown name.
    bool OpenPerspective(const QString& name);
    bool HasPerspective(const QString& name) const { return m_perspectives.contains(name); }

private:
    struct Perspective
    {
        QByteArray state;
        QMap<QString, bool> visible; // per dock object name
    };
    MGDock* m_central = nullptr;
    QMap<QString, Perspective> m_perspectives;
};
