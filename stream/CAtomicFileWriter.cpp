// CAtomicFileWriter: temporary file, checked writes, rename on commit.
#include "CAtomicFileWriter.h"
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

// Streams bytes to a target path so that a regular file there is replaced only once everything has
// been written. Open picks the temporary file or the in-place target, Write appends to that
// descriptor, and Commit syncs, closes and renames. m_fd doubles as the open state: Discard does
// nothing at -1, so the destructor has no effect after a Commit.
CAtomicFileWriter::~CAtomicFileWriter() { Discard(); }

bool CAtomicFileWriter::Fail(const char* what)
{
    // errno is read here, so nothing may overwrite it between the failing call and Fail.
    if (!m_failed)
        m_error = FileFailureText(what, m_target, errno);
    m_failed = true;
    return false;
}

bool CAtomicFileWriter::Open(const std::filesystem::path& target)
{
    // Must run before the fields below change, because Discard uses the old m_inPlace and
    // m_working.
    Discard();
    m_failed = false;
    m_error.clear();
    m_written = 0;
    m_target = target;

    std::error_code ec;
    const auto status = std::filesystem::status(target, ec); // follows links
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        if (std::filesystem::is_directory(status))
        {
            errno = EISDIR;
            return Fail(kFileOpenForWritingFailedText);
        }
        m_inPlace = true;
        m_working = target;
        m_fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        return m_fd >= 0 || Fail(kFileOpenForWritingFailedText);
    }
    // A link is replaced at the file it names, not turned into a file itself.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(target, ec)))
    {
        const auto resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            m_target = resolved;
    }
    m_inPlace = false;
    std::random_device rd;
    for (int attempt = 0; attempt < 16 && m_fd < 0; ++attempt)
    {
        // Staying in the target's directory lets rename work, since it cannot cross file systems.
        m_working = m_target;
        m_working += ".tmp" + std::to_string(rd() % 1000000u);
        // O_EXCL refuses a name already taken; only that case (EEXIST) draws another number, up to
        // 16 times.
        m_fd = ::open(m_working.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    return m_fd >= 0 || Fail(kFileOpenForWritingFailedText);
}

bool CAtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (m_fd < 0 || m_failed)
        return false;
    const char* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A write that returns 0 sets no errno, so one is supplied for the text.
            if (n == 0)
                errno = EIO;
            return Fail(kFileWriteFailedText);
        }
        done += static_cast<std::size_t>(n);
    }
    m_written += size;
    return true;
}

bool CAtomicFileWriter::Commit()
{
    if (m_fd < 0)
    {
        // After a failed Open the original error stays; EBADF is reported only when nothing was
        // open.
        if (!m_failed)
        {
            errno = EBADF;
            Fail(kFileWriteFailedText);
        }
        return false;
    }
    if (m_failed)
    {
        Discard();
        return false;
    }
    if (m_inPlace)
    {
        const bool closed = ::close(m_fd) == 0;
        m_fd = -1;
        return closed || Fail(kFileWriteFailedText);
    }
    // The data must reach the disk before the rename exposes it. The close below runs even if this
    // fails, so the descriptor is released.
    if (::fsync(m_fd) != 0)
        Fail(kFileWriteFailedText);
    if (::close(m_fd) != 0)
        Fail(kFileWriteFailedText);
    m_fd = -1;
    if (!m_failed && std::rename(m_working.c_str(), m_target.c_str()) != 0)
        Fail(kFileReplaceFailedText);
    if (m_failed)
    {
        ::unlink(m_working.c_str());
        return false;
    }
    return true;
}

void CAtomicFileWriter::Discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    // In place, m_working is the target itself and must not be unlinked.
    if (!m_inPlace)
        ::unlink(m_working.c_str());
}
