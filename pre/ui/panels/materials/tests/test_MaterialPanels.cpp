// The material panels in the real window: a material is created through its ribbon action, its
// panel shown in the property dock is edited and saved, and the item's map and the store's
// record (read by field name) are checked, with Undo and Redo.
#include "PreShellTestDriver.h"

#include "CPreModel.h"
#include "CustomParameterBlock.h"
#include "materials/MGMaterialPropertyWidgets.h"
#include "MGMaterialManagerTreeItem.h"
#include "MGMaterialTreeItem.h"
#include "MGProjectWidget.h"
#include "MGPropertyWidgetFactory.h"
#include "materials/MaterialPanelTables.h"
#include "StringCellTableModel.h"
#include "frame/MGDock.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Texts = std::vector<std::pair<const char*, const char*>>; // field object name, text

// A comparable view of a record: its values by field name and its custom parameters.
struct RecordView
{
    // Keyed by the store's field names, which can differ from the map keys: a bond's modulus is
    // "Stiffness" here and "YoungModulus" in the item's map.
    std::map<std::string, double> values;
    std::map<std::string, double> custom;
    bool operator==(const RecordView&) const = default;
};

// Ties one kind of material to the ribbon action that creates it and the function that reads its
// record. The type name only labels the traces of failing cases.
struct KindCase
{
    const char* typeName;
    const char* createAction;
    RecordView (*record)(CPreModel& model, int id);
};

// Copies the numbers out of the store, so a view taken before a Save stays as it was and can be
// compared with a later one. An unknown id gives an empty view, on which values.at() throws.
RecordView DiskRecord(CPreModel& model, int id)
{
    const auto* m = model.GetDiskMaterialStore().GetMaterial(id);
    if (m == nullptr)
        return {};
    return {{{"Density", m->Density},
             {"YoungModulus", m->YoungModulus},
             {"FrictionalCoefficient", m->FrictionalCoefficient},
             {"VelocityReductionIndex", m->VelocityReductionIndex},
             {"AntiRollingCoefficient", m->AntiRollingCoefficient},
             {"Cohesion", m->Cohesion}},
            m->CustomVariables};
}

// Has no density or cohesion, matching the line panel, which offers no rows for them.
RecordView LineRecord(CPreModel& model, int id)
{
    const auto* m = model.GetLineMaterialStore().GetMaterial(id);
    if (m == nullptr)
        return {};
    return {{{"YoungModulus", m->YoungModulus},
             {"FrictionalCoefficient", m->FrictionalCoefficient},
             {"VelocityReductionIndex", m->VelocityReductionIndex},
             {"AntiRollingCoefficient", m->AntiRollingCoefficient}},
            m->CustomVariables};
}

// Stiffness is the one modulus of the record: E_in for a brittle bond, the elastic factor for a
// flexible one.
RecordView BondRecord(CPreModel& model, int id)
{
    const auto* m = model.GetBondMaterialStore().GetMaterial(id);
    if (m == nullptr)
        return {};
    return {{{"BondType", m->BondType},
             {"BondCBB", m->BondCBB},
             {"Stiffness", m->Stiffness},
             {"PoissonRatio", m->PoissonRatio},
             {"TensileStrength", m->TensileStrength},
             {"InternalFrictionAngle", m->InternalFrictionAngle},
             {"Cohesion", m->Cohesion},
             {"VelocityReductionIndex", m->VelocityReductionIndex}},
            m->CustomVariables};
}

// Diameter is in metres here, while the panel's spin box shows millimetres.
RecordView BoltRecord(CPreModel& model, int id)
{
    const auto* m = model.GetBoltMaterialStore().GetMaterial(id);
    if (m == nullptr)
        return {};
    return {{{"BoltType", m->BoltType},
             {"Diameter", m->Diameter},
             {"YoungModulus", m->YoungModulus},
             {"PoissonRatio", m->PoissonRatio},
             {"YieldStrength", m->YieldStrength},
             {"TensileStrength", m->TensileStrength},
             {"UltimateElongation", m->UltimateElongation},
             {"Prestress", m->Prestress},
             {"VelocityReductionIndex", m->VelocityReductionIndex}},
            m->CustomVariables};
}

// Type name and action text cannot be derived from each other: 圆盘材料 is created by 创建颗粒材料, and 锚杆材料
// by 创建杆单元材料.
const KindCase kDisk{"圆盘材料", "创建颗粒材料", DiskRecord};
const KindCase kLine{"线材料", "创建线材料", LineRecord};
const KindCase kBond{"粘结材料", "创建粘结材料", BondRecord};
const KindCase kBolt{"锚杆材料", "创建杆单元材料", BoltRecord};

// Drives one shell per test. Create must come first: it sets the item and the record reader that
// Record() uses, and a second Create makes both point to the newer material. Criticals() works on
// the prompt's recorded messages, so a test clears them right before the click it wants to judge.
class MaterialPanelTest : public ::testing::Test
{
protected:
    MGProjectWidget& Project() { return *shell.Window().GetProjectWidget(); }
    CPreModel& Model() { return *Project().GetModel(); }

