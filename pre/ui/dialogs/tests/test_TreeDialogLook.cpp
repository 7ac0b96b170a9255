// The shared look of the tree dialogs: the style sheets, each dialog's object name, title,
// size, style and sheet, no red border on opening, and the two number validators.
#include "DialogStyleSheet.h"
#include "MGAddBCDialog.h"
#include "MGAddLineDialog.h"
#include "MGCutingLineDialog.h"
#include "MGExportDialog.h"
#include "MGGeoGenerateDiskDialog.h"
#include "MGGeoSelectDialog.h"
#include "MGMergeDialog.h"
#include "MGMeshGenerateDialog.h"
#include "MGMoveSelectDisksDialog.h"
#include "MGRotateSelectDiskDialog.h"
#include "NumberFieldValidators.h"
#include "PreTreeDialogTypes.h"
#include "TreeDialogTestSupport.h"

#include <QMetaType>
#include <QStyle>

#include <functional>
#include <memory>

namespace
{
// Checks the tree dialogs from outside, through their public Qt properties, so a restyled or
// resized dialog fails here. Rules() reduces a style sheet to comparable strings for the sheet
// test, while LookCases() pairs each dialog's factory with the look it must open with, and one
// test walks that table. The remaining tests create the mesh dialog by its type name, run both
// number validators over one table of texts, and follow a required field's border through a series
// of texts. No dialog is ever shown; each test reads the state that constructors and setters leave
// behind.
class TreeDialogLook : public ::testing::Test
{
protected:
    // Runs before each test body and so ahead of every widget, because Qt aborts when a QWidget is
    // constructed without a QApplication.
    void SetUp() override { TestApp(); }
};

// Compared character by character: Rules() trims a selector only at its ends, so even the missing
// blank after some commas counts.
const char* const kDisabledStandard = "QLineEdit:disabled, QSpinBox:disabled, QTableWidget:disabled,QLabel::disabled,"
                                      "QCheckBox:disabled,QGroupBox:disabled";
const char* const kDisabledCompact =
    "QLineEdit:disabled, QDoubleSpinBox:disabled, QComboBox:disabled,QLabel::disabled,QCheckBox:disabled";

// The sheet's rules as "selector{declarations}" with the declarations' blanks removed.
QStringList Rules(const QString& sheet)
{
    QStringList rules;
    for (const QString& rule : sheet.split('}', Qt::SkipEmptyParts))
    {
        const qsizetype brace = rule.indexOf('{');
        // Text after the last closing brace, such as a final line break, holds no opening brace
        // and is not a rule.
        if (brace < 0)
            continue;
        QString declarations = rule.mid(brace + 1);
        // Blanks go from inside values too: "padding: 5px 10px;" becomes "padding:5px10px;". That
        // is why the sheet test checks the padding's real spelling separately.
        declarations.remove(' ');
        rules << rule.left(brace).trimmed() + '{' + declarations.trimmed() + '}';
    }
    return rules;
}

struct LookCase
{
    // Serves twice: as the expected object name and as the trace label that tells which dialog
    // failed.
    const char* objectName;
    // A factory rather than a finished dialog, so that building the table creates no widget and
    // each dialog lives for just one turn of the loop.
    std::function<std::unique_ptr<QDialog>()> make;
    QString title;
    const char* sheet; // null: no dialog style sheet
    QSize size;
};

// Erases the dialog type so that all of them fit in one table. The unique_ptr<D> converts to
// unique_ptr<QDialog>, and deleting through that base works because QDialog's destructor is
// virtual.
template <typename D> std::function<std::unique_ptr<QDialog>()> Maker()
{
    return [] { return std::make_unique<D>(); };
}

std::vector<LookCase> LookCases()
{
    // A new tree dialog needs a row here to be covered. The sizes must match each constructor's
    // resize() call, and the titles are the untranslated source texts.
    return {
        {"MGGeoSelectDialog", Maker<MGGeoSelectDialog>(), "Dialog", kStandardDialogStyleSheet, {526, 353}},
        {"MGExportDialog", Maker<MGExportDialog>(), "Dialog", kStandardDialogStyleSheet, {600, 400}},
        {"MGGeoGenerateDiskDialog", Maker<MGGeoGenerateDiskDialog>(), "生成颗粒", kCompactDialogStyleSheet, {594, 288}},
        {"MGMoveSelectDisksDialog", Maker<MGMoveSelectDisksDialog>(), "移动已选颗粒", nullptr, {320, 160}},
        {"MGRotateSelectDiskDialog", Maker<MGRotateSelectDiskDialog>(), "旋转已选颗粒", nullptr, {340, 180}},
        {"MGAddBCDialog", Maker<MGAddBCDialog>(), "选择边界条件", kStandardDialogStyleSheet, {400, 286}},
        {"MGAddLineDialog", Maker<MGAddLineDialog>(), "选择线单元", kStandardDialogStyleSheet, {400, 300}},
        {"MGMeshGenerateDialog", Maker<MGMeshGenerateDialog>(), "网格生成", kStandardDialogStyleSheet, {617, 545}},
        {"MGCutingLineDialog", Maker<MGCutingLineDialog>(), "Dialog", kStandardDialogStyleSheet, {278, 277}},
        {"MGMergeDialog", Maker<MGMergeDialog>(), "Dialog", kStandardDialogStyleSheet, {484, 306}},
    };
}
} // namespace

