#version 330 core
// Opaque colour from the vertex stage.
in vec3 VertColor;
out vec4 FragColor;

void main()
{
    FragColor = vec4(VertColor, 1.0);
}
