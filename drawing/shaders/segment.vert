#version 330 core
// Segments: two vertices per segment, coloured by selection state or by a random colour
// per segment (keyed on its place in the loaded array).
layout (location = 0) in vec2 aPos;
layout (location = 1) in float Value;
layout (location = 2) in float Select;

uniform mat4 Projection;
uniform mat4 Model;
uniform bool OpenRandomColor = false;
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;
uniform vec3 SelectedColor = vec3(1.0, 0.0, 0.0);
uniform vec3 UnselectedColor = vec3(0.0, 0.0, 1.0);

out vec3 VertColor;
flat out int iDiscard;

void main()
{
    // Depth 0 keeps the segments inside the clip volume of the views' projections.
    gl_Position = Projection * Model * vec4(aPos, 0.0, 1.0);

    iDiscard = 0;
    if (Select > 0.5) {
        VertColor = SelectedColor;
        if (!ShowSelected)
            iDiscard = 1;
    } else {
        VertColor = UnselectedColor;
        if (!ShowUnselected)
            iDiscard = 1;
    }

    if (OpenRandomColor) {
        // Both ends of segment i use K = 2i.
        float k = float(gl_VertexID - gl_VertexID % 2);
        float r = fract(sin(dot(vec2(k, 12.9898), vec2(43758.5453, 23.9871))) * 43758.5453);
        float g = fract(sin(dot(vec2(k, 78.233), vec2(23421.631, 12.123))) * 23421.631);
        float b = fract(sin(dot(vec2(k, 45.164), vec2(87643.453, 65.4321))) * 87643.453);
        VertColor = vec3(r, g, b);
    }
}
