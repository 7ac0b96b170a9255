// The model the post-processing data benchmarks share: 10^6 disks in a jittered 1000 x 1000
// grid with bonds to right and upper neighbours, contacts along the bonds, four selection lines
// and eight selection squares. It is filled in memory: a process file of 10^6 disks would take
// minutes to write and read here.
#pragma once

#include "CModelData.h"
#include "IPrompt.h"
#include "SelectionFileParser.h"

#include <algorithm>
#include <random>

namespace BenchModel
{

// Disks are numbered row by row, so i + 1 is the next disk in a row and i + kColumns the one
// above.
constexpr int kColumns = 1000, kRows = 1000;

// Answers at once without a dialog: questions get false, file names come back empty and no colour
// is chosen, so a benchmark never waits for input.
class SilentPrompt : public IPrompt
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

// The model is built on the first call and kept until the process ends, so its cost falls on
// whoever calls first. Callers share one instance, and whatever a benchmark changes in it stays
// for the next.
inline CModelData& Model()
{
    // Static, so the pointer given to the model stays valid after this call and the lambda can use
    // it without a capture.
    static SilentPrompt prompt;
    static CModelData* model = [] {
        auto* m = new CModelData;
        m->SetPrompt(&prompt);
        const int n = kColumns * kRows;
        // The fixed seed repeats the same sequence of draws in every run, which keeps timings
        // comparable. Adding or reordering draws changes all values after them.
        std::mt19937 random(3);
        std::uniform_real_distribution<double> jitter(-0.2, 0.2), radius(0.2, 0.5);
        m->Header().Disks.assign(static_cast<std::size_t>(n), CPostDisk{});
        for (int i = 0; i < n; ++i)
        {
            CPostDisk& d = m->Header().Disks[i];
            // Disk 2005 sits in column 5 of row 2, so its centre lies within 0.2 of (5, 2) in each
            // coordinate.
            d.X = i % kColumns + jitter(random);
            d.Y = i / kColumns + jitter(random);
            d.Radius = radius(random);
            d.Selected = 0;
        }
        // These are the bounds of the radius distribution, not the smallest and largest radius
        // drawn.
        m->Frame().MinRadius = 0.2;
        m->Frame().MaxRadius = 0.5;
        std::vector<CPostBondState> bonds;
        // Stopping before the top row guarantees that the upper neighbour exists. About two thirds
        // of the disks get a bond, to i + 1 or to i + 1 + 999: disk 5 pairs with 6 or 1005.
        for (int i = 0; i + kColumns < n; ++i)
            if (random() % 3 != 0)
                bonds.push_back({i, i + 1 + static_cast<int>(random() % 2) * (kColumns - 1), {}});
        m->Frame().PPContacts.assign(bonds.size(), CPostParticleContact{});
        m->Header().InitialBonds.assign(bonds.size(), CPostBond{});
        // Entry k names the same pair of disks in the contacts, the initial bonds and the frame's
        // bonds, so the three tables must keep equal length and order.
        for (std::size_t k = 0; k < bonds.size(); ++k)
        {
            m->Frame().PPContacts[k].Disk1 = m->Header().InitialBonds[k].Disk1 = bonds[k].Disk1;
            m->Frame().PPContacts[k].Disk2 = m->Header().InitialBonds[k].Disk2 = bonds[k].Disk2;
        }
        m->Frame().Bonds = bonds;
        // Called only once disks, bonds and contacts are all filled in.
        m->RebuildDiskTables();
        const CPostSelectionLine lines[] = {MakeSelectionLine(10, 10, 500, 300), MakeSelectionLine(500, 300, 990, 10),
                                            MakeSelectionLine(200, 0, 201, 999), MakeSelectionLine(700, 900, 900, 500)};
        m->Selection().SelectionLines.assign(std::begin(lines), std::end(lines));
        m->Selection().SelectionSquares.assign(8, CPostSelectionSquare{});
        // The squares have side 60 and step diagonally without overlapping: k = 7 spans (700, 350)
        // to (760, 410).
        for (int k = 0; k < 8; ++k)
            m->Selection().SelectionSquares[k] = {0, 1, 100.0 * k, 50.0 * k, 100.0 * k + 60, 50.0 * k + 60};
        return m;
    }();
    return *model;
}

} // namespace BenchModel
