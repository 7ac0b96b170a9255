// Ui_MGColorBarSettingDialog: building the form.
#include "Ui_MGColorBarSettingDialog.h"

#include "ColorComboBox.h"
#include "DrawerWidget.h"
#include "NamedWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace
{
// Looks the text up under the dialog's own translation context, so catalogue entries must be filed
// under "MGColorBarSettingDialog". Text without an entry comes back unchanged.
QString Tr(const char* text) { return QCoreApplication::translate("MGColorBarSettingDialog", text); }

// Appends an empty horizontal row to a box layout and returns it for filling. The layout passed in
// has to be a QBoxLayout: for any other kind the cast gives null and the row comes back without a
// parent.
QHBoxLayout* Row(QLayout* into)
{
    auto* row = new QHBoxLayout;
    // addLayout makes the outer layout the row's owner, so no caller deletes it.
    if (auto* box = qobject_cast<QBoxLayout*>(into))
        box->addLayout(row);
    return row;
}

QToolButton* StyleButton(QWidget* parent, const char* name, const char* text, bool italic)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(QLatin1String(text));
    button->setMaximumWidth(20);
    if (italic)
    {
        // font() gives the button's current font. Only the copy is changed, so it must be handed
        // back through setFont to take effect.
        QFont font = button->font();
        font.setItalic(true);
        button->setFont(font);
    }
    return button;
}

QLabel* Caption(QWidget* parent, const char* text) { return new QLabel(Tr(text), parent); }

// One widget of a row and its stretch factor.
struct Cell
{
    // Both constructors are implicit on purpose of the nested braces in the AddRows calls:
    // {widget, 1} becomes a widget cell with stretch 1, {"~"} a text cell.
    Cell(QWidget* widget, int stretch = 0) : widget(widget), stretch(stretch) {}
    // A label of untranslated text, made when the rows are laid out.
    Cell(const char* text) : text(text) {}
    QWidget* widget = nullptr;
    int stretch = 0;
    // Non-null marks a text cell, whose widget member then stays null.
    const char* text = nullptr;
};

// A section's rows, top to bottom: a row of one cell stands alone in the column, longer rows are
// laid out left to right. Widget cells are made in the order they are listed, text cells after
// all of them, in the section's widget.
void AddRows(QBoxLayout* column, std::initializer_list<std::initializer_list<Cell>> rows)
{
    // The column must already be installed on its widget, because text labels take their parent
    // from column->parentWidget().
    for (const std::initializer_list<Cell>& cells : rows)
    {
        // A lone cell is added by its widget pointer alone: its text and stretch are not looked
        // at, so a one-cell row has to hold a widget cell.
        if (cells.size() == 1)
        {
            column->addWidget(cells.begin()->widget);
            continue;
        }
        QHBoxLayout* row = Row(column);
        for (const Cell& cell : cells)
        {
            QWidget* widget = cell.text ? new QLabel(QLatin1String(cell.text), column->parentWidget()) : cell.widget;
            row->addWidget(widget, cell.stretch);
        }
    }
}

// A grid's rows: the caption in column 0, then its widgets in columns 1, 2, ...
struct GridRow
{
    const char* caption;
    std::initializer_list<QWidget*> widgets;
};

// Row numbers start at 0 on each call, so this suits a grid that is still empty; anything added
// afterwards must start at the row after the last one listed here.
void AddGridRows(QGridLayout* grid, QWidget* parent, std::initializer_list<GridRow> rows)
{
    int r = 0;
    for (const GridRow& row : rows)
    {
        grid->addWidget(Caption(parent, row.caption), r, 0);
        int column = 1;
        // The column counter restarts for each row, so widgets line up under each other across
        // rows: a row of four radio buttons fills columns 1 to 4, a row of two only columns 1 and
        // 2.
        for (QWidget* widget : row.widgets)
            grid->addWidget(widget, r, column++);
        ++r;
    }
}
} // namespace

// Each Build call assigns the drawer pointer that the following addWidget uses, so the pairs must
// keep their order. The content widgets (widgetValueShow, widgetColor, widgetLayout) are only made
// children of the dialog here; no layout of this class takes them in. Meant for one call per
// dialog, since it installs the main layout.
void Ui_MGColorBarSettingDialog::setupUi(QDialog* dialog)
{
    dialog->setObjectName(QStringLiteral("MGColorBarSettingDialog"));
    auto* main = new QVBoxLayout(dialog);
    BuildQuantitySection(dialog);
    main->addWidget(DrawerWidgetValue);
    BuildColourSection(dialog);
    main->addWidget(DrawerWidgetColor);
    BuildLayoutSection(dialog);
    main->addWidget(DrawerWidgetlayout);

    // The stretch takes up spare height, which keeps the sections at the top and the buttons at
    // the bottom edge. The one inside the button row pushes both buttons to the right.
    main->addStretch();
    QHBoxLayout* buttons = Row(main);
    buttons->addStretch();
    // No signal is connected in this class; the buttons do nothing until the dialog connects them.
    pushButtonOk = Named(new QPushButton(Tr("确定"), dialog), "pushButtonOk");
    pushButtonCancel = Named(new QPushButton(Tr("取消"), dialog), "pushButtonCancel");
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);
}

