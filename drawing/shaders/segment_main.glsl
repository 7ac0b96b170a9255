
// End squares: black, u_thickness * u_rectScale / 2 pixels a side (three line widths with
// the default scale), centred on each end point; hidden with their segment.
uniform bool ShowVertRect = false;
uniform float u_rectScale = 6.0;

void EmitEndSquare(vec4 p)
{
    float h = u_thickness * u_rectScale * 0.5;
    vec2 c = (p.xy / p.w) * u_viewportSize;
    vec2 corners[4] = vec2[4](c + vec2(-h, h), c + vec2(-h, -h), c + vec2(h, h), c + vec2(h, -h));
    for (int i = 0; i < 4; ++i) {
        fColor = vec3(0.0);
        Discard = iDiscard[0];
        gl_Position = vec4(corners[i] / u_viewportSize * p.w, p.z, p.w);
        EmitVertex();
    }
    EndPrimitive();
}

void main()
{
    EmitThickLine(gl_in[0].gl_Position, gl_in[1].gl_Position);
    if (ShowVertRect) {
        EmitEndSquare(gl_in[0].gl_Position);
        EmitEndSquare(gl_in[1].gl_Position);
    }
}
