// Composition of the thick-line geometry stages from the shared band text.
#include "CGL2DSegmentThickLine.h"

#include "GL2DLineShaderSources.h"

namespace VOREX2DView
{

// The version line leads because GLSL allows only comments and white space ahead of it. The pieces
// are joined without separators, in the order band text, io, main text, so each has to end where
// the next can begin.
std::string ThickLineGeometryText(int maxVertices, std::string_view io, std::string_view mainText)
{
    std::string text = "#version 330\nlayout (lines) in;\nlayout (triangle_strip, max_vertices = ";
    text += std::to_string(maxVertices);
    text += ") out;\n";
    text += ShaderText::thickline_band_glsl;
    text += io;
    text += mainText;
    return text;
}

std::string PlainThickLineGeometryText()
{
    return ThickLineGeometryText(4, "void ThickLineVertexOutputs() {}\n", ShaderText::thickline_main_glsl);
}

std::string ColoredThickLineGeometryText()
{
    return ThickLineGeometryText(4, ShaderText::thickline_color_io_glsl, ShaderText::thickline_main_glsl);
}

std::string ThickLineSquaresGeometryText(int maxVertices, std::string_view io, std::string_view mainText)
{
    // The square text travels in front of the main text as one argument, so it lands after the
    // band text and io, and main can call it.
    std::string text(ShaderText::thickline_square_glsl);
    text += mainText;
    return ThickLineGeometryText(maxVertices, io, text);
}

const char* SelectLineVertexText() { return ShaderText::selectline_vert; }

std::string SelectLineGeometryText(std::string_view squareColour)
{
    // The colour is passed as a macro, so it is an expression expanded where it is used, not a
    // value fixed here. The newline ends the directive; without it the text that follows would
    // become part of the macro.
    std::string io = "#define SELECTION_SQUARE_COLOUR ";
    io += squareColour;
    io += "\n";
    // The band (4 vertices) and three squares (4 each).
    return ThickLineSquaresGeometryText(16, io, ShaderText::selectline_main_glsl);
}

const char* ColoredThickLineFragmentText() { return ShaderText::thickline_color_frag; }

} // namespace VOREX2DView
