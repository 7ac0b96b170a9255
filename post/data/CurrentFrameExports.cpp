// Text exports of the loaded frame.
#include "CurrentFrameExports.h"

#include "DiskRecordRange.h"
#include "DiskFileWriters.h"

#include <QIODevice>
#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace
{
// Ratio returns this for an unusable divisor, and WriteDiskQuantity writes it when there is
// nothing to reduce. It carries through later arithmetic, so a factor that cannot be computed
// makes the whole product NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Only the divisor is guarded: zero, infinity and NaN give NaN, while a NaN or infinite numerator
// passes through the division. Ratio(3, 4) is 0.75 and Ratio(3, 0) is NaN.
double Ratio(double numerator, double denominator)
{
    return denominator != 0 && std::isfinite(denominator) ? numerator / denominator : kNaN;
}

// QIODevice::write may take fewer bytes than offered or return -1, and comparing with the full
// size turns both cases into false.
bool Put(QIODevice& out, const std::string& text)
{
    return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

bool PutLine(QIODevice& out, double value)
{
    std::string line = FormatFixed(value, 15);
    line += '\n';
    return Put(out, line);
}

// Selection lists and bond partners are plain indices, so each must pass this test before it is
// used to index Header().Disks.
bool ValidDisk(const CPostValues& m, int i) { return i >= 0 && i < m.Header().DiskCount(); }


double Speed(const CPostDisk& d) { return std::sqrt(d.VelocityX * d.VelocityX + d.VelocityY * d.VelocityY); }
double Displacement(const CPostDisk& d)
{
    return std::sqrt(d.DisplacementX * d.DisplacementX + d.DisplacementY * d.DisplacementY);
}

// The 36 disk quantities as one table: which per-disk value, and how the selected disks
// reduce to the written lines.
enum class Reduction
{
    EachDisk,
    Mean,
    Largest,
    Smallest,
    LargestMagnitude, // the value of largest absolute value, with its sign
};

struct DiskQuantity
{
    // A plain function pointer, so a table entry can be a named function or a lambda without
    // captures.
    double (*value)(const CPostDisk&);
    Reduction reduction;
};

// The position of an entry is its meaning: entry k serves data-type index k + 6, so index 17 is
// entry 11, the mean of X. Inserting or moving a row shifts the exported indices after it. The
// extremes of position use disk edges, not centres: X = 10 with radius 2 offers 12 to Largest and
// 8 to Smallest.
const DiskQuantity kDiskQuantities[] = {
    // 6 to 15: one line per disk.
    {[](const CPostDisk& d) { return d.Radius; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.X; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.Y; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.VelocityX; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.VelocityY; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.AngularVelocity; }, Reduction::EachDisk},
    {Speed, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.DisplacementX; }, Reduction::EachDisk},
    {[](const CPostDisk& d) { return d.DisplacementY; }, Reduction::EachDisk},
    {Displacement, Reduction::EachDisk},
    // 16 to 25: means.
    {[](const CPostDisk& d) { return d.Radius; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.X; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.Y; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.VelocityX; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.VelocityY; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.AngularVelocity; }, Reduction::Mean},
    {Speed, Reduction::Mean},
    {[](const CPostDisk& d) { return d.DisplacementX; }, Reduction::Mean},
    {[](const CPostDisk& d) { return d.DisplacementY; }, Reduction::Mean},
    {Displacement, Reduction::Mean},
    // 26 to 37: extremes.
    {[](const CPostDisk& d) { return d.Radius; }, Reduction::Largest},
    {[](const CPostDisk& d) { return d.X + d.Radius; }, Reduction::Largest},
    {[](const CPostDisk& d) { return d.Y + d.Radius; }, Reduction::Largest},
    {[](const CPostDisk& d) { return d.X - d.Radius; }, Reduction::Smallest},
    {[](const CPostDisk& d) { return d.Y - d.Radius; }, Reduction::Smallest},
    {[](const CPostDisk& d) { return d.VelocityX; }, Reduction::LargestMagnitude},
    {[](const CPostDisk& d) { return d.VelocityY; }, Reduction::LargestMagnitude},
    {[](const CPostDisk& d) { return d.AngularVelocity; }, Reduction::LargestMagnitude},
    {Speed, Reduction::Largest},
    {[](const CPostDisk& d) { return d.DisplacementX; }, Reduction::LargestMagnitude},
    {[](const CPostDisk& d) { return d.DisplacementY; }, Reduction::LargestMagnitude},
    {Displacement, Reduction::Largest},
};
constexpr int kFirstDiskQuantity = 6;
// The table has 32 entries, so 6 + 32 = 38. Adding a row moves this bound but not the literals 38
// to 41 in CountOverSelection and WriteDiskQuantity.
constexpr int kFirstCount = kFirstDiskQuantity + static_cast<int>(std::size(kDiskQuantities)); // 38

// Counts 38 to 41 over the selected disks.
long long CountOverSelection(const CPostValues& m, int index)
{
    long long count = 0;
    // The outer disks come from the selection list, while the bond partner below is tested by its
    // Selected flag. The two must describe the same selection for index 38 to count bonds inside
    // it.
    for (int i : m.Selection().SelectedDisks)
    {
        if (!ValidDisk(m, i))
            continue;
        if (index == 38)
        {
            // The start table narrows the scan to the records of disk i. Records are counted, not
            // distinct bonds, so a bond stored under both of its selected disks adds 2.
            const auto [begin, end] = DiskRecordRange(m.Frame().DiskBondStart.data(), i, CountOf(m.Frame().Bonds));
            for (int b = begin; b < end; ++b)
            {
                const int j = m.Frame().Bonds[b].Disk2;
                if (ValidDisk(m, j) && m.Header().Disks[j].Selected == 1)
                    ++count;
            }
        }
        else
        {
            const auto [begin, end] =
                DiskRecordRange(m.Frame().DiskMicroCrackStart.data(), i, CountOf(m.Frame().MicroCracks));
            for (int c = begin; c < end; ++c)
            {
                const int type = m.Frame().MicroCracks[c].CrackType;
                // Records of types 1, 2 and 2 give 2 for index 39, 1 for index 40 and 3 for index
                // 41, which accepts every type. Nothing is halved here, unlike the global counts
                // in WriteOtherValue.
                if (index == 41 || (index == 39 && type == 2) || (index == 40 && type == 1))
                    ++count;
            }
        }
    }
    return count;
}

} // namespace

