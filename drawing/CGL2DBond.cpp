// CGL2DBond: shapes built on the CPU once per load or shape change, drawn with the
// colour-map programs, filled or through the thick-line stage.
#include "CGL2DBond.h"

#include "CGL2DBondGeometry.h"
#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DColorMap.h"
#include "GL2DLineShaderSources.h"
#include "GL2DObjects.h"

#include <cmath>
#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

enum class BondShape
{
    ContactQuads = 0,
    GapBars = 1,
    CentreLines = 2
};

using ProgramList = std::vector<std::unique_ptr<CGL2DShaderProgram>>;

ProgramList BuildPrograms(const std::string& fragment, const std::string& geometry)
{
    ProgramList programs;
    for (CGL2DShaderProgram* program : BuildColorMapPrograms(ShaderText::bond_vert, fragment, geometry))
        programs.emplace_back(program);
    return programs;
}

bool FactorChanged(float stored, float wanted) { return std::fabs(static_cast<double>(stored - wanted)) >= 1e-6; }

} // namespace

struct CGL2DBond::Impl
{
    GL2DVertexArray quadVertexArray;
    GL2DBuffer quadVertexBuffer;
    GL2DBuffer fillIndexBuffer;
    GL2DBuffer outlineIndexBuffer;
    unsigned int bondCount = 0;
    unsigned int fillIndexCount = 0;
    unsigned int outlineIndexCount = 0;
    GL2DVertexArray lineVertexArray;
    GL2DBuffer lineVertexBuffer;
    BondShape shape = BondShape::ContactQuads;
    float lengthFactor = 1.0f;
    float widthFactor = 1.0f;
    bool outline = false;
    bool visible = true;
    float lineWidth = 1.0f;
    glm::vec2 viewportSize{1.0f, 1.0f};
    ProgramList fillPrograms;
    ProgramList outlinePrograms;
    CGL2DColorBarState colorBar;
    std::vector<float> bondFloats;

    Impl()
    {
        colorBar.unselectedColor = {0.5f, 0.5f, 0.5f};
        fillPrograms = BuildPrograms(ShaderText::bond_fill_frag, std::string());
        outlinePrograms = BuildPrograms(ColoredThickLineFragmentText(), ColoredThickLineGeometryText());
    }

    void Rebuild();
    void Upload(const CGL2DBondGeometry& geometry, const GL2DVertexArray& vertexArray, const GL2DBuffer& vertexBuffer);
};

void CGL2DBond::Impl::Rebuild()
{
    const size_t count = bondFloats.size() / kBondFloats;
    bondCount = static_cast<unsigned int>(count);
    if (count == 0)
        return;
    try
    {
        switch (shape)
        {
        case BondShape::ContactQuads:
            Upload(BuildBondQuads(bondFloats.data(), count), quadVertexArray, quadVertexBuffer);
            break;
        case BondShape::GapBars:
            Upload(BuildScaledBondQuads(bondFloats.data(), count, lengthFactor, widthFactor), quadVertexArray,
                   quadVertexBuffer);
            break;
        case BondShape::CentreLines:
            Upload(BuildBondLines(bondFloats.data(), count), lineVertexArray, lineVertexBuffer);
            break;
        }
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DBond: not enough memory for " << count << " bonds; none is drawn" << std::endl;
        bondCount = 0;
    }
}

void CGL2DBond::Impl::Upload(const CGL2DBondGeometry& geometry, const GL2DVertexArray& vertexArray,
                             const GL2DBuffer& vertexBuffer)
{
    vertexArray.Bind();
    vertexBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(float)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    // PosX, PosY, Vx, Vy, Dx, Dy, Group, Select: one float each.
    for (GLuint location = 0; location < kBondVertexFloats; ++location)
        GL2DFloatAttribute(location, 1, kBondVertexFloats * sizeof(float), location * sizeof(float));
    if (geometry.fillIndices.empty())
        return;
    fillIndexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.fillIndices.size() * sizeof(uint32_t)),
                 geometry.fillIndices.data(), GL_STATIC_DRAW);
    outlineIndexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.outlineIndices.size() * sizeof(uint32_t)),
                 geometry.outlineIndices.data(), GL_STATIC_DRAW);
    fillIndexCount = static_cast<unsigned int>(geometry.fillIndices.size());
    outlineIndexCount = static_cast<unsigned int>(geometry.outlineIndices.size());
}

