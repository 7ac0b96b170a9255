// libFuzzer target: the model-file import on arbitrary bytes. A refused file must leave the model
// exactly as it was; nothing may crash, hang or read outside the bytes.
#include "CDataStream.h"
#include "CPreModel.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CPreModel model;
    CDataStream before;
    model.Save(before);
    if (!model.ImportModelFileBytes(data, size, "fuzz.VXF2"))
    {
        CDataStream after;
        model.Save(after);
        if (after.Size() != before.Size() || !std::equal(after.Data(), after.Data() + after.Size(), before.Data()))
            std::abort();
    }
    return 0;
}
