// CGL2DSelectFrame: the outline of a mouse selection (rectangle, circle or free polygon)
// in device pixels, drawn as a closed thick line over the picture.
#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace VOREX2DView
{

// Select modes: 0 none, 1 single point, 2 rectangle, 3 circle, 4 and above polygon.
// Points are device pixels in the widget, origin top-left, y downwards.

// The outline of a path in a select mode: the four corners (mode 2), 100 points on the
// circle through the last point around the first (mode 3), the path itself (mode 4 and
// above); empty for modes below 2 and for an empty path.
std::vector<glm::vec2> BuildSelectOutline(int selectMode, const std::vector<glm::vec2>& path);

// The path a view turns into a selection: first and last point in modes 2 and 3, the
// whole path otherwise; an empty path gives an empty result.
std::vector<glm::vec2> SelectPathForMode(int selectMode, const std::vector<glm::vec2>& path);

// Created, drawn and destroyed with the view's context current; AddPoint also needs it.
class CGL2DSelectFrame
{
public:
    CGL2DSelectFrame();
    ~CGL2DSelectFrame();
    CGL2DSelectFrame(const CGL2DSelectFrame&) = delete;
    CGL2DSelectFrame& operator=(const CGL2DSelectFrame&) = delete;

    void SetSelectMode(int mode);
    int GetSelectMode() const;
    void SetLineWidth(float width);
    float GetLineWidth() const;
    void SetFrameColor(const glm::vec3& color);
    glm::vec3 GetFrameColor() const;

    void LoadFrist(const glm::vec2& point); // starts a new path (ignored in mode 0)
    void AddPoint(const glm::vec2& point);  // extends the path and uploads the outline
    void Clear();
    std::vector<glm::vec2> GetSelectPath();
    const std::vector<glm::vec2>& GetOutline() const;

    // Draws the outline over a drawing area of width x height device pixels.
    void RenderSelectFrame(int width, int height);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
