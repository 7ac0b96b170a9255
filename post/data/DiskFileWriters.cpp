// Writers of the disk files of the loaded frame.
#include "DiskFileWriters.h"

#include "DiskRecordRange.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace
{
// The leading # marks this as a comment line ahead of the data. Its column order must stay in step
// with WriteDiskText.
constexpr const char* kDiskHeader =
    "#Disk文件为圆盘数据文件，书写格式为“(x, y), r”，其中x、y代表圆心坐标，r代表圆盘半径。括弧可写可不写，但必须用逗号"
    "隔开各个数字。每行的前3个数字有效，多写无效，少写则圆心坐标补0，半径补1。一行数据对应一个圆盘。\n";
// Describes fifteen columns: the fourteen of kDiskGColumns followed by the group number. A change
// to the table or to WriteDiskGLines has to be made in this text as well.
constexpr const char* kDiskGHeader = "#DiskG文件为圆盘数据文件, 一行数据对应一个圆盘, 每一行的数字依次代表：\n"
                                     "#(圆心x坐标, 圆心y坐标), 圆盘半径, 密度, 杨氏模量, 摩擦系数, 接触安定指数, "
                                     "抗滚系数, 粘聚力, 圆心x向速度, 圆心y向速度, "
                                     "旋转速度, 重力加速度x分量, 重力加速度y分量, 所属组号\n"
                                     "#括弧可写可不写, 但必须用逗号隔开各个数字。每行的前15个数字有效, 多写无效, "
                                     "少写则部分数据得到自动补充, 或整个文件无效。\n";

// A short write or a -1 from the device differs from the full size, so both are reported as false.
bool Put(QIODevice& out, const std::string& text)
{
    return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// The fourteen real columns of .DiskG and .DiskG2 with their digits, in column order.
struct Column
{
    double CPostDisk::*member;
    // Decimals used by the text form only; WriteDiskG2Stream writes the full double.
    int digits;
};
// Both the text and the binary writer walk this table, so reordering it changes two file formats
// at once. X and Y must stay first, because WriteDiskGLines writes them by hand inside the
// brackets, with its own digit count, and starts its loop at entry 2.
constexpr Column kDiskGColumns[] = {
    {&CPostDisk::X, 15},
    {&CPostDisk::Y, 15},
    {&CPostDisk::Radius, 15},
    {&CPostDisk::Density, 8},
    {&CPostDisk::YoungModulus, 4},
    {&CPostDisk::FrictionalCoefficient, 6},
    {&CPostDisk::VelocityReductionIndex, 2},
    {&CPostDisk::AntiRollingCoefficient, 8},
    {&CPostDisk::Cohesion, 4},
    {&CPostDisk::VelocityX, 10},
    {&CPostDisk::VelocityY, 10},
    {&CPostDisk::AngularVelocity, 15},
    {&CPostDisk::GravityX, 4},
    {&CPostDisk::GravityY, 4},
};

bool ValidDisk(const CPostValues& m, int i) { return i >= 0 && i < m.Header().DiskCount(); }

// Position of each disk in the written list of flagged disks (-1 when not written), and the
// count of written disks.
std::vector<int> WrittenPositions(const CPostValues& m, int& written)
{
    // Numbers follow disk order and the Selected flag, not the order of the selection list that
    // the line writers use. Flags 1, 0, 1 give positions 0, -1, 1 and a written count of 2. Bond
    // and contact partners are translated through this table, so a file refers to its own entries
    // and not to model indices.
    std::vector<int> position(static_cast<std::size_t>(std::max(m.Header().DiskCount(), 0)), -1);
    written = 0;
    for (int i = 0; i < m.Header().DiskCount(); ++i)
        if (m.Header().Disks[i].Selected == 1)
            position[i] = written++;
    return position;
}


} // namespace

std::string FormatFixed(double value, int digits)
{
    // The largest double has 309 digits before the point, so with a sign, the point and 15
    // decimals it needs 326 characters and fits.
    char buffer[400];
    // std::to_chars ignores the locale, so the decimal separator stays a point and cannot be
    // confused with the commas between columns.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, digits);
    if (ec != std::errc())
        return "nan";
    return std::string(buffer, end);
}

bool WriteDiskText(QIODevice& out, const CPostValues& m)
{
    bool ok = Put(out, kDiskHeader);
    // Lines follow the order of the selection list, and an index listed twice is written twice.
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ok)
            break;
        if (!ValidDisk(m, i))
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        std::string line("(");
        line += FormatFixed(d.X, 15);
        line += ", ";
        line += FormatFixed(d.Y, 15);
        line += "), ";
        line += FormatFixed(d.Radius, 15);
        line += '\n';
        ok = Put(out, line);
    }
    return ok;
}

bool WriteDiskGHeader(QIODevice& out) { return Put(out, kDiskGHeader); }

// The header goes first, and the lines are attempted only if it was written in full.
bool WriteDiskGText(QIODevice& out, const CPostValues& m) { return Put(out, kDiskGHeader) && WriteDiskGLines(out, m); }

