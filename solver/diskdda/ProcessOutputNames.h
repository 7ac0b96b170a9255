// The output-quantity names of a task that switch the calculation-process file and its blocks.
#pragma once

namespace DiskDDASolver
{

inline constexpr const char* kBasicData = "BasicData"; // the file as a whole
inline constexpr const char* kParticleVelocity = "ParticleVelocity";
inline constexpr const char* kParticleDisplacementIncrement = "ParticleDisplacementIncrement";
inline constexpr const char* kParticleBondPosition = "ParticleBondPosition";
inline constexpr const char* kParticleBondForce = "ParticleBondForce";
inline constexpr const char* kParticleParticleContactForce = "ParticleParticleContactForce";
inline constexpr const char* kParticleFixedLineContactForce = "ParticleFixedLineContactForce";
inline constexpr const char* kParticleMovableLineContactForce = "ParticleMovableLineContactForce";
inline constexpr const char* kParticleMicroCrack = "ParticleMicroCrack";
inline constexpr const char* kMovableLineVelocity = "MovableLineVelocity";

inline constexpr const char* kPostVersion = "KELMORATH.2D-Post V1.1";

} // namespace DiskDDASolver
