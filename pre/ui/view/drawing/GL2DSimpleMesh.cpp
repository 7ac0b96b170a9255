// GL2DSimpleMesh: each cell fanned from its first point, its closing edges drawn.
#include "GL2DSimpleMesh.h"

#include "GL2DSimpleArea.h"

#include <iostream>
#include <new>

namespace VOREX2DView
{

// Draws a mesh of indexed cells through a shared area object that holds the arrays, colours,
// widths and show flags. Loading converts points and cells into fill and edge arrays and uploads
// them; rendering reads the current settings. The setters only change fields of that object, so
// they take effect at the next render without a new load.
GL2DSimpleMesh::GL2DSimpleMesh() : m_impl(std::make_unique<GL2DSimpleArea>()) {}

GL2DSimpleMesh::~GL2DSimpleMesh() = default;

void GL2DSimpleMesh::RenderMesh(glm::mat4& projection, glm::mat4& model) { m_impl->Render(projection, model); }

void GL2DSimpleMesh::SetMeshFillColor(const glm::vec3& color) { m_impl->fillColor = color; }

glm::vec3 GL2DSimpleMesh::GetMeshFillColor() const { return m_impl->fillColor; }

// Fill, edges and the whole geometry have separate flags, so hiding the geometry does not lose the
// choice made for fill or edges.
void GL2DSimpleMesh::SetMeshFillShow(bool show) { m_impl->fillShow = show; }

bool GL2DSimpleMesh::GetMeshFillShow() const { return m_impl->fillShow; }

void GL2DSimpleMesh::SetMeshEdgeColor(const glm::vec3& color) { m_impl->edgeColor = color; }

glm::vec3 GL2DSimpleMesh::GetMeshEdgeColor() const { return m_impl->edgeColor; }

void GL2DSimpleMesh::SetMeshEdgeWidth(float pixels) { m_impl->edgeWidth = pixels; }

float GL2DSimpleMesh::GetMeshEdgeWidth() const { return m_impl->edgeWidth; }

void GL2DSimpleMesh::SetMeshEdgeShow(bool show) { m_impl->edgeShow = show; }

bool GL2DSimpleMesh::GetMeshEdgeShow() const { return m_impl->edgeShow; }

// The edge width is given in pixels, so pass the new size here whenever the view is resized.
void GL2DSimpleMesh::SetViewPortSize(const glm::vec2& size) { m_impl->viewportSize = size; }

void GL2DSimpleMesh::SetGeoShow(bool show) { m_impl->geoShow = show; }

bool GL2DSimpleMesh::GetGeoShow() const { return m_impl->geoShow; }

bool GL2DSimpleMesh::HasData() const { return m_impl->HasData(); }

void GL2DSimpleMesh::GetAABB(glm::vec2& min, glm::vec2& max) const
{
    min = m_impl->aabbMin;
    max = m_impl->aabbMax;
}

void GL2DSimpleMesh::LoadViewData(int floatCount, const float* points, std::vector<std::vector<int>>& cells)
{
    try
    {
        // Both the building and the upload are inside the try block, so running out of memory in
        // either is handled below.
        m_impl->Upload(BuildSimpleMeshArrays(floatCount, points, cells));
    }
    catch (const std::bad_alloc&)
    {
        std::cout << "GL2DSimpleMesh: not enough memory for " << cells.size() << " cells; nothing is drawn"
                  << std::endl;
        // Empty arrays replace the previous mesh, so a failed load does not leave old cells on
        // screen.
        m_impl->Upload(GL2DSimpleAreaArrays());
    }
}

void GL2DSimpleMesh::LoadTestData()
{
    const float points[8] = {5, 0, 6, 0, 6, 1, 5, 1};
    // LoadViewData takes the cells by non-const reference, so they need a named variable. Fanned
    // from point 0, this cell gives triangles 0, 1, 2 and 0, 2, 3.
    std::vector<std::vector<int>> cells{{0, 1, 2, 3}};
    LoadViewData(8, points, cells);
}

} // namespace VOREX2DView
