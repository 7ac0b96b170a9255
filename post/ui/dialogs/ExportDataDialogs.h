// The export-data dialogs: the choice of the quantity or file format that an export of the
// current frame or of all frames writes, for bolts, cutting lines, disk-line contacts, disks
// and the whole model. Each holds one data-type index (0 on opening) that follows its combo
// box; the export interprets it.
#pragma once

#include "CParameterDialog.h"

class QComboBox;

// The shared part of the five: title "设置导出数据", label "数据类型：", a combo box at most 200 x 20.
class CExportDataTypeDialog : public CParameterDialog
{
public:
    int m_dataTypeIndex = 0;

protected:
    CExportDataTypeDialog(const QStringList& items, QWidget* parent);

    QComboBox* m_comboBox = nullptr;
};

// Bolts: forces, lengths, elongations.
class CModelDataSetExportBoltDataDlg : public CExportDataTypeDialog
{
    Q_OBJECT

public:
    explicit CModelDataSetExportBoltDataDlg(QWidget* parent = nullptr);

public slots:
    void ComboBoxDataTypeChanged();
};

// Forces across the cutting lines.
class CModelDataSetExportCuttingLineDataDlg : public CExportDataTypeDialog
{
    Q_OBJECT

public:
    explicit CModelDataSetExportCuttingLineDataDlg(QWidget* parent = nullptr);

public slots:
    void ComboBoxDataTypeChanged();
};

// Contact forces between disks and fixed or movable lines.
class CModelDataSetExportDLDataDlg : public CExportDataTypeDialog
{
    Q_OBJECT

public:
    explicit CModelDataSetExportDLDataDlg(QWidget* parent = nullptr);

public slots:
    void ComboBoxDataTypeChanged();
};

// Disks: six file formats, ten values, their means, twelve extremes and four counts. The export of
// the current frame offers ".DiskC2" as its third format; the export of every frame writes the
// ".Sphere" text layout there (a ".DiskC2" file holds one model, not a history) and says so.
class CModelDataSetExportDiskDataDlg : public CExportDataTypeDialog
{
    Q_OBJECT

public:
    enum class EFrames
    {
        Current,
        Whole,
    };

    explicit CModelDataSetExportDiskDataDlg(QWidget* parent = nullptr, EFrames frames = EFrames::Current);

public slots:
    void ComboBoxDataTypeChanged();
};

// Values of the whole model.
class CModelDataSetExportOtherDataDlg : public CExportDataTypeDialog
{
    Q_OBJECT

public:
    explicit CModelDataSetExportOtherDataDlg(QWidget* parent = nullptr);

public slots:
    void ComboBoxDataTypeChanged();
};
