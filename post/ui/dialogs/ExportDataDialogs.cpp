// The export-data dialogs: their item lists and index slots.
#include "ExportDataDialogs.h"

#include <QComboBox>

// Builds the choice lists of the export dialogs and keeps the chosen position as a number. The
// shared constructor lays out the combo box, then the derived constructor connects its change
// signal to its own slot, which copies the current position into the shared index. The order of
// the texts is therefore the meaning of the index: inserting or moving an entry changes what an
// export reads for each entry after it.
CExportDataTypeDialog::CExportDataTypeDialog(const QStringList& items, QWidget* parent)
    : CParameterDialog(tr("设置导出数据"), parent)
{
    m_comboBox = LayoutChoiceList(tr("数据类型："), items, 200, m_dataTypeIndex);
}

CModelDataSetExportBoltDataDlg::CModelDataSetExportBoltDataDlg(QWidget* parent)
    : CExportDataTypeDialog({tr("拉力"), tr("总拉力"), tr("长度"), tr("总长度"), tr("伸长量"), tr("总伸长量"),
                             tr("伸长率"), tr("综合伸长率")},
                            parent)
{
    // Connected in the derived body, once the base constructor has set m_comboBox. The signal's
    // int argument is dropped, because the slot takes none and asks the combo box itself.
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataSetExportBoltDataDlg::ComboBoxDataTypeChanged);
}

// Choosing "长度", the third text, stores 2. A combo box without a current item would give -1.
void CModelDataSetExportBoltDataDlg::ComboBoxDataTypeChanged() { m_dataTypeIndex = m_comboBox->currentIndex(); }

CModelDataSetExportCuttingLineDataDlg::CModelDataSetExportCuttingLineDataDlg(QWidget* parent)
    : CExportDataTypeDialog({tr("正向力"), tr("切向力"), tr("合力"), tr("合力X分量"), tr("合力Y分量")}, parent)
{
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataSetExportCuttingLineDataDlg::ComboBoxDataTypeChanged);
}

// "正向力" is 0 and "合力Y分量" is 4.
void CModelDataSetExportCuttingLineDataDlg::ComboBoxDataTypeChanged() { m_dataTypeIndex = m_comboBox->currentIndex(); }

CModelDataSetExportDLDataDlg::CModelDataSetExportDLDataDlg(QWidget* parent)
    : CExportDataTypeDialog({tr("正压力"), tr("正压力X分量"), tr("正压力Y分量"), tr("摩擦力"), tr("摩擦力X分量"),
                             tr("摩擦力Y分量"), tr("合力X分量"), tr("合力Y分量")},
                            parent)
{
    // The eight texts give indexes 0 to 7: normal force 0 to 2, friction 3 to 5, resultant
    // components 6 and 7.
    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &CModelDataSetExportDLDataDlg::ComboBoxDataTypeChanged);
}

void CModelDataSetExportDLDataDlg::ComboBoxDataTypeChanged() { m_dataTypeIndex = m_comboBox->currentIndex(); }

CModelDataSetExportDiskDataDlg::CModelDataSetExportDiskDataDlg(QWidget* parent, EFrames frames)
    : CExportDataTypeDialog(
          {// File formats of the selected disks.
           tr("以.Disk文件格式"), tr("以.Disk2文件格式"),
           frames == EFrames::Whole ? tr("以.Sphere文件格式") : tr("以.DiskC2文件格式"), tr("以.DiskG文件格式"),
           tr("以.DiskG2文件格式"), tr("以.DiskF2文件格式"),
           // Values of each selected disk.
           tr("颗粒半径"), tr("圆心X坐标"), tr("圆心Y坐标"), tr("X向速度"), tr("Y向速度"), tr("旋转速度"),
           tr("平动速度"), tr("X向位移"), tr("Y向位移"), tr("位移"),
           // Their means over the selected disks.
           tr("颗粒半径均值"), tr("圆心X坐标均值"), tr("圆心Y坐标均值"), tr("X向速度均值"), tr("Y向速度均值"),
           tr("旋转速度均值"), tr("平动速度均值"), tr("X向位移均值"), tr("Y向位移均值"), tr("位移均值"),
           // Extremes.
           tr("颗粒半径最大值"), tr("模型X坐标最大值"), tr("模型Y坐标最大值"), tr("模型X坐标最小值"),
           tr("模型Y坐标最小值"), tr("X向速度最大值"), tr("Y向速度最大值"), tr("旋转速度最大值"), tr("平动速度最大值"),
           tr("X向位移最大值"), tr("Y向位移最大值"), tr("位移最大值"),
           // Counts.
           tr("粘结单元总数"), tr("拉伸微裂纹总数"), tr("剪切微裂纹总数"), tr("微裂纹总数")},
          parent)
{
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataSetExportDiskDataDlg::ComboBoxDataTypeChanged);
}

// Formats take 0 to 5, values 6 to 15, means 16 to 25, extremes 26 to 37 and counts 38 to 41, so a
// value's mean lies ten further on: "颗粒半径" is 6, its mean 16. Index 2 stands for two formats,
// depending on the frames argument, which is not stored; the reader of the index must know which
// one was offered.
void CModelDataSetExportDiskDataDlg::ComboBoxDataTypeChanged() { m_dataTypeIndex = m_comboBox->currentIndex(); }

CModelDataSetExportOtherDataDlg::CModelDataSetExportOtherDataDlg(QWidget* parent)
    : CExportDataTypeDialog({tr("时间"), tr("时步"), tr("粘结单元数"), tr("微裂纹总数"), tr("拉伸微裂纹数"),
                             tr("剪切微裂纹数"), tr("锚杆数据")},
                            parent)
{
    connect(m_comboBox, &QComboBox::currentIndexChanged, this,
            &CModelDataSetExportOtherDataDlg::ComboBoxDataTypeChanged);
}

// "时间" is 0 and "锚杆数据" is 6.
void CModelDataSetExportOtherDataDlg::ComboBoxDataTypeChanged() { m_dataTypeIndex = m_comboBox->currentIndex(); }
