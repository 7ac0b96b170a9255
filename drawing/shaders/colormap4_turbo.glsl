
// Turbo: polynomial fit on a 0..255 scale.
void CalColor(float value)
{
    float t = clamp(value, 0.0, 1.0);
    float r = 34.61 + t * (1172.33 + t * (-10793.56 + t * (33300.12 + t * (-38394.49 + t * 14825.05))));
    float g = 23.31 + t * (557.33 + t * (1225.33 + t * (-3574.96 + t * (1073.77 + t * 707.56))));
    float b = 27.2 + t * (3211.1 + t * (-15327.97 + t * (27814.0 + t * (-22569.18 + t * 6838.66))));
    VertColor = clamp(vec3(r, g, b), 0.0, 255.0) / 255.0;
}
