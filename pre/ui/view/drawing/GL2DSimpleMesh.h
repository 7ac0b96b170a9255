// GL2DSimpleMesh: draws a partition mesh given as points and cells as fill triangles in one colour and
// edges as thick lines of a fixed width in pixels in another.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

struct GL2DSimpleArea;

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex arrays, buffers and programs. Not copyable. No call throws.
class GL2DSimpleMesh
{
public:
    GL2DSimpleMesh();
    ~GL2DSimpleMesh();
    GL2DSimpleMesh(const GL2DSimpleMesh&) = delete;
    GL2DSimpleMesh& operator=(const GL2DSimpleMesh&) = delete;

    // floatCount / 2 points (x, y) and cells of point indices; a cell with an index
    // outside the points is skipped. 5 floats or fewer load nothing.
    void LoadViewData(int floatCount, const float* points, std::vector<std::vector<int>>& cells);
    void RenderMesh(glm::mat4& projection, glm::mat4& model);

    void SetMeshFillColor(const glm::vec3& color);
    glm::vec3 GetMeshFillColor() const;
    void SetMeshFillShow(bool show);
    bool GetMeshFillShow() const;
    void SetMeshEdgeColor(const glm::vec3& color);
    glm::vec3 GetMeshEdgeColor() const;
    void SetMeshEdgeWidth(float pixels);
    float GetMeshEdgeWidth() const;
    void SetMeshEdgeShow(bool show);
    bool GetMeshEdgeShow() const;
    void SetViewPortSize(const glm::vec2& size);
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    // Triangles or edges loaded (an outline that could not be filled still counts).
    bool HasData() const;
    void GetAABB(glm::vec2& min, glm::vec2& max) const;
    // The unit square (5, 0), (6, 0), (6, 1), (5, 1) as one cell.
    void LoadTestData();

private:
    std::unique_ptr<GL2DSimpleArea> m_impl;
};

} // namespace VOREX2DView
