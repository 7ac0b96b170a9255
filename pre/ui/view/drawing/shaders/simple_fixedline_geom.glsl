
// Fixed lines: the band in the colour of its first vertex, then for a selected segment
// three black squares, u_thickness * u_rectScale / 2 pixels a side, on both ends and the
// middle.
in vec3 VertColor[];
in float SegementSelect[];
out vec3 fColor;
flat out int Discard;

uniform float u_rectScale = 4.0;

void ThickLineVertexOutputs()
{
    fColor = VertColor[0];
    Discard = 0;
}

void EmitSquare(vec4 q)
{
    float h = u_thickness * u_rectScale * 0.5;
    vec2 c = (q.xy / q.w) * u_viewportSize;
    vec2 corners[4] = vec2[4](c + vec2(-h, h), c + vec2(-h, -h), c + vec2(h, h), c + vec2(h, -h));
    for (int i = 0; i < 4; ++i) {
        fColor = vec3(0.0);
        Discard = 0;
        gl_Position = vec4(corners[i] / u_viewportSize * q.w, q.z, q.w);
        EmitVertex();
    }
    EndPrimitive();
}

void main()
{
    vec4 p1 = gl_in[0].gl_Position;
    vec4 p2 = gl_in[1].gl_Position;
    EmitThickLine(p1, p2);
    if (SegementSelect[0] > 0.5) {
        EmitSquare(p1);
        EmitSquare(p2);
        EmitSquare((p1 + p2) * 0.5);
    }
}
