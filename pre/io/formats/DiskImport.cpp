// Decoding and checking of the disk files, and the group the imports create.
#include "DiskImport.h"

#include "CDataStream.h"
#include "CPreDiskStoreImpl.h"
#include "DefaultGroupNames.h"
#include "FormatFiles.h"
#include "NumberScanner.h"

#include <cmath>

namespace PreFormats
{

namespace
{

constexpr std::size_t kTaggedDouble = 9;
constexpr std::size_t kTaggedInt32 = 5;
constexpr std::size_t kDiskRecordBytes = 3 * kTaggedDouble;
constexpr std::size_t kBondRecordBytes = 2 * kTaggedInt32;

bool ReadDiskRecord(CDataStream& stream, std::vector<double>& xyr)
{
    double v[3];
    if (!stream.ReadDouble(v[0]) || !stream.ReadDouble(v[1]) || !stream.ReadDouble(v[2]))
        return false;
    xyr.insert(xyr.end(), {v[0], v[1], v[2]});
    return true;
}

} // namespace

bool DecodeDiskText(std::string_view text, DiskFileContent& content, std::size_t& line, std::string& reason)
{
    bool ok = true;
    ForEachTextLine(text, [&](std::string_view raw, std::size_t number) {
        const std::string_view trimmed = TrimSpaces(raw);
        if (trimmed.empty() || trimmed.front() == '#')
            return true;
        double v[3];
        int count = 0;
        std::size_t pos = 0;
        while (count < 3)
        {
            const Geometry2D::ScanStatus status = Geometry2D::ScanNextNumber(trimmed, pos, v[count]);
            if (status == Geometry2D::ScanStatus::None)
                break;
            if (status == Geometry2D::ScanStatus::OutOfRange)
            {
                line = number;
                reason = "数字超出范围";
                ok = false;
                return false;
            }
            ++count;
        }
        if (count == 3)
            content.xyr.insert(content.xyr.end(), {v[0], v[1], v[2]});
        else if (count > 0)
            ++content.shortLines;
        return true;
    });
    return ok;
}

bool DecodeDisk2(const std::vector<char>& bytes, DiskFileContent& content, std::string& reason)
{
    (void)reason;
    // Whole triples of tagged doubles up to the first value that is not one; a last incomplete
    // triple is dropped.
    CDataStream stream;
    stream.Assign(bytes.data(), bytes.size());
    content.xyr.reserve(bytes.size() / kDiskRecordBytes * 3);
    while (ReadDiskRecord(stream, content.xyr)) {}
    content.unreadTail = bytes.size() != content.xyr.size() / 3 * kDiskRecordBytes;
    return true;
}

bool DecodeDiskC2(std::vector<char> bytes, DiskFileContent& content, std::string& reason)
{
    CDataStream stream;
    stream.Assign(std::move(bytes));
    std::int32_t diskCount = 0;
    // A file that does not open with a disk count, or counts no disks, holds nothing to import.
    if (!stream.ReadInt32(diskCount) || diskCount == 0)
        return true;
    if (diskCount < 0 || static_cast<std::size_t>(diskCount) > stream.Remaining() / kDiskRecordBytes)
    {
        reason = "圆盘数量无效: " + std::to_string(diskCount);
        return false;
    }
    content.xyr.reserve(static_cast<std::size_t>(diskCount) * 3);
    for (std::int32_t k = 0; k < diskCount; ++k)
    {
        if (!ReadDiskRecord(stream, content.xyr))
        {
            reason = "圆盘记录损坏: " + std::to_string(k);
            return false;
        }
    }
    // A file that ends right after its disks has no bonds.
    if (stream.AtEnd())
        return true;
    std::int32_t bondCount = 0;
    if (!stream.ReadInt32(bondCount))
    {
        reason = "粘结数量损坏";
        return false;
    }
    if (bondCount < 0 || static_cast<std::size_t>(bondCount) > stream.Remaining() / kBondRecordBytes)
    {
        reason = "粘结数量无效: " + std::to_string(bondCount);
        return false;
    }
    content.hasBondBlock = bondCount != 0;
    content.bonds.reserve(static_cast<std::size_t>(bondCount));
    for (std::int32_t k = 0; k < bondCount; ++k)
    {
        std::int32_t i = 0;
        std::int32_t j = 0;
        if (!stream.ReadInt32(i) || !stream.ReadInt32(j))
        {
            reason = "粘结记录损坏: " + std::to_string(k);
            return false;
        }
        content.bonds.emplace_back(i, j);
    }
    return true;
}

bool CheckDiskValues(const DiskFileContent& content, std::string& reason)
{
    const std::size_t count = content.xyr.size() / 3;
    for (std::size_t k = 0; k < count; ++k)
    {
        const double* v = content.xyr.data() + 3 * k;
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) || !(v[2] > 0.0))
        {
            reason = "第" + std::to_string(k + 1) + "个圆盘的坐标或半径无效";
            return false;
        }
    }
    return true;
}

int AddDiskGroup(CPreDiskStoreImpl& disks, const std::vector<double>& xyr, std::vector<int>& ids)
{
    const int groupId = disks.AddMaterialGroup(UniqueDiskRegularGroupName(disks));
    const std::size_t count = xyr.size() / 3;
    ids.assign(count, -1);
    for (std::size_t k = 0; k < count; ++k)
        ids[k] = disks.AddDisk(xyr[3 * k], xyr[3 * k + 1], xyr[3 * k + 2], groupId);
    return groupId;
}

void NotifyFirstObserverGroupCreated(CPreStoreImplBase& store, int groupId)
{
    if (store.IsHeld())
        return;
    // The list is the store's own (the store is not const); only the walk is non-const.
    CPreObserverList& observers = const_cast<CPreObserverList&>(store.Observers());
    bool first = true;
    observers.ForEach([&](VOREXPreObserver* observer) {
        if (first)
            observer->OnGroupCreated(groupId);
        first = false;
    });
}

} // namespace PreFormats
