// Benchmarks of the parallel disk selections on 10^6 disks at 1 and 8 threads: bond count,
// selection lines by distance and by vector scan, selection squares, and the polygon pick.
// Each timed call includes the disk layer's repack, as the user sees it. The model is filled
// in memory (a process file of 10^6 disks would take minutes to write and read here). Not run
// by ctest.
#include "CModelData.h"
#include "IPrompt.h"
#include "SelectionFileParser.h"

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cmath>
#include <random>

namespace
{
constexpr int kColumns = 1000, kRows = 1000;

class SilentPrompt : public IPrompt
{
public:
    void Information(const std::string&, const std::string&) override {}
    void Warning(const std::string&, const std::string&) override {}
    void Critical(const std::string&, const std::string&) override {}
    bool Question(const std::string&, const std::string&) override { return false; }
    std::string GetOpenFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
    std::string GetSaveFileName(const std::string&, const std::string&, const std::string&) override { return {}; }
};

CModelData& Model()
{
    static SilentPrompt prompt;
    static CModelData* model = [] {
        auto* m = new CModelData;
        m->SetPrompt(&prompt);
        const int n = kColumns * kRows;
        std::mt19937 random(3);
        std::uniform_real_distribution<double> jitter(-0.2, 0.2), radius(0.2, 0.5);
        m->m_iDN = n;
        m->m_pDisks.reset(new CPostDisk[n]);
        for (int i = 0; i < n; ++i)
        {
            CPostDisk& d = m->m_pDisks[i];
            d.X = i % kColumns + jitter(random);
            d.Y = i / kColumns + jitter(random);
            d.Radius = radius(random);
            d.Selected = 0;
        }
        m->m_dMinRadius = 0.2;
        m->m_dMaxRadius = 0.5;
        std::vector<CPostBondState> bonds;
        for (int i = 0; i + kColumns < n; ++i)
            if (random() % 3 != 0)
                bonds.push_back({i, i + 1 + static_cast<int>(random() % 2) * (kColumns - 1), {}});
        m->m_iBondNum = static_cast<int>(bonds.size());
        m->m_pBonds.reset(new CPostBondState[bonds.size()]);
        std::copy(bonds.begin(), bonds.end(), m->m_pBonds.get());
        const CPostSelectionLine lines[] = {MakeSelectionLine(10, 10, 500, 300), MakeSelectionLine(500, 300, 990, 10),
                                            MakeSelectionLine(200, 0, 201, 999), MakeSelectionLine(700, 900, 900, 500)};
        m->m_iSelectionLineNum = 4;
        m->m_pSelectionLines.reset(new CPostSelectionLine[4]);
        std::copy(std::begin(lines), std::end(lines), m->m_pSelectionLines.get());
        m->m_iSelectionSquareNum = 8;
        m->m_pSelectionSquares.reset(new CPostSelectionSquare[8]);
        for (int k = 0; k < 8; ++k)
            m->m_pSelectionSquares[k] = {0, 1, 100.0 * k, 50.0 * k, 100.0 * k + 60, 50.0 * k + 60};
        return m;
    }();
    return *model;
}

void ResetSelection(CModelData& m)
{
    for (int i = 0; i < m.m_iDN; ++i)
        m.m_pDisks[i].Selected = 0;
    m.m_vSelectedDisks.clear();
}

template <class Select>
void Run(benchmark::State& state, Select select)
{
    CModelData& m = Model();
    omp_set_num_threads(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        ResetSelection(m);
        state.ResumeTiming();
        select(m);
    }
    state.counters["selected"] = static_cast<double>(m.m_vSelectedDisks.size());
}

void BM_BondCount(benchmark::State& s) { Run(s, [](CModelData& m) { m.SelectDisksByBondCount(2); }); }
void BM_SelectionLineDistance(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksBySelectionLineDistance(5.0); });
}
void BM_SelectionLineScan(benchmark::State& s)
{
    Run(s, [](CModelData& m) { m.SelectDisksBySelectionLineScan(ScanVectorParameters{0.3, 1}); });
}
void BM_SelectionSquares(benchmark::State& s) { Run(s, [](CModelData& m) { m.SelectDisksBySelectionSquares(); }); }
void BM_PolygonPick(benchmark::State& s)
{
    // A 32-gon of radius 400 about the centre of the packing.
    std::vector<double> edges;
    for (int k = 0; k < 32; ++k)
    {
        const double a0 = 2 * M_PI * k / 32, a1 = 2 * M_PI * (k + 1) / 32;
        edges.insert(edges.end(), {500 + 400 * std::cos(a0), 500 + 400 * std::sin(a0), 500 + 400 * std::cos(a1),
                                   500 + 400 * std::sin(a1)});
    }
    Run(s, [&edges](CModelData& m) { m.SelectDisksInPolygon(edges, true); });
}
// What every selection above includes: the repack of the disk layer and its colour range.
void BM_DiskLayerRefresh(benchmark::State& s) { Run(s, [](CModelData& m) { m.UpdateViewData("Disk"); }); }
} // namespace

BENCHMARK(BM_DiskLayerRefresh)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BondCount)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionLineDistance)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionLineScan)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SelectionSquares)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PolygonPick)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
