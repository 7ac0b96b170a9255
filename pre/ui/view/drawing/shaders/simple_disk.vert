#version 330 core
// Pre-processor disks: one instance of the unit square per disk, scaled by its radius;
// the value stage and a colour body are appended to this text.
layout (location = 0) in vec2 aPos;
layout (location = 1) in vec2 Center;
layout (location = 2) in float R;
layout (location = 3) in float Vx;
layout (location = 4) in float Vy;
layout (location = 5) in float Dx;
layout (location = 6) in float Dy;
layout (location = 7) in float Select;

uniform mat4 Model;
uniform mat4 Projection;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 0.0, 1.0);
// Half a device pixel in model units (0: no minimum size).
uniform float PixelHalfWidth = 0.0;

flat out vec3 VertColor;
flat out float RSquare;
flat out float DotHalfWidth;
out vec2 LocalPos;

void CalColor(float value);
void CalValue();

void main()
{
    CalValue();
    // A disk narrower than a pixel would fall between the pixel centres and vanish: its
    // square grows to one pixel and the fragment stage keeps that pixel-wide square
    // (DotHalfWidth) as well as the circle. A disk that holds the square (R >= sqrt(2) half
    // pixels) keeps its own square and circle; R = 0 draws nothing.
    float r = abs(R);
    DotHalfWidth = (r > 0.0 && r * r < 2.0 * PixelHalfWidth * PixelHalfWidth) ? PixelHalfWidth : 0.0;
    LocalPos = aPos * (r > 0.0 ? max(r, PixelHalfWidth) : 0.0);
    RSquare = R * R;
    gl_Position = Projection * Model * vec4(Center + LocalPos, 0.0, 1.0);
}
