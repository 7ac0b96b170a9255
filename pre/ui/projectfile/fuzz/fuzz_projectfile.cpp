// Fuzz target: project-file bytes to staged data (model part on a scratch model, then the items'
// maps and the settings), no window. The first byte chooses what the rest is: 0 a whole file;
// 1 the part after a valid model part (holding disks and a group), so the wrapper is reached at
// once; 2 one encoded property map.
#include "CDataStream.h"
#include "CPreModel.h"
#include "ProjectFileContent.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const std::vector<char>& ModelPart()
{
    static const std::vector<char> bytes = [] {
        CPreModel model;
        const int group = model.GetDiskStore().AddMaterialGroup("g");
        model.GetDiskStore().AddDisk(0, 0, 1, group);
        model.GetDiskStore().AddDisk(2, 0, 1, group);
        CDataStream stream;
        model.Save(stream);
        return std::vector<char>(stream.Data(), stream.Data() + stream.Size());
    }();
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    CProjectWrapper wrapper;
    std::size_t end = 0;
    std::string error;
    switch (data[0] % 3)
    {
    case 0: StageProjectFile(rest, restSize, wrapper, end, error); break;
    case 1: {
        std::vector<char> file = ModelPart();
        file.insert(file.end(), rest, rest + restSize);
        StageProjectFile(file.data(), file.size(), wrapper, end, error);
        break;
    }
    default: {
        QVariantMap map;
        DecodePropertyMap(std::vector<char>(rest, rest + restSize), map, error);
        break;
    }
    }
    return 0;
}
