// CGL2DShaderProgram against a real driver: compile and link logs, relinking, object
// lifetime, the missing-uniform warning and the value each SetUniformValue overload sends.
#include "CGL2DShaderProgram.h"
#include "GLTestContext.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <filesystem>
#include <fstream>

using VOREX2DView::CGL2DShaderProgram;
using VOREX2DView::CGL2DShaderType;
using VOREXTest::GLDrawingTest;

namespace
{

const char* const kVertex = "#version 330 core\nlayout (location = 0) in vec2 aPos;\n"
                            "void main() { gl_Position = vec4(aPos, 0.0, 1.0); }\n";
// Tint feeds the output, so the linker keeps it as an active uniform with a location. The uniform
// tests below depend on that.
const char* const kFragment = "#version 330 core\nuniform vec3 Tint;\nout vec4 FragColor;\n"
                              "void main() { FragColor = vec4(Tint, 1.0); }\n";
// Compile and link failures both end with this text, after the driver's own message.
const std::string kClosingLine = "\n -- -----------------------------------------------------";

// compare limits the count to the text's length, so a text shorter than the prefix simply compares
// unequal.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The length check must come first: sizes are unsigned, and a suffix longer than the text would
// make the subtraction wrap to a huge position.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

using ShaderProgramGL = GLDrawingTest;

TEST_F(ShaderProgramGL, CompileErrorNamesTheStageAndCreatesNoProgram)
{
    struct Case
    {
        CGL2DShaderType broken;
        const char* name;
    };
    // The wording of a compile error differs between drivers, so only the heading, the closing
    // line and the presence of something between them are checked.
    for (const Case& c : {Case{CGL2DShaderType::Vertex, "VERTEX"}, Case{CGL2DShaderType::Fragment, "FRAGMENT"},
                          Case{CGL2DShaderType::Geometry, "GEOMETRY"}})
    {
        CGL2DShaderProgram program;
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertex);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, kFragment);
        // For the vertex and fragment cases this replaces the good source stored just before; for
        // geometry it adds a third stage to two good ones.
        program.AddShaderFromSourceCode(c.broken, "#version 330\nvoid main() { this is not glsl }\n");
        EXPECT_FALSE(program.Link()) << c.name;
        EXPECT_TRUE(StartsWith(program.Log(), std::string("ERROR::SHADER_COMPILATION_ERROR of type: ") + c.name + "\n"))
            << program.Log();
        EXPECT_TRUE(EndsWith(program.Log(), kClosingLine)) << program.Log();
        // The right side is the length of heading, stage name and closing line together. A longer
        // log must therefore hold text from the driver.
        EXPECT_GT(program.Log().size(), std::string("ERROR::SHADER_COMPILATION_ERROR of type: \n").size() +
                                            kClosingLine.size() + std::string(c.name).size())
            << "the driver's message is missing";
        EXPECT_EQ(program.ProgramId(), 0u);
    }
}

// Unlike a compile error, a link error happens after the program object exists, so its id remains
// readable until the next link.
TEST_F(ShaderProgramGL, LinkErrorKeepsTheProgramIdAndFailureLogSurvivesSuccess)
{
    CGL2DShaderProgram program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertex);
    // Each stage compiles, but the fragment stage has no main.
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, "#version 330 core\nout vec4 FragColor;\n"
                                                               "void Paint() { FragColor = vec4(1.0); }\n");
    EXPECT_FALSE(program.Link());
    const std::string failure = program.Log();
    EXPECT_TRUE(StartsWith(failure, "ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n")) << failure;
    EXPECT_TRUE(EndsWith(failure, kClosingLine));
    const unsigned int failedId = program.ProgramId();
    EXPECT_NE(failedId, 0u);

    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, kFragment);
    EXPECT_TRUE(program.Link());
    // A successful link does not clear the log. Callers must judge success by the return value of
    // Link and not by an empty log.
    EXPECT_EQ(program.Log(), failure);
    // The relink replaced the failed program object instead of leaking it.
    EXPECT_NE(program.ProgramId(), 0u);
    // The old id is tested by itself, because a changed ProgramId alone would not show that the
    // object was deleted.
    EXPECT_FALSE(glIsProgram(failedId));
}

