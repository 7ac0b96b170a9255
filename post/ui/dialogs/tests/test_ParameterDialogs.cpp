// The small parameter dialogs: shared form, choice lists by index, value round trips through
// the real controls, refused malformed numbers, and the threshold explanation.
#include "CModelDataAdvancedFunctionDlg.h"
#include "CScriptedPrompt.h"
#include "DialogTestApp.h"
#include "DiskSelectionDialogs.h"
#include "ExportDataDialogs.h"
#include "ModalDialogDriver.h"
#include "OtherElementDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace
{
using Member = std::variant<double*, int*, bool*>;

// One dialog of the family: how to make it, its title, and either its choice list (with the
// index member) or its value members in field order (line edits, then check boxes).
struct DialogCase
{
    // CaseName puts this text into the test's name, so it must be unique in the list and hold just
    // letters, digits or underscores.
    const char* name;
    // Returns a new dialog per call, so what one test leaves in the members or controls can't
    // reach another.
    std::function<std::unique_ptr<CParameterDialog>()> make;
    QString title;
    // An empty list marks a value dialog; Only() sorts the cases by this field alone.
    QStringList items;                           // choice dialogs
    std::function<int(CParameterDialog&)> index; // choice dialogs
    // Object names for findChild, in the same order as the pointers from members: edits[i] belongs
    // to member i, flags[f] to member edits.size() + f.
    std::vector<const char*> edits;              // value dialogs
    std::vector<const char*> flags;              // value dialogs
    int editWidth = 50;
    int comboWidth = 300;
    // The pointers lead into the dialog passed in, so they must not be used after it is destroyed.
    std::function<std::vector<Member>(CParameterDialog&)> members; // value dialogs, edits then flags
    std::function<void(CParameterDialog&)> show;
    std::function<void(CParameterDialog&)> read;
};

// Leaves edits, flags, members, show and read empty. Calling one of those empty functions would
// throw std::bad_function_call, so a case built here must stay out of the ValueDialogs suite.
template <typename T>
DialogCase Choice(const char* name, const char* title, QStringList items, int T::*index, int comboWidth = 300)
{
    DialogCase c;
    c.comboWidth = comboWidth;
    c.name = name;
    c.make = [] { return std::make_unique<T>(); };
    c.title = QString::fromUtf8(title);
    c.items = std::move(items);
    // The downcast is valid because make in the same case builds exactly a T. The member is read
    // at call time, so a test can call this again after each exec.
    c.index = [index](CParameterDialog& d) { return static_cast<T&>(d).*index; };
    return c;
}

// T has to be written out at the call. With T given, a lambda converts to the std::function
// parameter, while deduction from a lambda would fail. The items stay empty, which marks the case
// as a value dialog.
template <typename T>
DialogCase Values(const char* name, const char* title, std::vector<const char*> edits, std::vector<const char*> flags,
                  std::function<std::vector<Member>(T&)> members, int editWidth = 50)
{
    DialogCase c;
    c.name = name;
    c.make = [] { return std::make_unique<T>(); };
    c.title = QString::fromUtf8(title);
    c.edits = std::move(edits);
    c.flags = std::move(flags);
    c.editWidth = editWidth;
    // Wraps the typed function in one that takes the base class, so cases for different dialog
    // classes fit in one vector. The cast relies on make building the same T.
    c.members = [members](CParameterDialog& d) { return members(static_cast<T&>(d)); };
    c.show = [](CParameterDialog& d) { static_cast<T&>(d).ShowValues(); };
    c.read = [](CParameterDialog& d) { static_cast<T&>(d).ReadValues(); };
    return c;
}

// Decodes the literals as UTF-8, so the source text must reach the compiled program in that
// encoding for the comparisons to hold.
QStringList Items(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << QString::fromUtf8(t);
    return list;
}

// The position is what counts: the dialog hands back an index, so these 42 texts stand for 0 to
// 41. Inserting or moving an entry changes the index of those after it, and the test compares text
// by text in this order.
const QStringList kDiskExportItems =
    Items({"以.Disk文件格式",   "以.Disk2文件格式",  "以.DiskC2文件格式", "以.DiskG文件格式",
           "以.DiskG2文件格式", "以.DiskF2文件格式", "颗粒半径",          "圆心X坐标",
           "圆心Y坐标",         "X向速度",           "Y向速度",           "旋转速度",
           "平动速度",          "X向位移",           "Y向位移",           "位移",
           "颗粒半径均值",      "圆心X坐标均值",     "圆心Y坐标均值",     "X向速度均值",
           "Y向速度均值",       "旋转速度均值",      "平动速度均值",      "X向位移均值",
           "Y向位移均值",       "位移均值",          "颗粒半径最大值",    "模型X坐标最大值",
           "模型Y坐标最大值",   "模型X坐标最小值",   "模型Y坐标最小值",   "X向速度最大值",
           "Y向速度最大值",     "旋转速度最大值",    "平动速度最大值",    "X向位移最大值",
           "Y向位移最大值",     "位移最大值",        "粘结单元总数",      "拉伸微裂纹总数",
           "剪切微裂纹总数",    "微裂纹总数"});

// Building the list creates no dialog. The list is evaluated while tests are registered, but make
// runs inside a test body, after SetUp has called TestApp(); Qt widgets can't be made before the
// application object exists.
std::vector<DialogCase> AllDialogs()
{
    using Bond = CDiskDDAControllerBondNumberSelectDiskDlg;
    using Circle = CDiskDDAControllerCircleSelectDiskDlg;
    using Span = CDiskDDAControllerCoordinateSpanSelectDiskDlg;
    using GroupRange = CDiskDDAControllerGroupRangeSelectDiskDlg;
    using Radius = CDiskDDAControllerRadiusSelectDiskDlg;
    using Distance = CDiskDDAControllerSelectionLineDistanceSelectDiskDlg;
    using Scan = CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg;
    using OtherSpan = CModelDataCoordinateSpanSelectOtherElementDlg;
    using OtherCircle = CModelDataCircleSelectOtherElementDlg;
    using LineGroup = CModelDataGroupSelectLineSegmentDlg;
    using DiskGroup = CModelDataSetDiskGroupDlg;
    return {
        Values<Bond>("BondNumber", "按粘结单元数选择", {"lineEditBondNumber"}, {},
                     [](Bond& d) { return std::vector<Member>{&d.m_bondNumber}; }),
        Values<Circle>(
            "DiskCircle", "按圆形范围选择", {"lineEditCenterX", "lineEditCenterY", "lineEditRadius"},
            {"checkBoxInvert", "checkBoxWithinSelected"},
            [](Circle& d) {
                // Same order as the names above: three edits, then two flags. The round trip
                // presets flags by index parity, so index 3 starts false and index 4 true, and
                // swapping the two flags would fail the test.
                return std::vector<Member>{&d.m_centerX, &d.m_centerY, &d.m_radius, &d.m_invert, &d.m_withinSelected};
            }),
        Values<Span>("DiskSpan", "按坐标范围选择", {"lineEditXFrom", "lineEditXTo", "lineEditYFrom", "lineEditYTo"},
                     {"checkBoxInvert", "checkBoxWithinSelected"},
                     [](Span& d) {
                         // The four edits take the four different rows of kEdits, so exchanging
                         // two of these pointers is noticed. The flags at indexes 4 and 5 start as
                         // true and false.
                         return std::vector<Member>{&d.m_xFrom, &d.m_xTo,    &d.m_yFrom,
                                                    &d.m_yTo,   &d.m_invert, &d.m_withinSelected};
                     }),
        Values<GroupRange>("GroupRange", "按组号范围选择", {"lineEditFirstGroupNumber", "lineEditSecondGroupNumber"},
                           {},
                           [](GroupRange& d) {
                               // The pointer's type picks the variant alternative, and that in
                               // turn picks which preset, shown text and typed text the round trip
                               // uses. Changing a member between int and double therefore needs no
                               // change here.
                               return std::vector<Member>{&d.m_firstGroupNumber, &d.m_secondGroupNumber};
                           }),
        Choice<CDiskDDAControllerOtherSelectDiskDlg>("OtherSelect", "其他选择方式",
                                                     Items({"按圆形范围选择", "按半径范围", "按组号", "按粘结单元数"}),
                                                     &CDiskDDAControllerOtherSelectDiskDlg::m_operationIndex),
        Values<Radius>(
            "Radius", "按半径范围选择", {"lineEditLowerRadius", "lineEditUpperRadius"},
            {"checkBoxInvert", "checkBoxWithinSelected"},
            [](Radius& d) {
                // Two edits come first, so the flags have indexes 2 and 3 and start as true and
                // false.
                return std::vector<Member>{&d.m_lowerRadius, &d.m_upperRadius, &d.m_invert, &d.m_withinSelected};
            }),
        Values<Distance>("Distance", "按距离选择圆盘", {"lineEditDistanceThreshold"}, {},
                         [](Distance& d) { return std::vector<Member>{&d.m_distanceThreshold}; }),
        Choice<CDiskDDAControllerSelectionLineSelectDiskDlg>(
            "SelectionLine", "选择线选择圆盘", Items({"按到选择线距离选择", "按向量扫描选择"}),
            &CDiskDDAControllerSelectionLineSelectDiskDlg::m_operationIndex),
        Values<Scan>("VectorScan", "按向量扫描选择", {"lineEditScanX", "lineEditScanY"}, {},
                     [](Scan& d) {
                         return std::vector<Member>{&d.m_scanX, &d.m_scanY};
                     }),
        Values<OtherSpan>(
            "ElementSpan", "按坐标范围选择", {"lineEditXFrom", "lineEditXTo", "lineEditYFrom", "lineEditYTo"}, {},
            [](OtherSpan& d) {
                // No flags here, and the 80 that follows replaces the default width of 50 which
                // the shared form test expects of the edits.
                return std::vector<Member>{&d.m_xFrom, &d.m_xTo, &d.m_yFrom, &d.m_yTo};
            },
            80),
        Values<OtherCircle>("ElementCircle", "按圆形范围选择", {"lineEditCenterX", "lineEditCenterY", "lineEditRadius"},
                            {},
                            [](OtherCircle& d) {
                                return std::vector<Member>{&d.m_centerX, &d.m_centerY, &d.m_radius};
                            }),
        Values<LineGroup>("ElementGroup", "按组号选择", {"lineEditGroupNumber"}, {},
                          [](LineGroup& d) { return std::vector<Member>{&d.m_groupNumber}; }),
        Values<DiskGroup>("DiskGroup", "设置颗粒组号", {"lineEditGroupNumber"}, {},
                          [](DiskGroup& d) { return std::vector<Member>{&d.m_groupNumber}; }),
        Choice<CModelDataSetSelectLineSegmentDlg>(
            "SelectionMode", "设置选择方式",
            Items({"全选", "清除已选结果", "按坐标范围", "按圆形范围", "按组号", "交换已选和未选"}),
            &CModelDataSetSelectLineSegmentDlg::m_selectingModeIndex, 200),
        Choice<CModelDataAdvancedFunctionDlg>(
            "AdvancedFunction", "高级功能",
            Items({"修改颗粒组号", "显示当前模型信息", "导出选定颗粒全程数据", "当前数据按.VXF2文件导出",
                   "导出X向应变全程数据", "导出Y向应变全程数据", "待新增功能"}),
            &CModelDataAdvancedFunctionDlg::m_operationIndex),
        Choice<CModelDataSetExportBoltDataDlg>(
            "ExportBolt", "设置导出数据",
            Items({"拉力", "总拉力", "长度", "总长度", "伸长量", "总伸长量", "伸长率", "综合伸长率"}),
            &CModelDataSetExportBoltDataDlg::m_dataTypeIndex, 200),
        Choice<CModelDataSetExportCuttingLineDataDlg>("ExportCuttingLine", "设置导出数据",
                                                      Items({"正向力", "切向力", "合力", "合力X分量", "合力Y分量"}),
                                                      &CModelDataSetExportCuttingLineDataDlg::m_dataTypeIndex, 200),
        Choice<CModelDataSetExportDLDataDlg>("ExportDL", "设置导出数据",
                                             Items({"正压力", "正压力X分量", "正压力Y分量", "摩擦力", "摩擦力X分量",
                                                    "摩擦力Y分量", "合力X分量", "合力Y分量"}),
                                             &CModelDataSetExportDLDataDlg::m_dataTypeIndex, 200),
        Choice<CModelDataSetExportDiskDataDlg>("ExportDisk", "设置导出数据", kDiskExportItems,
                                               &CModelDataSetExportDiskDataDlg::m_dataTypeIndex, 200),
        Choice<CModelDataSetExportOtherDataDlg>(
            "ExportOther", "设置导出数据",
            Items({"时间", "时步", "粘结单元数", "微裂纹总数", "拉伸微裂纹数", "剪切微裂纹数", "锚杆数据"}),
            &CModelDataSetExportOtherDataDlg::m_dataTypeIndex, 200),
    };
}

// Splits the full list into the two kinds, so a new entry in AllDialogs() joins the right suite
// without being listed again.
std::vector<DialogCase> Only(bool choices)
{
    std::vector<DialogCase> kept;
    // The loop keeps the temporary vector alive until it ends, so moving cases out of it is fine.
    // With choices true, a case with items gives false != true and is kept; one without items
    // gives true != true and is dropped.
    for (DialogCase& c : AllDialogs())
        if (c.items.isEmpty() != choices)
            kept.push_back(std::move(c));
    return kept;
}

// Tests written for this fixture run for both kinds of dialog, so they may use just the fields
// that both Choice and Values leave usable.
class ParameterDialogs : public ::testing::TestWithParam<DialogCase>
{
protected:
    void SetUp() override { TestApp(); }
};
// A fixture of its own lets this suite be instantiated with a shorter list. Tests belong to the
// fixture they name, so those of the base class are not repeated here.
class ChoiceDialogs : public ParameterDialogs
{
};
class ValueDialogs : public ParameterDialogs
{
};

// GoogleTest finds this overload by the argument's type when it prints a parameter. Without it,
// the parameter would be shown as raw bytes.
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

// Gives names such as Family/ChoiceDialogs.ChoiceListByIndex/OtherSelect, which can be used in a
// test filter, in place of a running number.
std::string CaseName(const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; }

TEST_P(ParameterDialogs, SharedFormOfTheFamily)
{
    const DialogCase& c = GetParam();
    auto dialog = c.make();
    EXPECT_EQ(dialog->windowTitle(), c.title);
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The mask covers three bits at once, so the check fails if one or more of them is set.
    EXPECT_FALSE(flags &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    ASSERT_NE(dialog->layout(), nullptr);
    // With this constraint the layout holds the dialog at its size hint, which is why the minimum
    // and maximum sizes must agree once it is shown.
    EXPECT_EQ(dialog->layout()->sizeConstraint(), QLayout::SetFixedSize);

    struct Button
    {
        QPushButton* button;
        const char* text;
    };
    for (const Button& b : {Button{dialog->OkButton(), "确定"}, Button{dialog->CancelButton(), "取消"}})
    {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.text));
        // Equal minimum and maximum sizes pin the button at 50 by 25, whatever the layout would
        // give it.
        EXPECT_EQ(b.button->minimumSize(), QSize(50, 25));
        EXPECT_EQ(b.button->maximumSize(), QSize(50, 25));
    }
    // The layout gives the widgets their final geometry when the dialog is shown, so the sizes
    // below can't be checked earlier.
    dialog->show();
    QApplication::processEvents();
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "the dialog cannot be resized";
    // Runs zero times for choice dialogs, whose edits list is empty.
    for (const char* name : c.edits)
    {
        auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->size(), QSize(c.editWidth, 20)) << name;
    }
    dialog->hide();
}

