// GL2DSimpleBond: draws the bonds of one pre-processor bond group as contact quads, scaled
// rectangles or centre lines, quads filled or as thick outlines, coloured by selection
// state or through the colour bar: the drawing library's bond shapes (CGL2DBondShapes)
// with this processor's record, value table and geometry builder.
#pragma once

#include "GL2DSimpleBondGeometry.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace VOREX2DView
{

// The CPU side of a load: the bonds' copy, box and geometry for one show setting, made on any
// thread (GL2DSimpleBond::PrepareViewData) and taken by a drawable on the GUI thread.
struct GL2DSimpleBondPrepared
{
    GL2DSimpleBondShow show;
    size_t bondCount = 0;
    std::vector<float> data; // empty when there was no memory for the bonds
    glm::vec2 aabbMin{0.0f}, aabbMax{0.0f};
    GL2DSimpleBondArrays arrays;
    bool built = false; // false when there was no memory for the geometry
};

// Created, fed, drawn and destroyed with the view's context current; the destructor
// deletes the vertex arrays, buffers and programs. Not copyable. No call throws.
class GL2DSimpleBond
{
public:
    GL2DSimpleBond();
    ~GL2DSimpleBond();
    GL2DSimpleBond(const GL2DSimpleBond&) = delete;
    GL2DSimpleBond& operator=(const GL2DSimpleBond&) = delete;

    // floatCount / 11 bonds (x1, y1, R1, x2, y2, R2, Vx, Vy, Dx, Dy, Select), copied.
    void LoadViewData(int floatCount, const float* data);
    // LoadViewData in three steps, for a large group: PrepareViewData does the CPU work on any
    // thread (no GL call) for a drawable whose SetShowBond gave `show`; LoadPreparedData takes it
    // over and UploadPiece then sends its geometry at most `maxBytes` a call, true once all is
    // sent. The bonds are drawn from then on, not before; data prepared for another geometry is
    // built again here, and a new load or show change drops what was still to send.
    static GL2DSimpleBondPrepared PrepareViewData(int floatCount, const float* data, const GL2DSimpleBondShow& show);
    void LoadPreparedData(GL2DSimpleBondPrepared&& prepared);
    bool UploadPiece(size_t maxBytes);
    void RenderBond(glm::mat4& projection, glm::mat4& model);
    // 0 filled contact quads, 1 outlined, 2 filled scaled rectangles, 3 outlined, 4 centre
    // lines, anything else hides; rebuilds only when the geometry changes.
    void SetShowBond(int mode, float lengthScale, float widthScale);

    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    void SetColorBarValue(float min, float max);
    void SetSelectedColor(const glm::vec3& color);
    void SetUnSelectedColor(const glm::vec3& color);
    void SetLineWidth(float pixels);
    void SetViewPortSize(const glm::vec2& size);
    void SetGeoShow(bool show);
    bool GetGeoShow() const;
    int GetColorType() const;
    bool HasData() const;
    void GetAABB(glm::vec2& min, glm::vec2& max) const;
    // Kept for the views' interface; has no effect.
    void OpenRandomColor(bool open);
    // Two bonds: for i = 0, 1 the record (i, 0, 0.5, i + 1, 0, 0.5, i, i, i, i, 1).
    void LoadTestData();

private:
    std::unique_ptr<CGL2DBondShapes> m_bonds;
    glm::vec2 m_aabbMin{0.0f};
    glm::vec2 m_aabbMax{0.0f};
};

} // namespace VOREX2DView
