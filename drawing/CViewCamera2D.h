// CViewCamera2D: the camera of a 2D view (shift, zoom and turn) without OpenGL or widgets.
//
// The visible world rectangle of a w × h viewport (device pixels) is 2·w/Zoom wide and
// 2·h/Zoom high; the model is first turned about the world origin by the rotation, then
// shifted by (MoveX, MoveY). Every view of the three programs drives one of these from its
// mouse, wheel and key handlers and builds its matrices from it. Zoom stays within
// kMinimumZoom..kMaximumZoom (wheel, zoom key, stored view angles and fits), so the projection
// is never singular and a pan never turns into NaN.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace VOREX2DView
{

class CViewCamera2D
{
public:
    static constexpr float kMinimumZoom = 1e-6f;
    static constexpr float kMaximumZoom = 1e12f;
    static constexpr float kInitialZoom = 53.95f;
    static constexpr float kDefaultFitFactor = 1.95f;

    enum class Key
    {
        Left,
        Right,
        Up,
        Down,
        ZoomIn,
        Rotate
    };

    float MoveX() const { return m_moveX; }
    float MoveY() const { return m_moveY; }
    float Zoom() const { return m_zoom; }
    const glm::quat& Rotation() const { return m_rotation; }
    double PixelRatio() const { return m_pixelRatio; }
    int ViewportWidth() const { return m_viewportWidth; }
    int ViewportHeight() const { return m_viewportHeight; }

    void SetPanStep(float step) { m_panStep = step; }
    void SetZoomStep(float step) { m_zoomStep = step; }
    void SetRotationStepDegrees(float degrees) { m_rotationStepDegrees = degrees; }
    // Depth range of the orthographic projection (default near −1, far 10).
    void SetDepthRange(float nearPlane, float farPlane)
    {
        m_near = nearPlane;
        m_far = farPlane;
    }

    // The factor FitBox multiplies the tighter pixels-per-unit ratio by (a view's own number).
    void SetFitFactor(float factor) { m_fitFactor = factor; }
    float FitFactor() const { return m_fitFactor; }

    // Stores the three values; a zoom below kMinimumZoom (or not a number) becomes kMinimumZoom,
    // a finite zoom above kMaximumZoom becomes kMaximumZoom, a shift that is not finite keeps the old one. The rotation stays.
    void SetViewAngle(float moveX, float moveY, float zoom);
    // Shift back to the origin; zoom and rotation stay.
    void ResetMove();

    // Takes a new viewport of w × h logical pixels at the given device pixel ratio; the viewport
    // becomes w·ratio × h·ratio device pixels (truncated). False, and nothing changes, when w or h
    // is below 1.
    bool Resize(int width, int height, double pixelRatio);

    // Orthographic projection (the depth range above) and model matrix (translate · rotate).
    glm::mat4 Projection() const;
    glm::mat4 Model() const;

    // Device-pixel position (origin top left) to world position. A zero fourth component after
    // the inverse transform returns the first two components as they are.
    glm::dvec2 ScreenToWorld(double x, double y) const;

    // Fits the box into a widget of the given logical size: Zoom = fit factor · min(W·ratio/dx, H·ratio/dy)
    // (clamped into the zoom limits)
    // and the box centre at the view centre. False, and nothing changes, unless dx and dy are both
    // positive and the result is finite.
    bool FitBox(const glm::vec2& minimum, const glm::vec2& maximum, double widgetWidth, double widgetHeight);
    // The fit of a drawing object's bounding box: a box that was never widened (minimum above
    // 1e29) is the empty area and fits −10..10 × −10..10.
    bool FitArea(const glm::vec2& minimum, const glm::vec2& maximum, double widgetWidth, double widgetHeight);

    // Middle-button pan from one device-pixel position to another: the model point under the
    // first position ends under the second.
    void Pan(const glm::dvec2& from, const glm::dvec2& to);
    // Wheel at a device-pixel position; angleDelta 120 is one notch (factor 1.1). The model point
    // under the cursor stays put, turned or not.
    void Wheel(const glm::dvec2& position, double angleDelta);
    void PressKey(Key key);

private:
    glm::mat4 ProjectionFor(float zoom) const;
    // A shift in model coordinates as a shift of MoveX, MoveY (turned by the rotation).
    glm::dvec2 TurnedShift(const glm::dvec2& modelShift) const;

    float m_moveX = 0.0f;
    float m_moveY = 0.0f;
    float m_zoom = kInitialZoom;
    float m_zoomStep = 100.0f;
    float m_panStep = 20.0f;
    float m_rotationStepDegrees = 10.0f;
    float m_fitFactor = kDefaultFitFactor;
    double m_pixelRatio = 1.0;
    int m_viewportWidth = -1;
    int m_viewportHeight = -1;
    float m_near = -1.0f;
    float m_far = 10.0f;
    glm::quat m_rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace VOREX2DView
