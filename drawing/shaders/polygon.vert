#version 330 core
// Polygon triangles and outline edges in model coordinates.
layout (location = 0) in vec2 aPos;

uniform mat4 Projection;
uniform mat4 Model;

void main()
{
    gl_Position = Projection * Model * vec4(aPos, 0.0, 1.0);
}
