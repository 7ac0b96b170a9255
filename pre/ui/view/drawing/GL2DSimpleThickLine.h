// Program set-up shared by the pre-processor's thick-line classes (sources of this
// library only).
#pragma once

#include "CGL2DShaderProgram.h"

#include <glm/glm.hpp>

#include <string>

namespace VOREX2DView
{

// Links a program from its three stages; a failure prints the program's log.
inline void LinkThickLineProgram(CGL2DShaderProgram& program, const std::string& vertex, const std::string& geometry,
                                 const std::string& fragment)
{
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, vertex);
    program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, geometry);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, fragment);
    if (!program.Link())
        program.PrintLog();
}

// Binds the program and sends the matrices, the viewport and the line width.
inline void BindThickLineProgram(CGL2DShaderProgram& program, glm::mat4& projection, glm::mat4& model,
                                 const glm::vec2& viewportSize, float lineWidth)
{
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    program.SetUniformValue("u_viewportSize", viewportSize);
    program.SetUniformValue("u_thickness", static_cast<double>(lineWidth));
}

} // namespace VOREX2DView
