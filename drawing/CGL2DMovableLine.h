// CGL2DMovableLine: the "MovableLine" layer, drawn exactly like CGL2DSegment under its own
// name. Movable lines keep their selection colours: the colour-bar setters are accepted
// for the views' common interface and change nothing.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

class CGL2DSegment;

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DMovableLine
{
public:
    CGL2DMovableLine();
    ~CGL2DMovableLine();
    CGL2DMovableLine(const CGL2DMovableLine&) = delete;
    CGL2DMovableLine& operator=(const CGL2DMovableLine&) = delete;

    void LoadViewData(int floatCount, const float* data);
    void LoadData(std::vector<glm::vec2>& points);
    void LoadTestData();
    void RenderMovableLine(glm::mat4& projection, glm::mat4& model);

    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnSelectedShow(const glm::vec3& color, bool show);
    void GetUnSelectedShow(glm::vec3& color, bool& show) const;
    void OpenRandomColor(bool open);
    bool GetOpenRandom() const;
    void SetVertShow(bool show);
    bool GetVertShow() const;
    void SetViewPortSize(const glm::vec2& size);
    void GetAABB(glm::vec2& minimum, glm::vec2& maximum) const;

    // No effect (see the class comment).
    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    void SetColorBarValue(float min, float max);

private:
    std::unique_ptr<CGL2DSegment> m_impl;
};

} // namespace VOREX2DView
