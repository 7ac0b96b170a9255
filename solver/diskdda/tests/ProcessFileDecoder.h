// A decoder of the calculation-process file for the tests: it walks the length prefixes and,
// through the file's record tables, every value of the header and of each frame; it requires
// every value with its type and measures the encoded size of every entry (the tests hold the
// sizes they expect).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace DiskDDASolver::Testing
{

struct CDecodedHeader
{
    std::string Version;
    std::set<std::string> Names;
    double CPLIT = 0;
    std::vector<double> Settings; // the 13 settings in order, ints converted
    std::vector<double> CustomVariables;
    std::vector<std::vector<double>> FixedLines, MovableLines, Disks, Bonds, Bolts; // every value of an entry
    std::vector<char> Custom;
};

struct CDecodedFrame
{
    std::int64_t Step = 0;
    double Time = 0;
    std::vector<std::array<double, 3>> Positions, Velocities;
    std::vector<std::array<double, 2>> Increments;
    bool HasBondList = false;
    std::vector<std::array<int, 2>> BondPairs;
    std::vector<std::array<double, 4>> BondForces;
    bool HasContacts = false, HasFixedLineContacts = false, HasMovableLineContacts = false, HasCracks = false;
    std::vector<std::vector<double>> Contacts, FixedLineContacts, MovableLineContacts, Cracks;
    std::vector<std::vector<double>> MovableLineStates, MovableLineVelocities, BoltStates;
};

struct CDecodedProcessFile
{
    std::string Error; // empty when the whole file decoded
    CDecodedHeader Header;
    std::vector<CDecodedFrame> Frames;
    // Encoded size of every entry, by kind ("header disk", "frame bond pair", ...).
    std::map<std::string, std::set<std::size_t>> EntrySizes;
    std::uint64_t Bytes = 0;
};

CDecodedProcessFile DecodeProcessFile(const std::filesystem::path& path);

} // namespace DiskDDASolver::Testing
