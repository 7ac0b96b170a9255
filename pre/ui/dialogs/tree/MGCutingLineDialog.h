// MGCutingLineDialog: ticks the line-geometry items that cut bonds; OK needs at least one.
#pragma once

#include "TreeDialogBase.h"

#include <QStringList>

class QListWidget;

class MGCutingLineDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    explicit MGCutingLineDialog(QWidget* parent = nullptr);

    // Replaces the list with one unticked item per name, in order.
    void SetLines(const QStringList& names);
    // The ticked names, in list order.
    QStringList GetCheckedLines() const;

private:
    void CheckAndAccept();

    QListWidget* m_lines = nullptr;
};
