// Ui_CModelDataSetExportCalculationProcessDataDlg: building the form.
#include "Ui_CModelDataSetExportCalculationProcessDataDlg.h"

#include "ProcessFileNames.h"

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

#include <initializer_list>
#include <iterator>
#include <vector>

namespace
{
// Looks a text up in the translation context of the dialog class, since this form class is no
// QObject and has no tr() of its own. Without a matching translation the text comes back
// unchanged.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CModelDataSetExportCalculationProcessDataDlg", text);
}

// Returns the pointer it was given with its own type, so a widget can be created, named and stored
// in a member in one expression. The names are what findChild searches for.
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
    // The default upper limit of a decimal spin box is 99.99, which would cut off larger step
    // numbers. The limit here is 2^53; above it, neighbouring whole numbers can fall on the same
    // double.
    field->setRange(0, 9007199254740992.0);
    return field;
}

// The bold, centred labels of a note row.
QLabel* NoteLabel(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    // The fixed pieces of a note stay unnamed; the two bounds get a name.
    if (name)
        label->setObjectName(QLatin1String(name));
    // Works on a copy of the label's font, so family and size stay as they were and the weight
    // alone changes.
    QFont font = label->font();
    font.setWeight(QFont::Bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// What follows a field in its row: a label made from a text, or a widget made before.
struct After
{
    // Both constructors are implicit on purpose of use: a braced list such as {"×", label, "s"}
    // can mix texts and widgets. Each one sets one pointer and leaves the other null, which
    // AddFieldRows tests.
    After(const char* text) : text(text) {}
    After(QWidget* widget) : widget(widget) {}
    const char* text = nullptr;
    QWidget* widget = nullptr;
};

// A row of a range page: caption, field (with the stretch), then what follows it.
struct FieldRow
{
    const char* caption;
    QWidget* field;
    // The list refers to a temporary array that lasts for the call it is written in, so a FieldRow
    // must not be kept afterwards.
    std::initializer_list<After> after;
};

// The note under a page's fields: "opening", the lower bound, "~", the upper bound, "closing",
// in bold; the bounds are named labels the dialog fills.
struct RangeNote
{
    const char* opening;
    // A reference to the form's own pointer, so that AddRangeNote can store the label it creates
    // there.
    QLabel*& minimum;
    const char* minimumName;
    const char* minimumText;
    QLabel*& maximum;
    const char* maximumName;
    const char* maximumText;
    const char* closing;
};

void AddFieldRows(QVBoxLayout* column, std::initializer_list<FieldRow> rows)
{
    for (const FieldRow& spec : rows)
    {
        // The new labels get the same parent as the field, so the field must already have been
        // created on its page.
        QWidget* parent = spec.field->parentWidget();
        std::vector<QWidget*> after;
        for (const After& item : spec.after)
            after.push_back(item.widget ? item.widget : new QLabel(Tr(item.text), parent));
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Tr(spec.caption), parent));
        // The stretch of 1 gives the spare width to the field; the labels keep their natural
        // width.
        row->addWidget(spec.field, 1);
        for (QWidget* widget : after)
            row->addWidget(widget);
        column->addLayout(row);
    }
}

void AddRangeNote(QVBoxLayout* column, QWidget* page, const RangeNote& note)
{
    // The bounds are created and stored before the row is put together, because the loop below
    // reads them back through the note. Their texts are plain numbers and skip translation;
    // QLatin1String would garble anything beyond Latin-1.
    note.minimum = NoteLabel(page, QLatin1String(note.minimumText), note.minimumName);
    note.maximum = NoteLabel(page, QLatin1String(note.maximumText), note.maximumName);
    auto* row = new QHBoxLayout;
    for (QLabel* label : {NoteLabel(page, Tr(note.opening)), note.minimum, NoteLabel(page, Tr("~")), note.maximum,
                          NoteLabel(page, Tr(note.closing))})
        row->addWidget(label);
    // Keeps the pieces together at the left instead of spreading them over the page.
    row->addStretch(1);
    column->addLayout(row);
}

// The position is the value of the choice: 0 all, 1 the currently selected elements, 2 none. The
// three element combo boxes share this order, so a change here changes all of them.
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