void Ui_MGColorBarSettingDialog::BuildQuantitySection(QDialog* dialog)
{
    DrawerWidgetValue = Named(new DrawerWidget(dialog), "DrawerWidgetValue");
    widgetValueShow = Named(new QWidget(dialog), "widgetValueShow");
    QWidget* show = widgetValueShow;
    auto* valueLayout = new QVBoxLayout(widgetValueShow);
    // The member pointers are assigned inside the braces, while the argument list is evaluated.
    // They are therefore set before AddRows runs, and widgetValueRange is ready for the block
    // further down.
    AddRows(valueLayout,
            {{{Caption(show, "显示物理量：")},
              {comboBoxShowedPhysicalQuantity = Named(new QComboBox(show), "comboBoxShowedPhysicalQuantity"), 1}},
             {{labelTitleContent = Named(new QLabel(Tr("标题内容："), show), "labelTitleContent")},
              {lineEditTitle = Named(new QLineEdit(show), "lineEditTitle")}},
             {{widgetValueRange = Named(new QWidget(show), "widgetValueRange")}}});
    // Insertion order fixes the combo index: "无" is 0, "组号" 1, and so on up to "位移Y" at 7. Code
    // that works with the index depends on this order, whereas a translation changes only the
    // text.
    for (const char* item : {"无", "组号", "速度", "位移", "速度X", "速度Y", "位移X", "位移Y"})
        comboBoxShowedPhysicalQuantity->addItem(Tr(item));

    // The range controls sit in a widget of their own, so hiding or disabling that one widget
    // affects all of them together.
    QWidget* range = widgetValueRange;
    auto* rangeLayout = new QVBoxLayout(range);
    // The surrounding valueLayout already has margins; a second set would indent these rows
    // against the ones above.
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    // The three check boxes have stretch 1 and share the spare width equally, while the caption
    // with stretch 0 keeps its natural size.
    AddRows(
        rangeLayout,
        {{{Caption(range, "关联单元：")},
          {checkBoxShowDisk = Named(new QCheckBox(Tr("颗粒"), range), "checkBoxShowDisk"), 1},
          {checkBoxShowBond = Named(new QCheckBox(Tr("粘结单元"), range), "checkBoxShowBond"), 1},
          {checkBoxShowMovabeLine = Named(new QCheckBox(Tr("可动线"), range), "checkBoxShowMovabeLine"), 1}},
         {{checkBoxAutoNumericalRange = Named(new QCheckBox(Tr("自动数值范围"), range), "checkBoxAutoNumericalRange")}},
         {{Caption(range, "数值范围：")},
          {lineEditValueMin = Named(new QLineEdit(range), "lineEditValueMin")},
          {"~"},
          {lineEditValueMax = Named(new QLineEdit(range), "lineEditValueMax")}}});
    // A second call on the same column continues below the rows already there.
    AddRows(rangeLayout, {{{Caption(range, "保留小数位：")},
                           {SpinBoxSignificantFigure = Named(new QSpinBox(range), "SpinBoxSignificantFigure"), 1}},
                          {{checkBoxUseScientificNotation =
                                Named(new QCheckBox(Tr("使用科学计数法"), range), "checkBoxUseScientificNotation")}}});
}

void Ui_MGColorBarSettingDialog::BuildColourSection(QDialog* dialog)
{
    DrawerWidgetColor = Named(new DrawerWidget(dialog), "DrawerWidgetColor");
    widgetColor = Named(new QWidget(dialog), "widgetColor");
    auto* colorGrid = new QGridLayout(widgetColor);
    // Column 1 takes all spare width, so the captions in column 0 stay as narrow as their text.
    colorGrid->setColumnStretch(1, 1);
    // The scheme combo gets no items here, unlike the mode combo, where index 0 is "渐变" and index
    // 1 is "离散".
    comboBoxColorScheme = Named(new QComboBox(widgetColor), "comboBoxColorScheme");
    comboBoxColorMode = Named(new QComboBox(widgetColor), "comboBoxColorMode");
    comboBoxColorMode->addItem(Tr("渐变"));
    comboBoxColorMode->addItem(Tr("离散"));
    spinBoxSegement = Named(new QSpinBox(widgetColor), "spinBoxSegement");
    checkBoxColorInversion = Named(new QCheckBox(Tr("颜色倒置"), widgetColor), "checkBoxColorInversion");
    AddGridRows(
        colorGrid, widgetColor,
        {{"配色方案:", {comboBoxColorScheme}}, {"显示模式:", {comboBoxColorMode}}, {"分段数:", {spinBoxSegement}}});
    // AddGridRows has filled rows 0 to 2, so row 3 is the first free one; the check box spans both
    // columns. Adding a row to the list above means raising this number.
    colorGrid->addWidget(checkBoxColorInversion, 3, 0, 1, 2);
}

