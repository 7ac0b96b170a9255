#version 330 core
// One instance per disk: the unit square aPos is scaled by the radius around the centre.
layout (location = 0) in vec2 aPos;
layout (location = 1) in vec2 Center;
layout (location = 2) in float R;
layout (location = 3) in float Vx;
layout (location = 4) in float Vy;
layout (location = 5) in float Dx;
layout (location = 6) in float Dy;
layout (location = 7) in float Group;
layout (location = 8) in float Select;

uniform mat4 Model;
uniform mat4 Projection;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 0.0, 1.0);
// Half a device pixel in model units (0: no minimum size).
uniform float PixelHalfWidth = 0.0;

flat out int iDiscard;
flat out float RSquare;
flat out float InnerSquare;
flat out float DotHalfWidth;
out vec2 LocalPos;
flat out vec3 VertColor;

void CalColor(float value);
void ColorBarValueStage();

void main()
{
    ColorBarValueStage();
    // A disk narrower than a pixel would fall between the pixel centres and vanish: its
    // square grows to one pixel and the fragment stage keeps that pixel-wide square
    // (DotHalfWidth) as well as the circle. A disk that holds the square (R >= sqrt(2) half
    // pixels) keeps its own square and circle; R = 0 draws nothing.
    float r = abs(R);
    float halfWidth = r > 0.0 ? max(r, PixelHalfWidth) : 0.0;
    DotHalfWidth = (r > 0.0 && r * r < 2.0 * PixelHalfWidth * PixelHalfWidth) ? PixelHalfWidth : 0.0;
    LocalPos = aPos * halfWidth;
    RSquare = R * R;
    // A hollow disk is a ring from sqrt(0.98) R to R, at least one pixel wide.
    float inner = max(r - 2.0 * PixelHalfWidth, 0.0);
    InnerSquare = min(0.98 * RSquare, inner * inner);
    gl_Position = Projection * Model * vec4(Center + LocalPos, 0.0, 1.0);
}
