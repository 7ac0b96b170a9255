#version 330 core
uniform vec3 FrameColor;
out vec4 FragColor;

void main()
{
    FragColor = vec4(FrameColor, 1.0);
}
