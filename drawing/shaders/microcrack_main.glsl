
// Each crack is lengthened or shortened by Scale about its midpoint before it is widened.
uniform float Scale = 1.0;

void main()
{
    vec4 p1 = gl_in[0].gl_Position;
    vec4 p2 = gl_in[1].gl_Position;
    vec4 center = (p1 + p2) * 0.5;
    EmitThickLine(center + (p1 - center) * Scale, center + (p2 - center) * Scale);
}
