#version 330 core
// Pre-processor bond outlines and centre lines, widened by the thick-line stage; the value
// stage and a colour body are appended to this text.
layout (location = 0) in float PosX;
layout (location = 1) in float PosY;
layout (location = 2) in float Vx;
layout (location = 3) in float Vy;
layout (location = 4) in float Dx;
layout (location = 5) in float Dy;
layout (location = 6) in float Select;

uniform mat4 Model;
uniform mat4 Projection;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 1.0, 0.0);
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;

out vec3 VertColor;
flat out int iDiscard;

void CalColor(float value);
void CalValue();

void main()
{
    iDiscard = ((Select > 0.5 && !ShowSelected) || (Select <= 0.5 && !ShowUnselected)) ? 1 : 0;
    CalValue();
    gl_Position = Projection * Model * vec4(PosX, PosY, 0.0, 1.0);
}
