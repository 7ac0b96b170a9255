// The per-kind display dialogs of the 2D views: construction, the show check boxes and what
// they enable, the colour buttons, and the pre- and post-processor's colour-bar form.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "COpenGLView2DSetBackgroundDlg.h"
#include "COpenGLView2DSetBoltDlg.h"
#include "COpenGLView2DSetBondDlg.h"
#include "COpenGLView2DSetCalculationAreaDlg.h"
#include "COpenGLView2DSetColorBarDlg.h"
#include "COpenGLView2DSetDiskDlg.h"
#include "COpenGLView2DSetFixedLineDlg.h"
#include "COpenGLView2DSetMicroCrackDlg.h"
#include "COpenGLView2DSetMovableLineDlg.h"
#include "CScriptedPrompt.h"
#include "ViewDisplayDialogTypes.h"
#include "WidgetTestApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaType>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{
using Form = COpenGLView2DSetColorBarDlg::Form;

// The tests share one process-wide setting, the form that a colour-bar dialog takes when it is
// made by name. Each test starts with the dialog types registered and ends with the solver's form
// restored.
class ViewDisplayDialogFamily : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        // QMetaType::fromName() finds registered types only; without this call MakeByName() would
        // return no dialog.
        RegisterViewDisplayDialogTypes();
    }
    // Runs after a failed assertion too, so a test that switched the form cannot change what the
    // next one builds.
    void TearDown() override { COpenGLView2DSetColorBarDlg::UseForm(Form::Solver); }
};

// A dialog made by name through the meta-type system, destroyed through it as well.
struct MetaMade
{
    QMetaType type;
    QDialog* dialog = nullptr;
    // destroy() is the counterpart of create(): it runs the destructor and frees the memory. It
    // has to be called on the same type that made the object.
    ~MetaMade()
    {
        if (dialog != nullptr)
            type.destroy(dialog);
    }
};

// An unknown name gives an invalid type and a null dialog, which callers must check before use.
// The result is held by pointer because a copy of MetaMade would destroy the same dialog twice.
std::unique_ptr<MetaMade> MakeByName(const char* className)
{
    auto made = std::make_unique<MetaMade>();
    made->type = QMetaType::fromName(className);
    // create() returns a void pointer, so the cast holds only while QDialog is at the start of the
    // object, as it is with single inheritance.
    if (made->type.isValid())
        made->dialog = static_cast<QDialog*>(made->type.create());
    return made;
}

// The direct child widgets in creation order: labels and buttons by their text, combo boxes
// as "<combo>", line edits as "<edit>".
QStringList ChildTexts(const QDialog& dialog)
{
    QStringList texts;
    // children() also lists the layout, which matches none of the casts and is skipped. Check
    // boxes and push buttons are both QAbstractButton, so one branch serves them.
    for (QObject* child : dialog.children()) {
        if (auto* label = qobject_cast<QLabel*>(child))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child))
            texts << button->text();
        else if (qobject_cast<QComboBox*>(child) != nullptr)
            texts << "<combo>";
        else if (qobject_cast<QLineEdit*>(child) != nullptr)
            texts << "<edit>";
    }
    return texts;
}

// A widget is fixed when its minimum and maximum agree. Otherwise the result is QSize(-1, -1),
// which equals a default QSize(); the table therefore uses QSize() just where a dialog has no such
// widget.
QSize FixedSize(const QWidget* widget)
{
    return widget->minimumSize() == widget->maximumSize() ? widget->minimumSize() : QSize(-1, -1);
}

// The order matters as much as the texts, because the dialog stores the index of the chosen item.
QStringList ComboItems(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}
} // namespace

