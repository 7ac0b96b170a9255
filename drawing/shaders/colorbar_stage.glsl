
// Value stage shared by the colour-mapped vertex texts. The head declares the inputs
// Vx, Vy, Dx, Dy, Group, Select, the uniforms SelectedColor and UnselectedColor, the
// flat output iDiscard and the output VertColor; the colour body (CalColor) follows.
uniform int ValueType = 0;
uniform float ColorBarValueMin = 0.0;
uniform float ColorBarValueMax = 0.0;
uniform int ColorBarSegmentNums = 10;
uniform bool ColorBarSegementGradient = true;
uniform bool ColorBarInvert = false;
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;

void ColorBarValueStage()
{
    if (ValueType == 1) {
        iDiscard = 0;
        CalColor(Group);
        return;
    }

    float value = 0.0;
    if (ValueType == 2)
        value = length(vec2(Vx, Vy));
    else if (ValueType == 3)
        value = length(vec2(Dx, Dy));
    else if (ValueType == 4)
        value = Vx;
    else if (ValueType == 5)
        value = Vy;
    else if (ValueType == 6)
        value = Dx;
    else if (ValueType == 7)
        value = Dy;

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

    iDiscard = 0;
    if ((Select > 0.5 && !ShowSelected) || (Select <= 0.5 && !ShowUnselected))
        iDiscard = 1;

    CalColor(ratio);
}
