
// Value stage of the pre-processor's bonds: value type 1 shows the program's own
// unselected colour without the colour map; every other type goes through the bar.
void CalValue()
{
    if (ValueType == 1) {
        VertColor = UnselectedColor;
        return;
    }
    CalColor(ColorBarRatio(ColorBarQuantity()));
}
