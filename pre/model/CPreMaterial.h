// CPreMaterial: the four material records of the model (disk, line, bond, bolt) and their stream
// layouts.
//
// Every record begins with its name (UTF-8 byte string). Disk, line and bond materials carry a
// distribution mode: 1 means one value per field for all elements of the group that uses the
// material; any other value means the columns hold one value per member of that group. All
// quantities are SI, angles in degrees.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CDataStream;

struct CPreDiskMaterial
{
    static constexpr std::size_t kColumnCount = 6;
    // Index of the YoungModulus column among the columns.
    static constexpr std::size_t kStiffnessColumn = 1;

    std::string Name;
    int DistributionMode = 1;
    double Density = 2200.0;
    double YoungModulus = 1e10;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 0.0;
    double AntiRollingCoefficient = 0.0;
    double Cohesion = 0.0;
    // One column per value field above, in the same order.
    std::array<std::vector<double>, kColumnCount> Columns;
    std::map<std::string, double> CustomVariables;
    std::map<std::string, std::vector<double>> ColumnCustomVariables;
};

struct CPreLineMaterial
{
    static constexpr std::size_t kColumnCount = 4;
    static constexpr std::size_t kStiffnessColumn = 0;

    std::string Name;
    int DistributionMode = 1;
    double YoungModulus = 1e10;
    double FrictionalCoefficient = 0.2;
    double VelocityReductionIndex = 0.0;
    double AntiRollingCoefficient = 0.0;
    std::array<std::vector<double>, kColumnCount> Columns;
    std::map<std::string, double> CustomVariables;
    std::map<std::string, std::vector<double>> ColumnCustomVariables;
};

struct CPreBondMaterial
{
    static constexpr std::size_t kColumnCount = 6;
    static constexpr std::size_t kStiffnessColumn = 0;

    std::string Name;
    int DistributionMode = 1;
    // Both stored as 0 or 1.
    int BondType = 0;
    int BondCBB = 1;
    // Young's modulus when BondType is 0, elastic factor when it is 1.
    double Stiffness = 1e10;
    double PoissonRatio = 0.23;
    double TensileStrength = 1e6;
    double InternalFrictionAngle = 35.0;
    double Cohesion = 1e6;
    double VelocityReductionIndex = 0.0;
    std::map<std::string, double> CustomVariables;
    // One column per value field above, Stiffness to VelocityReductionIndex.
    std::array<std::vector<double>, kColumnCount> Columns;
    std::map<std::string, std::vector<double>> ColumnCustomVariables;
};

// Also the record of the tree's LBM fluid materials. No distribution mode and no columns.
struct CPreBoltMaterial
{
    static constexpr std::size_t kColumnCount = 0;

    std::string Name;
    int BoltType = 0;
    double Diameter = 0.018;
    double YoungModulus = 2e11;
    double PoissonRatio = 0.23;
    double YieldStrength = 8e8;
    double TensileStrength = 9e8;
    double UltimateElongation = 0.3;
    double Prestress = 0.0;
    double VelocityReductionIndex = 0.0;
    std::map<std::string, double> CustomVariables;
};

// Stream layouts (the project file frames each record with its INT32 id):
//  disk: STRING name, INT32 mode, six DOUBLE, six VECTOR of DOUBLE, MAP STRING to DOUBLE,
//        MAP STRING to VECTOR of DOUBLE;
//  line: as disk with four DOUBLE and four VECTOR;
//  bond: STRING name, INT32 mode, INT32 BondType, INT32 BondCBB, six DOUBLE, MAP STRING to
//        DOUBLE, six VECTOR of DOUBLE, MAP STRING to VECTOR of DOUBLE (custom variables before
//        the columns);
//  bolt: STRING name, INT32 BoltType, eight DOUBLE, MAP STRING to DOUBLE.
void SaveMaterialRecord(CDataStream& stream, const CPreDiskMaterial& material);
void SaveMaterialRecord(CDataStream& stream, const CPreLineMaterial& material);
void SaveMaterialRecord(CDataStream& stream, const CPreBondMaterial& material);
void SaveMaterialRecord(CDataStream& stream, const CPreBoltMaterial& material);

// Read one record over the given values. False when any value is missing or of another kind;
// the record may then be partly overwritten, the caller discards it.
bool LoadMaterialRecord(CDataStream& stream, CPreDiskMaterial& material);
bool LoadMaterialRecord(CDataStream& stream, CPreLineMaterial& material);
bool LoadMaterialRecord(CDataStream& stream, CPreBondMaterial& material);
bool LoadMaterialRecord(CDataStream& stream, CPreBoltMaterial& material);

// The fewest bytes a record of the kind takes (empty name, columns and maps), to bound counts.
template <class TMaterial> std::size_t MinMaterialRecordBytes();