void Ui_MGColorBarSettingDialog::BuildLayoutSection(QDialog* dialog)
{
    DrawerWidgetlayout = Named(new DrawerWidget(dialog), "DrawerWidgetlayout");
    widgetLayout = Named(new QWidget(dialog), "widgetLayout");
    auto* layoutLayout = new QVBoxLayout(widgetLayout);
    widgetTitleAndLablePos = Named(new QWidget(widgetLayout), "widgetTitleAndLablePos");
    auto* posGrid = new QGridLayout(widgetTitleAndLablePos);
    posGrid->setContentsMargins(0, 0, 0, 0);
    // Equal stretch on columns 1 to 4 gives each radio button the same width, even in rows that
    // use only two of them.
    for (int column = 1; column <= 4; ++column)
        posGrid->setColumnStretch(column, 1);
    QWidget* pos = widgetTitleAndLablePos;
    // Stores the new button in the member through the reference and also returns it, so creation
    // and placement fit in one list entry.
    auto radio = [pos](QRadioButton*& button, const char* text, const char* name) {
        return button = Named(new QRadioButton(Tr(text), pos), name);
    };
    // All eight radio buttons have the same parent, and Qt treats sibling radio buttons as one
    // exclusive set unless button groups divide them.
    AddGridRows(posGrid, pos,
                {{"颜色条布局：",
                  {radio(radioButtonVertical, "垂直", "radioButtonVertical"),
                   radio(radioButtonHorizontal, "水平", "radioButtonHorizontal")}},
                 {"标题布局：",
                  {radio(radioButtonTitleTop, "上侧", "radioButtonTitleTop"),
                   radio(radioButtonTitleBottom, "下侧", "radioButtonTitleBottom")}},
                 {"标签布局：",
                  {radio(radioButtonLabelLeft, "左侧", "radioButtonLabelLeft"),
                   radio(radioButtonLabelRight, "右侧", "radioButtonLabelRight"),
                   radio(radioButtonLabelTop, "上侧", "radioButtonLabelTop"),
                   radio(radioButtonLableBottom, "下侧", "radioButtonLableBottom")}}});
    layoutLayout->addWidget(widgetTitleAndLablePos);
    BuildFontRows(layoutLayout);
}

void Ui_MGColorBarSettingDialog::BuildFontRows(QVBoxLayout* layoutLayout)
{
    // Describes one row by the addresses of the form's pointer members, so a single loop can
    // create the widgets and store them in the right members.
    struct FontRow
    {
        const char* label;
        QFontComboBox** font;
        const char* fontName;
        ColorComboBox** colour;
        const char* colourName;
        QSpinBox** size;
        const char* sizeName;
        QToolButton** bold;
        const char* boldName;
        QToolButton** italic;
        const char* italicName;
    };
    // The title and label rows differ only in this table; another font row needs just an entry
    // here and its members in the header.
    const FontRow rows[] = {
        {"标题字体：", &fontComboBoxTitle, "fontComboBoxTitle", &ComboBoxTitleColor, "ComboBoxTitleColor",
         &spinBoxTitleFontSize, "spinBoxTitleFontSize", &toolButtonTitleB, "toolButtonTitleB", &toolButtonTitleI,
         "toolButtonTitleI"},
        {"标签字体：", &fontComboBoxLable, "fontComboBoxLable", &comboBoxLableColor, "comboBoxLableColor",
         &spinBoxLableFontSize, "spinBoxLableFontSize", &toolButtonLableB, "toolButtonLableB", &toolButtonLableI,
         "toolButtonLableI"},
    };
    for (const FontRow& r : rows)
    {
        QHBoxLayout* row = Row(layoutLayout);
        row->addWidget(Caption(widgetLayout, r.label));
        *r.font = Named(new QFontComboBox(widgetLayout), r.fontName);
        *r.colour = Named(new ColorComboBox(widgetLayout), r.colourName);
        (*r.colour)->setMaximumWidth(80);
        *r.size = Named(new QSpinBox(widgetLayout), r.sizeName);
        *r.bold = StyleButton(widgetLayout, r.boldName, "B", false);
        *r.italic = StyleButton(widgetLayout, r.italicName, "I", true);
        // The pointers are read back through the table, so these calls must follow the assignments
        // above. Only the font combo stretches; the other controls keep their own width.
        row->addWidget(*r.font, 1);
        row->addWidget(*r.colour);
        row->addWidget(*r.size);
        row->addWidget(*r.bold);
        row->addWidget(*r.italic);
    }
}
