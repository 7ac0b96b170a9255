// CModelDataAdvancedFunctionDlg: the seven items and the index slot.
#include "CModelDataAdvancedFunctionDlg.h"

#include <QComboBox>

// Offers seven operations in a combo box and keeps the chosen row in m_operationIndex, which the
// caller reads afterwards. Each change of the box writes its new index, so the order of the texts
// fixes the numbers: row 3 is the export as a .VXF2 file.
CModelDataAdvancedFunctionDlg::CModelDataAdvancedFunctionDlg(QWidget* parent) : CParameterDialog(tr("高级功能"), parent)
{
    m_comboBox = LayoutChoiceList(tr("操作类型："),
                                  {tr("修改颗粒组号"), tr("显示当前模型信息"), tr("导出选定颗粒全程数据"),
                                   tr("当前数据按.VXF2文件导出"), tr("导出X向应变全程数据"), tr("导出Y向应变全程数据"),
                                   tr("待新增功能")},
                                  300, m_operationIndex);
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataAdvancedFunctionDlg::ComboBoxOperationTypeChanged);
}

void CModelDataAdvancedFunctionDlg::ComboBoxOperationTypeChanged() { m_operationIndex = m_comboBox->currentIndex(); }
