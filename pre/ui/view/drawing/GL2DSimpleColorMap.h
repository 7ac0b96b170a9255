// Colour-map program sets of the pre-processor's disk and bond classes: the drawing
// library's nine colour bodies behind each class's own value table, and the colour-bar
// state that chooses among them.
#pragma once

#include "GL2DColorMap.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace VOREX2DView
{

class CGL2DShaderProgram;

using GL2DProgramSet = std::vector<std::unique_ptr<CGL2DShaderProgram>>;

// Which value table a set's vertex texts carry (see the stage texts): value type 1 shows
// the program's own selection colours (disks) or its own unselected colour (bonds).
enum class GL2DSimpleValueTable
{
    Disk,
    Bond
};

// The set of kColorMapProgramCount programs, index 0 selection colours, 1 hash colours,
// 2 Jet, 3 BlueToRed, 4 Turbo, 5 HSV, 6 Hot, 7 Gray, 8 ColdToHot, built with the library's
// BuildColorMapPrograms from a vertex head that declares Vx, Vy, Dx, Dy, Select,
// SelectedColor, UnselectedColor and VertColor, and calls CalValue() from main.
// A program that fails to link keeps its place. Needs a current context.
GL2DProgramSet BuildSimpleColorMapSet(const std::string& vertexHead, const std::string& fragment,
                                      const std::string& geometry, GL2DSimpleValueTable table);

// Colour-bar state of a pre-processor class: the library's state with this processor's
// defaults (inverted bar until the first mode is set; no show flags in the programs).
CGL2DColorBarState MakeSimpleColorBarState(const glm::vec3& selectedColor, const glm::vec3& unselectedColor);

// The colour-bar mode rule of these classes: the value type is taken as an unsigned 16-bit
// number, then the library's rule applies (program |colorMap| + 1 kept inside the set,
// 0 for value type 0, 1 for value type 1, negative codes invert, segmentMode 0 continuous).
void SetSimpleColorBarMode(CGL2DColorBarState& state, int colorMap, int valueType, int segmentNums, int segmentMode);

// Binds the state's program of `set` and sends the matrices and the colour-bar uniforms.
// Returns the bound program (the caller unbinds it).
CGL2DShaderProgram& BindSimpleColorMapProgram(const GL2DProgramSet& set, const CGL2DColorBarState& state,
                                              glm::mat4& projection, glm::mat4& model);

} // namespace VOREX2DView
