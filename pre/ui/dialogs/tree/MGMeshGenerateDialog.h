// MGMeshGenerateDialog: range and cell size of a partition mesh, checked on OK. Made through
// the meta-type system (RegisterPreTreeDialogTypes); no command opens it. Its mesh types are
// its own: 0 "四边形", 1 "等腰直角三角形", 2 "等腰直角三角形2", 3 "等边三角形", 4 "正六边形";
// the last two have no width, so their width row is hidden and not checked.
#pragma once

#include "TreeDialogBase.h"

class MGMeshGenerateDialog : public TreeDialogBase
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit MGMeshGenerateDialog(QWidget* parent = nullptr);

private:
    void UpdateWidthRow(int meshType);
    void CheckAndAccept();

    QString m_errorStyleSheet;
};

Q_DECLARE_METATYPE(MGMeshGenerateDialog)
