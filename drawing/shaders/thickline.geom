#version 330
// Widens each line to a band u_thickness pixels wide, centred on the segment.
layout (lines) in;
layout (triangle_strip, max_vertices = 4) out;

uniform vec2 u_viewportSize;
uniform float u_thickness = 4.0;

void main()
{
    vec4 p1 = gl_in[0].gl_Position;
    vec4 p2 = gl_in[1].gl_Position;
    vec2 pixels = (p2.xy / p2.w - p1.xy / p1.w) * u_viewportSize;
    // A segment of no length has no direction and draws nothing.
    if (dot(pixels, pixels) <= 0.0)
        return;
    vec2 dir = normalize(pixels);
    vec2 offset = vec2(-dir.y, dir.x) * u_thickness / u_viewportSize;

    gl_Position = p1 + vec4(offset * p1.w, 0.0, 0.0);
    EmitVertex();
    gl_Position = p1 - vec4(offset * p1.w, 0.0, 0.0);
    EmitVertex();
    gl_Position = p2 + vec4(offset * p2.w, 0.0, 0.0);
    EmitVertex();
    gl_Position = p2 - vec4(offset * p2.w, 0.0, 0.0);
    EmitVertex();
    EndPrimitive();
}
