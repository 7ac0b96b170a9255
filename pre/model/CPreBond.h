// CPreBond: one bond (a cemented link between two disks) and the key that names it.
#pragma once

#include <cstdint>
#include <vector>

struct CPreDisk;

// The key of the bond between two disks: for ids a <= b, (a + b)(a + b + 1)/2 + b in 64 bits,
// whichever order the ids come in. Distinct pairs of non-negative ids have distinct keys.
inline std::uint64_t MakeBondKey(int first, int second)
{
    const std::uint64_t a = static_cast<std::uint32_t>(first < second ? first : second);
    const std::uint64_t b = static_cast<std::uint32_t>(first < second ? second : first);
    return (a + b) * (a + b + 1) / 2 + b;
}

struct CPreBond
{
    // The larger of the two disk ids.
    int SecondDiskId = 0;
    int BondType = 0;
    // Distance between the two disk centres (m).
    double Length = 1.0;
    double NormalStiffness = 5e9;
    double ShearStiffness = 4e9;
    int BondCBB = 1;
    double TensileStrength = 1e7;
    // Degrees.
    double InternalFrictionAngle = 35.0;
    double Cohesion = 0.0;
    double VelocityReductionIndex = 0.0;
    // Carried unchanged.
    double ExtraValue1 = 0.0;
    double ExtraValue2 = 0.0;
    double ExtraValue3 = 0.0;
    // The bond material's custom-variable values, filled by the export.
    std::vector<double> CustomValues;
    std::uint64_t Key = 0;
    // The smaller of the two disk ids.
    int FirstDiskId = 0;
    // The disks of the two ids (not owned); valid while the bond exists, since deleting a disk
    // deletes its bonds first.
    CPreDisk* FirstDisk = nullptr;
    CPreDisk* SecondDisk = nullptr;
    int GroupId = -1;
    // Bond-material id, equal to the group's material.
    int MaterialId = -1;
    // 1 selected, 0 not.
    int Selected = 0;
};
