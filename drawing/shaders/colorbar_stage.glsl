
// Value stage of this library's colour-mapped vertex texts. The head declares the inputs
// Vx, Vy, Dx, Dy, Group, Select, the uniforms SelectedColor and UnselectedColor, the
// flat output iDiscard and the output VertColor; the colour body (CalColor) follows.
uniform bool ShowSelected = true;
uniform bool ShowUnselected = true;

void ColorBarValueStage()
{
    if (ValueType == 1) {
        iDiscard = 0;
        CalColor(Group);
        return;
    }

    float ratio = ColorBarRatio(ColorBarQuantity());

    iDiscard = 0;
    if ((Select > 0.5 && !ShowSelected) || (Select <= 0.5 && !ShowUnselected))
        iDiscard = 1;

    CalColor(ratio);
}
