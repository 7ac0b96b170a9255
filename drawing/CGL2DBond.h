// CGL2DBond: draws the "Bond" layer (12 floats per bond) as contact quads, gap bars or
// centre lines, coloured by selection, group or a quantity through the colour bar. Quad
// outlines and centre lines are bands of a fixed width in pixels: the bond shapes
// (CGL2DBondShapes) of the layer's record.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

class CGL2DBondShapes;

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DBond
{
public:
    CGL2DBond();
    ~CGL2DBond();
    CGL2DBond(const CGL2DBond&) = delete;
    CGL2DBond& operator=(const CGL2DBond&) = delete;

    // Keeps a copy of the floatCount / 12 whole records of `data` (read only during the
    // call) and rebuilds the current shape. A layer with no whole record (count <= 0 or
    // null data) draws nothing until the next non-empty one.
    void LoadViewData(int floatCount, const float* data);
    // Two selected bonds between touching disks of radius 0.5 at (0, 0), (1, 0), (2, 0).
    void LoadTestData();
    void RenderBond(glm::mat4& projection, glm::mat4& model);

    // Mode 0 filled contact quads, 1 outlined contact quads, 2 filled gap bars, 3 outlined
    // gap bars, 4 centre lines, anything else hides the bonds. The factors scale the gap
    // bars across (length) and along (width) the bond axis. Rebuilds only when the shape
    // or, for gap bars, a factor changes.
    void SetShowBond(int mode, float lengthFactor, float widthFactor);
    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    void SetViewPortSize(const glm::vec2& size);
    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnselectedShow(const glm::vec3& color, bool show);
    void GetUnSelectedShow(glm::vec3& color, bool& show) const;

    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    void SetColorBarValue(float min, float max);
    float GetBarValueMin() const;
    float GetBarValueMax() const;
    // The program index 0 to 8, not the colour-map code.
    int GetColorType() const;

    // Kept for the views' interface; no effect.
    void SetBondMode(int mode, bool on);
    void OpenRandomColor(bool open);

private:
    std::unique_ptr<CGL2DBondShapes> m_bonds;
};

} // namespace VOREX2DView
