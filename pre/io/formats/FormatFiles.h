// The shared side of the exchange formats: bounded whole-file reads and atomic whole-file writes
// with their error notices, text-line walking and round-trip number text.
//
// Every import reads its whole file through ReadImportFile before it touches the model, and every
// export builds its bytes first and hands them to WriteExportFile. Failures reach the observers
// of the store given (code -1); nothing here throws.
#pragma once

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class CPreStoreImplBase;

namespace PreFormats
{

// The largest file an import reads (1 GiB). Larger files are refused before anything is read.
inline constexpr std::size_t kMaxImportBytes = std::size_t(1) << 30;

// The path as the user's messages show it.
std::string PathText(const std::filesystem::path& path);

// Reads the whole file. A file that cannot be opened gives "无法打开文件:" + path; a failed read,
// or a file above maxBytes, writes "读取输入流失败" to standard output and gives
// "读取输入流失败:" + path. Either message goes to the store's observers as OnError(-1, ...)
// (unless the store is held) and the answer is false with bytes untouched.
bool ReadImportFile(const std::filesystem::path& path, CPreStoreImplBase& store, std::vector<char>& bytes,
                    std::size_t maxBytes = kMaxImportBytes);

// Writes the bytes atomically (an existing file is replaced only by a complete one). A target that
// cannot be created gives "无法打开文件:" + path; a failed write writes "写入输出流失败" to standard
// output and gives "写入输出流失败:" + path; either goes to the store's observers as OnError(-1, ...).
bool WriteExportFile(const std::filesystem::path& path, CPreStoreImplBase& store, const std::string& bytes);

// Tells the store's observers of a file whose content is refused: "文件数据错误:" + path, and the
// line (1-based) when positive, then the reason.
void ReportBadContent(CPreStoreImplBase& store, const std::filesystem::path& path, std::size_t line,
                      std::string_view reason);

// Records an import left out, counted by reason: "3行数字不足4个的数据" is {3, "行数字不足4个的数据"}.
struct DroppedRecords
{
    int count = 0;
    const char* what = ""; // unit and reason, UTF-8
};
// Tells the store's observers (OnNotice, a line for the message window; dropped while the store is
// held) what the import of the file left out: "导入" + path + "时略去了" and every non-zero count with its reason,
// joined by "、". Nothing is sent when every count is zero.
void ReportDroppedRecords(CPreStoreImplBase& store, const std::filesystem::path& path,
                          std::initializer_list<DroppedRecords> dropped);
// The same text, empty when every count is zero (for callers that show it themselves).
std::string DroppedRecordsText(const std::string& pathText, std::initializer_list<DroppedRecords> dropped);

// Appends the double with 17 significant digits in the shorter of fixed and exponent form, as
// %.17g writes it, whatever the process locale.
inline void AppendDouble17(std::string& out, double value)
{
    char text[40];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.append(text, result.ptr);
}

// Removes space characters (0x20) at both ends.
std::string_view TrimSpaces(std::string_view text);
// Removes spaces and tabs at both ends.
std::string_view TrimBlanks(std::string_view text);

// Walks the lines of a text: a line ends at a line feed, and a carriage return before it belongs
// to the line end; a last line without a line feed counts when it is not empty. Calls
// visit(line, number) with 1-based numbers; visit answers false to stop the walk.
template <class F> void ForEachTextLine(std::string_view text, F&& visit)
{
    std::size_t number = 0;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!visit(line, ++number))
            return;
        if (last)
            return;
        start = end + 1;
    }
}

} // namespace PreFormats
