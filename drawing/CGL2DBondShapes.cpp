// CGL2DBondShapes: a vertex array for the quads (with a fill and an outline index buffer) and
// one for the centre lines, drawn with the fill programs or through the thick-line stage.
#include "CGL2DBondShapes.h"

#include "CGL2DSegmentLayout.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace VOREX2DView
{

namespace
{

// Written as a negated "less than" so that a NaN, for which the comparison is false, counts as a
// change.
bool FactorChanged(float stored, float wanted)
{
    return !(std::fabs(static_cast<double>(stored) - static_cast<double>(wanted)) < 1e-6);
}

// One buffer's bytes still to send.
struct PendingBuffer
{
    GLenum target;
    // Points at a buffer object inside Impl, while `bytes` borrows the caller's arrays; neither is
    // owned here, so the arrays must outlive the entry.
    const GL2DBuffer* buffer;
    const char* bytes;
    size_t size;
    size_t sent;
    // Whether the GPU storage has been allocated at full size, which must come before any partial
    // write.
    bool sized;
};

} // namespace

bool CGL2DBondShow::SetShowBond(int mode, float length, float width)
{
    using Kind = CGL2DBondShapeKind;
    if (mode < 0 || mode > 4)
    {
        // Geometry, outline and scales are left alone, so returning to the same mode shows the
        // bonds again without a rebuild.
        geoShow = false;
        return false;
    }
    geoShow = true;
    const Kind before = geometry;
    bool rebuild = false;
    switch (mode)
    {
    case 0:
    case 1:
        geometry = Kind::ContactQuads;
        // The outline flag only selects an index buffer and a program set at draw time, so it
        // never asks for a rebuild by itself.
        outline = mode == 1;
        rebuild = before != geometry;
        break;
    case 2:
    case 3:
        geometry = Kind::ScaledRectangles;
        outline = mode == 3;
        // The comparison must come before the new factors are stored, or no change would be seen.
        // From stored factors of 1 and 1, a length of 1.5 asks for a rebuild.
        rebuild = before != geometry || FactorChanged(lengthScale, length) || FactorChanged(widthScale, width);
        lengthScale = length;
        widthScale = width;
        break;
    default:
        // The outline flag keeps its old value, because Render sends lines through the thick-line
        // programs whatever it says.
        geometry = Kind::CentreLines;
        rebuild = before != geometry;
        break;
    }
    return rebuild;
}

struct CGL2DBondShapes::Impl
{
    // Quads and lines have their own vertex arrays, so each keeps its attribute bindings when the
    // shape changes.
    GL2DVertexArray quadVertexArray;
    GL2DBuffer quadVertexBuffer;
    GL2DBuffer fillIndexBuffer;
    GL2DBuffer outlineIndexBuffer;
    GL2DVertexArray lineVertexArray;
    GL2DBuffer lineVertexBuffer;
    // Only the pointer is kept, so the text must outlive this object, as a string literal does.
    const char* name;
    int recordFloats;
    int vertexFloats;
    Programs fillPrograms;
    Programs linePrograms;
    CGL2DColorBarState colorBar;
    CGL2DBondShow show;
    float lineWidth = 1.0f;
    glm::vec2 viewportSize{1.0f, 1.0f};
    std::vector<float> records;
    // Bonds in the buffers of the current shape (0 after a failed rebuild).
    int builtCount = 0;
    // Index counts, not bond counts. BeginUpload sets them before the data has been sent, and
    // builtCount keeps Render from using them too early.
    size_t fillIndexCount = 0;
    size_t outlineIndexCount = 0;
    // The shape being sent: the bonds it draws once sent, the arrays' holder and what is still to send.
    int sendingCount = 0;
    // Null when the arrays belong to a caller that sends everything before they go away, as
    // Rebuild does.
    std::shared_ptr<const void> sending;
    std::vector<PendingBuffer> pending;

    Impl(const char* name_, int recordFloats_, int vertexFloats_, Programs fill, Programs line,
         const CGL2DColorBarState& colorBar_)
        : name(name_), recordFloats(recordFloats_), vertexFloats(vertexFloats_), fillPrograms(std::move(fill)),
          linePrograms(std::move(line)), colorBar(colorBar_)
    {
    }

    // The entries go first because they point into the arrays that `sending` may release.
    // builtCount is untouched, so a shape already sent can still be drawn.
    void DropPending()
    {
        pending.clear();
        sending.reset();
        sendingCount = 0;
    }

    void SetVertexAttributes() const
    {
        const GLsizei stride = vertexFloats * static_cast<GLsizei>(sizeof(float));
        // Each float is an attribute of its own. With 8 floats the stride is 32 bytes, and
        // location 6 reads at byte 24. The vertex array and its vertex buffer must be bound
        // already.
        for (GLuint location = 0; location < static_cast<GLuint>(vertexFloats); ++location)
            GL2DFloatAttribute(location, 1, stride, location * sizeof(float));
    }
};

CGL2DBondShapes::CGL2DBondShapes(const char* name, int recordFloats, int vertexFloats, Programs fillPrograms,
                                 Programs linePrograms, const CGL2DColorBarState& colorBar)
    : m_impl(std::make_unique<Impl>(name, recordFloats, vertexFloats, std::move(fillPrograms), std::move(linePrograms),
                                    colorBar))
{
}

CGL2DBondShapes::~CGL2DBondShapes() = default;

bool CGL2DBondShapes::KeepRecords(int floatCount, const float* data)
{
    Impl& d = *m_impl;
    // Anything still waiting belongs to the previous records and must not become the drawn shape
    // later.
    d.DropPending();
    const size_t count = LayerRecordCount(floatCount, data, d.recordFloats);
    try
    {
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        if (count == 0)
            std::vector<float>().swap(d.records);
        else
            d.records.assign(data, data + count * static_cast<size_t>(d.recordFloats));
    }
    catch (const std::bad_alloc&)
    {
        // A failed assign may leave old contents behind; emptying them makes RecordCount zero, so
        // a following Rebuild draws nothing.
        std::vector<float>().swap(d.records);
        ReportNoMemory(count);
        return false;
    }
    return true;
}

const float* CGL2DBondShapes::Records() const { return m_impl->records.data(); }

// The division is exact, as both ways of storing records keep only whole ones.
size_t CGL2DBondShapes::RecordCount() const { return m_impl->records.size() / static_cast<size_t>(m_impl->recordFloats); }

void CGL2DBondShapes::TakeRecords(std::vector<float>&& records)
{
    Impl& d = *m_impl;
    d.DropPending();
    d.records.swap(records);
    // Drops a partial record at the end: with 12 floats a record, 30 floats become 24. Shrinking
    // allocates nothing.
    d.records.resize(d.records.size() / static_cast<size_t>(d.recordFloats) * static_cast<size_t>(d.recordFloats));
}

void CGL2DBondShapes::ClearBuilt()
{
    m_impl->DropPending();
    // The GPU buffers keep their old contents; a count of zero is enough to make Render skip them.
    m_impl->builtCount = 0;
}

void CGL2DBondShapes::BeginUpload(size_t bondCount, std::shared_ptr<const void> keep, const float* vertices,
                                  size_t vertexFloatCount, const uint32_t* fillIndices, size_t fillCount,
                                  const uint32_t* outlineIndices, size_t outlineCount)
{
    Impl& d = *m_impl;
    // The target buffers follow the shape current now, so the arrays must have been built for that
    // same shape.
    const bool lines = d.show.geometry == CGL2DBondShapeKind::CentreLines;
    d.pending.reserve(3); // may throw before anything changed
    const auto add = [&d](GLenum target, const GL2DBuffer& buffer, const void* bytes, size_t size) {
        // At most three entries are added to a list its callers have emptied, so after the reserve
        // above no push_back allocates.
        d.pending.push_back({target, &buffer, static_cast<const char*>(bytes), size, 0, false});
    };
    const GL2DBuffer& vertexBuffer = lines ? d.lineVertexBuffer : d.quadVertexBuffer;
    (lines ? d.lineVertexArray : d.quadVertexArray).Bind();
    // Each attribute records the buffer bound at this moment, so the binding must come before the
    // attributes. The buffer needs no storage yet.
    vertexBuffer.Bind(GL_ARRAY_BUFFER);
    d.SetVertexAttributes();
    glBindVertexArray(0);
    add(GL_ARRAY_BUFFER, vertexBuffer, vertices, vertexFloatCount * sizeof(float));
    if (!lines)
    {
        add(GL_ELEMENT_ARRAY_BUFFER, d.fillIndexBuffer, fillIndices, fillCount * sizeof(uint32_t));
        add(GL_ELEMENT_ARRAY_BUFFER, d.outlineIndexBuffer, outlineIndices, outlineCount * sizeof(uint32_t));
        d.fillIndexCount = fillCount;
        d.outlineIndexCount = outlineCount;
    }
    // When `keep` is set it owns the arrays behind the pointers just listed, so they stay valid
    // between calls of UploadPiece.
    d.sending = std::move(keep);
    d.sendingCount = static_cast<int>(bondCount);
}

// Sends the waiting buffers in order within the byte budget. For a first buffer of 1000 bytes and
// a budget of 400, the first call only sizes it, the next two send 400 bytes each, and the fourth
// sends 200 and spends the other 200 on the next buffer. A budget of SIZE_MAX sends everything in
// one call.
bool CGL2DBondShapes::UploadPiece(size_t maxBytes)
{
    Impl& d = *m_impl;
    // No vertex array is bound: the index buffers' binding must not change one.
    glBindVertexArray(0);
    while (!d.pending.empty() && maxBytes > 0)
    {
        PendingBuffer& p = d.pending.front();
        p.buffer->Bind(p.target);
        if (!p.sized && p.size <= maxBytes)
        {
            // Fits whole: sized and filled in one call.
            glBufferData(p.target, static_cast<GLsizeiptr>(p.size), p.bytes, GL_STATIC_DRAW);
            // The size is read before the erase, which ends the life of the entry `p` refers to.
            maxBytes -= p.size;
            d.pending.erase(d.pending.begin());
            continue;
        }
        if (!p.sized)
        {
            // Sizing a buffer costs about as much as filling it (the driver may clear it).
            glBufferData(p.target, static_cast<GLsizeiptr>(p.size), nullptr, GL_STATIC_DRAW);
            p.sized = true;
            // Sizing may cost more than the budget left; the minimum stops the unsigned value from
            // wrapping round.
            maxBytes -= std::min(maxBytes, p.size);
            continue;
        }
        const size_t n = std::min(maxBytes, p.size - p.sent);
        if (n != 0)
            glBufferSubData(p.target, static_cast<GLintptr>(p.sent), static_cast<GLsizeiptr>(n), p.bytes + p.sent);
        p.sent += n;
        maxBytes -= n;
        if (p.sent == p.size)
            d.pending.erase(d.pending.begin());
    }
    if (!d.pending.empty())
        return false;
    // Only here does a new shape become drawable, so Render never sees half-filled buffers. The
    // count is copied before DropPending resets it and releases the arrays. With no upload under
    // way, builtCount stays as it was.
    if (d.sendingCount != 0)
    {
        d.builtCount = d.sendingCount;
        d.DropPending();
    }
    return true;
}

void CGL2DBondShapes::ReportNoMemory(size_t bondCount)
{
    std::cout << m_impl->name << ": not enough memory for " << bondCount << " bonds; they are not drawn" << std::endl;
    // Also removes a shape drawn so far, so that no bonds of an earlier load stay on screen.
    ClearBuilt();
}

void CGL2DBondShapes::Render(const glm::mat4& projection, const glm::mat4& model)
{
    Impl& d = *m_impl;
    if (d.builtCount == 0 || !d.show.geoShow)
        return;
    const bool lines = d.show.geometry == CGL2DBondShapeKind::CentreLines;
    // Lines and outlines are both GL_LINES primitives, which the line programs widen to bands.
    const bool thick = lines || d.show.outline;
    const Programs& set = thick ? d.linePrograms : d.fillPrograms;
    if (set.empty())
        return;
    const int last = static_cast<int>(set.size()) - 1;
    // The clamp keeps an index outside the set from reading past its end; it falls back to the
    // nearest program.
    CGL2DShaderProgram& program = *set[static_cast<size_t>(std::clamp(d.colorBar.programIndex, 0, last))];
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    d.colorBar.SendUniforms(program);
    if (thick)
    {
        program.SetUniformValue("u_viewportSize", d.viewportSize);
        program.SetUniformValue("u_thickness", static_cast<double>(d.lineWidth));
    }
    if (lines)
    {
        d.lineVertexArray.Bind();
        // Two vertices for each bond, in the order BuildBondLines writes them.
        glDrawArrays(GL_LINES, 0, 2 * d.builtCount);
    }
    else
    {
        // A vertex array holds one index buffer at a time, so the wanted one is bound after it on
        // each draw. Three bonds give 24 outline indices or 18 fill indices.
        d.quadVertexArray.Bind();
        (d.show.outline ? d.outlineIndexBuffer : d.fillIndexBuffer).Bind(GL_ELEMENT_ARRAY_BUFFER);
        glDrawElements(d.show.outline ? GL_LINES : GL_TRIANGLES,
                       static_cast<GLsizei>(d.show.outline ? d.outlineIndexCount : d.fillIndexCount), GL_UNSIGNED_INT,
                       nullptr);
    }
    // Otherwise a later index buffer binding would alter this vertex array.
    glBindVertexArray(0);
    program.UnBind();
}

// The state can be changed directly, but Render takes the buffers of whatever geometry it names.
// When SetShowBond returns true, the shape must be rebuilt before the next draw.
CGL2DBondShow& CGL2DBondShapes::Show() { return m_impl->show; }

const CGL2DBondShow& CGL2DBondShapes::Show() const { return m_impl->show; }

CGL2DColorBarState& CGL2DBondShapes::ColorBar() { return m_impl->colorBar; }

const CGL2DColorBarState& CGL2DBondShapes::ColorBar() const { return m_impl->colorBar; }

void CGL2DBondShapes::SetLineWidth(float pixels) { m_impl->lineWidth = pixels; }

float CGL2DBondShapes::LineWidth() const { return m_impl->lineWidth; }

void CGL2DBondShapes::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

} // namespace VOREX2DView
