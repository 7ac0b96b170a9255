// Whole-file reads and atomic whole-file writes for the binary formats built on CDataStream.
#pragma once

#include <cstddef>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

// The failure texts, each followed by "：" + the path + "（" + the system's reason + "）".
inline constexpr const char* kFileOpenFailedText = "无法打开文件";
inline constexpr const char* kFileReadFailedText = "文件读取失败";
inline constexpr const char* kFileTooLargeText = "文件过大";
inline constexpr const char* kFileOpenForWritingFailedText = "无法打开文件进行写入";
inline constexpr const char* kFileWriteFailedText = "文件写入失败";
inline constexpr const char* kFileReplaceFailedText = "无法替换文件";

// The system's reason for the last failed call (errno) in the user's words: the common ones in
// Chinese, any other as "系统错误 N：" and the system's own text.
std::string SystemErrorText(int code);
// The reason of a failure that ended a read or a write, in the user's words: "内存不足" when
// memory ran out (std::bad_alloc), otherwise the exception's own text.
std::string ExceptionText(const std::exception& failure);
// what + "：" + path + "（" + the reason of errno + "）".
std::string FileFailureText(const char* what, const std::filesystem::path& path, int code);

// Reads the whole file into out. Fails (with a message naming the file) when it cannot be
// opened or read, or when it is larger than maxBytes.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<char>& out, std::string& error,
                   std::size_t maxBytes = 2147483647u);

// Writes the bytes to a temporary file beside the target and renames it over the target only
// when every byte was written and flushed, so a failed write never destroys an existing file.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size, std::string& error);