// Each build step stores its group box in a member, which is then added to the main layout, so the
// vertical order on screen is the order of these calls. The main layout has to come first. The
// last step adds its rows itself, because they are layouts and not one widget. No signals are
// connected here; that is left to the dialog.
void Ui_CModelDataSetExportCalculationProcessDataDlg::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("CModelDataSetExportCalculationProcessDataDlg"));
    dialog->resize(849, 955);
    verticalLayout_7 = Named(new QVBoxLayout(dialog), "verticalLayout_7");
    BuildRangeGroup(dialog);
    verticalLayout_7->addWidget(groupBox);
    BuildElementGroup(dialog);
    verticalLayout_7->addWidget(groupBox_2);
    BuildQuantityGroup(dialog);
    verticalLayout_7->addWidget(groupBox_3);
    BuildPathAndButtons(dialog);
}

// Range options: the span type above one page per type.
void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildRangeGroup(QDialog* dialog)
{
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
    // The pages must be added in the order of the combo box entries (0 time, 1 step, 2 frame),
    // since the entry's index selects the page. They add themselves to stackedWidget, which
    // therefore has to exist by now.
    BuildTimePage();
    BuildTimeStepPage();
    BuildFramePage();
    stackedWidget->setCurrentIndex(0);
}

void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildTimePage()
{
    // Created without a parent; stackedWidget takes ownership when the page is added at the end of
    // this method.
    page = Named(new QWidget, "page");
    auto* column = new QVBoxLayout(page);
    doubleSpinBoxStartTime = Named(new QDoubleSpinBox(page), "doubleSpinBoxStartTime");
    doubleSpinBoxEndTime = Named(new QDoubleSpinBox(page), "doubleSpinBoxEndTime");
    spinBoxTimeInterval = Named(new QSpinBox(page), "spinBoxTimeInterval");
    LabelSaveDataTimeInterval = Named(new QLabel(QStringLiteral("0.01"), page), "LabelSaveDataTimeInterval");
    // The interval is a multiplier of the save interval shown beside it: 3 with "0.01" reads as
    // 0.03 s.
    AddFieldRows(column, {{"起始时间：", doubleSpinBoxStartTime, {"s"}},
                          {"结束时间：", doubleSpinBoxEndTime, {"s"}},
                          {"导出间隔：", spinBoxTimeInterval, {"×", LabelSaveDataTimeInterval, "s"}}});
    AddRangeNote(
        column, page,
        {"注:有效时间范围:[", LabelMinTime, "LabelMinTime", "0.05", LabelMaxTime, "LabelMaxTime", "0.8", "]s"});
    stackedWidget->addWidget(page);
}

void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildTimeStepPage()
{
    page_2 = Named(new QWidget, "page_2");
    auto* column = new QVBoxLayout(page_2);
    // A decimal spin box, because a QSpinBox holds an int and ends at 2147483647, while step
    // numbers may be larger.
    spinBoxStartTimeStep = WholeNumberField(page_2, "spinBoxStartTimeStep");
    spinBoxEndTimeStep = WholeNumberField(page_2, "spinBoxEndTimeStep");
    spinBoxEndTimeStep->setMinimumWidth(100);
    spinBoxTimeStepInterval = Named(new QSpinBox(page_2), "spinBoxTimeStepInterval");
    spinBoxTimeStepInterval->setMinimumWidth(100);
    labelSaveTimeStepInterval = Named(new QLabel(QStringLiteral("10"), page_2), "labelSaveTimeStepInterval");
    // An interval of 4 beside a label of "10" reads as every 40 steps.
    AddFieldRows(column, {{"起始时步：", spinBoxStartTimeStep, {}},
                          {"结束时步：", spinBoxEndTimeStep, {}},
                          {"导出间隔：", spinBoxTimeStepInterval, {"×", labelSaveTimeStepInterval}}});
    AddRangeNote(column, page_2,
                 {"注:有效计算步范围:[", LabelMinTimeStep, "LabelMinTimeStep", "0.05", LabelMaxTimeStep,
                  "LabelMaxTimeStep", "0.8", "]"});
    stackedWidget->addWidget(page_2);
}

