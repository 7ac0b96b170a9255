// CProcessHeaderBuilder: the header record of a calculation-process file, assembled in memory
// through the file's header tables (ProcessFileLayout.h).
//
// The header describes the output elements (fixed lines, movable lines, disks, bonds between
// output disks, bolt segments), the settings and the task's custom block, in one CDataStream
// with byte-order flag 1. Every element reference is an output position of the selection.
#pragma once

#include "COutputSelection.h"
#include "ProcessFileVisitors.h"
#include "ProcessOutputSource.h"

#include "CDataStream.h"

#include <vector>

namespace DiskDDASolver
{

class CProcessHeaderBuilder
{
public:
    // The source must pass CheckProcessOutputSource; selection was built from it.
    void Append(const CProcessOutputSource& source, const COutputSelection& selection, CDataStream& out);

private:
    void CollectBonds(const CProcessOutputSource& source, const COutputSelection& selection);
    void AppendHeaderBonds(const CProcessOutputSource& source, const COutputSelection& selection,
                           ProcessFile::CStreamWriter& writer);

    // Bonds between output disks: the owner's output position and the bond slot.
    std::vector<int> m_pairOwner, m_pairSlot;
};

} // namespace DiskDDASolver