    // Creates a material of the kind; its panel is the dock's content.
    MGMaterialPanel* Create(const KindCase& kind)
    {
        EXPECT_TRUE(shell.Trigger(QString::fromUtf8(kind.createAction)));
        // The create action is expected to leave the new material as the current tree item, which
        // is how the test gets hold of it.
        item = dynamic_cast<MGMaterialTreeItem*>(Project().GetCurrentItem());
        // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a pointer.
        EXPECT_NE(item, nullptr);
        record = kind.record;
        // Null when the dock shows no panel or one of another base class, so each caller asserts
        // the result before using it.
        return qobject_cast<MGMaterialPanel*>(Content());
    }
    // Looks the dock up by object name on every call, because creating or selecting another item
    // can change its content.
    QWidget* Content()
    {
        auto* dock = shell.Window().findChild<MGDock*>(QStringLiteral("属性窗口"));
        return dock != nullptr ? dock->Content() : nullptr;
    }
    // Reads the store anew on each call by the current item's material id, so it shows what a
    // Save, Undo or Redo has just left there.
    RecordView Record() { return record(Model(), item->GetMatId()); }
    // Returns void because ASSERT_NE needs it; a failed lookup ends this helper, not the calling
    // test. setText is not held back by a field's validator, which lets the cases enter texts such
    // as "nan" that typing would refuse. The pairs are applied in order, which counts on the bond
    // panel, where one field's change rewrites others.
    static void SetTexts(MGMaterialPanel* panel, const Texts& texts)
    {
        for (const auto& [name, text] : texts)
        {
            QLineEdit* edit = panel->Field(QString::fromLatin1(name));
            ASSERT_NE(edit, nullptr) << name;
            edit->setText(QString::fromUtf8(text));
        }
    }
    // Joins title and text with "|", so one string comparison covers both, and skips messages of
    // other kinds. Comparing the whole list also catches a second, unexpected box.
    std::vector<std::string> Criticals()
    {
        std::vector<std::string> texts;
        for (const auto& r : shell.Prompt().Messages())
            if (r.kind == CScriptedPrompt::Kind::Critical)
                texts.push_back(r.title + "|" + r.text);
        return texts;
    }

    PreShellTestDriver shell;
    MGMaterialTreeItem* item = nullptr;
    // Null until Create has run, so Record() must not be called before it.
    RecordView (*record)(CPreModel&, int) = nullptr;
};

// Reads the texts in the order of the given names, so a mismatch shows up at its position in the
// list. Each name must belong to a row of the panel.
QStringList FieldTexts(MGMaterialPanel* panel, const std::vector<const char*>& names)
{
    QStringList texts;
    for (const char* name : names)
        texts << panel->Field(QString::fromLatin1(name))->text();
    return texts;
}
} // namespace

TEST(MaterialPanelFactory, BuildsEachPanelByTypeNameAndTheBatchModelIsEmpty)
{
    // Comes before the first widget, since Qt needs its application object before any QWidget is
    // constructed.
    PreShellApp();
    const struct
    {
        const char* typeName;
        const char* className;
    } rows[] = {
        {"圆盘材料", "MGMaterialDiskPropertyWidget"}, {"线材料", "MGMaterialLinePropertyWidget"},
        {"粘结材料", "MGMaterialBondPropertyWidget"}, {"锚杆材料", "MGMaterialBoltPropertyWidget"},
        {"LBM材料", "MGMaterialLBMPropertyWidget"},
    };
    for (const auto& row : rows)
    {
        // The test owns each panel here, with no parent widget or dock. The meta-object names the
        // most derived class because each panel class declares Q_OBJECT.
        std::unique_ptr<MGTreeItemPropertyWidget> panel(MakePropertyWidget(QString::fromUtf8(row.typeName)));
        EXPECT_STREQ(panel->metaObject()->className(), row.className) << row.typeName;
    }

    DiskMaterialBatchTableModel model;
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 3);
    QStringList headers;
    // Goes one section past the three fixed columns; the fourth header has to be an invalid
    // variant, which toString turns into the empty last entry.
    for (int c = 0; c < 4; ++c)
        headers << model.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"ID", "Name", "Age", ""}));
    // Row headers count from 1, and section 0 gets its number even though the model has no rows.
    EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::EditRole).isValid());
    // With no rows, index(0, 0) is itself an invalid index, so this checks that data() answers an
    // invalid index with an invalid variant.
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    MGMaterialDiskBatchPropertyWidget batch;
    EXPECT_NE(batch.findChild<QWidget*>(QStringLiteral("pushButtonAddCol")), nullptr);
}

