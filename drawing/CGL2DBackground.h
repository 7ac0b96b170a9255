// CGL2DBackground: clears the frame and fills the viewport with a vertical gradient.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, drawn and destroyed with the view's context current, after GL2DInitialization.
// Drawn first in each frame: it clears colour and depth and leaves the depth test off.
class CGL2DBackground
{
public:
    CGL2DBackground();
    ~CGL2DBackground();
    CGL2DBackground(const CGL2DBackground&) = delete;
    CGL2DBackground& operator=(const CGL2DBackground&) = delete;

    void RenderBackground();

    void SetBackgroundColor(const glm::vec3& top, const glm::vec3& bottom);
    void SetBackgroundColor(const glm::vec3& color); // one plain colour
    void SetTopColor(const glm::vec3& color);
    void SetBottomColor(const glm::vec3& color);
    glm::vec3 GetTopColor() const;
    glm::vec3 GetBottomColor() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
