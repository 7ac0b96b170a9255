
// Jet.
float JetChannel(float x)
{
    return clamp(min(1.5 - abs(x), 1.0), 0.0, 1.0);
}

void CalColor(float value)
{
    VertColor = vec3(JetChannel(4.0 * value - 3.0),
                     JetChannel(4.0 * value - 2.0),
                     JetChannel(4.0 * value - 1.0));
}