void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildFramePage()
{
    page_3 = Named(new QWidget, "page_3");
    auto* column = new QVBoxLayout(page_3);
    spinBoxStartFrame = WholeNumberField(page_3, "spinBoxStartFrame");
    spinBoxEndFrame = WholeNumberField(page_3, "spinBoxEndFrame");
    spinBoxFrameInterval = Named(new QSpinBox(page_3), "spinBoxFrameInterval");
    // The frame interval has no factor after it: it counts saved frames directly.
    AddFieldRows(column, {{"起始帧号：", spinBoxStartFrame, {}},
                          {"结束帧号：", spinBoxEndFrame, {}},
                          {"导出间隔：", spinBoxFrameInterval, {}}});
    AddRangeNote(column, page_3,
                 {"注:有效帧范围:[", LabelMinFrame, "LabelMinFrame", "0", LabelMaxFrame, "LabelMaxFrame", "0.8", "]"});
    stackedWidget->addWidget(page_3);
}

// Element options: which disks and lines the subset keeps.
void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildElementGroup(QDialog* dialog)
{
    groupBox_2 = Named(new QGroupBox(Tr("导出单元选项"), dialog), "groupBox_2");
    auto* grid = new QGridLayout(groupBox_2);
    // Each initializer creates a combo box, stores it in the form's member and keeps the same
    // pointer in the table, so one loop can place captions and choices in matching rows.
    const struct
    {
        const char* caption;
        QComboBox* choice;
    } rows[] = {
        {"颗粒输出选择：", comboBoxParticleSelect = ElementChoice(groupBox_2, "comboBoxParticleSelect")},
        {"固定线输出选择：", comboBoxFixedLineSelect = ElementChoice(groupBox_2, "comboBoxFixedLineSelect")},
        {"可动线输出选择：", comboBoxMovableLineSelect = ElementChoice(groupBox_2, "comboBoxMovableLineSelect")},
    };
    int r = 0;
    for (const auto& row : rows)
    {
        grid->addWidget(new QLabel(Tr(row.caption), groupBox_2), r, 0);
        grid->addWidget(row.choice, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
}

// Optional per-frame quantities: row 0 selects all, row r stands for quantity r - 1. Every row is
// checkable by the user, none is user-tristate: only the handler shows row 0 partial.
void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildQuantityGroup(QDialog* dialog)
{
    groupBox_3 = Named(new QGroupBox(Tr("导出数据选项"), dialog), "groupBox_3");
    auto* column = new QVBoxLayout(groupBox_3);
    listWidgetFieldOutput = Named(new QListWidget(groupBox_3), "listWidgetFieldOutput");
    std::vector<const char*> rows{"全选"};
    // The quantity texts follow "全选" in the order of the shared table, so quantity 4 stands in row
    // 5. Reordering that table moves the rows with it.
    rows.insert(rows.end(), std::begin(ProcessFile::Names::kFieldOutputTexts),
                std::end(ProcessFile::Names::kFieldOutputTexts));
    for (const char* text : rows)
    {
        // Giving the list to the constructor appends the item, so the loop order is the row order.
        auto* item = new QListWidgetItem(Tr(text), listWidgetFieldOutput);
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // An item shows a check box once it has a check state; the flag alone would not draw one.
        item->setCheckState(Qt::Checked);
    }
    column->addWidget(listWidgetFieldOutput);
}

// The output path, chosen only through the button, then "导出" and "取消" at the right.
void Ui_CModelDataSetExportCalculationProcessDataDlg::BuildPathAndButtons(QDialog* dialog)
{
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(Tr("导出路径："), dialog));
    // The form leaves the field enabled; disabling it is up to the dialog.
    lineEditFilePath = Named(new QLineEdit(dialog), "lineEditFilePath");
    pathRow->addWidget(lineEditFilePath, 1);
    toolButtonSelectFilePath = Named(new QToolButton(dialog), "toolButtonSelectFilePath");
    toolButtonSelectFilePath->setText(Tr("..."));
    pathRow->addWidget(toolButtonSelectFilePath);
    verticalLayout_7->addLayout(pathRow);
    // Takes up spare height between the path and the buttons, so the buttons stay at the bottom.
    verticalLayout_7->addStretch(1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    pushButtonOK = Named(new QPushButton(Tr("导出"), dialog), "pushButtonOK");
    pushButtonCancel = Named(new QPushButton(Tr("取消"), dialog), "pushButtonCancel");
    buttonRow->addWidget(pushButtonOK);
    buttonRow->addWidget(pushButtonCancel);
    verticalLayout_7->addLayout(buttonRow);
}
