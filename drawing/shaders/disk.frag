#version 330 core
flat in int iDiscard;
flat in float RSquare;
in vec2 LocalPos;
flat in vec3 VertColor;

uniform bool EnableDiskHollow = false;

out vec4 FragColor;

void main()
{
    if (iDiscard == 1)
        discard;
    float d = dot(LocalPos, LocalPos);
    if (d > RSquare)
        discard;
    // A hollow disk keeps a ring from sqrt(0.98) R to R.
    if (EnableDiskHollow && d < 0.98 * RSquare)
        discard;
    FragColor = vec4(VertColor, 1.0);
}
