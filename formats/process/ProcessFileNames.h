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

// The field outputs a task may ask for, as both programs list them for the user (the solver
// panel's output list and the subset export's quantity list, each after its "全选" row).
inline constexpr const char* kFieldOutputTexts[] = {
    "颗粒位移增量",       "颗粒速度",         "颗粒温度",           "微裂纹",
    "粘结位置",           "粘结力",           "可动线速度",         "颗粒-颗粒接触力",
    "颗粒-固定线接触力",  "颗粒-可动线接触力", "颗粒材料自定义数据", "粘结材料自定义数据",
    "线单元材料自定义数据", "求解设置自定义数据"};
inline constexpr int kFieldOutputCount = static_cast<int>(sizeof kFieldOutputTexts / sizeof kFieldOutputTexts[0]);

inline constexpr const char* kPostVersion = "KELMORATH.2D-Post V1.1";

} // namespace ProcessFile::Names
