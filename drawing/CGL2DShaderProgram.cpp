// CGL2DShaderProgram: compile, link, bind and uniform upload of one GLSL program.
#include "CGL2DShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace VOREX2DView
{

namespace
{

// Turns per-stage GLSL texts into one linked OpenGL program and sets its uniforms by name. Texts
// are gathered first, from strings or files, and Link() then compiles them and replaces the
// program object; the texts stay stored, so one stage can be exchanged and linked again. The
// SetUniformValue overloads share one cached lookup that belongs to the current program object.
// They write through glUniform calls, which act on the program in use, so Bind() has to come
// first.
constexpr int kInfoLogSize = 1024;

// Folds values outside the enum onto Vertex before they become map keys, so Link() finds each
// stored text under one of the three stages; a stage cast from 7 replaces the vertex text.
CGL2DShaderType NormalStage(CGL2DShaderType type)
{
    switch (type)
    {
    case CGL2DShaderType::Fragment:
    case CGL2DShaderType::Geometry: return type;
    default: return CGL2DShaderType::Vertex;
    }
}

GLenum GLStage(CGL2DShaderType type)
{
    switch (type)
    {
    case CGL2DShaderType::Fragment: return GL_FRAGMENT_SHADER;
    case CGL2DShaderType::Geometry: return GL_GEOMETRY_SHADER;
    default: return GL_VERTEX_SHADER;
    }
}

const char* StageName(CGL2DShaderType type)
{
    switch (type)
    {
    case CGL2DShaderType::Fragment: return "FRAGMENT";
    case CGL2DShaderType::Geometry: return "GEOMETRY";
    default: return "VERTEX";
    }
}

// The closing line of every failure log: a line feed, " -- " and 53 hyphens.
std::string LogClosingLine() { return "\n -- " + std::string(53, '-'); }

} // namespace

struct CGL2DShaderProgram::Impl
{
    // 0 is never a valid program name in OpenGL, so it marks that nothing has been created yet;
    // the destructor and Link() test for it before deleting.
    GLuint programId = 0;
    // Also holds -1 for names the program lacks, which keeps the warning to one per name and
    // program object.
    std::unordered_map<std::string, GLint> uniformLocations;
    // Ordered by stage value, so compilation runs vertex, fragment, geometry and the log names the
    // first failing stage in that order.
    std::map<CGL2DShaderType, std::string> sources;
    std::string log;
};

CGL2DShaderProgram::CGL2DShaderProgram() : m_impl(std::make_unique<Impl>()) {}

CGL2DShaderProgram::~CGL2DShaderProgram()
{
    if (m_impl->programId != 0)
        glDeleteProgram(m_impl->programId);
}

bool CGL2DShaderProgram::AddShaderFromSourceCode(const CGL2DShaderType& type, const std::string& source)
{
    // A file that could not be read also arrives here as an empty text, so a failed load leaves
    // the stage's earlier text in place.
    if (source.empty())
        return false;
    m_impl->sources[NormalStage(type)] = source;
    return true;
}

bool CGL2DShaderProgram::AddShaderFromSourceFile(const CGL2DShaderType& type, const std::string& path)
{
    if (path.empty())
        return false;
    std::string text;
    try
    {
        std::ifstream file;
        // Set before open() so that a missing file throws and reaches the handler below instead of
        // passing as an unopened stream.
        file.exceptions(std::ifstream::failbit | std::ifstream::badbit);
        file.open(path, std::ios::in | std::ios::binary);
        std::stringstream content;
        // An empty file sets the fail bit on content only, which does not throw; the empty text is
        // then refused by AddShaderFromSourceCode.
        content << file.rdbuf();
        file.close();
        text = content.str();
    }
    catch (const std::exception&)
    {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ:" << path << std::endl;
        text.clear();
    }
    return AddShaderFromSourceCode(type, text);
}

bool CGL2DShaderProgram::AddShaderFromSourceFile(const CGL2DShaderType& type, const std::filesystem::path& path)
{
    return AddShaderFromSourceFile(type, path.string());
}

bool CGL2DShaderProgram::Link()
{
    auto& sources = m_impl->sources;
    // Vertex and fragment texts are required; geometry is optional.
    bool complete = sources.count(CGL2DShaderType::Vertex) && sources.count(CGL2DShaderType::Fragment);
    for (const auto& [stage, text] : sources)
        complete = complete && !text.empty();
    if (!complete)
    {
        m_impl->log = "Shader Code Missing";
        return false;
    }

    std::vector<GLuint> shaders;
    for (const auto& [stage, text] : sources)
    {
        const GLuint shader = glCreateShader(GLStage(stage));
        // Recorded before compiling, so the failure path below deletes this shader together with
        // the ones already compiled.
        shaders.push_back(shader);
        const char* code = text.c_str();
        // The null length array tells OpenGL that the text ends at its terminating zero.
        glShaderSource(shader, 1, &code, nullptr);
        glCompileShader(shader);
        GLint compiled = GL_FALSE;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled)
        {
            // Zero-filled, so it reads as an empty string if OpenGL writes nothing; longer logs
            // are cut to 1023 characters.
            char info[kInfoLogSize] = {};
            glGetShaderInfoLog(shader, kInfoLogSize, nullptr, info);
            m_impl->log = std::string("ERROR::SHADER_COMPILATION_ERROR of type: ") + StageName(stage) + "\n" + info +
                          LogClosingLine();
            for (GLuint s : shaders)
                glDeleteShader(s);
            // Leaves before the old program is touched: after a compile error the previous program
            // and its cached locations still work.
            return false;
        }
    }

    // A relink replaces the program object; locations of the old one no longer apply.
    if (m_impl->programId != 0)
        glDeleteProgram(m_impl->programId);
    m_impl->uniformLocations.clear();
    m_impl->programId = glCreateProgram();
    for (GLuint s : shaders)
        glAttachShader(m_impl->programId, s);
    glLinkProgram(m_impl->programId);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_impl->programId, GL_LINK_STATUS, &linked);
    char info[kInfoLogSize] = {};
    glGetProgramInfoLog(m_impl->programId, kInfoLogSize, nullptr, info);
    // By now the old program is gone, so after a link error programId names the new, unlinked
    // object.
    if (!linked)
        m_impl->log = std::string("ERROR::PROGRAM_LINKING_ERROR of type: PROGRAM\n") + info + LogClosingLine();

    // The shaders are still attached, so OpenGL only marks them here and frees them when the
    // program object is deleted.
    for (GLuint s : shaders)
        glDeleteShader(s);
    return linked == GL_TRUE;
}

