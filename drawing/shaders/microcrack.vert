#version 330 core
// Micro-cracks: colour and visibility by kind (0 original, 1 shear, anything else tensile).
layout (location = 0) in float PosX;
layout (location = 1) in float PosY;
layout (location = 2) in int Kind;

uniform mat4 Model;
uniform mat4 Projection;
uniform vec3 OriginalMCColor;
uniform vec3 ShearMCColor;
uniform vec3 TensileMCColor;
uniform bool ShowOriginalMC;
uniform bool ShowShearMC;
uniform bool ShowTensileMC;

out vec3 VertColor;
flat out int iDiscard;

void main()
{
    iDiscard = 1;
    if (Kind == 0) {
        VertColor = OriginalMCColor;
        if (ShowOriginalMC)
            iDiscard = 0;
    } else if (Kind == 1) {
        VertColor = ShearMCColor;
        if (ShowShearMC)
            iDiscard = 0;
    } else {
        VertColor = TensileMCColor;
        if (ShowTensileMC)
            iDiscard = 0;
    }
    gl_Position = Projection * Model * vec4(PosX, PosY, 0.0, 1.0);
}
