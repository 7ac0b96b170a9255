// CCalculationProcessFileWriter: header, frames and the failure rules of the process file.
#include "CCalculationProcessFileWriter.h"

#include "FileBytes.h"

#include "ProcessOutputNames.h"

#include <new>
#include <stdexcept>

namespace DiskDDASolver
{

// The element counts that the header fixes for every frame (the bolt block has no count).
std::array<std::size_t, 4> CCalculationProcessFileWriter::ShapeOf(const CProcessOutputSource& source)
{
    std::size_t segments = 0;
    // The segment range is half-open: a bolt with SegmentBegin 4 and SegmentEnd 7 adds 3.
    for (const CProcessBolt& bolt : source.Bolts.SolverBolts)
        segments += static_cast<std::size_t>(bolt.SegmentEnd - bolt.SegmentBegin);
    return {source.Disks.DiskX.size(), source.FixedLines.size(), source.MovableLines.size(), segments};
}

// Clears what the previous run left before anything can fail, so one writer can serve several runs
// in turn.
bool CCalculationProcessFileWriter::WriteHeader(const std::filesystem::path& path, const CProcessOutputSource& source)
{
    m_file.Close();
    m_selection.Clear();
    m_failed = false;
    m_error.clear();
    // A source without a task counts as one that wants no file: the call succeeds and later
    // WriteFrame calls do nothing.
    m_enabled = source.Task != nullptr && source.Task->OutputQuantitySet.count(kBasicData) != 0;
    if (!m_enabled)
        return true;
    if (const std::string problem = CheckProcessOutputSource(source); !problem.empty())
    {
        Fail("计算过程文件数据不一致: " + problem);
        return false;
    }
    std::error_code status;
    // The error_code overloads do not throw when the path cannot be queried; exists then gives
    // false and the path is handled as an ordinary target.
    const bool special = std::filesystem::exists(path, status) && !std::filesystem::is_regular_file(path, status);
    m_target = path;
    m_renameAtEnd = !special;
    if (!m_file.Create(m_renameAtEnd ? WorkingPath(path) : path))
    {
        Fail(m_file.Error());
        return false;
    }
    // Selection and shape are fixed once per run: WriteFrame encodes each frame with this
    // selection and refuses a source whose counts differ from this shape.
    m_selection.Build(source.Disks.DiskSelected.first(source.Disks.DiskX.size()), source.FixedLines,
                      source.MovableLines);
    m_shape = ShapeOf(source);
    // An oversized header arrives as length_error, whereas the frame encoder reports the same
    // condition by returning false.
    try
    {
        CDataStream header;
        m_header.Append(source, m_selection, header);
        if (!Append(header.Data(), header.Size()))
            return false;
    }
    catch (const std::length_error&)
    {
        Fail("写入输出流失败：文件头超过 2147483647 字节：" + path.string());
        return false;
    }
    catch (const std::bad_alloc&)
    {
        Fail("写入输出流失败：内存不足：" + path.string());
        return false;
    }
    return WriteFrame(source);
}

bool CCalculationProcessFileWriter::WriteFrame(const CProcessOutputSource& source)
{
    if (!m_enabled)
        return true;
    // Stays in force until the next WriteHeader clears m_failed.
    if (m_failed)
        return false;
    if (const std::string problem = CheckProcessOutputSource(source); !problem.empty())
    {
        Fail("计算过程文件数据不一致: " + problem);
        return false;
    }
    if (ShapeOf(source) != m_shape)
    {
        Fail("计算过程文件数据不一致: 单元数量与文件头不符");
        return false;
    }
    try
    {
        if (!m_encoder.Encode(source, m_selection, m_frame))
        {
            Fail("写入输出流失败：帧超过 2147483647 字节：" + m_file.Path().string());
            return false;
        }
    }
    catch (const std::bad_alloc&)
    {
        Fail("写入输出流失败：内存不足：" + m_file.Path().string());
        return false;
    }
    return Append(m_frame.Data(), m_frame.Size());
}

// The suffix is added after the whole name, so run.dat becomes run.dat.part in the same directory,
// and the final rename does not cross volumes.
std::filesystem::path CCalculationProcessFileWriter::WorkingPath(const std::filesystem::path& target)
{
    std::filesystem::path working = target;
    working += ".part";
    return working;
}

bool CCalculationProcessFileWriter::Finish(bool keep)
{
    m_file.Close();
    // Having nothing to rename counts as success. After a failed run or with keep false, a working
    // file that was made stays under its ".part" name.
    if (!m_enabled || !m_renameAtEnd || !keep || m_failed || m_file.RecordCount() == 0)
        return true;
    // Cleared before the attempt, so a second Finish does not try the rename again.
    m_renameAtEnd = false;
    std::error_code error;
    // Replaces an existing target. The file was closed above because Windows generally refuses to
    // rename an open one.
    std::filesystem::rename(m_file.Path(), m_target, error);
    if (!error)
        return true;
    Fail("写入输出流失败：" + m_file.Path().string() + " 无法改名为 " + m_target.string() + "（" +
         SystemErrorText(error.value()) + "）");
    return false;
}

bool CCalculationProcessFileWriter::Append(const char* data, std::size_t size)
{
    m_lastRecordBytes = size;
    if (m_file.Append(data, size))
        return true;
    Fail(m_file.Error());
    return false;
}

// Closes the file at once, so nothing can be added behind its last complete record.
void CCalculationProcessFileWriter::Fail(const std::string& error)
{
    m_file.Close();
    m_failed = true;
    m_error = error;
}

} // namespace DiskDDASolver
