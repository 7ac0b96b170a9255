// MGGeoSelectDialog: picks the geometry items whose outlines select elements, and whether the
// result is added to or removed from the current selection. Names move between the available
// list and the chosen list; OK needs at least one chosen name.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

class QComboBox;
class QListWidget;

class MGGeoSelectDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGGeoSelectDialog(QWidget* parent = nullptr);

    // Replaces the available names; the chosen list is not touched.
    void SetAvailableGroups(const QStringList& names);
    // Every chosen name in row order, selected or not.
    QStringList GetSelectedGroups() const;
    // True for "增选" (add to the selection), false for "弃选".
    bool IsAddSelection() const;

private:
    void CheckAndAccept();

    QListWidget* m_available = nullptr;
    QListWidget* m_chosen = nullptr;
    QComboBox* m_mode = nullptr;
};
