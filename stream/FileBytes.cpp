// Whole-file reads and atomic whole-file writes.
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <random>
#include <system_error>
#include <unistd.h>

// Loads a file into memory in 65536-byte chunks, and replaces a file by filling a temporary
// neighbour and renaming it over the target. Both operations return false and put a message in
// error when they fail. For a failed system call the message comes from Describe, which reads
// errno and passes it through FileFailureText to the switch here, so it must be built before
// cleanup calls can change errno. The caller's vector and the target file change only in the last
// step, after everything before it has succeeded.
std::string SystemErrorText(int code)
{
    switch (code)
    {
    case ENOENT: return "文件或文件夹不存在";
    case EACCES:
    case EPERM: return "没有访问权限";
    case EISDIR: return "这是一个文件夹";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case ENOSPC: return "磁盘空间不足";
    case EROFS: return "文件系统只读";
    case EEXIST: return "文件已存在";
    case ENAMETOOLONG: return "文件名过长";
    case EMFILE:
    case ENFILE: return "打开的文件过多";
    case EIO: return "输入输出错误";
    case EFBIG: return "文件过大";
    case ENOMEM: return "内存不足";
    // The rest in the system's own words, with the number to look up or report.
    default: return "系统错误 " + std::to_string(code) + "：" + std::generic_category().message(code);
    }
}

std::string ExceptionText(const std::exception& failure)
{
    // The cast also matches types derived from std::bad_alloc, such as std::bad_array_new_length.
    if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr)
        return SystemErrorText(ENOMEM);
    return failure.what();
}

std::string FileFailureText(const char* what, const std::filesystem::path& path, int code)
{
    return std::string(what) + "：" + path.string() + "（" + SystemErrorText(code) + "）";
}

namespace
{
std::string Describe(const std::filesystem::path& path, const char* what) { return FileFailureText(what, path, errno); }
} // namespace

bool ReadFileBytes(const std::filesystem::path& path, std::vector<char>& out, std::string& error, std::size_t maxBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = Describe(path, kFileOpenFailedText);
        return false;
    }
    std::vector<char> bytes;
    char chunk[1 << 16];
    bool ok = true;
    for (;;)
    {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n > 0)
        {
            // The limit is tested before the chunk is appended, so a file of exactly maxBytes
            // still passes.
            if (bytes.size() + n > maxBytes)
            {
                error = std::string(kFileTooLargeText) + "：" + path.string();
                ok = false;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        // A short count means end of file or an error, and ferror tells them apart. A file of
        // exactly 65536 bytes needs a second pass, which reads 0.
        if (n < sizeof chunk)
        {
            if (std::ferror(file))
            {
                error = Describe(path, kFileReadFailedText);
                ok = false;
            }
            break;
        }
    }
    std::fclose(file);
    if (ok)
        out = std::move(bytes);
    return ok;
}

bool WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size, std::string& error)
{
    std::random_device rd;
    std::filesystem::path temp = path;
    // The suffix goes onto the full path, which keeps the temporary in the target's folder, as a
    // rename cannot cross file systems.
    temp += ".tmp" + std::to_string(rd() % 1000000u);
    // O_EXCL makes the open fail if that name is already taken, so another file is never
    // overwritten.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = Describe(path, kFileOpenForWritingFailedText);
        return false;
    }
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size)
    {
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            error = Describe(path, kFileWriteFailedText);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Closing is a separate statement so that the descriptor is released even when fsync fails.
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
    {
        error = Describe(path, kFileWriteFailedText);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        error = Describe(path, kFileReplaceFailedText);
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
