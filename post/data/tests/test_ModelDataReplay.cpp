// Replay of a run with a damaged frame, and replay asked for while a whole-run export walks the
// frames: the frame on show, its step and time, and the box that says why a frame is not shown.
#include "ModelDataFixture.h"

#include <QMetaObject>

#include <algorithm>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{
using namespace ProcessFileTest;

// A scripted prompt through which the replay asks for a frame while a message box is up, as the
// replay's timer does while a real box runs its own event loop.
class CReplayingPrompt : public CScriptedPrompt
{
public:
    std::function<void()> onMessage;

    void Information(const std::string& title, const std::string& text) override
    {
        CScriptedPrompt::Information(title, text);
        if (onMessage)
            onMessage();
    }
    void Warning(const std::string& title, const std::string& text) override
    {
        CScriptedPrompt::Warning(title, text);
        if (onMessage)
            onMessage();
    }
};

constexpr int kFrames = 5;
constexpr int kDamaged = 3;    // a middle frame
constexpr double kMarker = 4321.0625; // one disk's x in the damaged frame, found once in the file

// Five frames of a sample run whose frame 3 has one value's tag byte changed.
class ModelDataReplay : public ModelDataFixture
{
protected:
    ModelDataReplay()
    {
        model.SetPrompt(&replaying);
        QObject::connect(&model, &CModelData::CurrentFrameChanged, [this](qlonglong f) { shownFrames.push_back(f); });
    }

    void OpenDamagedRun()
    {
        header = MakeSampleHeader(6, AllQuantities());
        for (int k = 0; k < kFrames; ++k)
            frames.push_back(MakeSampleFrame(header, k));
        frames[kDamaged].disks[4].x = kMarker;
        std::vector<char> bytes = WriteFile(header, frames);
        char pattern[9] = {5}; // the DOUBLE's tag, then its bytes
        std::memcpy(pattern + 1, &kMarker, sizeof kMarker);
        const auto at = std::search(bytes.begin(), bytes.end(), pattern, pattern + sizeof pattern);
        ASSERT_NE(at, bytes.end());
        damagedByte = static_cast<std::size_t>(at - bytes.begin());
        bytes[damagedByte] = '\x7f'; // no value has this tag
        ASSERT_TRUE(Open(bytes));
        ClearAll();
    }

    void ClearAll()
    {
        ClearRecords();
        replaying.ClearRecords();
        shownFrames.clear();
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& r : replaying.Messages())
            texts.push_back(r.text);
        return texts;
    }

    CReplayingPrompt replaying;
    Header header;
    std::vector<Frame> frames;
    std::size_t damagedByte = 0;
    std::vector<qlonglong> shownFrames;
};

// Asked for the damaged frame from the one before it, the model keeps that frame and names it as
// the frame on show, with its step and time, then says in a box which frame could not be shown,
// why, and at which byte of the file.
TEST_F(ModelDataReplay, ADamagedFrameKeepsTheFrameOnShowAndIsSaidInABox)
{
    OpenDamagedRun();
    model.PlayDesignatedFrame(kDamaged - 1);
    ClearAll();
    std::vector<std::string> order; // what the replay is told, and the box, in order
    QObject::connect(&model, &CModelData::FrameLoadFailed, [&](qlonglong f, const QString&) {
        order.push_back("failed " + std::to_string(f));
    });
    QObject::connect(&model, &CModelData::CurrentFrameChanged,
                     [&](qlonglong f) { order.push_back("shown " + std::to_string(f)); });
    replaying.onMessage = [&] { order.push_back("box"); };

    model.PlayDesignatedFrame(kDamaged);
    EXPECT_EQ(model.m_lCurrentFrame, kDamaged - 1);
    EXPECT_EQ(order, (std::vector<std::string>{"failed 3", "shown 2", "box"}));
    ASSERT_EQ(stepTimes.size(), 1u);
    EXPECT_EQ(stepTimes[0].first, frames[kDamaged - 1].step);
    EXPECT_EQ(stepTimes[0].second, frames[kDamaged - 1].time);
    EXPECT_NE(std::find(layerOrder.begin(), layerOrder.end(), "Disk"), layerOrder.end());
    ASSERT_EQ(replaying.Messages().size(), 1u);
    EXPECT_EQ(replaying.Messages()[0].kind, CScriptedPrompt::Kind::Warning);
    EXPECT_EQ(replaying.Messages()[0].title, "提示");
    const std::string text = replaying.Messages()[0].text;
    const std::string first = "无法显示第 3 帧，仍显示第 2 帧。\n帧 3 数据已损坏：";
    const std::string position = "（字节位置 " + std::to_string(damagedByte) + "）";
    EXPECT_EQ(text.compare(0, first.size(), first), 0) << text;
    EXPECT_TRUE(text.size() > position.size() &&
                text.compare(text.size() - position.size(), position.size(), position) == 0)
        << text << "\nexpected the end " << position;

    // The frame after it still plays, and says nothing.
    ClearAll();
    model.PlayDesignatedFrame(kDamaged + 1);
    EXPECT_EQ(shownFrames, std::vector<qlonglong>{kDamaged + 1});
    EXPECT_TRUE(replaying.Messages().empty());
}

// A frame the replay asks for while a whole-run export holds the model, during its walk or its
// messages, waits: the replay is told the frame on show each time, and the frame asked last is
// shown once, after the messages.
TEST_F(ModelDataReplay, AFrameAskedDuringAWalkAndItsMessagesIsShownAfterThem)
{
    OpenDamagedRun();
    model.PlayDesignatedFrame(1);
    ClearAll();
    replaying.OnProgress([this](int step) {
        if (step == 1)
            model.PlayDesignatedFrame(4); // during the walk
    });
    std::size_t stepTimesDuringMessage = 99;
    replaying.onMessage = [&] {
        model.PlayDesignatedFrame(0); // during the walk's message about frame 3
        stepTimesDuringMessage = stepTimes.size();
    };
    const std::string path = files.Write("steps.txt", {}).string();
    EXPECT_FALSE(model.ExportOtherHistoryData(1, path));
    replaying.OnProgress({});
    replaying.onMessage = {};

    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_NE(Texts()[0].find("第 3 帧无法读取"), std::string::npos) << Texts()[0];
    EXPECT_EQ(stepTimesDuringMessage, 0u) << "a frame was shown behind the walk's message";
    EXPECT_EQ(shownFrames, (std::vector<qlonglong>{1, 1, 0}));
    ASSERT_EQ(stepTimes.size(), 1u);
    EXPECT_EQ(stepTimes[0].first, frames[0].step);
    EXPECT_EQ(model.m_lCurrentFrame, 0);
}

// A walk that ends by a throw gives the model back: the replay's next frame is shown.
TEST_F(ModelDataReplay, AWalkThatThrowsLeavesTheReplayWorking)
{
    OpenDamagedRun();
    model.PlayDesignatedFrame(1);
    ClearAll();
    const std::string path = files.Write("steps.txt", {}).string();
    replaying.OnProgress([](int) { throw std::runtime_error("the bar failed"); });
    EXPECT_THROW(model.ExportOtherHistoryData(1, path), std::runtime_error);
    replaying.OnProgress({});
    EXPECT_FALSE(replaying.ProgressShown());

    ClearAll();
    model.PlayDesignatedFrame(0);
    EXPECT_EQ(model.m_lCurrentFrame, 0);
    EXPECT_EQ(shownFrames, std::vector<qlonglong>{0});
    ASSERT_EQ(stepTimes.size(), 1u) << "the replay stays frozen";
    EXPECT_EQ(stepTimes[0].first, frames[0].step);
}
} // namespace
