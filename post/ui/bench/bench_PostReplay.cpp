// bench_postapp_replay: the post-processor window on a large process file (path in the
// environment variable VOREX_POST_BENCH_FILE, for example a 10^5-disk run written by
// vorex_make_settling_task and vorex_run_task). Milliseconds per replayed frame from a slider step
// to the painted frame, and its parts apart (frame load, packing and upload of the changing
// layers, paintGL with the read-back of the image); and from a box pick over half the disks to
// the refreshed, painted disk layer.
// Also "打开计算过程文件…" from the File menu on a generated file of 10^5 and 10^6 disks (header
// and one frame, as a run saved once): the open's wall time and the longest interval in which the
// GUI thread processed no events (a timer ticks every 5 ms; the prompt's progress bar processes
// events as the real one does), the time the window is frozen.
// And a whole-run history export of a generated 10^5-disk, 100-frame run on the window's model:
// its wall time and the longest interval without events.
// Needs a display (Xvfb with Mesa).
#include "CMainWindow.h"
#include "CModelData.h"
#include "COpenGLView2D.h"
#include "CReshowController.h"
#include "GuiTestApp.h"
#include "CScriptedPrompt.h"
#include "IPrompt.h"
#include "ProcessFileTestWriter.h"
#include "ProgramBenchmarkMain.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSlider>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace
{
// Answers nothing and shows nothing, so the count messages of the picks cost nothing.
class CSilentPrompt : public IPrompt
{
public:
    void Information(const std::string&, const std::string&) override {}
    void Warning(const std::string&, const std::string&) override {}
    void Critical(const std::string&, const std::string&) override {}
    bool Question(const std::string&, const std::string&) override { return false; }
    std::string GetOpenFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string GetSaveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::optional<PromptColor> GetColor(const std::optional<PromptColor>&, const std::string&) override { return {}; }
};

struct CSession
{
    CSilentPrompt prompt;
    std::unique_ptr<CMainWindow> window;
    std::string error;
    int frames = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;

    static CSession& Get()
    {
        static CSession session;
        return session;
    }

    CSession()
    {
        GuiTestApp();
        const char* path = std::getenv("VOREX_POST_BENCH_FILE");
        if (path == nullptr || !HasDisplay())
        {
            error = "needs VOREX_POST_BENCH_FILE and a display";
            return;
        }
        window = std::make_unique<CMainWindow>();
        window->SetPrompt(&prompt);
        window->resize(1280, 900);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        CModelData& m = *window->Model();
        if (!m.OpenFile(path))
        {
            error = "the file does not open";
            return;
        }
        frames = static_cast<int>(m.m_lTotalFrames) + 1;
        xMin = yMin = 1e300, xMax = yMax = -1e300;
        for (int i = 0; i < m.Header().DiskCount(); ++i)
        {
            xMin = std::min(xMin, m.Header().Disks[i].X), xMax = std::max(xMax, m.Header().Disks[i].X);
            yMin = std::min(yMin, m.Header().Disks[i].Y), yMax = std::max(yMax, m.Header().Disks[i].Y);
        }
        QCoreApplication::processEvents();
    }

    // Paints the view now and waits until the GL work is done.
    void Paint()
    {
        COpenGLView2D& view = *window->View();
        // Marked dirty first: a repaint of an unchanged GL widget only composes its last image.
        view.update();
        view.repaint();
        view.makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
        view.doneCurrent();
    }
};

bool Ready(benchmark::State& state)
{
    CSession& s = CSession::Get();
    if (!s.error.empty())
        state.SkipWithError(s.error.c_str());
    return s.error.empty();
}

void BM_SliderStepToPaintedFrame(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CSession& s = CSession::Get();
    QSlider* slider = s.window->ReplayBar()->Slider();
    int frame = 0;
    for (auto _ : state)
    {
        frame = (frame + 1) % s.frames;
        slider->setValue(frame);
        s.Paint();
    }
    state.counters["disks"] = s.window->Model()->Header().DiskCount();
    state.counters["frames"] = s.frames;
}

void BM_FrameLoad(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CSession& s = CSession::Get();
    int frame = 0;
    for (auto _ : state)
    {
        frame = (frame + 1) % s.frames;
        benchmark::DoNotOptimize(s.window->Model()->LoadFrame(frame));
    }
}

void BM_PackAndUploadChangingLayers(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CSession& s = CSession::Get();
    for (auto _ : state)
    {
        s.window->Model()->UpdateViewData("ChangeableData");
        s.window->View()->makeCurrent();
        QOpenGLContext::currentContext()->functions()->glFinish();
        s.window->View()->doneCurrent();
    }
}

// paintGL of the frame on show into the view's framebuffer, with the read-back of the image.
void BM_PaintGLWithReadBack(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CSession& s = CSession::Get();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.window->View()->grabFramebuffer());
}

