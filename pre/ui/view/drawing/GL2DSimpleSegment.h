// GL2DSimpleSegment: draws a plain segment set (line geometry, the view's auxiliary
// segments) as thick lines of a fixed width in pixels in one colour.
// A segment band (CGL2DSegmentBand) over the segments' own floats.
#pragma once

#include "CGL2DSegmentBand.h"

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex array, buffer and program. Not copyable. No call throws.
class GL2DSimpleSegment : public CGL2DBandLayer
{
public:
    GL2DSimpleSegment();
    ~GL2DSimpleSegment();
    GL2DSimpleSegment(const GL2DSimpleSegment&) = delete;
    GL2DSimpleSegment& operator=(const GL2DSimpleSegment&) = delete;

    // floatCount / 4 segments (x1, y1, x2, y2). No whole segment zeroes the box and draws
    // nothing.
    void LoadViewData(int floatCount, const float* data);
    void RenderSegment(glm::mat4& projection, glm::mat4& model);

    void SetSegmentColor(const glm::vec3& color);
    glm::vec3 GetSegmentColor() const;
    void SetSegmentShow(bool show);
    bool GetSegmentShow() const;
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    // One segment from (0, 0) to (5, 5).
    void LoadTestData();

private:
    bool m_segmentShow = true;
    bool m_geoShow = true;
};

} // namespace VOREX2DView