TEST_P(ChoiceDialogs, ChoiceListByIndex)
{
    const DialogCase& c = GetParam();
    auto dialog = c.make();
    // Searched by type without a name, so the test expects the choice list to be the dialog's
    // combo box.
    auto* combo = dialog->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->maximumSize(), QSize(c.comboWidth, 20));
    // Stops the test on a differing count, so the loop below compares rows that exist on both
    // sides.
    ASSERT_EQ(combo->count(), c.items.size());
    for (int i = 0; i < c.items.size(); ++i)
    {
        EXPECT_EQ(combo->itemText(i), c.items[i]) << i;
        // With no icon and no item data, the row number is all that carries the choice.
        EXPECT_TRUE(combo->itemIcon(i).isNull());
        EXPECT_FALSE(combo->itemData(i).isValid());
    }
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(c.index(*dialog), 0);

    // Accepting at once gives index 0.
    EXPECT_EQ(ExecAnswered(*dialog, [](QDialog* d) { ClickButton(d, "pushButtonOK"); }), QDialog::Accepted);
    EXPECT_EQ(c.index(*dialog), 0);

    // Each item chosen on the real control lands in the index member.
    const int last = static_cast<int>(c.items.size()) - 1;
    EXPECT_EQ(ExecAnswered(*dialog,
                           [combo, last](QDialog* d) {
                               // Picks the last row, for example 41 of the 42 disk items. The
                               // dialog is the one accepted just before, so this also covers
                               // opening it a second time.
                               combo->setCurrentIndex(last);
                               ClickButton(d, "pushButtonOK");
                           }),
              QDialog::Accepted);
    EXPECT_EQ(c.index(*dialog), last);

    // A change before cancelling still moves the member; the caller ignores it.
    EXPECT_EQ(ExecAnswered(*dialog,
                           [combo](QDialog* d) {
                               // Needs a list of at least two items. In the two-item SelectionLine
                               // list, row 1 is already current from the step before, so there the
                               // check shows that cancelling keeps the index.
                               combo->setCurrentIndex(1);
                               ClickButton(d, "pushButtonCancel");
                           }),
              QDialog::Rejected);
    EXPECT_EQ(c.index(*dialog), 1);
}

