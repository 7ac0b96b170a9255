// GL2DSimplePolygon: boundary segments to loops, filled through the geometry kernel's
// triangulator, every segment drawn as an edge.
#include "GL2DSimplePolygon.h"

#include "GL2DSimpleArea.h"

#include <iostream>
#include <new>

namespace VOREX2DView
{

// Draws a region bounded by segments, with a fill made by a triangulator supplied from outside and
// edges taken from the segments. Triangulation happens during the load, not during rendering, so
// the triangulator has to be set before the data is loaded. The resulting arrays and all display
// settings live in a shared area object, and the setters change it without a reload.
GL2DSimplePolygon::GL2DSimplePolygon() : m_impl(std::make_unique<GL2DSimpleArea>()) {}

GL2DSimplePolygon::~GL2DSimplePolygon() = default;

void GL2DSimplePolygon::RenderPolygon(glm::mat4& projection, glm::mat4& model) { m_impl->Render(projection, model); }

void GL2DSimplePolygon::SetPolygonFillColor(const glm::vec3& color) { m_impl->fillColor = color; }

glm::vec3 GL2DSimplePolygon::GetPolygonFillColor() const { return m_impl->fillColor; }

void GL2DSimplePolygon::SetPolygonFillShow(bool show) { m_impl->fillShow = show; }

bool GL2DSimplePolygon::GetPolygonFillShow() const { return m_impl->fillShow; }

void GL2DSimplePolygon::SetPolygonEdgeColor(const glm::vec3& color) { m_impl->edgeColor = color; }

glm::vec3 GL2DSimplePolygon::GetPolygonEdgeColor() const { return m_impl->edgeColor; }

void GL2DSimplePolygon::SetPolygonEdgeWidth(float pixels) { m_impl->edgeWidth = pixels; }

float GL2DSimplePolygon::GetPolygonEdgeWidth() const { return m_impl->edgeWidth; }

// Only the drawing of the edges changes; the loaded arrays stay, so showing them again needs no
// load.
void GL2DSimplePolygon::SetPolygonEdgeShow(bool show) { m_impl->edgeShow = show; }

bool GL2DSimplePolygon::GetPolygonEdgeShow() const { return m_impl->edgeShow; }

void GL2DSimplePolygon::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void GL2DSimplePolygon::SetGeoShow(bool show) { m_impl->geoShow = show; }

bool GL2DSimplePolygon::GetGeoShow() const { return m_impl->geoShow; }

bool GL2DSimplePolygon::HasData() const { return m_impl->HasData(); }

void GL2DSimplePolygon::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->aabbMin;
    max = m_impl->aabbMax;
}

// Only stores the function. A polygon already loaded keeps its fill, or its lack of one, until
// LoadViewData runs again.
void GL2DSimplePolygon::SetTriangulator(GL2DPolygonTriangulator triangulate) { m_triangulate = std::move(triangulate); }

void GL2DSimplePolygon::LoadViewData(int floatCount, const float* segments)
{
    try
    {
        // An empty triangulator may be passed: the outline is then loaded without a fill.
        m_impl->Upload(BuildSimplePolygonArrays(floatCount, segments, m_triangulate));
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DSimplePolygon: not enough memory for " << floatCount << " floats; nothing is drawn"
                  << std::endl;
        // Uploading empty arrays drops the previous polygon, so the display matches the message
        // above.
        m_impl->Upload(GL2DSimpleAreaArrays());
    }
}

void GL2DSimplePolygon::LoadTestData()
{
    // These eight floats are read as two segments of four, not as four corner points. The first
    // ends at (6, 0) and the second starts at (6, 1), so the chain breaks there.
    const float segments[8] = {5, 0, 6, 0, 6, 1, 5, 1};
    LoadViewData(8, segments);
}

} // namespace VOREX2DView
