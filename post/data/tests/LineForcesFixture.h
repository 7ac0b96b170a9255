// Fixtures of the line-force tests: every contact quantity recorded, and two bonded disks with cutting lines.
#pragma once

#include "SelectionFixture.h"

namespace
{
using ProcessFileTest::FixedLineContact;

class LineForces : public SelectionFixture
{
protected:
    static constexpr double kDiskE = 1e10, kLineE = 1e9, kR = 0.1;

    LineForces()
    {
        header.quantities = {"BasicData",
                             "ParticleBondPosition",
                             "ParticleBondForce",
                             "ParticleVelocity",
                             "ParticleParticleContactForce",
                             "ParticleFixedLineContactForce",
                             "ParticleMovableLineContactForce",
                             "MovableLineVelocity"};
    }

    void OpenAndSelectAllDisks()
    {
        OpenScene();
        model.SelectAllDisks();
        ClearAll();
    }
    // Opens the scene again as a file that saved the quantities named, with every disk selected.
    void ReopenSaving(const std::set<std::string>& quantities)
    {
        model.CloseCalculationProcessFile();
        header.quantities = quantities;
        OpenAndSelectAllDisks();
    }
};

class CuttingLineForces : public LineForces
{
protected:
    // Disks 0 at (0, 0) and 1 at (1, 0), bonded, with a compressed contact.
    void OpenBondedPair(const std::string& cuttingLines)
    {
        AddDisk(0, 0, 0.5);
        AddDisk(1, 0, 0.5);
        header.bonds.push_back({0, 1, 0, 1, {2.0, 3.0, 0, 0, 0, 0}});
        AddBond(0, 1);
        frame.bondForces = {{0, 10.0, 4.0, 1.0}}; // normal (4 + 1)·2 = 10, shear 10·3 = 30
        OpenAndSelectAllDisks();
        const auto path = files.Write("c.CutL2", std::vector<char>(cuttingLines.begin(), cuttingLines.end()));
        ASSERT_GT(model.ImportCuttingLines(path.string()), 0);
        ClearAll();
    }
};
} // namespace
