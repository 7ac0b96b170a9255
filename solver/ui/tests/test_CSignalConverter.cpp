// The observer bridge: order and thread of delivery, copies of texts and view layers.
#include "CSignalConverter.h"
#include "SolverUiTestApp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Records what arrives and on which thread.
struct CReceiver
{
    // Labels, steps and texts share this one list, so a test can check their order across
    // different signals and not just within one. View layers go to a list of their own.
    std::vector<std::string> events;
    bool offGuiThread = false;
    std::vector<std::vector<float>> layers;
    // Reused as the target of each Take; a layer that arrived is then copied from here into
    // layers, so later takes leave the recorded ones alone.
    std::vector<float> buffer;

    // The lambdas hold this receiver's address, so it must stay in place and alive while signals
    // can still arrive. The context object decides the delivery thread: with Qt's default
    // connection type a signal sent from another thread is queued to the context's thread, and one
    // sent from the same thread calls the lambda directly.
    void Connect(CSignalConverter& converter, QObject& context)
    {
        // The OR makes the flag stick: one delivery on a wrong thread keeps it true, whatever
        // arrives later.
        auto onGui = [this] { offGuiThread = offGuiThread || QThread::currentThread() != qApp->thread(); };
        QObject::connect(&converter, &CSignalConverter::CalculationStateLabelChanged, &context, [=, this](int label) {
            onGui();
            events.push_back("label " + std::to_string(label));
        });
        QObject::connect(&converter, &CSignalConverter::CalculationProgressDataChanged, &context,
                         [=, this](qlonglong step, double) {
                             onGui();
                             events.push_back("step " + std::to_string(step));
                         });
        QObject::connect(&converter, &CSignalConverter::TextDataChanged, &context,
                         [=, this](std::string key, std::string value) {
                             onGui();
                             events.push_back(key + "=" + value);
                         });
        // When Take returns false nothing is recorded, so the number of layers counts the copies
        // really taken and not the signals sent.
        QObject::connect(&converter, &CSignalConverter::ViewDataChanged, &context,
                         [=, this](std::string, int, CViewLayerCopy copy) {
                             onGui();
                             if (copy.Take(buffer))
                                 layers.push_back(buffer);
                         });
    }
};

// Queued calls are delivered only while this thread processes events. After 30 seconds the loop
// gives up without failing the test, so callers must check the condition again themselves.
void SpinUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

class SignalConverterTest : public ::testing::Test
{
protected:
    // The receiver dereferences qApp, so the application has to exist before a test runs.
    void SetUp() override { SolverUiApp(); }
};

TEST_F(SignalConverterTest, CalculationThreadCallsArriveQueuedInOrderWithTheirValues)
{
    CSignalConverter converter;
    QObject context;
    CReceiver receiver;
    receiver.Connect(converter, context);

    // Sending from a thread other than the context's is what makes these deliveries queued.
    std::thread calculation([&] {
        converter.SendCalculationStateLabel(10);
        std::string value = "first";
        for (int step = 1; step <= 50; ++step)
        {
            converter.SendCalculationProgressData(step, step * 1e-5);
            converter.SendTextData("Step", value);
            value = "changed after the call " + std::to_string(step); // the sent text was copied
        }
        converter.SendCalculationStateLabel(3);
    });
    // This thread processes no events up to here, so even with all sends finished the list must
    // still be empty.
    calculation.join();
    EXPECT_TRUE(receiver.events.empty()); // nothing delivered inside the calculation thread's calls

    // One label, 50 pairs of step and text, and one closing label give 1 + 2 * 50 + 1 = 102
    // events.
    SpinUntil([&] { return receiver.events.size() == 102; });
    ASSERT_EQ(receiver.events.size(), 102u);
    EXPECT_FALSE(receiver.offGuiThread);
    EXPECT_EQ(receiver.events.front(), "label 10");
    // Step n sits at index 2n - 1 and its text at 2n. Index 4 is thus the text of step 2, sent
    // after value was rewritten at the end of step 1.
    EXPECT_EQ(receiver.events[1], "step 1");
    EXPECT_EQ(receiver.events[2], "Step=first");
    EXPECT_EQ(receiver.events[4], "Step=changed after the call 1");
    EXPECT_EQ(receiver.events.back(), "label 3");
}

TEST_F(SignalConverterTest, GuiThreadCallsArriveBeforeTheCallReturns)
{
    CSignalConverter converter;
    QObject context;
    CReceiver receiver;
    receiver.Connect(converter, context);
    // Sender and context share a thread here, so the checks can follow without spinning the event
    // loop.
    converter.SendCalculationStateLabel(1);
    const float floats[] = {1, 2, 3};
    converter.SendViewData("Disk", 3, floats);
    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0], "label 1");
    ASSERT_EQ(receiver.layers.size(), 1u);
    EXPECT_EQ(receiver.layers[0], (std::vector<float>{1, 2, 3}));
    // A zero count with a null pointer still counts as a layer: it arrives, and it is empty.
    converter.SendViewData("Disk", 0, nullptr);
    ASSERT_EQ(receiver.layers.size(), 2u);
    EXPECT_TRUE(receiver.layers[1].empty());
}

// A solver that rewrites and resizes (reallocates) its buffer right after every export: the GUI
// thread only ever sees whole copies, newest last, and at most one waits per layer.
TEST_F(SignalConverterTest, ViewLayersAreCopiedAndOnlyTheNewestWaits)
{
    CSignalConverter converter;
    QObject context;
    CReceiver receiver;
    receiver.Connect(converter, context);
    constexpr int kExports = 300;
    std::atomic<bool> done{false};
    std::thread calculation([&] {
        for (int generation = 1; generation <= kExports; ++generation)
        {
            // The size follows the generation: 1 gives 2000 floats, 12 gives 13000 and 13 drops
            // back to 1000. Every float holds the generation number, so a copy mixing two exports
            // or having the wrong length shows up below.
            std::vector<float> buffer(static_cast<std::size_t>(1 + generation % 13) * 1000, float(generation));
            converter.SendViewData("Disk", static_cast<int>(buffer.size()), buffer.data());
            buffer.assign(buffer.size() * 2, -1.0f); // rewritten and reallocated at once
        }
        done = true;
    });
    // The loop may end with the last export still waiting, which is why the spin after the join is
    // needed.
    while (!done) // the GUI thread takes copies while the solver keeps exporting
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    calculation.join();
    // The empty check must come first, because back() on an empty vector is undefined.
    SpinUntil([&] { return !receiver.layers.empty() && receiver.layers.back().front() == float(kExports); });
    ASSERT_FALSE(receiver.layers.empty());
    EXPECT_LE(receiver.layers.size(), static_cast<std::size_t>(kExports));
    float previous = 0;
    for (const auto& layer : receiver.layers)
    {
        ASSERT_FALSE(layer.empty());
        const float generation = layer.front();
        // Strictly greater allows skipped generations but neither a repeated layer nor an older
        // one after a newer one.
        EXPECT_GT(generation, previous);
        previous = generation;
        // The length must belong to the same export as the content: for generation 300, 300 % 13
        // is 1, so 2000 floats.
        EXPECT_EQ(layer.size(), static_cast<std::size_t>(1 + int(generation) % 13) * 1000);
        for (float value : layer)
            ASSERT_EQ(value, generation);
    }
    EXPECT_EQ(previous, float(kExports));
}
