// Saving and opening a project's bytes at scale: the model part with N disks and N bonds plus the
// wrapper, built in memory (save), then staged on a scratch model and loaded into a live one (open,
// the two passes the project widget runs). No file system, no window.
#include "CDataStream.h"
#include "CPreModel.h"
#include "ProjectFileContent.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
std::unique_ptr<CPreModel> ModelOf(int disks)
{
    auto model = std::make_unique<CPreModel>();
    CPreDiskStore& store = model->GetDiskStore();
    const int group = store.AddMaterialGroup("g");
    const int side = 1000;
    for (int i = 0; i < disks; ++i)
        store.AddDisk((i % side) * 2.0, (i / side) * 2.0, 1.0, group);
    CPreBondStore& bonds = model->GetBondStore();
    const int bondGroup = bonds.AddGroup("b");
    for (int i = 0; i + 1 < disks; ++i)
        bonds.AddBond(i, i + 1, bondGroup);
    return model;
}

CProjectWrapper SomeWrapper()
{
    CProjectWrapper w;
    for (int i = 0; i < 10; ++i)
        w.geometryItems.push_back({QStringLiteral("矩形%1").arg(i),
                                   QVariantMap{{"GeoType", 0},
                                               {"VertData", QVariant::fromValue(QList<float>{0, 0, 5, 0, 5, 0, 5, 5, 5,
                                                                                             5, 0, 5, 0, 5, 0, 0})}}});
    w.settings.insert("ModelInfo", QStringLiteral("x"));
    return w;
}

void BM_SaveProjectBytes(benchmark::State& state)
{
    const auto model = ModelOf(static_cast<int>(state.range(0)));
    const CProjectWrapper wrapper = SomeWrapper();
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        CDataStream stream;
        model->Save(stream);
        WriteProjectWrapper(stream, wrapper);
        bytes = stream.Size();
        benchmark::DoNotOptimize(stream.Data());
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_OpenProjectBytes(benchmark::State& state)
{
    const auto model = ModelOf(static_cast<int>(state.range(0)));
    CDataStream saved;
    model->Save(saved);
    WriteProjectWrapper(saved, SomeWrapper());
    for (auto _ : state)
    {
        CProjectWrapper wrapper;
        std::size_t end = 0;
        std::string error;
        if (!StageProjectFile(saved.Data(), saved.Size(), wrapper, end, error))
            state.SkipWithError(error.c_str());
        CPreModel live;
        CDataStream part;
        part.Assign(saved.Data(), end);
        benchmark::DoNotOptimize(live.Load(part));
    }
}
} // namespace

BENCHMARK(BM_SaveProjectBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProjectBytes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
