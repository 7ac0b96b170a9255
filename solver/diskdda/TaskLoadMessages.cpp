// The texts of the task loader that carry numbers.
#include "TaskLoadMessages.h"

namespace DiskDDASolver::TaskLoadMessages
{

namespace
{
// Builds the loader's failure texts by joining fixed wording, an optional place and decimal
// numbers. An empty place drops its colon too, so the text runs straight on, and the byte
// position, where there is one, closes the sentence.
std::string Place(const std::string& place) { return place.empty() ? std::string() : place + "："; }
std::string At(std::uint64_t position) { return "（字节位置 " + std::to_string(position) + "）。"; }
} // namespace

std::string Damaged(const std::string& place, std::uint64_t position)
{
    return "文件读取失败：" + Place(place) + "数据不完整或已损坏" + At(position);
}

std::string BadCount(const std::string& place, long long count, std::uint64_t position)
{
    return "文件读取失败：" + Place(place) + "数量 " + std::to_string(count) + " 超出文件剩余数据" + At(position);
}

std::string BadNestedBlock(const std::string& reason, std::uint64_t position)
{
    return "文件读取失败：任务数据块：" + reason + At(position);
}

// Names the two elements instead of a byte position, so it supplies its own closing bracket and
// full stop.
std::string BadReference(const std::string& what, long long owner, long long reference)
{
    return "文件读取失败：" + what + "（元素 " + std::to_string(owner) + "，引用 " + std::to_string(reference) + "）。";
}

} // namespace DiskDDASolver::TaskLoadMessages
