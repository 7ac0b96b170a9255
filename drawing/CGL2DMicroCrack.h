// CGL2DMicroCrack: draws the "MicroCrack" layer (5 floats per crack, the kind first) as
// bands of a fixed width in pixels, each kind (original, shear, tensile) in its own colour
// with its own show flag, all lengthened or shortened about their midpoints by one factor.
#pragma once

#include <glm/glm.hpp>

#include <memory>

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DMicroCrack
{
public:
    CGL2DMicroCrack();
    ~CGL2DMicroCrack();
    CGL2DMicroCrack(const CGL2DMicroCrack&) = delete;
    CGL2DMicroCrack& operator=(const CGL2DMicroCrack&) = delete;

    // Uploads the floatCount / 5 whole records of `data` (read only during the call). A
    // layer with no whole record (count <= 0 or null data) draws nothing afterwards.
    void LoadViewData(int floatCount, const float* data);
    // Three cracks from the origin: original to (5, 5), shear to (-5, 5), tensile to (5, -5).
    void LoadTestData();
    void RenderMicroCrack(glm::mat4& projection, glm::mat4& model);

    void SetOriginalMicroCrackShow(const glm::vec3& color, bool show);
    void SetShearMicroCrackShow(const glm::vec3& color, bool show);
    void SetTensileMicroCrackShow(const glm::vec3& color, bool show);
    void SetMicroCrackColor(glm::vec3& original, glm::vec3& shear, glm::vec3& tensile);
    void GetMicroCrackColor(glm::vec3& original, glm::vec3& shear, glm::vec3& tensile);
    void SetMicroCrackShow(bool original, bool shear, bool tensile);
    void GetMicroCrackShow(bool& original, bool& shear, bool& tensile);
    // Length factor about each crack's midpoint; a negative factor counts by its size.
    void SetScale(float factor);
    void SetLineWidth(float pixels);
    float GetLineWidth() const;
    void SetViewPortSize(const glm::vec2& size);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace VOREX2DView
