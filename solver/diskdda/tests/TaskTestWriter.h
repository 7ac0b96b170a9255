// A small stand-in for the pre-processor's task export, for tests only: it lays out a ".Sol2"
// task value by value in the export's own record order, from its own plain records, so the
// reader is checked against the writer's layout and not against itself.
#pragma once

#include "CDataStream.h"

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace TaskTestWriter
{

struct CExportContact
{
    int otherIndex = 1;
    int stateCode = -1;
    int jointFlag = 0;
    double distance = 1.0;
    double stateValue1 = 0, stateValue2 = -1.0, stateValue3 = 0;
    int stateInt = 0;
    double stateValue4 = 0, stateValue5 = 888888.8;
    std::vector<double> extraValues;
};

struct CExportLineContact
{
    int lineIndex = 0;
    int stateCode = -1;
    double distance = 0.5;
    double stateValue1 = 0, stateValue2 = -1.0, stateValue3 = 0;
    int stateInt = 0;
    double stateValue4 = 0;
    std::vector<double> extraValues;
};

struct CExportMovableContact
{
    int lineIndex = 0;
    double distance = 0.5;
    std::vector<double> extraValues;
};

struct CExportBond
{
    int otherIndex = 1;
    int bondType = 0;
    double length = 1.0;
    double normalStiffness = 2e9, shearStiffness = 1.6e9;
    int bondCBB = 1;
    double tensileStrength = 3e6, internalFrictionAngle = 30, cohesion = 1e6, velocityReductionIndex = 0.1;
    std::array<double, 3> furtherValues{0, 0, 0};
    std::vector<double> customValues;
};

struct CExportCrack
{
    int type = 0;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;
};

struct CExportDisk
{
    int materialGroupId = 1;
    double x = 0, y = 0, radius = 0.5;
    std::array<double, 6> material{2500, 5e10, 0.5, 0.1, 0.05, 0}; // Density ... Cohesion
    std::array<double, 3> initialVelocity{0, 0, 0};
    std::array<double, 2> gravity{0, -9.8};
    std::array<double, 2> initialDisplacement{0, 0};
    std::array<double, 2> initialPointLoad{0, 0};
    std::array<double, 2> directionalDirection{0, 0};
    double directionalDisplacement = 0, directionalModulus2 = 0;
    std::array<double, 2> pointConstraint{0, 0};
    double pointModulus2 = 0;
    std::array<double, 2> waveVelocity{0, 0};
    std::array<double, 2> constantLoad{0, 0};
    int jointSideCode = 0;
    std::array<double, 2> jointNormal{0, 0};
    double jointOffset = 0, jointFriction = 0, jointYoung = 0;
    std::vector<double> customValues;
    std::vector<CExportContact> contacts;
    std::vector<CExportLineContact> fixedLineContacts;
    std::vector<CExportMovableContact> movableLineContacts;
    std::vector<CExportBond> bonds;
    std::vector<CExportCrack> cracks;
};

struct CExportLine
{
    int groupId = 1;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    double normalX = 0, normalY = -1, offset = 0, length = 1;
    std::array<double, 2> directionSlots{1, 0}; // DX, DY
    std::array<double, 4> material{1e9, 0.3, 0, 0.2};
    std::vector<double> customValues;
};

struct CExportMovableLine
{
    CExportLine line;
    int moveMode = 1;
    std::array<double, 6> modeParameter{10.0, 0, -1.0, 0, 0, 0};
    bool modeFlag = true;
    int useModeLoad = 0;
    double modeLoadVx = 0, modeLoadVy = 0;
    std::array<double, 4> endVelocity{0, 0, 0, 0};
    double startTime = 0, endTime = 1e30;
};

struct CExportBolt
{
    int groupId = 1;
    int selected = 1;
    std::array<double, 8> line{0, 0, 1, 0, 0, -1, 0, 1};
    int boltType = 1;
    std::array<double, 14> values{0.02, 2e11, 0.3, 4e8, 5e8, 0.2, 0, 0, 0.01, 0, 0, 0, 0, 0};
    std::vector<double> customValues;
};

struct CExportOldBolt
{
    std::array<int, 3> integerValues{1, 0, 1};
    std::array<double, 14> parameters{0.02, 2e11, 0.3, 4e8, 5e8, 0.2, 0, 0, 0.01, 0, 0, 0, 0, 0};
    int pieceMarker = 0;
    std::array<double, 19> stateValues{};
};

struct CExportTimeEntry
{
    std::vector<int> diskIndexes;
    double directionX = 1, directionY = 0;
    std::vector<double> table; // time, value, time, value, ...
};

struct CExportSettings
{
    int calculationDynamicGrade = 2;
    int calSpanContMode = 0;
    double convergenceValue = 180;
    int convergenceMonitoringStep = 100;
    double timeStep = 1e-5;
    double saveInterval = 1.0;
    int uvi = 100;
    double cax1 = -2, cay1 = -2, cax2 = 2, cay2 = 2;
    double solverError = 1e-8;
    int fileOutput = 1;
    int specialSetting = 0;
    std::vector<double> customVariables;
};

struct CExportTask
{
    std::string solverVersion = "KELMORATH.2D-Solver V1.1";
    std::string preVersion = "KELMORATH.2D-Pre V1.1";
    std::set<std::string> outputNames{"BasicData"};
    std::vector<CExportDisk> disks;
    std::vector<CExportLine> fixedLines;
    std::vector<CExportMovableLine> movableLines;
    std::vector<CExportBolt> bolts;
    std::vector<CExportOldBolt> oldBolts;
    double cplit = 0;
    std::vector<CExportTimeEntry> timeLoads;
    std::vector<CExportTimeEntry> timeVelocities;
    CExportSettings settings;
    bool oddTableWritesEveryNumber = false; // the export's behaviour before pairs were settled
};

// Short forms for records that differ from the defaults only in their first values.
inline CExportContact Contact(int otherIndex, double distance = 1.0)
{
    CExportContact c;
    c.otherIndex = otherIndex;
    c.distance = distance;
    return c;
}
inline CExportLineContact LineContact(int lineIndex, double distance = 0.5)
{
    CExportLineContact c;
    c.lineIndex = lineIndex;
    c.distance = distance;
    return c;
}
inline CExportMovableContact MovableContact(int lineIndex, double distance = 0.5)
{
    CExportMovableContact c;
    c.lineIndex = lineIndex;
    c.distance = distance;
    return c;
}
inline CExportBond Bond(int otherIndex)
{
    CExportBond b;
    b.otherIndex = otherIndex;
    return b;
}
inline CExportTimeEntry TimeEntry(std::vector<int> disks, double dx, double dy, std::vector<double> table)
{
    CExportTimeEntry e;
    e.diskIndexes = std::move(disks);
    e.directionX = dx;
    e.directionY = dy;
    e.table = std::move(table);
    return e;
}

// The export's stream: version texts, output names (empty unless "BasicData" is among them),
// disk blocks, lines, bolts, old bolts, CPLIT, time entries, settings and the nested block.
CDataStream Write(const CExportTask& task);
// The nested block of an export without materials, conditions or groups: ten zero counts.
CDataStream EmptyNestedBlock();
void WriteFile(const std::filesystem::path& path, const CDataStream& stream);

} // namespace TaskTestWriter
