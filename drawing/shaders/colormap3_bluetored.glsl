
// BlueToRed: hue from 240 degrees (blue) at 0 down to 0 degrees (red) at 1.
void CalColor(float value)
{
    float h = 240.0 * (1.0 - value) / 360.0;
    float x = 1.0 - abs(mod(6.0 * h, 2.0) - 1.0);
    if (h < 1.0 / 6.0)
        VertColor = vec3(1.0, x, 0.0);
    else if (h < 2.0 / 6.0)
        VertColor = vec3(x, 1.0, 0.0);
    else if (h < 3.0 / 6.0)
        VertColor = vec3(0.0, 1.0, x);
    else if (h < 4.0 / 6.0)
        VertColor = vec3(0.0, x, 1.0);
    else if (h < 5.0 / 6.0)
        VertColor = vec3(x, 0.0, 1.0);
    else
        VertColor = vec3(1.0, 0.0, x);
}
