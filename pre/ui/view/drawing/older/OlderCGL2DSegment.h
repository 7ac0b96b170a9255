// Older segment drawing class of the pre-processor (6 floats per segment: x1, y1, x2, y2,
// value, select) as bands of a fixed width in pixels, without end squares or bounds.
// Kept in a namespace of its own so that it never meets the drawing library's class of the
// same name; nothing in the programs uses it.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView::Older
{

// Created, fed, drawn and destroyed with the context current; the destructor deletes the
// vertex array, buffer and program. Not copyable. No call throws.
class CGL2DSegment
{
public:
    CGL2DSegment();
    ~CGL2DSegment();
    CGL2DSegment(const CGL2DSegment&) = delete;
    CGL2DSegment& operator=(const CGL2DSegment&) = delete;

    // floatCount / 6 segments; no whole segment draws nothing.
    void LoadViewData(int floatCount, const float* data);
    // Kept for the interface; has no effect.
    void LoadData(std::vector<glm::vec2>& points);
    // One unselected segment from (0, 0) to (50, 50).
    void LoadTestData();
    void RenderSegment(glm::mat4& projection, glm::mat4& model);
    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnSelectedShow(const glm::vec3& color, bool show);
    void GetUnSelectedShow(glm::vec3& color, bool& show) const;
    void OpenRandomColor(bool open);
    bool GetOpenRandom() const;
    void SetViewPortSize(const glm::vec2& size);
    // Computes nothing: this class keeps no bounds, and the arguments are left as given.
    void GetAABB(glm::vec2& minimum, glm::vec2& maximum) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView::Older
