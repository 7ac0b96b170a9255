// CGL2DSelectFrame: outline building on the CPU, drawing through the thick-line program.
#include "CGL2DSelectFrame.h"

#include "CGL2DSegmentThickLine.h"
#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <iostream>
#include <new>

namespace VOREX2DView
{

namespace
{

constexpr int kCirclePoints = 100;
constexpr double kCircleStep = 0.06283185307179587; // 2 pi / 100

} // namespace

// Derives the outline from the path by mode: 2 gives a rectangle and 3 a circle, both from the
// first and last points only, while a higher mode returns the path itself as a polygon. A mode
// below 2 or an empty path gives no outline.
std::vector<glm::vec2> BuildSelectOutline(int selectMode, const std::vector<glm::vec2>& path)
{
    if (selectMode < 2 || path.empty())
        return {};
    const glm::vec2 f = path.front();
    const glm::vec2 p = path.back();
    // The corners go round the rectangle, so a line loop draws its sides and no diagonal. From (1,
    // 1) to (4, 3) they are (1, 1), (1, 3), (4, 3), (4, 1).
    if (selectMode == 2)
        return {f, {f.x, p.y}, p, {p.x, f.y}};
    if (selectMode == 3)
    {
        // The first point is the centre and the last lies on the circle: (0, 0) and (3, 4) give
        // radius 5.
        const double r = std::hypot(double(p.x) - f.x, double(p.y) - f.y);
        std::vector<glm::vec2> outline;
        outline.reserve(kCirclePoints);
        // Stops one step short of the full turn, because the line loop joins the last point back
        // to the first. With centre (0, 0) and radius 5, k = 0 gives (5, 0) and k = 25 about (0,
        // 5).
        for (int k = 0; k < kCirclePoints; ++k)
        {
            const double a = k * kCircleStep;
            outline.emplace_back(static_cast<float>(f.x + r * std::cos(a)), static_cast<float>(f.y + r * std::sin(a)));
        }
        return outline;
    }
    return path;
}

// Reduces the path to what defines the shape: two points for a rectangle or circle, otherwise
// every point. A path of one point returns that point twice in modes 2 and 3.
std::vector<glm::vec2> SelectPathForMode(int selectMode, const std::vector<glm::vec2>& path)
{
    if (path.empty())
        return {};
    if (selectMode == 2 || selectMode == 3)
        return {path.front(), path.back()};
    return path;
}

// path holds the points as they were added; outline is derived from it and is what the buffer
// receives.
struct CGL2DSelectFrame::Impl
{
    GL2DVertexArray vertexArray;
    GL2DBuffer outlineBuffer;
    CGL2DShaderProgram program;
    glm::vec3 frameColor{0.0f, 0.0f, 1.0f};
    std::vector<glm::vec2> outline;
    float lineWidth = 2.0f;
    int selectMode = 2;
    std::vector<glm::vec2> path;
};

CGL2DSelectFrame::CGL2DSelectFrame() : m_impl(std::make_unique<Impl>())
{
    auto& program = m_impl->program;
    program.AddShaderFromSourceCode(CGL2DShaderType::Vertex, ShaderText::selectframe_vert);
    program.AddShaderFromSourceCode(CGL2DShaderType::Fragment, ShaderText::selectframe_frag);
    program.AddShaderFromSourceCode(CGL2DShaderType::Geometry, PlainThickLineGeometryText());
    if (!program.Link())
        program.PrintLog();
}

CGL2DSelectFrame::~CGL2DSelectFrame() = default;

void CGL2DSelectFrame::SetSelectMode(int mode) { m_impl->selectMode = mode; }

int CGL2DSelectFrame::GetSelectMode() const { return m_impl->selectMode; }

void CGL2DSelectFrame::SetLineWidth(float width) { m_impl->lineWidth = width; }

float CGL2DSelectFrame::GetLineWidth() const { return m_impl->lineWidth; }

void CGL2DSelectFrame::SetFrameColor(const glm::vec3& color) { m_impl->frameColor = color; }

glm::vec3 CGL2DSelectFrame::GetFrameColor() const { return m_impl->frameColor; }

// Starts a new path, dropping the earlier points. The outline and the buffer are not touched, so
// the previous outline remains until AddPoint rebuilds it or Clear removes it.
void CGL2DSelectFrame::LoadFrist(const glm::vec2& point)
{
    if (m_impl->selectMode == 0)
        return;
    m_impl->path.assign(1, point);
}

// Appends the point and rebuilds the whole outline. In modes 2 and 3 the newest point replaces the
// previous one as the opposite corner or rim point, so repeated calls make the shape follow the
// pointer positions passed in.
void CGL2DSelectFrame::AddPoint(const glm::vec2& point)
{
    if (m_impl->selectMode < 2)
        return;
    try
    {
        m_impl->path.push_back(point);
        // The outline is assigned only once the new one is complete. If memory runs out, the old
        // outline still matches the buffer, whose upload is skipped by the return below.
        m_impl->outline = BuildSelectOutline(m_impl->selectMode, m_impl->path);
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "CGL2DSelectFrame: not enough memory for the selection path" << std::endl;
        return;
    }
    m_impl->vertexArray.Bind();
    m_impl->outlineBuffer.Bind(GL_ARRAY_BUFFER);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_impl->outline.size() * sizeof(glm::vec2)),
                 m_impl->outline.data(), GL_STATIC_DRAW);
    GL2DFloatAttribute(0, 2, sizeof(glm::vec2), 0);
}

void CGL2DSelectFrame::Clear()
{
    // Swapping with an empty temporary releases the memory, whereas clear() would keep the
    // capacity. The GL buffer keeps its content, but the empty outline stops RenderSelectFrame
    // from drawing it.
    std::vector<glm::vec2>().swap(m_impl->path);
    std::vector<glm::vec2>().swap(m_impl->outline);
}

std::vector<glm::vec2> CGL2DSelectFrame::GetSelectPath() { return SelectPathForMode(m_impl->selectMode, m_impl->path); }

const std::vector<glm::vec2>& CGL2DSelectFrame::GetOutline() const { return m_impl->outline; }

void CGL2DSelectFrame::RenderSelectFrame(int width, int height)
{
    // The size test also protects the projection below, which divides by the width and the height.
    if (m_impl->selectMode < 2 || m_impl->outline.size() < 2 || width <= 0 || height <= 0)
        return;
    auto& program = m_impl->program;
    program.Bind();
    // x from 0 (left) to width, y from 0 (top) to height (bottom).
    const glm::mat4 projection = glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f);
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("FrameColor", m_impl->frameColor);
    // The same width and height feed the projection and the viewport uniform, so outline points
    // and line width are both measured in pixels.
    program.SetUniformValue("u_viewportSize", glm::vec2(float(width), float(height)));
    program.SetUniformValue("u_thickness", static_cast<double>(m_impl->lineWidth));
    m_impl->vertexArray.Bind();
    // The count comes from the outline that AddPoint last uploaded. The loop closes the shape
    // itself, so no outline needs to repeat its first point.
    glDrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(m_impl->outline.size()));
    program.UnBind();
}

} // namespace VOREX2DView
