// Fill and edge drawing shared by the pre-processor's polygons and meshes.
#include "GL2DSimpleArea.h"

#include "CGL2DSegmentThickLine.h"
#include "GL2DShaderTexts.h"

#include <vector>

namespace VOREX2DView
{

namespace
{

// Links one program from the shared vertex and fragment stages, adding a geometry stage only when
// text for it is given. A failed link is logged and construction carries on.
void LinkAreaProgram(CGL2DShaderProgram& program, const std::string& geometry)
{
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, PlainPositionVertexText());
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, UniformColorFragmentText());
    if (!geometry.empty())
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, geometry);
    if (!program.Link())
        program.PrintLog();
}

// Binds the vertex array and then the buffer before the attribute is described, so that the layout
// is recorded against both. Attribute 0 is two packed floats, x and y. The vertex array is unbound
// at the end, so later attribute calls cannot alter it.
void UploadPoints(const GL2DVertexArray& vertexArray, const GL2DBuffer& buffer, const std::vector<float>& floats)
{
    vertexArray.Bind();
    buffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floats.size() * sizeof(float)), floats.data(),
                 GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    glBindVertexArray(0);
}

} // namespace

GL2DSimpleArea::GL2DSimpleArea()
{
    LinkAreaProgram(fillProgram, std::string());
    LinkAreaProgram(edgeProgram, PlainThickLineGeometryText());
}

void GL2DSimpleArea::Upload(const GL2DSimpleAreaArrays& arrays)
{
    aabbMin = arrays.aabbMin;
    aabbMax = arrays.aabbMax;
    // Six floats are three (x, y) corners, so 12 floats count as 2 triangles; an edge takes four
    // floats, two end points.
    triangleCount = static_cast<int>(arrays.triangles.size() / 6);
    edgeCount = static_cast<int>(arrays.edges.size() / 4);
    // With a zero count the buffer keeps its earlier contents, but Render tests the same counts
    // and does not draw them.
    if (triangleCount != 0)
        UploadPoints(fillVertexArray, fillVertexBuffer, arrays.triangles);
    if (edgeCount != 0)
        UploadPoints(edgeVertexArray, edgeVertexBuffer, arrays.edges);
}

void GL2DSimpleArea::Render(glm::mat4& projection, glm::mat4& model)
{
    if (!geoShow)
        return;
    if (fillShow && triangleCount != 0)
    {
        fillProgram.Bind();
        fillProgram.SetUniformValue("Projection", projection);
        fillProgram.SetUniformValue("Model", model);
        fillProgram.SetUniformValue("Color", fillColor);
        fillVertexArray.Bind();
        glDrawArrays(GL_TRIANGLES, 0, 3 * triangleCount);
        glBindVertexArray(0);
        fillProgram.UnBind();
    }
    if (edgeShow && edgeCount != 0)
    {
        edgeProgram.Bind();
        edgeProgram.SetUniformValue("Projection", projection);
        edgeProgram.SetUniformValue("Model", model);
        edgeProgram.SetUniformValue("u_viewportSize", viewportSize);
        edgeProgram.SetUniformValue("u_thickness", static_cast<double>(edgeWidth));
        edgeProgram.SetUniformValue("Color", edgeColor);
        edgeVertexArray.Bind();
        // Each edge is a pair of vertices, and the geometry stage linked into edgeProgram widens
        // it using the viewport size and thickness set above.
        glDrawArrays(GL_LINES, 0, 2 * edgeCount);
        glBindVertexArray(0);
        edgeProgram.UnBind();
    }
}

} // namespace VOREX2DView
