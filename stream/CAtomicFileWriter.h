// CAtomicFileWriter: a file written piece by piece into a temporary file beside the target and
// renamed over it only by Commit, for outputs too large to build in memory first.
//
// Until Commit succeeds the target keeps whatever it held before; Discard (or destruction
// without Commit) removes the temporary file. Every write is checked and the first failure is
// kept: later appends do nothing and Commit refuses. A target that exists but is no regular
// file (a device, a pipe) cannot be replaced by a rename: it is written in place instead, so
// its writes are still checked. A symbolic link is followed: the file it names is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class CAtomicFileWriter
{
public:
    CAtomicFileWriter() = default;
    ~CAtomicFileWriter();
    CAtomicFileWriter(const CAtomicFileWriter&) = delete;
    CAtomicFileWriter& operator=(const CAtomicFileWriter&) = delete;

    // Creates the temporary file (or opens a non-regular target). False with Error() on failure.
    bool Open(const std::filesystem::path& target);
    // Appends the bytes; false (and every later call false) after a failed write.
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames the temporary file over the target.
    bool Commit();
    // Closes and removes the temporary file; the target is untouched.
    void Discard();

    bool IsOpen() const { return m_fd >= 0; }
    bool Failed() const { return m_failed; }
    std::uint64_t BytesWritten() const { return m_written; }
    const std::string& Error() const { return m_error; }
    // Where the bytes go until Commit: the temporary file, or the target when written in place.
    const std::filesystem::path& WorkingPath() const { return m_working; }

private:
    bool Fail(const char* what);

    int m_fd = -1;
    bool m_inPlace = false;
    bool m_failed = false;
    std::uint64_t m_written = 0;
    std::filesystem::path m_target, m_working;
    std::string m_error;
};
