
void main()
{
    EmitThickLine(gl_in[0].gl_Position, gl_in[1].gl_Position);
}
