// Shared test helpers: a rich export with every kind of record, a per-test folder and loading
// through the exported factory.
#pragma once

#include "CDiskDDA.h"
#include "TaskTestWriter.h"
#include "VOREXSolverFunctions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace TaskTest
{

// Fills one task with at least one record of every list. Disk 0 carries nearly all the per-disk
// records: it has a contact with disk 1 and a bond to disk 2, while disk 1 has a contact with disk
// 2. Tests can change single fields of the returned task before writing it.
inline TaskTestWriter::CExportTask RichTask()
{
    using namespace TaskTestWriter;
    CExportTask task;
    task.outputNames = {"BasicData", "ParticleBondForce"};
    // The index sets the values: disk 2 gets group 6, centre (2, 0.5) and radius 0.7.
    for (int i = 0; i < 3; ++i)
    {
        CExportDisk d;
        d.materialGroupId = 4 + i;
        d.x = i * 1.0;
        d.y = 0.25 * i;
        d.radius = 0.5 + 0.1 * i;
        d.customValues = {7.5, -1.0};
        task.disks.push_back(d);
    }
    // Taken only after the loop, because a later push_back could move the disks and leave the
    // reference dangling.
    CExportDisk& d0 = task.disks[0];
    d0.initialVelocity = {1.5, -2.5, 0.3};
    d0.gravity = {0.1, -9.81};
    d0.initialDisplacement = {0.01, 0.02};
    d0.initialPointLoad = {10, 20};
    d0.directionalDirection = {0.6, 0.8};
    d0.directionalDisplacement = 0.003;
    d0.directionalModulus2 = 2e8;
    d0.pointConstraint = {0.004, 0.005};
    d0.pointModulus2 = 4e8;
    d0.waveVelocity = {300, 200};
    d0.constantLoad = {-5, -6};
    d0.jointSideCode = 12;
    d0.jointNormal = {0, 1};
    d0.jointOffset = 0.02;
    d0.jointFriction = 0.4;
    d0.jointYoung = 3e9;
    CExportContact contact;
    contact.otherIndex = 1;
    contact.jointFlag = 1;
    contact.distance = 1.1;
    // The extra lists of the three contact kinds hold one, three and one values, so a reader has
    // to follow the count written before each list.
    contact.extraValues = {42.0};
    d0.contacts = {contact};
    CExportLineContact lineContact;
    lineContact.distance = 0.45;
    lineContact.extraValues = {1, 2, 3};
    d0.fixedLineContacts = {lineContact};
    d0.movableLineContacts = {MovableContact(0, 0.49)};
    d0.movableLineContacts[0].extraValues = {9.0};
    CExportBond bond;
    bond.otherIndex = 2;
    bond.customValues = {0.5};
    d0.bonds = {bond};
    d0.cracks = {CExportCrack{0, 0.1, 0.2, 0.3, 0.4}};
    task.disks[1].contacts = {Contact(2, 1.2)};

    // The line runs to the right along y = -2, so its normal is (0, -1) and its length 4. The
    // offset -2 fits the rule that normal times point plus offset is zero: (-1) * (-2) - 2 = 0.
    CExportLine line;
    line.x1 = -2, line.y1 = -2, line.x2 = 2, line.y2 = -2;
    line.normalX = 0, line.normalY = -1, line.offset = -2, line.length = 4;
    line.directionSlots = {4, 0};
    line.customValues = {11};
    task.fixedLines = {line};
    CExportMovableLine movable;
    // Copies the fixed line's geometry and custom values. The group is changed on the copy, so the
    // fixed line keeps its own.
    movable.line = line;
    movable.line.groupId = 9;
    movable.moveMode = 3;
    movable.modeParameter = {1, 2, 3, 4, 5, 6};
    movable.modeFlag = false;
    movable.useModeLoad = 1;
    movable.modeLoadVx = 0.5, movable.modeLoadVy = -0.5;
    movable.endVelocity = {0.1, 0.2, 0.3, 0.4};
    movable.startTime = 0.5, movable.endTime = 2.5;
    task.movableLines = {movable};
    task.bolts = {CExportBolt{}};
    CExportOldBolt oldBolt;
    // Each state value is half its index (0, 0.5, 1 and so on), so a value read from the wrong
    // slot shows.
    for (std::size_t k = 0; k < oldBolt.stateValues.size(); ++k)
        oldBolt.stateValues[k] = 0.5 * static_cast<double>(k);
    oldBolt.pieceMarker = -1;
    task.oldBolts = {oldBolt};
    task.cplit = 0.2;
    // The load acts on disks 0 and 2 in the direction (0, -1), and its table holds the pairs (0,
    // 0) and (1, 100).
    task.timeLoads = {TimeEntry({0, 2}, 0, -1, {0, 0, 1, 100})};
    task.timeVelocities = {TimeEntry({1}, 1, 0, {0, 0.5, 2, 1.5})};
    task.settings.calculationDynamicGrade = 3;
    task.settings.calSpanContMode = 2;
    task.settings.customVariables = {1.25, 2.5};
    return task;
}

// Owns a folder for the length of one test. The path comes from the process id and the test name
// alone, so a second object in the same test would empty and share the first one's folder.
class CTempFolder
{
public:
    CTempFolder()
    {
        // GoogleTest gives null here when no test is running, so the object has to be created
        // inside a test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_path = std::filesystem::temp_directory_path() /
                 ("vorex_diskdda_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears what an earlier process with the same id may have left behind.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// Loads through CreatVOREXSolver; null on failure with the text in message.
inline std::unique_ptr<DiskDDASolver::CDiskDDA> Load(const std::filesystem::path& path, std::string& message)
{
    // Registration comes before the creation, so that the factory knows this solver.
    DiskDDASolver::RegisterDiskDDASolver();
    VOREXInterface::CVOREXSolverBase* solver = VOREXInterface::CreatVOREXSolver(path, message);
    // A null solver stays null through the cast, so the caller gets an empty pointer and reads the
    // reason in message.
    return std::unique_ptr<DiskDDASolver::CDiskDDA>(dynamic_cast<DiskDDASolver::CDiskDDA*>(solver));
}

// Parses the stream in a fresh solver and returns the answer.
inline std::string Parse(const CDataStream& bytes)
{
    // Parsing works on a copy, so the caller's stream stays unchanged and can be parsed again.
    CDataStream copy;
    copy.Assign(bytes.Data(), bytes.Size());
    DiskDDASolver::CDiskDDA solver;
    return solver.ParseTaskFile(copy);
}

} // namespace TaskTest
