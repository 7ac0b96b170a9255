// The process file's blocks from a quantity set, and the encoded sizes its readers rely on.
#include "ProcessFileLayout.h"

#include "ProcessFileNames.h"

namespace ProcessFile
{

// A fixed line is one INT32 and eight DOUBLEs, 5 + 8 * 9 = 77; a field added or dropped in a Visit
// stops the build here, but reordered fields pass.
static_assert(EncodedBytes<HeaderFixedLine>() == 77 && EncodedBytes<HeaderMovableLine>() == 123 &&
              EncodedBytes<HeaderDisk>() == 145 && EncodedBytes<HeaderBond>() == 74 &&
              EncodedBytes<HeaderBolt>() == 231);
static_assert(EncodedBytes<FrameDiskPosition>() == 27 && EncodedBytes<FrameParticleContact>() == 79 &&
              EncodedBytes<FrameFixedLineContact>() == 65 && EncodedBytes<FrameMicroCrack>() == 46 &&
              EncodedBytes<FrameBolt>() == 86);

// Names without a block are ignored, and an empty set leaves every flag false.
CFrameContent CFrameContent::Of(const std::set<std::string>& names)
{
    using namespace Names;
    const auto has = [&](const char* name) { return names.count(name) != 0; };
    CFrameContent c;
    c.Velocity = has(kParticleVelocity);
    c.Increment = has(kParticleDisplacementIncrement);
    c.Bonds = has(kParticleBondPosition);
    // Force records hold no disk references or count of their own, so "ParticleBondForce" without
    // "ParticleBondPosition" switches nothing on; Bonds must be set first.
    c.BondForces = c.Bonds && has(kParticleBondForce);
    c.ParticleContacts = has(kParticleParticleContactForce);
    c.FixedLineContacts = has(kParticleFixedLineContactForce);
    c.MovableLineContacts = has(kParticleMovableLineContactForce);
    c.MicroCracks = has(kParticleMicroCrack);
    c.LineVelocities = has(kMovableLineVelocity);
    return c;
}

} // namespace ProcessFile
