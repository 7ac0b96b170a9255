// Shader texts of this library that drawing classes built outside it compose with, so
// that each text exists once.
#pragma once

namespace VOREX2DView {

// Vertex text of plain model-space geometry: attribute 0 aPos (vec2), uniforms Projection
// and Model, depth 0.
const char* PlainPositionVertexText();
// Fragment text of one uniform colour: uniform vec3 Color, opaque.
const char* UniformColorFragmentText();

} // namespace VOREX2DView
