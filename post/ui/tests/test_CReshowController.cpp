// The replay bar driven tick by tick: speed to interval, tick to next frame, keys, buttons and
// states, the read-outs of a new and a closed file, and the custom speed entry.
#include "CReshowController.h"

#include "GuiTestApp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Gives a test its own bar and an empty list of frames. The list records the slider's valueChanged
// signals in order, so a test can compare the exact sequence sent out, unwanted frames included.
// Ticks come from direct calls to OnTimerTick, which keeps the sequences independent of real time.
class ReplayBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiTestApp();
        bar = std::make_unique<CReshowController>();
        // The connection belongs to this bar's slider and ends with it, so a test that replaces
        // the bar and still wants to record frames has to connect the new slider itself.
        QObject::connect(bar->Slider(), &QSlider::valueChanged, [this](int frame) { shown.push_back(frame); });
    }

    // A file with last frame N, base interval `base` ms, step 10 per frame, 0.01 s per frame.
    void Open(int lastFrame, int base = 40)
    {
        bar->SetInitValue(lastFrame, 10LL * lastFrame, 0.01 * lastFrame, 0.01, base);
    }
    int IndexOf(const char* text) const { return bar->SpeedComboBox()->findText(QString::fromUtf8(text)); }
    void Choose(const char* text) { bar->SpeedComboBox()->setCurrentIndex(IndexOf(text)); }
    // Ticks until replay stops (at most `limit` ticks).
    void TickUntilStopped(int limit = 50)
    {
        // The stop check comes before the tick, so a stopped bar gets no further tick. The limit
        // keeps a replay that fails to stop from hanging the test; the longest case below shows
        // eight frames.
        for (int k = 0; k < limit && !bar->IsStopped(); ++k)
            bar->OnTimerTick();
    }
    // Takes the user's route: the custom item opens the line edit, the text is typed and Return
    // confirms it. A failed ASSERT_NE leaves this helper but not the calling test, which then goes
    // on at the old speed.
    void EnterCustomSpeed(const char* text)
    {
        Choose("自定义");
        QLineEdit* edit = bar->SpeedComboBox()->lineEdit();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CReshowController> bar;
    std::vector<int> shown;
};

// Below 1.0x the interval is the base divided by the speed: 40 / 0.5 = 80 and 40 / 0.125 = 320.
// From 1.0x upwards it stays at the base, because faster replay skips frames instead of ticking
// faster.
TEST_F(ReplayBar, IntervalDependsOnlyOnSpeedAndBaseInterval)
{
    struct Case
    {
        std::vector<const char*> choices; // chosen in this order
        int base;
        int interval;
    };
    const Case cases[] = {
        {{"0.5x"}, 40, 80},          {{"0.1x"}, 40, 400}, {{"0.125x"}, 40, 320},
        {{"0.25x"}, 40, 160},        {{}, 40, 40}, // 1.0x on opening
        {{"2.0x"}, 40, 40},                        // faster speeds keep the base interval
        {{"0.5x", "2.0x"}, 40, 40},                // also after a slower one
        {{"32.0x", "1.0x"}, 30, 30}, {{"0.5x"}, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.base);
        bar = std::make_unique<CReshowController>();
        Open(10, c.base);
        for (const char* choice : c.choices)
            Choose(choice);
        EXPECT_EQ(bar->TimerInterval(), c.interval) << (c.choices.empty() ? "" : c.choices.back());
    }
}

TEST_F(ReplayBar, EveryFileStartsAtOneTimesItsOwnBaseInterval)
{
    EXPECT_EQ(bar->SpeedComboBox()->currentIndex(), 4);
    Open(10, 40);
    // Item 4 was current before the file was opened, so selecting it again sends no index change.
    // The interval has to be set by the opening itself, not only by a change of speed.
    EXPECT_EQ(bar->TimerInterval(), 40); // 1.0x was already chosen
    Open(10, 25);
    EXPECT_EQ(bar->TimerInterval(), 25); // a second file does not inherit the first one's
    Choose("0.5x");
    Open(10, 30);
    EXPECT_EQ(bar->SpeedComboBox()->currentText(), QStringLiteral("1.0x"));
    EXPECT_EQ(bar->TimerInterval(), 30);
    EXPECT_EQ(bar->Speed(), 1.0);
}

