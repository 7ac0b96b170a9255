// The record and render routine shared by GL2DSimplePolygon and GL2DSimpleMesh: fill
// triangles in one colour, edges as thick lines in another (sources of this library only).
#pragma once

#include "CGL2DShaderProgram.h"
#include "GL2DObjects.h"
#include "GL2DSimpleAreaData.h"

#include <glm/glm.hpp>

namespace VOREX2DView
{

// Owns its GL objects; create, load, draw and destroy with the context current.
struct GL2DSimpleArea
{
    GL2DVertexArray fillVertexArray;
    GL2DBuffer fillVertexBuffer;
    CGL2DShaderProgram fillProgram;
    glm::vec3 fillColor{1.0f, 0.9f, 0.7f};
    int triangleCount = 0;
    bool fillShow = true;
    GL2DVertexArray edgeVertexArray;
    GL2DBuffer edgeVertexBuffer;
    CGL2DShaderProgram edgeProgram;
    glm::vec3 edgeColor{0.8f, 0.4f, 0.0f};
    int edgeCount = 0;
    float edgeWidth = 5.0f;
    bool edgeShow = true;
    glm::vec2 viewportSize{1.0f, 1.0f};
    bool geoShow = true;
    glm::vec2 aabbMin{0.0f}, aabbMax{0.0f};

    GL2DSimpleArea();
    GL2DSimpleArea(const GL2DSimpleArea&) = delete;
    GL2DSimpleArea& operator=(const GL2DSimpleArea&) = delete;

    // Replaces triangles, edges and box.
    void Upload(const GL2DSimpleAreaArrays& arrays);
    // Edges are drawn whether or not there are triangles, so an outline that could not be
    // filled stays visible.
    void Render(glm::mat4& projection, glm::mat4& model);
    // Triangles or edges loaded.
    bool HasData() const { return triangleCount != 0 || edgeCount != 0; }
};

} // namespace VOREX2DView
