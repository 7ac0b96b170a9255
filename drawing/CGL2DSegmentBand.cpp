// CGL2DSegmentBand: one vertex buffer of two vertices a segment, drawn as lines that the
// geometry stage widens to bands.
#include "CGL2DSegmentBand.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"

#include <iostream>
#include <new>

namespace VOREX2DView
{

// The show flags stay off, so the band sends none of the four switches to this program. Colours,
// width and box keep the configuration's defaults until the caller changes them in the returned
// value, which must happen before a band is built from it.
CGL2DBandConfig SelectLineBandConfig(const char* name, const char* squareColour)
{
    CGL2DBandConfig config;
    config.name = name;
    config.vertexText = SelectLineVertexText();
    config.geometryText = SelectLineGeometryText(squareColour);
    config.fragmentText = ColoredThickLineFragmentText();
    config.selectionColours = true;
    return config;
}

// The GL objects, the configuration and the mutable style of one band. segmentCount decides
// whether there is anything to draw; the buffer may still hold old vertices while it is 0.
struct CGL2DSegmentBand::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    CGL2DShaderProgram program;
    CGL2DBandConfig config;
    CGL2DBandStyle style;
    int segmentCount = 0;
    glm::vec2 boxMin;
    glm::vec2 boxMax;

    // Keeps its own copy of the configuration, since callers may pass a temporary, and later reads
    // its uniform switches and box rule. Only the width and the two colours seed the style;
    // visibility and the show flags start from the style's defaults. A failed link prints the log
    // and construction goes on.
    explicit Impl(const CGL2DBandConfig& c) : config(c), boxMin(c.boxMin), boxMax(c.boxMax)
    {
        style.lineWidth = c.lineWidth;
        style.selectedColor = c.selectedColor;
        style.unselectedColor = c.unselectedColor;
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, c.vertexText);
        program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, c.geometryText);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, c.fragmentText);
        if (!program.Link())
            program.PrintLog();
    }

    // The program must be bound first, as Render does. Each optional group is sent only if the
    // configuration says that the program reads it.
    void SendUniforms(const glm::mat4& projection, const glm::mat4& model)
    {
        program.SetUniformValue("Projection", projection);
        program.SetUniformValue("Model", model);
        program.SetUniformValue("u_viewportSize", style.viewportSize);
        program.SetUniformValue("u_thickness", static_cast<double>(style.lineWidth));
        if (config.selectionColours)
        {
            program.SetUniformValue("SelectedColor", style.selectedColor);
            program.SetUniformValue("UnselectedColor", style.unselectedColor);
        }
        if (config.showFlags)
        {
            program.SetUniformValue("OpenRandomColor", style.randomColor);
            program.SetUniformValue("ShowSelected", style.showSelected);
            program.SetUniformValue("ShowUnselected", style.showUnselected);
            program.SetUniformValue("ShowVertRect", style.endSquares);
        }
        // The single colour has no style field of its own: changing unselectedColor recolours such
        // a band.
        if (config.singleColour)
            program.SetUniformValue("Color", style.unselectedColor);
    }
};

CGL2DSegmentBand::CGL2DSegmentBand(const CGL2DBandConfig& config) : m_impl(std::make_unique<Impl>(config)) {}

CGL2DSegmentBand::~CGL2DSegmentBand() = default;

// Builds the layout in memory first, so the GL buffer is untouched if the allocation fails.
void CGL2DSegmentBand::LoadSegmentLayer(int floatCount, const float* data)
{
    CGL2DSegmentLayout layout;
    try
    {
        layout = BuildSegmentLayout(floatCount, data);
    }
    catch (const std::bad_alloc&)
    {
        // The count is worked out again from the input because the failed build never reached the
        // assignment, leaving layout.segmentCount at 0.
        ReportNoMemory(LayerRecordCount(floatCount, data, kSegmentFloats));
        return;
    }
    const size_t n = layout.segmentCount;
    // Each attribute reads its own tightly packed block of the planar array. With 3 segments there
    // are 24 floats: positions from 0, values from 12 and select flags from 18.
    Upload(n, layout.planar.data(), layout.planar.size(),
           {{0, 2, 2, 0}, {1, 1, 1, layout.ValuesOffsetFloats()}, {2, 1, 1, layout.SelectsOffsetFloats()}},
           layout.boundsMin, layout.boundsMax);
}

