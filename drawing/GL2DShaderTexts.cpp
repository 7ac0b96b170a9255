// The exported shader texts, taken from the embedded sources.
#include "GL2DShaderTexts.h"

#include "GL2DLineShaderSources.h"

namespace VOREX2DView
{

const char* PlainPositionVertexText() { return ShaderText::polygon_vert; }

const char* UniformColorFragmentText() { return ShaderText::polygon_frag; }

const char* SegmentVertexText() { return ShaderText::segment_vert; }

} // namespace VOREX2DView