void CGL2DShaderProgram::Bind() { glUseProgram(m_impl->programId); }

void CGL2DShaderProgram::UnBind() { glUseProgram(0); }

unsigned int CGL2DShaderProgram::ProgramId() const { return m_impl->programId; }

std::string CGL2DShaderProgram::Log() const { return m_impl->log; }

void CGL2DShaderProgram::PrintLog() const { std::cout << m_impl->log << std::endl; }

int CGL2DShaderProgram::GetUniformLocation(const std::string& name)
{
    auto& cache = m_impl->uniformLocations;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    const GLint location = glGetUniformLocation(m_impl->programId, name.c_str());
    if (location == -1)
        std::cout << "Warning: Uniform '" << name << "'  doesn't exist!" << std::endl;
    // Stored even when it is -1; glUniform calls silently ignore that location, so setting a
    // missing uniform has no effect.
    cache.emplace(name, location);
    return location;
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::mat2& value)
{
    // GL_FALSE means no transposing: glm stores matrices column by column, as OpenGL expects.
    glUniformMatrix2fv(GetUniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::mat3& value)
{
    glUniformMatrix3fv(GetUniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::mat4& value)
{
    glUniformMatrix4fv(GetUniformLocation(name), 1, GL_FALSE, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::vec2& value)
{
    glUniform2fv(GetUniformLocation(name), 1, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::vec3& value)
{
    glUniform3fv(GetUniformLocation(name), 1, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, const glm::vec4& value)
{
    glUniform4fv(GetUniformLocation(name), 1, glm::value_ptr(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, int value)
{
    glUniform1i(GetUniformLocation(name), value);
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, unsigned int value)
{
    // Same call as int: the bit pattern is passed unchanged.
    glUniform1i(GetUniformLocation(name), static_cast<GLint>(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, float x, float y)
{
    glUniform2f(GetUniformLocation(name), x, y);
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, float x, float y, float z)
{
    glUniform3f(GetUniformLocation(name), x, y, z);
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, float x, float y, float z, float w)
{
    glUniform4f(GetUniformLocation(name), x, y, z, w);
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, double value)
{
    glUniform1f(GetUniformLocation(name), static_cast<float>(value));
}

void CGL2DShaderProgram::SetUniformValue(const std::string& name, bool value)
{
    // OpenGL has no bool variant of glUniform; a GLSL bool accepts an int, with 0 as false.
    glUniform1i(GetUniformLocation(name), value ? 1 : 0);
}

} // namespace VOREX2DView
