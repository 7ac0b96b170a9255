#version 330 core
in vec3 AxesColor;
out vec4 FragColor;

void main()
{
    FragColor = vec4(AxesColor, 1.0);
}
