#version 330 core
in vec2 TexturePos;

uniform sampler2D Picture;

out vec4 FragColor;

void main()
{
    FragColor = vec4(texture(Picture, TexturePos).rgb, 1.0);
}
