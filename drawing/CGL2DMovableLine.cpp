// CGL2DMovableLine: the segment drawing under the movable lines' names.
#include "CGL2DMovableLine.h"

namespace VOREX2DView
{

void CGL2DMovableLine::RenderMovableLine(glm::mat4& projection, glm::mat4& model) { RenderSegment(projection, model); }

void CGL2DMovableLine::SetColorBarMode(int, int, int, int) {}

void CGL2DMovableLine::SetColorBarValue(float, float) {}

} // namespace VOREX2DView
