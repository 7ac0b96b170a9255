#version 330 core
// Bands of the thick-line stage: one flat colour, or nothing for a hidden line.
in vec3 fColor;
flat in int Discard;
out vec4 FragColor;

void main()
{
    if (Discard == 1)
        discard;
    FragColor = vec4(fColor, 1.0);
}
