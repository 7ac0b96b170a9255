// What the three disk imports share: decoding results, the checks before the model is touched and
// the creation of the new material group.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPreDiskStoreImpl;
class CPreStoreImplBase;

namespace PreFormats
{

// x, y, r of each disk in file order, and for .DiskC2 the bond records as read.
struct DiskFileContent
{
    std::vector<double> xyr;
    std::vector<std::pair<std::int32_t, std::int32_t>> bonds;
    bool hasBondBlock = false; // a bond count other than 0 was read
    int shortLines = 0;        // .Disk: data lines with fewer than three numbers, left out
    bool unreadTail = false;   // .Disk2: bytes after the last whole disk record, left out
};

// Decoders over the whole file. They allocate only for what the bytes hold. On refusal they
// answer false with the reason (and for text the 1-based line) set; content is then unspecified.
bool DecodeDiskText(std::string_view text, DiskFileContent& content, std::size_t& line, std::string& reason);
bool DecodeDisk2(const std::vector<char>& bytes, DiskFileContent& content, std::string& reason);
bool DecodeDiskC2(std::vector<char> bytes, DiskFileContent& content, std::string& reason);

// The disk store refuses disks with a centre or radius that is not finite or a radius that is
// not positive; such a file is refused whole. False with the reason naming the disk.
bool CheckDiskValues(const DiskFileContent& content, std::string& reason);

// Creates the material group under the default name and adds the disks in order; answers the
// group id and fills ids (one per disk, file order).
int AddDiskGroup(CPreDiskStoreImpl& disks, const std::vector<double>& xyr, std::vector<int>& ids);

// OnGroupCreated to the store's first observer only (the observer of its material groups),
// unless the store is held.
void NotifyFirstObserverGroupCreated(CPreStoreImplBase& store, int groupId);

} // namespace PreFormats
