#version 330 core
// Older bond quads: every vertex carries its bond's value and selection flag; the ramp
// text follows.
layout (location = 0) in float PosX;
layout (location = 1) in float PosY;
layout (location = 2) in float Value;
layout (location = 3) in float Select;

uniform mat4 Projection;
uniform mat4 Model;
uniform int ColorType = 0;
uniform float BarValueMin = 0.0;
uniform float BarValueMax = 0.0;
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.5, 0.5, 0.5);

out vec3 VertColor;
flat out int iDiscard;

vec3 OlderRamp(int colorType, float f, float value);
float OlderBarPlace(float value, float barMin, float barMax);

void main()
{
    gl_Position = Projection * Model * vec4(PosX, PosY, 0.0, 1.0);
    iDiscard = ((Select > 0.5 && !ShowSelected) || (Select <= 0.5 && !ShowUnselected)) ? 1 : 0;
    if (ColorType == 0)
        VertColor = Select > 0.5 ? SelectedColor : UnselectedColor;
    else
        VertColor = OlderRamp(ColorType, OlderBarPlace(Value, BarValueMin, BarValueMax), Value);
}
