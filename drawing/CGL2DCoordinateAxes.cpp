// CGL2DCoordinateAxes: geometry built once, zoom applied in the vertex stages.
#include "CGL2DCoordinateAxes.h"

#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DShaderSources.h"

#include <cstddef>

namespace VOREX2DView
{

namespace
{

// Builds the axes symbol as plain triangle lists, uploads them once to static vertex buffers and
// draws them with three small programs. BuildAxesGeometry turns the dimensions into arrows,
// letters and an origin square; the constructor links the programs and uploads those lists;
// RenderAxes draws them through Impl::Draw. Zoom and visibility are plain fields read at the next
// draw, so changing them never touches the buffers. The third number of an arrow or glyph vertex
// tags its axis. The triangles do not share one winding, so face culling has to be off while they
// are drawn.
void AddArrows(const CGL2DAxesDimensions& d, std::vector<CGL2DAxisVertex>& out)
{
    // With the default sizes the shaft runs from 0 to 8.5 with half width 0.2, and the head from
    // 8.5 to its tip at 10 with half width 0.5. Each arrow takes nine vertices: two triangles for
    // the shaft and one for the head.
    const float a = d.shaftHalfWidth, L = d.shaftLength, b = d.arrowheadHalfWidth, h = d.arrowheadLength;
    out.insert(out.end(), {
                              {0, -a, 0},
                              {L, -a, 0},
                              {0, a, 0},
                              {0, a, 0},
                              {L, -a, 0},
                              {L, a, 0},
                              {L, -b, 0},
                              {L, b, 0},
                              {L + h, 0, 0},
                          });
    // The same arrow with x and y exchanged and the axis tag set to 1.
    out.insert(out.end(), {
                              {-a, 0, 1},
                              {a, 0, 1},
                              {-a, L, 1},
                              {a, 0, 1},
                              {a, L, 1},
                              {-a, L, 1},
                              {-b, L, 1},
                              {b, L, 1},
                              {0, L + h, 1},
                          });
}

// X glyph centred at (c, 0): a rising and a falling stroke, each s wide along x.
void AddXGlyph(const CGL2DAxesDimensions& d, std::vector<CGL2DAxisVertex>& out)
{
    // The letter size holds a half-height and a full width, so W is halved below and H is not. By
    // default c is 8.5 + 1.5 + 1 = 11, which puts the glyph between x = 10.4 and 11.6, clear of
    // the arrow tip at 10.
    const float c = d.LetterCentre(), s = d.letterStroke;
    const float H = d.xLetterSize.x, W = d.xLetterSize.y;
    const float l = c - W / 2, r = c + W / 2;
    // Each stroke is a parallelogram of two triangles. The rising one goes from 10.4..10.6 at the
    // bottom to 11.4..11.6 at the top by default; the falling one mirrors it.
    out.insert(out.end(), {
                              {l, -H, 0},
                              {l + s, -H, 0},
                              {r - s, H, 0},
                              {l + s, -H, 0},
                              {r, H, 0},
                              {r - s, H, 0},
                              {l, H, 0},
                              {r - s, -H, 0},
                              {l + s, H, 0},
                              {r - s, -H, 0},
                              {l + s, H, 0},
                              {r, -H, 0},
                          });
}

// Y glyph centred at (0, c): a stem below the centre and two arms above it.
void AddYGlyph(const CGL2DAxesDimensions& d, std::vector<CGL2DAxisVertex>& out)
{
    // As in the X glyph, H is a half-height and W a full width. By default the stem spans y = 10.5
    // to 11 and the arms go on to 11.5.
    const float c = d.LetterCentre(), s = d.letterStroke;
    const float H = d.yLetterSize.x, W = d.yLetterSize.y;
    // Both arms use the full top edge of the stem as their base, so the three strokes join without
    // a gap whatever the stroke width. By default the left arm ends at x = -0.6..-0.4 and the
    // right arm at 0.4..0.6.
    out.insert(out.end(), {
                              {-s / 2, c - H, 1},
                              {s / 2, c - H, 1},
                              {-s / 2, c, 1},
                              {s / 2, c - H, 1},
                              {s / 2, c, 1},
                              {-s / 2, c, 1},
                              {-W / 2 + s, c + H, 1},
                              {s / 2, c, 1},
                              {-s / 2, c, 1},
                              {-W / 2 + s, c + H, 1},
                              {-W / 2, c + H, 1},
                              {-s / 2, c, 1},
                              {W / 2 - s, c + H, 1},
                              {s / 2, c, 1},
                              {-s / 2, c, 1},
                              {W / 2 - s, c + H, 1},
                              {s / 2, c, 1},
                              {W / 2, c + H, 1},
                          });
}

// A failed link is only logged; the caller gets no result and carries on.
void LinkProgram(CGL2DShaderProgram& program, const char* vertexText, const char* fragmentText)
{
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, vertexText);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, fragmentText);
    if (!program.Link())
        program.PrintLog();
}

// The vertex array is bound first because it records the attribute layout together with the buffer
// bound at that moment. Both stay bound on return; the constructor unbinds them after its last
// upload.
void UploadAxisVertices(const GL2DVertexArray& vertexArray, const GL2DBuffer& buffer,
                        const std::vector<CGL2DAxisVertex>& vertices)
{
    vertexArray.Bind();
    buffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CGL2DAxisVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, sizeof(CGL2DAxisVertex), offsetof(CGL2DAxisVertex, x));
    GL2DIntAttribute(1, GL_INT, sizeof(CGL2DAxisVertex), offsetof(CGL2DAxisVertex, type));
}

} // namespace

