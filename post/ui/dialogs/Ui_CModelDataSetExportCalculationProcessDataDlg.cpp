// Ui_CModelDataSetExportCalculationProcessDataDlg: building the form.
#include "Ui_CModelDataSetExportCalculationProcessDataDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
QString Tr(const char* text)
{
    return QCoreApplication::translate("CModelDataSetExportCalculationProcessDataDlg", text);
}

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A whole-number field with the range of 64-bit step and frame numbers that doubles hold exactly.
QDoubleSpinBox* WholeNumberField(QWidget* parent, const char* name)
{
    auto* field = Named(new QDoubleSpinBox(parent), name);
    field->setDecimals(0);
    field->setRange(0, 9007199254740992.0);
    return field;
}

// The bold, centred labels of a note row.
QLabel* NoteLabel(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A row of a page: label, field (with the stretch), then trailing widgets.
void FieldRow(QVBoxLayout* page, const QString& label, QWidget* field, const std::vector<QWidget*>& trailing)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, field->parentWidget()));
    row->addWidget(field, 1);
    for (QWidget* widget : trailing)
        row->addWidget(widget);
    page->addLayout(row);
}

void NoteRow(QVBoxLayout* page, const std::vector<QLabel*>& labels)
{
    auto* row = new QHBoxLayout;
    for (QLabel* label : labels)
        row->addWidget(label);
    row->addStretch(1);
    page->addLayout(row);
}

QComboBox* ElementChoice(QWidget* parent, const char* name)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->insertItem(0, Tr("全部"));
    combo->insertItem(1, Tr("当前被选"));
    combo->insertItem(2, Tr("无"));
    combo->setCurrentIndex(0);
    return combo;
}
} // namespace

