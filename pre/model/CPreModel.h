// CPreModel: the pre-processor's model document, owner of every store and of the solver settings list.
//
// One model lives as long as the program. Loading a project or importing a model file refills its
// stores in place, so store handles, the context and observer registrations stay valid. The
// stores reach each other only through the context. One list of the stores, in the order of the
// project file's sections, drives saving, reading, clearing (in reverse) and the reload
// notifications. The model has no Qt dependency; it is used on the GUI thread only.
#pragma once

#include "CBoundaryCondition.h"
#include "CPreBoltStore.h"
#include "CPreBondStore.h"
#include "CPreBoundaryConditionStore.h"
#include "CPreContactStore.h"
#include "CPreCrackStore.h"
#include "CPreDiskDDASolverSettings.h"
#include "CPreDiskStore.h"
#include "CPreFixedLineStore.h"
#include "CPreJointStore.h"
#include "CPreMaterialStores.h"
#include "CPreModelContext.h"
#include "CPreMovableLineStore.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CDataStream;
class CPreFileIORegistry;

class CPreModel
{
public:
    // The stores import and export through the given registry of exchange formats; by default
    // the program's one (CPreFileIORegistry::Instance()). The registry must outlive the model.
    CPreModel();
    explicit CPreModel(CPreFileIORegistry& fileFormats);
    CPreModel(const CPreModel&) = delete;
    CPreModel& operator=(const CPreModel&) = delete;
    ~CPreModel();

    CPreDiskMaterialStore& GetDiskMaterialStore() { return m_diskMaterials; }
    const CPreDiskMaterialStore& GetDiskMaterialStore() const { return m_diskMaterials; }
    CPreBondMaterialStore& GetBondMaterialStore() { return m_bondMaterials; }
    const CPreBondMaterialStore& GetBondMaterialStore() const { return m_bondMaterials; }
    CPreLineMaterialStore& GetLineMaterialStore() { return m_lineMaterials; }
    const CPreLineMaterialStore& GetLineMaterialStore() const { return m_lineMaterials; }
    CPreBoltMaterialStore& GetBoltMaterialStore() { return m_boltMaterials; }
    const CPreBoltMaterialStore& GetBoltMaterialStore() const { return m_boltMaterials; }
    CPreBoundaryConditionStore& GetBoundaryConditionStore() { return m_boundaryConditions; }
    const CPreBoundaryConditionStore& GetBoundaryConditionStore() const { return m_boundaryConditions; }
    CPreMovableLineStore& GetMovableLineStore() { return m_movableLines; }
    const CPreMovableLineStore& GetMovableLineStore() const { return m_movableLines; }
    CPreFixedLineStore& GetFixedLineStore() { return m_fixedLines; }
    const CPreFixedLineStore& GetFixedLineStore() const { return m_fixedLines; }
    CPreJointStore& GetJointStore() { return m_joints; }
    const CPreJointStore& GetJointStore() const { return m_joints; }
    CPreBoltStore& GetBoltStore() { return m_bolts; }
    const CPreBoltStore& GetBoltStore() const { return m_bolts; }
    CPreDiskStore& GetDiskStore() { return m_disks; }
    const CPreDiskStore& GetDiskStore() const { return m_disks; }
    CPreBondStore& GetBondStore() { return m_bonds; }
    const CPreBondStore& GetBondStore() const { return m_bonds; }
    CPreCrackStore& GetCrackStore() { return m_cracks; }
    const CPreCrackStore& GetCrackStore() const { return m_cracks; }
    // The initial contacts.
    CPreContactStore& GetContactStore() const { return m_contacts; }

    // The record the stores and the exchange formats reach each other through.
    CPreModelContext* GetContext() const { return m_context.get(); }

    // A deep copy of every settings entry, in list order; changing the copies leaves the model alone.
    std::vector<CPreDiskDDASolverSettings> GetSolverSettingsList() const { return m_solverSettings; }
    // Replaces the list (the model-file import sets the one entry its file carries).
    void SetSolverSettingsList(std::vector<CPreDiskDDASolverSettings> settings);

    // The model's own observers, told only when a model file has been imported. Adding one that
    // is already registered changes nothing (false); removing one not registered returns false.
    bool AddObserver(VOREXPreObserver* observer);
    bool RemoveObserver(VOREXPreObserver* observer);
    // Sends OnModelReloaded to the model's observers.
    void NotifyModelObserversReloaded();

    // Sends OnModelReloaded to the observers of each store in the order the tree rebuilds in:
    // disk, line, bond and bolt materials, boundary conditions, joints, fixed lines, movable
    // lines, bolts, disks, bonds, micro-cracks. A held store stays silent.
    void NotifyStoresReloaded();
    // The stores' observer sides in that order.
    std::vector<CPreStoreImplBase*> ReloadOrder() const;

    // --- project file (model part) ----------------------------------------------------------
    // The version text the model part starts with.
    static constexpr const char* kProjectVersion = "KELMORATH.2D-Pre V1.1";
    // Reads the version text a project or model file starts with and checks it: the text after
    // its last "V" (all of it when there is none), trimmed of blanks, tabs and line ends, must be
    // "1.1". True when it is; otherwise `number` holds that trimmed text and `why` says for the
    // user what was wrong with it and at which byte, and the stream's position is unspecified.
    static bool ReadVersion(CDataStream& stream, std::string& number, std::string& why);
    // Appends the model part: the version, the four material sections, the conditions, joints,
    // fixed lines, movable lines, bolts, disks, bonds, micro-cracks and initial contacts. Changes
    // nothing and sends nothing.
    void Save(CDataStream& stream) const;
    // Reads a model part written by Save. The text after the last "V" of the version, trimmed of
    // blanks, tabs and line ends, must be exactly "1.1". The sections are first read into a
    // separate model; only when all of them read does the content of every store get replaced,
    // so a wrong version or a damaged file leaves the model as it was (handles and observers
    // untouched). A failure sends OnError(-1, message) to the disk store's observers and answers
    // false; success answers true with the stream just after the last section, and each store's
    // observers get OnModelReloaded (in ReloadOrder).
    bool Load(CDataStream& stream);
    // The same, giving the failure's reason (the damaged section and its byte, or the version).
    bool Load(CDataStream& stream, std::string& reason);
    // The sections after the version, with the same all-or-nothing rule and notifications.
    bool LoadSections(CDataStream& stream);
    bool LoadSections(CDataStream& stream, std::string& reason);