TEST(BondElasticConversions, FittedFormulasAndTheirDomain)
{
    // Formatting with six significant digits gives the form the panel shows, so the same strings
    // appear again in the tests of the bond fields.
    EXPECT_EQ(QString::number(*BondElastic::OutputModulus(1e10, 0.23), 'g', 6), QStringLiteral("1.04059e+10"));
    EXPECT_EQ(QString::number(*BondElastic::OutputPoisson(0.23), 'g', 6), QStringLiteral("0.1953"));
    // With ν = 0 the modulus is multiplied by 0.61651 + 0.4776 = 1.09411.
    EXPECT_EQ(QString::number(*BondElastic::OutputModulus(1, 0), 'g', 6), QStringLiteral("1.09411"));
    EXPECT_EQ(QString::number(*BondElastic::InputPoisson(0.25), 'g', 6), QStringLiteral("0.784836"));
    // A negative base under a fractional power, or an overflow: no result.
    EXPECT_FALSE(BondElastic::OutputPoisson(-0.1).has_value());
    EXPECT_FALSE(BondElastic::OutputModulus(1e10, -0.1).has_value());
    // The factor 1.09411 lifts 1.7e308 to about 1.86e308, above the largest double of about
    // 1.797e308, so the product is infinite and is dropped.
    EXPECT_FALSE(BondElastic::OutputModulus(1.7e308, 0).has_value());
    // Here the estimate of ν_in is already NaN, and the NaN carries through the factor and the
    // division to the final filter.
    EXPECT_FALSE(BondElastic::InputModulusFromOutput(1e10, -0.2).has_value());
    // For ν_out = 0.3 the estimated ν_in is about 1.59, which is positive, so the factor is
    // finite.
    EXPECT_TRUE(BondElastic::InputModulusFromOutput(1e10, 0.3).has_value());
}

// Builds the four kinds one after another in the same shell. Each list of names follows the rows
// of the form from top to bottom, so it pins the defaults of the new item and the object names
// together.
TEST_F(MaterialPanelTest, NewMaterialsShowTheirDefaultsInFormOrder)
{
    MGMaterialPanel* disk = Create(kDisk);
    ASSERT_NE(disk, nullptr);
    EXPECT_EQ(FieldTexts(disk, {"lineEditDensity", "lineEditElasticModulus", "lineEditAdhesion",
                                "lineEditFrictionCoefficient", "lineEditAntiRollingCoefficient",
                                "lineEditContactStabilityIndex"}),
              (QStringList{"2200", "1e+10", "0", "0.2", "0", "0"}));
    EXPECT_FALSE(disk->Custom()->GroupBox()->isChecked());
    EXPECT_EQ(disk->Custom()->Model()->rowCount(), 0);

    MGMaterialPanel* line = Create(kLine);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(FieldTexts(line, {"lineEditElasticModulus", "lineEditFrictionCoefficient",
                                "lineEditAntiRollingCoefficient", "lineEditContactStabilityIndex"}),
              (QStringList{"1e+10", "0.2", "0", "0"}));

    auto* bond = qobject_cast<MGMaterialBondPropertyWidget*>(Create(kBond));
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->BondType()->currentText(), QStringLiteral("脆性材料"));
    EXPECT_EQ(bond->Relationship()->currentText(), QStringLiteral("输入值-->输出值"));
    EXPECT_EQ(bond->CanBeBroken()->currentText(), QStringLiteral("是"));
    // E_out and ν_out have no stored key, so 1.04059e+10 and 0.1953 must come from converting the
    // default 1e+10 and 0.23 when the panel is filled. The elastic factor is filled too, although
    // its row is hidden for a brittle bond.
    EXPECT_EQ(
        FieldTexts(bond, {"lineEditEin", "lineEditVin", "lineEditEout", "lineEditVout", "lineEditTensileStrength",
                          "lineEditInternalFrictionAngle", "lineEditCohesion", "lineEditECI", "lineEditElasticFactor"}),
        (QStringList{"1e+10", "0.23", "1.04059e+10", "0.1953", "1e+06", "35", "1e+06", "0", "1e+10"}));
    // isHidden reports the widget's own hidden state, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(bond->findChild<QWidget*>(QStringLiteral("widgetEFactor"))->isHidden());
    EXPECT_FALSE(bond->findChild<QWidget*>(QStringLiteral("widgetElastic"))->isHidden());
    // With the relationship set from input to output, only the input side can be edited; the
    // output side just shows results.
    EXPECT_TRUE(bond->Field(QStringLiteral("lineEditEin"))->isEnabled());
    EXPECT_FALSE(bond->Field(QStringLiteral("lineEditEout"))->isEnabled());

    auto* bolt = qobject_cast<MGMaterialBoltPropertyWidget*>(Create(kBolt));
    ASSERT_NE(bolt, nullptr);
    EXPECT_DOUBLE_EQ(bolt->Diameter()->value(), 18.0);
    EXPECT_EQ(
        FieldTexts(bolt, {"lineEditElasticModulus", "lineEditV", "lineEditYieldStrength", "lineEditTensileStrength",
                          "lineEditUltimateElongation", "lineEditPrestress", "lineEditVelocityReductionIndex"}),
        (QStringList{"2e+11", "0.23", "8e+08", "9e+08", "0.3", "0", "0"}));
}

