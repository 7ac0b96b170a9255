// GL2DPolygon: filled triangles and their outline through the thick-line stage.
#include "GL2DPolygon.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DLineShaderSources.h"
#include "GL2DObjects.h"
#include "GL2DPolygonOutline.h"
#include "GL2DShaderSources.h"

#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

// Both programs share the plain position vertex text and the uniform colour fragment text, so they
// differ only in the geometry stage; a null geometry leaves that stage out. A failed link is
// printed and construction carries on.
void BuildProgram(CGL2DShaderProgram& program, const char* geometry)
{
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::polygon_vert);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ShaderText::polygon_frag);
    if (geometry != nullptr)
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, geometry);
    if (!program.Link())
        program.PrintLog();
}

// Fills the buffer and points attribute 0 at it as tightly packed vec2 records of 8 bytes. The
// order matters: the vertex array must be bound to record the attribute, and the attribute takes
// whichever buffer is bound to GL_ARRAY_BUFFER when it is set. floatCount counts floats, not
// points.
void UploadPoints(const GL2DVertexArray& vertexArray, const GL2DBuffer& buffer, const float* points, size_t floatCount)
{
    vertexArray.Bind();
    buffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount * sizeof(float)), points, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
}

} // namespace

// The OpenGL names are generated as the members are constructed, which is why a context must
// already be current when a GL2DPolygon is created.
struct GL2DPolygon::Impl
{
    GL2DVertexArray fillVertexArray;
    GL2DBuffer fillBuffer;
    CGL2DShaderProgram fillProgram;
    glm::vec3 fillColor{1.0f, 0.9f, 0.7f};
    // Gates the whole draw: at 0 neither the fill nor the outline is rendered.
    int triangleCount = 0;
    bool showFill = true;
    GL2DVertexArray edgeVertexArray;
    GL2DBuffer edgeBuffer;
    CGL2DShaderProgram edgeProgram;
    glm::vec3 edgeColor{0.8f, 0.4f, 0.0f};
    // Counts segments, not points; each one takes two vertices in edgeBuffer.
    int edgeCount = 0;
    float edgeWidth = 5.0f;
    bool showEdges = true;
    glm::vec2 viewportSize{1.0f, 1.0f};

    Impl()
    {
        BuildProgram(fillProgram, nullptr);
        // The plain thick-line stage: the outline has one colour, so nothing passes through.
        BuildProgram(edgeProgram, PlainThickLineGeometryText().c_str());
    }
};

GL2DPolygon::GL2DPolygon() : m_impl(std::make_unique<Impl>()) {}

GL2DPolygon::~GL2DPolygon() = default;

void GL2DPolygon::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t triangles = LayerRecordCount(floatCount, data, kPolygonTriangleFloats);
    // Both counts drop to 0 before anything else, so an early return draws nothing even though the
    // buffers still hold the previous triangles.
    d.triangleCount = 0;
    d.edgeCount = 0;
    if (triangles == 0)
        return;
    std::vector<glm::vec2> outline;
    // Only the extraction is guarded: when memory runs out the outline is given up, but the fill
    // is still uploaded and drawn.
    try
    {
        outline = ExtractPolygonOutline(data, triangles);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DPolygon: not enough memory for the outline of " << triangles << " triangles; it is not drawn"
                  << std::endl;
        outline.clear();
    }
    // The fill takes the triangles as they come, whereas the outline leaves out those with a
    // non-finite coordinate.
    UploadPoints(d.fillVertexArray, d.fillBuffer, data, kPolygonTriangleFloats * triangles);
    d.triangleCount = static_cast<int>(triangles);
    // front() needs a non-empty vector. Its vec2 elements are contiguous, so the address of the
    // first x serves as a float array of twice as many values as there are points.
    if (!outline.empty())
        UploadPoints(d.edgeVertexArray, d.edgeBuffer, &outline.front().x, 2 * outline.size());
    // The outline is a list of point pairs. The test square has 6 triangle edges; the diagonal
    // occurs twice and drops out, leaving 4 edges, so 8 points are uploaded and edgeCount is 4.
    d.edgeCount = static_cast<int>(outline.size() / 2);
}

void GL2DPolygon::LoadTestData()
{
    const float square[2 * kPolygonTriangleFloats] = {0, 0, 0, 5, 5, 0, 5, 0, 0, 5, 5, 5};
    LoadViewData(2 * kPolygonTriangleFloats, square);
}

// The fill goes first, so that without a depth test the outline bands land on top of it. The two
// parts are switched separately, and hiding the fill leaves the outline visible.
void GL2DPolygon::RenderPolygon(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.triangleCount == 0)
        return;
    if (d.showFill)
    {
        d.fillProgram.Bind();
        d.fillProgram.SetUniformValue("Projection", projection);
        d.fillProgram.SetUniformValue("Model", model);
        d.fillProgram.SetUniformValue("Color", d.fillColor);
        d.fillVertexArray.Bind();
        glDrawArrays(GL_TRIANGLES, 0, 3 * d.triangleCount);
        d.fillProgram.UnBind();
    }
    if (d.showEdges && d.edgeCount > 0)
    {
        d.edgeProgram.Bind();
        d.edgeProgram.SetUniformValue("Projection", projection);
        d.edgeProgram.SetUniformValue("Model", model);
        d.edgeProgram.SetUniformValue("u_viewportSize", d.viewportSize);
        d.edgeProgram.SetUniformValue("u_thickness", static_cast<double>(d.edgeWidth));
        d.edgeProgram.SetUniformValue("Color", d.edgeColor);
        d.edgeVertexArray.Bind();
        // GL_LINES takes consecutive vertices in pairs, which matches the from, to order of the
        // extracted outline; the geometry stage then widens each pair into a band.
        glDrawArrays(GL_LINES, 0, 2 * d.edgeCount);
        d.edgeProgram.UnBind();
    }
}

// The setters only store a value. RenderPolygon sends the current ones as uniforms at each draw,
// so a change shows at the next render without reloading the triangles.
void GL2DPolygon::SetPolygonFillColor(const glm::vec3& color) { m_impl->fillColor = color; }

glm::vec3 GL2DPolygon::GetPolygonFillColor() const { return m_impl->fillColor; }

void GL2DPolygon::SetPolygonFillShow(bool show) { m_impl->showFill = show; }

bool GL2DPolygon::GetPolygonFillShow() const { return m_impl->showFill; }

void GL2DPolygon::SetPolygonEdgeColor(const glm::vec3& color) { m_impl->edgeColor = color; }

glm::vec3 GL2DPolygon::GetPolygonEdgeColor() const { return m_impl->edgeColor; }

void GL2DPolygon::SetPolygonEdgeShow(bool show) { m_impl->showEdges = show; }

bool GL2DPolygon::GetPolygonEdgeShow() const { return m_impl->showEdges; }

void GL2DPolygon::SetPolygonEdgeWidth(float pixels) { m_impl->edgeWidth = pixels; }

float GL2DPolygon::GetPolygonEdgeWidth() const { return m_impl->edgeWidth; }

void GL2DPolygon::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

} // namespace VOREX2DView
