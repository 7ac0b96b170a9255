#version 330 core
layout (location = 0) in vec2 VertexPos;
layout (location = 1) in int AxesType;

uniform mat4 Projection;
uniform mat4 Model;
uniform float ZoomMultiple;

out vec3 AxesColor;

void main()
{
    gl_Position = Projection * Model * vec4(VertexPos * ZoomMultiple, 0.0, 1.0);
    AxesColor = AxesType == 0 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 0.0, 1.0);
}
