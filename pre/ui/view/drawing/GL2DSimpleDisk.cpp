// GL2DSimpleDisk: one instanced draw of the unit square, cut to a circle per fragment.
#include "GL2DSimpleDisk.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DPixelSize.h"
#include "GL2DSimpleColorMap.h"
#include "GL2DSimpleDiskData.h"
#include "GL2DSimpleShaderSources.h"

namespace VOREX2DView
{

namespace
{

constexpr float kSquareCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
constexpr GLsizei kDiskStride = kSimpleDiskFloats * sizeof(float);

} // namespace

struct GL2DSimpleDisk::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer cornerBuffer;
    GL2DBuffer instanceBuffer;
    GL2DProgramSet programs;
    CGL2DColorBarState colorBar = MakeSimpleColorBarState({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    int diskCount = 0;
    bool geoShow = true;
    GL2DSimpleDiskSummary summary;

    Impl()
    {
        programs = BuildSimpleColorMapSet(ShaderText::simple_disk_vert, ShaderText::simple_disk_frag, std::string(),
                                          GL2DSimpleValueTable::Disk);
        summary.valueRange.fill(0.0f);
    }
};

GL2DSimpleDisk::GL2DSimpleDisk() : m_impl(std::make_unique<Impl>()) {}

GL2DSimpleDisk::~GL2DSimpleDisk() = default;

void GL2DSimpleDisk::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kSimpleDiskFloats);
    d.diskCount = static_cast<int>(count);
    if (count == 0)
    {
        d.summary.aabbMin = d.summary.aabbMax = glm::vec2(0.0f);
        return;
    }
    d.summary = SummarizeSimpleDisks(data, count);

    d.vertexArray.Bind();
    d.cornerBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kSquareCorners), kSquareCorners, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    // Whole records only: a trailing partial disk is never read by the GPU.
    d.instanceBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * kDiskStride, data, GL_STATIC_DRAW);
    GL2DFloatAttribute(1, 2, kDiskStride, 0);               // Center
    for (GLuint attribute = 2; attribute <= 7; ++attribute) // R, Vx, Vy, Dx, Dy, Select
        GL2DFloatAttribute(attribute, 1, kDiskStride, (attribute) * sizeof(float));
    for (GLuint attribute = 1; attribute <= 7; ++attribute)
        glVertexAttribDivisor(attribute, 1);
    glBindVertexArray(0);
}

void GL2DSimpleDisk::RenderDisk(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.diskCount == 0 || !d.geoShow)
        return;
    CGL2DShaderProgram& program = BindSimpleColorMapProgram(d.programs, d.colorBar, projection, model);
    // Disks narrower than a pixel are drawn one pixel wide (see simple_disk.vert).
    program.SetUniformValue("PixelHalfWidth", GL2DHalfPixelInModelUnits(projection, model));
    d.vertexArray.Bind();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, d.diskCount);
    glBindVertexArray(0);
    program.UnBind();
}

void GL2DSimpleDisk::SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode)
{
    SetSimpleColorBarMode(m_impl->colorBar, colorMap, valueType, segmentNums, segmentMode);
}

void GL2DSimpleDisk::SetColorBarValue(float min, float max) { m_impl->colorBar.SetColorBarValue(min, max); }

void GL2DSimpleDisk::SetColor(const glm::vec3& color) { m_impl->colorBar.unselectedColor = color; }

void GL2DSimpleDisk::SetSelectedColor(const glm::vec3& color) { m_impl->colorBar.selectedColor = color; }

void GL2DSimpleDisk::SetGeoShow(bool show) { m_impl->geoShow = show; }

bool GL2DSimpleDisk::GetGeoShow() const { return m_impl->geoShow; }

int GL2DSimpleDisk::GetColorType() const { return m_impl->colorBar.programIndex; }

float GL2DSimpleDisk::GetBarValueMin() const { return m_impl->colorBar.barMin; }

float GL2DSimpleDisk::GetBarValueMax() const { return m_impl->colorBar.barMax; }

bool GL2DSimpleDisk::HasData() const { return m_impl->diskCount != 0; }

void GL2DSimpleDisk::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->summary.aabbMin;
    max = m_impl->summary.aabbMax;
}

void GL2DSimpleDisk::GetValueRange(std::vector<float>& range) const
{
    MergeSimpleValueRange(m_impl->summary.valueRange, range);
}

void GL2DSimpleDisk::LoadTestData()
{
    std::vector<float> data;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            data.insert(data.end(), {10.0f * i, 10.0f * j, 3.0f, float(i), float(j), 0.0f, 0.0f, 0.0f});
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView
