// CGL2DDisk: draws the "Disk" layer (9 floats per disk) as instanced, per-fragment cut
// circles, coloured by selection, group or a quantity through the colour bar: disk instances
// (CGL2DDiskInstances) of the layer's record with the hollow switch.
#pragma once

#include "ViewLayerLayout.h"

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

class CGL2DDiskInstances;

// Disk record of the "Disk" layer: Cx, Cy, R, Vx, Vy, Dx, Dy, Group, Select (> 0.5 selected).
using ViewLayerLayout::kDiskFloats;

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DDisk
{
public:
    CGL2DDisk();
    ~CGL2DDisk();
    CGL2DDisk(const CGL2DDisk&) = delete;
    CGL2DDisk& operator=(const CGL2DDisk&) = delete;

    // Uploads floatCount / 9 complete disks; a count of no complete disk (or a null array)
    // empties the layer. The data is read only during the call.
    void LoadViewData(int floatCount, const float* data);
    void RenderDisk(glm::mat4& projection, glm::mat4& model);

    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    void SetColorBarValue(float min, float max);
    int GetColorType() const;
    float GetBarValueMin() const;
    float GetBarValueMax() const;

    void SetSelectedShow(const glm::vec3& color, bool show);
    void SetUnselectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void GetUnselectedShow(glm::vec3& color, bool& show) const;
    void SetDiskHollow(bool hollow);
    void OpenRandomColor(bool open);
    bool GetOpenRandom() const;
    // Kept for the views' interface; no effect.
    void SetViewPortSize(const glm::vec2& size);

    // Loads a grid of 1000 x 1000 test disks.
    void LoadTestData();

private:
    std::unique_ptr<CGL2DDiskInstances> m_disks;
    bool m_randomColor = false;
};

} // namespace VOREX2DView
