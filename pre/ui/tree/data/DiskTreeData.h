// DiskTreeData: what the disk, bond and micro-crack nodes of the model tree compute from the
// stores without any widget: group statistics with the packed drawing floats, the selected disks
// of several groups, the scaled crack layers, the ".MicroCrack" text, the coded conditions of a
// free group and the disk file filters.
//
// Every function is one pass over the elements it reads; nothing searches per element.
#pragma once

#include "CPreCrackStore.h"
#include "PreKeys.h"
#include "VOREXPreObserver.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CPreModel;

// Statistics of a disk group. An empty group has zeros everywhere and no floats.
struct CDiskGroupStatistics
{
    int diskCount = 0;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    double rmin = 0.0, rmax = 0.0;
    double area = 0.0;
    // Eight floats per disk in the store's order: x, y, r, initial velocity x, y, initial
    // displacement x, y, selected (1 or 0).
    QList<float> vertData;
};
CDiskGroupStatistics ComputeDiskGroupStatistics(const CPreModel& model, bool freeGroup, int groupId);
// The same for several groups of one kind, in the order given; groups that together hold a large
// share of the store are gathered in one walk over it.
std::vector<CDiskGroupStatistics> ComputeDiskGroupStatistics(const CPreModel& model, bool freeGroup,
                                                             const std::vector<int>& groupIds);

// Statistics of a bond group. An empty group has zeros everywhere and no floats.
struct CBondGroupStatistics
{
    int materialId = -1;
    int bondCount = 0;
    std::uint64_t diskCount = 0;
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
    double rmin = 0.0, rmax = 0.0;
    double area = 0.0;
    // Eleven floats per bond in key order: first disk x, y, r, second disk x, y, r, the first
    // disk's initial velocity x, y and initial displacement x, y, selected (1 or 0).
    QList<float> vertData;
};
CBondGroupStatistics ComputeBondGroupStatistics(const CPreModel& model, int groupId);

// Writes a disk or bond group's extent into its item's map: the bounding box ("RangeXmin" ..
// "RangeYmax"), the radius range ("Rmin", "Rmax") and the disks' area ("ToatlArea").
template <class Statistics>
void InsertGroupExtent(QVariantMap& map, const Statistics& stats)
{
    map.insert(PreKeys::Group::RangeXmin, stats.xmin);
    map.insert(PreKeys::Group::RangeXmax, stats.xmax);
    map.insert(PreKeys::Group::RangeYmin, stats.ymin);
    map.insert(PreKeys::Group::RangeYmax, stats.ymax);
    map.insert(PreKeys::Group::Rmin, stats.rmin);
    map.insert(PreKeys::Group::Rmax, stats.rmax);
    map.insert(PreKeys::Group::ToatlArea, stats.area);
}

// The selected disks of the listed material and free groups, ascending, each once.
std::vector<int> CollectSelectedDiskIds(const CPreModel& model, const std::vector<int>& materialGroupIds,
                                        const std::vector<int>& freeGroupIds);

// A kind's cracks scaled about their midpoints for display, four floats per crack.
QList<float> ScaleCrackSegments(const std::vector<CPreCrack>& cracks, double scale);
// One line per crack: type and the stored end points as floats in the shortest "%g" form.
std::string FormatMicroCrackLines(const std::vector<CPreCrack>& primary, const std::vector<CPreCrack>& shear,
                                  const std::vector<CPreCrack>& tensile);

// The conditions a free group carries, as its item shows them.
struct CFreeGroupConditions
{
    static constexpr int kNone = -100;
    int saveDiskContact = 0;
    int fixedLineBCId = kNone;
    int movableLineBCId = kNone;
    int jointBCId = kNone;
    std::vector<int> fixedLineGroupIds;
    std::vector<int> movableLineGroupIds;
    std::vector<int> jointGroupIds;
    std::vector<int> otherConditionIds;
};
// Reads the group's condition list; ids the condition store does not hold are skipped.
CFreeGroupConditions DecodeFreeGroupConditions(const CPreModel& model, int freeGroupId);
// Writes the choices back: creates, updates or removes the group's own line and joint conditions
// (their ids are written into `conditions`) and sets the group's condition list.
void EncodeFreeGroupConditions(CPreModel& model, int freeGroupId, CFreeGroupConditions& conditions);
// Removes the group's own line and joint conditions from the condition store.
void RemoveDedicatedConditions(CPreModel& model, const CFreeGroupConditions& conditions);

// "颗粒文件(*.a *.b);;a文件(*.a);;b文件(*.b)" for the import, "a文件(*.a);;b文件(*.b)" for exports.
QString MakeDiskImportFilter(const std::vector<std::string>& extensions);
QString MakeDiskExportFilter(const std::vector<std::string>& extensions);
// The export path for a chosen name: a name without suffix takes the extension of the chosen
// filter entry ("b文件(*.b)"), or the first extension when the entry names none.
QString CompleteExportPath(const QString& chosen, const QString& selectedFilter,
                           const std::vector<std::string>& extensions);
// True when the path's extension (ASCII letters compared without case) is one of the list.
bool HasListedExtension(const std::filesystem::path& path, const std::vector<std::string>& extensions);

// Records the errors a store reports while it is registered (for the duration of one call).
class CStoreErrorWatch : public VOREXPreObserver
{
public:
    void OnError(int code, const std::string& text) override;
    bool HasError() const { return !m_texts.empty(); }
    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
};
