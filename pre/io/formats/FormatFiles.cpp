// Bounded reads, atomic writes and the error notices of the exchange formats.
#include "FormatFiles.h"

#include "CPreStoreBase.h"
#include "FileBytes.h"

#include <cstdio>
#include <system_error>

namespace PreFormats
{

namespace
{

void Report(CPreStoreImplBase& store, const std::string& text) { store.NotifyError(-1, text); }

} // namespace

std::string PathText(const std::filesystem::path& path) { return path.string(); }

bool ReadImportFile(const std::filesystem::path& path, CPreStoreImplBase& store, std::vector<char>& bytes,
                    std::size_t maxBytes)
{
    std::error_code code;
    const bool regular = std::filesystem::is_regular_file(path, code);
    // A missing path and a directory both give false here, so they share the message for a file
    // that cannot be opened.
    if (code || !regular)
    {
        Report(store, "无法打开文件:" + PathText(path));
        return false;
    }
    // A file above the limit is refused from its size, before a byte of it is read.
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    // The read goes into a local buffer, so a failure at any later step leaves the caller's bytes
    // as they were.
    std::vector<char> data;
    std::string error;
    // The code is tested first because file_size returns the largest uintmax_t value on failure,
    // which is no real size. A file of exactly maxBytes still passes.
    bool ok = !code && size <= maxBytes;
    if (ok && !ReadFileBytes(path, data, error, maxBytes))
    {
        // rfind with position 0 is a prefix test. The kind of failure is known only from the start
        // of the error text, so that constant decides which message the user sees.
        if (error.rfind(kFileOpenFailedText, 0) == 0)
        {
            Report(store, "无法打开文件:" + PathText(path));
            return false;
        }
        ok = false;
    }
    if (!ok)
    {
        std::fputs("读取输入流失败", stdout);
        std::fflush(stdout);
        Report(store, "读取输入流失败:" + PathText(path));
        return false;
    }
    bytes = std::move(data);
    return true;
}

bool WriteExportFile(const std::filesystem::path& path, CPreStoreImplBase& store, const std::string& bytes)
{
    std::string error;
    if (WriteFileAtomically(path, bytes.data(), bytes.size(), error))
        return true;
    // As in ReadImportFile, the prefix of the error text separates a target that could not be
    // opened from a write that failed later.
    if (error.rfind(kFileOpenForWritingFailedText, 0) == 0)
    {
        Report(store, "无法打开文件:" + PathText(path));
        return false;
    }
    std::fputs("写入输出流失败", stdout);
    std::fflush(stdout);
    Report(store, "写入输出流失败:" + PathText(path));
    return false;
}

void ReportBadContent(CPreStoreImplBase& store, const std::filesystem::path& path, std::size_t line,
                      std::string_view reason)
{
    std::string text = "文件数据错误:" + PathText(path);
    if (line > 0)
        text += " 第" + std::to_string(line) + "行";
    if (!reason.empty())
    {
        text += ": ";
        text += reason;
    }
    Report(store, text);
}

std::string DroppedRecordsText(const std::string& pathText, std::initializer_list<DroppedRecords> dropped)
{
    std::string parts;
    for (const DroppedRecords& d : dropped)
    {
        if (d.count <= 0)
            continue;
        // The test is on the text built so far, not on the position in the list, so a skipped
        // first record leaves no leading separator. Counts 0, 3 and 2 give two parts with one "、"
        // between them.
        if (!parts.empty())
            parts += "、";
        parts += std::to_string(d.count) + d.what;
    }
    return parts.empty() ? std::string() : "导入" + pathText + "时略去了" + parts;
}

void ReportDroppedRecords(CPreStoreImplBase& store, const std::filesystem::path& path,
                          std::initializer_list<DroppedRecords> dropped)
{
    const std::string text = DroppedRecordsText(PathText(path), dropped);
    if (!text.empty())
        store.NotifyNotice(text);
}

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view TrimSpaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // A non-blank character was found above, so this search cannot fail. For "  10\t" first and
    // last are 2 and 3, which gives "10".
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace PreFormats
