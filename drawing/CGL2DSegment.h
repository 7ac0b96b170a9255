// CGL2DSegment: draws a segment layer ("FixedLine", "Bolt", "CalculationArea"; 6 floats per
// segment) as bands of a fixed width in pixels, coloured by selection state or by a random
// colour per segment, with optional black squares on the end points: a segment band
// (CGL2DSegmentBand) with the segment stages and every show flag.
#pragma once

#include "CGL2DSegmentBand.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DSegment : public CGL2DBandLayer
{
public:
    CGL2DSegment();
    ~CGL2DSegment();
    CGL2DSegment(const CGL2DSegment&) = delete;
    CGL2DSegment& operator=(const CGL2DSegment&) = delete;

    // Replaces the segments with the floatCount / 6 whole records of `data` (read only
    // during the call). A layer with no whole record (count <= 0 or null data) draws
    // nothing afterwards and keeps the earlier bounds (GetAABB: those of the last non-empty
    // load; (1e30, 1e30) and (-1e30, -1e30) before any).
    void LoadViewData(int floatCount, const float* data);
    // Kept for the views' interface; has no effect.
    void LoadData(std::vector<glm::vec2>& points);
    // One unselected segment from (0, 0) to (50, 50).
    void LoadTestData();
    void RenderSegment(glm::mat4& projection, glm::mat4& model);

    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnSelectedShow(const glm::vec3& color, bool show);
    void GetUnSelectedShow(glm::vec3& color, bool& show) const;
    void OpenRandomColor(bool open);
    bool GetOpenRandom() const;
    // End squares, u_rectScale / 2 (three) line widths a side.
    void SetVertShow(bool show);
    bool GetVertShow() const;
};

} // namespace VOREX2DView
