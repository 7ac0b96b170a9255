// Whole-file reads and atomic whole-file writes.
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace
{
std::string Describe(const std::filesystem::path& path, const char* what)
{
    return std::string(what) + ": " + path.string() + " (" + std::strerror(errno) + ")";
}
} // namespace

bool ReadFileBytes(const std::filesystem::path& path, std::vector<char>& out, std::string& error, std::size_t maxBytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        error = Describe(path, "cannot open file");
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
            if (bytes.size() + n > maxBytes)
            {
                error = "file too large: " + path.string();
                ok = false;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        if (n < sizeof chunk)
        {
            if (std::ferror(file))
            {
                error = Describe(path, "cannot read file");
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
    temp += ".tmp" + std::to_string(rd() % 1000000u);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        error = Describe(path, "cannot open file for writing");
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
            error = Describe(path, "cannot write file");
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    const bool synced = ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!synced || !closed)
    {
        error = Describe(path, "cannot write file");
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
    {
        error = Describe(path, "cannot replace file");
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}
