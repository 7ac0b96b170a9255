// CProcessFrameEncoder: one frame record of the calculation-process file, encoded straight
// into a reused byte buffer through the file's frame tables (ProcessFileLayout.h).
//
// The bytes are those a CDataStream with byte-order flag 1 would hold for the same values (a
// type byte, then the payload as it lies in memory). Every entry of a block has a fixed size,
// so the frame's size is computed first and the buffer is filled in one pass without any
// per-value growth checks. Encoding is a memory-bound copy, far cheaper than writing the bytes
// to disk (a few ms for 10^5 disks with every block), so it runs on the calling thread.
// The pair lists (bonds, contacts, line contacts) hold only entries whose two elements are
// output; every reference is an output position.
#pragma once

#include "COutputSelection.h"
#include "ProcessFileVisitors.h"
#include "ProcessOutputSource.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace DiskDDASolver
{

// A byte buffer that grows without clearing and keeps its storage between records.
class CRecordBytes
{
public:
    char* Resize(std::size_t size);
    const char* Data() const { return m_data.get(); }
    std::size_t Size() const { return m_size; }

private:
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0, m_capacity = 0;
};

class CProcessFrameEncoder
{
public:
    // Replaces out's bytes with the frame of the source's current state. The source must pass
    // CheckProcessOutputSource and the selection must have been built from it. False (out
    // unchanged) when the frame would exceed the 2,147,483,647 bytes a stream can hold.
    bool Encode(const CProcessOutputSource& source, const COutputSelection& selection, CRecordBytes& out);

    // Pair entries of a frame: owner's output position and slot (bonds, contacts) or the index
    // of a line-contact node; the first crack entry of each output disk.
    struct CFramePairs
    {
        std::vector<int> BondOwner, BondSlot, ContactOwner, ContactSlot, FixedLineContacts, MovableLineContacts;
        std::vector<std::size_t> CrackStart;
    };

private:
    void CollectPairs(const CProcessOutputSource& source, const COutputSelection& selection,
                      const ProcessFile::CFrameContent& content);

    CFramePairs m_pairs; // kept between frames, so their storage is reused
};

} // namespace DiskDDASolver
