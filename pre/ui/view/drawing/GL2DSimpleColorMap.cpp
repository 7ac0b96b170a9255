// Colour-map program sets of the pre-processor's disk and bond classes.
#include "GL2DSimpleColorMap.h"

#include "CGL2DShaderProgram.h"
#include "GL2DSimpleShaderSources.h"

#include <algorithm>
#include <cstdint>

namespace VOREX2DView
{

// Builds the colour-map programs of one drawing class and, at draw time, binds the one its
// colour-bar state asks for. The value table is fixed into the programs when the set is built,
// while mode and colours live in the state, so changing them needs no rebuild. A caller builds set
// and state once, changes the state between frames and binds just before drawing.
GL2DProgramSet BuildSimpleColorMapSet(const std::string& vertexHead, const std::string& fragment,
                                      const std::string& geometry, GL2DSimpleValueTable table)
{
    const char* stage =
        table == GL2DSimpleValueTable::Disk ? ShaderText::simple_value_disk_glsl : ShaderText::simple_value_bond_glsl;
    GL2DProgramSet set;
    // The returned raw pointers pass into unique_ptrs here, so the set owns and deletes the
    // programs.
    for (CGL2DShaderProgram* program : BuildColorMapPrograms(vertexHead, fragment, geometry, stage))
        set.emplace_back(program);
    return set;
}

CGL2DColorBarState MakeSimpleColorBarState(const glm::vec3& selectedColor, const glm::vec3& unselectedColor)
{
    CGL2DColorBarState state;
    state.invert = true;
    state.sendShowFlags = false;
    state.selectedColor = selectedColor;
    state.unselectedColor = unselectedColor;
    return state;
}

void SetSimpleColorBarMode(CGL2DColorBarState& state, int colorMap, int valueType, int segmentNums, int segmentMode)
{
    // The cast wraps: -1 becomes 65535, which is neither of the special value types 0 and 1.
    state.SetColorBarMode(colorMap, static_cast<uint16_t>(valueType), segmentNums, segmentMode);
}

CGL2DShaderProgram& BindSimpleColorMapProgram(const GL2DProgramSet& set, const CGL2DColorBarState& state,
                                              glm::mat4& projection, glm::mat4& model)
{
    // The state keeps the index inside kColorMapProgramCount; the clamp guards a set
    // built short.
    const int last = static_cast<int>(set.size()) - 1;
    // With four programs and index 8, last is 3 and program 3 is bound.
    CGL2DShaderProgram& program = *set[static_cast<size_t>(std::clamp(state.programIndex, 0, last))];
    program.Bind();
    program.SetUniformValue("Projection", projection);
    program.SetUniformValue("Model", model);
    state.SendUniforms(program);
    return program;
}

} // namespace VOREX2DView