// Preset members in field order: doubles, ints and flags, with the texts ShowValues writes,
// the texts then typed, and the members ReadValues gives back.
struct FieldEdit
{
    // Written to the member before ShowValues. It is also the value expected after a cancelled
    // run.
    double presetDouble;
    int presetInt;
    // Six significant digits: 1234567 appears as 1.23457e+06 and 0.00123456789 as 0.00123457.
    const char* shownDouble;
    const char* shownInt;
    // Used for double fields alone. Int fields get a number computed from their index, so the rows
    // hold no typed int text.
    const char* typed;
    double read;
};
// Field i takes row i % 4. No dialog in the list has more than four edits, so the edits of one
// dialog all get different rows. The rows cover an exponent, a negative number, a rounded text and
// a plain one.
const FieldEdit kEdits[] = {
    {1234567.0, 42, "1.23457e+06", "42", "2.5", 2.5},
    {-0.5, -3, "-0.5", "-3", "1e3", 1000},
    {0.00123456789, 7, "0.00123457", "7", "-12", -12},
    {1.0, 0, "1", "0", "8", 8},
};

// Follows the caller's sequence: set the members, ShowValues, exec, and ReadValues if accepted. It
// runs once for OK and once for Cancel, with a new dialog each time so the second pass starts from
// fresh members.
TEST_P(ValueDialogs, ValuesRoundTripThroughTheControls)
{
    const DialogCase& c = GetParam();
    for (bool accept : {true, false})
    {
        SCOPED_TRACE(accept ? "accepted" : "cancelled");
        auto dialog = c.make();
        CScriptedPrompt prompt;
        // Messages go to the scripted prompt and are recorded there, so the test can later demand
        // that valid input raised none.
        dialog->SetPrompt(&prompt);
        std::vector<Member> members = c.members(*dialog);
        // The loops below index members by edit and flag position, so a case whose lists disagree
        // has to stop here.
        ASSERT_EQ(members.size(), c.edits.size() + c.flags.size());
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            // i runs on through the flags, which ignore the row and take the parity of i instead.
            const FieldEdit& e = kEdits[i % std::size(kEdits)];
            // get_if returns a pointer to the stored pointer, hence the double dereference to
            // reach the dialog's member.
            if (auto* d = std::get_if<double*>(&members[i]))
                **d = e.presetDouble;
            else if (auto* n = std::get_if<int*>(&members[i]))
                **n = e.presetInt;
            else
                *std::get<bool*>(members[i]) = (i % 2 == 0);
        }
        c.show(*dialog);
        for (std::size_t i = 0; i < c.edits.size(); ++i)
        {
            const FieldEdit& e = kEdits[i % std::size(kEdits)];
            auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(c.edits[i]));
            ASSERT_NE(edit, nullptr);
            const bool isDouble = std::holds_alternative<double*>(members[i]);
            EXPECT_EQ(edit->text(), QString::fromLatin1(isDouble ? e.shownDouble : e.shownInt)) << c.edits[i];
        }
        for (std::size_t f = 0; f < c.flags.size(); ++f)
        {
            auto* box = dialog->findChild<QCheckBox*>(QLatin1String(c.flags[f]));
            ASSERT_NE(box, nullptr);
            // For DiskCircle, with three edits, flag 0 is member 3 and flag 1 is member 4.
            EXPECT_EQ(box->isChecked(), *std::get<bool*>(members[c.edits.size() + f]));
        }

        const int result = ExecAnswered(*dialog, [&](QDialog* d) {
            for (std::size_t i = 0; i < c.edits.size(); ++i)
            {
                auto* edit = d->findChild<QLineEdit*>(QLatin1String(c.edits[i]));
                const bool isDouble = std::holds_alternative<double*>(members[i]);
                // The typed keys then replace the shown text; without the selection they would be
                // inserted into it.
                edit->selectAll();
                // Int field i receives -5 - i, so field 0 gets -5 and field 1 gets -6. The values
                // differ from each other and from the int presets, so an unread or swapped field
                // shows up.
                QTest::keyClicks(edit, isDouble ? QString::fromLatin1(kEdits[i % std::size(kEdits)].typed)
                                                : QString::number(-5 - static_cast<int>(i)));
            }
            for (const char* flag : c.flags)
            {
                auto* box = d->findChild<QCheckBox*>(QLatin1String(flag));
                box->setFocus();
                // Space toggles the box, so a flag ends opposite to its preset. That is why the
                // accepted case below expects i % 2 != 0.
                QTest::keyClick(box, Qt::Key_Space);
            }
            ClickButton(d, accept ? "pushButtonOK" : "pushButtonCancel");
        });
        ASSERT_EQ(result, accept ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_TRUE(prompt.Messages().empty());
        // Skipped after Cancel, so the checks below show that typing and toggling alone leave the
        // members as they were. Choice dialogs differ: their index moves even when cancelled.
        if (accept)
            c.read(*dialog);
        for (std::size_t i = 0; i < members.size(); ++i)
        {
            const FieldEdit& e = kEdits[i % std::size(kEdits)];
            // Exact comparison works because 2.5, 1000, -12 and 8 are all represented exactly as
            // doubles.
            if (auto* d = std::get_if<double*>(&members[i]))
                EXPECT_EQ(**d, accept ? e.read : e.presetDouble) << i;
            else if (auto* n = std::get_if<int*>(&members[i]))
                EXPECT_EQ(**n, accept ? -5 - static_cast<int>(i) : e.presetInt) << i;
            else
                EXPECT_EQ(*std::get<bool*>(members[i]), accept ? (i % 2 != 0) : (i % 2 == 0)) << i;
        }
    }
}

