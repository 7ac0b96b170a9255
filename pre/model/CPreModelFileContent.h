// CPreModelFileContent: everything the body of a model file (".VXF2") holds, read completely and
// checked before the model-file import applies any of it to a model; and the import in its two
// halves: the reading into a model of its own (any thread), and the adoption of that model by the
// shown one (GUI thread).
#pragma once

#include "CBoundaryCondition.h"
#include "CPreBolt.h"
#include "CPreBond.h"
#include "CPreCrackStore.h"
#include "CPreDisk.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreFixedLine.h"
#include "CPreMaterial.h"
#include "CPreModel.h"
#include "CPreMovableLine.h"
#include "PreTaskRecordMap.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDataStream;

// How far a read on another thread has come: `done` of `total` steps (total 0 until known).
// Written by the reading thread, read by any.
struct CPreReadProgress
{
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> total{0};
    // When set and true, the read stops at its next count and gives nothing (the user cancelled).
    const std::atomic<bool>* cancelled = nullptr;
};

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
// in error, at the first missing value, bad count or index, or disagreement. `progress`, when
// given, gets the total of the import's steps and counts the disks read.
bool ReadModelFileContent(CDataStream& stream, CPreModelFileContent& content, std::string& error,
                          CPreReadProgress* progress = nullptr);

// A model file read apart from the shown model: a model of its own that nobody observes, holding
// everything the file carries but the initial contacts, and those as read, per disk in disk
// order; a contact store cannot pass to another model, so they are linked on adoption.
struct CPreModelFileRead
{
    std::unique_ptr<CPreModel> model;
    std::vector<CPreTaskContactLists> contacts;
};

// Reads a model file's bytes once: the version first, then the whole body into plain records,
// checked, then applied to a new model. Touches no other model, so it may run on a worker thread
// while the window goes on. Null on a refusal, with the text the import reports in `error`:
// "无法识别版本信息:" and the source, then on the next line what was wrong with the version and at
// which byte (without a source, that line alone follows the colon), or the damage message and, on
// the next line, the reason found (for example which disk lacks a material group, or which data
// is damaged at which byte). `progress`, when given, counts three
// steps a disk (reading, disks, bonds) and ends at its total; a cancel it carries stops the read,
// which then gives null with an empty error.
std::unique_ptr<CPreModelFileRead> ReadModelFileApart(const void* data, std::size_t size, const std::string& source,
                                                      std::string& error, CPreReadProgress* progress = nullptr);

// Makes a model file read apart the content of `model` (GUI thread): every store's content is
// exchanged with the read model's, which then holds the old content (to be discarded, on any
// thread), the contacts read are linked and the settings list becomes the file's; handles and
// observers stay. Then the model observers and each store's observers are told that the model
// was reloaded, in that order. `afterEachStore`, when given, is called after each store with the
// stores done and their number: a progress bar over the tree's rebuild, which at many disks
// takes seconds.
void AdoptModelFile(CPreModel& model, CPreModelFileRead& read,
                    const std::function<void(std::size_t done, std::size_t total)>& afterEachStore = {});
