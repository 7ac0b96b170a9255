// CProcessRecordFile: an append-only file of length-prefixed records that never keeps a
// partial record.
//
// Each record is an 8-byte little-endian signed length followed by that many bytes. The file
// stays open between records and is flushed after each, so every complete record is on disk
// (visible to a reader) when Append returns. When creating the file or writing a record fails,
// the file is cut back to the end of the last complete record, closed, and every later Append
// is refused: a reader never meets a half-written record or records after a gap. Error() then
// names the file and the reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace DiskDDASolver
{

class CProcessRecordFile
{
public:
    CProcessRecordFile() = default;
    ~CProcessRecordFile();
    CProcessRecordFile(const CProcessRecordFile&) = delete;
    CProcessRecordFile& operator=(const CProcessRecordFile&) = delete;

    // Creates the file, or empties an existing one. Clears an earlier failure.
    bool Create(const std::filesystem::path& path);
    // Appends one record. False when the file is not open, has failed, or the write fails.
    bool Append(const void* data, std::size_t size);
    void Close();

    bool IsOpen() const { return m_file != nullptr; }
    bool Failed() const { return m_failed; }
    const std::string& Error() const { return m_error; }
    // Bytes of complete records (length prefixes included) and their number.
    std::uint64_t CompleteBytes() const { return m_completeBytes; }
    std::int64_t RecordCount() const { return m_recordCount; }
    const std::filesystem::path& Path() const { return m_path; }

private:
    void Fail(const std::string& what, int errorNumber);

    std::FILE* m_file = nullptr;
    std::filesystem::path m_path;
    std::uint64_t m_completeBytes = 0;
    std::int64_t m_recordCount = 0;
    bool m_failed = false;
    std::string m_error;
};

} // namespace DiskDDASolver
