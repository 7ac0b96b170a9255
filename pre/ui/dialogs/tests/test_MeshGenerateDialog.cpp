// The mesh generation dialog: its form, the width row per mesh type and the checks on OK.
#include "CDialogRunner.h"
#include "MGMeshGenerateDialog.h"
#include "TreeDialogTestSupport.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace
{
// Qt needs an application object before the first widget is built, so TestApp() runs ahead of each
// test body. A dialog is a local of its test while the prompt is a fixture member, so the prompt
// outlives the dialogs that point to it.
class MeshGenerateDialog : public ::testing::Test
{
protected:
    void SetUp() override { TestApp(); }
    CScriptedPrompt prompt;
};

// The name prefix carries meaning here: the defaults test treats names starting with LineEditMesh
// as sizes and the other four as signed range fields. A new field has to follow that naming.
const char* const kFields[] = {"LineEditXmin", "LineEditXmax",       "LineEditYmin",
                               "LineEditYmax", "LineEditMeshLength", "LineEditMeshWidth"};
} // namespace

TEST_F(MeshGenerateDialog, OpensWithItsDefaults)
{
    MGMeshGenerateDialog dialog;
    const std::pair<const char*, const char*> fields[] = {
        {"LineEditXmin", "-10"}, {"LineEditXmax", "10"},      {"LineEditYmin", "-10"},
        {"LineEditYmax", "10"},  {"LineEditMeshLength", "1"}, {"LineEditMeshWidth", "1"},
    };
    for (const auto& [name, text] : fields)
    {
        auto* edit = Child<QLineEdit>(dialog, name);
        EXPECT_EQ(edit->text(), text) << name;
        EXPECT_TRUE(edit->styleSheet().isEmpty()) << name;
    }
    const std::pair<const char*, const char*> labels[] = {
        {"label_30", "X:"},
        {"label_29", "-"},
        {"label_32", "Y:"},
        {"label_18", "-"},
        {"label_31", "-"},
        {"LabelGenType", "网格类型:"},
        {"LabelLength", "网格尺寸L："},
        {"LabelWidth", "网格尺寸W："},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(Child<QLabel>(dialog, name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(Child<QGroupBox>(dialog, "groupBoxMeshRange")->title(), "生成范围");
    EXPECT_EQ(Child<QGroupBox>(dialog, "groupBox")->title(), "生成方式");
    EXPECT_EQ(Child<QPushButton>(dialog, "PushButtonOK")->text(), "确定");
    EXPECT_EQ(Child<QPushButton>(dialog, "PushButtonCancel")->text(), "取消");
    auto* type = Child<QComboBox>(dialog, "ComboBoxGenType");
    EXPECT_EQ(Items(type), (QStringList{"四边形", "等腰直角三角形", "等腰直角三角形2", "等边三角形", "正六边形"}));
    EXPECT_EQ(type->currentIndex(), 0);
    EXPECT_FALSE(Child<QLineEdit>(dialog, "LineEditMeshWidth")->isHidden());

    // The signed fields take a sign, the sizes do not.
    for (const char* name : kFields)
    {
        auto* edit = Child<QLineEdit>(dialog, name);
        // validate() takes the text and the cursor position by reference, so both must be
        // variables. Position 2 is the end of "-1".
        QString text = "-1";
        int position = 2;
        const bool isSize = QString::fromLatin1(name).startsWith("LineEditMesh");
        EXPECT_EQ(edit->validator()->validate(text, position), isSize ? QValidator::Invalid : QValidator::Acceptable)
            << name;
        // setText() does not consult the validator, so a lone space gets into the field and must
        // bring up the error style. The valid "2" afterwards must clear it again.
        edit->setText(" ");
        EXPECT_EQ(edit->styleSheet(), QString::fromLatin1(kErrorLineEditStyleSheet)) << name;
        edit->setText("2");
        EXPECT_TRUE(edit->styleSheet().isEmpty()) << name;
    }
}

TEST_F(MeshGenerateDialog, WidthRowIsHiddenForTypesWithoutWidth)
{
    MGMeshGenerateDialog dialog;
    auto* type = Child<QComboBox>(dialog, "ComboBoxGenType");
    // The order makes the row both vanish and return: 4 hides it, 1 shows it, 3 hides it, and 2
    // then 0 keep it shown across a change that needs no switch.
    for (int index : {4, 1, 3, 2, 0, 4, 0})
    {
        type->setCurrentIndex(index);
        // Indexes 3 and 4 are the equilateral triangle and the hexagon. The test asks isHidden()
        // because the dialog is never shown, and isVisible() would be false for each child
        // whatever the type.
        const bool hidden = index > 2;
        EXPECT_EQ(Child<QLineEdit>(dialog, "LineEditMeshWidth")->isHidden(), hidden) << index;
        EXPECT_EQ(Child<QLabel>(dialog, "LabelWidth")->isHidden(), hidden) << index;
    }
}

TEST_F(MeshGenerateDialog, OkReportsTheFirstFailingCheck)
{
    struct Case
    {
        std::vector<std::pair<const char*, const char*>> fields;
        int type;
        const char* refusal;
    };
    // Several rows carry two faults so that the order of the checks shows. With Xmin and Xmax both
    // empty, the Xmin message wins; with X 5 to 5 and Y 3 to 1, the X range is reported. "1e1"
    // against "10" is refused because both are the number 10, and the empty length in that row
    // must go unreported. An empty width is refused for types 0 and 2 but accepted for 3 and 4.
    const Case cases[] = {
        {{}, 0, ""},
        {{{"LineEditXmin", ""}, {"LineEditXmax", ""}}, 0, "生成范围X最小值为空"},
        {{{"LineEditXmax", ""}, {"LineEditYmin", ""}}, 0, "生成范围X最大值为空"},
        {{{"LineEditYmin", ""}, {"LineEditMeshLength", ""}}, 0, "生成范围Y最小值为空"},
        {{{"LineEditYmax", ""}}, 0, "生成范围Y最大值为空"},
        {{{"LineEditXmin", "5"}, {"LineEditXmax", "5"}, {"LineEditYmin", "3"}, {"LineEditYmax", "1"}},
         0,
         "生成范围X最小值大于或等于X最大值"},
        {{{"LineEditXmin", "6"}, {"LineEditXmax", "5"}}, 0, "生成范围X最小值大于或等于X最大值"},
        {{{"LineEditYmin", "1e1"}, {"LineEditYmax", "10"}, {"LineEditMeshLength", ""}},
         0,
         "生成范围Y最小值大于或等于Y最大值"},
        {{{"LineEditMeshLength", ""}, {"LineEditMeshWidth", ""}}, 4, "网格尺寸L为空"},
        {{{"LineEditMeshLength", ""}}, 1, "网格尺寸L为空"},
        {{{"LineEditMeshWidth", ""}}, 0, "网格尺寸W为空"},
        {{{"LineEditMeshWidth", ""}}, 2, "网格尺寸W为空"},
        {{{"LineEditMeshWidth", ""}}, 3, ""},
        {{{"LineEditMeshWidth", ""}}, 4, ""},
        {{{"LineEditXmin", "-0.5"}, {"LineEditXmax", "+.5"}, {"LineEditYmin", "-1e-3"}, {"LineEditYmax", "0"}}, 2, ""},
    };
    for (const Case& c : cases)
    {
        std::string trace = std::to_string(c.type);
        for (const auto& [name, text] : c.fields)
            trace += std::string(" ") + name + "=" + text;
        SCOPED_TRACE(trace);
        // A new dialog per case puts the fields a case does not name back to their defaults.
        MGMeshGenerateDialog dialog;
        dialog.SetPrompt(&prompt);
        Child<QComboBox>(dialog, "ComboBoxGenType")->setCurrentIndex(c.type);
        for (const auto& [name, text] : c.fields)
            SetText(dialog, name, text);
        ExpectOkOutcome(dialog, prompt, "PushButtonOK",
                        *c.refusal == '\0' ? "" : std::string("critical 错误 ") + c.refusal);
    }
}

TEST_F(MeshGenerateDialog, RunnerFillsFieldsByNameUntilOkAccepts)
{
    CScriptedDialogRunner runner;
    // The first round sets Xmin to 20 against the default Xmax of 10, so OK is refused and the
    // dialog stays open. The second sets 0, which is below 10, and picks the hexagon by its text,
    // so the emptied width does not matter and OK accepts.
    runner.QueueRun(
        {{{{"LineEditXmin", "20"}}, "PushButtonOK"},
         {{{"LineEditXmin", "0"}, {"ComboBoxGenType", "正六边形"}, {"LineEditMeshWidth", ""}}, "PushButtonOK"}});
    MGMeshGenerateDialog dialog;
    dialog.SetPrompt(&prompt);
    EXPECT_EQ(runner.Run(dialog), QDialog::Accepted);
    // One box in total shows that the second round passed without a message.
    EXPECT_EQ(Boxes(prompt), std::vector<std::string>{"critical 错误 生成范围X最小值大于或等于X最大值"});
}