// All 20 dialogs go through the shared form test; the two lines below divide them into 9 choice
// dialogs and 11 value dialogs.
INSTANTIATE_TEST_SUITE_P(Family, ParameterDialogs, ::testing::ValuesIn(AllDialogs()), CaseName);
INSTANTIATE_TEST_SUITE_P(Family, ChoiceDialogs, ::testing::ValuesIn(Only(true)), CaseName);
INSTANTIATE_TEST_SUITE_P(Family, ValueDialogs, ::testing::ValuesIn(Only(false)), CaseName);

class ParameterDialogNumbers : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
};

// The shown text has fewer digits than the member, so parsing it back would lose precision:
// 0.00123456789 would return as 0.00123457. An edit nobody touched must therefore give back the
// caller's value, not the value of its text.
TEST_F(ParameterDialogNumbers, AnUnchangedPresetComesBackExactly)
{
    CDiskDDAControllerRadiusSelectDiskDlg dialog;
    dialog.m_lowerRadius = 0.00123456789;
    dialog.m_upperRadius = 0.987654321987;
    dialog.ShowValues();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("lineEditLowerRadius")->text(), QStringLiteral("0.00123457"));
    ASSERT_EQ(ExecAnswered(dialog, [](QDialog* d) { ClickButton(d, "pushButtonOK"); }), QDialog::Accepted);
    dialog.ReadValues();
    EXPECT_EQ(dialog.m_lowerRadius, 0.00123456789);
    EXPECT_EQ(dialog.m_upperRadius, 0.987654321987);
}

