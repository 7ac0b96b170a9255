
// Group colours: a pseudo-random colour per group number.
void CalColor(float value)
{
    float r = fract(sin(43758.5453 * value + 12.9898 * 23.9871) * 43758.5453);
    float g = fract(sin(23421.631 * value + 78.233 * 12.123) * 23421.631);
    float b = fract(sin(87643.453 * value + 45.164 * 65.4321) * 87643.453);
    VertColor = vec3(r, g, b);
}