TEST_F(TreeDialogLook, StyleSheetsHoldTheSharedRulesInOrder)
{
    const QStringList shared = {
        "QPushButton{background-color:#0078d7;color:white;border:none;padding:5px10px;border-radius:4px;}",
        "QPushButton:hover, QToolButton:hover{background-color:#2893e0;}",
        "QPushButton:pressed, QToolButton:pressed{background-color:#005a9e;}",
        "QPushButton:disabled, QToolButton:disabled{background-color:#cccccc;color:#888888;}",
    };
    const QString disabledDeclarations = "{background-color:#eeeeee;color:#888888;}";
    // List equality covers count and order as well as text: the standard sheet must have exactly 1
    // + 4 + 1 = 6 rules and the compact one 1 + 4 = 5. An extra or moved rule fails.
    QStringList standard = QStringList{QString::fromLatin1(kDisabledStandard) + disabledDeclarations} + shared;
    standard << "QScrollArea{border:none;background:transparent;}";
    const QStringList compact = QStringList{QString::fromLatin1(kDisabledCompact) + disabledDeclarations} + shared;
    EXPECT_EQ(Rules(QString::fromUtf8(kStandardDialogStyleSheet)), standard);
    EXPECT_EQ(Rules(QString::fromUtf8(kCompactDialogStyleSheet)), compact);
    // The selectors and the padding keep their exact spelling, blanks included.
    EXPECT_TRUE(QString::fromUtf8(kStandardDialogStyleSheet).startsWith(QString::fromLatin1(kDisabledStandard) + " {"));
    EXPECT_TRUE(QString::fromUtf8(kCompactDialogStyleSheet).startsWith(QString::fromLatin1(kDisabledCompact) + " {"));
    EXPECT_TRUE(QString::fromUtf8(kStandardDialogStyleSheet).contains("padding: 5px 10px;"));
    EXPECT_STREQ(kErrorLineEditStyleSheet, "QLineEdit { border: 1px solid red;border-radius: 4px;padding: 2px 4px; }");
}

TEST_F(TreeDialogLook, EachDialogOpensWithItsNameTitleSizeStyleAndNoRedBorder)
{
    for (const LookCase& c : LookCases())
    {
        SCOPED_TRACE(c.objectName);
        std::unique_ptr<QDialog> dialog = c.make();
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(c.objectName));
        // Expects the source text itself, so it holds only while no translator is installed that
        // changes these titles.
        EXPECT_EQ(dialog->windowTitle(), c.title);
        // The dialog has not been shown, so no layout pass for showing it has had a chance to
        // enlarge it.
        EXPECT_EQ(dialog->size(), c.size);
        EXPECT_EQ(dialog->parent(), nullptr);
        // A null sheet in the table stands for an empty one, as for the move and rotate dialogs.
        EXPECT_EQ(dialog->styleSheet(), c.sheet == nullptr ? QString() : QString::fromUtf8(c.sheet));
        // findChildren searches recursively, so fields nested in group boxes are checked too.
        for (const QLineEdit* edit : dialog->findChildren<QLineEdit*>())
            EXPECT_TRUE(edit->styleSheet().isEmpty()) << edit->objectName().toStdString();
        // A style sheet wraps the style; without it the dialog's own style shows.
        dialog->setStyleSheet(QString());
        EXPECT_EQ(dialog->style()->name().toLower(), "fusion");
    }
}