// Stage number 7 is stored as the vertex source, and the refused empty text must not overwrite it;
// otherwise Link would lack a vertex stage.
TEST_F(ShaderProgramGL, SourcesFromFilesStageSevenAndKeptTextLink)
{
    const auto path = std::filesystem::temp_directory_path() / "vorex-test-shader.frag";
    std::ofstream(path) << kFragment;
    CGL2DShaderProgram program;
    EXPECT_TRUE(program.AddShaderFromSourceCode(static_cast<CGL2DShaderType>(7), kVertex));
    EXPECT_FALSE(program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, "")); // keeps the text above
    EXPECT_TRUE(program.AddShaderFromSourceFile(CGL2DShaderType::Fragment, path));
    // The file is gone before Link runs, so linking can only work from the text read when the
    // source was added.
    std::filesystem::remove(path);
    EXPECT_TRUE(program.Link()) << program.Log();
    // No link has failed on this object before, so there is no older failure text left in the log.
    EXPECT_TRUE(program.Log().empty());
}

TEST_F(ShaderProgramGL, MissingUniformIsReportedOnceAndRelinkForgetsLocations)
{
    CGL2DShaderProgram program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertex);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, kFragment);
    ASSERT_TRUE(program.Link());
    program.Bind();
    testing::internal::CaptureStdout();
    // Both calls miss, but only the first may print, so a wrong name set on every frame does not
    // flood the output. Tint exists and must stay silent.
    program.SetUniformValue("NoSuchUniform", 1);
    program.SetUniformValue("NoSuchUniform", 2);
    program.SetUniformValue("Tint", glm::vec3(1, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Uniform 'NoSuchUniform'  doesn't exist!\n");

    // The new program has no Tint: a stale cached location would stay silent.
    program.UnBind(); // a program in use is only deleted once unbound
    const unsigned int oldId = program.ProgramId();
    // The replacement fragment source no longer declares Tint, while the vertex source is kept
    // from before.
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment,
                                    "#version 330 core\nout vec4 FragColor;\nvoid main() { FragColor = vec4(1.0); }\n");
    ASSERT_TRUE(program.Link());
    EXPECT_FALSE(glIsProgram(oldId));
    // Uniform values go to the program in use, so the relinked one has to be bound again.
    program.Bind();
    testing::internal::CaptureStdout();
    // Tint was found before the relink, so the warning appears only if the remembered location was
    // dropped together with the old program.
    program.SetUniformValue("Tint", glm::vec3(1, 0, 0));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Warning: Uniform 'Tint'  doesn't exist!\n");
    program.UnBind();
}

// The program is never bound here. OpenGL postpones deleting a program that is in use, and then
// glIsProgram would still return true.
TEST_F(ShaderProgramGL, DestructorDeletesTheProgramObject)
{
    unsigned int id = 0;
    {
        CGL2DShaderProgram program;
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertex);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, kFragment);
        ASSERT_TRUE(program.Link());
        id = program.ProgramId();
        EXPECT_TRUE(glIsProgram(id));
    }
    EXPECT_FALSE(glIsProgram(id));
}

