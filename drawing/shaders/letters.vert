#version 330 core
// The glyphs follow the model matrix in position only: each is moved to where the model
// matrix takes its centre on the axis, and stays upright and of constant size.
layout (location = 0) in vec2 VertexPos;
layout (location = 1) in int AxesType;

uniform mat4 Projection;
uniform mat4 Model;
uniform float ZoomMultiple;
uniform float RotateCenter;

out vec3 color;

void main()
{
    float r = RotateCenter * ZoomMultiple;
    vec4 t;
    if (AxesType == 0) {
        t = Model * vec4(r, 0.0, 0.0, 1.0) - vec4(r, 0.0, 0.0, 1.0);
        color = vec3(1.0, 0.0, 0.0);
    } else {
        t = Model * vec4(0.0, r, 0.0, 1.0) - vec4(0.0, r, 0.0, 1.0);
        color = vec3(0.0, 0.0, 1.0);
    }
    gl_Position = Projection * vec4(VertexPos * ZoomMultiple + t.xy, 0.0, 1.0);
}
