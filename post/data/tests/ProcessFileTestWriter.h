// A writer of calculation-process files (.VXFP2) in the layout the disk DDA solver writes,
// for the reader's tests, the benchmark and the fuzz seeds. It writes exactly what the solver
// writes for a given quantity set: no more, no less, and in the same order.
#pragma once

#include "CDataStream.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ProcessFileTest
{
struct FixedLine
{
    int group = 0;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    double young = 1e9, friction = 0.2, velocityReduction = 1.0, antiRolling = 0.2;
};

struct MovableLine
{
    int group = 0;
    double young = 1e9, friction = 0.2, velocityReduction = 1.0, antiRolling = 0.2;
    int moveMode = 1;
    std::array<double, 6> modeParameters{10.0, 0, -1.0, 0, 0, 0};
    int useModeLoad = 0;
    double startTime = 0, endTime = 1e30;
};

struct Disk
{
    int group = 0;
    double referenceX = 0, referenceY = 0, gravityX = 0, gravityY = -9.8, density = 2600, young = 1e10;
    double waveVelocityX = 0, waveVelocityY = 0;
    double friction = 0.5, velocityReduction = 1.0, antiRolling = 0.1, cohesion = 0;
    int jointSide = 0;
    double jointWidth = 0, jointFriction = 0.3, jointYoung = 1e9;
};

// A header bond between output disks i and j with its six values in file order.
struct Bond
{
    int i = 0, j = 1, type = 0, state = 1;
    std::array<double, 6> values{1e10, 1e10, 1e6, 30.0, 1e6, 0.5};
};

struct BoltSegment
{
    int group = 0, selected = 0, type = 0;
    std::array<double, 14> bolt{};
    std::array<double, 10> segment{};
};

struct Header
{
    std::string version = "KELMORATH.2D-Post V1.1";
    std::set<std::string> quantities{"BasicData"};
    double cplit = 0.5;
    int dynamicGrade = 2, spanMode = 0;
    double convergence = 1e-7;
    int monitoringStep = 10;
    double timeStep = 1e-5, saveInterval = 0.01;
    int uvi = 50;
    double cax1 = -1, cay1 = -1, cax2 = 10, cay2 = 10;
    double solverError = 1e-12;
    int specialSetting = 0;
    std::vector<double> customValues;
    std::vector<FixedLine> fixedLines;
    std::vector<MovableLine> movableLines;
    std::vector<Disk> disks;
    std::vector<Bond> bonds; // written only with "ParticleBondPosition"
    std::vector<BoltSegment> bolts;
    std::vector<char> customData;

    // Hostile variants for the reader's tests: counts written in place of the true ones, and a
    // broken task block.
    std::optional<int> diskCountOverride, bondCountOverride, boltCountOverride;
    enum class CustomBlock
    {
        Sound,
        WrongMarker,
        NegativeLength,
        LengthPastEnd,
        Missing
    };
    CustomBlock customBlock = CustomBlock::Sound;

    bool Has(const char* name) const { return quantities.count(name) != 0; }
};

struct DiskState
{
    double x = 0, y = 0, radius = 0.1;
    double vx = 0, vy = 0, angularVelocity = 0;
    double incrementX = 0, incrementY = 0;
};

struct ParticleContact
{
    int i = 0, j = 1, state = 1, jointType = 0;
    double reference = 0.2, shear = 0, slideX = 0, slideY = 0;
    int rollingMode = 0;
    double rotation = 0, minNormalForce = 0;
};

struct FixedLineContact
{
    int disk = 0, line = 0, state = 1;
    double reference = 0.1, shear = 0, slideX = 0, slideY = 0;
    int rollingMode = 0;
    double rotation = 0;
};

struct MovableLineContact
{
    int disk = 0, line = 0;
    double referenceRadius = 0.1;
};

struct MicroCrack
{
    int disk = 0, type = 1;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct MovableLineState
{
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    bool movePhase = true;
    double modeLoadVx = 0, modeLoadVy = 0;
    int contactDiskCount = 0;
    double end1Vx = 0, end1Vy = 0, end2Vx = 0, end2Vy = 0;
};

struct BoltState
{
    int code = 0; // bolt index, or its complement when the segment is broken
    double force = 0, end1X = 0, end1Y = 0, end2X = 0, end2Y = 0;
    double piece1X = 0, piece1Y = 0, piece2X = 0, piece2Y = 0;
};

struct Frame
{
    std::int64_t step = 0;
    double time = 0;
    std::vector<DiskState> disks; // one per header disk
    std::vector<std::pair<int, int>> bonds;
    std::vector<std::array<double, 4>> bondForces; // one per entry of bonds
    std::vector<ParticleContact> particleContacts;
    std::vector<FixedLineContact> fixedLineContacts;
    std::vector<MovableLineContact> movableLineContacts;
    std::vector<MicroCrack> microCracks;
    std::vector<MovableLineState> movableLines; // one per header movable line
    std::vector<BoltState> bolts;               // one per header bolt segment

    // A hostile count written in place of the particle contact count.
    std::optional<int> particleContactCountOverride;
};

CDataStream WriteHeader(const Header& header);
CDataStream WriteFrame(const Header& header, const Frame& frame);
// Appends one record: the 8-byte little-endian length, then the stream's bytes.
void AppendRecord(std::vector<char>& file, const CDataStream& record);
std::vector<char> WriteFile(const Header& header, const std::vector<Frame>& frames);
void SaveBytes(const std::filesystem::path& path, const std::vector<char>& bytes);

// Every quantity the solver can write, plus one it writes nothing for.
std::set<std::string> AllQuantities();
// A model of disks in a row with a fixed line, a movable line, a bolt of two segments and
// bonds between neighbours; frame k moves every disk and fills every optional list so that
// each value differs between frames and elements.
Header MakeSampleHeader(int diskCount, const std::set<std::string>& quantities);
Frame MakeSampleFrame(const Header& header, int k);
} // namespace ProcessFileTest
