// Throughput of the block product and the conjugate-gradient iteration at several sizes and thread
// counts, the product under the candidate OpenMP schedules, and the machine's own bound on a team's
// pass over the disks.
#include "KernelSolve.h"
#include "KernelSolveTeam.h"
#include "KernelTestSystems.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <map>
#include <memory>

namespace
{

using namespace DiskDDASolver;

// Lattice systems (about two pair and two mirror entries per disk), built once per size.
CKernelArrays& System(int64_t n)
{
    static std::map<int64_t, std::unique_ptr<CKernelArrays>> systems;
    auto& slot = systems[n];
    if (!slot)
    {
        slot = std::make_unique<CKernelArrays>();
        Testing::BuildRandomBlockSystem(*slot, {static_cast<int32_t>(n), 2, true, 0.0, 42}, nullptr);
    }
    return *slot;
}

// The input (u, v, r) and output vectors of the products at size n.
struct CProductVectors
{
    std::vector<double> U, V, R, OutU, OutV, OutR;
};

CProductVectors& Vectors(int64_t n)
{
    static std::map<int64_t, CProductVectors> vectors;
    CProductVectors& v = vectors[n];
    if (v.U.empty())
    {
        const auto size = static_cast<size_t>(n);
        v.U.resize(size);
        for (int64_t i = 0; i < n; ++i)
            v.U[i] = 1.0 + 1e-6 * static_cast<double>(i % 97);
        v.V.assign(size, 0.0);
        v.R.assign(size, 0.0);
        v.OutU.assign(size, 0.0);
        v.OutV.assign(size, 0.0);
        v.OutR.assign(size, 0.0);
    }
    return v;
}

double EntriesPerDisk(const CKernelArrays& s)
{
    int64_t entries = 0;
    for (int32_t i = 0; i < s.d_DiskCount; ++i)
        entries += s.d_DiskPairCount[i] + s.d_DiskMirrorCount[i];
    return static_cast<double>(entries) / s.d_DiskCount;
}

// Bytes a product reads and writes per disk: diagonal block (6 doubles), list heads (4 int32),
// per entry the block (9 doubles), flag and column (2 int32) and the column disk's input (3
// doubles), the own input and the output (3 doubles each).
double ProductBytesPerDisk(const CKernelArrays& s)
{
    return 6 * 8 + 4 * 4 + EntriesPerDisk(s) * (9 * 8 + 2 * 4 + 3 * 8) + 2 * 3 * 8;
}

// One CG iteration as the solve counts it (CSolveReport::BytesPerIteration) for the last solve.
double IterationBytesPerDisk(const CKernelArrays& s)
{
    return static_cast<double>(s.d_LastSolve.BytesPerIteration) / static_cast<double>(s.d_DiskCount);
}

void BM_MatrixProduct(benchmark::State& state)
{
    CKernelArrays& s = System(state.range(0));
    CProductVectors& v = Vectors(state.range(0));
    const int saved = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            MultiplyKernelMatrix(s, v.U.data(), v.V.data(), v.R.data(), v.OutU.data(), v.OutV.data(), v.OutR.data()));
    }
    omp_set_num_threads(saved);
    const double n = static_cast<double>(state.range(0));
    state.counters["disks/s"] = benchmark::Counter(n * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes/disk"] = ProductBytesPerDisk(s);
    state.counters["GB/s"] =
        benchmark::Counter(n * ProductBytesPerDisk(s) * state.iterations() / 1e9, benchmark::Counter::kIsRate);
}

