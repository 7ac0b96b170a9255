// The pre-processor view's tree-object operations at scale: add and update a 10^5-disk group and
// a 10^6-bond group through the widget, then paint once (run under Xvfb with Mesa).
#include "COpenGLView2D.h"
#include "GuiTestApp.h"
#include "MGGraphicsWidget.h"

#include <QList>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
// Times adding, updating and painting a large disk group and a large bond group through the
// widget. The data builders make flat float lists, Item wraps them in the property map the widget
// takes, and both benchmarks share one scene built on first use. One benchmark times the whole
// sequence, the other a single operation with its setup left out of the timing. Without a usable
// display both report an error instead of a time.
QVariantMap Item(int kind, QList<float> data)
{
    QVariantMap item;
    item.insert("GeoShowType", kind);
    item.insert("VertData", QVariant::fromValue(std::move(data)));
    item.insert("GeoShow", true);
    item.insert("UseCustomShow", 0);
    return item;
}

// Disks on a square grid, radius 0.5, speeds growing along the grid.
QList<float> Disks(int count)
{
    // Rounded up so the grid has room for every disk: 100000 gives 317, since 316 squared is only
    // 99856.
    const int side = int(std::ceil(std::sqrt(double(count))));
    QList<float> floats;
    // Eight floats per disk, matching the append below: 800000 for 100000 disks.
    floats.reserve(qsizetype(count) * 8);
    for (int i = 0; i < count; ++i)
        floats.append({float(i % side), float(i / side), 0.5f, float(i % 7), float(i % 5), 0, 0, 0});
    return floats;
}

// Bonds between grid neighbours along x.
QList<float> Bonds(int count)
{
    const int side = int(std::ceil(std::sqrt(double(count))));
    QList<float> floats;
    // Eleven floats per bond: two ends of three floats each, then five zeros.
    floats.reserve(qsizetype(count) * 11);
    for (int i = 0; i < count; ++i)
    {
        // With a million bonds side is 1000, so bond 999 runs from x 999 to 1000 at y 0.
        const float x = float(i % side), y = float(i / side);
        floats.append({x, y, 0.5f, x + 1, y, 0.5f, 0, 0, 0, 0, 0});
    }
    return floats;
}

struct Scene
{
    MGGraphicsWidget widget;
    bool ready = false;
    Scene()
    {
        widget.resize(1200, 900);
        if (!HasDisplay())
            return;
        widget.show();
        ready = QTest::qWaitForWindowExposed(&widget);
        // Grabbing forces a first render, so HasDrawingObjects is asked only after the view has
        // had a chance to set up OpenGL.
        widget.View()->grabFramebuffer();
        ready = ready && widget.View()->HasDrawingObjects();
    }
};

// The application object must exist before a widget is built. The scene is never deleted, so its
// widget is not torn down during static destruction.
Scene& TheScene()
{
    GuiTestApp();
    static Scene* scene = new Scene;
    return *scene;
}

void BM_AddUpdatePaint(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready)
    {
        state.SkipWithError("no display with OpenGL 3.3");
        return;
    }
    const QList<float> disks = Disks(100000);
    const QList<float> bonds = Bonds(1000000);
    MGGraphicsWidget& w = scene.widget;
    for (auto _ : state)
    {
        QVariantMap diskGroup = Item(6, disks), bondGroup = Item(8, bonds);
        w.AddRenderObject(diskGroup);
        w.UpdateRenderObject(diskGroup);
        w.AddRenderObject(bondGroup);
        w.UpdateRenderObject(bondGroup);
        // Painting is otherwise deferred to the event loop; grabbing renders at once and reads the
        // pixels back, which brings the drawing into the measured time.
        const QImage image = w.View()->grabFramebuffer();
        benchmark::DoNotOptimize(image.constBits());
        // Clearing is untimed and lets the next iteration add to an empty view.
        state.PauseTiming();
        w.ClearRenderObjects();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddUpdatePaint)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each operation alone, to see where the time goes.
void BM_Operation(benchmark::State& state)
{
    Scene& scene = TheScene();
    if (!scene.ready)
    {
        state.SkipWithError("no display with OpenGL 3.3");
        return;
    }
    const bool bondsCase = state.range(0) == 1;
    const QList<float> data = bondsCase ? Bonds(1000000) : Disks(100000);
    MGGraphicsWidget& w = scene.widget;
    const int op = int(state.range(1)); // 0 add, 1 update, 2 paint
    for (auto _ : state)
    {
        // Untimed setup brings the view to the state the operation needs: empty for add, group
        // added for update, added and updated for paint.
        state.PauseTiming();
        w.ClearRenderObjects();
        QVariantMap group = Item(bondsCase ? 8 : 6, data);
        if (op != 0)
            w.AddRenderObject(group);
        if (op == 2)
            w.UpdateRenderObject(group);
        state.ResumeTiming();
        if (op == 0)
            w.AddRenderObject(group);
        else if (op == 1)
            w.UpdateRenderObject(group);
        else
            benchmark::DoNotOptimize(w.View()->grabFramebuffer().constBits());
    }
    state.SetLabel(std::string(bondsCase ? "1e6 bonds " : "1e5 disks ") + (op == 0   ? "add"
                                                                           : op == 1 ? "update"
                                                                                     : "paint"));
}
// Two data sets times three operations give six runs.
BENCHMARK(BM_Operation)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    GuiTestApp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
