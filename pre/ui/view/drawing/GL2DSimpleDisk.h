// GL2DSimpleDisk: draws the disks of one pre-processor disk group as filled circles,
// coloured by selection state or through the colour bar by a per-disk quantity, and
// reports their box and value ranges: the drawing library's disk instances
// (CGL2DDiskInstances) with this processor's record and value table.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

class CGL2DDiskInstances;
struct GL2DSimpleDiskSummary;

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex array, buffers and programs. Not copyable. No call throws.
class GL2DSimpleDisk
{
public:
    GL2DSimpleDisk();
    ~GL2DSimpleDisk();
    GL2DSimpleDisk(const GL2DSimpleDisk&) = delete;
    GL2DSimpleDisk& operator=(const GL2DSimpleDisk&) = delete;

    // floatCount / 8 disks (Cx, Cy, R, Vx, Vy, Dx, Dy, Select); read only during the call.
    // No whole disk zeroes the box and draws nothing; the value ranges are kept.
    void LoadViewData(int floatCount, const float* data);
    void RenderDisk(glm::mat4& projection, glm::mat4& model);

    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    // A range narrower than 1e-8 becomes [min, min + 1].
    void SetColorBarValue(float min, float max);
    void SetColor(const glm::vec3& color);
    void SetSelectedColor(const glm::vec3& color);
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    int GetColorType() const;
    float GetBarValueMin() const;
    float GetBarValueMax() const;
    bool HasData() const;
    void GetAABB(glm::vec2& min, glm::vec2& max) const;
    // Merges this group's twelve value extremes into `range` (grown to twelve if shorter).
    void GetValueRange(std::vector<float>& range) const;
    // A 10 x 10 grid of disks of radius 3.
    void LoadTestData();

private:
    std::unique_ptr<CGL2DDiskInstances> m_disks;
    std::unique_ptr<GL2DSimpleDiskSummary> m_summary;
};

} // namespace VOREX2DView
