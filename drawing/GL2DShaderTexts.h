// Shader texts of this library that drawing classes built outside it compose with, so
// that each text exists once.
#pragma once

namespace VOREX2DView
{

// Vertex text of plain model-space geometry: attribute 0 aPos (vec2), uniforms Projection
// and Model, depth 0.
const char* PlainPositionVertexText();
// Fragment text of one uniform colour: uniform vec3 Color, opaque.
const char* UniformColorFragmentText();
// Vertex text of the segment layers (attributes aPos, Value, Select; selection colours,
// show flags, random colours; outputs VertColor and the flat iDiscard), for the
// coloured thick-line stage.
const char* SegmentVertexText();

} // namespace VOREX2DView