// Writes no header, so a caller can put the lines of several calls under one WriteDiskGHeader.
bool WriteDiskGLines(QIODevice& out, const CPostValues& m)
{
    bool ok = true;
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ok)
            break;
        if (!ValidDisk(m, i))
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        std::string line("(");
        line += FormatFixed(d.X, 15);
        line += ", ";
        line += FormatFixed(d.Y, 15);
        line += "), ";
        // Starts at 2 because X and Y are already in the brackets. Each column ends with a
        // separator, which the group number then follows.
        for (std::size_t c = 2; c < std::size(kDiskGColumns); ++c)
        {
            line += FormatFixed(d.*kDiskGColumns[c].member, kDiskGColumns[c].digits);
            line += ", ";
        }
        line += std::to_string(d.GroupId);
        line += '\n';
        ok = Put(out, line);
    }
    return ok;
}

// Three big-endian doubles per disk, 24 bytes, with no count in front, so the number of disks
// follows only from the file size.
bool WriteDisk2Stream(QIODevice& out, const CPostValues& m)
{
    QDataStream s(&out);
    // Fixing the stream version keeps the encoding the same whichever Qt 6 release the program is
    // built with.
    s.setVersion(QDataStream::Qt_6_0);
    for (int i : m.Selection().SelectedDisks)
        if (ValidDisk(m, i))
            s << m.Header().Disks[i].X << m.Header().Disks[i].Y << m.Header().Disks[i].Radius;
    return s.status() == QDataStream::Ok;
}

// Each disk takes 14 doubles and one 32-bit integer, 14 * 8 + 4 = 116 bytes, again without a
// leading count.
bool WriteDiskG2Stream(QIODevice& out, const CPostValues& m)
{
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ValidDisk(m, i))
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        for (const Column& c : kDiskGColumns)
            s << d.*c.member;
        s << static_cast<qint32>(d.GroupId);
    }
    // QDataStream keeps its first write error, so one check after the loop covers all the writes.
    return s.status() == QDataStream::Ok;
}

// The layout is disk count, the x, y and radius of each disk, bond count, then pairs of positions.
// The disks must be written in the order WrittenPositions numbered them, or the pairs would point
// at the wrong entries.
CDataStream BuildDiskC2Bytes(const CPostValues& m)
{
    CDataStream s;
    s.SetByteOrderFlag(1);
    int written = 0;
    const std::vector<int> position = WrittenPositions(m, written);
    s.WriteInt32(written);
    for (int i = 0; i < m.Header().DiskCount(); ++i)
        if (position[i] >= 0)
        {
            s.WriteDouble(m.Header().Disks[i].X);
            s.WriteDouble(m.Header().Disks[i].Y);
            s.WriteDouble(m.Header().Disks[i].Radius);
        }
    // Collected before writing because the count precedes the pairs and is known only after
    // filtering.
    std::vector<std::pair<int, int>> bonds;
    for (int i = 0; i < m.Header().DiskCount(); ++i)
    {
        if (position[i] < 0)
            continue;
        const auto [begin, end] = DiskRecordRange(m.Frame().DiskBondStart.data(), i, CountOf(m.Frame().Bonds));
        for (int b = begin; b < end; ++b)
        {
            const int j = m.Frame().Bonds[b].Disk2;
            // Keeps a bond only if its partner is written too. With disks 0 and 2 flagged out of
            // three, a bond from 0 to 2 is stored as the pair 0, 1. Each record gives its own
            // pair, and opposite directions are not merged.
            if (ValidDisk(m, j) && position[j] >= 0)
                bonds.emplace_back(position[i], position[j]);
        }
    }
    s.WriteInt32(static_cast<std::int32_t>(bonds.size()));
    for (const auto& [a, b] : bonds)
    {
        s.WriteInt32(a);
        s.WriteInt32(b);
    }
    return s;
}

// One frame on its own: the block count, then the blocks with offset 0, so partner positions count
// from the start of this frame.
bool WriteDiskF2Stream(QIODevice& out, const CPostValues& m)
{
    int written = 0;
    WrittenPositions(m, written);
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    s << static_cast<qint32>(written);
    return s.status() == QDataStream::Ok && WriteDiskF2Blocks(out, m, 0);
}

// Gives the number of blocks WriteDiskF2Blocks would write for the same values, because both take
// it from WrittenPositions. The cost is a pass over all disks.
int CountDiskF2Blocks(const CPostValues& m)
{
    int written = 0;
    WrittenPositions(m, written);
    return written;
}

// Tests whether frames * blocksPerFrame stays within a 32-bit signed integer, the type in which
// positions are stored. Negative arguments are refused.
bool DiskF2HistoryFits(qint64 frames, qint64 blocksPerFrame)
{
    constexpr qint64 limit = 2147483647;
    if (frames < 0 || blocksPerFrame < 0)
        return false;
    // Dividing the limit avoids an overflowing product, and the zero test must come first to
    // protect the division. For 30000 frames the quotient is 71582, so 71582 blocks fit and 71583
    // do not.
    return frames == 0 || blocksPerFrame <= limit / frames;
}

