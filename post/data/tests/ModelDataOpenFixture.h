// Helpers of the open tests: a sample file and the refusal texts.
#pragma once

#include "ModelDataFixture.h"

using namespace ProcessFileTest;

// Inline: each test file that includes these uses only some of them.
namespace
{
inline std::vector<char> SampleFile(const Header& h, int frames)
{
    std::vector<Frame> list;
    for (int k = 0; k < frames; ++k)
        list.push_back(MakeSampleFrame(h, k));
    return WriteFile(h, list);
}

const char* const kCannotOpen = "文件无法打开！";
const char* const kBadVersion = "无法解析文件：后处理器版本号不相符。";
const char* const kBadHeader = "无法解析文件：文件头数据已损坏。";

inline bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}
} // namespace
