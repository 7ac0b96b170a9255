// Task references, pair normalisation and duplicate removal, all linear or n log n in the
// number of list entries.
#include "CTaskModelCheck.h"

#include "TaskLoadMessages.h"

#include <algorithm>
#include <cstdint>

namespace DiskDDASolver
{
namespace
{

// Validates the indices in a loaded task, then rewrites its lists into the form in which each pair
// is stored once. CheckAndNormaliseTask drives the order: references are checked first because the
// later steps index the disk list with them unchecked, pairs are gathered under one disk before
// duplicates are searched, and the totals are counted last. The steps work in place on the model
// and share no other state.
bool InRange(int index, std::size_t count) { return index >= 0 && static_cast<std::size_t>(index) < count; }

// Stops at the first bad reference and returns its text with the owner's index and the offending
// index; the model is only read.
std::string CheckReferences(const CTaskModel& model)
{
    using TaskLoadMessages::BadReference;
    const std::size_t disks = model.TaskDisks.size();
    for (std::size_t i = 0; i < disks; ++i)
    {
        const CTaskDisk& disk = model.TaskDisks[i];
        const auto owner = static_cast<long long>(i);
        for (const CTaskDiskDiskContact& c : disk.DiskDiskContacts)
        {
            // The range test comes first, so a negative index such as -1 is refused before the
            // cast to an unsigned type in the self-pair test.
            if (!InRange(c.OtherDisk, disks))
                return BadReference("圆盘接触引用了不存在的圆盘", owner, c.OtherDisk);
            if (static_cast<std::size_t>(c.OtherDisk) == i)
                return BadReference("圆盘与自身接触", owner, c.OtherDisk);
        }
        for (const CTaskBond& b : disk.Bonds)
        {
            if (!InRange(b.OtherDisk, disks))
                return BadReference("粘结引用了不存在的圆盘", owner, b.OtherDisk);
            if (static_cast<std::size_t>(b.OtherDisk) == i)
                return BadReference("圆盘与自身粘结", owner, b.OtherDisk);
        }
        for (const CTaskDiskFixedLineContact& c : disk.DiskFixedLineContacts)
            if (!InRange(c.Line, model.TaskFixedLines.size()))
                return BadReference("固定线接触引用了不存在的固定线", owner, c.Line);
        for (const CTaskDiskMovableLineContact& c : disk.DiskMovableLineContacts)
            if (!InRange(c.Line, model.TaskMovableLines.size()))
                return BadReference("移动线接触引用了不存在的移动线", owner, c.Line);
    }
    // The owner reported here is the position of the history within its own list, not a disk
    // index.
    for (const auto* histories : {&model.TimeDependentLoads, &model.TimeDependentVelocities})
        for (std::size_t h = 0; h < histories->size(); ++h)
            for (int id : (*histories)[h].DiskIds)
                if (!InRange(id, disks))
                    return BadReference("时变条件引用了不存在的圆盘", static_cast<long long>(h), id);
    return TaskLoadMessages::kSuccess;
}

// Moves every pair record found under its higher-index disk to the lower-index disk's list,
// after the records already there. Records keep their values; only the partner index changes.
template <class Record> void MovePairsToLowerDisk(std::vector<CTaskDisk>& disks, std::vector<Record> CTaskDisk::*list)
{
    // Disks are walked in ascending order, so a record is only ever appended to a list already
    // passed. That target is never the list being iterated, because self-pairs were refused
    // beforehand; an append to it could invalidate the iterators. Example: a record under disk 5
    // naming disk 2 ends up under disk 2 naming disk 5.
    for (std::size_t i = 0; i < disks.size(); ++i)
    {
        std::vector<Record>& own = disks[i].*list;
        auto keep = own.begin();
        for (auto it = own.begin(); it != own.end(); ++it)
        {
            if (static_cast<std::size_t>(it->OtherDisk) > i)
            {
                // Until the first record leaves the list both iterators agree, and the test avoids
                // moving a record onto itself.
                if (keep != it)
                    *keep = std::move(*it);
                ++keep;
                continue;
            }
            Record moved = std::move(*it);
            const int lower = moved.OtherDisk;
            moved.OtherDisk = static_cast<int>(i);
            (disks[static_cast<std::size_t>(lower)].*list).push_back(std::move(moved));
        }
        own.erase(keep, own.end());
    }
}

// Keeps the first record of every key, in order.
template <class Record, class KeyOf> void KeepFirstPerKey(std::vector<Record>& records, KeyOf keyOf)
{
    if (records.size() < 2)
        return;
    // Sorting by key and then by position puts the earliest record first in each run of equal
    // keys, so every later one in the run can be dropped. Keys 7, 3, 7 sort to (3,1), (7,0),
    // (7,2), and position 2 is dropped.
    std::vector<std::pair<int, std::uint32_t>> keys(records.size());
    for (std::size_t k = 0; k < records.size(); ++k)
        keys[k] = {keyOf(records[k]), static_cast<std::uint32_t>(k)};
    std::sort(keys.begin(), keys.end());
    std::vector<char> drop(records.size(), 0);
    for (std::size_t k = 1; k < keys.size(); ++k)
        if (keys[k].first == keys[k - 1].first)
            drop[keys[k].second] = 1;
    // Survivors are closed up in their original order, not in key order.
    std::size_t out = 0;
    for (std::size_t k = 0; k < records.size(); ++k)
        if (!drop[k])
        {
            if (out != k)
                records[out] = std::move(records[k]);
            ++out;
        }
    records.resize(out);
}

// Changes only the lists of the given disk, which lets the caller run disks in parallel. A contact
// is matched with a bond only when both are in this disk's lists, so pairs must already be
// gathered under the lower index.
void RemoveDuplicatesOfDisk(CTaskDisk& disk)
{
    const auto other = [](const auto& r) { return r.OtherDisk; };
    const auto line = [](const auto& r) { return r.Line; };
    KeepFirstPerKey(disk.DiskDiskContacts, other);
    KeepFirstPerKey(disk.DiskFixedLineContacts, line);
    KeepFirstPerKey(disk.DiskMovableLineContacts, line);
    KeepFirstPerKey(disk.Bonds, other);
    if (disk.Bonds.empty() || disk.DiskDiskContacts.empty())
        return;
    // Two disks joined by a bond have no separate contact.
    std::vector<int> bonded;
    bonded.reserve(disk.Bonds.size());
    for (const CTaskBond& b : disk.Bonds)
        bonded.push_back(b.OtherDisk);
    // The binary search below needs ascending order; the bond list itself keeps its order.
    std::sort(bonded.begin(), bonded.end());
    std::erase_if(disk.DiskDiskContacts, [&](const CTaskDiskDiskContact& c) {
        return std::binary_search(bonded.begin(), bonded.end(), c.OtherDisk);
    });
}

// Lines written without their direction get it from their end points.
void FillLineDirections(CTaskFixedLine& line)
{
    // A direction counts as absent only when both components are exactly zero. The replacement is
    // the plain end-point difference, not a unit vector: (1,1) to (4,5) gives (3,4).
    if (line.DX == 0.0 && line.DY == 0.0)
    {
        line.DX = line.X2 - line.X1;
        line.DY = line.Y2 - line.Y1;
    }
}

// A time history acts on each of its disks once, in ascending order.
void SortUniqueDiskIds(std::vector<CTaskTimeHistory>& histories)
{
    for (CTaskTimeHistory& h : histories)
    {
        // unique removes only neighbouring equals, so the sort has to come first.
        std::sort(h.DiskIds.begin(), h.DiskIds.end());
        h.DiskIds.erase(std::unique(h.DiskIds.begin(), h.DiskIds.end()), h.DiskIds.end());
    }
}

} // namespace

void RemoveDuplicateTaskContacts(CTaskModel& model)
{
    const auto count = static_cast<std::int64_t>(model.TaskDisks.size());
#pragma omp parallel for schedule(dynamic, 64) if (count > 512)
    for (std::int64_t i = 0; i < count; ++i)
        RemoveDuplicatesOfDisk(model.TaskDisks[static_cast<std::size_t>(i)]);
}

void UpdateDerivedTaskValues(CTaskModel& model)
{
    model.MaxRadius = model.MinRadius = 0;
    model.TotalBondCount = model.TotalMicroCrackCount = 0;
    // Starting from the first disk matters for the minimum, which would otherwise stay at 0 for
    // positive radii. Without disks both radii remain 0.
    if (!model.TaskDisks.empty())
        model.MaxRadius = model.MinRadius = model.TaskDisks.front().Radius;
    for (const CTaskDisk& disk : model.TaskDisks)
    {
        model.MaxRadius = std::max(model.MaxRadius, disk.Radius);
        model.MinRadius = std::min(model.MinRadius, disk.Radius);
        model.TotalBondCount += static_cast<int>(disk.Bonds.size());
        model.TotalMicroCrackCount += static_cast<int>(disk.MicroCracks.size());
    }
}

std::string CheckAndNormaliseTask(CTaskModel& model)
{
    const std::string references = CheckReferences(model);
    if (references != TaskLoadMessages::kSuccess)
        return references;
    // A pair listed under both disks becomes two entries of one list here; only then can the
    // duplicate removal see them as the same pair.
    MovePairsToLowerDisk(model.TaskDisks, &CTaskDisk::DiskDiskContacts);
    MovePairsToLowerDisk(model.TaskDisks, &CTaskDisk::Bonds);
    RemoveDuplicateTaskContacts(model);
    for (CTaskFixedLine& line : model.TaskFixedLines)
        FillLineDirections(line);
    for (CTaskMovableLine& line : model.TaskMovableLines)
        FillLineDirections(line);
    SortUniqueDiskIds(model.TimeDependentLoads);
    SortUniqueDiskIds(model.TimeDependentVelocities);
    // Must follow the removal, since the bond total counts the list entries that remain.
    UpdateDerivedTaskValues(model);
    return TaskLoadMessages::kSuccess;
}

} // namespace DiskDDASolver
