// Benchmarks of the current-frame exports on 10^6 selected disks: the disk file writers into
// memory, and the force sums on cutting lines and fixed lines at 1 and 8 threads. Not run by
// ctest.
#include "BenchModel.h"
#include "DiskFileWriters.h"
#include "LineForces.h"
#include "SelectionFileParser.h"

#include <omp.h>

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace
{
CModelData& SelectedModel()
{
    CModelData& m = BenchModel::Model();
    if (static_cast<int>(m.Selection().SelectedDisks.size()) != m.Header().DiskCount())
    {
        for (int i = 0; i < m.Header().DiskCount(); ++i)
            m.Header().Disks[i].Selected = 1;
        m.RebuildSelectedDiskList();
    }
    return m;
}

void Write(benchmark::State& state, bool (*writer)(QIODevice&, const CPostValues&))
{
    CModelData& m = SelectedModel();
    QByteArray bytes;
    for (auto _ : state)
    {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writer(buffer, m.Values()))
            state.SkipWithError("write failed");
    }
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_Disk(benchmark::State& s) { Write(s, WriteDiskText); }
void BM_DiskG(benchmark::State& s) { Write(s, WriteDiskGText); }
void BM_Disk2(benchmark::State& s) { Write(s, WriteDisk2Stream); }
void BM_DiskG2(benchmark::State& s) { Write(s, WriteDiskG2Stream); }
void BM_DiskF2(benchmark::State& s) { Write(s, WriteDiskF2Stream); }
void BM_DiskC2(benchmark::State& state)
{
    CModelData& m = SelectedModel();
    std::size_t size = 0;
    for (auto _ : state)
        size = BuildDiskC2Bytes(m.Values()).Size();
    state.counters["MB"] = size / 1e6;
}
// Ten vertical cutting lines across the packing; every bond and contact between disks of
// neighbouring columns they separate is summed.
void BM_CuttingLineForce(benchmark::State& state)
{
    CModelData& m = SelectedModel();
    if (CountOf(m.Selection().CuttingLines) == 0)
    {
        m.Selection().CuttingLines.assign(10, CPostSelectionLine{});
        for (int k = 0; k < 10; ++k)
            m.Selection().CuttingLines[k] = MakeSelectionLine(50.5 + 100 * k, -10, 50.5 + 100 * k, 1010);
    }
    omp_set_num_threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeCuttingLineForce(m.Values()));
}

// A floor under the packing with a contact record for every disk of the bottom row.
void BM_FixedLineForce(benchmark::State& state)
{
    CModelData& m = SelectedModel();
    if (CountOf(m.Header().FixedLines) == 0)
    {
        m.Header().FixedLines.assign(1, CPostFixedLine{});
        m.Header().FixedLines[0].X1 = -1, m.Header().FixedLines[0].Y1 = -0.3, m.Header().FixedLines[0].X2 = 1001,
        m.Header().FixedLines[0].Y2 = -0.3;
        m.Selection().SelectedFixedLines = {0};
        m.Frame().PFLContacts.assign(BenchModel::kColumns, CPostFixedLineContact{});
        for (int i = 0; i < BenchModel::kColumns; ++i)
            m.Frame().PFLContacts[i].Disk = i;
        m.RebuildDiskTables();
    }
    omp_set_num_threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeFixedLineForce(m.Values()));
}
} // namespace

BENCHMARK(BM_CuttingLineForce)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixedLineForce)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Disk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Disk2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskG2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskC2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskF2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
