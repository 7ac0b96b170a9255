// The five disk exchange formats.
#include "CPreDiskFileFormats.h"

#include "CDataStream.h"
#include "CPreBondStore.h"
#include "CPreBondStoreImpl.h"
#include "CPreDisk.h"
#include "CPreDiskStoreImpl.h"
#include "CPreModelContext.h"
#include "DefaultGroupNames.h"
#include "DiskImport.h"
#include "FormatFiles.h"

#include <unordered_map>
#include <unordered_set>

namespace
{

using namespace PreFormats;

const char kDiskHeader[] =
    "#Disk文件为圆盘数据文件，书写格式为“(x, y), r，其中x、y代表圆心坐标，r代表圆盘半径。括弧可写可不写，"
    "但必须用逗号隔开各个数字。每行的前3个数字有效，多写无效，少写则圆心坐标补0，半径补1。一行数据对应一个圆盘。";
const char kSphereHeader[] = "#球颗粒数据文件格式：(x,y,z),r，其中x、y、z代表球心坐标，r代表圆盘半径";

// Selects the decoder in ImportDiskFile, the one step in which the three importable formats
// differ. Sphere and VTK have no entry because their Import is empty.
enum class DiskFileKind
{
    Text,
    Disk2,
    DiskC2
};

// Reads, decodes and checks the file, then adds the disk group (and the bond group); a refusal
// at any step leaves the model as it was.
void ImportDiskFile(const std::filesystem::path& path, CPreModelContext* context, DiskFileKind kind)
{
    // Errors are reported through the disk store, so without one there is nowhere to report and
    // the call ends silently.
    if (!context || !context->disks)
        return;
    CPreDiskStoreImpl& disks = *context->disks;
    std::vector<char> bytes;
    if (!ReadImportFile(path, disks, bytes))
        return;
    DiskFileContent content;
    std::string reason;
    std::size_t line = 0;
    bool ok = false;
    switch (kind)
    {
    case DiskFileKind::Text:
        ok = DecodeDiskText(std::string_view(bytes.data(), bytes.size()), content, line, reason);
        break;
    case DiskFileKind::Disk2: ok = DecodeDisk2(bytes, content, reason); break;
    // The buffer is given away here; nothing after the switch may read bytes.
    case DiskFileKind::DiskC2: ok = DecodeDiskC2(std::move(bytes), content, reason); break;
    }
    // Values are checked only once decoding has succeeded. Both steps share ok and reason, so
    // either failure leaves through the single report below, before the model is touched.
    if (ok)
        ok = CheckDiskValues(content, reason);
    if (!ok)
    {
        ReportBadContent(disks, path, line, reason);
        return;
    }
    // A readable file without any disk creates no group; what was passed over is still reported,
    // and its bonds are not looked at.
    if (content.xyr.empty())
    {
        ReportDroppedRecords(
            disks, path,
            {{content.shortLines, "行数字不足3个的数据"}, {content.unreadTail ? 1 : 0, "段不完整的末尾数据"}});
        return;
    }
    // May be null: the disks are then still imported and the bond block adds nothing.
    CPreBondStoreImpl* bonds = context->bonds;

    std::vector<int> ids;
    const int diskGroupId = AddDiskGroup(disks, content.xyr, ids);

    // File positions map to the new ids through `ids`; each unordered pair is kept once, by key.
    const int diskCount = static_cast<int>(ids.size());
    std::vector<std::pair<int, int>> kept;
    std::unordered_set<std::uint64_t> seen;
    kept.reserve(content.bonds.size());
    seen.reserve(content.bonds.size());
    int invalidBonds = 0;
    int repeatedBonds = 0;
    for (const auto& [i, j] : content.bonds)
    {
        // The range test must come before ids is indexed. With three disks the valid positions are
        // 0 to 2, and a disk bonded to itself counts as invalid too.
        if (i < 0 || j < 0 || i >= diskCount || j >= diskCount || i == j)
        {
            ++invalidBonds;
            continue;
        }
        // Ordering the two ids makes the key independent of direction. With ids {41, 42, 43}, the
        // file pairs (0, 2) and (2, 0) both become (41, 43), so the second is counted as repeated.
        const int a = std::min(ids[i], ids[j]);
        const int b = std::max(ids[i], ids[j]);
        if (seen.insert(CPreBondStore::MakeBondKey(a, b)).second)
            kept.emplace_back(a, b);
        else
            ++repeatedBonds;
    }

    // The disk group is announced before any bond is added, so the disks are known before bonds
    // refer to them.
    NotifyFirstObserverGroupCreated(disks, diskGroupId);

    // The presence of the block decides, not its content: a block without a usable pair still
    // creates a bond group.
    if (content.hasBondBlock && bonds)
    {
        const int bondGroupId = bonds->AddGroup(UniqueBondGroupName(*bonds));
        for (const auto& [a, b] : kept)
            bonds->AddBond(a, b, bondGroupId);
        if (!bonds->IsHeld())
            bonds->NotifyGroupCreated(bondGroupId);
    }
    // Skipped records do not fail the import; their counts go out after the groups exist.
    ReportDroppedRecords(disks, path,
                         {{content.shortLines, "行数字不足3个的数据"},
                          {content.unreadTail ? 1 : 0, "段不完整的末尾数据"},
                          {invalidBonds, "个颗粒序号无效的粘结"},
                          {repeatedBonds, "个重复的粘结"}});
}

// Text exports: the header line, then one line per disk.
void ExportDiskText(const std::filesystem::path& path, CPreModelContext* context, const std::vector<CPreDisk*>& disks,
                    bool sphere)
{
    if (!context || !context->disks || disks.empty())
        return;
    std::string text;
    // The reservation is only an estimate to limit reallocation; longer text still grows the
    // string.
    text.reserve(disks.size() * 64 + 512);
    text += sphere ? kSphereHeader : kDiskHeader;
    text += '\n';
    for (const CPreDisk* disk : disks)
    {
        text += '(';
        AppendDouble17(text, disk->Current.X);
        text += ',';
        AppendDouble17(text, disk->Current.Y);
        // Disks are planar, so a sphere line gets a constant z of 0.
        text += sphere ? ",0)" : ")";
        AppendDouble17(text, disk->Current.Radius);
        text += '\n';
    }
    WriteExportFile(path, *context->disks, text);
}

} // namespace

