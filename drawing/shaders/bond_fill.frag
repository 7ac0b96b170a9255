#version 330 core
// Filled bond quads.
flat in int iDiscard;
in vec3 VertColor;
out vec4 fragColor;

void main()
{
    if (iDiscard == 1)
        discard;
    fragColor = vec4(VertColor, 1.0);
}
