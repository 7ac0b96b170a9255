// The calculation-process export dialog: fields filled from the open file's facts, ranges that
// land on the right frames, the quantity rows, the checks of "导出" and the file chooser.
// The tables here are laid out by hand, one row a line.
// clang-format off
#include "CModelDataSetExportCalculationProcessDataDlg.h"
#include "CScriptedPrompt.h"
#include "DialogTestApp.h"
#include "ModalDialogDriver.h"
#include "Ui_CModelDataSetExportCalculationProcessDataDlg.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using Dlg = CModelDataSetExportCalculationProcessDataDlg;
using Ui = Ui_CModelDataSetExportCalculationProcessDataDlg;

// A prompt that also remembers where the file chooser started.
class RecordingPrompt : public CScriptedPrompt
{
public:
    // Notes the starting directory, then leaves the answer to the scripted base class, so queued
    // names and records work as usual.
    std::string GetSaveFileName(const std::string& caption, const std::string& directory,
                                const std::string& filter) override
    {
        m_saveDirectories.push_back(directory);
        return CScriptedPrompt::GetSaveFileName(caption, directory, filter);
    }
    // One entry per call in call order, cancelled choosers included.
    std::vector<std::string> m_saveDirectories;
};

// The facts of an open file, as the export operation hands them in.
struct FileFacts
{
    // The defaults agree with each other: 100 intervals of 0.01 s give 1.0 s, and 100 intervals of
    // 10 steps give step 1000. A test that overrides one value must adapt the related ones itself
    // if it relies on them.
    double interval = 0.01;
    double stepsPerFrame = 10;
    double startTime = 0;
    double endTime = 1.0;
    std::int64_t startStep = 0;
    std::int64_t endStep = 1000;
    // An index, not a count: 100 means 101 frames, numbered from 0.
    std::int64_t lastFrame = 100;
    // One flag per optional quantity, nonzero when the file holds it. Flag i belongs to list row i
    // + 1, because row 0 is "全选".
    std::vector<int> flags = std::vector<int>(14, 1);
    std::string outputPath = "/tmp/run_Output.VXFP2";
};

class ExportCalculationProcessDataDlg : public ::testing::Test
{
protected:
    // Sets the dialog's input members first and calls ShowValues last, since that call carries
    // them into the form. It can be repeated on the same dialog, which several tests do for each
    // case. It does not touch m_openFilePath; a test that needs it sets it separately.
    void Fill(const FileFacts& f)
    {
        dialog.m_saveDataTimeInterval = f.interval;
        dialog.m_stepsPerSavedFrame = f.stepsPerFrame;
        dialog.m_startTime = f.startTime;
        dialog.m_endTime = f.endTime;
        dialog.m_startTimeStep = f.startStep;
        dialog.m_endTimeStep = f.endStep;
        dialog.m_lastFrameIndex = f.lastFrame;
        dialog.m_fieldOutputList = f.flags;
        dialog.m_outputPath = f.outputPath;
        dialog.SetPrompt(&prompt);
        dialog.ShowValues();
    }
    // The reference is const, but the widgets behind its pointers are not, so tests can still type
    // into them.
    const Ui& ui() const { return dialog.Form(); }
    // The row must be between 0 and 14; item() returns null outside the list.
    Qt::CheckState Row(int r) const { return ui().listWidgetFieldOutput->item(r)->checkState(); }
    bool RowEnabled(int r) const { return ui().listWidgetFieldOutput->item(r)->flags() & Qt::ItemIsEnabled; }
    // The user toggles a row as with the space bar on it.
    void ToggleRow(int r)
    {
        // The key goes to the current row, so the row is made current first. A key press, unlike
        // setCheckState, takes the user's path through the item flags.
        QListWidget* list = ui().listWidgetFieldOutput;
        list->setCurrentRow(r);
        QTest::keyClick(list, Qt::Key_Space);
    }
    // Runs the dialog, lets `setUp` act on the form, clicks "导出"; true when accepted.
    bool Export(const std::function<void()>& setUp)
    {
        // The function runs inside the dialog's modal loop, when the form is visible and its
        // signals work as for a user.
        return ExecAnswered(dialog,
                            [&](QDialog* d) {
                                setUp();
                                QTest::mouseClick(ui().pushButtonOK, Qt::LeftButton);
                                // A refused export leaves the dialog open. Without the reject,
                                // exec() would not return and the test would hang; the result is
                                // then false.
                                if (d->isVisible())
                                    d->reject();
                            }) == QDialog::Accepted;
    }