CGL2DBond::CGL2DBond() : m_impl(std::make_unique<Impl>()) {}

CGL2DBond::~CGL2DBond() = default;

void CGL2DBond::LoadViewData(int floatCount, const float* data)
{
    const size_t count = LayerRecordCount(floatCount, data, 1);
    try
    {
        if (count == 0)
            std::vector<float>().swap(m_impl->bondFloats);
        else
            m_impl->bondFloats.assign(data, data + count);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DBond: not enough memory for the bond layer; none is drawn" << std::endl;
        std::vector<float>().swap(m_impl->bondFloats);
    }
    m_impl->Rebuild();
}

void CGL2DBond::LoadTestData()
{
    const float bonds[2 * kBondFloats] = {0, 0, 0.5f, 1, 0, 0.5f, 0, 0, 0, 0, 0, 1,
                                          1, 0, 0.5f, 2, 0, 0.5f, 1, 1, 1, 1, 0, 1};
    LoadViewData(2 * kBondFloats, bonds);
}

void CGL2DBond::RenderBond(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.bondCount == 0 || !d.visible)
        return;
    const bool thick = d.shape == BondShape::CentreLines || d.outline;
    CGL2DShaderProgram& program =
        thick ? *d.outlinePrograms[d.colorBar.programIndex] : *d.fillPrograms[d.colorBar.programIndex];
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    d.colorBar.SendUniforms(program);
    if (thick)
    {
        program.SetUniformValue("u_viewportSize", d.viewportSize);
        program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    }
    if (d.shape == BondShape::CentreLines)
    {
        d.lineVertexArray.Bind();
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(2 * d.bondCount));
    }
    else if (d.outline)
    {
        d.quadVertexArray.Bind();
        d.outlineIndexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER);
        glDrawElements(GL_LINES, static_cast<GLsizei>(d.outlineIndexCount), GL_UNSIGNED_INT, nullptr);
    }
    else
    {
        d.quadVertexArray.Bind();
        d.fillIndexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.fillIndexCount), GL_UNSIGNED_INT, nullptr);
    }
    program.UnBind();
}

void CGL2DBond::SetShowBond(int mode, float lengthFactor, float widthFactor)
{
    Impl& d = *m_impl;
    BondShape shape = d.shape;
    bool rebuild = false;
    switch (mode)
    {
    case 0:
    case 1:
        shape = BondShape::ContactQuads;
        d.outline = mode == 1;
        rebuild = d.shape != shape;
        break;
    case 2:
    case 3: {
        shape = BondShape::GapBars;
        d.outline = mode == 3;
        const bool factorsChanged =
            FactorChanged(d.lengthFactor, lengthFactor) || FactorChanged(d.widthFactor, widthFactor);
        d.lengthFactor = lengthFactor;
        d.widthFactor = widthFactor;
        rebuild = d.shape != shape || factorsChanged;
        break;
    }
    case 4:
        shape = BondShape::CentreLines;
        rebuild = d.shape != shape;
        break;
    default: d.visible = false; return;
    }
    d.visible = true;
    d.shape = shape;
    if (rebuild)
        d.Rebuild();
}

void CGL2DBond::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DBond::GetLineWidth() const { return m_impl->lineWidth; }

void CGL2DBond::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void CGL2DBond::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->colorBar.selectedColor = color;
    m_impl->colorBar.showSelected = show;
}

void CGL2DBond::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->colorBar.selectedColor;
    show = m_impl->colorBar.showSelected;
}

void CGL2DBond::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_impl->colorBar.unselectedColor = color;
    m_impl->colorBar.showUnselected = show;
}

void CGL2DBond::GetUnSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->colorBar.unselectedColor;
    show = m_impl->colorBar.showUnselected;
}

void CGL2DBond::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    m_impl->colorBar.SetColorBarMode(colorMap, valueType, segmentNums, segmentMode);
}

void CGL2DBond::SetColorBarValue(float min, float max) { m_impl->colorBar.SetColorBarValue(min, max); }

float CGL2DBond::GetBarValueMin() const { return m_impl->colorBar.barMin; }

float CGL2DBond::GetBarValueMax() const { return m_impl->colorBar.barMax; }

int CGL2DBond::GetColorType() const { return m_impl->colorBar.programIndex; }

void CGL2DBond::SetBondMode(int, bool) {}

void CGL2DBond::OpenRandomColor(bool) {}

} // namespace VOREX2DView
