// The order of the sections of a task and model file (".Sol2", ".VXF2"), declared once: the
// pre-processor's task export and model-file import, the solver's task reader and model-file
// writer and the post-processor's model-file export all walk it.
//
// Both files open with two STRINGs, the writer's version text and the pre-processor's, which each
// reader checks in its own way before it walks the body. A section is a tag type naming its record
// (`Record`, read and written through its field table) and, where an INT32 count opens it, the
// fewest bytes of one record (`MinBytes`). A walk calls w(tag) once per section in file order; a
// participant overloads operator() for every tag, so a new section fails to compile until each
// participant handles it. The walk is inlined: no virtual call, no allocation.
#pragma once

#include "TaskFileRecords.h"

#include <cstddef>
#include <vector>

namespace TaskFile
{

namespace TaskSection
{
// A section of INT32 count and that many records.
template <class R, std::size_t Bytes> struct CCounted
{
    using Record = R;
    static constexpr std::size_t MinBytes = Bytes;
};

struct Quantities // SET, the output-quantity names
{
};
// Each disk record is followed by its five lists (WalkDiskLists).
struct Disks : CCounted<CTaskDisk, RecordBytes::kDisk>
{
};
struct FixedLines : CCounted<CTaskFixedLine, RecordBytes::kFixedLine>
{
};
struct MovableLines : CCounted<CTaskMovableLine, RecordBytes::kMovableLine>
{
};
// The bolts' definitions: in a solver task only, not in a model file.
struct Bolts : CCounted<CTaskBolt, RecordBytes::kBolt>
{
};
// The bolt segments carried over from an earlier run: a model file's only bolt section.
struct OldBolts : CCounted<CTaskOldBolt, RecordBytes::kOldBolt>
{
};
struct Cplit // DOUBLE
{
};
// A time history: INT32 count and the disks' INT32 indexes, the direction's two DOUBLEs, an INT32
// count of points and each point's time and value as two DOUBLEs.
struct TimeDependentLoads : CCounted<CTaskTimeHistory, RecordBytes::kTimeHistory>
{
};
struct TimeDependentVelocities : CCounted<CTaskTimeHistory, RecordBytes::kTimeHistory>
{
};
struct Settings // the run settings' record
{
    using Record = CTaskSettings;
};
struct Custom // CUSTOM, the pre-processor's block of materials, conditions and groups
{
};
} // namespace TaskSection

// The sections after the two version texts, in file order; `withBolts` for a solver task.
template <class W> void WalkTaskBody(W&& w, bool withBolts)
{
    w(TaskSection::Quantities{});
    w(TaskSection::Disks{});
    w(TaskSection::FixedLines{});
    w(TaskSection::MovableLines{});
    if (withBolts)
        w(TaskSection::Bolts{});
    w(TaskSection::OldBolts{});
    w(TaskSection::Cplit{});
    w(TaskSection::TimeDependentLoads{});
    w(TaskSection::TimeDependentVelocities{});
    w(TaskSection::Settings{});
    w(TaskSection::Custom{});
}

// The lists after a disk's own values, each an INT32 count and its records; `Of` gives the list
// in a disk record.
namespace DiskList
{
template <class R, std::vector<R> CTaskDisk::*List, std::size_t Bytes> struct CList
{
    using Record = R;
    static constexpr std::size_t MinBytes = Bytes;
    static std::vector<R>& Of(CTaskDisk& disk) { return disk.*List; }
    static const std::vector<R>& Of(const CTaskDisk& disk) { return disk.*List; }
};
using DiskDiskContacts = CList<CTaskDiskDiskContact, &CTaskDisk::DiskDiskContacts, RecordBytes::kDiskDiskContact>;
using FixedLineContacts =
    CList<CTaskDiskFixedLineContact, &CTaskDisk::DiskFixedLineContacts, RecordBytes::kDiskFixedLineContact>;
using MovableLineContacts =
    CList<CTaskDiskMovableLineContact, &CTaskDisk::DiskMovableLineContacts, RecordBytes::kDiskMovableLineContact>;
// A bond lives in the list of its lower-index disk.
using Bonds = CList<CTaskBond, &CTaskDisk::Bonds, RecordBytes::kBond>;
using MicroCracks = CList<CTaskMicroCrack, &CTaskDisk::MicroCracks, RecordBytes::kMicroCrack>;
} // namespace DiskList

template <class W> void WalkDiskLists(W&& w)
{
    w(DiskList::DiskDiskContacts{});
    w(DiskList::FixedLineContacts{});
    w(DiskList::MovableLineContacts{});
    w(DiskList::Bonds{});
    w(DiskList::MicroCracks{});
}

} // namespace TaskFile