TEST_F(ReplayBar, TicksShowTheFramesOfTheSpeedAndStopAtTheEnds)
{
    struct Case
    {
        const char* speed; // an item, or a custom value
        bool custom;
        bool reverse;
        int lastFrame, from;
        std::vector<int> frames;
    };
    // The position keeps its fraction between ticks and the shown frame is cut to a whole number:
    // at 2.5 it runs 2.5, 5, 7.5, 10 and shows 2, 5, 7, 10. A step past an end lands on that end:
    // 12 becomes 10 at 4.0x, and 30, 14, -2 becomes 0 in reverse. At 0.5x the step is still one
    // frame, since slowness is in the interval.
    const Case cases[] = {
        {"4.0x", false, false, 10, 0, {4, 8, 10}},
        {"2.5", true, false, 20, 0, {2, 5, 7, 10, 12, 15, 17, 20}},
        {"1.0x", false, true, 10, 3, {2, 1, 0}},
        {"0.5x", false, false, 5, 3, {4, 5}},
        {"16.0x", false, true, 40, 30, {14, 0}},
        {"1e30", true, false, 7, 0, {7}}, // a huge custom speed lands on the last frame
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.speed);
        bar = std::make_unique<CReshowController>();
        QObject::connect(bar->Slider(), &QSlider::valueChanged, [this](int frame) { shown.push_back(frame); });
        Open(c.lastFrame);
        // The speed is chosen after opening, because opening a file puts it back to 1.0x.
        if (c.custom)
            EnterCustomSpeed(c.speed);
        else
            Choose(c.speed);
        bar->Slider()->setValue(c.from);
        // Moving the slider to the start frame is recorded as well, so the list is emptied to
        // leave just the frames made by ticks.
        shown.clear();
        QTest::mouseClick(bar->ButtonAt(c.reverse ? CReshowController::Reverse : CReshowController::Play),
                          Qt::LeftButton);
        // Checked before ticking, because TickUntilStopped does nothing on a bar that the click
        // failed to start.
        EXPECT_FALSE(bar->IsStopped());
        EXPECT_TRUE(bar->IsTimerActive());
        TickUntilStopped();
        EXPECT_EQ(shown, c.frames);
        EXPECT_TRUE(bar->IsStopped());
        EXPECT_FALSE(bar->IsTimerActive());
        EXPECT_EQ(bar->CurrentFrameLabel()->text(), QString::number(c.frames.back()));
    }
}