// Makes no GL calls, so it needs no context. Arrows and letters go to separate lists because they
// are drawn by different programs and the letters can be hidden on their own.
CGL2DAxesGeometry BuildAxesGeometry(const CGL2DAxesDimensions& d)
{
    CGL2DAxesGeometry geometry;
    // GCC 12 at -O2 reports an overflow (-Wstringop-overflow) inside std::vector::insert here: it
    // follows the path that moves the vector's old elements behind the new ones, with no old
    // element to move (the vector is empty) into the room just allocated for the nine new ones.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    AddArrows(d, geometry.axes);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    AddXGlyph(d, geometry.letters);
    AddYGlyph(d, geometry.letters);
    const float r = d.originHalfSize;
    // Two triangles forming a square. Its default half size of 0.21 is just over the shaft half
    // width of 0.2, so it covers the corner where the two shafts overlap.
    geometry.origin = {{-r, -r}, {r, -r}, {r, r}, {-r, -r}, {r, r}, {-r, r}};
    return geometry;
}

// Everything the symbol owns on the GPU and the CPU. The geometry is kept after the upload because
// RenderAxes takes its vertex counts from it.
struct CGL2DCoordinateAxes::Impl
{
    bool showAxes = true;
    bool showLetters = true;
    float zoomMultiple = 1.0f;
    CGL2DAxesDimensions dimensions;
    CGL2DShaderProgram axesProgram;
    GL2DVertexArray axesVertexArray;
    GL2DBuffer axesBuffer;
    CGL2DShaderProgram originProgram;
    GL2DVertexArray originVertexArray;
    GL2DBuffer originBuffer;
    CGL2DShaderProgram lettersProgram;
    GL2DVertexArray lettersVertexArray;
    GL2DBuffer lettersBuffer;
    CGL2DAxesGeometry geometry;

    // Shared by the arrows, the square and the letters. The program is unbound afterwards, but the
    // vertex array stays bound.
    void Draw(CGL2DShaderProgram& program, const GL2DVertexArray& vertexArray, size_t vertexCount,
              const glm::mat4& projection, const glm::mat4& model)
    {
        program.Bind();
        program.SetUniformValue("Projection", projection);
        program.SetUniformValue("Model", model);
        program.SetUniformValue("ZoomMultiple", static_cast<double>(zoomMultiple));
        // The program is recognised by its address, so this must be the member itself and not a
        // copy. Only the letters receive the distance of their centre from the origin, 11 with the
        // default sizes.
        if (&program == &lettersProgram)
            program.SetUniformValue("RotateCenter", static_cast<double>(dimensions.LetterCentre()));
        vertexArray.Bind();
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertexCount));
        program.UnBind();
    }
};

CGL2DCoordinateAxes::CGL2DCoordinateAxes() : m_impl(std::make_unique<Impl>())
{
    LinkProgram(m_impl->axesProgram, ShaderText::axes_vert, ShaderText::axes_frag);
    LinkProgram(m_impl->lettersProgram, ShaderText::letters_vert, ShaderText::letters_frag);
    LinkProgram(m_impl->originProgram, ShaderText::origin_vert, ShaderText::origin_frag);

    // The letter centre sent at draw time comes from these same dimensions, so changing them later
    // without rebuilding and uploading would separate the two.
    m_impl->geometry = BuildAxesGeometry(m_impl->dimensions);
    UploadAxisVertices(m_impl->axesVertexArray, m_impl->axesBuffer, m_impl->geometry.axes);
    UploadAxisVertices(m_impl->lettersVertexArray, m_impl->lettersBuffer, m_impl->geometry.letters);

    m_impl->originVertexArray.Bind();
    m_impl->originBuffer.Bind(GL_ARRAY_BUFFER);
    const auto& origin = m_impl->geometry.origin;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(origin.size() * sizeof(glm::vec2)), origin.data(),
                 GL_STATIC_DRAW);
    // The square's vertices are bare pairs of floats without an axis tag, so one attribute is
    // enough and the upload helper for tagged vertices does not fit.
    GL2DFloatAttribute(0, 2, sizeof(glm::vec2), 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

CGL2DCoordinateAxes::~CGL2DCoordinateAxes() = default;

// Draws arrows, then the square over their meeting point, then the letters. Hiding the axes hides
// all three, so the letters need both flags set.
void CGL2DCoordinateAxes::RenderAxes(glm::mat4& projection, glm::mat4& model)
{
    if (!m_impl->showAxes)
        return;
    Impl& d = *m_impl;
    d.Draw(d.axesProgram, d.axesVertexArray, d.geometry.axes.size(), projection, model);

    // The square is drawn with the depth test on (less-or-equal against the cleared depth
    // buffer, so it always passes); the test is off again for the rest of the frame.
    glEnable(GL_DEPTH_TEST);
    // This depth function stays in force after the call; only the test itself is switched off
    // again.
    glDepthFunc(GL_LEQUAL);
    d.Draw(d.originProgram, d.originVertexArray, d.geometry.origin.size(), projection, model);
    glDisable(GL_DEPTH_TEST);

    if (!d.showLetters)
        return;
    d.Draw(d.lettersProgram, d.lettersVertexArray, d.geometry.letters.size(), projection, model);
}

void CGL2DCoordinateAxes::SetAxesShow(bool show) { m_impl->showAxes = show; }

void CGL2DCoordinateAxes::SetLettersShow(bool show) { m_impl->showLetters = show; }

bool CGL2DCoordinateAxes::IsLettersShow() const { return m_impl->showLetters; }

void CGL2DCoordinateAxes::SetZoomMultiple(float zoom) { m_impl->zoomMultiple = zoom; }

float CGL2DCoordinateAxes::GetZoomMultiple() const { return m_impl->zoomMultiple; }

} // namespace VOREX2DView
