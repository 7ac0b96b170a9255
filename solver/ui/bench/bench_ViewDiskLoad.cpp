// Benchmark: the solver view loading a "Disk" layer (the copy into the drawing object) and
// painting it, redrawing it in full after a wheel notch, and painting a step of a middle-button
// pan, at 10^5 and 10^6 disks. Needs a display with OpenGL 3.3 (Xvfb with Mesa:
// xvfb-run -a -s "-screen 0 1280x1024x24" with LIBGL_ALWAYS_SOFTWARE=1).
#include "COpenGLView2D.h"
#include "SolverUiTestApp.h"

#include <QTest>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{
COpenGLView2D* g_view = nullptr;

// n disks of radius 0.4 on a square grid of spacing 1, with some displacement.
std::vector<float> DiskLayer(int n)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<float> floats(static_cast<size_t>(n) * 9);
    for (int i = 0; i < n; ++i)
    {
        float* d = &floats[static_cast<size_t>(i) * 9];
        d[0] = static_cast<float>(i % side);
        d[1] = static_cast<float>(i / side);
        d[2] = 0.4f;
        d[3] = d[4] = 0.0f;
        d[5] = 0.001f * static_cast<float>(i % 97);
        d[6] = 0.0f;
        d[7] = 1.0f;
        d[8] = 0.0f;
    }
    return floats;
}

void FitTo(int n)
{
    const float side = std::ceil(std::sqrt(static_cast<float>(n)));
    const std::vector<float> area{-1,   -1,   side, -1,   0, 0, side, -1,   side, side, 0, 0,
                                  side, side, -1,   side, 0, 0, -1,   side, -1,   -1,   0, 0};
    g_view->LoadCalculationAreaData(static_cast<int>(area.size()), area.data());
    g_view->FitModelToView();
}

void BM_LoadDiskLayer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> layer = DiskLayer(n);
    FitTo(n);
    for (auto _ : state)
        g_view->LoadDiskData(static_cast<int>(layer.size()), layer.data());
    state.SetItemsProcessed(state.iterations() * n);
}

// Load, paint and wait for the frame (grabFramebuffer also reads 800 × 600 pixels back).
void BM_LoadAndPaintDiskLayer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> layer = DiskLayer(n);
    FitTo(n);
    for (auto _ : state)
    {
        g_view->LoadDiskData(static_cast<int>(layer.size()), layer.data());
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A wheel notch at the centre (in and out in turn, so the zoom stays) and the full redraw,
// waited for as above.
void BM_RedrawAfterZoom(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> layer = DiskLayer(n);
    FitTo(n);
    g_view->LoadDiskData(static_cast<int>(layer.size()), layer.data());
    const QPointF centre(g_view->width() / 2.0, g_view->height() / 2.0);
    int notch = 120;
    for (auto _ : state)
    {
        QWheelEvent wheel(centre, g_view->mapToGlobal(centre), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g_view, &wheel);
        notch = -notch;
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// One move of a middle-button pan and the paint that follows it, waited for as above.
void BM_PanStep(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float> layer = DiskLayer(n);
    FitTo(n);
    g_view->LoadDiskData(static_cast<int>(layer.size()), layer.data());
    const QPoint centre(g_view->width() / 2, g_view->height() / 2);
    benchmark::DoNotOptimize(g_view->grabFramebuffer());
    QTest::mousePress(g_view, Qt::MiddleButton, Qt::NoModifier, centre);
    int step = 0;
    for (auto _ : state)
    {
        QTest::mouseMove(g_view, centre + QPoint((step++ % 2 == 0) ? 4 : 0, 0));
        benchmark::DoNotOptimize(g_view->grabFramebuffer());
    }
    QTest::mouseRelease(g_view, Qt::MiddleButton, Qt::NoModifier, centre);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_LoadDiskLayer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndPaintDiskLayer)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterZoom)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SolverUiApp();
    if (!HasDisplay())
    {
        std::puts("bench_solverui_view: no display; run under xvfb-run");
        return 0;
    }
    auto view = std::make_unique<COpenGLView2D>();
    view->resize(800, 600);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()) || (view->grabFramebuffer(), !view->HasDrawingObjects()))
    {
        std::puts("bench_solverui_view: no OpenGL 3.3 context");
        return 0;
    }
    g_view = view.get();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
