// COutputSelection: which disks, fixed lines and movable lines a calculation-process file holds,
// and the position of each among the output elements of its kind.
//
// An element is output when its Selected value is not 0. The same test decides whether the
// partner of a bond, a contact or a line contact is output, so every pair the file lists
// refers to two output elements. Every reference in the file is an output position.
#pragma once

#include "ProcessOutputSource.h"

#include <span>
#include <vector>

namespace DiskDDASolver
{

class COutputSelection
{
public:
    void Build(std::span<const int> diskSelected, std::span<const CProcessFixedLine> fixedLines,
               std::span<const CProcessMovableLine> movableLines);
    void Clear();

    // Ascending element indices.
    const std::vector<int>& OutputDisks() const { return m_outputDisks; }
    const std::vector<int>& OutputFixedLines() const { return m_outputFixedLines; }
    const std::vector<int>& OutputMovableLines() const { return m_outputMovableLines; }

    // -1 for an element that is not output, or an index outside the selection.
    int DiskPosition(int disk) const { return Lookup(m_diskPosition, disk); }
    int FixedLinePosition(int line) const { return Lookup(m_fixedLinePosition, line); }
    int MovableLinePosition(int line) const { return Lookup(m_movableLinePosition, line); }

private:
    static int Lookup(const std::vector<int>& map, int index)
    {
        return index >= 0 && static_cast<std::size_t>(index) < map.size() ? map[index] : -1;
    }

    std::vector<int> m_outputDisks, m_outputFixedLines, m_outputMovableLines;
    std::vector<int> m_diskPosition, m_fixedLinePosition, m_movableLinePosition;
};

} // namespace DiskDDASolver
