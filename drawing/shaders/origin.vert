#version 330 core
layout (location = 0) in vec2 initialVertexData;

uniform mat4 Projection;
uniform mat4 Model;
uniform float ZoomMultiple;

void main()
{
    gl_Position = Projection * Model * vec4(initialVertexData * ZoomMultiple, 0.0, 1.0);
}
