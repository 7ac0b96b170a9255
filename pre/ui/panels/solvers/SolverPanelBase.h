// SolverPanelBase: what the two solver panels share on the panel frame: no tool row, every edit
// written into the solver item's map at once (no undo, no log line), and every such write marks
// the project modified. Writes made while the panel loads an item are suppressed.
#pragma once

#include "MGPropertyPanelFrame.h"

#include <QString>
#include <QVariant>

class QLabel;
class QWidget;

class SolverPanelBase : public MGPropertyPanelFrame
{
    Q_OBJECT

public:
    static PanelFrameSettings SolverSettings(bool keepViewState);

    // Loads the item; nothing is written and nothing marked while the fields are filled.
    void SetTreeItem(MGTreeItemBase* item) override;

protected:
    SolverPanelBase(bool keepViewState, QWidget* parent);

    // Writes the key while an item is bound and the panel is not loading, and marks the project
    // modified.
    void WriteKey(const QString& key, const QVariant& value);
    // Marks the project modified (edits written by parts that write the map themselves).
    void MarkProjectModified();
    bool Loading() const { return m_loading; }
    void SetLoading(bool loading) { m_loading = loading; }

    void RowWrittenOnEdit(const PanelFieldBinding& row) override;

    // A label with an object name.
    static QLabel* Label(QWidget* parent, const char* name, const QString& text);

private:
    bool m_loading = false;
};

// Disables every direct child widget of `section` except `kept`, which is enabled.
void DisableSectionExcept(QWidget* section, QWidget* kept);