namespace
{
// One row of the construction table. The check function gets a plain QDialog and casts it down, so
// the class it casts to must match className.
struct ConstructionCase {
    const char* className;
    // Set before the dialog is made; it matters to the colour-bar row, and the other rows just
    // carry the solver's form.
    Form colorBarForm;
    QString title;
    QStringList texts;
    // The size expected of each push button other than OK and Cancel.
    QSize colorButtonSize;
    QSize editSize;
    std::function<void(QDialog*)> checkDefaults;
};
// The rows: each dialog's class, colour-bar form, title, child texts in order, button and edit
// sizes and its default values.
std::vector<ConstructionCase> ConstructionCases()
{
    // Captions are compared exactly: these end in a full-width colon, while those of the
    // colour-bar dialog end in an ASCII colon and a space.
    const QString ok = "确定", cancel = "取消", colour = "颜色：", button = "更改颜色";
    return {
        {"COpenGLView2DSetBackgroundDlg", Form::Solver, "背景显示设置", {"背景颜色：", "更改\n颜色", ok, cancel},
         QSize(50, 50), QSize(),
         [](QDialog* d) {
             EXPECT_EQ(static_cast<COpenGLView2DSetBackgroundDlg*>(d)->BackgroundColor(), QColor(Qt::red));
         }},
        {"COpenGLView2DSetBondDlg", Form::Solver, "粘结单元显示设置",
         {"显示粘结单元", "显示粘结单元轮廓线", colour, button, ok, cancel}, QSize(70, 30), QSize(),
         [](QDialog* d) {
             auto* b = static_cast<COpenGLView2DSetBondDlg*>(d);
             // Cells are shown and outlines are not, so a single click on the first box turns both
             // off; the enablement steps start from this state.
             EXPECT_TRUE(b->ShowBond());
             EXPECT_FALSE(b->ShowBondOutline());
             EXPECT_EQ(b->BondColor(), QColor(Qt::gray));
         }},
        {"COpenGLView2DSetCalculationAreaDlg", Form::Solver, "计算区域显示设置",
         {"显示计算区域外框", "线宽：", "<edit>", colour, button, ok, cancel}, QSize(70, 30), QSize(60, 20),
         [](QDialog* d) {
             auto* c = static_cast<COpenGLView2DSetCalculationAreaDlg*>(d);
             EXPECT_TRUE(c->ShowCalculationAreaOutline());
             EXPECT_FLOAT_EQ(c->CalculationAreaOutlineWidth(), 1.0f);
             EXPECT_EQ(c->CalculationAreaOutlineColor(), QColor(Qt::black));
             // The stored width is 1 while its edit is still empty, so a new dialog's width cannot
             // be read from the control.
             EXPECT_TRUE(c->WidthEdit()->text().isEmpty());
             EXPECT_EQ(c->WidthEdit()->validator(), nullptr);
         }},
        {"COpenGLView2DSetColorBarDlg", Form::PreOrPostProcessor, "颜色条设置",
         {"颜色条模式: ", "显示物理量: ", "数值范围: ", "<combo>", "<combo>", "<edit>", "~", "<edit>", "自动数值范围",
          ok, cancel},
         QSize(), QSize(50, 20),
         [](QDialog* d) {
             auto* c = static_cast<COpenGLView2DSetColorBarDlg*>(d);
             EXPECT_EQ(c->DialogForm(), Form::PreOrPostProcessor);
             EXPECT_EQ(c->ScientificCombo(), nullptr);
             // Twelve values make six pairs of minimum and maximum, one pair for each quantity
             // from 1 to 6; 无 and 组号 have none.
             EXPECT_EQ(c->AutoNumericalRangeValues(), QList<float>(12, 0.0f));
             EXPECT_EQ(c->ColorBarMode(), 0);
             // Mode 0 and quantity 1 are indexes into the two lists below, 无颜色条 and 速度, and both
             // combo boxes start on them.
             EXPECT_EQ(c->ShowedPhysicalQuantity(), 1);
             EXPECT_FLOAT_EQ(c->ValueMin(), 0.0f);
             // 0 and 100 are stored values; as with the line width, the two edits start empty.
             EXPECT_FLOAT_EQ(c->ValueMax(), 100.0f);
             EXPECT_FALSE(c->AutoNumericalRange());
             EXPECT_EQ(ComboItems(c->ModeCombo()),
                       QStringList({"无颜色条", "Jet", "Hot", "Hsv", "Gray", "倒Jet", "独立"}));
             EXPECT_EQ(c->ModeCombo()->currentIndex(), 0);
             EXPECT_EQ(ComboItems(c->QuantityCombo()),
                       QStringList({"无", "速度", "位移", "速度X", "速度Y", "位移X", "位移Y", "组号"}));
             EXPECT_EQ(c->QuantityCombo()->currentIndex(), 1);
             EXPECT_TRUE(c->MinEdit()->text().isEmpty());
             EXPECT_TRUE(c->MaxEdit()->text().isEmpty());
             for (QLabel* label : c->findChildren<QLabel*>())
                 if (label->text() == "~") {
                     EXPECT_EQ(label->maximumWidth(), 10);
                 }
         }},
        {"COpenGLView2DSetDiskDlg", Form::Solver, "圆盘显示设置",
         {"显示选中圆盘", colour, button, "显示未选中圆盘", colour, button, "按组号配色", ok, cancel}, QSize(70, 30),
         QSize(),
         [](QDialog* d) {
             auto* k = static_cast<COpenGLView2DSetDiskDlg*>(d);
             EXPECT_TRUE(k->ShowSelectedDisk());
             EXPECT_EQ(k->SelectedDiskColor(), QColor(Qt::red));
             EXPECT_TRUE(k->ShowUnselectedDisk());
             EXPECT_EQ(k->UnselectedDiskColor(), QColor(Qt::blue));
             // Colouring by group is on from the start, next to two separate colours for selected
             // and unselected disks.
             EXPECT_TRUE(k->DiskColorForGroup());
         }},
        {"COpenGLView2DSetFixedLineDlg", Form::Solver, "固定线显示设置",
         {"显示固定线", "线宽：", "<edit>", colour, button, ok, cancel}, QSize(70, 30), QSize(60, 20),
         [](QDialog* d) {
             auto* f = static_cast<COpenGLView2DSetFixedLineDlg*>(d);
             EXPECT_TRUE(f->ShowFixedLine());
             EXPECT_FLOAT_EQ(f->FixedLineWidth(), 1.0f);
             // The fixed line starts red and the movable line yellow; otherwise the two rows
             // differ in their captions and accessors.
             EXPECT_EQ(f->FixedLineColor(), QColor(Qt::red));
         }},
        {"COpenGLView2DSetMicroCrackDlg", Form::Solver, "微裂纹显示设置",
         {"显示原生微裂纹", "显示次生拉伸微裂纹", "显示次生剪切微裂纹", colour, button, colour, button, colour, button,
          ok, cancel},
         QSize(70, 30), QSize(),
         [](QDialog* d) {
             // Three kinds of crack, each with its own flag and colour; the captions list the
             // three boxes first and then the three colour rows.
             auto* m = static_cast<COpenGLView2DSetMicroCrackDlg*>(d);
             EXPECT_TRUE(m->ShowOriginalMicroCrack());
             EXPECT_TRUE(m->ShowTensileMicroCrack());
             EXPECT_TRUE(m->ShowShearMicroCrack());
             EXPECT_EQ(m->OriginalMicroCrackColor(), QColor(Qt::black));
             EXPECT_EQ(m->TensileMicroCrackColor(), QColor(Qt::yellow));
             EXPECT_EQ(m->ShearMicroCrackColor(), QColor(Qt::cyan));
         }},
        {"COpenGLView2DSetMovableLineDlg", Form::Solver, "可动线显示设置",
         {"显示可动线", "线宽：", "<edit>", colour, button, ok, cancel}, QSize(70, 30), QSize(60, 20),
         [](QDialog* d) {
             auto* m = static_cast<COpenGLView2DSetMovableLineDlg*>(d);
             EXPECT_TRUE(m->ShowMovableLine());
             EXPECT_FLOAT_EQ(m->MovableLineWidth(), 1.0f);
             EXPECT_EQ(m->MovableLineColor(), QColor(Qt::yellow));
         }},
    };
}

// Makes the row's dialog by name and checks its frame, children and defaults.
void CheckConstruction(const ConstructionCase& c)
{
    const QString ok = "确定", cancel = "取消";
    // Has to come before the dialog is made: creation by name passes no argument, so the dialog
    // takes the form that is set at that moment.
    COpenGLView2DSetColorBarDlg::UseForm(c.colorBarForm);
    const std::unique_ptr<MetaMade> made = MakeByName(c.className);
    // Leaves this function only, so a class that cannot be made does not keep the remaining rows
    // from being checked.
    ASSERT_NE(made->dialog, nullptr);
    QDialog* dialog = made->dialog;
    EXPECT_STREQ(dialog->metaObject()->className(), c.className);
    // Without a parent no other object deletes the dialog, so MetaMade is its one owner.
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->windowTitle(), c.title);
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_EQ(ChildTexts(*dialog), c.texts);
    ASSERT_NE(dialog->layout(), nullptr);
    // With this constraint the layout holds the dialog at its size hint, and the user cannot
    // resize it.
    EXPECT_EQ(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);
    for (QPushButton* push : dialog->findChildren<QPushButton*>()) {
        SCOPED_TRACE(push->text().toStdString());
        // Buttons are told apart by caption: whatever is neither OK nor Cancel is taken for a
        // colour button.
        if (push->text() == ok || push->text() == cancel) {
            EXPECT_EQ(FixedSize(push), QSize(50, 25));
        } else {
            EXPECT_EQ(FixedSize(push), c.colorButtonSize);
            // A flat button that fills its background shows the Button colour of its palette as a
            // plain patch, and that is how the chosen colour becomes visible.
            EXPECT_TRUE(push->isFlat());
            EXPECT_TRUE(push->autoFillBackground());
        }
        EXPECT_TRUE(push->isEnabled());
    }
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        EXPECT_EQ(FixedSize(edit), c.editSize);
        EXPECT_TRUE(edit->isEnabled());
    }
    // Right after construction the boxes are unticked even where the flag is true, so the flag and
    // not the box holds the state. The bolt dialog ticks its box at once, so it would not fit this
    // table and has its own test.
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
        EXPECT_TRUE(box->isEnabled());
    }
    c.checkDefaults(dialog);
}
} // namespace

