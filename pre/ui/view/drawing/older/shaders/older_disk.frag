#version 330 core
// Older disks: the part of the point sprite within the disk's radius on screen.
flat in vec3 VertColor;
flat in int iDiscard;
flat in vec2 ScreenPos;
flat in float ScreenR;
out vec4 FragColor;

void main()
{
    vec2 d = gl_FragCoord.xy - ScreenPos;
    if (iDiscard == 1 || !(dot(d, d) <= ScreenR))
        discard;
    FragColor = vec4(VertColor, 1.0);
}
