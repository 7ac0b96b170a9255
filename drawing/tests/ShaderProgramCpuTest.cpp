// CGL2DShaderProgram behaviour that needs no OpenGL context: source handling and the
// checks Link makes before it calls OpenGL.
#include "CGL2DShaderProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using VOREX2DView::CGL2DShaderProgram;
using VOREX2DView::CGL2DShaderType;

namespace
{

// The return value tells whether the text was stored. Empty text counts as no source at all.
TEST(ShaderProgramSources, EmptyTextIsRefused)
{
    CGL2DShaderProgram program;
    EXPECT_FALSE(program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ""));
    EXPECT_TRUE(program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, "void main() {}"));
}

// Link needs both a vertex and a fragment source. It must find the gap before its first OpenGL
// call, because this test has no context, and so the program id stays 0.
TEST(ShaderProgramSources, IncompleteStagesGiveShaderCodeMissingWithoutProgram)
{
    struct Case
    {
        const char* what;
        std::vector<CGL2DShaderType> stages;
    };
    // A geometry stage is optional and never stands in for a fragment stage. In the last row the
    // unknown stage number fills the vertex slot, which still leaves the fragment source missing.
    const Case cases[] = {
        {"nothing", {}},
        {"vertex only", {CGL2DShaderType::Vertex}},
        {"fragment only", {CGL2DShaderType::Fragment}},
        {"vertex and geometry", {CGL2DShaderType::Vertex, CGL2DShaderType::Geometry}},
        {"stage 7 counts as vertex", {static_cast<CGL2DShaderType>(7), CGL2DShaderType::Geometry}},
    };
    for (const Case& c : cases)
    {
        CGL2DShaderProgram program;
        for (CGL2DShaderType stage : c.stages)
            program.AddShaderFromSourceCode(stage, "void main() {}");
        EXPECT_FALSE(program.Link()) << c.what;
        EXPECT_EQ(program.Log(), "Shader Code Missing") << c.what;
        EXPECT_EQ(program.ProgramId(), 0u) << c.what;
    }
}

TEST(ShaderProgramSources, UnreadableFileIsReportedOnStandardOutput)
{
    CGL2DShaderProgram program;
    // An empty path is only checked for its result. Output is captured from the next call on, so
    // that the comparison below sees a single message.
    EXPECT_FALSE(program.AddShaderFromSourceFile(CGL2DShaderType::Vertex, std::string()));

    const std::string missing = (std::filesystem::temp_directory_path() / "vorex-no-such-shader.vert").string();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(program.AddShaderFromSourceFile(CGL2DShaderType::Vertex, missing));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ:" + missing + "\n");
}

TEST(ShaderProgramSources, EmptyFileStoresNothing)
{
    const auto path = std::filesystem::temp_directory_path() / "vorex-empty-shader.frag";
    // Opening and closing the stream leaves a file of zero bytes. It can be read, but its text is
    // empty and is refused just as empty source code is.
    std::ofstream(path).close();
    CGL2DShaderProgram program;
    EXPECT_FALSE(program.AddShaderFromSourceFile(CGL2DShaderType::Fragment, path));
    std::filesystem::remove(path);
}

TEST(ShaderProgramSources, PrintLogWritesTheLogAndALineEnd)
{
    CGL2DShaderProgram program;
    // A link without sources is the simplest way to fill the log without a context.
    program.Link();
    testing::internal::CaptureStdout();
    program.PrintLog();
    // The line end is added by PrintLog; the log text itself has none, as the exact comparison
    // with Log() above shows.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Shader Code Missing\n");
}

} // namespace
