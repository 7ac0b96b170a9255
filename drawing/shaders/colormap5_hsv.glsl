
// HSV: the full hue circle at saturation and value 1.
void CalColor(float value)
{
    float h = 6.0 * value;
    float x = 1.0 - abs(mod(h, 2.0) - 1.0);
    if (h >= 0.0 && h < 1.0)
        VertColor = vec3(1.0, x, 0.0);
    else if (h >= 1.0 && h < 2.0)
        VertColor = vec3(x, 1.0, 0.0);
    else if (h >= 2.0 && h < 3.0)
        VertColor = vec3(0.0, 1.0, x);
    else if (h >= 3.0 && h < 4.0)
        VertColor = vec3(0.0, x, 1.0);
    else if (h >= 4.0 && h < 5.0)
        VertColor = vec3(x, 0.0, 1.0);
    else
        VertColor = vec3(1.0, 0.0, x);
}