// Replaces the whole content of the band. The vertices are handed to glBufferData, which copies
// them, so the caller may free its array afterwards. The box is taken as given and not checked
// against the vertices.
void CGL2DSegmentBand::Upload(size_t segmentCount, const float* vertices, size_t floatCount,
                              std::initializer_list<CGL2DBandAttribute> attributes, const glm::vec2& boxMin,
                              const glm::vec2& boxMax)
{
    Impl& d = *m_impl;
    // Returns before any GL call, so the vertices and attributes are not read for an empty set.
    // The old buffer content stays, but Render skips it while the count is 0.
    if (segmentCount == 0)
    {
        Empty();
        return;
    }
    d.segmentCount = static_cast<int>(segmentCount);
    d.boxMin = boxMin;
    d.boxMax = boxMax;
    // The vertex array is bound before the attributes are described, because it is what records
    // them, and the buffer before both the upload and the attributes, because each refers to the
    // buffer bound at that moment.
    d.vertexArray.Bind();
    d.vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(floatCount * sizeof(float)), vertices, GL_STATIC_DRAW);
    // Strides and offsets are given in floats and turned into bytes here: an offset of 12 floats
    // becomes 48 bytes.
    for (const CGL2DBandAttribute& a : attributes)
        GL2DFloatAttribute(a.location, a.components, static_cast<GLsizei>(a.strideFloats * sizeof(float)),
                           a.offsetFloats * sizeof(float));
    glBindVertexArray(0);
}

void CGL2DSegmentBand::Empty()
{
    Impl& d = *m_impl;
    d.segmentCount = 0;
    // With emptyLoadKeepsBox the box of the last load survives. Otherwise the configured starting
    // box returns, as if nothing had been loaded.
    if (!d.config.emptyLoadKeepsBox)
    {
        d.boxMin = d.config.boxMin;
        d.boxMax = d.config.boxMax;
    }
}

// Reports the failure and drops the earlier segments too, so that a failed load does not leave the
// previous layer on screen.
void CGL2DSegmentBand::ReportNoMemory(size_t segmentCount)
{
    std::cout << m_impl->config.name << ": not enough memory for " << segmentCount
              << " segments; the layer is left empty" << std::endl;
    Empty();
}

void CGL2DSegmentBand::Render(const glm::mat4& projection, const glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.segmentCount == 0 || !d.style.visible)
        return;
    // The program is bound before the uniforms are sent, since plain uniform calls act on the
    // current program.
    d.program.Bind();
    d.SendUniforms(projection, model);
    d.vertexArray.Bind();
    // Two vertices make one line primitive, so 3 segments draw 6 vertices; the geometry stage
    // widens each line.
    glDrawArrays(GL_LINES, 0, 2 * d.segmentCount);
    glBindVertexArray(0);
    d.program.UnBind();
}

// Hands out the live style, not a copy: a write through the reference shows at the next Render.
CGL2DBandStyle& CGL2DSegmentBand::Style() { return m_impl->style; }

const CGL2DBandStyle& CGL2DSegmentBand::Style() const { return m_impl->style; }

int CGL2DSegmentBand::SegmentCount() const { return m_impl->segmentCount; }

void CGL2DSegmentBand::GetBox(glm::vec2& minimum, glm::vec2& maximum) const
{
    minimum = m_impl->boxMin;
    maximum = m_impl->boxMax;
}

CGL2DBandLayer::CGL2DBandLayer(const CGL2DBandConfig& config) : m_band(std::make_unique<CGL2DSegmentBand>(config)) {}

CGL2DBandLayer::~CGL2DBandLayer() = default;

void CGL2DBandLayer::SetLineWidth(float pixels) { m_band->Style().lineWidth = pixels; }

float CGL2DBandLayer::GetLineWidth() const { return m_band->Style().lineWidth; }

void CGL2DBandLayer::SetViewPortSize(const glm::vec2& size) { m_band->Style().viewportSize = size; }

void CGL2DBandLayer::GetAABB(glm::vec2& minimum, glm::vec2& maximum) const { m_band->GetBox(minimum, maximum); }

// Tells whether segments are loaded, not whether they are visible: a band hidden through its style
// still counts as having data.
bool CGL2DBandLayer::HasData() const { return m_band->SegmentCount() > 0; }

} // namespace VOREX2DView
