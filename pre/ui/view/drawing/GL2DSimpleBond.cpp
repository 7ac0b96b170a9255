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

#include <algorithm>
#include <cstdint>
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

// Geometry of the same kind and scales: arrays built for one serve the other.
bool SameGeometry(const GL2DSimpleBondShow& a, const GL2DSimpleBondShow& b)
{
    if (a.geometry != b.geometry)
        return false;
    return a.geometry != GL2DSimpleBondGeometryKind::ScaledRectangles ||
           (a.lengthScale == b.lengthScale && a.widthScale == b.widthScale);
}

// One buffer's bytes still to send.
struct PendingBuffer
{
    GLenum target;
    const GL2DBuffer* buffer;
    const char* bytes;
    size_t size;
    size_t sent;
    bool sized;
};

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
    // The geometry being sent, and what of it is still to send.
    GL2DSimpleBondArrays sending;
    std::vector<PendingBuffer> pending;

    Impl()
    {
        fillPrograms = BuildSimpleColorMapSet(ShaderText::simple_bond_fill_vert, ShaderText::simple_vertcolor_frag,
                                              std::string(), GL2DSimpleValueTable::Bond);
        linePrograms = BuildSimpleColorMapSet(ShaderText::simple_bond_line_vert, ColoredThickLineFragmentText(),
                                              ColoredThickLineGeometryText(), GL2DSimpleValueTable::Bond);
    }

    // Builds the geometry for `show` from `data` and sends it whole.
    void Rebuild();
    void ReportNoGeometry(size_t count);
    void DropPending();
    void BeginUpload(size_t count, GL2DSimpleBondArrays&& arrays);
    bool SendPiece(size_t maxBytes);
};

void GL2DSimpleBond::Impl::Rebuild()
{
    const size_t count = data.size() / kSimpleBondFloats;
    GL2DSimpleBondArrays arrays;
    try
    {
        if (count != 0)
            arrays = BuildSimpleBondArrays(data.data(), count, show.geometry, show.lengthScale, show.widthScale);
    }
    catch (const std::bad_alloc&)
    {
        ReportNoGeometry(count);
        return;
    }
    BeginUpload(count, std::move(arrays));
    SendPiece(SIZE_MAX);
}

void GL2DSimpleBond::Impl::ReportNoGeometry(size_t count)
{
    std::cout << "GL2DSimpleBond: not enough memory for the geometry of " << count << " bonds; they are not drawn"
              << std::endl;
    DropPending();
    bondCount = static_cast<int>(count);
    builtCount = 0;
}

void GL2DSimpleBond::Impl::DropPending()
{
    pending.clear();
    sending = GL2DSimpleBondArrays{};
}

// Lists the buffers of the geometry and links the vertex attributes; SendPiece sizes and fills them.
void GL2DSimpleBond::Impl::BeginUpload(size_t count, GL2DSimpleBondArrays&& arrays)
{
    DropPending();
    bondCount = static_cast<int>(count);
    builtCount = 0;
    if (count == 0)
        return;
    sending = std::move(arrays);
    const auto add = [this](GLenum target, const GL2DBuffer& buffer, const auto& values) {
        buffer.Bind(target);
        pending.push_back({target, &buffer, reinterpret_cast<const char*>(values.data()),
                           values.size() * sizeof(values[0]), 0, false});
    };
    if (show.geometry == GL2DSimpleBondGeometryKind::CentreLines)
    {
        lineVertexArray.Bind();
        add(GL_ARRAY_BUFFER, lineVertexBuffer, sending.vertices);
        SetVertexAttributes();
    }
    else
    {
        quadVertexArray.Bind();
        add(GL_ARRAY_BUFFER, quadVertexBuffer, sending.vertices);
        SetVertexAttributes();
        glBindVertexArray(0);
        add(GL_ELEMENT_ARRAY_BUFFER, fillIndexBuffer, sending.fillIndices);
        add(GL_ELEMENT_ARRAY_BUFFER, outlineIndexBuffer, sending.outlineIndices);
    }
    glBindVertexArray(0);
}