void CPreDiskFileIO::Import(const std::filesystem::path& path, CPreModelContext* context)
{
    ImportDiskFile(path, context, DiskFileKind::Text);
}

void CPreDiskFileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                            const std::vector<CPreDisk*>& disks)
{
    ExportDiskText(path, context, disks, false);
}

void CPreDiskSphereFileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                                  const std::vector<CPreDisk*>& disks)
{
    ExportDiskText(path, context, disks, true);
}

void CPreDisk2FileIO::Import(const std::filesystem::path& path, CPreModelContext* context)
{
    ImportDiskFile(path, context, DiskFileKind::Disk2);
}

void CPreDisk2FileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                             const std::vector<CPreDisk*>& disks)
{
    if (!context || !context->disks || disks.empty())
        return;
    // The layout is X, Y, Radius per disk with no count in front, so the order of the three values
    // is the whole format.
    CDataStream stream;
    for (const CPreDisk* disk : disks)
        stream << disk->Current.X << disk->Current.Y << disk->Current.Radius;
    // The size is passed explicitly because the bytes are binary and may contain zeros, which
    // would end a C string early.
    WriteExportFile(path, *context->disks, std::string(stream.Data(), stream.Size()));
}

void CPreDiskC2FileIO::Import(const std::filesystem::path& path, CPreModelContext* context)
{
    ImportDiskFile(path, context, DiskFileKind::DiskC2);
}

