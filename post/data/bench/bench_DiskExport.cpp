// Benchmarks of the disk file writers on 10^6 selected disks, into memory. Not run by ctest.
#include "BenchModel.h"
#include "DiskFileWriters.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace
{
// Selects every disk on the first call. Later calls find the list as long as the disk count and
// skip the loop, so the benchmarks share one selection.
CModelData& SelectedModel()
{
    CModelData& m = BenchModel::Model();
    if (static_cast<int>(m.m_vSelectedDisks.size()) != m.m_iDN)
    {
        for (int i = 0; i < m.m_iDN; ++i)
            m.m_pDisks[i].Selected = 1;
        m.RebuildSelectedDiskList();
    }
    return m;
}

// The model is fetched before the timed loop, so selecting the disks is not measured. The MB
// counter is the size of the last output, not a sum over iterations: 25,000,000 bytes give 25.
void Write(benchmark::State& state, bool (*writer)(QIODevice&, const CModelData&))
{
    CModelData& m = SelectedModel();
    // Declared outside the loop because the counter reads its size after each buffer is gone.
    QByteArray bytes;
    for (auto _ : state)
    {
        bytes.clear();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writer(buffer, m))
            state.SkipWithError("write failed");
    }
    state.counters["MB"] = bytes.size() / 1e6;
}

void BM_Disk(benchmark::State& s) { Write(s, WriteDiskText); }
void BM_DiskG(benchmark::State& s) { Write(s, WriteDiskGText); }
void BM_Disk2(benchmark::State& s) { Write(s, WriteDisk2Stream); }
void BM_DiskG2(benchmark::State& s) { Write(s, WriteDiskG2Stream); }
void BM_DiskF2(benchmark::State& s) { Write(s, WriteDiskF2Stream); }
// BuildDiskC2Bytes returns its bytes instead of filling a device, so it does not fit the writer
// signature of Write.
void BM_DiskC2(benchmark::State& state)
{
    CModelData& m = SelectedModel();
    std::size_t size = 0;
    for (auto _ : state)
        size = BuildDiskC2Bytes(m).Size();
    state.counters["MB"] = size / 1e6;
}
} // namespace

BENCHMARK(BM_Disk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskG)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Disk2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskG2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskC2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiskF2)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
