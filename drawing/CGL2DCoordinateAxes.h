// CGL2DCoordinateAxes: the axes symbol at the model origin (red X arrow, blue Y arrow,
// purple origin square, upright X and Y letters beyond the tips).
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace VOREX2DView
{

// One vertex of the arrows or glyphs: position in the symbol's units and the axis (0 X, 1 Y).
struct CGL2DAxisVertex
{
    float x;
    float y;
    int32_t type;
};
static_assert(sizeof(CGL2DAxisVertex) == 12);

// Sizes of the symbol, in its own units (scaled by the zoom multiple when drawn).
struct CGL2DAxesDimensions
{
    float originHalfSize = 0.21f;
    float shaftHalfWidth = 0.2f;
    float shaftLength = 8.5f;
    float arrowheadHalfWidth = 0.5f;
    float arrowheadLength = 1.5f;
    float letterGap = 1.0f;
    glm::vec2 xLetterSize{0.5f, 1.2f}; // half-height, width
    glm::vec2 yLetterSize{0.5f, 1.2f};
    float letterStroke = 0.2f;

    // Distance from the origin to the centre of each letter.
    float LetterCentre() const { return shaftLength + arrowheadLength + letterGap; }
};

// Triangle lists of the symbol: X arrow then Y arrow (18 vertices), X glyph then Y glyph
// (30 vertices), origin square (6 vertices).
struct CGL2DAxesGeometry
{
    std::vector<CGL2DAxisVertex> axes;
    std::vector<CGL2DAxisVertex> letters;
    std::vector<glm::vec2> origin;
};

CGL2DAxesGeometry BuildAxesGeometry(const CGL2DAxesDimensions& dimensions);

// Created, drawn and destroyed with the view's context current.
class CGL2DCoordinateAxes
{
public:
    CGL2DCoordinateAxes();
    ~CGL2DCoordinateAxes();
    CGL2DCoordinateAxes(const CGL2DCoordinateAxes&) = delete;
    CGL2DCoordinateAxes& operator=(const CGL2DCoordinateAxes&) = delete;

    // Draws arrows and square with the model matrix, the letters moved by it but upright.
    // Leaves the depth test off.
    void RenderAxes(glm::mat4& projection, glm::mat4& model);
    void SetAxesShow(bool show);
    void SetLettersShow(bool show);
    bool IsLettersShow() const;
    void SetZoomMultiple(float zoom);
    float GetZoomMultiple() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
