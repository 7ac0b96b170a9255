// CGL2DMovableLine: the "MovableLine" layer, drawn exactly like CGL2DSegment under its own
// name. Movable lines keep their selection colours: the colour-bar setters are accepted
// for the views' common interface and change nothing.
#pragma once

#include "CGL2DSegment.h"

namespace VOREX2DView
{

// Created, fed, drawn and destroyed with the view's context current. No call throws.
class CGL2DMovableLine : public CGL2DSegment
{
public:
    void RenderMovableLine(glm::mat4& projection, glm::mat4& model);

    // No effect (see the class comment).
    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    void SetColorBarValue(float min, float max);
};

} // namespace VOREX2DView
