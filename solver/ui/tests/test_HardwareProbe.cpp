// The hardware texts: the two parsers over captured outputs, and the Linux probe over a fake
// /proc and /sys.
#include "HardwareProbe.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace
{
struct ParseCase
{
    const char* output;
    const char* expected;
};

// Creates the missing parent directories first, as std::ofstream creates only the file. The
// temporary stream is closed at the end of its statement, so the text is on disk before a probe
// reads it.
void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}
} // namespace

TEST(HardwareProbeTest, ProcessorTextIsTheSimplifiedOutputOrUnrecognised)
{
    // Runs of blanks and line ends shrink to one space and the ends are trimmed. Equal lines are
    // not merged here, so the second case keeps the name twice. Input with nothing but whitespace
    // counts as empty.
    const ParseCase cases[] = {
        {"Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz\r\n", "Intel(R) Xeon(R) CPU E5-2680 v4 @ 2.40GHz"},
        {"  AMD   EPYC 7B13\r\nAMD EPYC 7B13 \r\n", "AMD EPYC 7B13 AMD EPYC 7B13"}, // two lines joined
        {"", "无法识别"},
        {" \r\n\t\n", "无法识别"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseProcessorText(c.output).toStdString(), c.expected) << c.output;
}

TEST(HardwareProbeTest, GraphicsTextIsTheLastUsableCaptionFromTheFourthLine)
{
    // The blank line, the heading and the dashes fill the first three lines. Of several captions
    // the last wins, but OrayIddDriver Device is passed over: after AMD Radeon it leaves that one,
    // and alone it gives the unrecognised text.
    const ParseCase cases[] = {
        {"\r\nCaption\r\n-------\r\nNVIDIA GeForce RTX 3060\r\n\r\n\r\n", "NVIDIA GeForce RTX 3060"},
        {"\r\nCaption\r\n-------\r\nIntel(R) UHD Graphics 630\r\nNVIDIA Quadro P620\r\n\r\n", "NVIDIA Quadro P620"},
        {"\r\nCaption\r\n-------\r\nOrayIddDriver Device\r\n\r\n", "无法识别"},
        {"\r\nCaption\r\n-------\r\nAMD Radeon\r\nOrayIddDriver Device\r\n", "AMD Radeon"},
        {"\r\nCaption\r\n-------\r\n", "无法识别"},
        {"", "无法识别"},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseGraphicsText(c.output).toStdString(), c.expected) << c.output;
}

TEST(HardwareProbeTest, LinuxProbeReadsDistinctModelNamesAndDrmCards)
{
    // The directory is deleted when dir goes out of scope, so root is valid only within this test.
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // Three processors share two names; the repeated one must appear once, in order of first
    // appearance.
    WriteText(root / "cpuinfo", "processor\t: 0\nmodel name\t: Test CPU A\n\nprocessor\t: 1\n"
                                "model name\t: Test CPU A\n\nprocessor\t: 2\nmodel name\t: Test CPU B\n");
    WriteText(root / "drm" / "card0" / "device" / "vendor", "0x1af4\n");
    WriteText(root / "drm" / "card0" / "device" / "device", "0x1050\n");
    // Neither of these directories may produce a caption: only card0 is expected in the output.
    std::filesystem::create_directories(root / "drm" / "card0-Virtual-1");
    std::filesystem::create_directories(root / "drm" / "renderD128");

    const CHardwareProbeOutput output = ProbeLinuxHardware((root / "cpuinfo").string(), (root / "drm").string());
    EXPECT_EQ(output.processorOutput, "Test CPU A\nTest CPU B\n");
    EXPECT_EQ(ParseProcessorText(output.processorOutput).toStdString(), "Test CPU A Test CPU B");
    // The probe writes the same three heading lines, so its first card lands on the fourth line,
    // where ParseGraphicsText starts looking.
    EXPECT_EQ(output.graphicsOutput, "\r\nCaption\r\n-------\r\ncard0 [0x1af4:0x1050]\r\n");
    EXPECT_EQ(ParseGraphicsText(output.graphicsOutput).toStdString(), "card0 [0x1af4:0x1050]");

    // Missing paths are no error: the probe still returns, and both parsers turn its output into
    // the unrecognised text.
    const CHardwareProbeOutput none = ProbeLinuxHardware((root / "absent").string(), (root / "absent").string());
    EXPECT_EQ(ParseProcessorText(none.processorOutput).toStdString(), "无法识别");
    EXPECT_EQ(ParseGraphicsText(none.graphicsOutput).toStdString(), "无法识别");
}
