
// End squares: black, centred on each end point; hidden with their segment.
uniform bool ShowVertRect = false;

void ThickLineSquareOutputs()
{
    fColor = vec3(0.0);
    Discard = iDiscard[0];
}

void main()
{
    EmitThickLine(gl_in[0].gl_Position, gl_in[1].gl_Position);
    if (ShowVertRect) {
        EmitSquare(gl_in[0].gl_Position);
        EmitSquare(gl_in[1].gl_Position);
    }
}