TEST_F(TreeDialogLook, MeshDialogIsMadeByNameThroughTheMetaTypeSystem)
{
    RegisterPreTreeDialogTypes();
    // The second call is deliberate: registering again must leave the lookup by name working.
    RegisterPreTreeDialogTypes();
    const QMetaType type = QMetaType::fromName("MGMeshGenerateDialog");
    ASSERT_TRUE(type.isValid());
    // create() returns void*, so this cast is valid only while the QDialog base lies at the very
    // start of the created object.
    auto* dialog = static_cast<QDialog*>(type.create());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "网格生成");
    EXPECT_NE(dialog->findChild<QLineEdit*>("LineEditMeshLength"), nullptr);
    // Pairs with create(): the meta type runs the destructor of the real class and frees the
    // memory it allocated.
    type.destroy(dialog);
}

TEST_F(TreeDialogLook, NumberValidatorsTable)
{
    using S = QValidator::State;
    struct Case
    {
        const char* text;
        S signedState;
        S unsignedState;
    };
    // Intermediate means more typing can still complete the number, Invalid that it cannot. "-1e+"
    // only lacks an exponent digit, so the signed validator waits for it, while the unsigned one
    // already rejects the leading minus. "1e5.5" fails in both, since an exponent takes no
    // fraction.
    const Case cases[] = {
        {"1", S::Acceptable, S::Acceptable},
        {"0.1", S::Acceptable, S::Acceptable},
        {"2.", S::Acceptable, S::Acceptable},
        {".5", S::Acceptable, S::Acceptable},
        {"2.5e-2", S::Acceptable, S::Acceptable},
        {"1E+3", S::Acceptable, S::Acceptable},
        {"-1.5", S::Acceptable, S::Invalid},
        {"+7", S::Acceptable, S::Invalid},
        {"-.5e3", S::Acceptable, S::Invalid},
        {"", S::Intermediate, S::Intermediate},
        {"-", S::Intermediate, S::Invalid},
        {"+", S::Intermediate, S::Invalid},
        {".", S::Intermediate, S::Intermediate},
        {"1e", S::Intermediate, S::Intermediate},
        {"1e-", S::Intermediate, S::Intermediate},
        {"-1e+", S::Intermediate, S::Invalid},
        {"abc", S::Invalid, S::Invalid},
        {"1,5", S::Invalid, S::Invalid},
        {"1.2.3", S::Invalid, S::Invalid},
        {" 1", S::Invalid, S::Invalid},
        {"1e5.5", S::Invalid, S::Invalid},
        {"--1", S::Invalid, S::Invalid},
        {"e5", S::Invalid, S::Invalid},
        {"inf", S::Invalid, S::Invalid},
        {"1 ", S::Invalid, S::Invalid},
    };
    QObject owner;
    QValidator* signedNumber = MakeSignedNumberValidator(&owner);
    QValidator* unsignedNumber = MakeUnsignedNumberValidator(&owner);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // validate() takes text and position by non-const reference, so each case needs its own
        // variables. Both validators share them, which means the first must leave them unchanged
        // for the second check to be meaningful.
        QString text = QString::fromLatin1(c.text);
        int position = int(text.size());
        EXPECT_EQ(signedNumber->validate(text, position), c.signedState);
        EXPECT_EQ(unsignedNumber->validate(text, position), c.unsignedState);
    }
}

TEST_F(TreeDialogLook, RequiredFieldBorderFollowsTheTrimmedText)
{
    QLineEdit field;
    field.setText("1");
    const QString error = QString::fromLatin1(kErrorLineEditStyleSheet);
    // The field already holds "1" here, so starting to track it must not turn the border red.
    TrackRequiredField(&field, error);
    EXPECT_TRUE(field.styleSheet().isEmpty());
    // The order matters, as the field keeps its state between entries and goes from red to plain
    // and back. " 3 " counts as filled because trimming leaves "3", while a lone tab trims to
    // nothing. "x" clears the border too: only emptiness is judged, not whether the text is a
    // number.
    for (const auto& [text, red] : std::vector<std::pair<QString, bool>>{
             {"", true}, {"  ", true}, {"2", false}, {" 3 ", false}, {"\t", true}, {"x", false}})
    {
        field.setText(text);
        EXPECT_EQ(field.styleSheet(), red ? error : QString()) << text.toStdString();
    }
}