// Every checked field emptied: each Save reports the first still-empty field, writes nothing,
// and the field is then filled so that the next Save reports the next one.
TEST_F(MaterialPanelTest, SaveReportsTheFirstFailingFieldInOrderAndWritesNothing)
{
    struct Case
    {
        const KindCase* kind;
        // Selects the bond type and with it the mode: 0 tests the elastic pair, friction angle and
        // cohesion, 1 tests the elastic factor instead.
        int bondType; // -1: not a bond
        std::vector<std::pair<const char*, const char*>> fieldAndMessage;
    };
    // The lists follow the check ranks, not the form, which is why the disk's cohesion comes last.
    // The brittle bond list leaves out E_out and ν_out, ranks 3 and 4: they are not emptied, and
    // Save has to pass them on its way from ν_in to the friction angle.
    const Case cases[] = {
        {&kDisk,
         -1,
         {{"lineEditDensity", "密度输入为空"},
          {"lineEditElasticModulus", "杨氏输入为空"},
          {"lineEditFrictionCoefficient", "摩擦角输入为空"},
          {"lineEditAntiRollingCoefficient", "抗滚系数输入为空"},
          {"lineEditContactStabilityIndex", "消速指数输入为空"},
          {"lineEditAdhesion", "凝聚力输入为空"}}},
        {&kLine,
         -1,
         {{"lineEditElasticModulus", "杨氏输入为空"},
          {"lineEditFrictionCoefficient", "摩擦角输入为空"},
          {"lineEditAntiRollingCoefficient", "抗滚系数输入为空"},
          {"lineEditContactStabilityIndex", "消速指数输入为空"}}},
        {&kBolt,
         -1,
         {{"lineEditElasticModulus", "杨氏输入为空"},
          {"lineEditV", "泊松比输入为空"},
          {"lineEditYieldStrength", "屈服强度输入为空"},
          {"lineEditTensileStrength", "抗拉强度输入为空"},
          {"lineEditUltimateElongation", "极限伸长率输入为空"},
          {"lineEditPrestress", "预应力输入为空"},
          {"lineEditVelocityReductionIndex", "消速指数输入为空"}}},
        {&kBond,
         0,
         {{"lineEditEin", "Ein输入为空"},
          {"lineEditVin", "Vin输入为空"},
          {"lineEditInternalFrictionAngle", "内摩擦角输入为空"},
          {"lineEditCohesion", "凝聚力输入为空"},
          {"lineEditTensileStrength", "抗拉强度输入为空"},
          {"lineEditECI", "能耗指数输入为空"}}},
        {&kBond,
         1,
         {{"lineEditElasticFactor", "弹性系数输入为空"},
          {"lineEditTensileStrength", "抗拉强度输入为空"},
          {"lineEditECI", "能耗指数输入为空"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind->typeName) + " " + std::to_string(c.bondType));
        MGMaterialPanel* panel = Create(*c.kind);
        ASSERT_NE(panel, nullptr);
        if (auto* bond = qobject_cast<MGMaterialBondPropertyWidget*>(panel))
            bond->BondType()->setCurrentIndex(c.bondType);
        // Taken before the fields are emptied. Each refused Save in the loop below is compared
        // with these same two snapshots, so a write by any of them would show.
        const QVariantMap mapBefore = item->GetProperties();
        const RecordView recordBefore = Record();
        // Blanks count as empty; the remaining fields are cleared.
        for (std::size_t i = 0; i < c.fieldAndMessage.size(); ++i)
            panel->Field(QString::fromLatin1(c.fieldAndMessage[i].first))->setText(i == 0 ? "   " : "");
        for (const auto& [field, message] : c.fieldAndMessage)
        {
            shell.Prompt().ClearRecords();
            panel->ToolButtonSave()->click();
            // Several fields are still empty, yet exactly one message is expected: the checks stop
            // at the first failure.
            EXPECT_EQ(Criticals(), (std::vector<std::string>{std::string("错误|") + message}));
            EXPECT_EQ(item->GetProperties(), mapBefore);
            EXPECT_EQ(Record(), recordBefore);
            // The first successful Save of a fresh item adds a step, so a count of 0 shows that no
            // refused Save got that far.
            EXPECT_EQ(item->GetUndoStack().count(), 0);
            // "1" satisfies every check used here, the ones for values above 0 included. On the
            // bolt panel yield and tensile strength both become 1, and equal strengths pass the
            // rule that follows the tensile check.
            panel->Field(QString::fromLatin1(field))->setText("1");
        }
    }
}

// Values that are not finite numbers, not greater than 0 where they must be, strengths out of
// order, and custom-parameter cells: refused before anything is written.
TEST_F(MaterialPanelTest, SaveRefusesUnsoundValues)
{
    struct Case
    {
        const KindCase* kind;
        int bondType;
        Texts texts;
        const char* message; // null: the save goes through
        // Adds a blank custom-parameter row before the Save.
        bool emptyCustomRow = false;
    };
    // Three kinds of refusal are covered. A number of 0 or less turns "输入为空" into "应大于0". A text
    // that is not blank but gives no finite number, such as "1e", "." or the overflowing "1e999",
    // is reported as "输入无效". The bolt rule compares with the default tensile strength of 9e8: a
    // yield of 9.5e8 is refused, while 9e8 is equal and passes.
    const Case cases[] = {
        {&kDisk, -1, {{"lineEditDensity", "0"}}, "密度应大于0"},
        {&kDisk, -1, {{"lineEditElasticModulus", "-1"}}, "杨氏应大于0"},
        {&kDisk, -1, {{"lineEditDensity", "1e"}}, "密度输入无效"},
        {&kDisk, -1, {{"lineEditAdhesion", "1e999"}}, "凝聚力输入无效"},
        {&kDisk, -1, {{"lineEditFrictionCoefficient", "."}}, "摩擦角输入无效"},
        {&kLine, -1, {{"lineEditElasticModulus", "0"}}, "杨氏应大于0"},
        {&kBond, 0, {{"lineEditEin", "0"}}, "Ein应大于0"},
        {&kBond, 0, {{"lineEditVin", "nan"}}, "Vin输入无效"},
        {&kBond, 1, {{"lineEditElasticFactor", "-5"}}, "弹性系数应大于0"},
        // A hidden row is not tested.
        {&kBond, 1, {{"lineEditEin", ""}, {"lineEditCohesion", ""}}, nullptr},
        {&kBolt, -1, {{"lineEditYieldStrength", "9.5e8"}}, "抗拉强度应大于屈服强度"},
        {&kBolt, -1, {{"lineEditYieldStrength", "9e8"}}, nullptr},
        {&kDisk, -1, {}, "自定义参数第1行1列值为空", true},
        {&kBond, 0, {}, "自定义参数第1行1列值为空", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.kind->typeName) + " " + (c.message ? c.message : "passes"));
        MGMaterialPanel* panel = Create(*c.kind);
        ASSERT_NE(panel, nullptr);
        if (auto* bond = qobject_cast<MGMaterialBondPropertyWidget*>(panel))
            bond->BondType()->setCurrentIndex(c.bondType);
        if (c.emptyCustomRow)
        {
            // A row added while in use, then the use switched off: the row still blocks.
            panel->Custom()->GroupBox()->setChecked(true);
            panel->Custom()->AddButton()->click();
            panel->Custom()->GroupBox()->setChecked(false);
            ASSERT_EQ(panel->Custom()->Model()->rowCount(), 1);
        }
        // Holds for every case, so the blank custom row is refused although the section is
        // switched off. The message counts rows and columns from 1.
        ASSERT_FALSE(panel->Custom()->GroupBox()->isChecked());
        SetTexts(panel, c.texts);
        const QVariantMap mapBefore = item->GetProperties();
        const RecordView recordBefore = Record();
        // Drops whatever the setup steps may have recorded, so the list below belongs to this Save
        // alone.
        shell.Prompt().ClearRecords();
        panel->ToolButtonSave()->click();
        // A case without a message must go through: no critical box and one new undo step. The
        // comparisons with the earlier map and record do not apply to it.
        if (c.message == nullptr)
        {
            EXPECT_TRUE(Criticals().empty());
            EXPECT_EQ(item->GetUndoStack().count(), 1);
            continue;
        }
        EXPECT_EQ(Criticals(), (std::vector<std::string>{std::string("错误|") + c.message}));
        EXPECT_EQ(item->GetProperties(), mapBefore);
        EXPECT_EQ(Record(), recordBefore);
        EXPECT_EQ(item->GetUndoStack().count(), 0);
    }
}

