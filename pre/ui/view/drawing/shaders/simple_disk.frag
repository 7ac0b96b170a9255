#version 330 core
// A disk is the part of its square within R of the centre; R = 0 leaves nothing.
flat in vec3 VertColor;
flat in float RSquare;
in vec2 LocalPos;

out vec4 FragColor;

void main()
{
    if (!(dot(LocalPos, LocalPos) < RSquare))
        discard;
    FragColor = vec4(VertColor, 1.0);
}
