// libFuzzer target for the calculation-process header and frame parsers, the block index, and
// every current-frame writer (disk files, quantities, line forces, model file) on the parsed
// frame.
//
// Input layout: one selector byte, then the bytes.
// - Selector bit 0 clear: a 4-byte little-endian length n, n bytes of header block (what follows
//   the version text), and the rest as a frame block parsed against that header when it parsed.
// - Selector bit 0 set: the bytes are a frame block parsed against a sound sample header that
//   has every kind of element and every quantity.
// - Selector bit 1 set: the bytes are also written as a whole file, indexed, and read back.
#include "CCalculationProcessFileReader.h"
#include "CModelData.h"
#include "CurrentFrameExports.h"
#include "DiskFileWriters.h"
#include "LineForces.h"
#include "SelectionFileParser.h"
#include "FuzzSeeds.h"

#include <QBuffer>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace
{
void FuzzFile(const std::uint8_t* data, std::size_t size)
{
    static const auto path =
        std::filesystem::temp_directory_path() / ("vorex_fuzz_postdata_" + std::to_string(::getpid()) + ".VXFP2");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    CCalculationProcessFileReader reader;
    if (!reader.Open(path))
        return;
    CDataStream block;
    reader.ReadHeaderBlock(block);
    for (std::int64_t i = 0; i < reader.GetFrameCount() && i < 64; ++i)
        reader.ReadFrameBlock(i, block);
}

void ParseFrameAndPack(CModelData& model, const std::uint8_t* data, std::size_t size)
{
    std::string error;
    if (!model.ParseFrame(reinterpret_cast<const char*>(data), size, error))
        return;
    model.UpdateViewData("All");
    // The disk file writers on every other disk of the parsed frame, into memory.
    for (int i = 0; i < model.Header().DiskCount(); ++i)
        model.Header().Disks[i].Selected = i % 2;
    model.RebuildSelectedDiskList();
    for (auto writer : {WriteDiskText, WriteDiskGText, WriteDisk2Stream, WriteDiskG2Stream, WriteDiskF2Stream})
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writer(buffer, model.Values()))
            __builtin_trap(); // a buffer never refuses bytes
    }
    if (BuildDiskC2Bytes(model.Values()).Size() < 10)
        __builtin_trap();

    // The current-frame text exports, the line forces and the model file.
    model.Selection().SelectedBolts.clear();
    for (int i = 0; i < CountOf(model.Header().Bolts); ++i)
        model.Selection().SelectedBolts.push_back(i);
    const std::vector<double> naturalLengths(model.Selection().SelectedBolts.size(), 1.0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    for (int index = 6; index <= 41; ++index)
        WriteDiskQuantity(buffer, model.Values(), index);
    for (int index = 0; index <= 7; ++index)
        WriteBoltQuantity(buffer, model.Values(), index, naturalLengths);
    for (int index = 0; index <= 5; ++index)
        WriteOtherValue(buffer, model.Values(), index);
    WriteBoltDataFile(buffer, model.Values());
    model.Selection().SelectedFixedLines.clear();
    for (int i = 0; i < CountOf(model.Header().FixedLines); ++i)
        model.Selection().SelectedFixedLines.push_back(i);
    model.Selection().SelectedMovableLines.clear();
    for (int i = 0; i < CountOf(model.Header().MovableLines); ++i)
        model.Selection().SelectedMovableLines.push_back(i);
    model.Selection().CuttingLines = {MakeSelectionLine(-1, -1, 1, 1)};
    ComputeFixedLineForce(model.Values());
    ComputeMovableLineForce(model.Values());
    ComputeCuttingLineForce(model.Values());
    CDataStream modelFile;
    model.WriteModelFile(modelFile);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t selector = data[0];
    ++data;
    --size;

    CModelData model;
    std::string error;
    if (selector & 1)
    {
        static const CDataStream sampleHeader = FuzzSeeds::SampleHeaderBody();
        CDataStream header = sampleHeader;
        if (!model.ParseHeader(header, error))
            __builtin_trap(); // the sample header always parses
        ParseFrameAndPack(model, data, size);
    }
    else if (size >= 4)
    {
        const std::size_t n = static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                              static_cast<std::size_t>(data[2]) << 16 | static_cast<std::size_t>(data[3]) << 24;
        if (n <= size - 4)
        {
            CDataStream header;
            header.Assign(data + 4, n);
            if (model.ParseHeader(header, error))
                ParseFrameAndPack(model, data + 4 + n, size - 4 - n);
        }
    }
    if (selector & 2)
        FuzzFile(data, size);
    return 0;
}
