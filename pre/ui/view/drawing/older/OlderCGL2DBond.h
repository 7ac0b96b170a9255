// Older bond drawing class of the pre-processor (14 floats per bond: the quad's four
// corners, Vx, Vy, Dx, Dy, an unused float, Select), coloured by a fixed set of ramps.
// Kept in a namespace of its own so that it never meets the drawing library's class of
// the same name; nothing in the programs uses it.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView::Older
{

// Created, fed, drawn and destroyed with the context current; the destructor deletes the
// vertex arrays, buffers and programs. Not copyable. No call throws.
class CGL2DBond
{
public:
    CGL2DBond();
    ~CGL2DBond();
    CGL2DBond(const CGL2DBond&) = delete;
    CGL2DBond& operator=(const CGL2DBond&) = delete;

    // floatCount / 14 bonds, copied; no whole bond draws nothing.
    void LoadViewData(int floatCount, const float* data);
    void RenderBond(glm::mat4& projection, glm::mat4& model);
    // Colour type 0 selection colours, 1 Jet, 2 Hot, 3 hue wheel, 4 grey, 5 reversed Jet,
    // others a hash colour; the value type chooses the bond's value. Rebuilds.
    void SetColorBarMode(unsigned short colorType, unsigned short valueType, int unused);
    void SetColorBarValue(float min, float max);
    void SetShowBondAndLine(bool showBond, bool showLine);
    void SetSelectedShow(const glm::vec3& color, bool show);
    void GetSelectedShow(glm::vec3& color, bool& show) const;
    void SetUnselectedShow(const glm::vec3& color, bool show);
    void GetUnSelectedShow(glm::vec3& color, bool& show) const;
    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    void SetViewPortSize(const glm::vec2& size);
    int GetColorType() const;
    float GetBarValueMin() const;
    float GetBarValueMax() const;
    // Kept for the interface; has no effect.
    void OpenRandomColor(bool open);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView::Older