TEST_F(ViewDisplayDialogFamily, ConstructionTable)
{
    for (const ConstructionCase& c : ConstructionCases()) {
        SCOPED_TRACE(c.className);
        CheckConstruction(c);
    }
}

TEST_F(ViewDisplayDialogFamily, EachColorButtonShowsItsColor)
{
    COpenGLView2DSetDiskDlg disk;
    // The palette's Button role is what the user sees, so it is compared here, not the stored
    // colour.
    EXPECT_EQ(disk.SelectedColorButton()->palette().color(QPalette::Button), QColor(Qt::red));
    EXPECT_EQ(disk.UnselectedColorButton()->palette().color(QPalette::Button), QColor(Qt::blue));
    COpenGLView2DSetMicroCrackDlg cracks;
    EXPECT_EQ(cracks.ColorButton(COpenGLView2DSetMicroCrackDlg::Crack::Shear)->palette().color(QPalette::Button),
              QColor(Qt::cyan));
}

TEST_F(ViewDisplayDialogFamily, BoltIsTheFixedLineDialogUnderItsOwnName)
{
    COpenGLView2DSetBoltDlg bolt;
    EXPECT_STREQ(bolt.metaObject()->className(), "COpenGLView2DSetBoltDlg");
    // The bolt dialog derives from the fixed-line dialog, so its flag, width and colour are
    // reached through the fixed-line accessors.
    EXPECT_NE(qobject_cast<COpenGLView2DSetFixedLineDlg*>(&bolt), nullptr);
    EXPECT_EQ(bolt.windowTitle(), QString("锚杆显示设置"));
    EXPECT_EQ(ChildTexts(bolt), QStringList({"显示锚杆", "线宽：", "<edit>", "颜色：", "更改颜色", "确定", "取消"}));
    EXPECT_TRUE(bolt.ShowBox()->isChecked()); // the bolt's box agrees with its flag
    // The derived class must be registered under its own name too, or creation by name would give
    // nothing.
    const std::unique_ptr<MetaMade> made = MakeByName("COpenGLView2DSetBoltDlg");
    ASSERT_NE(made->dialog, nullptr);
    EXPECT_EQ(made->dialog->parent(), nullptr);
    EXPECT_STREQ(made->dialog->metaObject()->className(), "COpenGLView2DSetBoltDlg");
}