// Texts that are not numbers in the C locale keep the dialog open with the warning; the
// members stay as the caller set them.
TEST_F(ParameterDialogNumbers, MalformedTextIsRefusedWithAWarning)
{
    struct Case
    {
        const char* text;
        bool integerField;
    };
    // The pair matters: 1.5 is refused in the integer field, though a double field would take it.
    // The comma in 1,5 is no decimal point in the C locale, and inf and nan are refused although
    // they name floating-point values.
    const Case cases[] = {{"", false},    {"abc", false}, {"1,5", false}, {"inf", false},
                          {"nan", false}, {"", true},     {"1.5", true},  {"x1", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CScriptedPrompt prompt;
        CDiskDDAControllerRadiusSelectDiskDlg radius;
        CModelDataSetDiskGroupDlg group;
        // Both dialogs are made on each pass but one is run. The two classes are siblings, so the
        // cast gives the conditional expression a common base type, without which it would not
        // compile.
        CParameterDialog& dialog = c.integerField ? static_cast<CParameterDialog&>(group) : radius;
        dialog.SetPrompt(&prompt);
        radius.m_lowerRadius = 0.25;
        group.m_groupNumber = 3;
        radius.ShowValues();
        group.ShowValues();
        bool stayedOpen = false;
        const char* editName = c.integerField ? "lineEditGroupNumber" : "lineEditLowerRadius";
        const int result = ExecAnswered(dialog, [&](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QLatin1String(editName));
            edit->setText(QString::fromLatin1(c.text));
            ClickButton(d, "pushButtonOK");
            // Must be read before the reject() below, which hides the dialog.
            stayedOpen = d->isVisible();
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.text));
            // OK was refused, so the dialog is still running; this ends exec() and lets the test
            // go on.
            d->reject();
        });
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(stayedOpen);
        // One press of OK gives exactly one warning, and closing by reject() adds no other.
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
        EXPECT_EQ(prompt.Messages()[0].title, "提示");
        EXPECT_EQ(prompt.Messages()[0].text, "输入无效：请输入数值！");
        // Even a caller that reads anyway gets the member it set, never a 0 from bad text.
        radius.ReadValues();
        // Both dialogs are read on each pass. The one that was never run holds an untouched
        // preset, so it too must return the value set above.
        group.ReadValues();
        EXPECT_EQ(radius.m_lowerRadius, 0.25);
        EXPECT_EQ(group.m_groupNumber, 3);
    }
}

