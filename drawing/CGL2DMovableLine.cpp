// CGL2DMovableLine: forwards to the segment drawing.
#include "CGL2DMovableLine.h"

#include "CGL2DSegment.h"

namespace VOREX2DView
{

CGL2DMovableLine::CGL2DMovableLine() : m_impl(std::make_unique<CGL2DSegment>()) {}

CGL2DMovableLine::~CGL2DMovableLine() = default;

void CGL2DMovableLine::LoadViewData(int floatCount, const float* data) { m_impl->LoadViewData(floatCount, data); }

void CGL2DMovableLine::LoadData(std::vector<glm::vec2>& points) { m_impl->LoadData(points); }

void CGL2DMovableLine::LoadTestData() { m_impl->LoadTestData(); }

void CGL2DMovableLine::RenderMovableLine(glm::mat4& projection, glm::mat4& model)
{
    m_impl->RenderSegment(projection, model);
}

void CGL2DMovableLine::SetLineWidth(float pixels) { m_impl->SetLineWidth(pixels); }

float CGL2DMovableLine::GetLineWidth() const { return m_impl->GetLineWidth(); }

void CGL2DMovableLine::SetSelectedShow(const glm::vec3& color, bool show) { m_impl->SetSelectedShow(color, show); }

void CGL2DMovableLine::GetSelectedShow(glm::vec3& color, bool& show) const { m_impl->GetSelectedShow(color, show); }

void CGL2DMovableLine::SetUnSelectedShow(const glm::vec3& color, bool show) { m_impl->SetUnSelectedShow(color, show); }

void CGL2DMovableLine::GetUnSelectedShow(glm::vec3& color, bool& show) const { m_impl->GetUnSelectedShow(color, show); }

void CGL2DMovableLine::OpenRandomColor(bool open) { m_impl->OpenRandomColor(open); }

bool CGL2DMovableLine::GetOpenRandom() const { return m_impl->GetOpenRandom(); }

void CGL2DMovableLine::SetVertShow(bool show) { m_impl->SetVertShow(show); }

bool CGL2DMovableLine::GetVertShow() const { return m_impl->GetVertShow(); }

void CGL2DMovableLine::SetViewPortSize(const glm::vec2& size) { m_impl->SetViewPortSize(size); }

void CGL2DMovableLine::GetAABB(glm::vec2& minimum, glm::vec2& maximum) const { m_impl->GetAABB(minimum, maximum); }

void CGL2DMovableLine::SetColorBarMode(int, int, int, int) {}

void CGL2DMovableLine::SetColorBarValue(float, float) {}

} // namespace VOREX2DView
