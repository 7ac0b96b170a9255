
// Hot: black, red, yellow, white.
void CalColor(float value)
{
    VertColor = vec3(clamp(3.0 * value, 0.0, 1.0),
                     clamp(3.0 * value - 1.0, 0.0, 1.0),
                     clamp(3.0 * value - 2.0, 0.0, 1.0));
}
