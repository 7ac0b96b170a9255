// CSmoothDiskDDA: the task and state tables, the view layers and the final ".DiskC2" file.
#include "CSmoothDiskDDA.h"

#include "CDataStream.h"
#include "DoubleToSmartString.h"
#include "FileBytes.h"
#include "KernelParallel.h"

#include <algorithm>
#include <cmath>

namespace SmoothDiskDDASolver
{
namespace
{
using VOREXInterface::DoubleToSmartString;

// Indexed by PostOutputSelection; the range check in GetTaskInformation must match the number of
// entries.
const char* const kPostOutputNames[] = {"不保存", ".VXFP2", ".VTK", ".csv"};

} // namespace

// Builds a flat list: after the leading "2" come pairs of label and value, so a new row needs both
// strings. The displacement threshold is read from the atomic m_threshold, not from the task's
// ConvergenceValue.
std::vector<std::string> CSmoothDiskDDA::GetTaskInformation()
{
    const int selection = m_task.PostOutputSelection;
    std::vector<std::string> table = {
        "2",
        "参数",
        "值",
        "圆盘数量",
        std::to_string(m_task.DiskCount()),
        "时间步长",
        DoubleToSmartString(m_task.TimeStep),
        "收敛标准",
        "连续" + DoubleToSmartString(static_cast<double>(m_task.ConvergenceCount)) + "时步位移增量低于" +
            DoubleToSmartString(m_threshold.load()) + "m",
        "允许误差",
        DoubleToSmartString(m_task.SolveError),
        "后处理输出",
        selection >= 0 && selection <= 3 ? kPostOutputNames[selection] : "未知",
    };
    // Zero or a negative setting adds no row; a positive one other than 1 is shown as no special
    // setting.
    if (m_task.SpecialSetting > 0)
    {
        table.push_back("特殊设置");
        table.push_back(m_task.SpecialSetting == 1 ? "消除悬浮颗粒" : "无特殊设置");
    }
    return table;
}

// Four labels followed by their four values in the same order. The step count and displacement are
// fixed placeholders here; only the radii and the solid fraction come from members.
std::vector<std::string> CSmoothDiskDDA::GetCalculationStateInformation()
{
    return {"时步",
            "连续时步:::最大位移增量",
            "Rmin ::: Rmax",
            "密实度",
            "0",
            "未知 ::: 未知",
            DoubleToSmartString(m_rmin) + " ::: " + DoubleToSmartString(m_rmax),
            DoubleToSmartString(m_solidFraction)};
}

std::string CSmoothDiskDDA::GetConvergenceCriteriaText()
{
    // Ends in a colon without the threshold value, unlike the row in GetTaskInformation.
    return "连续" + DoubleToSmartString(static_cast<double>(m_task.ConvergenceCount)) + "时步最大位移增量(m)：";
}

void CSmoothDiskDDA::ExportViewLayer(const std::string& name)
{
    // While a run is going on its thread owns the disks: the disk part is then asked of it.
    if (name == "All" || name == "Disk")
    {
        // The flag carries no name, so "All" and "Disk" leave the same request. The area and line
        // parts below are still sent at once by the calling thread.
        if (ThreadAlive())
            m_viewRequest.store(1);
        else
            ExportDiskPart(name, m_diskX.data(), m_diskY.data(), m_diskR.data(), m_task.DiskCount());
    }
    if (name == "All" || name == "CalculationArea")
        ExportAreaPart();
    if (name == "All" || name == "FixedLine")
        ExportLinePart();
}

// Sends the value ranges and nine floats per disk, with displacements measured from the loaded
// centres. n must not exceed the number of loaded disks.
void CSmoothDiskDDA::ExportDiskPart(const std::string& name, const double* x, const double* y, const double* r,
                                    int32_t n)
{
    const bool locked = name == "Disk";
    // A "Disk" export that finds the mutex taken drops this update instead of waiting.
    if (locked && !m_viewMutex.try_lock())
        return;
    const double* x0 = m_task.DiskX.data();
    const double* y0 = m_task.DiskY.data();
    std::fill(std::begin(m_rangeBuffer), std::end(m_rangeBuffer), 0.0f);
    for (int32_t i = 0; i < n; ++i)
    {
        // Subtracted in double before narrowing: near 1000 a float cannot resolve a movement of
        // 1e-5, which would otherwise be lost.
        const float dx = static_cast<float>(x[i] - x0[i]), dy = static_cast<float>(y[i] - y0[i]);
        const float d2 = dx * dx + dy * dy;
        const float values[3] = {dx, dy, d2};
        for (int q = 0; q < 3; ++q)
        {
            // Low and high pairs: 6 and 7 hold dx, 8 and 9 dy, 10 and 11 the squared displacement.
            // The first six entries stay 0.
            float& low = m_rangeBuffer[6 + 2 * q];
            float& high = m_rangeBuffer[7 + 2 * q];
            // The first disk seeds both bounds; starting from the zero fill would pull a range of
            // 0.2 to 0.5 down to 0.
            low = i == 0 ? values[q] : std::min(low, values[q]);
            high = i == 0 ? values[q] : std::max(high, values[q]);
        }
    }
    // The root keeps the order of values, so taking it once for each bound is enough: 9e-6 becomes
    // 0.003.
    m_rangeBuffer[10] = std::sqrt(m_rangeBuffer[10]);
    m_rangeBuffer[11] = std::sqrt(m_rangeBuffer[11]);
    // Reallocated only when the disk count changes; the loop below overwrites all nine floats of
    // each disk anyway.
    if (m_diskBuffer.size() != static_cast<std::size_t>(9) * n)
        m_diskBuffer.assign(static_cast<std::size_t>(9) * n, 0.0f);
    float* out = m_diskBuffer.data();
    DiskDDASolver::ParallelForBlocks(n, 0, [&](int64_t i) {
        float* d = out + 9 * i;
        d[0] = static_cast<float>(x[i]);
        d[1] = static_cast<float>(y[i]);
        d[2] = static_cast<float>(r[i]);
        d[3] = 0.0f;
        d[4] = 0.0f;
        d[5] = static_cast<float>(x[i] - x0[i]);
        d[6] = static_cast<float>(y[i] - y0[i]);
        d[7] = 0.0f;
        d[8] = 0.0f;
    });
    // Counts floats, not disks: 1000 disks give 9000.
    const int count = static_cast<int>(m_diskBuffer.size());
    NotifyObservers([&](VOREXInterface::CVOREXObserverBase& o) {
        o.SendViewData("ColorBarAutoNumericalRange", 12, m_rangeBuffer);
        o.SendViewData("Disk", count, m_diskBuffer.data());
    });
    // Held until the observers have returned, since they are handed pointers into the shared
    // member buffers.
    if (locked)
        m_viewMutex.unlock();
}

void CSmoothDiskDDA::ExportAreaPart()
{
    const float x0 = static_cast<float>(m_task.XMin), y0 = static_cast<float>(m_task.YMin);
    const float x1 = static_cast<float>(m_task.XMax), y1 = static_cast<float>(m_task.YMax);
    // Bottom, right, top and left edge. Each takes six floats in the buffer, the last two 0, which
    // makes the 24 sent below.
    const float segments[4][4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x0, y1, x1, y1}, {x0, y0, x0, y1}};
    for (int s = 0; s < 4; ++s)
    {
        std::copy(segments[s], segments[s] + 4, m_areaBuffer + 6 * s);
        m_areaBuffer[6 * s + 4] = 0.0f;
        m_areaBuffer[6 * s + 5] = 0.0f;
    }
    NotifyObservers(
        [&](VOREXInterface::CVOREXObserverBase& o) { o.SendViewData("CalculationArea", 24, m_areaBuffer); });
}

void CSmoothDiskDDA::ExportLinePart()
{
    const std::size_t count = 6 * m_task.Lines.size();
    // The buffer is kept between calls while the number of lines is unchanged.
    if (m_lineBuffer.size() != count)
        m_lineBuffer.assign(count, 0.0f);
    for (std::size_t i = 0; i < m_task.Lines.size(); ++i)
    {
        const SmoothFixedLine& l = m_task.Lines[i];
        // Same six-float layout as the area edges, but ending in 0, 1 instead of 0, 0.
        const float values[6] = {static_cast<float>(l.x1),
                                 static_cast<float>(l.y1),
                                 static_cast<float>(l.x2),
                                 static_cast<float>(l.y2),
                                 0.0f,
                                 1.0f};
        std::copy(values, values + 6, m_lineBuffer.data() + 6 * i);
    }
    NotifyObservers([&](VOREXInterface::CVOREXObserverBase& o) {
        o.SendViewData("FixedLine", static_cast<int>(count), m_lineBuffer.data());
    });
}

// Writes the disk count, then x, y and radius of each disk, then a closing 0. It takes the current
// disks, not those loaded with the task, and returns 1 on success or -2 on failure.
int CSmoothDiskDDA::WriteDiskC2File(const std::filesystem::path& path, std::string* error)
{
    CDataStream stream;
    stream.SetByteOrderFlag(1);
    const int32_t n = static_cast<int32_t>(m_diskR.size());
    stream.WriteInt32(n);
    for (int32_t i = 0; i < n; ++i)
    {
        stream.WriteDouble(m_diskX[i]);
        stream.WriteDouble(m_diskY[i]);
        stream.WriteDouble(m_diskR[i]);
    }
    stream.WriteInt32(0);
    std::string why;
    // The content is complete in memory before the file is touched.
    if (!WriteFileAtomically(path, stream.Data(), stream.Size(), why))
    {
        // Callers may pass a null error and rely on the return value alone.
        if (error)
            *error = why;
        return -2;
    }
    return 1;
}

} // namespace SmoothDiskDDASolver
