// GL2DPolygon: draws a region given as triangles (6 floats per triangle) in one fill
// colour, and its outline (the edges of exactly one triangle) as bands of a fixed width
// in pixels in an edge colour.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class GL2DPolygon
{
public:
    GL2DPolygon();
    ~GL2DPolygon();
    GL2DPolygon(const GL2DPolygon&) = delete;
    GL2DPolygon& operator=(const GL2DPolygon&) = delete;

    // Replaces the triangles (the floatCount / 6 whole ones of `data`, read only during the
    // call) and their outline. No whole triangle (count <= 0 or null data) draws nothing.
    void LoadViewData(int floatCount, const float* data);
    // A 5 by 5 square as two triangles sharing the diagonal (0, 5)-(5, 0).
    void LoadTestData();
    void RenderPolygon(glm::mat4& projection, glm::mat4& model);

    void SetPolygonFillColor(const glm::vec3& color);
    glm::vec3 GetPolygonFillColor() const;
    void SetPolygonFillShow(bool show);
    bool GetPolygonFillShow() const;
    void SetPolygonEdgeColor(const glm::vec3& color);
    glm::vec3 GetPolygonEdgeColor() const;
    void SetPolygonEdgeShow(bool show);
    bool GetPolygonEdgeShow() const;
    void SetPolygonEdgeWidth(float pixels);
    float GetPolygonEdgeWidth() const;
    // Framebuffer size in pixels, (1, 1) until set.
    void SetViewPortSize(const glm::vec2& size);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