// A negative State means broken, and the gap between the two break points is left out. Ends (0,0)
// and (6,12) with break points (3,4) and (6,8) give 5 + 4 = 9.
double BoltLength(const CPostBolt& b)
{
    if (b.State < 0)
        return std::hypot(b.BreakX1 - b.X1, b.BreakY1 - b.Y1) + std::hypot(b.BreakX2 - b.X2, b.BreakY2 - b.Y2);
    return std::hypot(b.X2 - b.X1, b.Y2 - b.Y1);
}

// The bolt passed in must carry its frame-0 ends, because the break points are ignored here. With
// E = 200, P = 50 and a straight length of 10 the result is 10 * 200 / 250 = 8.
double BoltNaturalLength(const CPostBolt& b)
{
    const double e = b.BoltParameters[1], p = b.BoltParameters[6];
    return std::hypot(b.X2 - b.X1, b.Y2 - b.Y1) * Ratio(e, e + p);
}

// WriteBoltQuantity asks this before it touches naturalLengths, so the vector may be empty for the
// other indices.
bool IsBoltElongationQuantity(int index) { return index >= 4 && index <= 7; }

bool WriteBoltQuantity(QIODevice& out, const CPostValues& m, int index, const std::vector<double>& naturalLengths)
{
    std::vector<const CPostBolt*> bolts;
    for (int i : m.Selection().SelectedBolts)
        if (i >= 0 && i < CountOf(m.Header().Bolts))
            bolts.push_back(&m.Header().Bolts[i]);
    // Lengths are paired with the kept bolts by position, so the two sizes must agree. A mismatch
    // returns false before anything is written.
    if (IsBoltElongationQuantity(index) && naturalLengths.size() != bolts.size())
        return false;
    double sumForce = 0, sumLength = 0, sumNatural = 0;
    for (std::size_t k = 0; k < bolts.size(); ++k)
    {
        sumForce += bolts[k]->AxialForce;
        sumLength += BoltLength(*bolts[k]);
        if (IsBoltElongationQuantity(index))
            sumNatural += naturalLengths[k];
    }
    bool ok = true;
    // Writes one line per bolt and stops at the first failed write, leaving ok false for the
    // return below. With no bolts it writes nothing and ok stays true, while the totals in cases
    // 1, 3 and 5 still write a zero line.
    auto each = [&](const std::function<double(std::size_t)>& value) {
        for (std::size_t k = 0; k < bolts.size() && ok; ++k)
            ok = PutLine(out, value(k));
    };
    switch (index)
    {
    case 0: each([&](std::size_t k) { return bolts[k]->AxialForce; }); break;
    case 1: ok = PutLine(out, sumForce); break;
    case 2: each([&](std::size_t k) { return BoltLength(*bolts[k]); }); break;
    case 3: ok = PutLine(out, sumLength); break;
    case 4: each([&](std::size_t k) { return BoltLength(*bolts[k]) - naturalLengths[k]; }); break;
    case 5: ok = PutLine(out, sumLength - sumNatural); break;
    case 6:
        each([&](std::size_t k) { return Ratio(BoltLength(*bolts[k]) - naturalLengths[k], naturalLengths[k]); });
        break;
    // This is the ratio of the totals, not the mean of the single ratios. Lengths 12 and 30 over
    // natural lengths 10 and 30 give 2 / 40 = 0.05, where the mean would be 0.1. An empty
    // selection has a zero divisor and writes NaN.
    case 7: ok = PutLine(out, Ratio(sumLength - sumNatural, sumNatural)); break;
    default: return false;
    }
    return ok;
}

