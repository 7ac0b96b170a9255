
// Colour ramps of the older bond and disk classes, chosen by ColorType for the place f of
// a value on the bar: 1 Jet, 2 Hot, 3 hue wheel (white outside the bar), 4 grey,
// 5 reversed Jet, any other type a hash colour of the value. Type 0 (selection colours)
// is handled by the caller.
vec3 OlderHashColor(float v)
{
    float r = fract(sin(dot(vec2(v, 12.9898), vec2(43758.5453, 23.9871))) * 43758.5453);
    float g = fract(sin(dot(vec2(v, 78.233), vec2(23421.631, 12.123))) * 23421.631);
    float b = fract(sin(dot(vec2(v, 45.164), vec2(87643.453, 65.4321))) * 87643.453);
    return vec3(r, g, b);
}

// Place of a value between the bar's ends; an empty bar puts every value at its start.
float OlderBarPlace(float value, float barMin, float barMax)
{
    float range = barMax - barMin;
    return range != 0.0 ? (value - barMin) / range : 0.0;
}

vec3 OlderRamp(int colorType, float f, float value)
{
    if (colorType == 1) {
        if (f < 0.0) return vec3(0.0, 0.0, 0.5);
        if (f < 0.125) return vec3(0.0, 0.0, 0.5 + f / 0.25);
        if (f < 0.375) return vec3(0.0, (f - 0.125) / 0.25, 1.0);
        if (f < 0.625) return vec3((f - 0.375) / 0.25, 1.0, (0.625 - f) / 0.25);
        if (f < 0.875) return vec3(1.0, (0.875 - f) / 0.25, 0.0);
        if (f <= 1.0) return vec3(0.5 + (1.0 - f) / 0.25, 0.0, 0.0);
        return vec3(0.5, 0.0, 0.0);
    }
    if (colorType == 2) {
        if (f < 0.0) return vec3(0.5, 0.0, 0.0);
        if (f < 0.2) return vec3(0.5 + f / 0.4, 0.0, 0.0);
        if (f < 0.6) return vec3(1.0, (f - 0.2) / 0.4, 0.0);
        if (f <= 1.0) return vec3(1.0, 1.0, (f - 0.6) / 0.4);
        return vec3(1.0);
    }
    if (colorType == 3) {
        if (!(f >= 0.0 && f <= 1.0)) return vec3(1.0);
        float h = 6.0 * min(f, 0.99999);
        float x = 1.0 - abs(mod(h, 2.0) - 1.0);
        if (h < 1.0) return vec3(1.0, x, 0.0);
        if (h < 2.0) return vec3(x, 1.0, 0.0);
        if (h < 3.0) return vec3(0.0, 1.0, x);
        if (h < 4.0) return vec3(0.0, x, 1.0);
        if (h < 5.0) return vec3(x, 0.0, 1.0);
        return vec3(1.0, 0.0, x);
    }
    if (colorType == 4) {
        if (f < 0.0) return vec3(0.0);
        if (f <= 1.0) return vec3(f);
        return vec3(1.0);
    }
    if (colorType == 5) {
        if (f < 0.0) return vec3(0.5, 0.0, 0.0);
        if (f < 0.125) return vec3(0.5 + f / 0.25, 0.0, 0.0);
        if (f < 0.375) return vec3(1.0, (f - 0.125) / 0.25, 0.0);
        if (f < 0.625) return vec3((0.625 - f) / 0.25, 1.0, (f - 0.375) / 0.25);
        if (f < 0.875) return vec3(0.0, (0.875 - f) / 0.25, 1.0);
        if (f <= 1.0) return vec3(0.0, 0.0, 0.5 + (1.0 - f) / 0.25);
        return vec3(0.0, 0.0, 0.5);
    }
    return OlderHashColor(value);
}