bool GL2DSimpleBond::Impl::SendPiece(size_t maxBytes)
{
    // No vertex array is bound: the index buffers' binding must not change one.
    glBindVertexArray(0);
    while (!pending.empty() && maxBytes > 0)
    {
        PendingBuffer& p = pending.front();
        p.buffer->Bind(p.target);
        if (!p.sized)
        {
            // Sizing a buffer costs about as much as filling it (the driver may clear it).
            glBufferData(p.target, static_cast<GLsizeiptr>(p.size), nullptr, GL_STATIC_DRAW);
            p.sized = true;
            maxBytes -= std::min(maxBytes, p.size);
            continue;
        }
        const size_t n = std::min(maxBytes, p.size - p.sent);
        glBufferSubData(p.target, static_cast<GLintptr>(p.sent), static_cast<GLsizeiptr>(n), p.bytes + p.sent);
        p.sent += n;
        maxBytes -= n;
        if (p.sent == p.size)
            pending.erase(pending.begin());
    }
    if (!pending.empty())
        return false;
    if (sending.bondCount != 0)
    {
        sending = GL2DSimpleBondArrays{};
        builtCount = bondCount;
    }
    return true;
}

GL2DSimpleBond::GL2DSimpleBond() : m_impl(std::make_unique<Impl>()) {}

GL2DSimpleBond::~GL2DSimpleBond() = default;

void GL2DSimpleBond::LoadViewData(int floatCount, const float* data)
{
    LoadPreparedData(PrepareViewData(floatCount, data, m_impl->show));
    UploadPiece(SIZE_MAX);
}

GL2DSimpleBondPrepared GL2DSimpleBond::PrepareViewData(int floatCount, const float* data,
                                                       const GL2DSimpleBondShow& show)
{
    GL2DSimpleBondPrepared prepared;
    prepared.show = show;
    prepared.bondCount = LayerRecordCount(floatCount, data, kSimpleBondFloats);
    if (prepared.bondCount == 0)
        return prepared;
    try
    {
        prepared.data.assign(data, data + prepared.bondCount * kSimpleBondFloats);
    }
    catch (const std::bad_alloc&)
    {
        return prepared;
    }
    SimpleBondBox(prepared.data.data(), prepared.bondCount, prepared.aabbMin, prepared.aabbMax);
    try
    {
        prepared.arrays = BuildSimpleBondArrays(prepared.data.data(), prepared.bondCount, show.geometry,
                                                show.lengthScale, show.widthScale);
        prepared.built = true;
    }
    catch (const std::bad_alloc&)
    {
        prepared.arrays = GL2DSimpleBondArrays{};
    }
    return prepared;
}

void GL2DSimpleBond::LoadPreparedData(GL2DSimpleBondPrepared&& prepared)
{
    Impl& d = *m_impl;
    d.DropPending();
    const size_t count = prepared.bondCount;
    if (count == 0 || prepared.data.empty())
    {
        if (count != 0)
            std::cout << "GL2DSimpleBond: not enough memory for " << count << " bonds; they are not drawn" << std::endl;
        d.bondCount = d.builtCount = 0;
        d.aabbMin = d.aabbMax = glm::vec2(0.0f);
        std::vector<float>().swap(d.data);
        return;
    }
    d.data.swap(prepared.data);
    d.aabbMin = prepared.aabbMin;
    d.aabbMax = prepared.aabbMax;
    if (!SameGeometry(prepared.show, d.show))
        return d.Rebuild();
    if (!prepared.built)
        return d.ReportNoGeometry(count);
    d.BeginUpload(count, std::move(prepared.arrays));
}

bool GL2DSimpleBond::UploadPiece(size_t maxBytes) { return m_impl->SendPiece(maxBytes); }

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
