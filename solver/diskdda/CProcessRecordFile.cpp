// CProcessRecordFile: writing, flushing and cutting back length-prefixed records.
#include "CProcessRecordFile.h"

#include "FileBytes.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <system_error>

namespace DiskDDASolver
{

// Writes each record as an 8-byte length followed by its bytes and flushes it before it counts as
// complete. Create resets the path, the counters and the failure state, and Append advances the
// counters only after a whole record went out. Fail can therefore use the byte count as the place
// to cut the file. After a failure the handle is null, so Append refuses until Create runs again.
CProcessRecordFile::~CProcessRecordFile() { Close(); }

bool CProcessRecordFile::Create(const std::filesystem::path& path)
{
    Close();
    m_path = path;
    m_completeBytes = 0;
    m_recordCount = 0;
    m_failed = false;
    m_error.clear();
    errno = 0;
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr)
    {
        m_failed = true;
        m_error = FileFailureText(kFileOpenForWritingFailedText, path, errno != 0 ? errno : EIO);
        return false;
    }
    return true;
}

bool CProcessRecordFile::Append(const void* data, std::size_t size)
{
    if (m_file == nullptr || m_failed)
        return false;
    // The length goes out lowest byte first on any host: 300 (0x12C) gives 2C 01 and six zero
    // bytes.
    unsigned char prefix[8];
    std::uint64_t length = size;
    for (unsigned char& byte : prefix)
    {
        byte = static_cast<unsigned char>(length & 0xFFu);
        length >>= 8;
    }
    errno = 0;
    // An empty record is just its prefix, so data is not read when size is 0. The flush is part of
    // the success test.
    const bool written = std::fwrite(prefix, 1, sizeof prefix, m_file) == sizeof prefix &&
                         (size == 0 || std::fwrite(data, 1, size, m_file) == size) && std::fflush(m_file) == 0;
    if (!written)
    {
        Fail("写入输出流失败", errno);
        return false;
    }
    m_completeBytes += sizeof prefix + size;
    ++m_recordCount;
    return true;
}

void CProcessRecordFile::Close()
{
    if (m_file == nullptr)
        return;
    std::fclose(m_file);
    m_file = nullptr;
}

// Drops whatever part of the failed record reached the file, so the file ends with the last
// complete record, and stops appending.
void CProcessRecordFile::Fail(const std::string& what, int errorNumber)
{
    std::cout << "写入输出流失败" << std::flush;
    std::fclose(m_file); // discards the unflushed rest of the record
    m_file = nullptr;
    m_failed = true;
    m_error = FileFailureText(what.c_str(), m_path, errorNumber != 0 ? errorNumber : EIO);
    std::error_code ec;
    // The cut follows fclose, which can still push buffered bytes out. Something other than a
    // regular file is left uncut.
    if (std::filesystem::is_regular_file(m_path, ec))
    {
        std::filesystem::resize_file(m_path, m_completeBytes, ec);
        if (ec)
            m_error += "；无法截断到最后一条完整记录（" + SystemErrorText(ec.value()) + "）";
    }
}

} // namespace DiskDDASolver
