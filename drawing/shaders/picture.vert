#version 330 core
// The kept picture of a view: a full-viewport quad shifted by Shift (normalised device
// coordinates); texture coordinates run 0..1 across the viewport.
layout (location = 0) in vec2 aPos;

uniform vec2 Shift = vec2(0.0, 0.0);

out vec2 TexturePos;

void main()
{
    TexturePos = 0.5 * (aPos + 1.0);
    gl_Position = vec4(aPos + Shift, 0.0, 1.0);
}