// Save writes the texts as typed and the store takes them by field name; Undo and Redo bring
// the map, the record and its custom parameters back exactly, a custom-only change included.
TEST_F(MaterialPanelTest, SaveUndoRedoRoundTripOnEveryPanel)
{
    struct Case
    {
        const KindCase* kind;
        Texts texts;
        // Besides the edited fields, each list names one that was left alone, such as the disk's
        // YoungModulus at 1e10, to show that Save keeps the other values.
        std::map<std::string, double> expected; // record fields after the save
        const char* key;                        // a key whose stored text is checked
        const char* storedText;
    };
    // The cohesion text " 3e5" keeps its leading blank in the map, while the record holds the
    // number 3e5.
    const Case cases[] = {
        {&kDisk,
         {{"lineEditDensity", "2650.5"}, {"lineEditAntiRollingCoefficient", "0.15"}, {"lineEditAdhesion", " 3e5"}},
         {{"Density", 2650.5}, {"AntiRollingCoefficient", 0.15}, {"Cohesion", 3e5}, {"YoungModulus", 1e10}},
         "Cohesion",
         " 3e5"},
        {&kLine,
         {{"lineEditElasticModulus", "2e9"}, {"lineEditContactStabilityIndex", "12"}},
         {{"YoungModulus", 2e9}, {"VelocityReductionIndex", 12}, {"FrictionalCoefficient", 0.2}},
         "YoungModulus",
         "2e9"},
        {&kBond,
         {{"lineEditEin", "2e10"}, {"lineEditTensileStrength", "5e5"}, {"lineEditInternalFrictionAngle", "30"}},
         {{"Stiffness", 2e10}, {"TensileStrength", 5e5}, {"InternalFrictionAngle", 30}, {"PoissonRatio", 0.23}},
         "YoungModulus",
         "2e10"},
        {&kBolt,
         {{"lineEditPrestress", "-1e5"}, {"lineEditUltimateElongation", "0.25"}},
         {{"Prestress", -1e5}, {"UltimateElongation", 0.25}, {"TensileStrength", 9e8}},
         "Prestress",
         "-1e5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind->typeName);
        MGMaterialPanel* panel = Create(*c.kind);
        ASSERT_NE(panel, nullptr);
        // The first save of a fresh item always records a step.
        panel->ToolButtonSave()->click();
        ASSERT_EQ(item->GetUndoStack().count(), 1);
        // This state after the first Save is the floor of the undo walk below; the step that Save
        // recorded is never undone.
        const QVariantMap map0 = item->GetProperties();
        const RecordView record0 = Record();

        // Kept to show later that Undo refills the visible field and not just the map and the
        // record.
        const QString shownBefore = panel->Field(QString::fromLatin1(c.texts.front().first))->text();
        SetTexts(panel, c.texts);
        panel->ToolButtonSave()->click();
        ASSERT_EQ(item->GetUndoStack().count(), 2);
        // Compares with a string variant, so a value stored as a number or trimmed would fail.
        EXPECT_EQ(item->GetProperties().value(QString::fromLatin1(c.key)), QVariant(QString::fromUtf8(c.storedText)));
        const QVariantMap map1 = item->GetProperties();
        const RecordView record1 = Record();
        for (const auto& [field, value] : c.expected)
            EXPECT_DOUBLE_EQ(record1.values.at(field), value) << field;
        // One log line for each of the two saves so far, found by the item's own name.
        EXPECT_EQ(shell.LogLines().filter(QStringLiteral("已保存当前节点数据: \"") + item->text(0) + "\"").size(), 2);

        // Saving again without a change records nothing.
        panel->ToolButtonSave()->click();
        // The count stays at 2, so a Save whose texts equal the stored ones adds no empty step.
        EXPECT_EQ(item->GetUndoStack().count(), 2);

        // A change of the custom parameters alone.
        CustomParameterBlock* custom = panel->Custom();
        // Switches the section on before the row is added, so that the parameters count as in use
        // when Save writes them.
        custom->GroupBox()->setChecked(true);
        custom->AddButton()->click();
        auto* model = custom->Model();
        model->setData(model->index(0, 0), QStringLiteral("k"));
        model->setData(model->index(0, 1), QStringLiteral("2.5"));
        // Cells() lists the table as one flat sequence, a name followed by its value.
        ASSERT_EQ(model->Cells(), (QStringList{"k", "2.5"}));
        panel->ToolButtonSave()->click();
        ASSERT_EQ(item->GetUndoStack().count(), 3);
        const QVariantMap map2 = item->GetProperties();
        const RecordView record2 = Record();
        // The record takes the value as a number, while the map keeps the name and value as texts.
        EXPECT_EQ(record2.custom, (std::map<std::string, double>{{"k", 2.5}}));
        EXPECT_EQ(map2.value(QStringLiteral("CustomVariable")).toStringList(), (QStringList{"k", "2.5"}));

        // Undo the whole way back and redo it; the panel in the dock does it.
        for (const auto& [map, rec] : {std::pair{map1, record1}, std::pair{map0, record0}})
        {
            // Two clicks lead from the third saved state to the first: map2 to map1 removes the
            // custom parameter, map1 to map0 removes the field edits.
            panel->ToolButtonUndo()->click();
            EXPECT_EQ(item->GetProperties(), map);
            EXPECT_EQ(Record(), rec);
        }
        // At this point the panel again shows the text from before the edits, so Undo must also
        // have refilled the line edits.
        EXPECT_EQ(panel->Field(QString::fromLatin1(c.texts.front().first))->text(), shownBefore);
        for (const auto& [map, rec] : {std::pair{map1, record1}, std::pair{map2, record2}})
        {
            panel->ToolButtonRedo()->click();
            EXPECT_EQ(item->GetProperties(), map);
            EXPECT_EQ(Record(), rec);
        }
        // The switch of the custom section and its cells are part of the saved state and return
        // with Redo.
        EXPECT_TRUE(custom->GroupBox()->isChecked());
        EXPECT_EQ(model->Cells(), (QStringList{"k", "2.5"}));
        EXPECT_EQ(panel->Field(QString::fromLatin1(c.texts.front().first))->text(),
                  QString::fromUtf8(c.texts.front().second));
    }
}

TEST_F(MaterialPanelTest, BondConversionsAndTypes)
{
    auto* bond = qobject_cast<MGMaterialBondPropertyWidget*>(Create(kBond));
    ASSERT_NE(bond, nullptr);
    QLineEdit* ein = bond->Field(QStringLiteral("lineEditEin"));
    QLineEdit* vin = bond->Field(QStringLiteral("lineEditVin"));
    QLineEdit* eout = bond->Field(QStringLiteral("lineEditEout"));
    QLineEdit* vout = bond->Field(QStringLiteral("lineEditVout"));

    // ν_in is set first, so the later edit of E_in already uses k(0) = 1.09411 and the expected
    // E_out is 1 × 1.09411.
    vin->setText("0");
    ein->setText("1");
    EXPECT_EQ(eout->text(), QStringLiteral("1.09411"));

    // A cleared E_in runs no conversion.
    ein->setText("");
    EXPECT_EQ(eout->text(), QStringLiteral("1.09411"));
    EXPECT_FALSE(ein->styleSheet().isEmpty()); // framed red

    // Output to input: ν_out gives ν_in and a new E_in; E_out changes E_in only.
    ein->setText("1e10");
    vin->setText("0.23");
    // Index 1 is the direction from output to input, which swaps the side that can be edited.
    bond->Relationship()->setCurrentIndex(1);
    EXPECT_TRUE(eout->isEnabled());
    EXPECT_FALSE(ein->isEnabled());
    const QString einBefore = ein->text();
    // InputPoisson(0.25) is 0.784836. E_in has to follow because it depends on the Poisson ratio
    // as well.
    vout->setText("0.25");
    EXPECT_EQ(vin->text(), QStringLiteral("0.784836"));
    EXPECT_NE(ein->text(), einBefore);
    // E_out keeps its text although E_in was rewritten: results are written without running the
    // target's handler. Otherwise the two sides would go on converting each other.
    EXPECT_EQ(eout->text(), QStringLiteral("1.04059e+10"));
    const QString vinBefore = vin->text();
    const QString einBefore2 = ein->text();
    // Only E_in may move now, because neither Poisson ratio depends on the modulus.
    eout->setText("2e10");
    EXPECT_EQ(vin->text(), vinBefore);
    EXPECT_EQ(vout->text(), QStringLiteral("0.25"));
    EXPECT_NE(ein->text(), einBefore2);

    // A negative ν_in: no "nan" anywhere, and the Save is refused.
    bond->Relationship()->setCurrentIndex(0);
    ein->setText("1e10");
    // Both conversions from a negative ν_in give no result, so E_out and ν_out are left empty
    // instead of showing "nan".
    vin->setText("-0.1");
    for (QLineEdit* edit : {ein, vin, eout, vout})
    {
        EXPECT_FALSE(edit->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive))
            << edit->objectName().toStdString();
        EXPECT_FALSE(edit->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive))
            << edit->objectName().toStdString();
    }
    const RecordView before = Record();
    shell.Prompt().ClearRecords();
    bond->ToolButtonSave()->click();
    // E_in and ν_in hold finite numbers and pass ranks 1 and 2, so E_out at rank 3 is reported
    // before the equally empty ν_out at rank 4.
    EXPECT_EQ(Criticals(), (std::vector<std::string>{"错误|Eout为空"}));
    EXPECT_EQ(item->GetUndoStack().count(), 0);
    EXPECT_EQ(Record(), before);

    // Flexible: the stored modulus is the elastic factor; "PoissonRatio" keeps ν_in's text.
    vin->setText("0.3");
    bond->BondType()->setCurrentIndex(1);
    EXPECT_FALSE(bond->findChild<QWidget*>(QStringLiteral("widgetEFactor"))->isHidden());
    // Friction angle and cohesion disappear for a flexible bond, in line with their rows being
    // tested only in mode 0.
    EXPECT_TRUE(bond->findChild<QWidget*>(QStringLiteral("widgetStrengthFactor"))->isHidden());
    bond->Field(QStringLiteral("lineEditElasticFactor"))->setText("5e+09");
    shell.Prompt().ClearRecords();
    bond->ToolButtonSave()->click();
    EXPECT_TRUE(Criticals().empty());
    // The count is 1 because the refused Save above added nothing.
    ASSERT_EQ(item->GetUndoStack().count(), 1);
    EXPECT_EQ(item->GetProperties().value(QStringLiteral("ElasticFactor")), QVariant(QStringLiteral("5e+09")));
    // ν_in is not tested for a flexible bond, yet its text is still written to the map.
    EXPECT_EQ(item->GetProperties().value(QStringLiteral("PoissonRatio")), QVariant(QStringLiteral("0.3")));
    EXPECT_EQ(item->GetProperties().value(QStringLiteral("BondType")).toInt(), 1);
    // Stiffness comes from the elastic factor 5e9, not from the 1e10 still standing in E_in.
    EXPECT_DOUBLE_EQ(Record().values.at("Stiffness"), 5e9);
    EXPECT_DOUBLE_EQ(Record().values.at("BondType"), 1);
}