// Twenty iterations from a zero start; streamChunk -1 keeps the default schedule of the update loops.
void RunConjugateGradient(benchmark::State& state, int streamChunk)
{
    constexpr int64_t kIterations = 20;
    CKernelArrays& s = System(state.range(0));
    const int saved = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    const int savedChunk = s.m_StreamChunk;
    if (streamChunk >= 0)
        s.m_StreamChunk = streamChunk;
    s.d_SolveTolerance = 0.0;
    s.d_SolveRelativeTolerance = 0.0;
    s.d_SolveIterationLimit = kIterations;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::fill(s.d_DiskDisplacementX.begin(), s.d_DiskDisplacementX.end(), 0.0);
        std::fill(s.d_DiskDisplacementY.begin(), s.d_DiskDisplacementY.end(), 0.0);
        std::fill(s.d_DiskRotation.begin(), s.d_DiskRotation.end(), 0.0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(SolveKernelSystem(s));
    }
    s.m_StreamChunk = savedChunk;
    omp_set_num_threads(saved);
    const double n = static_cast<double>(state.range(0));
    state.counters["disk-iter/s"] =
        benchmark::Counter(n * kIterations * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["bytes/disk/iter"] = IterationBytesPerDisk(s);
    state.counters["GB/s"] = benchmark::Counter(n * kIterations * IterationBytesPerDisk(s) * state.iterations() / 1e9,
                                                benchmark::Counter::kIsRate);
}

void BM_ConjugateGradient(benchmark::State& state) { RunConjugateGradient(state, -1); }

// The update loops' schedule: 0 static, 1 dynamic blocks of 512 disks.
void BM_SolveStreamSchedule(benchmark::State& state) { RunConjugateGradient(state, static_cast<int>(state.range(2))); }

// Schedule candidates for the row loops: -1 one disk per dynamic chunk (the plain per-disk loop),
// 0 static blocks of 512 disks, k > 0 dynamic chunks of k such blocks.
void BM_ProductSchedule(benchmark::State& state)
{
    CKernelArrays& s = System(state.range(0));
    CProductVectors& vectors = Vectors(state.range(0));
    const int saved = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(1)));
    const int chunk = static_cast<int>(state.range(2));
    const int savedChunk = s.m_RowChunk;
    s.m_RowChunk = chunk;
    const int64_t n = s.d_DiskCount;
    for (auto _ : state)
    {
        if (chunk >= 0)
        {
            benchmark::DoNotOptimize(MultiplyKernelMatrix(s, vectors.U.data(), vectors.V.data(), vectors.R.data(),
                                                          vectors.OutU.data(), vectors.OutV.data(),
                                                          vectors.OutR.data()));
            continue;
        }
        const double* u = vectors.U.data();
        const double* v = vectors.V.data();
        const double* r = vectors.R.data();
        double dot = 0.0;
#pragma omp parallel for schedule(dynamic, 1) reduction(+ : dot)
        for (int64_t i = 0; i < n; ++i)
        {
            double au = s.d_DiagUU[i] * u[i] + s.d_DiagUV[i] * v[i] + s.d_DiagUR[i] * r[i];
            double av = s.d_DiagUV[i] * u[i] + s.d_DiagVV[i] * v[i] + s.d_DiagVR[i] * r[i];
            double ar = s.d_DiagUR[i] * u[i] + s.d_DiagVR[i] * v[i] + s.d_DiagRR[i] * r[i];
            for (int32_t p = s.d_DiskPairStart[i]; p < s.d_DiskPairStart[i] + s.d_DiskPairCount[i]; ++p)
            {
                if (s.d_PairFlag[p] > 0)
                    continue;
                const int32_t j = s.d_PairColumnDisk[p];
                au += s.d_PairBlockUU[p] * u[j] + s.d_PairBlockUV[p] * v[j] + s.d_PairBlockUR[p] * r[j];
                av += s.d_PairBlockVU[p] * u[j] + s.d_PairBlockVV[p] * v[j] + s.d_PairBlockVR[p] * r[j];
                ar += s.d_PairBlockRU[p] * u[j] + s.d_PairBlockRV[p] * v[j] + s.d_PairBlockRR[p] * r[j];
            }
            for (int32_t q = s.d_DiskMirrorStart[i]; q < s.d_DiskMirrorStart[i] + s.d_DiskMirrorCount[i]; ++q)
            {
                if (s.d_MirrorFlag[q] > 0)
                    continue;
                const int32_t j = s.d_MirrorColumnDisk[q];
                au += s.d_MirrorBlockUU[q] * u[j] + s.d_MirrorBlockUV[q] * v[j] + s.d_MirrorBlockUR[q] * r[j];
                av += s.d_MirrorBlockVU[q] * u[j] + s.d_MirrorBlockVV[q] * v[j] + s.d_MirrorBlockVR[q] * r[j];
                ar += s.d_MirrorBlockRU[q] * u[j] + s.d_MirrorBlockRV[q] * v[j] + s.d_MirrorBlockRR[q] * r[j];
            }
            vectors.OutU[i] = au;
            vectors.OutV[i] = av;
            vectors.OutR[i] = ar;
            dot += u[i] * au + v[i] * av + r[i] * ar;
        }
        benchmark::DoNotOptimize(dot);
    }
    s.m_RowChunk = savedChunk;
    omp_set_num_threads(saved);
    state.counters["disks/s"] =
        benchmark::Counter(static_cast<double>(n) * state.iterations(), benchmark::Counter::kIsRate);
}