    // Members are built in the order of their declaration, and a widget cannot be built without an
    // application object, so this line must stay first.
    QApplication& app = TestApp(); // before the dialog member
    Dlg dialog;
    RecordingPrompt prompt;
};

// Checks the dialog before any file facts are handed in, so no test data hides a wrong default.
TEST_F(ExportCalculationProcessDataDlg, FormAsConstructed)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("导出计算过程数据设置"));
    EXPECT_EQ(dialog.maximumSize(), QSize(600, 600));
    EXPECT_FALSE(ui().lineEditFilePath->isEnabled());
    // "全选" plus 14 quantities.
    EXPECT_EQ(ui().listWidgetFieldOutput->count(), 15);
    EXPECT_EQ(ui().listWidgetFieldOutput->item(0)->text(), QStringLiteral("全选"));
    EXPECT_EQ(ui().listWidgetFieldOutput->item(14)->text(), QStringLiteral("求解设置自定义数据"));
    for (int r = 0; r < 15; ++r) {
        EXPECT_EQ(Row(r), Qt::Checked);
        // With that flag, a user's click on a row could stop at the partial state.
        EXPECT_FALSE(ui().listWidgetFieldOutput->item(r)->flags() & Qt::ItemIsUserTristate) << r;
    }
    EXPECT_EQ(ui().comboBoxExportSpanType->count(), 3);
    EXPECT_EQ(ui().comboBoxParticleSelect->itemText(2), QStringLiteral("无"));
    // The directory depends on the machine, so the end of the path alone is compared.
    EXPECT_TRUE(dialog.m_outputPath.ends_with("/Output.VXFP2"));
    // Changing the combo box alone has to turn the page, which shows that the dialog has connected
    // the two.
    ui().comboBoxExportSpanType->setCurrentIndex(2);
    EXPECT_EQ(ui().stackedWidget->currentIndex(), 2);
}

TEST_F(ExportCalculationProcessDataDlg, DecimalPlacesOfTheSaveInterval)
{
    // The count is of digits after the point in plain notation: 2.5e-5 is 0.000025 and needs 6,
    // although a short form would print it with an exponent. Whole numbers, zero, NaN and infinity
    // give 0.
    const std::pair<double, int> cases[] = {{0.01, 2}, {0.0001, 4}, {1, 0},      {1e-5, 5},   {2.5e-5, 6},
                                            {0.5, 1},   {100, 0},     {0.125, 3}, {0.1, 1},    {0, 0},
                                            {NAN, 0},   {INFINITY, 0}};
    for (const auto& [value, places] : cases)
        EXPECT_EQ(Dlg::GetDecimalPlaces(value), places) << value;
}

// With one frame there is no span to choose: time and step fields are disabled, the frame fields
// are limited to 0 and the interval to 1. Each mode must still be accepted and give frame 0 to 0
// with interval 1.
TEST_F(ExportCalculationProcessDataDlg, SingleFrameFile)
{
    Fill({.interval = 0.01, .stepsPerFrame = 10, .startTime = 0.3, .endTime = 0.3, .startStep = 30, .endStep = 30,
          .lastFrame = 0});
    // The element type is spelled out because the pointers have different widget types, from which
    // a braced list could not deduce one.
    for (QWidget* w : std::initializer_list<QWidget*>{ui().doubleSpinBoxStartTime, ui().doubleSpinBoxEndTime,
                                                      ui().spinBoxTimeInterval, ui().spinBoxStartTimeStep,
                                                      ui().spinBoxEndTimeStep, ui().spinBoxTimeStepInterval})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(ui().spinBoxStartFrame->minimum(), 0);
    EXPECT_EQ(ui().spinBoxStartFrame->maximum(), 0);
    EXPECT_EQ(ui().spinBoxEndFrame->maximum(), 0);
    EXPECT_EQ(ui().spinBoxFrameInterval->minimum(), 1);
    EXPECT_EQ(ui().spinBoxFrameInterval->maximum(), 1);
    for (int mode : {0, 1, 2}) {
        ASSERT_TRUE(Export([&] { ui().comboBoxExportSpanType->setCurrentIndex(mode); })) << mode;
        // The results are compared after ReadValues, which brings the form's state into the
        // members.
        dialog.ReadValues();
        EXPECT_EQ(dialog.m_startFrame, 0) << mode;
        EXPECT_EQ(dialog.m_endFrame, 0) << mode;
        EXPECT_EQ(dialog.m_exportInterval, 1) << mode;
    }
}

