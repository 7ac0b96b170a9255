// The texts of the task loader that carry numbers.
#include "TaskLoadMessages.h"

namespace DiskDDASolver::TaskLoadMessages
{

std::string Damaged(std::uint64_t position)
{
    return "文件读取失败：数据不完整或已损坏（字节位置 " + std::to_string(position) + "）。";
}

std::string BadCount(long long count, std::uint64_t position)
{
    return "文件读取失败：数量 " + std::to_string(count) + " 超出文件剩余数据（字节位置 " + std::to_string(position) +
           "）。";
}

std::string BadReference(const std::string& what, long long owner, long long reference)
{
    return "文件读取失败：" + what + "（元素 " + std::to_string(owner) + "，引用 " + std::to_string(reference) + "）。";
}

} // namespace DiskDDASolver::TaskLoadMessages