// The most a team can gain on a pass of the solve at this size on this machine: the solution update's
// own rows (UpdateRow) over equal contiguous parts of the disks, no order between the threads, one
// wait of the solve's team barrier a pass and the sum of the threads' parts after it, each thread's
// part in its own cache from pass to pass. An iteration of the solve has this pass and the sweeps,
// which also wait in the colours' order: their speed-up at a size stays below this one's.
void BM_TeamPassBound(benchmark::State& state)
{
    using namespace SolveDetail;
    constexpr int kPasses = 200;
    const int64_t n = state.range(0);
    const int team = static_cast<int>(state.range(1));
    const auto size = static_cast<size_t>(n);
    std::vector<double> xu(size, 0.0), xv(size, 0.0), xr(size, 0.0);
    std::vector<CVec3> r(size, {1.0, 0.5, 0.25}), z(size, {1e-3, 2e-3, 3e-3}), q(size, {2e-3, 1e-3, 4e-3});
    std::vector<CSolveBlock> diagonal(size, {1e-3, 1e-5, 1e-6, 2e-3, 1e-5, 1e-4});
    std::vector<double> parts(static_cast<size_t>(2 * 8 * team), 0.0);
    double total = 0.0;
    for (auto _ : state)
    {
        CTeamBarrier barrier;
#pragma omp parallel num_threads(team)
        {
            const int t = omp_get_thread_num();
            const int threads = omp_get_num_threads();
            const int64_t begin = n * t / threads, end = n * (t + 1) / threads;
            for (int pass = 0; pass < kPasses; ++pass)
            {
                const double alpha = 1e-9 * (pass + 1);
                double sum = 0.0;
                for (int64_t i = begin; i < end; ++i)
                    sum += UpdateRow(alpha, xu[i], xv[i], xr[i], r[i], z[i], q[i], diagonal[i]);
                // Passes alternate between two buffers of parts (one cache line a thread), as the
                // solve's kernels do, so one wait a pass suffices.
                double* const buffer = parts.data() + (pass % 2) * 8 * threads;
                buffer[8 * t] = sum;
                barrier.Wait(threads);
                double all = 0.0;
                for (int k = 0; k < threads; ++k)
                    all += buffer[8 * k];
                if (t == 0)
                    total += all;
            }
        }
    }
    benchmark::DoNotOptimize(total);
    state.counters["us/pass"] = benchmark::Counter(static_cast<double>(kPasses) * state.iterations(),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["disk-pass/s"] =
        benchmark::Counter(static_cast<double>(n) * kPasses * state.iterations(), benchmark::Counter::kIsRate);
}

void SizesAndThreads(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {10'000, 100'000, 1'000'000})
        for (int64_t t : {1, 2, 4, 8})
            b->Args({n, t});
}

void StreamSchedules(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {100'000, 1'000'000})
        for (int64_t chunk : {0, 1})
            b->Args({n, 8, chunk});
}

void Schedules(benchmark::internal::Benchmark* b)
{
    for (int64_t n : {10'000, 1'000'000})
        for (int64_t chunk : {-1, 0, 1, 4, 16})
            b->Args({n, 8, chunk});
}

BENCHMARK(BM_MatrixProduct)->Apply(SizesAndThreads)->ArgNames({"disks", "threads"})->UseRealTime();
BENCHMARK(BM_ConjugateGradient)->Apply(SizesAndThreads)->ArgNames({"disks", "threads"})->UseRealTime();
BENCHMARK(BM_TeamPassBound)->Apply(SizesAndThreads)->ArgNames({"disks", "threads"})->UseRealTime();
BENCHMARK(BM_SolveStreamSchedule)
    ->Apply(StreamSchedules)
    ->ArgNames({"disks", "threads", "stream_chunk"})
    ->UseRealTime();
BENCHMARK(BM_ProductSchedule)->Apply(Schedules)->ArgNames({"disks", "threads", "chunk"})->UseRealTime();

} // namespace

BENCHMARK_MAIN();
