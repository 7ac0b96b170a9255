#version 330 core
// Older bond fill: the vertex colour, nothing for a hidden bond.
in vec3 VertColor;
flat in int iDiscard;
out vec4 FragColor;

void main()
{
    if (iDiscard == 1)
        discard;
    FragColor = vec4(VertColor, 1.0);
}