bool WriteDiskF2Blocks(QIODevice& out, const CPostValues& m, qint32 positionOffset)
{
    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    int written = 0;
    std::vector<int> position = WrittenPositions(m, written);
    // Only written disks are shifted, so -1 still means not written. Offset 100 turns 0, -1, 1
    // into 100, -1, 101. The sum must fit in an int, which DiskF2HistoryFits can check beforehand.
    for (int& p : position)
        if (p >= 0)
            p += positionOffset;
    // Reused for each disk to save allocations. Entries k of bonds and headerBonds belong
    // together, so they must be filled as a pair.
    std::vector<int> contacts, bonds, headerBonds;
    for (int i = 0; i < m.Header().DiskCount() && s.status() == QDataStream::Ok; ++i)
    {
        if (position[i] < 0)
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        contacts.clear();
        bonds.clear();
        headerBonds.clear();
        const auto [cBegin, cEnd] =
            DiskRecordRange(m.Frame().DiskPPContactStart.data(), i, CountOf(m.Frame().PPContacts));
        for (int c = cBegin; c < cEnd; ++c)
        {
            const int j = m.Frame().PPContacts[c].Disk2;
            if (ValidDisk(m, j) && position[j] >= 0)
                contacts.push_back(c);
        }
        const auto [bBegin, bEnd] = DiskRecordRange(m.Frame().DiskBondStart.data(), i, CountOf(m.Frame().Bonds));
        for (int b = bBegin; b < bEnd; ++b)
        {
            const int j = m.Frame().Bonds[b].Disk2;
            if (!ValidDisk(m, j) || position[j] < 0)
                continue;
            // A bond record with no matching header bond is left out here, before the counts are
            // written. The bond count in the block therefore matches the records that follow,
            // which a sequential reader depends on.
            if (const int h = m.FindHeaderBond(i, j); h >= 0)
            {
                bonds.push_back(b);
                headerBonds.push_back(h);
            }
        }
        s << d.X << d.Y << d.Radius << d.Density << d.YoungModulus << d.FrictionalCoefficient
          << d.VelocityReductionIndex << d.AntiRollingCoefficient << d.Cohesion << d.VelocityX << d.VelocityY
          << d.AngularVelocity << d.GravityX << d.GravityY << d.DisplacementX << d.DisplacementY;
        // These counts tell a reader how many contact and bond records follow, so they have to
        // come after the filtering and before both loops.
        s << static_cast<qint32>(d.GroupId) << static_cast<qint32>(contacts.size())
          << static_cast<qint32>(bonds.size());
        for (int c : contacts)
        {
            const CPostParticleContact& k = m.Frame().PPContacts[c];
            s << static_cast<qint32>(position[k.Disk2]) << static_cast<qint32>(k.ContactInts[0]) << k.ContactValues[0]
              << k.ContactValues[1] << static_cast<qint32>(k.ContactState) << k.ContactValues2[0]
              << k.ContactValues2[1];
        }
        for (std::size_t k = 0; k < bonds.size(); ++k)
        {
            const CPostBondState& b = m.Frame().Bonds[bonds[k]];
            const CPostBond& h = m.Header().InitialBonds[headerBonds[k]];
            // Merges two sources: the forces come from the loaded frame, the flags and parameters
            // from the header's initial bond. The interleaved order is the file layout, so fields
            // cannot be regrouped by source.
            s << static_cast<qint32>(position[b.Disk2]) << static_cast<qint32>(h.BondFlags[0]) << b.BondForce[0]
              << h.BondParameters[0] << h.BondParameters[1] << static_cast<qint32>(h.BondFlags[1])
              << h.BondParameters[2] << h.BondParameters[3] << h.BondParameters[4] << h.BondParameters[5]
              << b.BondForce[1] << b.BondForce[2] << b.BondForce[3];
        }
    }
    return s.status() == QDataStream::Ok;
}

// Has the same columns as WriteDiskText but no spaces and no header. No frame mark is written
// either, so successive calls on one device simply append their lines.
bool WriteDiskHistoryLines(QIODevice& out, const CPostValues& m)
{
    bool ok = true;
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ok)
            break;
        if (!ValidDisk(m, i))
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        ok =
            Put(out, "(" + FormatFixed(d.X, 15) + "," + FormatFixed(d.Y, 15) + ")," + FormatFixed(d.Radius, 15) + "\n");
    }
    return ok;
}

bool WriteSphereLines(QIODevice& out, const CPostValues& m)
{
    bool ok = true;
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ok)
            break;
        if (!ValidDisk(m, i))
            continue;
        const CPostDisk& d = m.Header().Disks[i];
        // Adds a constant 0 as third coordinate, which places the disks as spheres in the plane z
        // = 0.
        ok = Put(out,
                 "(" + FormatFixed(d.X, 15) + "," + FormatFixed(d.Y, 15) + ",0)," + FormatFixed(d.Radius, 15) + "\n");
    }
    return ok;
}
