// CModelData: the selected-disk table over the whole run and the horizontal and vertical
// strain histories, walked like the other histories (CModelDataHistoryExport.cpp).
#include "CModelData.h"

#include "DiskFileWriters.h"
#include "HistoryWalk.h"
#include "LineForces.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <limits>

namespace
{
constexpr const char* kTableHeader =
    "#每一行数据：时间,  颗粒编号,  颗粒组号,  x坐标,  y坐标,  半径,  x向位移,  y向位移,  "
    "x向速度,  y向速度,  转角,  颗粒-固定线正压力,  颗粒-可动线正压力\n";

bool Put(QIODevice& out, const std::string& text)
{
    return out.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

// The two edge groups of a strain history, fixed from frame 0, and the model's extent across
// the strain direction.
struct StrainGroups
{
    std::vector<int> low, high; // left and right, or bottom and top
    double extent = 0;
};

StrainGroups FindStrainGroups(const CModelData& m, bool horizontal)
{
    StrainGroups g;
    double xmin = std::numeric_limits<double>::infinity(), ymin = xmin;
    double xmax = -xmin, ymax = -xmin;
    for (int i = 0; i < m.Header().DiskCount(); ++i)
    {
        const CPostDisk& d = m.Header().Disks[i];
        xmin = std::min(xmin, d.X - d.Radius);
        xmax = std::max(xmax, d.X + d.Radius);
        ymin = std::min(ymin, d.Y - d.Radius);
        ymax = std::max(ymax, d.Y + d.Radius);
    }
    const double rmax = m.Frame().MaxRadius;
    const double lo = horizontal ? xmin : ymin, hi = horizontal ? xmax : ymax;
    const double mid = horizontal ? (ymin + ymax) / 2 : (xmin + xmax) / 2;
    g.extent = hi - lo;
    for (int i = 0; i < m.Header().DiskCount(); ++i)
    {
        const CPostDisk& d = m.Header().Disks[i];
        const double along = horizontal ? d.X : d.Y, across = horizontal ? d.Y : d.X;
        if (!(across > mid - 10 * rmax && across < mid + 10 * rmax))
            continue;
        if (along < lo + 2 * rmax)
            g.low.push_back(i);
        else if (along > hi - 2 * rmax)
            g.high.push_back(i);
    }
    return g;
}

// Mean displacement of a group along the strain direction; not-a-number for an empty group.
double MeanDisplacement(const CModelData& m, const std::vector<int>& group, bool horizontal)
{
    double sum = 0;
    for (int i : group)
        sum += horizontal ? m.Header().Disks[i].DisplacementX : m.Header().Disks[i].DisplacementY;
    return group.empty() ? std::numeric_limits<double>::quiet_NaN() : sum / static_cast<double>(group.size());
}
} // namespace

// The two line-pressure columns stay empty where the file lacks the contact records they sum
// (CheckDiskTableGuards).
bool CModelData::ExportSelectedDiskHistoryTable(const std::string& path)
{
    if (!Require(Requirement::SelectedDisksWarn))
        return false;
    const bool fixedLineContacts = HasParticleFixedLineContactForceData();
    const bool movableLineContacts = HasParticleMovableLineContactForceData();
    HistoryWalk walk;
    walk.Head = [](QIODevice& out) { return Put(out, kTableHeader); };
    std::string line;
    walk.Frame = [this, &line, fixedLineContacts, movableLineContacts](QIODevice& out, qint64) {
        const std::string time = QString::number(m_Frame.CurrentTime, 'g', 6).toStdString();
        bool ok = true;
        for (int i : m_Selection.SelectedDisks)
        {
            if (!ok)
                break;
            if (i < 0 || i >= m_Header.DiskCount())
                continue;
            const CPostDisk& d = m_Header.Disks[i];
            line = time;
            line += ",  " + std::to_string(i) + ",  " + std::to_string(d.GroupId);
            for (double v :
                 {d.X, d.Y, d.Radius, d.DisplacementX, d.DisplacementY, d.VelocityX, d.VelocityY, d.AngularVelocity})
                line += ",  " + FormatFixed(v, 15);
            line += ",  ";
            if (fixedLineContacts)
                line += FormatFixed(DiskFixedLineNormalForce(Values(), i), 15);
            line += ",  ";
            if (movableLineContacts)
                line += FormatFixed(DiskMovableLineNormalForce(Values(), i), 15);
            line += '\n';
            ok = Put(out, line);
        }
        return ok;
    };
    return WriteHistoryFile(path, walk);
}

bool CModelData::ExportXStrainHistory(const std::string& path) { return ExportStrainHistory(true, path); }
bool CModelData::ExportYStrainHistory(const std::string& path) { return ExportStrainHistory(false, path); }

bool CModelData::ExportStrainHistory(bool horizontal, const std::string& path)
{
    if (!Require(Requirement::OpenFileDiskData))
        return false;
    // The groups and the extent come from frame 0, the walk's first frame, and are kept.
    StrainGroups groups;
    HistoryWalk walk;
    walk.Frame = [&](QIODevice& out, qint64 f) {
        if (f == 0)
            groups = FindStrainGroups(*this, horizontal);
        const double low = MeanDisplacement(*this, groups.low, horizontal);
        const double high = MeanDisplacement(*this, groups.high, horizontal);
        // X: right minus left (apart is positive); Y: bottom minus top (closing is positive).
        const double value = horizontal ? (high - low) / groups.extent : (low - high) / groups.extent;
        return Put(out, FormatFixed(value, 15) + "\n");
    };
    return WriteHistoryFile(path, walk);
}