void BM_BoxPickOverHalfTheDisksToPaintedLayer(benchmark::State& state)
{
    if (!Ready(state))
        return;
    CSession& s = CSession::Get();
    QComboBox* strategy = s.window->PickStrategyComboBox();
    const double middle = 0.5 * (s.xMin + s.xMax);
    int k = 0;
    for (auto _ : state)
    {
        // Alternately add and remove the left half, so every pick changes the layer.
        strategy->setCurrentIndex(k++ % 2);
        std::vector<double> xs{s.xMin - 1.0, middle}, ys{s.yMin - 1.0, s.yMax + 1.0};
        emit s.window->View()->SelectFrameChanged(xs, ys);
        s.Paint();
    }
    strategy->setCurrentIndex(0);
}

// The scripted prompt whose progress bar processes events while it is moved, as QProgressDialog does.
// It notes when the bar first reached each step.
class CEventLoopPrompt : public CScriptedPrompt
{
public:
    bool SetProgress(std::int64_t value) override
    {
        if (clock != nullptr)
            firstAt.emplace(value, clock->nsecsElapsed());
        QCoreApplication::processEvents();
        return CScriptedPrompt::SetProgress(value);
    }
    // Milliseconds from the command to the bar's first value at least `step`; 0 if never.
    double MillisecondsTo(std::int64_t step) const
    {
        const auto at = firstAt.lower_bound(step);
        return at == firstAt.end() ? 0.0 : static_cast<double>(at->second) * 1e-6;
    }

    const QElapsedTimer* clock = nullptr;
    std::map<std::int64_t, qint64> firstAt;
};

// A process file of `disks` disks with the basic data only and one frame, in the temporary
// directory until the benchmark ends.
const std::filesystem::path& OpenBenchFile(int disks)
{
    static std::map<int, std::filesystem::path> files;
    auto& path = files[disks];
    if (path.empty())
    {
        path = std::filesystem::temp_directory_path() / ("vorex_bench_open_" + std::to_string(disks) + ".VXFP2");
        const ProcessFileTest::Header h = ProcessFileTest::MakeSampleHeader(disks, {"BasicData"});
        ProcessFileTest::SaveBytes(path, ProcessFileTest::WriteFile(h, {ProcessFileTest::MakeSampleFrame(h, 1)}));
    }
    return path;
}

// The window of a command's benchmark, shown with the prompt; false (the benchmark skipped)
// without a display.
bool ShowWindow(benchmark::State& state, CMainWindow& window, IPrompt& prompt)
{
    if (!HasDisplay())
    {
        state.SkipWithError("needs a display");
        return false;
    }
    window.SetPrompt(&prompt);
    window.resize(1280, 900);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    return true;
}

// The GUI thread's heartbeat while it lives: a timer that ticks every 5 ms when events are
// processed; `longest` keeps the longest gap between two ticks, the end included.
class CHeartbeat
{
public:
    CHeartbeat(const QElapsedTimer& clock, qint64& longest) : m_clock(clock), m_longest(longest)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
        m_timer.start();
    }
    ~CHeartbeat() { Tick(); }

private:
    void Tick()
    {
        m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
        m_last = m_clock.nsecsElapsed();
    }

    const QElapsedTimer& m_clock;
    qint64& m_longest;
    qint64 m_last = 0;
    QTimer m_timer;
};