void Ui_CModelDataSetExportCalculationProcessDataDlg::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("CModelDataSetExportCalculationProcessDataDlg"));
    dialog->resize(849, 955);
    verticalLayout_7 = Named(new QVBoxLayout(dialog), "verticalLayout_7");

    // Range options.
    groupBox = Named(new QGroupBox(Tr("导出范围选项"), dialog), "groupBox");
    auto* rangeColumn = new QVBoxLayout(groupBox);
    auto* spanRow = new QHBoxLayout;
    spanRow->addWidget(new QLabel(Tr("导出："), groupBox));
    comboBoxExportSpanType = Named(new QComboBox(groupBox), "comboBoxExportSpanType");
    comboBoxExportSpanType->insertItem(0, Tr("按时间范围"));
    comboBoxExportSpanType->insertItem(1, Tr("按时步范围"));
    comboBoxExportSpanType->insertItem(2, Tr("按帧数范围"));
    spanRow->addWidget(comboBoxExportSpanType, 1);
    rangeColumn->addLayout(spanRow);
    stackedWidget = Named(new QStackedWidget(groupBox), "stackedWidget");
    rangeColumn->addWidget(stackedWidget);

    page = Named(new QWidget, "page");
    {
        auto* column = new QVBoxLayout(page);
        doubleSpinBoxStartTime = Named(new QDoubleSpinBox(page), "doubleSpinBoxStartTime");
        doubleSpinBoxEndTime = Named(new QDoubleSpinBox(page), "doubleSpinBoxEndTime");
        spinBoxTimeInterval = Named(new QSpinBox(page), "spinBoxTimeInterval");
        LabelSaveDataTimeInterval = Named(new QLabel(QStringLiteral("0.01"), page), "LabelSaveDataTimeInterval");
        FieldRow(column, Tr("起始时间："), doubleSpinBoxStartTime, {new QLabel(Tr("s"), page)});
        FieldRow(column, Tr("结束时间："), doubleSpinBoxEndTime, {new QLabel(Tr("s"), page)});
        FieldRow(column, Tr("导出间隔："), spinBoxTimeInterval,
                 {new QLabel(Tr("×"), page), LabelSaveDataTimeInterval, new QLabel(Tr("s"), page)});
        LabelMinTime = NoteLabel(page, QStringLiteral("0.05"), "LabelMinTime");
        LabelMaxTime = NoteLabel(page, QStringLiteral("0.8"), "LabelMaxTime");
        NoteRow(column, {NoteLabel(page, Tr("注:有效时间范围:[")), LabelMinTime, NoteLabel(page, Tr("~")), LabelMaxTime,
                         NoteLabel(page, Tr("]s"))});
    }
    stackedWidget->addWidget(page);

    page_2 = Named(new QWidget, "page_2");
    {
        auto* column = new QVBoxLayout(page_2);
        spinBoxStartTimeStep = WholeNumberField(page_2, "spinBoxStartTimeStep");
        spinBoxEndTimeStep = WholeNumberField(page_2, "spinBoxEndTimeStep");
        spinBoxEndTimeStep->setMinimumWidth(100);
        spinBoxTimeStepInterval = Named(new QSpinBox(page_2), "spinBoxTimeStepInterval");
        spinBoxTimeStepInterval->setMinimumWidth(100);
        labelSaveTimeStepInterval = Named(new QLabel(QStringLiteral("10"), page_2), "labelSaveTimeStepInterval");
        FieldRow(column, Tr("起始时步："), spinBoxStartTimeStep, {});
        FieldRow(column, Tr("结束时步："), spinBoxEndTimeStep, {});
        FieldRow(column, Tr("导出间隔："), spinBoxTimeStepInterval,
                 {new QLabel(Tr("×"), page_2), labelSaveTimeStepInterval});
        LabelMinTimeStep = NoteLabel(page_2, QStringLiteral("0.05"), "LabelMinTimeStep");
        LabelMaxTimeStep = NoteLabel(page_2, QStringLiteral("0.8"), "LabelMaxTimeStep");
        NoteRow(column, {NoteLabel(page_2, Tr("注:有效计算步范围:[")), LabelMinTimeStep, NoteLabel(page_2, Tr("~")),
                         LabelMaxTimeStep, NoteLabel(page_2, Tr("]"))});
    }
    stackedWidget->addWidget(page_2);

    page_3 = Named(new QWidget, "page_3");
    {
        auto* column = new QVBoxLayout(page_3);
        spinBoxStartFrame = WholeNumberField(page_3, "spinBoxStartFrame");
        spinBoxEndFrame = WholeNumberField(page_3, "spinBoxEndFrame");
        spinBoxFrameInterval = Named(new QSpinBox(page_3), "spinBoxFrameInterval");
        FieldRow(column, Tr("起始帧号："), spinBoxStartFrame, {});
        FieldRow(column, Tr("结束帧号："), spinBoxEndFrame, {});
        FieldRow(column, Tr("导出间隔："), spinBoxFrameInterval, {});
        LabelMinFrame = NoteLabel(page_3, QStringLiteral("0"), "LabelMinFrame");
        LabelMaxFrame = NoteLabel(page_3, QStringLiteral("0.8"), "LabelMaxFrame");
        NoteRow(column, {NoteLabel(page_3, Tr("注:有效帧范围:[")), LabelMinFrame, NoteLabel(page_3, Tr("~")),
                         LabelMaxFrame, NoteLabel(page_3, Tr("]"))});
    }
    stackedWidget->addWidget(page_3);
    stackedWidget->setCurrentIndex(0);
    verticalLayout_7->addWidget(groupBox);

    // Element options.
    groupBox_2 = Named(new QGroupBox(Tr("导出单元选项"), dialog), "groupBox_2");
    {
        auto* grid = new QGridLayout(groupBox_2);
        comboBoxParticleSelect = ElementChoice(groupBox_2, "comboBoxParticleSelect");
        comboBoxFixedLineSelect = ElementChoice(groupBox_2, "comboBoxFixedLineSelect");
        comboBoxMovableLineSelect = ElementChoice(groupBox_2, "comboBoxMovableLineSelect");
        grid->addWidget(new QLabel(Tr("颗粒输出选择："), groupBox_2), 0, 0);
        grid->addWidget(comboBoxParticleSelect, 0, 1);
        grid->addWidget(new QLabel(Tr("固定线输出选择："), groupBox_2), 1, 0);
        grid->addWidget(comboBoxFixedLineSelect, 1, 1);
        grid->addWidget(new QLabel(Tr("可动线输出选择："), groupBox_2), 2, 0);
        grid->addWidget(comboBoxMovableLineSelect, 2, 1);
        grid->setColumnStretch(1, 1);
    }
    verticalLayout_7->addWidget(groupBox_2);

    // Optional per-frame quantities: row 0 selects all, row r stands for quantity r - 1. Every
    // row is checkable by the user, none is user-tristate: only the handler shows row 0 partial.
    groupBox_3 = Named(new QGroupBox(Tr("导出数据选项"), dialog), "groupBox_3");
    {
        auto* column = new QVBoxLayout(groupBox_3);
        listWidgetFieldOutput = Named(new QListWidget(groupBox_3), "listWidgetFieldOutput");
        static const char* const rows[] = {"全选",
                                           "颗粒位移增量",
                                           "颗粒速度",
                                           "颗粒温度",
                                           "微裂纹",
                                           "粘结位置",
                                           "粘结力",
                                           "可动线速度",
                                           "颗粒-颗粒接触力",
                                           "颗粒-固定线接触力",
                                           "颗粒-可动线接触力",
                                           "颗粒材料自定义数据",
                                           "粘结材料自定义数据",
                                           "线单元材料自定义数据",
                                           "求解设置自定义数据"};
        for (const char* text : rows)
        {
            auto* item = new QListWidgetItem(Tr(text), listWidgetFieldOutput);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(Qt::Checked);
        }
        column->addWidget(listWidgetFieldOutput);
    }
    verticalLayout_7->addWidget(groupBox_3);

    // Output path: chosen only through the button.
    {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Tr("导出路径："), dialog));
        lineEditFilePath = Named(new QLineEdit(dialog), "lineEditFilePath");
        row->addWidget(lineEditFilePath, 1);
        toolButtonSelectFilePath = Named(new QToolButton(dialog), "toolButtonSelectFilePath");
        toolButtonSelectFilePath->setText(Tr("..."));
        row->addWidget(toolButtonSelectFilePath);
        verticalLayout_7->addLayout(row);
    }
    verticalLayout_7->addStretch(1);
    {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        pushButtonOK = Named(new QPushButton(Tr("导出"), dialog), "pushButtonOK");
        pushButtonCancel = Named(new QPushButton(Tr("取消"), dialog), "pushButtonCancel");
        row->addWidget(pushButtonOK);
        row->addWidget(pushButtonCancel);
        verticalLayout_7->addLayout(row);
    }
}
