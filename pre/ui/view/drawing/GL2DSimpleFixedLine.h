// GL2DSimpleFixedLine: draws line objects (fixed lines, movable lines, bolts, joints) as
// thick lines of a fixed width in pixels, coloured by each segment's selection flag, with
// three black squares on the ends and the middle of every selected segment.
// A segment band (CGL2DSegmentBand) over vertices of x, y and the select flag.
#pragma once

#include "CGL2DSegmentBand.h"

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex array, buffer and program. Not copyable. No call throws.
class GL2DSimpleFixedLine : public CGL2DBandLayer
{
public:
    GL2DSimpleFixedLine();
    ~GL2DSimpleFixedLine();
    GL2DSimpleFixedLine(const GL2DSimpleFixedLine&) = delete;
    GL2DSimpleFixedLine& operator=(const GL2DSimpleFixedLine&) = delete;

    // floatCount / 5 segments (x1, y1, x2, y2, select). No whole segment draws nothing and
    // keeps the buffer and the box of the last load.
    void LoadViewData(int floatCount, const float* data);
    void RenderFixedLine(glm::mat4& projection, glm::mat4& model);

    void SetSelectedColor(const glm::vec3& color);
    void SetUnSelectedColor(const glm::vec3& color);
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    // One selected segment from (0, 0) to (5, 5).
    void LoadTestData();
};

} // namespace VOREX2DView
