// The records of one disk in a per-disk first-index table of CModelData.
#pragma once

#include <algorithm>
#include <utility>

// Entries [table[d], table[d + 1]) of a table built for the loaded frame (count records), clamped
// to the record count; an empty range when the table is not built.
inline std::pair<int, int> DiskRecordRange(const int* table, int d, int count)
{
    if (!table)
        return {0, 0};
    const int begin = std::clamp(table[d], 0, count), end = std::clamp(table[d + 1], begin, count);
    return {begin, end};
}