TEST_F(ExportCalculationProcessDataDlg, TimeFieldsShowTheFileAsItIs)
{
    // An end of 150.5 s lies above the 99.99 that a decimal spin box allows by default, so the
    // range has to be widened before the value is set. The numbers agree: (150.5 - 0.05) / 0.01 =
    // 15045 frames.
    Fill({.interval = 0.01, .startTime = 0.05, .endTime = 150.5, .lastFrame = 15045});
    EXPECT_EQ(ui().doubleSpinBoxEndTime->value(), 150.5);
    EXPECT_EQ(ui().doubleSpinBoxEndTime->maximum(), 150.5);
    EXPECT_EQ(ui().doubleSpinBoxStartTime->decimals(), 2);
    EXPECT_EQ(ui().doubleSpinBoxStartTime->singleStep(), 0.01);
    EXPECT_EQ(ui().spinBoxTimeInterval->maximum(), 15045);
    EXPECT_EQ(ui().LabelSaveDataTimeInterval->text(), QStringLiteral("0.01"));
    EXPECT_EQ(ui().LabelMinTime->text(), QStringLiteral("0.05"));
    // The label shows the number without padding, while the field beside it uses two decimals.
    EXPECT_EQ(ui().LabelMaxTime->text(), QStringLiteral("150.5"));
    EXPECT_EQ(ui().LabelMaxFrame->text(), QStringLiteral("15045"));
    EXPECT_EQ(ui().LabelMinFrame->text(), QStringLiteral("0"));
}