TEST_F(MaterialPanelTest, BoltDiameterIsMillimetresOnScreenAndMetresInTheStore)
{
    auto* bolt = qobject_cast<MGMaterialBoltPropertyWidget*>(Create(kBolt));
    ASSERT_NE(bolt, nullptr);
    bolt->Diameter()->setValue(20.0);
    bolt->ToolButtonSave()->click();
    // 20 mm on screen is divided by 1000 on its way to the map, and the record takes the same 0.02
    // m.
    EXPECT_DOUBLE_EQ(item->GetProperties().value(QStringLiteral("Diameter")).toDouble(), 0.02);
    EXPECT_DOUBLE_EQ(Record().values.at("Diameter"), 0.02);
    // This value is never saved; filling the panel again must replace it with 0.02 m shown as 20
    // mm.
    bolt->Diameter()->setValue(5.0);
    bolt->SetTreeItem(item); // filled again from the map
    EXPECT_DOUBLE_EQ(bolt->Diameter()->value(), 20.0);
    // Still the one step of the Save, so neither the unsaved edit nor the refill was recorded.
    EXPECT_EQ(item->GetUndoStack().count(), 1);
}

TEST_F(MaterialPanelTest, HelpBoxesShowTheirTitlesAndTwoLines)
{
    const struct
    {
        const KindCase* kind;
        const char* button;
        EMaterialHelp help;
        const char* title;
        // Written out separately because the line's velocity reduction text ends without a full
        // stop, unlike the others. It also ties the entry to its position in the help table, which
        // comparing with MaterialHelpMessage alone would not do.
        const char* ending; // how the text ends
    } cases[] = {
        {&kDisk, "toolButtonAntiRollingCoefficient", EMaterialHelp::DiskAntiRolling, "颗粒抗滚系数", "难以发生滚动。"},
        {&kDisk, "toolButtonContactStabilityIndex", EMaterialHelp::DiskVelocityReduction, "颗粒消速指数", "取大值。"},
        {&kLine, "toolButtonAntiRollingCoefficient", EMaterialHelp::LineAntiRolling, "线段抗滚系数", "难以发生滚动。"},
        {&kLine, "toolButtonContactStabilityIndex", EMaterialHelp::LineVelocityReduction, "线段消速指数", "取大值"},
        {&kBond, "toolButtonECIHelp", EMaterialHelp::BondVelocityReduction, "粘结消速指数", "取大值。"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        MGMaterialPanel* panel = Create(*c.kind);
        ASSERT_NE(panel, nullptr);
        // Disk and line panels use the same button names, so the search starts from the panel just
        // created.
        auto* button = panel->findChild<QToolButton*>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("?"));
        shell.Prompt().ClearRecords();
        button->click();
        const auto messages = shell.Prompt().Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].kind, CScriptedPrompt::Kind::Information);
        EXPECT_EQ(messages[0].title, c.title);
        const QString text = QString::fromStdString(messages[0].text);
        // Two pieces mean one line break, so neither help line may contain a break of its own.
        EXPECT_EQ(text.split('\n').size(), 2);
        EXPECT_EQ(text, MaterialHelpMessage(c.help));
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.ending))) << messages[0].text;
    }
    // The line-material texts end as written: an ASCII full stop, then none.
    EXPECT_TRUE(QString::fromUtf8(MaterialHelpText(EMaterialHelp::LineVelocityReduction).first).endsWith("快慢程度."));
}

