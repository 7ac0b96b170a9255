// CPreModelFileContent: everything the body of a model file (".VXF2") holds, read completely and
// checked before the model-file import applies any of it to a model.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreBolt.h"
#include "CPreBond.h"
#include "CPreCrackStore.h"
#include "CPreDisk.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreFixedLine.h"
#include "CPreMaterial.h"
#include "CPreMovableLine.h"
#include "PreTaskRecords.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class CDataStream;

// A disk record with its lists; the disk's values are in its stored block (imported disks start
// unselected, with a zero current block).
struct CPreModelFileDisk
{
    std::unique_ptr<CPreDisk> disk;
    CPreTaskContactLists contacts;
    std::vector<CPreBond> bonds;
    std::vector<CPreCrack> cracks;
};

// A group of the nested block: its name, material index (-1 for none) and member indexes.
struct CPreModelFileGroup
{
    std::string name;
    int material = -1;
    std::vector<int> members;
};

struct CPreModelFileContent
{
    std::set<std::string> outputNames;
    std::vector<CPreModelFileDisk> disks;
    std::vector<CPreFixedLine> fixedLines;
    std::vector<CPreMovableLine> movableLines;
    std::vector<CPreOldBolt> oldBolts;
    CPreDiskDDASolverSettings settings;
    std::vector<CPreDiskMaterial> diskMaterials;
    std::vector<CPreLineMaterial> lineMaterials;
    std::vector<CPreBondMaterial> bondMaterials;
    std::vector<CPreBoltMaterial> boltMaterials;
    std::vector<std::unique_ptr<CBoundaryConditionBase>> conditions;
    std::vector<CPreModelFileGroup> materialGroups, freeGroups, bondGroups, fixedGroups, movableGroups;
    std::vector<int> materialGroupOf; // per disk, its index in materialGroups
};

// Reads the body after the two version texts and checks its indexes: every disk in one material
// group, every contact and bond naming another disk or a line that exists. False, with the reason
// in error, at the first missing value, bad count or index, or disagreement.
bool ReadModelFileContent(CDataStream& stream, CPreModelFileContent& content, std::string& error);
