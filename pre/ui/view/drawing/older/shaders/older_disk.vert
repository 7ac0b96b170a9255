#version 330 core
// Older disks: one point sprite per disk, cut to its circle in the fragment stage; the
// ramp text follows.
layout (location = 0) in float PosX;
layout (location = 1) in float PosY;
layout (location = 2) in float R;
layout (location = 3) in float Vx;
layout (location = 4) in float Vy;
layout (location = 5) in float Dx;
layout (location = 6) in float Dy;
layout (location = 7) in float Group;
layout (location = 8) in float Select;

uniform mat4 Projection;
uniform mat4 Model;
uniform vec2 ScreenSize = vec2(800.0, 600.0);
uniform bool OpenRandomColor = false;
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 0.0, 1.0);
uniform int ColorType = 0;
uniform float BarValueMin = 0.0;
uniform float BarValueMax = 0.0;
uniform int ValueType = -1;

flat out vec3 VertColor;
flat out int iDiscard;
flat out vec2 ScreenPos;
flat out float ScreenR;

vec3 OlderRamp(int colorType, float f, float value);
vec3 OlderHashColor(float v);
float OlderBarPlace(float value, float barMin, float barMax);

float DiskValue()
{
    if (ValueType == 1) return length(vec2(Vx, Vy));
    if (ValueType == 2) return length(vec2(Dx, Dy));
    if (ValueType == 3) return Vx;
    if (ValueType == 4) return Vy;
    if (ValueType == 5) return Dx;
    if (ValueType == 6) return Dy;
    if (ValueType == 7) return PosX;
    if (ValueType == 8) return PosY;
    if (ValueType == 9) return length(vec2(PosX, PosY));
    return 0.0;
}

void main()
{
    vec4 c = Projection * Model * vec4(PosX, PosY, 0.0, 1.0);
    vec4 r = Projection * Model * vec4(PosX + R, PosY, 0.0, 1.0);
    gl_Position = c;
    gl_PointSize = length(c - r) * ScreenSize.x * 2.0;
    ScreenPos = ((c.xy / c.w) + 1.0) / 2.0 * ScreenSize;
    vec2 rim = ((r.xy / r.w) + 1.0) / 2.0 * ScreenSize;
    ScreenR = dot(rim - ScreenPos, rim - ScreenPos);

    iDiscard = ((Select > 0.5 && !ShowSelected) || (Select <= 0.5 && !ShowUnselected)) ? 1 : 0;
    float value = DiskValue();
    if (ColorType == 0) {
        VertColor = Select > 0.5 ? SelectedColor : UnselectedColor;
        if (OpenRandomColor)
            VertColor = OlderHashColor(float(gl_VertexID));
    } else {
        VertColor = OlderRamp(ColorType, OlderBarPlace(value, BarValueMin, BarValueMax), value);
    }
    if (ValueType == 7)
        VertColor = OlderHashColor(Group);
}
