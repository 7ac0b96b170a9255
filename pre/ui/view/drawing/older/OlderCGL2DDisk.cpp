// Older disk drawing: one point sprite per disk, cut to its circle per fragment.
#include "older/OlderCGL2DDisk.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "OlderShaderSources.h"

#include <vector>

namespace VOREX2DView::Older
{

namespace
{

// Draws each disk as a single GL point whose nine record floats go to the shaders as they are.
// LoadViewData uploads the caller's records without keeping a CPU copy, and the setters just store
// state. RenderDisk then sends that state as uniforms, including the value type, so the value to
// colour by is picked on the GPU and a new choice needs no upload.
constexpr int kOlderDiskFloats = 9;
constexpr GLsizei kDiskStride = kOlderDiskFloats * sizeof(float);

} // namespace

// GL objects and draw state behind the class. The defaults show both selected disks, in red, and
// unselected ones, in blue.
struct CGL2DDisk::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer vertexBuffer;
    int diskCount = 0;
    CGL2DShaderProgram program;
    bool selectedShow = true;
    bool unselectedShow = true;
    int colorType = 0;
    int valueType = 0;
    float barValueMin = 0.0f;
    float barValueMax = 0.0f;
    glm::vec2 screenSize{800.0f, 600.0f};
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    bool openRandom = false;

    // Builds the program from the disk vertex text joined with the ramp text, plus the fragment
    // text. There is no geometry stage, as a point already covers a square. A failed link prints
    // the log and construction carries on.
    Impl()
    {
        program.AddShaderFromSourceCode(CGL2DShaderType::Vertex,
                                        std::string(ShaderText::older_disk_vert) + ShaderText::older_ramp_glsl);
        program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ShaderText::older_disk_frag);
        if (!program.Link())
            program.PrintLog();
    }
};

CGL2DDisk::CGL2DDisk() : m_impl(std::make_unique<Impl>()) {}

CGL2DDisk::~CGL2DDisk() = default;

void CGL2DDisk::LoadViewData(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    const size_t count = LayerRecordCount(floatCount, data, kOlderDiskFloats);
    // Stored before the early return, so an empty load makes RenderDisk draw nothing although the
    // buffer keeps its earlier content.
    d.diskCount = static_cast<int>(count);
    if (count == 0)
        return;
    d.vertexArray.Bind();
    d.vertexBuffer.Bind(GL_ARRAY_BUFFER);
    // Sized by whole disks at 36 bytes each, so trailing floats are not read: 20 floats upload 2
    // disks, 72 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * kDiskStride, data, GL_STATIC_DRAW);
    // One float attribute per record field, in record order; Group, for example, is attribute 7 at
    // byte 28. The vertex shader's locations have to match this order.
    for (GLuint attribute = 0; attribute < kOlderDiskFloats; ++attribute)
        GL2DFloatAttribute(attribute, 1, kDiskStride, attribute * sizeof(float));
    glBindVertexArray(0);
}

void CGL2DDisk::RenderDisk(glm::mat4& projection, glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.diskCount == 0)
        return;
    // Lets the vertex shader set each point's size through gl_PointSize; without it all points
    // would take the fixed glPointSize.
    glEnable(GL_PROGRAM_POINT_SIZE);
    CGL2DShaderProgram& p = d.program;
    p.Bind();
    p.SetUniformValue("Projection", projection);
    p.SetUniformValue("Model", model);
    p.SetUniformValue("ScreenSize", d.screenSize);
    p.SetUniformValue("OpenRandomColor", d.openRandom);
    p.SetUniformValue("ShowSelected", d.selectedShow);
    p.SetUniformValue("ShowUnselected", d.unselectedShow);
    p.SetUniformValue("SelectedColor", d.selectedColor);
    p.SetUniformValue("UnselectedColor", d.unselectedColor);
    p.SetUniformValue("ColorType", d.colorType);
    p.SetUniformValue("BarValueMin", static_cast<double>(d.barValueMin));
    p.SetUniformValue("BarValueMax", static_cast<double>(d.barValueMax));
    // Selects the record field or magnitude to colour by. The bond class bakes this into its
    // vertices instead.
    p.SetUniformValue("ValueType", d.valueType);
    d.vertexArray.Bind();
    // One vertex per disk, hence no index buffer.
    glDrawArrays(GL_POINTS, 0, d.diskCount);
    glBindVertexArray(0);
    p.UnBind();
}

// Stores the choice without touching the buffer, so it may be called before or after a load.
void CGL2DDisk::SetColorBarMode(unsigned short colorType, unsigned short valueType, int)
{
    m_impl->colorType = colorType;
    m_impl->valueType = valueType;
}

void CGL2DDisk::SetColorBarValue(float min, float max)
{
    m_impl->barValueMin = min;
    m_impl->barValueMax = max;
}

void CGL2DDisk::SetSelectedShow(const glm::vec3& color, bool show)
{
    m_impl->selectedColor = color;
    m_impl->selectedShow = show;
}

void CGL2DDisk::GetSelectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->selectedColor;
    show = m_impl->selectedShow;
}

void CGL2DDisk::SetUnselectedShow(const glm::vec3& color, bool show)
{
    m_impl->unselectedColor = color;
    m_impl->unselectedShow = show;
}

void CGL2DDisk::GetUnselectedShow(glm::vec3& color, bool& show) const
{
    color = m_impl->unselectedColor;
    show = m_impl->unselectedShow;
}

// Sent as ScreenSize. Point sizes are in pixels, so keep this in step with the real viewport when
// it changes.
void CGL2DDisk::SetViewPortSize(const glm::vec2& size) { m_impl->screenSize = size; }

void CGL2DDisk::OpenRandomColor(bool open) { m_impl->openRandom = open; }

bool CGL2DDisk::GetOpenRandom() const { return m_impl->openRandom; }

int CGL2DDisk::GetColorType() const { return m_impl->colorType; }

float CGL2DDisk::GetBarValueMin() const { return m_impl->barValueMin; }

float CGL2DDisk::GetBarValueMax() const { return m_impl->barValueMax; }

void CGL2DDisk::LoadTestData()
{
    std::vector<float> data;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            data.insert(data.end(), {10.0f * i, 10.0f * j, 3.0f, float(i), float(j), 0, 0, float(i), 0});
    // 100 disks of 9 floats make 900 floats. The local vector may go afterwards, as glBufferData
    // copies it.
    LoadViewData(static_cast<int>(data.size()), data.data());
}

} // namespace VOREX2DView::Older