TEST_F(ViewDisplayDialogFamily, ColorBarFormFollowsTheProgram)
{
    // A new dialog is made in each round because the form is taken at construction.
    for (Form form : {Form::Solver, Form::PreOrPostProcessor}) {
        COpenGLView2DSetColorBarDlg::UseForm(form);
        const std::unique_ptr<MetaMade> made = MakeByName("COpenGLView2DSetColorBarDlg");
        ASSERT_NE(made->dialog, nullptr);
        auto* dialog = static_cast<COpenGLView2DSetColorBarDlg*>(made->dialog);
        EXPECT_EQ(dialog->DialogForm(), form);
        // Compares both ways: the solver's form must have the scientific-notation combo box, and
        // the other form must lack it.
        EXPECT_EQ(dialog->ScientificCombo() != nullptr, form == Form::Solver);
        EXPECT_EQ(ChildTexts(*dialog).contains("科学计数法："), form == Form::Solver);
    }
}

// Each show slot inverts its flag, ticks its box to the new value and enables exactly the
// widgets that depend on it; captions never change.
namespace
{
// One click and what must hold after it. Steps of a case build on each other, each starting from
// the state the one before left.
struct EnablementStep {
    int box;             // index into the case's boxes
    bool flagAfter;      // the box's flag after the click
    // One character per widget, in the order that dependents returns them; "101" means the first
    // and third are enabled.
    const char* enabled; // '1'/'0' per dependent widget
};
// The functions take a plain QDialog and cast it to the class that make builds, so one checking
// routine serves dialogs with no common interface.
struct EnablementCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<std::vector<QCheckBox*>(QDialog*)> boxes;
    // Reads the flags stored in the dialog, not the ticks of the boxes, so the two can be
    // compared. The order must be that of boxes.
    std::function<std::vector<bool>(QDialog*)> flags; // one per box
    std::function<std::vector<QWidget*>(QDialog*)> dependents;
    std::vector<EnablementStep> steps;
};
// The rows: each dialog with its show boxes, their flags, the widgets they enable and a run of
// clicks with what is enabled after each.
std::vector<EnablementCase> EnablementCases()
{
    using Crack = COpenGLView2DSetMicroCrackDlg::Crack;
    // Builds the part shared by dialogs with one show box, a width edit and a colour button. The
    // tag is an empty object whose sole use is to carry the dialog type. Flags stays empty because
    // its accessor differs from class to class; it must be filled in before the case is run, as
    // calling an empty std::function throws.
    auto lineCase = [](const char* name, auto tag) {
        using D = typename decltype(tag)::type;
        return EnablementCase{name,
                    [] { return std::unique_ptr<QDialog>(new D); },
                    [](QDialog* d) { return std::vector<QCheckBox*>{static_cast<D*>(d)->ShowBox()}; },
                    nullptr,
                    [](QDialog* d) {
                        auto* l = static_cast<D*>(d);
                        return std::vector<QWidget*>{l->WidthEdit(), l->ColorButton()};
                    },
                    {{0, false, "00"}, {0, true, "11"}, {0, false, "00"}}};
    };
    std::vector<EnablementCase> cases;
    {
        // The variable is reused for the next three dialogs; push_back stores a copy, so assigning
        // to it again leaves the earlier rows alone.
        EnablementCase c = lineCase("calculation area", std::type_identity<COpenGLView2DSetCalculationAreaDlg>{});
        c.flags = [](QDialog* d) {
            return std::vector<bool>{static_cast<COpenGLView2DSetCalculationAreaDlg*>(d)->ShowCalculationAreaOutline()};
        };
        cases.push_back(c);
        c = lineCase("fixed line", std::type_identity<COpenGLView2DSetFixedLineDlg>{});
        c.flags = [](QDialog* d) {
            return std::vector<bool>{static_cast<COpenGLView2DSetFixedLineDlg*>(d)->ShowFixedLine()};
        };
        cases.push_back(c);
        c = lineCase("bolt", std::type_identity<COpenGLView2DSetBoltDlg>{});
        c.flags = [](QDialog* d) {
            // The bolt has no flag of its own name and answers through the fixed-line accessor.
            return std::vector<bool>{static_cast<COpenGLView2DSetBoltDlg*>(d)->ShowFixedLine()};
        };
        cases.push_back(c);
        c = lineCase("movable line", std::type_identity<COpenGLView2DSetMovableLineDlg>{});
        c.flags = [](QDialog* d) {
            return std::vector<bool>{static_cast<COpenGLView2DSetMovableLineDlg*>(d)->ShowMovableLine()};
        };
        cases.push_back(c);
    }
    // Starts with the cells on and the outline off. The first click leaves both off and the button
    // disabled, the second turns the outline on and enables it again.
    cases.push_back(EnablementCase{
        "bond", [] { return std::unique_ptr<QDialog>(new COpenGLView2DSetBondDlg); },
        [](QDialog* d) {
            auto* b = static_cast<COpenGLView2DSetBondDlg*>(d);
            return std::vector<QCheckBox*>{b->ShowBondBox(), b->ShowBondOutlineBox()};
        },
        [](QDialog* d) {
            auto* b = static_cast<COpenGLView2DSetBondDlg*>(d);
            return std::vector<bool>{b->ShowBond(), b->ShowBondOutline()};
        },
        [](QDialog* d) { return std::vector<QWidget*>{static_cast<COpenGLView2DSetBondDlg*>(d)->ColorButton()}; },
        // both off disables the colour button; either on enables it
        {{0, false, "0"}, {1, true, "1"}, {1, false, "0"}, {0, true, "1"}, {1, true, "1"}}});
    // The group box is both a clickable box and a dependent widget: it is enabled while at least
    // one kind of disk is shown. A disabled box ignores clicks, so the steps click it just where
    // the step before left it enabled.
    cases.push_back(EnablementCase{
        "disk", [] { return std::unique_ptr<QDialog>(new COpenGLView2DSetDiskDlg); },
        [](QDialog* d) {
            auto* k = static_cast<COpenGLView2DSetDiskDlg*>(d);
            return std::vector<QCheckBox*>{k->ShowSelectedBox(), k->ShowUnselectedBox(), k->ColorForGroupBox()};
        },
        [](QDialog* d) {
            auto* k = static_cast<COpenGLView2DSetDiskDlg*>(d);
            return std::vector<bool>{k->ShowSelectedDisk(), k->ShowUnselectedDisk(), k->DiskColorForGroup()};
        },
        [](QDialog* d) {
            auto* k = static_cast<COpenGLView2DSetDiskDlg*>(d);
            return std::vector<QWidget*>{k->SelectedColorButton(), k->UnselectedColorButton(), k->ColorForGroupBox()};
        },
        // dependents: selected button, unselected button, "按组号配色"
        {{0, false, "011"}, {1, false, "000"}, {0, true, "101"}, {2, false, "101"}, {0, false, "000"},
         {1, true, "011"}, {2, true, "011"}}});
    // The three kinds do not affect each other: all start on, and switching off tensile gives
    // "101". The last step turns it on again alone, "010".
    cases.push_back(EnablementCase{
        "micro-crack", [] { return std::unique_ptr<QDialog>(new COpenGLView2DSetMicroCrackDlg); },
        [](QDialog* d) {
            auto* m = static_cast<COpenGLView2DSetMicroCrackDlg*>(d);
            return std::vector<QCheckBox*>{m->ShowBox(Crack::Original), m->ShowBox(Crack::Tensile),
                                           m->ShowBox(Crack::Shear)};
        },
        [](QDialog* d) {
            auto* m = static_cast<COpenGLView2DSetMicroCrackDlg*>(d);
            return std::vector<bool>{m->ShowOriginalMicroCrack(), m->ShowTensileMicroCrack(),
                                     m->ShowShearMicroCrack()};
        },
        [](QDialog* d) {
            auto* m = static_cast<COpenGLView2DSetMicroCrackDlg*>(d);
            return std::vector<QWidget*>{m->ColorButton(Crack::Original), m->ColorButton(Crack::Tensile),
                                         m->ColorButton(Crack::Shear)};
        },
        {{1, false, "101"}, {0, false, "001"}, {2, false, "000"}, {1, true, "010"}}});
    // Works the other way round from the show boxes: turning the automatic range on disables the
    // two edits. The form is given to the constructor, so the process-wide setting plays no part.
    cases.push_back(EnablementCase{
        "colour bar", [] { return std::unique_ptr<QDialog>(new COpenGLView2DSetColorBarDlg(Form::PreOrPostProcessor)); },
        [](QDialog* d) {
            return std::vector<QCheckBox*>{static_cast<COpenGLView2DSetColorBarDlg*>(d)->AutoRangeBox()};
        },
        [](QDialog* d) { return std::vector<bool>{static_cast<COpenGLView2DSetColorBarDlg*>(d)->AutoNumericalRange()}; },
        [](QDialog* d) {
            auto* c = static_cast<COpenGLView2DSetColorBarDlg*>(d);
            return std::vector<QWidget*>{c->MinEdit(), c->MaxEdit()};
        },
        {{0, true, "00"}, {0, false, "11"}}});
    return cases;
}

// Clicks the row's boxes in turn and checks the flags and what is enabled after each click.
void CheckEnablement(const EnablementCase& c)
{
    const std::unique_ptr<QDialog> dialog = c.make();
    dialog->show();
    // Fetched once for all steps; the widgets belong to the dialog, so the pointers stay valid as
    // long as it lives.
    const std::vector<QCheckBox*> boxes = c.boxes(dialog.get());
    const std::vector<QWidget*> dependents = c.dependents(dialog.get());
    int stepNumber = 0;
    for (const EnablementStep& step : c.steps) {
        SCOPED_TRACE(stepNumber++);
        // Taken before the click, so the check can tell that the clicked flag flipped and that the
        // others did not move.
        const std::vector<bool> before = c.flags(dialog.get());
        boxes[step.box]->click();
        const std::vector<bool> after = c.flags(dialog.get());
        // Stops here if the sizes differ, because the lines below index the flags by box.
        ASSERT_EQ(after.size(), boxes.size());
        EXPECT_EQ(after[step.box], step.flagAfter);
        EXPECT_NE(after[step.box], before[step.box]);
        // A box may start out of step with its flag; after a click the two must agree.
        EXPECT_EQ(boxes[step.box]->isChecked(), step.flagAfter);
        for (size_t i = 0; i < boxes.size(); ++i)
            if (static_cast<int>(i) != step.box) {
                EXPECT_EQ(after[i], before[i]) << "other flag " << i;
            }
        // Keeps the loop below from reading past the end of the string when a step has too few
        // characters.
        ASSERT_EQ(std::strlen(step.enabled), dependents.size());
        for (size_t i = 0; i < dependents.size(); ++i)
            EXPECT_EQ(dependents[i]->isEnabled(), step.enabled[i] == '1') << "dependent " << i;
        // Only the edits and the buttons are greyed out; the captions next to them stay enabled at
        // each step.
        for (QLabel* label : dialog->findChildren<QLabel*>())
            EXPECT_TRUE(label->isEnabled()) << label->text().toStdString();
    }
}
} // namespace

