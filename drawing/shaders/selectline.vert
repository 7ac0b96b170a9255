#version 330 core
// Selectable lines: two vertices per segment, coloured by the segment's selection flag.
layout (location = 0) in vec2 aPos;
layout (location = 2) in float Select;

uniform mat4 Projection;
uniform mat4 Model;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 1.0, 0.0);

out vec3 VertColor;
out float SegementSelect;

void main()
{
    VertColor = Select < 0.5 ? UnselectedColor : SelectedColor;
    SegementSelect = Select;
    gl_Position = Projection * Model * vec4(aPos, 0.0, 1.0);
}