void BM_OpenFromTheFileMenu(benchmark::State& state)
{
    GuiTestApp();
    CEventLoopPrompt prompt;
    CMainWindow window;
    if (!ShowWindow(state, window, prompt))
        return;
    const std::filesystem::path& path = OpenBenchFile(static_cast<int>(state.range(0)));
    qint64 longest = 0, barSteps = 0, parseSteps = 0;
    for (auto _ : state)
    {
        prompt.QueueFileName(path.string());
        QElapsedTimer clock;
        clock.start();
        prompt.firstAt.clear();
        prompt.clock = &clock;
        {
            const CHeartbeat heartbeat(clock, longest);
            window.Action(QStringLiteral("打开文件"))->trigger();
        }
        prompt.clock = nullptr;
        state.PauseTiming();
        if (!window.Model()->IsFileOpen())
            state.SkipWithError("the file does not open");
        barSteps = static_cast<qint64>(prompt.ProgressValues().size());
        const std::vector<std::int64_t>& values = prompt.ProgressValues();
        parseSteps = std::count_if(values.begin(), values.end(), [](std::int64_t v) { return v > 400 && v < 800; });
        window.Action(QStringLiteral("关闭文件"))->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    // When the last open's bar reached the end of the header's parse, of the read (the model
    // then takes the file on the GUI thread) and of the view layers.
    state.counters["header_ms"] = prompt.MillisecondsTo(800);
    state.counters["read_ms"] = prompt.MillisecondsTo(950);
    state.counters["layers_ms"] = prompt.MillisecondsTo(1000);
    state.counters["longest_frozen_ms"] = static_cast<double>(longest) * 1e-6;
    state.counters["bar_steps"] = static_cast<double>(barSteps);
    // Values the bar took inside the header's parse (between 40 % and 80 %).
    state.counters["parse_steps"] = static_cast<double>(parseSteps);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) * 1e-6;
}

// A run of `disks` disks with every quantity and `frames` frames (two frames written in turn), in
// the temporary directory until the benchmark ends.
const std::filesystem::path& HistoryBenchFile(int disks, int frames)
{
    static std::filesystem::path path;
    if (path.empty())
    {
        path = std::filesystem::temp_directory_path() /
               ("vorex_bench_window_history_" + std::to_string(disks) + "x" + std::to_string(frames) + ".VXFP2");
        const ProcessFileTest::Header h = ProcessFileTest::MakeSampleHeader(disks, ProcessFileTest::AllQuantities());
        std::vector<char> header, even, odd;
        ProcessFileTest::AppendRecord(header, ProcessFileTest::WriteHeader(h));
        ProcessFileTest::AppendRecord(even, ProcessFileTest::WriteFrame(h, ProcessFileTest::MakeSampleFrame(h, 1)));
        ProcessFileTest::AppendRecord(odd, ProcessFileTest::WriteFrame(h, ProcessFileTest::MakeSampleFrame(h, 2)));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        for (int k = 0; k < frames; ++k)
        {
            const std::vector<char>& f = k % 2 ? odd : even;
            out.write(f.data(), static_cast<std::streamsize>(f.size()));
        }
    }
    return path;
}

// The whole-run history of the mean X of every disk ("导出全程数据" → "圆盘数据", the choice after
// the dialogs) on the window's model with the window's prompt: the export's wall time and the
// longest interval in which the GUI thread processed no events.
void BM_WholeRunExportThroughTheWindow(benchmark::State& state)
{
    GuiTestApp();
    CEventLoopPrompt prompt;
    CMainWindow window;
    if (!ShowWindow(state, window, prompt))
        return;
    const std::filesystem::path& path =
        HistoryBenchFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::filesystem::path target = std::filesystem::temp_directory_path() / "vorex_bench_window_history.txt";
    CModelData& model = *window.Model();
    if (!model.OpenFile(path.string()))
    {
        state.SkipWithError("the file does not open");
        return;
    }
    model.SelectAllDisks();
    QCoreApplication::processEvents();
    qint64 longest = 0;
    for (auto _ : state)
    {
        QElapsedTimer clock;
        clock.start();
        const CHeartbeat heartbeat(clock, longest);
        if (!model.ExportSelectedDiskHistoryData(16, target.string())) // mean X
            state.SkipWithError("the export failed");
    }
    state.counters["longest_frozen_ms"] = static_cast<double>(longest) * 1e-6;
    state.counters["bar_steps"] = static_cast<double>(prompt.ProgressValues().size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) * 1e-6;
    std::error_code ec;
    std::filesystem::remove(target, ec);
}

BENCHMARK(BM_WholeRunExportThroughTheWindow)
    ->Args({100000, 100})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenFromTheFileMenu)->Arg(100000)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderStepToPaintedFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PackAndUploadChangingLayers)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PaintGLWithReadBack)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BoxPickOverHalfTheDisksToPaintedLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
} // namespace

int main(int argc, char** argv)
{
    const int code = RunBenchmarksAsTheProgramsStart(argc, argv);
    std::error_code ec;
    std::filesystem::remove(std::filesystem::temp_directory_path() / "vorex_bench_window_history_100000x100.VXFP2", ec);
    for (int disks : {100000, 1000000})
        std::filesystem::remove(
            std::filesystem::temp_directory_path() / ("vorex_bench_open_" + std::to_string(disks) + ".VXFP2"), ec);
    return code;
}
