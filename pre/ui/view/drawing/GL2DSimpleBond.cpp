// GL2DSimpleBond: geometry built on the CPU once per load or geometry change, drawn with
// the colour-map sets, filled or through the drawing library's thick-line stage.
#include "GL2DSimpleBond.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DSimpleBondGeometry.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleShaderSources.h"

#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

constexpr GLsizei kVertexStride = kSimpleBondVertexFloats * sizeof(float);

void SetVertexAttributes()
{
    for (GLuint attribute = 0; attribute < kSimpleBondVertexFloats; ++attribute)
        GL2DFloatAttribute(attribute, 1, kVertexStride, attribute * sizeof(float));
}

template <typename T> void UploadArray(GLenum target, const GL2DBuffer& buffer, const GL2DBuiltArray<T>& values)
{
    buffer.Bind(target);
    glBufferData(target, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
}

} // namespace

struct GL2DSimpleBond::Impl
{
    GL2DVertexArray quadVertexArray;
    GL2DBuffer quadVertexBuffer;
    GL2DBuffer fillIndexBuffer;
    GL2DBuffer outlineIndexBuffer;
    GL2DVertexArray lineVertexArray;
    GL2DBuffer lineVertexBuffer;
    int bondCount = 0;
    // Bonds in the buffers of the current geometry (0 after a failed rebuild).
    int builtCount = 0;
    GL2DSimpleBondShow show;
    float lineWidth = 1.0f;
    glm::vec2 viewportSize{1.0f, 1.0f};
    GL2DProgramSet fillPrograms;
    GL2DProgramSet linePrograms;
    CGL2DColorBarState colorBar = MakeSimpleColorBarState({1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f});
    glm::vec2 aabbMin{0.0f}, aabbMax{0.0f};
    std::vector<float> data;

    Impl()
    {
        fillPrograms = BuildSimpleColorMapSet(ShaderText::simple_bond_fill_vert, ShaderText::simple_vertcolor_frag,
                                              std::string(), GL2DSimpleValueTable::Bond);
        linePrograms = BuildSimpleColorMapSet(ShaderText::simple_bond_line_vert, ColoredThickLineFragmentText(),
                                              ColoredThickLineGeometryText(), GL2DSimpleValueTable::Bond);
    }

    void Rebuild();
};

void GL2DSimpleBond::Impl::Rebuild()
{
    const size_t count = data.size() / kSimpleBondFloats;
    bondCount = static_cast<int>(count);
    builtCount = 0;
    if (count == 0)
        return;
    GL2DSimpleBondArrays arrays;
    try
    {
        arrays = BuildSimpleBondArrays(data.data(), count, show.geometry, show.lengthScale, show.widthScale);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DSimpleBond: not enough memory for the geometry of " << count << " bonds; they are not drawn"
                  << std::endl;
        return;
    }
    if (show.geometry == GL2DSimpleBondGeometryKind::CentreLines)
    {
        lineVertexArray.Bind();
        UploadArray(GL_ARRAY_BUFFER, lineVertexBuffer, arrays.vertices);
        SetVertexAttributes();
    }
    else
    {
        quadVertexArray.Bind();
        UploadArray(GL_ARRAY_BUFFER, quadVertexBuffer, arrays.vertices);
        SetVertexAttributes();
        glBindVertexArray(0);
        UploadArray(GL_ELEMENT_ARRAY_BUFFER, fillIndexBuffer, arrays.fillIndices);
        UploadArray(GL_ELEMENT_ARRAY_BUFFER, outlineIndexBuffer, arrays.outlineIndices);
    }
    glBindVertexArray(0);
    builtCount = bondCount;
}

GL2DSimpleBond::GL2DSimpleBond() : m_impl(std::make_unique<Impl>()) {}

GL2DSimpleBond::~GL2DSimpleBond() = default;

void GL2DSimpleBond::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kSimpleBondFloats);
    if (count == 0)
    {
        d.bondCount = d.builtCount = 0;
        d.aabbMin = d.aabbMax = glm::vec2(0.0f);
        std::vector<float>().swap(d.data);
        return;
    }
    try
    {
        d.data.assign(data, data + count * kSimpleBondFloats);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DSimpleBond: not enough memory for " << count << " bonds; they are not drawn" << std::endl;
        d.data.clear();
        d.bondCount = d.builtCount = 0;
        return;
    }
    SimpleBondBox(d.data.data(), count, d.aabbMin, d.aabbMax);
    d.Rebuild();
}

void GL2DSimpleBond::RenderBond(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.builtCount == 0 || !d.show.geoShow)
        return;
    const bool lines = d.show.geometry == GL2DSimpleBondGeometryKind::CentreLines;
    const bool thick = lines || d.show.outline;
    CGL2DShaderProgram& program =
        BindSimpleColorMapProgram(thick ? d.linePrograms : d.fillPrograms, d.colorBar, projection, model);
    if (thick)
    {
        program.SetUniformValue("u_viewportSize", d.viewportSize);
        program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    }
    if (lines)
    {
        d.lineVertexArray.Bind();
        glDrawArrays(GL_LINES, 0, 2 * d.builtCount);
    }
    else
    {
        d.quadVertexArray.Bind();
        const GL2DBuffer& indices = d.show.outline ? d.outlineIndexBuffer : d.fillIndexBuffer;
        indices.Bind(GL_ELEMENT_ARRAY_BUFFER);
        glDrawElements(d.show.outline ? GL_LINES : GL_TRIANGLES, (d.show.outline ? 8 : 6) * d.builtCount,
                       GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    program.UnBind();
}

void GL2DSimpleBond::SetShowBond(int mode, float lengthScale, float widthScale)
{
    if (m_impl->show.SetShowBond(mode, lengthScale, widthScale))
        m_impl->Rebuild();
}

void GL2DSimpleBond::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    SetSimpleColorBarMode(m_impl->colorBar, colorMap, valueType, segmentNums, segmentMode);
}

void GL2DSimpleBond::SetColorBarValue(float min, float max) { m_impl->colorBar.SetColorBarValue(min, max); }

void GL2DSimpleBond::SetSelectedColor(const glm::vec3& color) { m_impl->colorBar.selectedColor = color; }

void GL2DSimpleBond::SetUnSelectedColor(const glm::vec3& color) { m_impl->colorBar.unselectedColor = color; }

void GL2DSimpleBond::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

void GL2DSimpleBond::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void GL2DSimpleBond::SetGeoShow(bool show) { m_impl->show.geoShow = show; }

bool GL2DSimpleBond::GetGeoShow() const { return m_impl->show.geoShow; }

int GL2DSimpleBond::GetColorType() const { return m_impl->colorBar.programIndex; }

bool GL2DSimpleBond::HasData() const { return m_impl->bondCount != 0; }

void GL2DSimpleBond::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->aabbMin;
    max = m_impl->aabbMax;
}

void GL2DSimpleBond::OpenRandomColor(bool) {}

void GL2DSimpleBond::LoadTestData()
{
    std::vector<float> data;
    for (int i = 0; i < 2; ++i)
    {
        const float f = static_cast<float>(i);
        data.insert(data.end(), {f, 0.0f, 0.5f, f + 1.0f, 0.0f, 0.5f, f, f, f, f, 1.0f});
    }
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
