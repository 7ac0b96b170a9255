// COutputSelection: building the output lists and position maps.
#include "COutputSelection.h"

namespace DiskDDASolver
{
namespace
{

// Fills a list and its inverse, so positions[list[q]] == q. Selected values 1, 0, 2 give list {0,
// 2} and positions {0, -1, 1}.
template <class Selected>
void BuildOne(std::size_t count, Selected selected, std::vector<int>& list, std::vector<int>& positions)
{
    list.clear();
    positions.assign(count, -1);
    for (std::size_t i = 0; i < count; ++i)
    {
        if (selected(i) == 0)
            continue;
        // The list's size before the push is the new element's position, so these two lines must
        // not be swapped.
        positions[i] = static_cast<int>(list.size());
        list.push_back(static_cast<int>(i));
    }
}

} // namespace

void COutputSelection::Build(std::span<const int> diskSelected, std::span<const CProcessFixedLine> fixedLines,
                             std::span<const CProcessMovableLine> movableLines)
{
    BuildOne(
        diskSelected.size(), [&](std::size_t i) { return diskSelected[i]; }, m_outputDisks, m_diskPosition);
    BuildOne(
        fixedLines.size(), [&](std::size_t i) { return fixedLines[i].Selected; }, m_outputFixedLines,
        m_fixedLinePosition);
    BuildOne(
        movableLines.size(), [&](std::size_t i) { return movableLines[i].Selected; }, m_outputMovableLines,
        m_movableLinePosition);
}

void COutputSelection::Clear()
{
    // Swapping with an empty temporary releases the storage, which clear() would keep. Afterwards
    // each position lookup falls outside its map and gives -1.
    for (auto* v : {&m_outputDisks, &m_outputFixedLines, &m_outputMovableLines, &m_diskPosition, &m_fixedLinePosition,
                    &m_movableLinePosition})
        std::vector<int>().swap(*v);
}

} // namespace DiskDDASolver
