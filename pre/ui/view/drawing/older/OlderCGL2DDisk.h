// Older disk drawing class of the pre-processor (9 floats per disk: PosX, PosY, R, Vx, Vy,
// Dx, Dy, Group, Select) as point sprites cut to circles, coloured by a fixed set of
// ramps. Kept in a namespace of its own so that it never meets the drawing library's class
// of the same name; nothing in the programs uses it.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView::Older
{

// Created, fed, drawn and destroyed with the context current; the destructor deletes the
// vertex array, buffer and program. Not copyable. No call throws.
class CGL2DDisk
{
public:
    CGL2DDisk();
    ~CGL2DDisk();
    CGL2DDisk(const CGL2DDisk&) = delete;
    CGL2DDisk& operator=(const CGL2DDisk&) = delete;

    // floatCount / 9 disks, uploaded unchanged; no whole disk draws nothing.
    void LoadViewData(int floatCount, const float* data);
    void RenderDisk(glm::mat4& projection, glm::mat4& model);
    void SetColorBarMode(unsigned short colorType, unsigned short valueType, int unused);
    void SetColorBarValue(float min, float max);
    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnselectedShow(const glm::vec3& color, bool show);
    void GetUnselectedShow(glm::vec3& color, bool& show) const;
    // Viewport in pixels, (800, 600) until set.
    void SetViewPortSize(const glm::vec2& size);
    void OpenRandomColor(bool open);
    bool GetOpenRandom() const;
    int GetColorType() const;
    float GetBarValueMin() const;
    float GetBarValueMax() const;
    // A 10 x 10 grid of disks of radius 3.
    void LoadTestData();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView::Older
