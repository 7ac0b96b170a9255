// The texts with which loading a task answers; "Success" is the only one that keeps the solver.
#pragma once

#include <cstdint>
#include <string>

namespace DiskDDASolver::TaskLoadMessages
{

inline const std::string kSuccess = "Success";
inline const std::string kOpenFailed = "无法打开文件";
inline const std::string kReadFailedConsole = "读取输入流失败";
inline const std::string kReadFailed = "文件读取失败：读取输入流失败。";
inline const std::string kTooLarge = "文件读取失败：文件过大。";
inline const std::string kVersionMismatch = "文件读取失败：版本号不一致。";
inline const std::string kNotATask = "文件读取失败：不是求解任务文件。";

// A value is missing or of the wrong type at the byte position, in the block or record `place`
// names ("" when none).
std::string Damaged(const std::string& place, std::uint64_t position);
// A count that is negative or larger than the bytes left can hold.
std::string BadCount(const std::string& place, long long count, std::uint64_t position);
// The nested block at the end of the task is missing or broken (the reason is CDataStream's text).
std::string BadNestedBlock(const std::string& reason, std::uint64_t position);
// A record refers to an element that does not exist (or to its own disk).
std::string BadReference(const std::string& what, long long owner, long long reference);

} // namespace DiskDDASolver::TaskLoadMessages