TEST_F(MaterialPanelTest, LBMPanelTakesNoInputAndSavesNothing)
{
    ASSERT_TRUE(shell.Trigger(QStringLiteral("创建LBM流体材料")));
    // This local hides the fixture's member of the same name. Create is not used because it casts
    // to MGMaterialPanel, and the LBM panel stands directly on the panel frame, so the result
    // would be null.
    auto* item = Project().GetCurrentItem();
    ASSERT_NE(item, nullptr);
    auto* panel = qobject_cast<MGMaterialLBMPropertyWidget*>(Content());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->Fields().size(), 4);
    for (QLineEdit* edit : panel->Fields())
    {
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(edit->text().isEmpty());
    }
    const QVariantMap before = item->GetProperties();
    // The whole log is compared, so any line written by the click would fail the test.
    const QStringList log = shell.LogLines();
    EXPECT_FALSE(panel->ToolButtonSave()->isEnabled());
    // Qt ignores click() on a disabled button. The checks below confirm that the map, the log and
    // the undo stack stay as they were.
    panel->ToolButtonSave()->click();
    EXPECT_EQ(item->GetProperties(), before);
    EXPECT_EQ(shell.LogLines(), log);
    EXPECT_EQ(item->GetUndoStack().count(), 0);
    EXPECT_FALSE(panel->ToolButtonUndo()->isEnabled());
    EXPECT_FALSE(panel->ToolButtonRedo()->isEnabled());
}

