// The output-quantity names that switch the calculation-process file and its blocks, and the
// file's version text.
#pragma once

namespace ProcessFile::Names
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
// Quantities a task may name that have no block in the file.
inline constexpr const char* kParticleTemperature = "ParticleTemperature";
inline constexpr const char* kParticleUserProperty = "ParticleUserProperty";
inline constexpr const char* kBondUserProperty = "BondUserProperty";
inline constexpr const char* kLineUserProperty = "LineUserProperty";
inline constexpr const char* kSolverUserProperty = "SolverUserProperty";

inline constexpr const char* kPostVersion = "KELMORATH.2D-Post V1.1";

} // namespace ProcessFile::Names
