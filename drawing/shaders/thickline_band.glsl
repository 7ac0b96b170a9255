
// Thick lines: each line primitive becomes a band u_thickness pixels wide on screen,
// centred on the line and cut square at its end points, whatever the zoom. The stage that
// includes this text declares the layouts and defines ThickLineVertexOutputs(), which
// writes its per-vertex outputs before each emitted vertex.
uniform vec2 u_viewportSize;
uniform float u_thickness = 4.0;

void ThickLineVertexOutputs();

void EmitThickLine(vec4 p1, vec4 p2)
{
    // Direction in pixels, so that a non-square viewport keeps the band perpendicular.
    vec2 pixels = (p2.xy / p2.w - p1.xy / p1.w) * u_viewportSize;
    // A line of no length on screen has no direction and gives no band.
    if (dot(pixels, pixels) <= 0.0)
        return;
    vec2 dir = normalize(pixels);
    // Half the thickness on each side: one pixel is 2 / u_viewportSize in clip units.
    vec2 offset = vec2(-dir.y, dir.x) * u_thickness / u_viewportSize;

    ThickLineVertexOutputs();
    gl_Position = p1 + vec4(offset * p1.w, 0.0, 0.0);
    EmitVertex();
    ThickLineVertexOutputs();
    gl_Position = p1 - vec4(offset * p1.w, 0.0, 0.0);
    EmitVertex();
    ThickLineVertexOutputs();
    gl_Position = p2 + vec4(offset * p2.w, 0.0, 0.0);
    EmitVertex();
    ThickLineVertexOutputs();
    gl_Position = p2 - vec4(offset * p2.w, 0.0, 0.0);
    EmitVertex();
    EndPrimitive();
}
