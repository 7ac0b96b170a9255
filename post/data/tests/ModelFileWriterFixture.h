// Fixture of the model-file tests: a frame with every quantity, lines and bolts.
#pragma once

#include "SelectionFixture.h"

namespace
{
// Builds one small scene whose values mostly differ from each other, so a value written to the
// wrong place shows up in a comparison.
class ModelFileWriter : public SelectionFixture
{
protected:
    void OpenRun()
    {
        header.quantities = {"BasicData",
                             "ParticleBondPosition",
                             "ParticleBondForce",
                             "ParticleVelocity",
                             "ParticleParticleContactForce",
                             "ParticleFixedLineContactForce",
                             "ParticleMovableLineContactForce",
                             "ParticleMicroCrack"};
        header.customValues = {1.5, -2.5};
        // The zero byte in the middle means the block must be carried by its length; text handling
        // that stops at a terminator would lose the last byte.
        header.customData = {'t', 'a', 's', 'k', '\0', '\x7f'};
        AddDisk(0, 0, 0.1, 3);
        AddDisk(1, 0, 0.2, 4);
        AddDisk(2, 0, 0.3, 5);
        header.bonds.push_back({0, 1, 3, 4, {1, 2, 3, 4, 5, 6}});
        header.bonds.push_back({1, 2, 5, 6, {7, 8, 9, 10, 11, 12}});
        AddBond(0, 1);
        AddBond(0, 2); // no header bond: left out
        AddBond(1, 2);
        // One entry for each frame bond, in the same order, so 0.5 to 0.8 belong to bond (0, 2),
        // which the header lacks.
        frame.bondForces = {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.7, 0.8}, {0.9, 1.0, 1.1, 1.2}};
        frame.particleContacts = {{0, 1, 1, 0, 0.2, 0.01, 1, 0, 0, 0.3, 5.0},
                                  {1, 2, 3, 2, 0.7, 0.03, 1, 0, 0, 0.9, 7.0}};
        frame.fixedLineContacts = {{0, 0, 1, 0.1, 2e-6, 0, 1, 1, 0.5}};
        frame.movableLineContacts = {{2, 0, 0.15}};
        frame.microCracks = {{0, 2, 0.1, 0.0, 0.1, 0.2}, {1, 2, 0.1, 0.0, 0.1, 0.2}};
        AddFixedLine(-1, -1, 3, -1, 8);
        AddMovableLine(0, 2, 4, 2, 9);
        AddBolt(0, 1, 1, 1, 2, true);
        AddBrokenBolt(0, 3, 0.4, 3, 0.6, 3, 1, 3, 2);
        // Index 1 is the broken bolt, so this must follow both bolt calls.
        frame.bolts[1].force = 12.5;
        // Comes last, once header and frame are filled.
        OpenScene();
    }
};
} // namespace
