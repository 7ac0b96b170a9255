// CGL2DPostSegment: the post-processor's selectable line layers (calculation area, fixed and
// movable lines, bolts, selection lines, the selection square and cutting lines).
//
// Each segment is a band of the line width in pixels, in the selected or the unselected colour;
// a selected segment also gets three squares (both ends and the middle) in its colour. Input
// is 6 floats per segment: x1, y1, x2, y2, value, select flag (> 0.5 selected). A load without
// a whole segment empties the layer and its bounding box, so an emptied layer is not fitted.
//
// Every call, the constructor and the destructor need the owning OpenGL 3.3 context current;
// the destructor frees the vertex array, buffer and program. Not copyable.
#pragma once

#include "CGL2DSegmentBand.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

// A segment band (CGL2DSegmentBand) with the selectable-line stages.
class CGL2DPostSegment : public CGL2DBandLayer
{
public:
    // Squares are the line width times this a side, in the half-pixel units of the band (the
    // selectable-line stages' u_rectScale).
    static constexpr float kRectScale = 4.0f;

    CGL2DPostSegment();
    ~CGL2DPostSegment();
    CGL2DPostSegment(const CGL2DPostSegment&) = delete;
    CGL2DPostSegment& operator=(const CGL2DPostSegment&) = delete;

    void LoadViewData(int floatCount, const float* data);
    void RenderSegment(glm::mat4& projection, glm::mat4& model);

    void SetSegmentColor(const glm::vec3& selected, const glm::vec3& unselected);
    void SetSegmentColor(const glm::vec3& colour);
    void SetSegmentShow(bool show);
    bool GetSegmentShow() const;
    int SegmentCount() const;

    void LoadData(std::vector<glm::vec2>& points);
    // One unselected segment from (0, 0) to (50, 50).
    void LoadTestData();
};

} // namespace VOREX2DView
