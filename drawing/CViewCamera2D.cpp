// CViewCamera2D: camera arithmetic of the 2D views.
#include "CViewCamera2D.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace VOREX2DView
{

// Keeps the shift, zoom and turn of a 2D view and converts between device pixels and model
// coordinates. Resize() supplies the viewport size that the projection and ScreenToWorld() divide
// by, so it has to succeed before pixel positions mean anything. Pan and wheel convert positions
// through the current matrices, then correct the shift by the difference. Fits replace zoom and
// shift together and leave the rotation alone.
void CViewCamera2D::SetViewAngle(float moveX, float moveY, float zoom)
{
    if (std::isfinite(moveX))
        m_moveX = moveX;
    if (std::isfinite(moveY))
        m_moveY = moveY;
    // Positive infinity keeps the old zoom, though the shifts above are already stored.
    if (std::isinf(zoom) && zoom > 0)
        return;
    // The comparison is false for NaN, which therefore ends at the minimum like a zoom that is too
    // small.
    m_zoom = (zoom >= kMinimumZoom) ? std::min(zoom, kMaximumZoom) : kMinimumZoom;
}

void CViewCamera2D::ResetMove()
{
    m_moveX = 0.0f;
    m_moveY = 0.0f;
}

bool CViewCamera2D::Resize(int width, int height, double pixelRatio)
{
    if (width < 1 || height < 1)
        return false;
    // Written as a negated test so that NaN also falls back to 1.
    if (!(pixelRatio > 0.0) || !std::isfinite(pixelRatio))
        pixelRatio = 1.0;
    m_pixelRatio = pixelRatio;
    // Truncates: 801 logical pixels at ratio 1.25 give 1001 device pixels.
    m_viewportWidth = static_cast<int>(width * pixelRatio);
    m_viewportHeight = static_cast<int>(height * pixelRatio);
    return true;
}

glm::mat4 CViewCamera2D::ProjectionFor(float zoom) const
{
    const float w = static_cast<float>(m_viewportWidth);
    const float h = static_cast<float>(m_viewportHeight);
    // One device pixel spans 2/zoom world units: 800 pixels at zoom 2 show -400..400.
    return glm::ortho(-w / zoom, w / zoom, -h / zoom, h / zoom, m_near, m_far);
}

glm::mat4 CViewCamera2D::Projection() const { return ProjectionFor(m_zoom); }

glm::mat4 CViewCamera2D::Model() const
{
    return glm::translate(glm::mat4(1.0f), glm::vec3(m_moveX, m_moveY, 0.0f)) * glm::mat4_cast(m_rotation);
}

glm::dvec2 CViewCamera2D::ScreenToWorld(double x, double y) const
{
    const glm::dmat4 inverse = glm::inverse(glm::dmat4(Projection() * Model()));
    // Maps pixels to -1..1 and flips y, as pixels count downwards: in an 800 x 600 viewport (600,
    // 300) becomes (0.5, 0), which is (200, 0) at zoom 2 without shift or turn.
    const glm::dvec4 ndc(2.0 * x / m_viewportWidth - 1.0, 1.0 - 2.0 * y / m_viewportHeight, 0.0, 1.0);
    const glm::dvec4 world = inverse * ndc;
    if (world.w == 0.0)
        return {world.x, world.y};
    return {world.x / world.w, world.y / world.w};
}

bool CViewCamera2D::FitBox(const glm::vec2& minimum, const glm::vec2& maximum, double widgetWidth, double widgetHeight)
{
    const double dx = static_cast<double>(maximum.x) - minimum.x;
    const double dy = static_cast<double>(maximum.y) - minimum.y;
    if (!(dx > 0.0) || !(dy > 0.0))
        return false;
    // The tighter axis decides: a 10 x 5 box in an 800 x 600 widget at ratio 1 and factor 1.95
    // gives min(80, 120) * 1.95 = 156.
    const double zoom =
        static_cast<double>(m_fitFactor) * std::min(widgetWidth * m_pixelRatio / dx, widgetHeight * m_pixelRatio / dy);
    const double centreX = -(static_cast<double>(minimum.x) + maximum.x) / 2.0;
    const double centreY = -(static_cast<double>(minimum.y) + maximum.y) / 2.0;
    // Checked before any member is written, so a refused fit leaves the camera as it was.
    if (!std::isfinite(zoom) || !(zoom > 0.0) || !std::isfinite(centreX) || !std::isfinite(centreY))
        return false;
    m_zoom = std::clamp(static_cast<float>(zoom), kMinimumZoom, kMaximumZoom);
    m_moveX = static_cast<float>(centreX);
    m_moveY = static_cast<float>(centreY);
    return true;
}

bool CViewCamera2D::FitArea(const glm::vec2& minimum, const glm::vec2& maximum, double widgetWidth, double widgetHeight)
{
    glm::vec2 low(std::min(minimum.x, 1e30f), std::min(minimum.y, 1e30f));
    glm::vec2 high(std::max(maximum.x, -1e30f), std::max(maximum.y, -1e30f));
    // Only x is tested to recognise the empty area; the 20 x 20 substitute keeps FitBox() from
    // refusing it.
    if (low.x > 1e29f)
    {
        low = glm::vec2(-10.0f, -10.0f);
        high = glm::vec2(10.0f, 10.0f);
    }
    return FitBox(low, high, widgetWidth, widgetHeight);
}

glm::dvec2 CViewCamera2D::TurnedShift(const glm::dvec2& modelShift) const
{
    // The shift is applied after the turn: a model-coordinate difference is turned first, so
    // the model point under the cursor stays there in a turned view too.
    const glm::dvec3 turned = glm::dmat3(glm::mat3_cast(m_rotation)) * glm::dvec3(modelShift, 0.0);
    return {turned.x, turned.y};
}

void CViewCamera2D::Pan(const glm::dvec2& from, const glm::dvec2& to)
{
    // Both positions go through the same unchanged camera, so their difference is the drag in
    // model coordinates.
    const glm::dvec2 w0 = ScreenToWorld(from.x, from.y);
    const glm::dvec2 w1 = ScreenToWorld(to.x, to.y);
    const glm::dvec2 shift = TurnedShift(w1 - w0);
    const float moveX = static_cast<float>(m_moveX + shift.x);
    const float moveY = static_cast<float>(m_moveY + shift.y);
    if (std::isfinite(moveX) && std::isfinite(moveY))
    {
        m_moveX = moveX;
        m_moveY = moveY;
    }
}

void CViewCamera2D::Wheel(const glm::dvec2& position, double angleDelta)
{
    // Taken before the zoom changes; w1 below is the same pixel afterwards, and their difference
    // is the drift to cancel.
    const glm::dvec2 w0 = ScreenToWorld(position.x, position.y);
    // Each notch multiplies: zoom 100 becomes 110 for +120 and about 90.9 for -120.
    const double zoom = m_zoom * std::pow(1.1, angleDelta / 120.0);
    if (!std::isfinite(zoom))
        return;
    m_zoom = static_cast<float>(std::clamp(zoom, static_cast<double>(kMinimumZoom), static_cast<double>(kMaximumZoom)));
    const glm::dvec2 w1 = ScreenToWorld(position.x, position.y);
    const glm::dvec2 shift = TurnedShift(w1 - w0);
    const float moveX = static_cast<float>(m_moveX + shift.x);
    const float moveY = static_cast<float>(m_moveY + shift.y);
    // If the corrected shift is not finite, the new zoom still stands and only the shift keeps its
    // old value.
    if (std::isfinite(moveX) && std::isfinite(moveY))
    {
        m_moveX = moveX;
        m_moveY = moveY;
    }
}

void CViewCamera2D::PressKey(Key key)
{
    switch (key)
    {
    case Key::Left: m_moveX -= m_panStep; break;
    case Key::Right: m_moveX += m_panStep; break;
    case Key::Up: m_moveY += m_panStep; break;
    case Key::Down: m_moveY -= m_panStep; break;
    // Adds a fixed step, unlike the wheel's factor: with the defaults 53.95 becomes 153.95.
    case Key::ZoomIn: m_zoom = std::clamp(m_zoom + m_zoomStep, kMinimumZoom, kMaximumZoom); break;
    case Key::Rotate:
        m_rotation = m_rotation * glm::angleAxis(glm::radians(m_rotationStepDegrees), glm::vec3(0.0f, 0.0f, 1.0f));
        break;
    }
}

} // namespace VOREX2DView