TEST_F(ViewDisplayDialogFamily, EnablementTable)
{
    for (const EnablementCase& c : EnablementCases()) {
        SCOPED_TRACE(c.name);
        CheckEnablement(c);
    }
}

// Pre- and post-processor form: with the automatic range on the edits show the quantity's pair
// of the list, 'g' with 6 digits; "无" and "组号" leave them but are still stored.
TEST_F(ViewDisplayDialogFamily, ColorBarAutomaticRangeTable)
{
    // The pairs lie in the order 速度X, 速度Y, 速度, 位移X, 位移Y, 位移, which is not the order of the combo
    // box. Quantity 1 therefore takes values 4 and 5, quantity 2 takes 10 and 11, and quantity 3
    // takes 0 and 1.
    const QList<float> values = {0.5f, 1.5f, 2.25f, 3.0f, 4.125f, 1234567.0f, 6.0f, 7.5f, -8.0f, 9.0f, 0.0001f, 11.0f};
    struct Case {
        int quantity;
        const char* min;
        const char* max;
    };
    // With six significant digits 1234567 turns into "1.23457e+06", while 0.0001 still prints
    // without an exponent. "kept" marks the quantities that have no pair.
    const Case cases[] = {
        {0, "kept", "kept"}, {1, "4.125", "1.23457e+06"}, {2, "0.0001", "11"}, {3, "0.5", "1.5"},
        {4, "2.25", "3"},    {5, "6", "7.5"},             {6, "-8", "9"},      {7, "kept", "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        COpenGLView2DSetColorBarDlg dialog(Form::PreOrPostProcessor);
        dialog.SetAutoNumericalRangeValues(values);
        dialog.show();
        dialog.QuantityCombo()->setCurrentIndex(c.quantity);
        EXPECT_EQ(dialog.ShowedPhysicalQuantity(), c.quantity);
        // Typed after the quantity is chosen and before the box is clicked, so any other text
        // found later was written by that click.
        dialog.MinEdit()->setText("kept");
        dialog.MaxEdit()->setText("kept");
        dialog.AutoRangeBox()->click(); // on: fills and disables
        EXPECT_TRUE(dialog.AutoNumericalRange());
        EXPECT_EQ(dialog.MinEdit()->text(), QString(c.min));
        EXPECT_EQ(dialog.MaxEdit()->text(), QString(c.max));
        EXPECT_FALSE(dialog.MinEdit()->isEnabled());
        EXPECT_FALSE(dialog.MaxEdit()->isEnabled());
        dialog.AutoRangeBox()->click(); // off: enables, keeps the texts
        EXPECT_FALSE(dialog.AutoNumericalRange());
        EXPECT_TRUE(dialog.MinEdit()->isEnabled());
        EXPECT_EQ(dialog.MinEdit()->text(), QString(c.min));
        EXPECT_EQ(dialog.MaxEdit()->text(), QString(c.max));
    }

    // Changing the quantity while the range is automatic refills, except for "无" and "组号".
    COpenGLView2DSetColorBarDlg dialog(Form::PreOrPostProcessor);
    // Quantity 1 is the default, so the click below fills in the pair 4.125 and 1234567 without a
    // choice in the combo box.
    dialog.SetAutoNumericalRangeValues(values);
    dialog.show();
    dialog.AutoRangeBox()->click();
    EXPECT_EQ(dialog.MinEdit()->text(), QString("4.125"));
    // Quantity 7 is stored, but it has no pair, so the edits go on showing that of quantity 1.
    dialog.QuantityCombo()->setCurrentIndex(7);
    EXPECT_EQ(dialog.ShowedPhysicalQuantity(), 7);
    EXPECT_EQ(dialog.MinEdit()->text(), QString("4.125"));
    dialog.QuantityCombo()->setCurrentIndex(5);
    EXPECT_EQ(dialog.MinEdit()->text(), QString("6"));
    // The same for quantity 0: the edits keep 6 and 7.5 from quantity 5.
    dialog.QuantityCombo()->setCurrentIndex(0);
    EXPECT_EQ(dialog.ShowedPhysicalQuantity(), 0);
    EXPECT_EQ(dialog.MaxEdit()->text(), QString("7.5"));

    // A fresh list is all zeros.
    COpenGLView2DSetColorBarDlg fresh(Form::PreOrPostProcessor);
    // The quantity is chosen while the range is still manual; the zeros appear with the click on
    // the box.
    fresh.QuantityCombo()->setCurrentIndex(5);
    fresh.AutoRangeBox()->click();
    EXPECT_EQ(fresh.MinEdit()->text(), QString("0"));
    EXPECT_EQ(fresh.MaxEdit()->text(), QString("0"));
}

// In this form OK closes the dialog without checking the range and without copying the controls
// into the stored values.
TEST_F(ViewDisplayDialogFamily, ColorBarOkOnlyAccepts)
{
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic);
        CScriptedPrompt prompt;
        COpenGLView2DSetColorBarDlg dialog(Form::PreOrPostProcessor);
        dialog.SetPrompt(&prompt);
        dialog.show();
        if (automatic)
            dialog.AutoRangeBox()->click();
        // Differs from the stored mode 0, so the check below shows that OK does not take over the
        // combo box.
        dialog.ModeCombo()->setCurrentIndex(3);
        // setText() works on a disabled edit too, so the automatic round gets the same equal
        // bounds as the manual one.
        dialog.MinEdit()->setText("1"); // a range the solver's form refuses
        dialog.MaxEdit()->setText("1");
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(prompt.Records().empty());
        EXPECT_EQ(dialog.ColorBarMode(), 0);
        EXPECT_FLOAT_EQ(dialog.ValueMin(), 0.0f);
        EXPECT_FLOAT_EQ(dialog.ValueMax(), 100.0f);
    }
    COpenGLView2DSetColorBarDlg dialog(Form::PreOrPostProcessor);
    dialog.show();
    dialog.CancelButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Every colour button of the family: a cancelled chooser changes nothing, a chosen colour is
