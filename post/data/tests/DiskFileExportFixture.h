// Fixture of the disk-file tests: three disks with bonds (one without a header bond) and contacts.
#pragma once

#include "SelectionFixture.h"

namespace
{
class DiskFileExport : public SelectionFixture
{
protected:
    // Three disks; frame bonds (0,1), (0,2), (1,2) with header bonds for (0,1) and (1,2) only;
    // contacts (0,1), (0,2), (1,2).
    void OpenThreeDisks()
    {
        header.quantities = {"BasicData", "ParticleBondPosition", "ParticleBondForce", "ParticleVelocity",
                             "ParticleParticleContactForce"};
        AddDisk(0.5, -1.25, 0.01, 6);
        AddDisk(-1e-15, 2, 0.02, 7);
        AddDisk(3, 4, 0.03, 5);
        header.bonds.push_back({0, 1, 3, 4, {1, 2, 3, 4, 5, 6}});
        header.bonds.push_back({1, 2, 5, 6, {7, 8, 9, 10, 11, 12}});
        AddBond(0, 1);
        AddBond(0, 2);
        AddBond(1, 2);
        frame.bondForces = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8}, {0.9, 1.0, 1.1, 1.2}};
        frame.particleContacts = {{0, 1, 1, 0, 0.2, 0.01, 1, 0, 0, 0.3, 5.0},
                                  {0, 2, 2, 1, 0.4, 0.02, 1, 0, 0, 0.6, 6.0},
                                  {1, 2, 3, 2, 0.7, 0.03, 1, 0, 0, 0.9, 7.0}};
        OpenScene();
    }

    // Selects disk 2, then disk 0: the list is {2, 0}, index order {0, 2}.
    void SelectSubset()
    {
        model.SelectDisksByGroupRange(GroupRangeParameters{5, 5});
        model.SelectDisksByGroupRange(GroupRangeParameters{6, 6});
        ASSERT_EQ(model.Selection().SelectedDisks, (std::vector<int>{2, 0}));
    }
};
} // namespace
