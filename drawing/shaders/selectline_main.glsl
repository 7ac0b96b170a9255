
// Selectable lines: the band in the colour of its first vertex, then for a selected segment
// three squares, u_thickness * u_rectScale / 2 pixels a side, on both ends and the middle, in
// SELECTION_SQUARE_COLOUR (defined by the stage).
uniform float u_rectScale = 4.0;

in vec3 VertColor[];
in float SegementSelect[];
out vec3 fColor;
flat out int Discard;

void ThickLineVertexOutputs()
{
    fColor = VertColor[0];
    Discard = 0;
}

void ThickLineSquareOutputs()
{
    fColor = SELECTION_SQUARE_COLOUR;
    Discard = 0;
}

void main()
{
    vec4 p1 = gl_in[0].gl_Position;
    vec4 p2 = gl_in[1].gl_Position;
    EmitThickLine(p1, p2);
    if (SegementSelect[0] > 0.5) {
        float side = u_thickness * u_rectScale;
        EmitSquare(p1, side);
        EmitSquare(p2, side);
        EmitSquare((p1 + p2) * 0.5, side);
    }
}