TEST_F(ParameterDialogNumbers, ExponentAndSurroundingSpacesRead)
{
    // The threshold starts at 1.0 and none of these results is 1.0, so a match has to come from
    // the typed text. Spaces around the number and an upper-case E are accepted.
    const std::pair<const char*, double> cases[] = {{"1e3", 1000}, {" 2.5 ", 2.5}, {"-1E-2", -0.01}, {"0", 0}};
    for (const auto& [text, expected] : cases)
    {
        CDiskDDAControllerSelectionLineDistanceSelectDiskDlg dialog;
        CScriptedPrompt prompt;
        dialog.SetPrompt(&prompt);
        dialog.ShowValues();
        ASSERT_EQ(
            ExecAnswered(dialog,
                         [text](QDialog* d) {
                             d->findChild<QLineEdit*>("lineEditDistanceThreshold")->setText(QString::fromLatin1(text));
                             ClickButton(d, "pushButtonOK");
                         }),
            QDialog::Accepted)
            << text;
        dialog.ReadValues();
        EXPECT_EQ(dialog.m_distanceThreshold, expected) << text;
        EXPECT_TRUE(prompt.Messages().empty());
    }
}

// Press and release are sent separately, so the count checked between them ties the message to the
// press. The count of one after exec() shows that the release adds no second message.
TEST_F(ParameterDialogNumbers, HelpButtonExplainsTheThresholdOnPress)
{
    CDiskDDAControllerSelectionLineDistanceSelectDiskDlg dialog;
    CScriptedPrompt prompt;
    dialog.SetPrompt(&prompt);
    dialog.m_distanceThreshold = 0.75;
    dialog.ShowValues();
    bool openAfterHelp = false;
    const int result = ExecAnswered(dialog, [&](QDialog* d) {
        auto* help = d->findChild<QToolButton*>("toolButtonHelp");
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text(), QStringLiteral("?"));
        EXPECT_EQ(help->size(), QSize(20, 20));
        QTest::mousePress(help, Qt::LeftButton);
        // Shown as soon as the button goes down.
        EXPECT_EQ(prompt.Messages().size(), 1u);
        QTest::mouseRelease(help, Qt::LeftButton);
        // Recorded before OK is clicked: asking for help must neither close the dialog nor, as the
        // next check shows, change the text in the edit.
        openAfterHelp = d->isVisible();
        EXPECT_EQ(d->findChild<QLineEdit*>("lineEditDistanceThreshold")->text(), QStringLiteral("0.75"));
        ClickButton(d, "pushButtonOK");
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(openAfterHelp);
    ASSERT_EQ(prompt.Messages().size(), 1u);
    EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Information);
    EXPECT_EQ(prompt.Messages()[0].title, "距离阈值");
    EXPECT_EQ(prompt.Messages()[0].text, "当圆盘圆心到选择线的距离小于或等于距离阈值时圆盘被选中。");
    dialog.ReadValues();
    EXPECT_EQ(dialog.m_distanceThreshold, 0.75);
}

// These starting values are what a caller that sets nothing gets, and ShowValues offers them as
// the first texts. The scan vector starts as (0, 1), so it is not of zero length.
TEST_F(ParameterDialogNumbers, InitialMembersAndEscapeCancels)
{
    CDiskDDAControllerCircleSelectDiskDlg circle;
    EXPECT_EQ(circle.m_centerX, 0);
    EXPECT_EQ(circle.m_centerY, 0);
    EXPECT_EQ(circle.m_radius, 1.0);
    EXPECT_FALSE(circle.m_invert);
    EXPECT_FALSE(circle.m_withinSelected);
    CDiskDDAControllerSelectionLineVectorScanSelectDiskDlg scan;
    EXPECT_EQ(scan.m_scanX, 0.0);
    EXPECT_EQ(scan.m_scanY, 1.0);
    CDiskDDAControllerSelectionLineDistanceSelectDiskDlg distance;
    EXPECT_EQ(distance.m_distanceThreshold, 1.0);

    circle.ShowValues();
    // The key goes to the dialog itself, where QDialog treats Escape as reject(), so a caller sees
    // the same result as from Cancel.
    EXPECT_EQ(ExecAnswered(circle, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }), QDialog::Rejected);
}
} // namespace
