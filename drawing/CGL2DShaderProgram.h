// CGL2DShaderProgram: one OpenGL program object built from per-stage GLSL texts, with a
// cached uniform lookup by name.
#pragma once

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace VOREX2DView
{

// Shader stages. Operations that take a stage treat any other value as Vertex.
enum class CGL2DShaderType : int
{
    Vertex = 0,
    Fragment = 1,
    Geometry = 2
};

// Not copyable. Every operation that calls OpenGL (Link, Bind, UnBind, SetUniformValue,
// and the destructor once a program exists) needs the owning context current.
class CGL2DShaderProgram
{
public:
    CGL2DShaderProgram();
    ~CGL2DShaderProgram(); // deletes the program object, if one was created
    CGL2DShaderProgram(const CGL2DShaderProgram&) = delete;
    CGL2DShaderProgram& operator=(const CGL2DShaderProgram&) = delete;

    // False, storing nothing, for an empty text; else replaces the stage's text.
    bool AddShaderFromSourceCode(const CGL2DShaderType& type, const std::string& source);
    bool AddShaderFromSourceFile(const CGL2DShaderType& type, const std::string& path);
    bool AddShaderFromSourceFile(const CGL2DShaderType& type, const std::filesystem::path& path);

    // Compiles and links the stored texts into a new program object. A relink deletes the
    // earlier program object and forgets the cached uniform locations. On failure the log
    // holds the reason; a success leaves the log as it was.
    bool Link();
    void Bind();
    void UnBind();

    unsigned int ProgramId() const;
    std::string Log() const;
    void PrintLog() const;

    // Set a uniform of the bound program; a name the program lacks is reported once.
    void SetUniformValue(const std::string& name, const glm::mat2& value);
    void SetUniformValue(const std::string& name, const glm::mat3& value);
    void SetUniformValue(const std::string& name, const glm::mat4& value);
    void SetUniformValue(const std::string& name, const glm::vec2& value);
    void SetUniformValue(const std::string& name, const glm::vec3& value);
    void SetUniformValue(const std::string& name, const glm::vec4& value);
    void SetUniformValue(const std::string& name, int value);
    void SetUniformValue(const std::string& name, unsigned int value);
    void SetUniformValue(const std::string& name, float x, float y);
    void SetUniformValue(const std::string& name, float x, float y, float z);
    void SetUniformValue(const std::string& name, float x, float y, float z, float w);
    void SetUniformValue(const std::string& name, double value); // sent as float
    void SetUniformValue(const std::string& name, bool value);

private:
    int GetUniformLocation(const std::string& name);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
