// The nine colour-map programs of the colour-mapped drawing classes (disks, bonds) and
// the colour-bar state that chooses among them.
#pragma once

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace VOREX2DView
{

class CGL2DShaderProgram;

// Number of colour-map programs: 0 selection colours, 1 group colours, 2 Jet,
// 3 BlueToRed, 4 Turbo, 5 HSV, 6 Hot, 7 Gray, 8 ColdToHot.
inline constexpr int kColorMapProgramCount = 9;

// Builds the nine programs in index order from the class's vertex head, fragment text and
// optional geometry text (empty: no geometry stage). Each vertex text is the head, the
// shared normalisation (ColorBarQuantity() and ColorBarRatio(value) with the colour-bar
// uniforms), the value stage and one colour body (CalColor), in this order.
// valueStage null takes this library's stage ColorBarValueStage(): its head declares the
// inputs Vx, Vy, Dx, Dy, Group, Select, the uniforms SelectedColor and UnselectedColor,
// the outputs iDiscard (flat int) and VertColor, and calls ColorBarValueStage() from main.
// A class with its own value table passes its stage text instead; its head declares
// Vx, Vy, Dx, Dy, VertColor and whatever its stage reads. A program that fails to link
// stays in the vector and its log goes to standard output. The caller owns the programs.
// Needs a current context.
std::vector<CGL2DShaderProgram*> BuildColorMapPrograms(const std::string& vertexText, const std::string& fragmentText,
                                                       const std::string& geometryText,
                                                       const char* valueStage = nullptr);

// Colour-bar settings of one colour-mapped drawing class, and the uniforms it sends.
struct CGL2DColorBarState
{
    int programIndex = 0;
    int valueType = 0;
    float barMin = 0.0f;
    float barMax = 0.0f;
    int segmentNums = 10;
    bool invert = false;
    bool gradient = true;
    bool showSelected = true;
    bool showUnselected = true;
    glm::vec3 selectedColor{1.0f, 0.0f, 0.0f};
    glm::vec3 unselectedColor{0.0f, 0.0f, 1.0f};
    // Whether program 0 receives ShowSelected and ShowUnselected (false for programs
    // whose texts have no such uniforms).
    bool sendShowFlags = true;

    // colorMap: 0 group colours, 1 Jet ... 7 ColdToHot, negative inverts. Codes beyond
    // 7 in magnitude choose the last map. valueType 0 forces selection colours, 1 group
    // colours. segmentMode 0 is a continuous bar, anything else discrete.
    void SetColorBarMode(int colorMap, int valueType, int segmentNums, int segmentMode);
    // An empty range (below 1e-8) becomes [min, min + 1].
    void SetColorBarValue(float min, float max);
    // Sends the uniform group of the program index to the bound program.
    void SendUniforms(CGL2DShaderProgram& program) const;
};

} // namespace VOREX2DView
