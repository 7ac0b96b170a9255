// CGL2DDisk: one instanced draw of the shared unit square, cut to a circle per fragment.
#include "CGL2DDisk.h"

#include "CGL2DShaderProgram.h"
#include "GL2DColorMap.h"
#include "GL2DObjects.h"
#include "GL2DPixelSize.h"
#include "GL2DShaderSources.h"

#include <iostream>
#include <new>
#include <vector>

namespace VOREX2DView
{

namespace
{

constexpr float kSquareCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
constexpr GLsizei kDiskStride = kDiskFloats * sizeof(float);

} // namespace

struct CGL2DDisk::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer squareBuffer;
    GL2DBuffer instanceBuffer;
    int diskCount = 0;
    std::vector<std::unique_ptr<CGL2DShaderProgram>> programs;
    CGL2DColorBarState colorBar;
    glm::vec2 viewportSize{800.0f, 600.0f};
    bool randomColor = false;
    bool hollow = false;

    Impl()
    {
        colorBar.invert = true;
        for (CGL2DShaderProgram* program :
             BuildColorMapPrograms(ShaderText::disk_vert, ShaderText::disk_frag, std::string()))
            programs.emplace_back(program);
    }
};

CGL2DDisk::CGL2DDisk() : m_impl(std::make_unique<Impl>()) {}

CGL2DDisk::~CGL2DDisk() = default;

void CGL2DDisk::LoadViewData(int floatCount, const float* data)
{
    const int count = (data != nullptr && floatCount > 0) ? floatCount / kDiskFloats : 0;
    m_impl->diskCount = count;
    if (count == 0)
        return;

    m_impl->vertexArray.Bind();
    m_impl->squareBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kSquareCorners), kSquareCorners, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);

    // Only complete records are uploaded; a trailing partial record is never drawn.
    m_impl->instanceBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * kDiskStride, data, GL_STATIC_DRAW);
    GL2DFloatAttribute(1, 2, kDiskStride, 0);               // Center
    for (GLuint attribute = 2; attribute <= 8; ++attribute) // R, Vx, Vy, Dx, Dy, Group, Select
        GL2DFloatAttribute(attribute, 1, kDiskStride, (attribute) * sizeof(float));
    for (GLuint attribute = 1; attribute <= 8; ++attribute)
        glVertexAttribDivisor(attribute, 1);
}

void CGL2DDisk::RenderDisk(glm::mat4& projection, glm::mat4& model)
{
    if (m_impl->diskCount == 0)
        return;
    CGL2DShaderProgram& program = *m_impl->programs[m_impl->colorBar.programIndex];
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    program.SetUniformValue("EnableDiskHollow", m_impl->hollow);
    // Disks narrower than a pixel are drawn one pixel wide (see disk.vert).
    program.SetUniformValue("PixelHalfWidth", GL2DHalfPixelInModelUnits(projection, model));
    m_impl->colorBar.SendUniforms(program);
    m_impl->vertexArray.Bind();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, m_impl->diskCount);
    program.UnBind();
}

void CGL2DDisk::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    m_impl->colorBar.SetColorBarMode(colorMap, valueType, segmentNums, segmentMode);
}

void CGL2DDisk::SetColorBarValue(float min, float max) { m_impl->colorBar.SetColorBarValue(min, max); }

int CGL2DDisk::GetColorType() const { return m_impl->colorBar.programIndex; }

float CGL2DDisk::GetBarValueMin() const { return m_impl->colorBar.barMin; }

float CGL2DDisk::GetBarValueMax() const { return m_impl->colorBar.barMax; }

void CGL2DDisk::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->colorBar.selectedColor = color;
    m_impl->colorBar.showSelected = show;
}

void CGL2DDisk::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_impl->colorBar.unselectedColor = color;
    m_impl->colorBar.showUnselected = show;
}

void CGL2DDisk::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->colorBar.selectedColor;
    show = m_impl->colorBar.showSelected;
}

void CGL2DDisk::GetUnselectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->colorBar.unselectedColor;
    show = m_impl->colorBar.showUnselected;
}

void CGL2DDisk::SetDiskHollow(bool hollow) { m_impl->hollow = hollow; }

void CGL2DDisk::OpenRandomColor(bool open) { m_impl->randomColor = open; }

bool CGL2DDisk::GetOpenRandom() const { return m_impl->randomColor; }

void CGL2DDisk::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void CGL2DDisk::LoadTestData()
{
    constexpr int kSide = 1000;
    std::vector<float> data;
    try
    {
        data.reserve(static_cast<size_t>(kSide) * kSide * kDiskFloats);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DDisk: not enough memory for the test disks" << std::endl;
        return;
    }
    for (int i = 0; i < kSide; ++i)
    {
        for (int j = 0; j < kSide; ++j)
        {
            const float x = static_cast<float>(i);
            const float y = static_cast<float>(j);
            data.insert(data.end(), {x, y, 0.5f, x, y, -x, -y, y, static_cast<float>(i % 2)});
        }
    }
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