// The bounded fields refuse, keystroke by keystroke, what lies outside their range or has a
// seventh decimal; texts loaded from the map are shown as stored.
TEST_F(MaterialPanelTest, BoundedFieldsRefuseOutOfRangeTyping)
{
    // A refused key is dropped and typing goes on, so "shown" is what the accepted keys leave.
    // "-0.1" loses its minus and becomes "0.1"; "-2" keeps the minus, since -1 would be legal, and
    // loses the 2; "0.6" stops at "0." because ν_out ends at 0.5. The elastic factor takes "-3",
    // as its limit is tested only at Save.
    const struct
    {
        const KindCase* kind;
        const char* field;
        const char* typed;
        const char* shown;
    } cases[] = {
        {&kDisk, "lineEditAntiRollingCoefficient", "5", ""},
        {&kDisk, "lineEditAntiRollingCoefficient", "-0.1", "0.1"},
        {&kLine, "lineEditAntiRollingCoefficient", "0.1234567", "0.123456"},
        {&kBolt, "lineEditV", "-2", "-"},
        {&kBolt, "lineEditV", "0.45", "0.45"},
        {&kBond, "lineEditVout", "0.6", "0."},
        {&kDisk, "lineEditDensity", "-3", "3"},
        {&kBond, "lineEditElasticFactor", "-3", "-3"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        MGMaterialPanel* panel = Create(*c.kind);
        ASSERT_NE(panel, nullptr);
        QLineEdit* edit = panel->Field(QString::fromLatin1(c.field));
        // ν_out is disabled while the panel converts from input to output, and a disabled widget
        // takes no key events.
        edit->setEnabled(true);
        // Removes the default text, so the result consists of the typed keys alone.
        edit->clear();
        // Sends real key events, because the validator acts on typing and not on setText.
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    }
}
