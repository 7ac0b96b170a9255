// CGL2DSegmentBand: the drawing of a set of segments as bands of a fixed width in pixels (the
// thick-line geometry stage), shared by every segment class of the three programs.
//
// A segment class is a configuration of a band: its program's three stages, the uniforms it
// sends besides the matrices, the viewport and the width, its starting colours and width, the
// box it reports before any load and whether a load without a segment keeps the box. It feeds
// the band either a 6-float segment layer (LoadSegmentLayer) or vertices it builds itself
// (Upload, two vertices a segment).
#pragma once

#include <glm/glm.hpp>

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace VOREX2DView
{

class CGL2DShaderProgram;

struct CGL2DBandConfig
{
    // The class's name, at the head of its messages.
    const char* name = "";
    std::string vertexText;
    std::string geometryText;
    std::string fragmentText;
    // The uniforms the program reads besides Projection, Model, u_viewportSize and u_thickness:
    // SelectedColor and UnselectedColor; ShowSelected, ShowUnselected, OpenRandomColor and
    // ShowVertRect; Color, the one colour of the band (the style's unselected colour).
    bool selectionColours = false;
    bool showFlags = false;
    bool singleColour = false;
    float lineWidth = 1.0f;
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    // The box reported before the first load with a segment.
    glm::vec2 boxMin{1e30f, 1e30f};
    glm::vec2 boxMax{-1e30f, -1e30f};
    // A load without a segment keeps the last box (otherwise the box above comes back).
    bool emptyLoadKeepsBox = true;
};

// The configuration of a selectable line layer (SelectLineVertexText, SelectLineGeometryText
// with `squareColour`, the coloured-band fragment stage; the selection colours). The caller
// sets its colours and box rule.
CGL2DBandConfig SelectLineBandConfig(const char* name, const char* squareColour);

// What the class's setters change; sent to the program at every draw.
struct CGL2DBandStyle
{
    float lineWidth = 1.0f;
    glm::vec2 viewportSize{1.0f, 1.0f};
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    bool showSelected = true;
    bool showUnselected = true;
    bool randomColor = false;
    bool endSquares = false;
    // A hidden band draws nothing.
    bool visible = true;
};

// A float attribute of the uploaded vertices: `components` floats at `offsetFloats` in
// records of `strideFloats` floats, read by the vertex stage at `location`.
struct CGL2DBandAttribute
{
    unsigned location;
    int components;
    int strideFloats;
    size_t offsetFloats;
};

// Created, fed, drawn and destroyed with the view's context current; the destructor deletes the
// vertex array, buffer and program. Not copyable. No call throws.
class CGL2DSegmentBand
{
public:
    explicit CGL2DSegmentBand(const CGL2DBandConfig& config);
    ~CGL2DSegmentBand();
    CGL2DSegmentBand(const CGL2DSegmentBand&) = delete;
    CGL2DSegmentBand& operator=(const CGL2DSegmentBand&) = delete;

    // A segment layer (6 floats a segment: x1, y1, x2, y2, value, select), uploaded planar
    // (positions, values, select flags; attributes 0, 1 and 2). The box is that of the finite
    // end-point coordinates. Without a whole segment, or without the memory for the layout
    // (said on standard output), the band is emptied.
    void LoadSegmentLayer(int floatCount, const float* data);
    // `segmentCount` segments of two vertices each: `floatCount` floats read by `attributes`,
    // and the box of their end points. A count of 0 empties the band.
    void Upload(size_t segmentCount, const float* vertices, size_t floatCount,
                std::initializer_list<CGL2DBandAttribute> attributes, const glm::vec2& boxMin, const glm::vec2& boxMax);
    // Draws nothing afterwards; the box follows the configuration's empty-load rule.
    void Empty();
    // Says on standard output that `segmentCount` segments found no memory, and empties the band.
    void ReportNoMemory(size_t segmentCount);

    void Render(const glm::mat4& projection, const glm::mat4& model);

    CGL2DBandStyle& Style();
    const CGL2DBandStyle& Style() const;
    int SegmentCount() const;
    void GetBox(glm::vec2& minimum, glm::vec2& maximum) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The calls every segment class has, over its band: a class derives from it and hands its
// configuration to the constructor.
class CGL2DBandLayer
{
public:
    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    // Framebuffer size in pixels; set before every draw.
    void SetViewPortSize(const glm::vec2& size);
    void GetAABB(glm::vec2& minimum, glm::vec2& maximum) const;
    bool HasData() const;

protected:
    explicit CGL2DBandLayer(const CGL2DBandConfig& config);
    ~CGL2DBandLayer();
    CGL2DBandLayer(const CGL2DBandLayer&) = delete;
    CGL2DBandLayer& operator=(const CGL2DBandLayer&) = delete;

    std::unique_ptr<CGL2DSegmentBand> m_band;
};

} // namespace VOREX2DView
