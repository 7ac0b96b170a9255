
// ColdToHot: cyan, blue, deep blue, red, yellow.
void CalColor(float value)
{
    const vec3 cyan = vec3(0.0, 1.0, 1.0);
    const vec3 blue = vec3(0.0, 0.0, 1.0);
    const vec3 deepBlue = vec3(0.0, 0.0, 0.50196);
    const vec3 red = vec3(1.0, 0.0, 0.0);
    const vec3 yellow = vec3(1.0, 1.0, 0.0);
    if (value < 0.45)
        VertColor = mix(cyan, blue, value / 0.45);
    else if (value < 0.5)
        VertColor = mix(blue, deepBlue, (value - 0.45) / 0.05);
    else if (value < 0.55)
        VertColor = mix(deepBlue, red, (value - 0.5) / 0.05);
    else
        VertColor = mix(red, yellow, (value - 0.55) / 0.45);
}
