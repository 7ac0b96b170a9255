// Geometry-stage texts of the thick-line technique: every line primitive becomes a band of
// a fixed width in pixels. One band text serves segments, movable lines, bolts, the
// calculation area, micro-cracks and bond outlines.
#pragma once

#include <string>
#include <string_view>

namespace VOREX2DView
{

// A complete geometry stage: the version and layouts (lines in, a triangle strip of at most
// `maxVertices` vertices out), then `io` (the stage's inputs and outputs and its definition
// of ThickLineVertexOutputs()), then the shared band function EmitThickLine(p1, p2) with
// its uniforms u_viewportSize and u_thickness, then `mainText` (the stage's main).
std::string ThickLineGeometryText(int maxVertices, std::string_view io, std::string_view mainText);

// The stage that widens each line to a band and passes nothing on (the fragment stage
// colours it from uniforms).
std::string PlainThickLineGeometryText();

// The stage that widens each line to a band in the colour of its first vertex, passing
// the flat discard flag on (inputs VertColor[] and iDiscard[], outputs fColor and Discard).
std::string ColoredThickLineGeometryText();

// A stage whose main draws squares too: ThickLineGeometryText with the shared square text
// (EmitSquare(q, side); the stage defines ThickLineSquareOutputs()) ahead of `mainText`.
std::string ThickLineSquaresGeometryText(int maxVertices, std::string_view io, std::string_view mainText);

// The stages of a selectable line layer: vertices (aPos at 0, Select at 2) coloured by
// SelectedColor and UnselectedColor, bands in that colour, and three squares (u_rectScale 4)
// on both ends and the middle of a selected segment in `squareColour` (a GLSL expression, e.g.
// "VertColor[0]" for the segment's colour). The bands pass the discard flag 0 on, for the
// fragment stage below.
const char* SelectLineVertexText();
std::string SelectLineGeometryText(std::string_view squareColour);

// The fragment stage for those bands.
const char* ColoredThickLineFragmentText();

} // namespace VOREX2DView