    // --- model checks ----------------------------------------------------------------------
    // Checks, in this order, the fixed-line, movable-line, bolt, disk-material and bond groups
    // that have members: every member exists, the group has a name and a material entry, the
    // material exists and, for a material with per-element values, each of its non-empty
    // columns holds at least one value per member. The first failure goes to the observers of
    // the store concerned as OnError(-1, message) and the answer is false. Changes nothing.
    bool CheckModel() const;
    // Whether the output names hold "BasicData".
    static bool HasBasicDataOutput(const std::set<std::string>& outputNames);

    // A new condition of the kind with its defaults; null for a type id outside 0 to 14.
    static std::unique_ptr<CBoundaryConditionBase> CreateBoundaryCondition(int typeId);

    // --- solver task ---------------------------------------------------------------------------
    // Writes the solver task (".Sol2") to the settings' task-file path. Everything is checked and
    // the whole task built in memory first; the file is then written beside the target and
    // renamed over it, so a failed check or write leaves an existing task as it was. On failure
    // the reason goes to the disk store's observers as OnError(-1, text) and the answer is false.
    // After a written task, each remark of the build (a joint group whose joints mark no disk)
    // goes to the same observers as OnNotice(text).
    bool ExportSolverTask(const CPreDiskDDASolverSettings& settings);
    // Builds the task into the stream (appended) without touching any file. Before anything in
    // the model changes, every element's material, every bond's disks and every group's material
    // are checked; a failure answers false with the reason in error and changes nothing. On
    // success the model's elements hold the working values written (materials and conditions
    // applied), and `notices`, when given, gets the build's remarks appended.
    bool BuildSolverTask(const CPreDiskDDASolverSettings& settings, CDataStream& task, std::string& error,
                         std::vector<std::string>* notices = nullptr);

    // --- model file ----------------------------------------------------------------------------
    // Replaces the model by the content of a model file (".VXF2"). The version is checked first
    // and the whole file is read into a separate model; only a file that reads completely and
    // whose indexes and counts agree replaces the content of the stores (handles and observers
    // stay) and notifies. Any failure leaves the model as it was and sends OnError(-1, text) to
    // the disk store's observers; the answer says whether the model was replaced.
    bool ImportModelFile(const std::filesystem::path& path);
    // The same from bytes in memory; `source` names them in messages.
    bool ImportModelFileBytes(const void* data, std::size_t size, const std::string& source);

private:
    // A store of the list, in the order of the project file's sections; `inTree` for the stores
    // whose observers the tree is (all but the initial contacts).
    struct CStoreEntry
    {
        CPreStoreImplBase* store;
        bool inTree;
        const char* name; // the section's name in the failure text
    };
    enum class ELoadResult
    {
        Refused, // nothing changed
        Applied,
        Emptied, // the second pass failed (only when memory ran out): the model is empty
    };
    // Reads a model part with `read` into a separate model first; only when that reads completely
    // are this model's stores cleared and refilled from the same bytes, held meanwhile so that
    // nothing reaches the tree before the model is whole. Unless applied, the stream is back at its
    // start and `error` says why. Sends no notification.
    using PartReader = bool (CPreModel::*)(CDataStream& stream, std::string& error);
    ELoadResult LoadInTwoPasses(CDataStream& stream, PartReader read, std::string& error);
    // Empties every store (in reverse list order) and resets its counters, without notifying.
    void ClearStores();
    // Reads the sections after the version into this model's emptied stores, in list order; false
    // as soon as one section does not read.
    bool ReadSections(CDataStream& stream, std::string& error);
    void ReportError(const std::string& text) const;
    void ReportNotice(const std::string& text) const;
    // Fills this emptied model from a model file's body (after the two version texts). False, with
    // the reason in error, when a value is missing or an index or count disagrees with what was
    // read; the model then holds part of the file and must be cleared or discarded.
    bool ReadTaskData(CDataStream& stream, std::string& error);

    // Declared first so that it outlives the stores that hold a pointer to it.
    std::unique_ptr<CPreModelContext> m_context;
    CPreFileIORegistry& m_fileFormats;
    CPreDiskMaterialStore m_diskMaterials;
    CPreBondMaterialStore m_bondMaterials;
    CPreLineMaterialStore m_lineMaterials;
    CPreBoltMaterialStore m_boltMaterials;
    CPreBoundaryConditionStore m_boundaryConditions;
    CPreMovableLineStore m_movableLines;
    CPreFixedLineStore m_fixedLines;
    CPreJointStore m_joints;
    CPreBoltStore m_bolts;
    CPreCrackStore m_cracks;
    // Disks before bonds: a bond points to its two disks, so the bonds go first.
    CPreDiskStore m_disks;
    CPreBondStore m_bonds;
    // Last: its contacts link disks and lines, so it goes before them.
    mutable CPreContactStore m_contacts;
    std::vector<CStoreEntry> m_stores;
    std::vector<CPreDiskDDASolverSettings> m_solverSettings;
};