// Values are read back from the program object instead of from drawn pixels, which shows each one
// exactly and names the overload at fault.
TEST_F(ShaderProgramGL, EachOverloadSendsItsValue)
{
    CGL2DShaderProgram program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, kVertex);
    // Every uniform contributes to the output so that none is optimised away.
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, R"(#version 330 core
uniform mat2 M2; uniform mat3 M3; uniform mat4 M4;
uniform vec2 V2; uniform vec3 V3; uniform vec4 V4;
uniform vec2 P2; uniform vec3 P3; uniform vec4 P4;
uniform int I; uniform int U; uniform float F; uniform bool B;
out vec4 FragColor;
void main()
{
    float s = M2[1][0] + M3[2][1] + M4[3][2] + V2.y + V3.z + V4.w + P2.x + P3.y + P4.z
            + float(I) + float(U) + F + (B ? 1.0 : 0.0);
    FragColor = vec4(s);
}
)");
    ASSERT_TRUE(program.Link()) << program.Log();
    program.Bind();
    // Each matrix is zero except for one element off the diagonal, so a transposed upload would
    // put the value at another index and fail.
    glm::mat2 m2(0.0f);
    m2[1][0] = 2.5f;
    glm::mat3 m3(0.0f);
    m3[2][1] = 3.5f;
    glm::mat4 m4(0.0f);
    m4[3][2] = 4.5f;
    program.SetUniformValue("M2", m2);
    program.SetUniformValue("M3", m3);
    program.SetUniformValue("M4", m4);
    program.SetUniformValue("V2", glm::vec2(0, 5));
    program.SetUniformValue("V3", glm::vec3(0, 0, 6));
    program.SetUniformValue("V4", glm::vec4(0, 0, 0, 7));
    // These overloads take separate components. The non-zero one sits in a different place each
    // time, so swapped arguments are noticed.
    program.SetUniformValue("P2", 8.0f, 0.0f);
    program.SetUniformValue("P3", 0.0f, 9.0f, 0.0f);
    program.SetUniformValue("P4", 0.0f, 0.0f, 10.0f, 0.0f);
    program.SetUniformValue("I", -11);
    // U is declared as int in the shader. OpenGL rejects glUniform1ui for an int uniform, so the
    // unsigned overload has to deliver its value as a signed integer.
    program.SetUniformValue("U", 12u);
    // 0.25 has an exact binary form, so narrowing it to float loses nothing.
    program.SetUniformValue("F", 0.25); // double, sent as float
    program.SetUniformValue("B", true);

    const GLuint id = program.ProgramId();
    // Sixteen floats hold the largest type read here, a mat4; smaller types fill only the front of
    // the array.
    auto floatAt = [id](const char* name, int index) {
        float values[16] = {};
        glGetUniformfv(id, glGetUniformLocation(id, name), values);
        return values[index];
    };
    // Also reads the bool uniform, which OpenGL returns as 0 or 1.
    auto intOf = [id](const char* name) {
        GLint value = 0;
        glGetUniformiv(id, glGetUniformLocation(id, name), &value);
        return value;
    };
    // Matrices come back column by column, so the index is column times rows plus row: 1 * 2 + 0 =
    // 2 here, then 2 * 3 + 1 = 7 and 3 * 4 + 2 = 14.
    EXPECT_FLOAT_EQ(floatAt("M2", 2), 2.5f);  // column 1, row 0
    EXPECT_FLOAT_EQ(floatAt("M3", 7), 3.5f);  // column 2, row 1
    EXPECT_FLOAT_EQ(floatAt("M4", 14), 4.5f); // column 3, row 2
    EXPECT_FLOAT_EQ(floatAt("V2", 1), 5.0f);
    EXPECT_FLOAT_EQ(floatAt("V3", 2), 6.0f);
    EXPECT_FLOAT_EQ(floatAt("V4", 3), 7.0f);
    EXPECT_FLOAT_EQ(floatAt("P2", 0), 8.0f);
    EXPECT_FLOAT_EQ(floatAt("P3", 1), 9.0f);
    EXPECT_FLOAT_EQ(floatAt("P4", 2), 10.0f);
    EXPECT_EQ(intOf("I"), -11);
    EXPECT_EQ(intOf("U"), 12);
    EXPECT_FLOAT_EQ(floatAt("F", 0), 0.25f);
    EXPECT_EQ(intOf("B"), 1);
    program.UnBind();
}

} // namespace
