// CModelDataAdvancedFunctionDlg: "高级功能", the choice of one of the less common operations of
// the post-processing data (new group number, model information, disk history, current frame
// as a model file, x and y strain histories). The caller runs the chosen operation.
#pragma once

#include "CParameterDialog.h"

class QComboBox;

class CModelDataAdvancedFunctionDlg : public CParameterDialog
{
    Q_OBJECT

public:
    explicit CModelDataAdvancedFunctionDlg(QWidget* parent = nullptr);

    int m_operationIndex = 0;

public slots:
    void ComboBoxOperationTypeChanged();

private:
    QComboBox* m_comboBox = nullptr;
};
