// GL2DSimplePolygon: draws a closed geometry given as boundary segments (the outer loop
// first, then its holes) as fill triangles in one colour and
// edges as thick lines of a fixed width in pixels in another.
#pragma once

#include "GL2DSimpleAreaData.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

struct GL2DSimpleArea;

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex arrays, buffers and programs. Not copyable. No call throws.
class GL2DSimplePolygon
{
public:
    GL2DSimplePolygon();
    ~GL2DSimplePolygon();
    GL2DSimplePolygon(const GL2DSimplePolygon&) = delete;
    GL2DSimplePolygon& operator=(const GL2DSimplePolygon&) = delete;

    // floatCount / 4 segments (x1, y1, x2, y2), each loop's segments consecutive; the
    // first closed loop is the outline, later loops are holes, in either direction.
    // Every segment is an edge; the loops are filled through the triangulator. 5 floats
    // or fewer load nothing.
    void LoadViewData(int floatCount, const float* segments);
    void RenderPolygon(glm::mat4& projection, glm::mat4& model);

    void SetPolygonFillColor(const glm::vec3& color);
    glm::vec3 GetPolygonFillColor() const;
    void SetPolygonFillShow(bool show);
    bool GetPolygonFillShow() const;
    void SetPolygonEdgeColor(const glm::vec3& color);
    glm::vec3 GetPolygonEdgeColor() const;
    void SetPolygonEdgeWidth(float pixels);
    float GetPolygonEdgeWidth() const;
    void SetPolygonEdgeShow(bool show);
    bool GetPolygonEdgeShow() const;
    void SetViewPortSize(const glm::vec2& size);
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    // Triangles or edges loaded (an outline that could not be filled still counts).
    bool HasData() const;
    void GetAABB(glm::vec2& min, glm::vec2& max) const;
    // Two segments, (5, 0)-(6, 0) and (6, 1)-(5, 1), that close no loop: edges, no fill.
    void LoadTestData();
    // The triangulator used by later loads (none: outlines are drawn without a fill).
    void SetTriangulator(GL2DPolygonTriangulator triangulate);

private:
    std::unique_ptr<GL2DSimpleArea> m_impl;
    GL2DPolygonTriangulator m_triangulate;
};

} // namespace VOREX2DView
