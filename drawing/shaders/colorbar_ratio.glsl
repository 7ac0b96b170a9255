
// Colour-bar normalisation shared by every colour-mapped vertex text: the quantity chosen
// by ValueType and its place on the bar. The head declares the inputs Vx, Vy, Dx, Dy.
uniform int ValueType = 0;
uniform float ColorBarValueMin = 0.0;
uniform float ColorBarValueMax = 0.0;
uniform int ColorBarSegmentNums = 10;
uniform bool ColorBarSegementGradient = true;
uniform bool ColorBarInvert = false;

// Value types 2 speed, 3 displacement, 4 Vx, 5 Vy, 6 Dx, 7 Dy; any other type gives 0.
float ColorBarQuantity()
{
    if (ValueType == 2)
        return length(vec2(Vx, Vy));
    if (ValueType == 3)
        return length(vec2(Dx, Dy));
    if (ValueType == 4)
        return Vx;
    if (ValueType == 5)
        return Vy;
    if (ValueType == 6)
        return Dx;
    if (ValueType == 7)
        return Dy;
    return 0.0;
}

// Place of a value on the bar, in [0, 1], never NaN.
float ColorBarRatio(float value)
{
    // An empty range maps every value to the start of the bar instead of dividing by zero.
    float range = ColorBarValueMax - ColorBarValueMin;
    float ratio = range != 0.0 ? (value - ColorBarValueMin) / range : 0.0;
    if (ColorBarInvert)
        ratio = 1.0 - ratio;
    if (!(ratio >= 0.0))
        ratio = 0.0; // negative or NaN
    ratio = min(ratio, 1.0);

    // Discrete bar: N segments take the colours of 0, 1/(N-1), ..., 1. Fewer than two
    // segments cannot be spread that way and fall back to the continuous bar.
    if (!ColorBarSegementGradient && ColorBarSegmentNums >= 2) {
        float n = float(ColorBarSegmentNums);
        float segmentStep = 1.0 / n;
        float index = clamp(floor(ratio / segmentStep), 0.0, n - 1.0);
        ratio = index / (n - 1.0);
    }
    return ratio;
}