bool WriteDiskQuantity(QIODevice& out, const CPostValues& m, int index)
{
    std::vector<const CPostDisk*> disks;
    for (int i : m.Selection().SelectedDisks)
        if (ValidDisk(m, i))
            disks.push_back(&m.Header().Disks[i]);
    // The counts must be handled before the table lookup, since kDiskQuantities ends at index 37.
    if (index >= kFirstCount && index <= 41)
        return Put(out, std::to_string(CountOverSelection(m, index)).append("\n"));
    if (index < kFirstDiskQuantity || index >= kFirstCount)
        return false;
    const DiskQuantity& q = kDiskQuantities[index - kFirstDiskQuantity];
    if (q.reduction == Reduction::EachDisk)
    {
        // An empty selection leaves the device untouched and still counts as success, unlike the
        // reductions below, which write one line in every case.
        bool ok = true;
        for (const CPostDisk* d : disks)
            if (!(ok = PutLine(out, q.value(*d))))
                break;
        return ok;
    }
    if (disks.empty())
        return PutLine(out, kNaN);
    // Starting from the first disk and not from zero keeps the extremes right when all values are
    // negative. It also needs the empty check above.
    double result = q.value(*disks.front());
    if (q.reduction == Reduction::Mean)
    {
        double sum = 0;
        for (const CPostDisk* d : disks)
            sum += q.value(*d);
        result = sum / static_cast<double>(disks.size());
    }
    else
    {
        for (std::size_t k = 1; k < disks.size(); ++k)
        {
            const double v = q.value(*disks[k]);
            // Comparisons are strict, so the first of equal candidates stays. For LargestMagnitude
            // the values 2, -3 and 3 give -3, since 3 does not exceed the magnitude already held.
            if ((q.reduction == Reduction::Largest && v > result) ||
                (q.reduction == Reduction::Smallest && v < result) ||
                (q.reduction == Reduction::LargestMagnitude && std::fabs(v) > std::fabs(result)))
                result = v;
        }
    }
    return PutLine(out, result);
}

bool WriteOtherValue(QIODevice& out, const CPostValues& m, int index)
{
    // Scans the crack records of the whole frame, whatever the selection.
    auto cracksOfType = [&m](int type) {
        long long count = 0;
        for (int c = 0; c < CountOf(m.Frame().MicroCracks); ++c)
            count += m.Frame().MicroCracks[c].CrackType == type ? 1 : 0;
        return count;
    };
    switch (index)
    {
    // Six significant digits, so 0.1234567 is written as 0.123457, and large times switch to
    // exponent form.
    case 0: return Put(out, QString::number(m.Frame().CurrentTime, 'g', 6).toStdString());
    case 1: return Put(out, std::to_string(m.Frame().CurrentStep));
    case 2: return Put(out, std::to_string(CountOf(m.Frame().Bonds)));
    // The record count is halved by integer division, here and in the two typed counts below, so 8
    // records are reported as 4.
    case 3: return Put(out, std::to_string(CountOf(m.Frame().MicroCracks) / 2));
    case 4: return Put(out, std::to_string(cracksOfType(2) / 2));
    case 5: return Put(out, std::to_string(cracksOfType(1) / 2));
    default: return false;
    }
}

bool WriteBoltDataFile(QIODevice& out, const CPostValues& m)
{
    bool ok = Put(out, "#锚杆数据文件每一行数字的含义依次为：(起点x坐标, 起点y坐标), (终点x坐标, 终点y坐标), "
                       "锚杆类型(0为端部锚固锚杆，1为全长锚固锚杆), 直径, 杨氏模量, 泊松比, 屈服强度, 抗拉强度, "
                       "极限伸长率, 预应力\n");
    for (int i : m.Selection().SelectedBolts)
    {
        if (!ok)
            break;
        // Broken bolts are skipped along with invalid indices, so the file can hold fewer lines
        // than the selection has entries.
        if (i < 0 || i >= CountOf(m.Header().Bolts) || m.Header().Bolts[i].State < 0)
            continue;
        const CPostBolt& b = m.Header().Bolts[i];
        const double diameter = b.BoltParameters[0];
        // The factor is pi / 4, which makes the divisor the circular cross-section area. A
        // diameter of 2 gives an area of about 3.1416, so a force of 6.2832 yields a stress of
        // about 2.
        const double stress = Ratio(b.AxialForce, diameter * 0.7853981633974483 * diameter);
        std::string line("(");
        line.append(FormatFixed(b.X1, 15)).append(", ").append(FormatFixed(b.Y1, 15)).append("), (");
        line.append(FormatFixed(b.X2, 15)).append(", ").append(FormatFixed(b.Y2, 15)).append("), ");
        line.append(std::to_string(b.BoltType));
        // Parameters 0 to 5 fill the columns from diameter to ultimate elongation. Parameter 6,
        // the prestress that BoltNaturalLength uses, is replaced by the current stress in the last
        // column.
        for (int k = 0; k < 6; ++k)
            line.append(", ").append(FormatFixed(b.BoltParameters[k], 15));
        line.append(", ").append(FormatFixed(stress, 15)).append("\n");
        ok = Put(out, line);
    }
    return ok;
}
