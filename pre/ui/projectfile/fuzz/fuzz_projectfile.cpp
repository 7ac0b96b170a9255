// Fuzz target: project-file bytes to staged data (model part on a scratch model, then the items'
// maps and the settings), no window.
#include "ProjectFileContent.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CProjectWrapper wrapper;
    std::size_t end = 0;
    std::string error;
    StageProjectFile(reinterpret_cast<const char*>(data), size, wrapper, end, error);
    std::vector<char> bytes(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    QVariantMap map;
    DecodePropertyMap(bytes, map, error);
    return 0;
}