TEST_F(ReplayBar, CustomSpeedIsEnteredBeforeTheCustomItem)
{
    Open(10, 40);
    Choose("0.5x");
    Choose("自定义");
    QComboBox* box = bar->SpeedComboBox();
    EXPECT_TRUE(box->isEditable());
    EXPECT_EQ(box->currentText(), QString());
    EXPECT_EQ(box->lineEdit()->placeholderText(), QStringLiteral("输入倍速，如 2.5"));
    EXPECT_EQ(box->styleSheet(), QStringLiteral("border: 1px solid red;"));
    EXPECT_EQ(bar->Speed(), 0.5); // nothing changes until a value is entered
    QTest::keyClicks(box->lineEdit(), QStringLiteral("2.5"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->count(), 14);
    // The new speed takes index 12, becomes the current item and pushes the custom item on to 13,
    // so the custom item stays last.
    EXPECT_EQ(box->itemText(12), QStringLiteral("2.5x"));
    EXPECT_EQ(box->itemText(13), QStringLiteral("自定义"));
    EXPECT_EQ(box->currentIndex(), 12);
    EXPECT_EQ(bar->Speed(), 2.5);
    EXPECT_EQ(box->styleSheet(), QString());
    EXPECT_FALSE(box->isEditable());
    EXPECT_EQ(bar->TimerInterval(), 40);

    // Text the validator does not let through leaves the speed as it was.
    Choose("自定义");
    QTest::keyClicks(box->lineEdit(), QStringLiteral("abc"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->count(), 14);
    EXPECT_EQ(bar->Speed(), 2.5);
}

TEST_F(ReplayBar, ButtonsKeysAndStatesFollowTheStateTable)
{
    Open(10);
    bar->Slider()->setValue(5);
    QPushButton* play = bar->ButtonAt(CReshowController::Play);
    QPushButton* reverse = bar->ButtonAt(CReshowController::Reverse);
    // Reads the bar afresh at each call and compares flags, timer and both button texts as one
    // value. The button of the running direction carries the pause text while the other keeps its
    // own.
    auto state = [&] {
        return std::make_tuple(bar->IsPlayingForward(), bar->IsPlayingReverse(), bar->IsTimerActive(),
                               play->text().toStdString(), reverse->text().toStdString());
    };
    const auto stopped = std::make_tuple(false, false, false, std::string("播放"), std::string("倒放"));
    const auto forward = std::make_tuple(true, false, true, std::string("暂停"), std::string("倒放"));
    const auto backward = std::make_tuple(false, true, true, std::string("播放"), std::string("暂停"));

    EXPECT_EQ(state(), stopped);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(state(), forward);
    QTest::mouseClick(reverse, Qt::LeftButton); // switches direction at once
    EXPECT_EQ(state(), backward);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(state(), forward);
    QTest::mouseClick(play, Qt::LeftButton);
    EXPECT_EQ(state(), stopped);

    struct Key
    {
        Qt::Key key;
        int frame;
    };
    // The rows build on each other: Space stops on frame 5, Left goes from 5 to 4, and Right goes
    // from 4 back to 5. Reverse is started anew for each key, and no tick is driven before the
    // key, so the key alone moves the frame.
    for (const Key& k : {Key{Qt::Key_Space, 5}, Key{Qt::Key_Left, 4}, Key{Qt::Key_Right, 5}})
    {
        QTest::mouseClick(reverse, Qt::LeftButton);
        QTest::keyClick(bar.get(), k.key);
        EXPECT_EQ(state(), stopped) << k.key;
        EXPECT_EQ(bar->Slider()->value(), k.frame) << k.key;
    }

    struct Move
    {
        CReshowController::Button button;
        int frame;
    };
    // The target is set ahead and has to survive the four other moves, since Jump reads it last.
    // The rows are a chain as well: 0, 1, 10, 9, then 7.
    bar->TargetFrameSpinBox()->setValue(7);
    for (const Move& m : {Move{CReshowController::FirstFrame, 0}, Move{CReshowController::NextFrame, 1},
                          Move{CReshowController::LastFrame, 10}, Move{CReshowController::PreviousFrame, 9},
                          Move{CReshowController::Jump, 7}})
    {
        QTest::mouseClick(play, Qt::LeftButton);
        QTest::mouseClick(bar->ButtonAt(m.button), Qt::LeftButton);
        EXPECT_EQ(state(), stopped) << m.button;
        EXPECT_EQ(bar->Slider()->value(), m.frame) << m.button;
    }

    // Play on the last frame stops at the first tick; reverse on frame 0 likewise.
    bar->Slider()->setValue(10);
    QTest::mouseClick(play, Qt::LeftButton);
    bar->OnTimerTick();
    EXPECT_EQ(state(), stopped);
    bar->Slider()->setValue(0);
    QTest::mouseClick(reverse, Qt::LeftButton);
    bar->OnTimerTick();
    EXPECT_EQ(state(), stopped);
}

TEST_F(ReplayBar, ReadOutsOfAnOpenedAndAClosedFile)
{
    // A new bar: zeros, range 0..0, and a slider that sends nothing.
    EXPECT_EQ(bar->Slider()->maximum(), 0);
    EXPECT_TRUE(bar->Slider()->signalsBlocked());

    bar->SetInitValue(250, 25000, 2.5, 0.01, 40);
    EXPECT_EQ(bar->Slider()->minimum(), 0);
    EXPECT_EQ(bar->Slider()->maximum(), 250);
    EXPECT_EQ(bar->Slider()->tickInterval(), 2);
    EXPECT_EQ(bar->Slider()->value(), 250);
    EXPECT_EQ(bar->TargetFrameSpinBox()->maximum(), 250);
    EXPECT_EQ(bar->TargetFrameSpinBox()->value(), 0);
    EXPECT_EQ(bar->CurrentFrameLabel()->text(), QStringLiteral("250"));
    EXPECT_EQ(bar->TotalFramesLabel()->text(), QStringLiteral("250"));
    EXPECT_EQ(bar->TotalTimeLabel()->text(), QStringLiteral("2.5"));
    EXPECT_EQ(bar->TotalStepLabel()->text(), QStringLiteral("25000"));
    EXPECT_TRUE(shown.empty()); // the jump to the last frame reaches nobody
    bar->SetCurrentStepAndTime(100, 1.0 / 3.0);
    EXPECT_EQ(bar->CurrentTimeLabel()->text(), QStringLiteral("0.333333"));
    EXPECT_EQ(bar->CurrentStepLabel()->text(), QStringLiteral("100"));
    // Shows that opening has unblocked the slider and that the connection works, so the empty list
    // above was not empty for want of a listener.
    bar->Slider()->setValue(3);
    EXPECT_EQ(shown, std::vector<int>{3});

    QTest::mouseClick(bar->ButtonAt(CReshowController::Play), Qt::LeftButton);
    bar->SetInitValue(0, 0, 0.0, 0.0, 0); // the file is closed while replay runs
    EXPECT_TRUE(bar->IsStopped());
    EXPECT_FALSE(bar->IsTimerActive());
    // The current time and step still read 0.333333 and 100 before the close, so their zeros prove
    // a reset and not just an untouched label.
    for (QLabel* label : {bar->CurrentFrameLabel(), bar->TotalFramesLabel(), bar->CurrentTimeLabel(),
                          bar->TotalTimeLabel(), bar->CurrentStepLabel(), bar->TotalStepLabel()})
        EXPECT_EQ(label->text(), QStringLiteral("0"));
    EXPECT_EQ(bar->Slider()->maximum(), 0);
    shown.clear();
    QTest::mouseClick(bar->ButtonAt(CReshowController::NextFrame), Qt::LeftButton);
    QTest::keyClick(bar.get(), Qt::Key_Right);
    // With the range at 0..0 the value 1 is clamped to 0. Neither the button, the key nor the
    // slider may send a frame when no file is open.
    bar->Slider()->setValue(1);
    EXPECT_TRUE(shown.empty());
}
} // namespace
