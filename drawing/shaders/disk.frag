#version 330 core
flat in int iDiscard;
flat in float RSquare;
flat in float InnerSquare;
flat in float DotHalfWidth;
in vec2 LocalPos;
flat in vec3 VertColor;

uniform bool EnableDiskHollow = false;

out vec4 FragColor;

void main()
{
    if (iDiscard == 1)
        discard;
    // The pixel-wide square of a disk narrower than a pixel is always kept.
    bool inPixelSquare = DotHalfWidth > 0.0 && max(abs(LocalPos.x), abs(LocalPos.y)) <= DotHalfWidth;
    if (!inPixelSquare) {
        float d = dot(LocalPos, LocalPos);
        if (d > RSquare)
            discard;
        if (EnableDiskHollow && d < InnerSquare)
            discard;
    }
    FragColor = vec4(VertColor, 1.0);
}