// stored and shown; the chooser starts from the stored colour.
TEST_F(ViewDisplayDialogFamily, ColorButtonTable)
{
    using Crack = COpenGLView2DSetMicroCrackDlg::Crack;
    // One row per colour button, so a dialog with several buttons has several rows, each reading
    // the colour that belongs to its button.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QPushButton*(QDialog*)> button;
        std::function<QColor(QDialog*)> colour;
        // SetPrompt() is not part of QDialog, so each row supplies a function that casts to its
        // own class first.
        std::function<void(QDialog*, IPrompt*)> setPrompt;
        QColor initial;
    };
    // Returns a function that builds a dialog of the tag's type. Nothing needs capturing, because
    // the type is fixed at compile time and the tag's value is not used.
    auto make = [](auto tag) {
        using D = typename decltype(tag)::type;
        return [] { return std::unique_ptr<QDialog>(new D); };
    };
    auto prompt = [](auto tag) {
        using D = typename decltype(tag)::type;
        return [](QDialog* d, IPrompt* p) { static_cast<D*>(d)->SetPrompt(p); };
    };
    using Bg = COpenGLView2DSetBackgroundDlg;
    using Bond = COpenGLView2DSetBondDlg;
    using Area = COpenGLView2DSetCalculationAreaDlg;
    using Disk = COpenGLView2DSetDiskDlg;
    using Fixed = COpenGLView2DSetFixedLineDlg;
    using Bolt = COpenGLView2DSetBoltDlg;
    using Cracks = COpenGLView2DSetMicroCrackDlg;
    using Movable = COpenGLView2DSetMovableLineDlg;
    const Case cases[] = {
        {"background", make(std::type_identity<Bg>{}), [](QDialog* d) { return static_cast<Bg*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Bg*>(d)->BackgroundColor(); }, prompt(std::type_identity<Bg>{}), Qt::red},
        {"bond", make(std::type_identity<Bond>{}), [](QDialog* d) { return static_cast<Bond*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Bond*>(d)->BondColor(); }, prompt(std::type_identity<Bond>{}), Qt::gray},
        {"calculation area", make(std::type_identity<Area>{}),
         [](QDialog* d) { return static_cast<Area*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Area*>(d)->CalculationAreaOutlineColor(); },
         prompt(std::type_identity<Area>{}), Qt::black},
        {"selected disk", make(std::type_identity<Disk>{}),
         [](QDialog* d) { return static_cast<Disk*>(d)->SelectedColorButton(); },
         [](QDialog* d) { return static_cast<Disk*>(d)->SelectedDiskColor(); }, prompt(std::type_identity<Disk>{}),
         Qt::red},
        {"unselected disk", make(std::type_identity<Disk>{}),
         [](QDialog* d) { return static_cast<Disk*>(d)->UnselectedColorButton(); },
         [](QDialog* d) { return static_cast<Disk*>(d)->UnselectedDiskColor(); }, prompt(std::type_identity<Disk>{}),
         Qt::blue},
        {"fixed line", make(std::type_identity<Fixed>{}),
         [](QDialog* d) { return static_cast<Fixed*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Fixed*>(d)->FixedLineColor(); }, prompt(std::type_identity<Fixed>{}),
         Qt::red},
        {"bolt", make(std::type_identity<Bolt>{}), [](QDialog* d) { return static_cast<Bolt*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Bolt*>(d)->FixedLineColor(); }, prompt(std::type_identity<Bolt>{}),
         Qt::red},
        {"original crack", make(std::type_identity<Cracks>{}),
         [](QDialog* d) { return static_cast<Cracks*>(d)->ColorButton(Crack::Original); },
         [](QDialog* d) { return static_cast<Cracks*>(d)->OriginalMicroCrackColor(); },
         prompt(std::type_identity<Cracks>{}), Qt::black},
        {"tensile crack", make(std::type_identity<Cracks>{}),
         [](QDialog* d) { return static_cast<Cracks*>(d)->ColorButton(Crack::Tensile); },
         [](QDialog* d) { return static_cast<Cracks*>(d)->TensileMicroCrackColor(); },
         prompt(std::type_identity<Cracks>{}), Qt::yellow},
        {"shear crack", make(std::type_identity<Cracks>{}),
         [](QDialog* d) { return static_cast<Cracks*>(d)->ColorButton(Crack::Shear); },
         [](QDialog* d) { return static_cast<Cracks*>(d)->ShearMicroCrackColor(); },
         prompt(std::type_identity<Cracks>{}), Qt::cyan},
        {"movable line", make(std::type_identity<Movable>{}),
         [](QDialog* d) { return static_cast<Movable*>(d)->ColorButton(); },
         [](QDialog* d) { return static_cast<Movable*>(d)->MovableLineColor(); },
         prompt(std::type_identity<Movable>{}), Qt::yellow},
    };
    // Unlike any starting colour, and with three different channels, so swapped channels would be
    // noticed.
    const QColor chosen(12, 34, 56);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the dialog and so destroyed after it, because the dialog is handed a
        // pointer to it.
        CScriptedPrompt scripted;
        const std::unique_ptr<QDialog> dialog = c.make();
        c.setPrompt(dialog.get(), &scripted);
        dialog->show();
        QPushButton* button = c.button(dialog.get());
        // Stored and shown colour are compared separately at each stage, as one could change
        // without the other.
        EXPECT_EQ(c.colour(dialog.get()), c.initial);
        EXPECT_EQ(button->palette().color(QPalette::Button), c.initial);

        // An empty answer stands for a cancelled chooser. Each click takes one queued answer, so
        // it must be queued before the click.
        scripted.QueueColor(std::nullopt);
        button->click();
        EXPECT_EQ(c.colour(dialog.get()), c.initial);
        EXPECT_EQ(button->palette().color(QPalette::Button), c.initial);

        // Alpha 255 is what QColor(12, 34, 56) has by default; QColor compares alpha too, so
        // another value would make the colours unequal.
        scripted.QueueColor(PromptColor{chosen.red(), chosen.green(), chosen.blue(), 255});
        button->click();
        EXPECT_EQ(c.colour(dialog.get()), chosen);
        EXPECT_EQ(button->palette().color(QPalette::Button), chosen);

        // One record per click, the cancelled one included. The first holds the name of the
        // starting colour, for example "#ff0000" for red.
        ASSERT_EQ(scripted.Records().size(), 2u);
        EXPECT_EQ(scripted.Records()[0].kind, CScriptedPrompt::Kind::Color);
        EXPECT_EQ(scripted.Records()[0].text, c.initial.name().toStdString());
        EXPECT_EQ(scripted.Records()[0].title, "");
        EXPECT_EQ(dialog->result(), QDialog::Rejected); // picking a colour does not close
    }
}