// Ranges in each mode land on frames counted from the file's first frame.
TEST_F(ExportCalculationProcessDataDlg, RangesLandOnTheRightFrames)
{
    struct Case
    {
        const char* name;
        FileFacts file;
        int mode;
        // One type serves all three modes, as doubles hold the step and frame numbers used here
        // exactly.
        double from, to; // times, steps or frames typed
        int interval;
        std::int64_t startFrame, endFrame;
        // Equals the file's last frame in each case, whatever range is typed.
        int intervalMaximum;
    };
    // A frame is (typed value - file start) / spacing, rounded. Steps 30 and 75 at 10 per frame
    // give 3 and 7.5, which becomes 8. A file starting at 0.5 s puts 0.75 s on frame 25, not 75,
    // and one starting at step 5000 with 100 steps per frame puts 5300 on frame 3. The case at
    // 1e-5 needs five decimals in the field, or 0.00037 would be rounded away before the division.
    const Case cases[] = {
        {"steps from 0", {.stepsPerFrame = 10, .startStep = 0, .endStep = 1000, .lastFrame = 100}, 1, 30, 75, 4, 3, 8, 100},
        {"times from 0", {.interval = 0.01, .startTime = 0, .endTime = 1.0, .lastFrame = 100}, 0, 0.3, 0.75, 2, 30, 75, 100},
        {"frames", {.lastFrame = 100}, 2, 12, 40, 3, 12, 40, 100},
        {"time 1e-5", {.interval = 1e-5, .startTime = 0, .endTime = 1e-3, .lastFrame = 100}, 0, 0.00037, 0.00088, 1, 37, 88, 100},
        {"time 2.5e-5",
         {.interval = 2.5e-5, .startTime = 0, .endTime = 2.5e-3, .lastFrame = 100},
         0, 0.000125, 0.0025, 1, 5, 100, 100},
        {"first frame at 0.5 s", {.interval = 0.01, .startTime = 0.5, .endTime = 1.0, .lastFrame = 50}, 0, 0.5, 0.75, 1, 0, 25, 50},
        {"first frame at step 5000",
         {.stepsPerFrame = 100, .startStep = 5000, .endStep = 10000, .lastFrame = 50},
         1, 5300, 10000, 1, 3, 50, 50},
        {"steps beyond 2^31",
         {.stepsPerFrame = 10, .startStep = 3000000000LL, .endStep = 3000001000LL, .lastFrame = 100},
         1, 3000000500.0, 3000001000.0, 1, 50, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same dialog is filled again for each case, so ShowValues must also replace ranges
        // and decimals left by the case before.
        Fill(c.file);
        ASSERT_TRUE(Export([&] {
            ui().comboBoxExportSpanType->setCurrentIndex(c.mode);
            if (c.mode == 0) {
                ui().doubleSpinBoxStartTime->setValue(c.from);
                ui().doubleSpinBoxEndTime->setValue(c.to);
                // Checked after the range has been narrowed: the limit follows the whole file and
                // does not shrink to the typed span.
                EXPECT_EQ(ui().spinBoxTimeInterval->maximum(), c.intervalMaximum);
                ui().spinBoxTimeInterval->setValue(c.interval);
            } else if (c.mode == 1) {
                ui().spinBoxStartTimeStep->setValue(c.from);
                ui().spinBoxEndTimeStep->setValue(c.to);
                EXPECT_EQ(ui().spinBoxTimeStepInterval->maximum(), c.intervalMaximum);
                ui().spinBoxTimeStepInterval->setValue(c.interval);
            } else {
                ui().spinBoxStartFrame->setValue(c.from);
                ui().spinBoxEndFrame->setValue(c.to);
                EXPECT_EQ(ui().spinBoxFrameInterval->maximum(), c.intervalMaximum);
                ui().spinBoxFrameInterval->setValue(c.interval);
            }
        }));
        dialog.ReadValues();
        EXPECT_EQ(dialog.m_startFrame, c.startFrame);
        EXPECT_EQ(dialog.m_endFrame, c.endFrame);
        EXPECT_EQ(dialog.m_exportInterval, c.interval);
        // In step mode the typed steps come back as typed, beside the frames derived from them: 75
        // stays 75 although it lands on frame 8.
        if (c.mode == 1) {
            EXPECT_EQ(dialog.m_startTimeStep, static_cast<std::int64_t>(c.from));
            EXPECT_EQ(dialog.m_endTimeStep, static_cast<std::int64_t>(c.to));
        }
    }
}

// Step 3000000000 exceeds the largest 32-bit int, 2147483647, so any int on the way from the facts
// to the form would show up here as a wrong number.
TEST_F(ExportCalculationProcessDataDlg, StepsBeyond32BitsShowTheirTrueValues)
{
    Fill({.stepsPerFrame = 10, .startStep = 3000000000LL, .endStep = 3000001000LL, .lastFrame = 100});
    EXPECT_TRUE(ui().spinBoxStartTimeStep->isEnabled());
    // The text is compared, not the value, so decimals, an exponent or digit grouping would fail
    // too.
    EXPECT_EQ(ui().spinBoxStartTimeStep->text(), QStringLiteral("3000000000"));
    EXPECT_EQ(ui().spinBoxEndTimeStep->text(), QStringLiteral("3000001000"));
    EXPECT_EQ(ui().LabelMinTimeStep->text(), QStringLiteral("3000000000"));
    EXPECT_EQ(ui().LabelMaxTimeStep->text(), QStringLiteral("3000001000"));
    EXPECT_EQ(ui().labelSaveTimeStepInterval->text(), QStringLiteral("10"));
    // One press of the arrow moves by one saved frame.
    EXPECT_EQ(ui().spinBoxStartTimeStep->singleStep(), 10);
}

// Typed ranges beyond the file, or a time between two frames, clamp and round.
TEST_F(ExportCalculationProcessDataDlg, FramesAreClampedAndRoundedHalfAway)
{
    Fill({.stepsPerFrame = 10, .startStep = 0, .endStep = 1000, .lastFrame = 100});
    ASSERT_TRUE(Export([&] {
        ui().comboBoxExportSpanType->setCurrentIndex(1);
        ui().spinBoxStartTimeStep->setValue(5);  // 0.5 frames: away from zero
        ui().spinBoxEndTimeStep->setValue(999);  // 99.9 frames
    }));
    dialog.ReadValues();
    // Rounding half to even would turn 0.5 into 0.
    EXPECT_EQ(dialog.m_startFrame, 1);
    EXPECT_EQ(dialog.m_endFrame, 100);

    // A file whose last frame lies off the save grid never yields a frame beyond it.
    Fill({.interval = 0.01, .startTime = 0, .endTime = 1.004, .lastFrame = 100});
    ASSERT_TRUE(Export([] {}));
    dialog.ReadValues();
    // The end time stands for 1.004 / 0.01 = 100.4 intervals, and the result has to be the last
    // frame, 100.
    EXPECT_EQ(dialog.m_endFrame, 100);
}

// Bond forces may not be exported without bond positions. The table checks both directions of that
// rule and that "全选" follows the rows.
TEST_F(ExportCalculationProcessDataDlg, BondPositionAndForceAreCoupled)
{
    struct Step
    {
        int toggledRow;
        // The states of rows 5, 6 and 0 expected after the toggle.
        Qt::CheckState position, force, all;
    };
    // Rows 5 "粘结位置" and 6 "粘结力", all rows checked at first.
    const Step steps[] = {
        {5, Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked}, // unchecking positions unchecks forces
        {6, Qt::Checked, Qt::Checked, Qt::Checked},              // checking forces checks positions
        {6, Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked},   // unchecking forces leaves positions
        {5, Qt::Unchecked, Qt::Unchecked, Qt::PartiallyChecked},
        {5, Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked}, // checking positions leaves forces
    };
    Fill({});
    EXPECT_EQ(Row(0), Qt::Checked);
    // The steps build on each other: each one starts from the states the one before has left, so
    // their order matters.
    for (const Step& s : steps) {
        ToggleRow(s.toggledRow);
        EXPECT_EQ(Row(5), s.position);
        EXPECT_EQ(Row(6), s.force);
        EXPECT_EQ(Row(0), s.all);
    }
}

TEST_F(ExportCalculationProcessDataDlg, QuantitiesTheFileDoesNotHoldAreNeverReturned)
{
    FileFacts file;
    // Flags 4 and 5 belong to rows 5 and 6, the bond positions and forces.
    file.flags[4] = 0;
    file.flags[5] = 0;
    Fill(file);
    EXPECT_EQ(Row(5), Qt::Unchecked);
    EXPECT_EQ(Row(6), Qt::Unchecked);
    EXPECT_FALSE(RowEnabled(5));
    EXPECT_FALSE(RowEnabled(6));
    // The neighbouring row stays enabled, which would fail if the row offset were wrong by one.
    EXPECT_TRUE(RowEnabled(4));
    // Two of the 14 rows are unchecked, so "全选" is neither checked nor unchecked.
    EXPECT_EQ(Row(0), Qt::PartiallyChecked);

    // "全选" from partial: a click checks every row, never cycles to partial.
    ToggleRow(0);
    EXPECT_EQ(Row(0), Qt::Checked);
    // The disabled rows 5 and 6 become checked as well, so a check mark alone does not prove that
    // the file holds a quantity.
    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(Row(r), Qt::Checked) << r;
    ASSERT_TRUE(Export([] {}));
    dialog.ReadValues();
    // Indexes 4 and 5 are missing although their rows are checked: the result is filtered by the
    // file's flags. The values are quantity indexes, one less than the row.
    EXPECT_EQ(dialog.m_fieldOutputList, (std::vector<int>{0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13}));

    ToggleRow(0);
    EXPECT_EQ(Row(0), Qt::Unchecked);
    for (int r = 1; r <= 14; ++r)
        EXPECT_EQ(Row(r), Qt::Unchecked) << r;
    ASSERT_TRUE(Export([] {}));
    dialog.ReadValues();
    // An export without any optional quantity is accepted and returns an empty list.
    EXPECT_TRUE(dialog.m_fieldOutputList.empty());
}

// A flag list shorter than the quantities counts the missing ones as absent.
TEST_F(ExportCalculationProcessDataDlg, ShortFlagList)
{
    for (const std::vector<int>& flags : {std::vector<int>{1, 1, 1}, std::vector<int>{}}) {
        FileFacts file;
        file.flags = flags;
        Fill(file);
        // With three flags the rows from 4 on count as absent; with none, all rows from 1 on.
        for (int r = static_cast<int>(flags.size()) + 1; r <= 14; ++r) {
            EXPECT_FALSE(RowEnabled(r)) << r;
            EXPECT_EQ(Row(r), Qt::Unchecked) << r;
        }
        ToggleRow(0);
        // The first toggle may have unchecked "全选", depending on the state it started from; a
        // second one then brings it to checked.
        if (Row(0) != Qt::Checked)
            ToggleRow(0);
        ASSERT_TRUE(Export([] {}));
        dialog.ReadValues();
        // The indexes of the flags present: 0, 1, 2 for the first list, nothing for the empty one,
        // even with "全选" checked.
        std::vector<int> expected;
        for (int i = 0; i < static_cast<int>(flags.size()); ++i)
            expected.push_back(i);
        EXPECT_EQ(dialog.m_fieldOutputList, expected);
    }
}

TEST_F(ExportCalculationProcessDataDlg, ExportRefusesWithTheMessages)
{
    struct Case
    {
        const char* name;
        int mode;
        // Takes the form as an argument, so the table entries need no captures.
        std::function<void(const Ui&)> act;
        const char* message; // null: accepted
    };
    // The order check belongs to the selected mode: reversed steps do not matter while exporting
    // by frames. Equal ends are a valid range of one frame.
    const Case cases[] = {
        {"reversed times", 0,
         [](const Ui& u) {
             u.doubleSpinBoxStartTime->setValue(0.6);
             u.doubleSpinBoxEndTime->setValue(0.4);
         },
         "结束时间必须大于等于起始时间！"},
        {"reversed steps", 1,
         [](const Ui& u) {
             u.spinBoxStartTimeStep->setValue(600);
             u.spinBoxEndTimeStep->setValue(400);
         },
         "结束时间步必须大于等于起始时间步！"},
        {"reversed frames", 2,
         [](const Ui& u) {
             u.spinBoxStartFrame->setValue(60);
             u.spinBoxEndFrame->setValue(40);
         },
         "结束帧必须大于等于起始帧！"},
        {"equal frames", 2,
         [](const Ui& u) {
             u.spinBoxStartFrame->setValue(40);
             u.spinBoxEndFrame->setValue(40);
         },
         nullptr},
        {"reversed steps while exporting by frames", 2,
         [](const Ui& u) {
             u.spinBoxStartTimeStep->setValue(600);
             u.spinBoxEndTimeStep->setValue(400);
         },
         nullptr},
        {"empty path", 0, [](const Ui& u) { u.lineEditFilePath->clear(); }, "导出路径不能为空！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores the ranges and the path that the case before has changed.
        Fill({});
        // The message counts below are per case, so the records of earlier cases have to go first.
        prompt.ClearRecords();
        // Both variables are written inside the modal loop and outlive it, so the result can be
        // judged after exec() has returned.
        bool stayedOpen = false;
        double startTimeAfter = 0;
        const int result = ExecAnswered(dialog, [&](QDialog* d) {
            ui().comboBoxExportSpanType->setCurrentIndex(c.mode);
            c.act(ui());
            // Remembered after the case has acted and before the click, to show that pressing "导出"
            // leaves the typed time alone, refused or not.
            startTimeAfter = ui().doubleSpinBoxStartTime->value();
            QTest::mouseClick(ui().pushButtonOK, Qt::LeftButton);
            stayedOpen = d->isVisible();
            EXPECT_EQ(ui().doubleSpinBoxStartTime->value(), startTimeAfter);
            // Ends the modal loop after a refusal; an accepted dialog has already closed.
            if (stayedOpen)
                QTest::mouseClick(ui().pushButtonCancel, Qt::LeftButton);
        });
        if (!c.message) {
            EXPECT_EQ(result, QDialog::Accepted);
            EXPECT_TRUE(prompt.Messages().empty());
            continue;
        }
        // Rejected comes from the cancel click above; stayedOpen is what proves the refusal
        // itself.
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(stayedOpen);
        ASSERT_EQ(prompt.Messages().size(), 1u);
        EXPECT_EQ(prompt.Messages()[0].kind, CScriptedPrompt::Kind::Critical);
        EXPECT_EQ(prompt.Messages()[0].title, "错误");
        EXPECT_EQ(prompt.Messages()[0].text, c.message);
    }
}

TEST_F(ExportCalculationProcessDataDlg, OpenFileIsRefusedAsOutput)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A real file is needed, because a link can be followed to its target only if that target
    // exists.
    const QString open = dir.filePath(QStringLiteral("run.VXFP2"));
    {
        QFile file(open);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    ASSERT_TRUE(QFile::link(open, dir.filePath(QStringLiteral("link.VXFP2"))));
    // The first three paths name the same file: directly, with a "/./" segment and through a link.
    // Comparing the texts would catch the first one alone. The last path is a different name in
    // the same directory and must be accepted.
    const std::pair<QString, bool> cases[] = {
        {open, true},
        {dir.path() + QStringLiteral("/./run.VXFP2"), true},
        {dir.filePath(QStringLiteral("link.VXFP2")), true},
        {dir.filePath(QStringLiteral("run_Output.VXFP2")), false},
    };
    for (const auto& [output, refused] : cases) {
        SCOPED_TRACE(output.toStdString());
        // Set beside Fill, which leaves this member alone.
        dialog.m_openFilePath = open.toStdString();
        Fill({.outputPath = output.toStdString()});
        prompt.ClearRecords();
        EXPECT_EQ(Export([] {}), !refused);
        if (refused) {
            ASSERT_EQ(prompt.Messages().size(), 1u);
            EXPECT_EQ(prompt.Messages()[0].title, "错误");
            EXPECT_EQ(prompt.Messages()[0].text, "导出路径不能是当前打开的文件！");
        } else {
            EXPECT_TRUE(prompt.Messages().empty());
        }
    }
}

TEST_F(ExportCalculationProcessDataDlg, FileChooserStartsAtTheHandedInPath)
{
    Fill({.outputPath = "/data/run_Output.VXFP2"});
    EXPECT_EQ(ui().lineEditFilePath->text(), QStringLiteral("/data/run_Output.VXFP2"));
    // One name is queued for two clicks, so the second chooser finds no answer and counts as
    // cancelled.
    prompt.QueueFileName("/elsewhere/first.VXFP2");
    ASSERT_TRUE(Export([&] {
        QTest::mouseClick(ui().toolButtonSelectFilePath, Qt::LeftButton);
        EXPECT_EQ(ui().lineEditFilePath->text(), QStringLiteral("/elsewhere/first.VXFP2"));
        // Cancelled chooser: nothing changes; it started at the caller's path again.
        QTest::mouseClick(ui().toolButtonSelectFilePath, Qt::LeftButton);
        EXPECT_EQ(ui().lineEditFilePath->text(), QStringLiteral("/elsewhere/first.VXFP2"));
    }));
    // Two calls, both starting at the path the caller handed in, not at the file chosen by the
    // first click.
    ASSERT_EQ(prompt.m_saveDirectories.size(), 2u);
    EXPECT_EQ(prompt.m_saveDirectories[0], "/data/run_Output.VXFP2");
    EXPECT_EQ(prompt.m_saveDirectories[1], "/data/run_Output.VXFP2");
    // Records also lists the file choosers; their text is the filter.
    ASSERT_EQ(prompt.Records().size(), 2u);
    EXPECT_EQ(prompt.Records()[0].title, "导出计算过程文件");
    EXPECT_EQ(prompt.Records()[0].text, "计算过程文件(*.VXFP2)");
    dialog.ReadValues();
    // The path of the first choice survives the cancelled second one.
    EXPECT_EQ(dialog.m_outputPath, "/elsewhere/first.VXFP2");
}

TEST_F(ExportCalculationProcessDataDlg, ElementChoicesAndCancel)
{
    Fill({});
    ASSERT_TRUE(Export([&] {
        // Index 1 is "当前被选" and 2 is "无".
        ui().comboBoxParticleSelect->setCurrentIndex(1);
        ui().comboBoxFixedLineSelect->setCurrentIndex(2);
        ui().comboBoxMovableLineSelect->setCurrentIndex(2);
    }));
    dialog.ReadValues();
    EXPECT_EQ(dialog.m_particleOutputChoice, 1);
    EXPECT_EQ(dialog.m_fixedLineOutputChoice, 2);
    EXPECT_EQ(dialog.m_movableLineOutputChoice, 2);
    // Runs the same dialog a second time: an earlier acceptance must not colour the result of a
    // cancel.
    EXPECT_EQ(ExecAnswered(dialog, [&](QDialog*) { QTest::mouseClick(ui().pushButtonCancel, Qt::LeftButton); }),
              QDialog::Rejected);
}
} // namespace

namespace
{
// Facts from a damaged file never crash the dialog, and the frames stay inside the file.
TEST_F(ExportCalculationProcessDataDlg, DamagedFactsStayInsideTheFile)
{
    // The facts are, in turn, not numbers, negative and reversed, zero with infinite times, and
    // extreme. In the last case 1e300 / 1e-300 overflows to infinity, while the steps are halved
    // limits, so that end minus start is 9223372036854775807 and still fits into 64 bits.
    const FileFacts cases[] = {
        {.interval = NAN, .stepsPerFrame = NAN, .startTime = NAN, .endTime = NAN, .lastFrame = 10},
        {.interval = -0.01, .stepsPerFrame = -10, .startTime = 1.0, .endTime = 0.0, .startStep = 1000, .endStep = 0,
         .lastFrame = 10},
        {.interval = 0, .stepsPerFrame = 0, .startTime = -INFINITY, .endTime = INFINITY, .lastFrame = -5},
        {.interval = 1e-300, .stepsPerFrame = 1e-300, .startTime = 0, .endTime = 1e300,
         .startStep = INT64_MIN / 2, .endStep = INT64_MAX / 2, .lastFrame = 3},
    };
    for (const FileFacts& file : cases) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(mode);
            Fill(file);
            // The result is ignored, because either answer is allowed for such facts. What counts
            // is the state ReadValues leaves in both cases.
            ExecAnswered(dialog, [&](QDialog* d) {
                ui().comboBoxExportSpanType->setCurrentIndex(mode);
                QTest::mouseClick(ui().pushButtonOK, Qt::LeftButton);
                if (d->isVisible())
                    d->reject();
            });
            dialog.ReadValues();
            // A negative last frame counts as 0, so the case with -5 must give frame 0 at both
            // ends.
            const std::int64_t last = std::max<std::int64_t>(file.lastFrame, 0);
            EXPECT_GE(dialog.m_startFrame, 0);
            EXPECT_LE(dialog.m_startFrame, last);
            EXPECT_GE(dialog.m_endFrame, 0);
            EXPECT_LE(dialog.m_endFrame, last);
            // An interval of 0 would not advance from frame to frame.
            EXPECT_GE(dialog.m_exportInterval, 1);
        }
    }
}

TEST_F(ExportCalculationProcessDataDlg, TimeFieldsGetTheDecimalsOfTheInterval)
{
    const std::pair<double, int> cases[] = {{0.01, 2}, {1e-5, 5}, {2.5e-5, 6}, {1, 0}};
    for (const auto& [interval, decimals] : cases) {
        // The end is 100 intervals after the start, which matches the default last frame of 100.
        Fill({.interval = interval, .startTime = 0, .endTime = 100 * interval});
        EXPECT_EQ(ui().doubleSpinBoxStartTime->decimals(), decimals) << interval;
        EXPECT_EQ(ui().doubleSpinBoxEndTime->decimals(), decimals) << interval;
        // With two decimals, an end of 0.0025 s would be shown as 0, so this value depends on the
        // decimals having been set in time.
        EXPECT_EQ(ui().doubleSpinBoxEndTime->value(), 100 * interval) << interval;
        EXPECT_EQ(ui().spinBoxTimeInterval->maximum(), 100) << interval;
    }
}
} // namespace
