// Fuzz target: the model part of a project file, loaded into a model that already holds data.
// A load either succeeds or leaves the model exactly as it was.
#include "ProjectModelFixture.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// With VOREX_FUZZ_SEED_DIR set, writes the saved bytes of an empty and of a populated model there
// as a starting corpus.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* dir = std::getenv("VOREX_FUZZ_SEED_DIR"))
    {
        CPreModel empty;
        CPreModel full;
        PopulateModel(full, 2);
        for (const auto& [name, model] : {std::pair<const char*, const CPreModel*>{"empty", &empty}, {"full", &full}})
        {
            const std::vector<char> bytes = SavedBytes(*model);
            std::ofstream(std::string(dir) + "/" + name, std::ios::binary)
                .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CPreModel model;
    static const std::vector<char> before = [] {
        PopulateModel(model, 1);
        return SavedBytes(model);
    }();
    CDataStream stream;
    stream.Assign(data, size);
    if (model.Load(stream))
    {
        // Saving what was loaded and loading it again must work; then restore the base model.
        CDataStream again;
        model.Save(again);
        again.SetPosition(0);
        if (!model.Load(again))
            std::abort();
        CDataStream base;
        base.Assign(before.data(), before.size());
        if (!model.Load(base))
            std::abort();
    }
    if (SavedBytes(model) != before)
        std::abort();
    return 0;
}
