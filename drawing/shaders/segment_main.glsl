
// End squares: black, u_thickness * u_rectScale / 2 pixels a side (three line widths with
// the default scale), centred on each end point; hidden with their segment.
uniform bool ShowVertRect = false;
uniform float u_rectScale = 6.0;

void ThickLineSquareOutputs()
{
    fColor = vec3(0.0);
    Discard = iDiscard[0];
}

void main()
{
    EmitThickLine(gl_in[0].gl_Position, gl_in[1].gl_Position);
    if (ShowVertRect) {
        EmitSquare(gl_in[0].gl_Position, u_thickness * u_rectScale);
        EmitSquare(gl_in[1].gl_Position, u_thickness * u_rectScale);
    }
}
