#version 330 core
// A disk is the part of its square within R of the centre, and the pixel-wide square of a
// disk narrower than a pixel; R = 0 leaves nothing.
flat in vec3 VertColor;
flat in float RSquare;
flat in float DotHalfWidth;
in vec2 LocalPos;

out vec4 FragColor;

void main()
{
    bool inPixelSquare = DotHalfWidth > 0.0 && max(abs(LocalPos.x), abs(LocalPos.y)) <= DotHalfWidth;
    if (!inPixelSquare && !(dot(LocalPos, LocalPos) < RSquare))
        discard;
    FragColor = vec4(VertColor, 1.0);
}
