// Colour-map programs and the colour-bar state of the colour-mapped drawing classes.
#include "GL2DColorMap.h"

#include "CGL2DShaderProgram.h"
#include "GL2DShaderSources.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace VOREX2DView
{

namespace
{

// Builds one shader program per colour map and keeps the settings that pick among them. The order
// of this table is the program index: BuildColorMapPrograms() returns its vector in the same
// order, and SetColorBarMode() computes programIndex to match. SendUniforms() then sends the
// settings that suit that index, so a new or moved entry has to be followed in all three places.
const char* const kColorBodies[kColorMapProgramCount] = {
    ShaderText::colormap0_selection_glsl, ShaderText::colormap1_group_glsl, ShaderText::colormap2_jet_glsl,
    ShaderText::colormap3_bluetored_glsl, ShaderText::colormap4_turbo_glsl, ShaderText::colormap5_hsv_glsl,
    ShaderText::colormap6_hot_glsl,       ShaderText::colormap7_gray_glsl,  ShaderText::colormap8_coldtohot_glsl,
};

} // namespace

std::vector<CGL2DShaderProgram*> BuildColorMapPrograms(const std::string& vertexText, const std::string& fragmentText,
                                                       const std::string& geometryText, const char* valueStage)
{
    const std::string stage = std::string(ShaderText::colorbar_ratio_glsl) +
                              (valueStage != nullptr ? valueStage : ShaderText::colorbar_stage_glsl);
    std::vector<CGL2DShaderProgram*> programs;
    programs.reserve(kColorMapProgramCount);
    for (const char* body : kColorBodies)
    {
        auto* program = new CGL2DShaderProgram;
        program->AddShaderFromSourceCode(CGL2DShaderType::Vertex, vertexText + stage + body);
        program->AddShaderFromSourceCode(CGL2DShaderType::Fragment, fragmentText);
        if (!geometryText.empty())
            program->AddShaderFromSourceCode(CGL2DShaderType::Geometry, geometryText);
        if (!program->Link())
            program->PrintLog();
        // Added even when linking failed, so later programs keep their index.
        programs.push_back(program);
    }
    return programs;
}

void CGL2DColorBarState::SetColorBarMode(int colorMap, int type, int segments, int segmentMode)
{
    // Magnitude taken in 64 bits so that the most negative int is safe; unknown codes
    // fall on the last map instead of indexing past the programs.
    const int64_t magnitude = std::llabs(static_cast<long long>(colorMap));
    // Index 0 is the selection program, so map codes are shifted by one: 0 gives 1, -3 gives 4
    // with invert set, and 12 is capped at 8.
    programIndex = static_cast<int>(std::min<int64_t>(magnitude + 1, kColorMapProgramCount - 1));
    valueType = type;
    // Value types 0 and 1 override the map chosen above.
    if (type == 0)
        programIndex = 0;
    else if (type == 1)
        programIndex = 1;
    invert = colorMap < 0;
    segmentNums = segments;
    gradient = segmentMode == 0;
}

void CGL2DColorBarState::SetColorBarValue(float min, float max)
{
    barMin = min;
    barMax = max;
    // Equal limits are widened, so 5 and 5 become 5..6; the absolute difference leaves a reversed
    // range such as 5..3 as given.
    if (std::fabs(static_cast<double>(max - min)) < 1e-8)
        barMax = min + 1.0f;
}

void CGL2DColorBarState::SendUniforms(CGL2DShaderProgram& program) const
{
    // The selection program takes no colour-bar settings; the group program, index 1, does receive
    // them below.
    if (programIndex < 1)
    {
        // Sending these to a program without them would print a missing-uniform warning.
        if (sendShowFlags)
        {
            program.SetUniformValue("ShowSelected", showSelected);
            program.SetUniformValue("ShowUnselected", showUnselected);
        }
        program.SetUniformValue("SelectedColor", selectedColor);
        program.SetUniformValue("UnselectedColor", unselectedColor);
        return;
    }
    program.SetUniformValue("ValueType", valueType);
    program.SetUniformValue("ColorBarValueMin", static_cast<double>(barMin));
    program.SetUniformValue("ColorBarValueMax", static_cast<double>(barMax));
    program.SetUniformValue("ColorBarInvert", invert);
    program.SetUniformValue("ColorBarSegmentNums", segmentNums);
    program.SetUniformValue("ColorBarSegementGradient", gradient);
}

} // namespace VOREX2DView