void CPreDiskC2FileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                              const std::vector<CPreDisk*>& disks)
{
    if (!context || !context->disks || disks.empty())
        return;
    CDataStream stream;
    // Layout: disk count, three doubles per disk, bond count, then two disk positions per bond.
    stream.WriteInt32(static_cast<std::int32_t>(disks.size()));
    // Disk id to its last position in the list.
    std::unordered_map<int, std::int32_t> position;
    position.reserve(disks.size());
    for (std::size_t k = 0; k < disks.size(); ++k)
    {
        const CPreDisk* disk = disks[k];
        stream << disk->Current.X << disk->Current.Y << disk->Current.Radius;
        // The position equals the index of the record just written, which is what the bond pairs
        // refer to. A disk listed at 0 and again at 3 is referred to as 3.
        position[disk->Id] = static_cast<std::int32_t>(k);
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> taken;
    // Without a bond store the list stays empty and a bond count of 0 is still written.
    if (const CPreBondStoreImpl* bonds = context->bonds)
    {
        // A bond can be found under both of its disks; the set lets it through once.
        std::unordered_set<std::uint64_t> seen;
        for (const CPreDisk* disk : disks)
        {
            const CPreBondStoreImpl::KeySet* keys = bonds->FindKeysOfDisk(disk->Id);
            if (!keys)
                continue;
            for (const std::uint64_t key : *keys)
            {
                const CPreBond* bond = bonds->FindBond(key);
                if (!bond)
                    continue;
                const auto first = position.find(bond->FirstDiskId);
                const auto second = position.find(bond->SecondDiskId);
                // Both ends must be in the exported list: exporting only disks 5 and 7 leaves out
                // a bond between 7 and 9, which would have no position to point at. The insert
                // comes last, so only bonds that are written enter the set.
                if (first == position.end() || second == position.end() || !seen.insert(key).second)
                    continue;
                taken.emplace_back(first->second, second->second);
            }
        }
    }
    // The count precedes the pairs but is known only after filtering, which is why they are
    // collected first. Positions start at 0, as ImportDiskFile expects.
    stream.WriteInt32(static_cast<std::int32_t>(taken.size()));
    for (const auto& [i, j] : taken)
        stream << i << j;
    WriteExportFile(path, *context->disks, std::string(stream.Data(), stream.Size()));
}

void CPreDiskVTKFileIO::Export(const std::filesystem::path& path, CPreModelContext* context,
                               const std::vector<CPreDisk*>& disks)
{
    if (!context || !context->disks || disks.empty())
        return;
    const std::string count = std::to_string(disks.size());
    std::string text;
    text.reserve(disks.size() * 300 + 1024);
    text += "# vtk DataFile Version 5.1\nBall info\nASCII\nDATASET POLYDATA\n";
    text += "POINTS " + count + " double\n";
    for (const CPreDisk* disk : disks)
    {
        AppendDouble17(text, disk->Current.X);
        text += ' ';
        AppendDouble17(text, disk->Current.Y);
        text += " 0\n";
    }
    // VTK matches point data to points by index, so each array below holds one value per disk in
    // the same order as POINTS.
    text += "POINT_DATA " + count + "\n";
    // Pairs an array name in the file with the member it is read from, so a further column needs
    // only one more row. The two names can differ: ContactStabilityIndex is filled from
    // VelocityReductionIndex.
    struct Scalar
    {
        const char* name;
        double CPreDiskData::*field;
    };
    static constexpr Scalar kScalars[] = {
        {"radius", &CPreDiskData::Radius},
        {"Density", &CPreDiskData::Density},
        {"YoungModulus", &CPreDiskData::YoungModulus},
        {"Cohesion", &CPreDiskData::Cohesion},
        {"ContactStabilityIndex", &CPreDiskData::VelocityReductionIndex},
        {"AntiRollingCoefficient", &CPreDiskData::AntiRollingCoefficient},
        {"RotationalVelocity", &CPreDiskData::InitRotationalVelocity},
    };
    for (const Scalar& scalar : kScalars)
    {
        text += "SCALARS ";
        text += scalar.name;
        text += " double 1\nLOOKUP_TABLE default\n";
        for (const CPreDisk* disk : disks)
        {
            // The arrow binds tighter than the member-pointer operator, so this reads the chosen
            // field of Current.
            AppendDouble17(text, disk->Current.*scalar.field);
            text += '\n';
        }
    }
    // Like Scalar with two members; the third component VTK vectors require is written as a
    // constant 0.
    struct Vector
    {
        const char* name;
        double CPreDiskData::*x;
        double CPreDiskData::*y;
    };
    static constexpr Vector kVectors[] = {
        {"Displacement", &CPreDiskData::InitDisplacementX, &CPreDiskData::InitDisplacementY},
        {"TranslationalVelocity", &CPreDiskData::InitVelocityX, &CPreDiskData::InitVelocityY},
    };
    for (const Vector& vector : kVectors)
    {
        text += "VECTORS  ";
        text += vector.name;
        text += " double\n";
        for (const CPreDisk* disk : disks)
        {
            AppendDouble17(text, disk->Current.*vector.x);
            text += ' ';
            AppendDouble17(text, disk->Current.*vector.y);
            text += "  0\n";
        }
    }
    WriteExportFile(path, *context->disks, text);
}
