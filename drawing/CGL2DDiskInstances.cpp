// CGL2DDiskInstances: the unit square's corners and the disk records as instance attributes of
// one vertex array.
#include "CGL2DDiskInstances.h"

#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DPixelSize.h"

#include <algorithm>

namespace VOREX2DView
{

namespace
{

// Draws many disks with one instanced call: four square corners are shared by all instances, and
// each disk record supplies the per-instance attributes. Load fills both buffers and records the
// layout in the vertex array; Render picks a colour-map program, sends the uniforms and draws. The
// disk count links the two, so a zero count makes Render return early. The corners are ordered for
// a triangle strip.
constexpr float kSquareCorners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};

} // namespace

struct CGL2DDiskInstances::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer cornerBuffer;
    GL2DBuffer instanceBuffer;
    int recordFloats;
    bool hollowUniform;
    Programs programs;
    CGL2DColorBarState colorBar;
    int diskCount = 0;
    bool visible = true;
    bool hollow = false;

    Impl(int floats, bool hollowUniform_, Programs programs_, const CGL2DColorBarState& colorBar_)
        : recordFloats(floats), hollowUniform(hollowUniform_), programs(std::move(programs_)), colorBar(colorBar_)
    {
    }
};

CGL2DDiskInstances::CGL2DDiskInstances(int recordFloats, bool hollowUniform, Programs programs,
                                       const CGL2DColorBarState& colorBar)
    : m_impl(std::make_unique<Impl>(recordFloats, hollowUniform, std::move(programs), colorBar))
{
}

CGL2DDiskInstances::~CGL2DDiskInstances() = default;

void CGL2DDiskInstances::Load(size_t diskCount, const float* data)
{
    Impl& d = *m_impl;
    // Set before the early return, so an empty load stops the drawing although the old buffers
    // keep their contents.
    d.diskCount = static_cast<int>(diskCount);
    if (diskCount == 0)
        return;
    d.vertexArray.Bind();
    d.cornerBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, sizeof(kSquareCorners), kSquareCorners, GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, 2 * sizeof(float), 0);
    // Whole records only: a trailing partial disk is never read by the GPU.
    const GLsizei stride = d.recordFloats * static_cast<GLsizei>(sizeof(float));
    d.instanceBuffer.Bind(GL_ARRAY_BUFFER);
    // The count is widened before multiplying, so the byte size is not computed in int. A record
    // of nine floats has a stride of 36 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(diskCount) * stride, data, GL_STATIC_DRAW);
    GL2DFloatAttribute(1, 2, stride, 0); // the centre
    // From the third float on, the attribute number equals the float's index in the record. With
    // nine floats these are attributes 2 to 8, and attribute 2 starts at byte 8, right after the
    // centre.
    for (GLuint attribute = 2; attribute < static_cast<GLuint>(d.recordFloats); ++attribute)
        GL2DFloatAttribute(attribute, 1, stride, attribute * sizeof(float));
    // Divisor 1 advances these attributes once per disk; otherwise the four corners would read
    // four different records. Attribute 0 keeps advancing per corner.
    for (GLuint attribute = 1; attribute < static_cast<GLuint>(d.recordFloats); ++attribute)
        glVertexAttribDivisor(attribute, 1);
    glBindVertexArray(0);
}

void CGL2DDiskInstances::Render(const glm::mat4& projection, const glm::mat4& model)
{
    Impl& d = *m_impl;
    // The check for no programs also keeps the clamp below valid, since its upper bound would
    // otherwise be -1.
    if (d.diskCount == 0 || !d.visible || d.programs.empty())
        return;
    const int last = static_cast<int>(d.programs.size()) - 1;
    // With nine programs, index 12 takes the last one and -1 the first.
    CGL2DShaderProgram& program = *d.programs[static_cast<size_t>(std::clamp(d.colorBar.programIndex, 0, last))];
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    if (d.hollowUniform)
        program.SetUniformValue("EnableDiskHollow", d.hollow);
    // Depends on both matrices, so it is worked out again at every draw.
    program.SetUniformValue("PixelHalfWidth", GL2DHalfPixelInModelUnits(projection, model));
    d.colorBar.SendUniforms(program);
    d.vertexArray.Bind();
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, d.diskCount);
    glBindVertexArray(0);
    program.UnBind();
}

// Hands out the live state, so changes made through it show at the next Render.
CGL2DColorBarState& CGL2DDiskInstances::ColorBar() { return m_impl->colorBar; }

const CGL2DColorBarState& CGL2DDiskInstances::ColorBar() const { return m_impl->colorBar; }

int CGL2DDiskInstances::DiskCount() const { return m_impl->diskCount; }

void CGL2DDiskInstances::SetVisible(bool visible) { m_impl->visible = visible; }

bool CGL2DDiskInstances::Visible() const { return m_impl->visible; }

// Reaches the program only if the set was constructed with hollowUniform.
void CGL2DDiskInstances::SetHollow(bool hollow) { m_impl->hollow = hollow; }

} // namespace VOREX2DView
