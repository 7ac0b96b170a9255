
// Squares of the thick-line stage: `side` half-pixel units a side (the units of the band's
// offset), centred on a point. The stage that includes this text defines
// ThickLineSquareOutputs(), which writes its per-vertex outputs before each corner.
void ThickLineSquareOutputs();

void EmitSquare(vec4 q, float side)
{
    float h = side * 0.5;
    vec2 c = (q.xy / q.w) * u_viewportSize;
    vec2 corners[4] = vec2[4](c + vec2(-h, h), c + vec2(-h, -h), c + vec2(h, h), c + vec2(h, -h));
    for (int i = 0; i < 4; ++i) {
        ThickLineSquareOutputs();
        gl_Position = vec4(corners[i] / u_viewportSize * q.w, q.z, q.w);
        EmitVertex();
    }
    EndPrimitive();
}
